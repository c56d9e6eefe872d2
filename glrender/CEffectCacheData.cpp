// Effects and viewports: the render objects each content type needs and their uniforms.
#include "glrender/CEffectCacheData.h"

#include <cmath>

#include "glrender/CTexturePool.h"
#include "platform/framework/geometry/C3DColor.h"
#include "platform/framework/geometry/C3DVector4.h"
#include "platform/framework/render/CRenderUserShader.h"
#include "platform/framework/resource/CMeshPool.h"
#include "platform/framework/thread/CTime.h"

namespace Tavrel {

namespace {

// Turns the content of effects and viewports into render objects and keeps their uniforms current.
// For an effect, flush makes the objects of the content type once, rebuilds the arc mesh when the
// size or content flag is set, and then has flushRenderData write positions, textures and
// uniforms. For a viewport, flush keeps a single effect whose pass type must match the content, or
// copies pixels from the parent renderer. Waver content takes two stages: addWaver fills an
// offscreen renderer with an animated grid, and the viewport's effect then shows that renderer's
// colour buffer as a texture. Change flags are cleared only after the code that reads them has
// run.
typedef CProgramFactory F;

// Unpacks the colour into a vector in red, green, blue, alpha order, although the packed integer
// has alpha first.
C3DVector4 colourVector(unsigned int argb)
{
    C3DColor c(argb);
    return C3DVector4(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha());
}

// The pass is not checked, so the effect returned may hold a null pass; the result itself may be
// NULL too. That is why users of these objects test both the object and getPass().
CRDEffect* newEffect(ObjectPtr<CRenderPass> pass)
{
    CRDEffect* effect = new CRDEffect;
    if (effect != NULL) {
        effect->setPass(pass.getRaw());
    }
    return effect;
}

// Keeps the item's own x and y, so objects placed with it land at the item's position and not at
// the origin.
CRectangle itemRect(const CRenderItem* item)
{
    return CRectangle(item->getX(), item->getY(), item->getWidth(), item->getHeight());
}

} // namespace

// --- effect ---

void CRenderEffectCacheData::makeObjects(CRenderEffect* effect)
{
    // Recorded even if no object gets made below. flush compares it with the current type before
    // it trusts the casts on the list items.
    m_iMadeFor = effect->getContentType();
    switch (effect->getContentType()) {
    case CRenderEffect::CONTENT_COLOR_RIPPLE:
        m_objects.addItem(ObjectPtr<CRenderObject>(newEffect(CRenderPassFactory::createRenderPass(F::PT_EFFECT_COLOR_RIPPLE))));
        break;
    case CRenderEffect::CONTENT_IMAGE_BLEND:
        // One object for each image; the index matches the images array in flushRenderData, so the
        // count of two must stay the same in both places.
        for (int i = 0; i < 2; ++i) {
            m_objects.addItem(ObjectPtr<CRenderObject>(newEffect(CRenderPassFactory::createRenderPass(F::PT_EFFECT_IMAGE_BLEND))));
        }
        break;
    case CRenderEffect::CONTENT_ARC_PROGRESSBAR:
        // Added bare: flush gives it the mesh and flushRenderData the pass.
        m_objects.addItem(ObjectPtr<CRenderObject>(new CRDGeometry));
        break;
    case CRenderEffect::CONTENT_USER_SHADER:
        // Without a shader the list stays empty, so the next flush calls makeObjects again and
        // picks up a shader set in the meantime.
        if (effect->getUserShader() != NULL) {
            m_objects.addItem(ObjectPtr<CRenderObject>(
                newEffect(CRenderPassFactory::createRenderPass(effect->getUserShader()->getShaderNumber()))));
        }
        break;
    default:
        break;
    }
}

// Works in a fixed order: drop objects that no longer fit, make new ones, build the arc mesh, then
// write the uniforms. An effect without content returns early and leaves the change flags as they
// were.
void CRenderEffectCacheData::flush(CRenderEffect* effect)
{
    if (effect == NULL || !effect->hasContent()) {
        m_objects.clear();
        return;
    }
    // Objects made for another type do not fit this one.
    if (m_objects.getCount() != 0 && m_iMadeFor != effect->getContentType()) {
        m_objects.clear();
        // New objects start without a mesh. Setting both flags makes the arc branch below run, so
        // a switch to an arc gives its new geometry one.
        m_bSize = true;
        m_bContent = true;
    }
    if (m_objects.getCount() == 0) {
        makeObjects(effect);
    }
    // The mesh depends on the arc's shape, its range and the item's size, but not on the current
    // value or the item's position. Those two go through a uniform and a transform in
    // flushRenderData, so changing them alone needs no new mesh.
    if (effect->getContentType() == CRenderEffect::CONTENT_ARC_PROGRESSBAR && (m_bSize || m_bContent)) {
        const CRenderEffect::tagArcProgressBar* arc = effect->getArcProgressBar();
        ObjectPtr<CCacheMesh> mesh(CMeshPool::getInstance()->getArcProgressbarMesh(
            arc->iCenterX, arc->iCenterY, arc->uiRadius, arc->uiThickness, arc->fStartAngle, arc->fEndAngle,
            arc->iMinimum, arc->iMaximum, arc->bClockwise, effect->getWidth(), effect->getHeight()));
        if (mesh.getRaw() == NULL) {
            // Dropping the old mesh passes NULL to the geometry below, so an arc that cannot be
            // built does not go on showing its former shape.
            m_arcMesh = NULL;
        } else {
            // An existing render mesh is refilled in place; a new one is made only the first time
            // or after a failed build.
            if (m_arcMesh.getRaw() == NULL) {
                m_arcMesh = new CCacheRenderMesh;
            }
            if (m_arcMesh.getRaw() != NULL) {
                m_arcMesh->fillMeshData(mesh.getRaw(), GL_STATIC_DRAW);
            }
        }
        // The cast relies on the type check above: item 0 was made by makeObjects for the arc
        // type.
        CRDGeometry* geometry = static_cast<CRDGeometry*>(m_objects.getItem(0).getRaw());
        if (geometry != NULL) {
            geometry->setRenderMesh(m_arcMesh.getRaw());
        }
    }
    m_bSize = false;
    m_bContent = false;
    flushRenderData(effect);
    m_bMerge = false;
}

// Writes the values that may change from one flush to the next. Items are cast by the current
// content type, so the list must already have been made for that type, as flush ensures.
void CRenderEffectCacheData::flushRenderData(CRenderEffect* effect)
{
    if (effect == NULL || m_objects.getCount() == 0) {
        return;
    }
    CRectangle rect = itemRect(effect);
    switch (effect->getContentType()) {
    case CRenderEffect::CONTENT_COLOR_RIPPLE: {
        const CRenderEffect::tagColorRipple* ripple = effect->getColorRipple();
        CRDEffect* object = static_cast<CRDEffect*>(m_objects.getItem(0).getRaw());
        CRenderPass* pass = object != NULL ? object->getPass() : NULL;
        if (pass == NULL) {
            return;
        }
        // All ripple values are written again on each call, so a growing radius or a moved touch
        // point needs no new object or pass.
        pass->setParam(F::UNI_BACKGROUNDCOLOR, colourVector(ripple->uiBackgroundColor));
        pass->setParam(F::UNI_COLOR, colourVector(ripple->uiRippleColor));
        pass->setParam(F::UNI_WIDTH, static_cast<float>(effect->getWidth()));
        pass->setParam(F::UNI_HEIGHT, static_cast<float>(effect->getHeight()));
        pass->setParam(F::UNI_RADIUSX, static_cast<float>(ripple->uiCornerRadiusX));
        pass->setParam(F::UNI_RADIUSY, static_cast<float>(ripple->uiCornerRadiusY));
        pass->setParam(F::UNI_RADIUS, static_cast<float>(ripple->uiRippleRadius));
        pass->setParam(F::UNI_TOUCH_POINT, static_cast<float>(ripple->touchPoint.x), static_cast<float>(ripple->touchPoint.y));
        object->setPosition(rect);
        // The negative last value reverses the vertical texture direction compared with the 0, 0,
        // 1, 1 used for the image blend.
        object->setUV(0.0f, 1.0f, 1.0f, -1.0f);
        break;
    }
    case CRenderEffect::CONTENT_IMAGE_BLEND: {
        const CRenderEffect::tagImageBlend* blend = effect->getImageBlend();
        // The second image is drawn first, the first over it.
        const CRenderEffect::tagBlendImage* images[2] = {&blend->second, &blend->first};
        for (unsigned int i = 0; i < 2 && i < m_objects.getCount(); ++i) {
            CRDEffect* object = static_cast<CRDEffect*>(m_objects.getItem(i).getRaw());
            CRenderPass* pass = object != NULL ? object->getPass() : NULL;
            if (pass == NULL) {
                // A missing pass skips just this image; the other one is still updated.
                continue;
            }
            pass->setTexture(CTexturePool::getInstance()->getTexture(images[i]->strName, images[i]->iPackageIndex), F::SAM_TEXTURE);
            // Percent becomes a fraction: 40 gives 0.4 and 100 gives 1.0.
            pass->setParam(F::UNI_ALPHA, static_cast<float>(images[i]->uiAlphaPercent) / 100.0f);
            object->setPosition(rect);
            object->setUV(0.0f, 0.0f, 1.0f, 1.0f);
            object->setVertexKind(1);
        }
        break;
    }
    case CRenderEffect::CONTENT_ARC_PROGRESSBAR: {
        const CRenderEffect::tagArcProgressBar* arc = effect->getArcProgressBar();
        CRDGeometry* geometry = static_cast<CRDGeometry*>(m_objects.getItem(0).getRaw());
        if (geometry == NULL) {
            return;
        }
        ObjectPtr<CRenderPass> pass;
        // The pass is chosen and created on each call, so setting or clearing the texture name
        // switches between the plain colour and textured programs without new geometry.
        if (arc->strTextureName.isEmpty()) {
            pass = CRenderPassFactory::createRenderPass(F::PT_EFFECT_PROGRESS_COLOR);
        } else {
            pass = CRenderPassFactory::createRenderPass(F::PT_EFFECT_PROGRESS_TEXTURE);
            if (pass.getRaw() != NULL) {
                pass->setTexture(CTexturePool::getInstance()->getTexture(arc->strTextureName, -1), F::SAM_TEXTURE);
                // The range is checked by the mesh; an empty one draws no arc.
                float range = static_cast<float>(arc->iMaximum - arc->iMinimum);
                // The share of the range that is filled: with minimum 20, maximum 120 and value 70
                // it is 50 / 100 = 0.5.
                pass->setParam(F::UNI_EFFECT_PRGBAR_PERCENTAGE,
                               range > 0.0f ? static_cast<float>(arc->iValue - arc->iMinimum) / range : 0.0f);
            }
        }
        if (pass.getRaw() == NULL) {
            return;
        }
        // Both kinds of pass get the bar colour and the raw value, not the fraction;
        // CCacheProgram::setUniforms skips keys a program does not know.
        pass->setParam(F::UNI_EFFECT_PRGBAR_BARCOLOR, colourVector(arc->uiBarColor));
        pass->setParam(F::UNI_EFFECT_PRGBAR_POS, static_cast<float>(arc->iValue));
        geometry->setPass(pass.getRaw());
        C3DMatrix4* move = new C3DMatrix4;
        if (move != NULL) {
            // The mesh was built without the item's x and y, so this translation puts the arc in
            // place.
            move->makeTrans(static_cast<float>(effect->getX()), static_cast<float>(effect->getY()), 0.0f);
        }
        geometry->setTransform(move);
        break;
    }
    case CRenderEffect::CONTENT_USER_SHADER: {
        CRDEffect* object = static_cast<CRDEffect*>(m_objects.getItem(0).getRaw());
        if (object == NULL) {
            return;
        }
        object->setPosition(rect);
        object->setUV(0.0f, 0.0f, 1.0f, 1.0f);
        object->setVertexKind(1);
        CRenderUserPass::flushEffectStyleParams(effect->getUserShader(), object);
        break;
    }
    default:
        break;
    }
}

// --- viewport ---

CRenderViewportCacheData::tagWaveStruct::tagWaveStruct()
{
    // Entry i of each array describes one wave, and its direction is the pair dir[2i], dir[2i +
    // 1]. Wave 3, for example, has frequency 0.6, amplitude 0.5, phase 0.2 and direction (-0.2,
    // 0.8). A change in the number of waves must also reach the loops here and the counts passed
    // in addWaver.
    const float freq[5] = {0.2f, 0.8f, 0.5f, 0.6f, 1.6f};
    const float amp[5] = {1.5f, 0.2f, 0.3f, 0.5f, 0.2f};
    const float phase[5] = {0.1f, -0.4f, 0.2f, 0.2f, -0.35f};
    const float dir[10] = {1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -0.2f, 0.8f, 0.1f, 0.9f};
    for (int i = 0; i < 5; ++i) {
        fFreq[i] = freq[i];
        fAmp[i] = amp[i];
        fPhase[i] = phase[i];
    }
    for (int i = 0; i < 10; ++i) {
        vDir[i] = dir[i];
    }
}

// Decides by content type alone: NULL and types other than these three count as empty. It does not
// call hasContent(), which flush tests separately.
bool CRenderViewportCacheData::isEmpty(CRenderViewport* viewport) const
{
    if (viewport == NULL) {
        return true;
    }
    CRenderViewport::EContentType type = viewport->getContentType();
    return type != CRenderViewport::CONTENT_CUT_OUT && type != CRenderViewport::CONTENT_COPY_BENEATH &&
           type != CRenderViewport::CONTENT_WAVER;
}

// Must run after addWaver, which reads m_bContent to decide whether to rebuild the grid.
void CRenderViewportCacheData::clearFlags()
{
    m_bSize = false;
    m_bMerge = false;
    m_bContent = false;
}

// Reuses m_effect while its pass type fits the content and replaces it otherwise. The current
// renderer matters only for copying what lies beneath; the other types ignore it.
void CRenderViewportCacheData::flush(CRenderViewport* viewport, C2DRenderer* current)
{
    if (viewport == NULL || !viewport->hasContent()) {
        m_effect = NULL;
        return;
    }
    CRectangle rect = itemRect(viewport);
    switch (viewport->getContentType()) {
    case CRenderViewport::CONTENT_COPY_BENEATH:
        m_effect = NULL;
        if (current != NULL && current->getParent() != NULL) {
            // The copy happens at once during the flush and leaves no effect behind. With no
            // renderer or no parent nothing is copied.
            current->copyfrom(current->getParent(), rect);
        }
        break;
    case CRenderViewport::CONTENT_WAVER:
        // Comes first because the sheet set up below takes its texture from the renderer that
        // addWaver creates.
        addWaver(viewport);
        // A cut-out's effect clears what it covers: the sheet needs one of its own.
        if (m_effect.getRaw() == NULL || m_effect->getPass() == NULL || m_effect->getPass()->getType() != F::PT_TEXTURE) {
            m_effect = newEffect(CRenderPassFactory::createRenderPass(F::PT_TEXTURE));
        }
        if (m_effect.getRaw() != NULL && m_waverRenderer.getRaw() != NULL) {
            // The wave time moves on with each flush, so the offscreen picture has to be drawn
            // again even if the record is unchanged.
            m_waverRenderer->setBufferDirty();
            if (m_effect->getPass() != NULL) {
                m_effect->getPass()->setTexture(m_waverRenderer->getRTColorBuffer(), F::SAM_TEXTURE);
            }
            m_effect->setPosition(rect);
            // Reversed vertically, because a GL colour buffer has its first row at the bottom.
            m_effect->setUV(0.0f, 1.0f, 1.0f, -1.0f);
        }
        break;
    case CRenderViewport::CONTENT_CUT_OUT:
        if (m_effect.getRaw() == NULL || m_effect->getPass() == NULL ||
            m_effect->getPass()->getType() != F::PT_EFFECT_TRANSPARENT) {
            m_effect = newEffect(CRenderPassFactory::createRenderPass(F::PT_EFFECT_TRANSPARENT));
        }
        if (m_effect.getRaw() != NULL) {
            m_effect->setPosition(rect);
            m_effect->setUV(0.0f, 0.0f, 1.0f, 1.0f);
        }
        break;
    default:
        m_effect = NULL;
        // Returns before clearFlags, so pending changes stay marked for the next supported
        // content.
        return;
    }
    clearFlags();
}

// Prepares the offscreen scene: a renderer of the viewport's size, the wave pass with its
// uniforms, and the grid geometry. It leaves early if the record, the renderer or the pass is
// missing.
void CRenderViewportCacheData::addWaver(CRenderViewport* viewport)
{
    const CRenderViewport::tagWaver* waver = viewport != NULL ? viewport->getWaver() : NULL;
    if (waver == NULL) {
        return;
    }
    unsigned int w = viewport->getWidth();
    unsigned int h = viewport->getHeight();
    if (m_waverRenderer.getRaw() == NULL) {
        m_waverRenderer = new C2DRenderer(0, 0, w, h, true);
    } else {
        m_waverRenderer->flushData(0, 0, w, h);
        // Each call adds a new geometry at the end; without this the grids of earlier flushes
        // would pile up in the renderer.
        m_waverRenderer->clearRenderData();
    }
    if (m_waverPass.getRaw() == NULL) {
        m_waverPass = CRenderPassFactory::createRenderPass(F::PT_EFFECT_WAVE);
    }
    if (m_waverRenderer.getRaw() == NULL || m_waverPass.getRaw() == NULL) {
        return;
    }
    CCacheTexture* image = CTexturePool::getInstance()->getTexture(waver->strImageName, waver->iPackageIndex);
    // When no texture is returned, the pass keeps the one it already had.
    if (image != NULL) {
        m_waverPass->setTexture(image, F::SAM_TEXTURE);
    }
    // Scales the tick count by a thousandth: 2500 ticks become 2.5.
    m_waverPass->setParam(F::UNI_EFFECT_WAVE_TIME, static_cast<float>(CTime::getTickCount()) / 1000.0f);
    m_waverPass->setParam(F::UNI_EFFECT_WAVE_SQUARE, 4.0f);
    // The same eye point as in makeLookAt below; change both together, or the shader's eye no
    // longer matches the camera.
    m_waverPass->setParam(F::UNI_EFFECT_WAVE_EYE_POSITION, C3DVector3(0.0f, 0.0f, 22.0f));
    C3DMatrix4 view;
    view.makeLookAt(C3DVector3(0.0f, 0.0f, 22.0f), C3DVector3(0.0f, 0.0f, 0.0f), C3DVector3(0.0f, 1.0f, 0.0f));
    C3DMatrix4 projection;
    // The field of view is 65 degrees in radians, about 1.134. Both sizes are cast first because
    // integer division would turn 300 / 200 into 1 instead of 1.5.
    projection.makePerspective(3.1415926f * 65.0f / 180.0f, static_cast<float>(w) / static_cast<float>(h), 2.0f, 3000.0f);
    // The view comes first in the product, then the projection; swapping them gives a different
    // matrix.
    m_waverPass->setParam(F::UNI_EFFECT_WAVE_MATRIX, view * projection);
    tagWaveStruct waves;
    m_waverPass->setParam(F::UNI_EFFECT_WAVE_FREQ, 5, waves.fFreq, CCacheProgram::UNIFORM_1FV);
    m_waverPass->setParam(F::UNI_EFFECT_WAVE_AMP, 5, waves.fAmp, CCacheProgram::UNIFORM_1FV);
    m_waverPass->setParam(F::UNI_EFFECT_WAVE_PHASE, 5, waves.fPhase, CCacheProgram::UNIFORM_1FV);
    // Array counts are in scalars: five two-component directions are ten floats.
    m_waverPass->setParam(F::UNI_EFFECT_WAVE_DIR, 10, waves.vDir, CCacheProgram::UNIFORM_2FV);
    // The grid is built again when the record changes (a content change).
    if (m_waverMesh.getRaw() == NULL || m_bContent) {
        ObjectPtr<CCacheMesh> mesh(CMeshPool::getInstance()->getWaverMesh(waver->uiColumns, waver->uiRows, waver->uiWidth, waver->uiHeight));
        if (mesh.getRaw() == NULL) {
            m_waverMesh = NULL;
        } else {
            if (m_waverMesh.getRaw() == NULL) {
                m_waverMesh = new CCacheRenderMesh;
            }
            if (m_waverMesh.getRaw() != NULL) {
                m_waverMesh->fillMeshData(mesh.getRaw(), GL_STATIC_DRAW);
            }
        }
    }
    ObjectPtr<CRDGeometry> geometry(new CRDGeometry);
    // Without a mesh nothing is added, and the renderer cleared above stays without a grid.
    if (geometry.getRaw() != NULL && m_waverMesh.getRaw() != NULL) {
        geometry->setRenderMesh(m_waverMesh.getRaw());
        geometry->setPass(m_waverPass.getRaw());
        m_waverRenderer->addRenderData(geometry.getRaw());
    }
}

} // namespace Tavrel
