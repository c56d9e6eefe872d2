// The group filters' pass chains.
#include "glrender/CFilters.h"

#include "glrender/CTexturePool.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/geometry/C3DColor.h"
#include "platform/framework/geometry/C3DVector4.h"
#include "platform/framework/render/CRenderGroup.h"

namespace Tavrel {

namespace {

// Turns filter records into chains of off-screen passes. A flush takes the last renderer in the
// shared list as its source, appends one or two renderers of its own and queues effects that
// sample the source's colour buffer, so the next filter in the list works on this one's result.
// Attaching a record fetches the images, while strengths, margins and colours are read again from
// the record at flush time. A flush that gives up early leaves the filter dirty, except for a
// colour ripple that is switched off.
typedef CProgramFactory F;

C3DVector4 colourVector(unsigned int argb)
{
    C3DColor c(argb);
    return C3DVector4(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha());
}

} // namespace

// --- CBaseFilter ---

bool CBaseFilter::attach(const CRenderBaseFilter* record)
{
    // Refused before anything changes, so a filter keeps its former record when given null.
    if (record == NULL) {
        return false;
    }
    m_pRecord = record;
    // Links both ways: the record gets this filter as its cache data, and the flushes read their
    // settings through m_pRecord, which has to stay valid until then. Callers attach before their
    // other checks, so the link stays even if fromRenderFilter() then returns false.
    const_cast<CRenderBaseFilter*>(record)->setCacheData(this);
    return true;
}

// Makes the renderer once and reuses it at later flushes. It becomes the last in the list, so
// callers must fetch their source first. On null the list is unchanged.
C2DRenderer* CBaseFilter::prepare(ObjectPtr<C2DRenderer>& renderer, unsigned int w, unsigned int h, RendererList& renderers)
{
    if (renderer.getRaw() == NULL) {
        renderer = new C2DRenderer(0, 0, w, h, true);
    } else {
        // The picture it takes may have changed size: the target follows it.
        renderer->flushData(0, 0, w, h);
        // Without this, the effects queued by earlier flushes would pile up in the reused
        // renderer.
        renderer->clearRenderData();
    }
    if (renderer.getRaw() != NULL) {
        renderers.addLast(renderer);
    }
    return renderer.getRaw();
}

// Expects an effect that is not null; the pass may be missing.
void CBaseFilter::showUpright(CRDEffect* effect, C2DRenderer* source, unsigned int w, unsigned int h)
{
    effect->setPosition(0, 0, w, h);
    // A render target's first row is its bottom one, so v starts at 1 and runs down to 0 to turn
    // the picture upright.
    effect->setUV(0.0f, 1.0f, 1.0f, -1.0f);
    if (effect->getPass() != NULL) {
        effect->getPass()->setTexture(source->getRTColorBuffer(), F::SAM_TEXTURE);
    }
}

CRDEffect* CBaseFilter::newEffect(unsigned int passType)
{
    CRDEffect* effect = new CRDEffect;
    if (effect != NULL) {
        effect->setPass(CRenderPassFactory::createRenderPass(static_cast<CProgramFactory::EProgramType>(passType)).getRaw());
    }
    return effect;
}

// The effect is made on first use. Later calls only change its texture.
void CBaseFilter::showTexture(ObjectPtr<CRDEffect>& effect, CCacheTexture* texture)
{
    if (effect.getRaw() == NULL) {
        effect = newEffect(F::PT_TEXTURE);
    }
    if (effect.getRaw() != NULL && effect->getPass() != NULL) {
        effect->getPass()->setTexture(texture, F::SAM_TEXTURE);
    }
}

// Gives the size of the source's render target if it has one, else the renderer's own size, and 0
// by 0 without a source. Callers check first that the list is not empty.
C2DRenderer* CBaseFilter::getSource(RendererList& renderers, unsigned int& w, unsigned int& h)
{
    C2DRenderer* source = renderers.getLast().getRaw();
    const CTextureTarget* target = source != NULL ? source->getRenderTarget() : NULL;
    w = target != NULL ? target->getWidth() : (source != NULL ? source->getWidth() : 0);
    h = target != NULL ? target->getHeight() : (source != NULL ? source->getHeight() : 0);
    return source;
}

// The common start of the filters with one pass. It does not queue the effect: the caller sets its
// parameters and then adds it to the returned renderer.
C2DRenderer* CBaseFilter::prepareUpright(CRDEffect* effect, ObjectPtr<C2DRenderer>& renderer, RendererList& renderers,
                                         unsigned int& w, unsigned int& h)
{
    // Must come before prepare(), or the filter would find its own renderer as the source and
    // sample the target it draws to.
    C2DRenderer* source = getSource(renderers, w, h);
    C2DRenderer* own = prepare(renderer, w, h, renderers);
    if (own == NULL) {
        return NULL;
    }
    source->setBufferDirty();
    showUpright(effect, source, w, h);
    return own;
}

// --- glass ---

CFilterGlass::CFilterGlass()
{
    m_blurH = newEffect(F::PT_FILTER_GAUSSIAN_BLUR_H);
    m_blurV = newEffect(F::PT_FILTER_GAUSSIAN_BLUR_V);
}

bool CFilterGlass::fromRenderFilter(CRenderGroup*, const CRenderBaseFilter* record)
{
    if (!attach(record)) {
        return false;
    }
    const CRenderFltGlass* glass = static_cast<const CRenderFltGlass*>(record);
    CCacheTexture* overlay = glass->getImageName().isEmpty()
                                 ? NULL
                                 : CTexturePool::getInstance()->getTexture(glass->getImageName(), glass->getPackageIndex());
    // The image is optional: without one the glass still blurs, so only a null record makes this
    // method fail.
    if (overlay != NULL) {
        showTexture(m_overlay, overlay);
    }
    return true;
}

// Blurs in two passes: across into a half-size target, then down while stretching back to full
// size. The overlay, if any, is queued on top of the second pass.
void CFilterGlass::flush(RendererList& renderers)
{
    if (renderers.getCount() == 0 || m_pRecord == NULL || m_blurH.getRaw() == NULL || m_blurV.getRaw() == NULL) {
        return;
    }
    unsigned int w = 0;
    unsigned int h = 0;
    C2DRenderer* source = getSource(renderers, w, h);
    // A strength of 10 gives 2 pixels, which the passes below turn into a share of the picture.
    float blur = static_cast<float>(static_cast<const CRenderFltGlass*>(m_pRecord)->getBlurStrength()) * 0.2f;
    // Half the width and height leave a quarter of the pixels to blur, and stretching the result
    // back softens it further.
    C2DRenderer* half = prepare(m_half, w / 2, h / 2, renderers);
    if (half == NULL) {
        return;
    }
    source->setBufferDirty();
    showUpright(m_blurH.getRaw(), source, w / 2, h / 2);
    if (m_blurH->getPass() != NULL && w != 0) {
        // Divided by the full width, since this pass samples the full-size source: 2 pixels of 800
        // make 0.0025.
        m_blurH->getPass()->setParam(F::UNI_FILTER_BLUR_SIZE_X, blur / static_cast<float>(w));
    }
    half->addRenderData(m_blurH.getRaw());
    C2DRenderer* full = prepare(m_full, w, h, renderers);
    if (full == NULL) {
        return;
    }
    half->setBufferDirty();
    showUpright(m_blurV.getRaw(), half, w, h);
    if (m_blurV->getPass() != NULL && h != 0) {
        // The full height is used although the source here is half as high, so the blur reaches
        // the same share of the picture as in full-size pixels.
        m_blurV->getPass()->setParam(F::UNI_FILTER_BLUR_SIZE_Y, blur / static_cast<float>(h));
    }
    full->addRenderData(m_blurV.getRaw());
    if (m_overlay.getRaw() != NULL) {
        m_overlay->setPosition(0, 0, w, h);
        // Not flipped like the blurred picture, because the overlay is a pool image and not a
        // render target.
        m_overlay->setUV(0.0f, 0.0f, 1.0f, 1.0f);
        full->addRenderData(m_overlay.getRaw());
    }
    m_bDirty = false;
}

// --- mask ---

CFilterMask::CFilterMask()
{
    m_effect = newEffect(F::PT_FILTER_MASK);
}

bool CFilterMask::fromRenderFilter(CRenderGroup*, const CRenderBaseFilter* record)
{
    if (!attach(record) || m_effect.getRaw() == NULL || m_effect->getPass() == NULL) {
        return false;
    }
    const CRenderFltMask* mask = static_cast<const CRenderFltMask*>(record);
    CCacheTexture* image = mask->getImageName().isEmpty()
                               ? NULL
                               : CTexturePool::getInstance()->getTexture(mask->getImageName(), mask->getPackageIndex());
    // Unlike the glass overlay, the mask image is required: the filter has nothing to cut with
    // otherwise.
    if (image == NULL) {
        CLog::warning2(L"RenderEngine", L"CFilterMask::fromRenderFilter: Mask image is unavailable.");
        return false;
    }
    // Set once here under its own sampler. The group's picture goes to the other sampler at each
    // flush.
    m_effect->getPass()->setTexture(image, F::SAM_MASK_TEXTURE);
    return true;
}

void CFilterMask::flush(RendererList& renderers)
{
    if (renderers.getCount() == 0 || m_effect.getRaw() == NULL) {
        return;
    }
    unsigned int w = 0;
    unsigned int h = 0;
    C2DRenderer* own = prepareUpright(m_effect.getRaw(), m_renderer, renderers, w, h);
    if (own == NULL) {
        return;
    }
    own->addRenderData(m_effect.getRaw());
    m_bDirty = false;
}

// --- rectangle anti-aliasing ---

CFilterRectAntiAliasing::CFilterRectAntiAliasing()
{
    m_effect = newEffect(F::PT_FILTER_REC_ANTIALIAS);
}

bool CFilterRectAntiAliasing::fromRenderFilter(CRenderGroup*, const CRenderBaseFilter* record)
{
    // A margin of 0 leaves nothing to smooth, so the filter is refused. A null record stops at
    // attach() and is not read.
    return attach(record) && static_cast<const CRenderFltRectAntiAliasing*>(record)->getMargin() != 0;
}

void CFilterRectAntiAliasing::flush(RendererList& renderers)
{
    if (renderers.getCount() == 0 || m_effect.getRaw() == NULL || m_pRecord == NULL) {
        return;
    }
    unsigned int w = 0;
    unsigned int h = 0;
    C2DRenderer* own = prepareUpright(m_effect.getRaw(), m_renderer, renderers, w, h);
    if (own == NULL) {
        return;
    }
    if (m_effect->getPass() != NULL && h != 0) {
        float margin = static_cast<float>(static_cast<const CRenderFltRectAntiAliasing*>(m_pRecord)->getMargin());
        // The margin is passed as a share of the height: 2 pixels of 400 give 0.005.
        m_effect->getPass()->setParam(F::UNI_FILTER_RECT_AA_MARGIN, margin / static_cast<float>(h));
    }
    own->addRenderData(m_effect.getRaw());
    m_bDirty = false;
}

// --- colour ripple ---

CFilterColorRipple::CFilterColorRipple()
{
    m_effect = newEffect(F::PT_FILTER_COLOR_RIPPLE);
}

bool CFilterColorRipple::fromRenderFilter(CRenderGroup*, const CRenderBaseFilter* record)
{
    // Accepted even when the ripple is off, because flush() asks isOn() each time. It can be
    // switched on later without attaching again.
    return attach(record);
}

void CFilterColorRipple::flush(RendererList& renderers)
{
    if (renderers.getCount() == 0 || m_effect.getRaw() == NULL || m_pRecord == NULL) {
        return;
    }
    const CRenderFltColorRipple* ripple = static_cast<const CRenderFltColorRipple*>(m_pRecord);
    // While off, no renderer is appended, so the next filter takes this one's source directly. The
    // work counts as done.
    if (!ripple->isOn()) {
        m_bDirty = false;
        return;
    }
    unsigned int w = 0;
    unsigned int h = 0;
    C2DRenderer* own = prepareUpright(m_effect.getRaw(), m_renderer, renderers, w, h);
    if (own == NULL) {
        return;
    }
    CRenderPass* pass = m_effect->getPass();
    if (pass != NULL) {
        pass->setParam(F::UNI_COLOR, colourVector(ripple->getColor()));
        pass->setParam(F::UNI_TOUCH_POINT, static_cast<float>(ripple->getTouchPoint().x),
                       static_cast<float>(ripple->getTouchPoint().y));
        pass->setParam(F::UNI_RADIUS, static_cast<float>(ripple->getRadius()));
        // The position of the last pixel, 799 for a width of 800. Touch point and radius are
        // passed as they are, not as shares of the size.
        pass->setParam(F::UNI_WIDTH, static_cast<float>(w) - 1.0f);
        pass->setParam(F::UNI_HEIGHT, static_cast<float>(h) - 1.0f);
    }
    own->addRenderData(m_effect.getRaw());
    m_bDirty = false;
}

// --- reflection ---

CFilterReflection::CFilterReflection()
{
    // Both materials can start with one pass because flush() gives them the same source texture. A
    // gradient image later gives the reflection a pass of its own.
    ObjectPtr<CRenderPass> shared = CRenderPassFactory::createRenderPass(F::PT_TEXTURE);
    m_group = new CRDMaterial;
    m_reflection = new CRDMaterial;
    if (m_group.getRaw() != NULL) {
        m_group->setPass(shared.getRaw());
    }
    if (m_reflection.getRaw() != NULL) {
        m_reflection->setPass(shared.getRaw());
    }
}

bool CFilterReflection::fromRenderFilter(CRenderGroup*, const CRenderBaseFilter* record)
{
    if (!attach(record)) {
        return false;
    }
    const CRenderFltReflection* reflection = static_cast<const CRenderFltReflection*>(record);
    // Without a height there is no reflection to draw, so the filter is refused.
    if (reflection->getReflectionHeight() == 0) {
        return false;
    }
    if (m_reflection.getRaw() == NULL) {
        return false;
    }
    CCacheTexture* gradient =
        reflection->getImageName().isEmpty()
            ? NULL
            : CTexturePool::getInstance()->getTexture(reflection->getImageName(), reflection->getPackageIndex());
    // A missing gradient is no failure: the reflection is drawn with the pass it already has.
    if (gradient == NULL) {
        return true;
    }
    // The gradient is applied in one of two ways: the reflection program reads it as a mask while
    // drawing, or a plain copy is drawn and the gradient is laid over it as a second quad.
    if (reflection->isProgram()) {
        ObjectPtr<CRenderPass> pass = CRenderPassFactory::createRenderPass(F::PT_FILTER_REFLECTION);
        if (pass.getRaw() != NULL) {
            pass->setTexture(gradient, F::SAM_MASK_TEXTURE);
        }
        m_reflection->setPass(pass.getRaw());
    } else {
        // A new texture pass replaces any reflection program left from an earlier record. flush()
        // picks its branch by the pass type and would otherwise skip the fade.
        m_reflection->setPass(CRenderPassFactory::createRenderPass(F::PT_TEXTURE).getRaw());
        showTexture(m_fade, gradient);
    }
    return true;
}

void CFilterReflection::flush(RendererList& renderers)
{
    if (renderers.getCount() == 0 || m_pRecord == NULL || m_group.getRaw() == NULL || m_reflection.getRaw() == NULL) {
        return;
    }
    const CRenderFltReflection* record = static_cast<const CRenderFltReflection*>(m_pRecord);
    unsigned int w = 0;
    unsigned int h = 0;
    C2DRenderer* source = getSource(renderers, w, h);
    unsigned int height = record->getReflectionHeight();
    unsigned int gap = record->getGap();
    // Tall enough for the group, the gap and the reflection: 300 + 10 + 100 = 410, with the
    // reflection starting at 310.
    C2DRenderer* own = prepare(m_renderer, w, height + gap + h, renderers);
    // The height is a divisor below, so an empty source ends here.
    if (own == NULL || h == 0) {
        return;
    }
    source->setBufferDirty();
    m_group->setPosition(0, 0, w, h);
    m_group->setUV(0.0f, 1.0f, 1.0f, -1.0f);
    if (m_group->getPass() != NULL) {
        m_group->getPass()->setTexture(source->getRTColorBuffer(), F::SAM_TEXTURE);
    }
    own->addRenderData(m_group.getRaw());
    source->setBufferDirty();
    int top = static_cast<int>(h + gap);
    m_reflection->setPosition(0, top, w, height);
    // Not flipped, and that makes the mirror image: v = 0 is the group's bottom row and lands at
    // the top of the reflection. A height of 100 under a group of 300 shows v from 0 to 0.33, the
    // lowest third.
    m_reflection->setUV(0.0f, 0.0f, 1.0f, static_cast<float>(height) / static_cast<float>(h));
    CRenderPass* pass = m_reflection->getPass();
    if (pass != NULL) {
        pass->setTexture(source->getRTColorBuffer(), F::SAM_TEXTURE);
    }
    if (pass != NULL && pass->getType() == F::PT_FILTER_REFLECTION) {
        // The program gets both heights in pixels, unlike the anti-aliasing margin, which is
        // passed as a share.
        pass->setParam(F::UNI_HEIGHT, static_cast<float>(h));
        pass->setParam(F::UNI_FILTER_REFLECTION_HEIGHT, static_cast<float>(height));
        own->addRenderData(m_reflection.getRaw());
    } else {
        own->addRenderData(m_reflection.getRaw());
        // Covers the same rectangle as the reflection and is queued after it, so that the gradient
        // lies on top. It is null if no gradient was ever loaded for this branch.
        if (m_fade.getRaw() != NULL) {
            m_fade->setPosition(0, top, w, height);
            m_fade->setUV(0.0f, 0.0f, 1.0f, 1.0f);
            own->addRenderData(m_fade.getRaw());
        }
    }
    m_bDirty = false;
}

} // namespace Tavrel
