// The 3D half of the pipeline: scenes, groups and entities into render items with their passes,
// the lights' uniforms, and the emissive bloom of a scene drawn straight into the current target.
#include <cmath>

#include "glrender/CRenderPipeline.h"
#include "glrender/CRenderMeshPool.h"
#include "glrender/CTexturePool.h"
#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/geometry/C3DColor.h"
#include "platform/framework/geometry/C3DVector4.h"

namespace Tavrel {

namespace {

typedef CProgramFactory F;
// Bloom intensities, blur sizes and emissive alphas below this count as zero; comparing floats
// with exactly 0 would let tiny remainders start useless bloom work.
const float kBloomEpsilon = 0.0001f;

// Components come out in the order red, green, blue, alpha. The position matters:
// draw3DSubEntityWithLight reads w as the alpha of the emissive colour to decide whether a
// material glows.
C3DVector4 colourVector(unsigned int argb)
{
    C3DColor c(argb);
    return C3DVector4(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha());
}

// Values above 255 are cut before the division, so the result stays within 0 to 1: 128 gives about
// 0.502 and 300 gives 1.0. Callers multiply these factors down the group tree, and a factor above
// 1 would make a child more opaque than its parent allows.
float clampAlpha(unsigned int alpha)
{
    return static_cast<float>(alpha > 255 ? 255 : alpha) / 255.0f;
}

} // namespace

// The order of the tests is the priority: wire beats a document, a document beats a texture, and a
// texture beats plain lighting. The fragment flag matters only when lit is set, where it picks the
// per-fragment program over the per-vertex one. The caller must treat -1 as "create no pass"
// before casting the result to the enum.
int CRenderPipeline::choose3DPass(bool wire, bool document, bool texture, unsigned int colour, unsigned int selected,
                                  bool lit, bool fragment)
{
    if (wire) {
        return F::PT_3D_COLOR;
    }
    if (document) {
        return lit ? (fragment ? F::PT_3D_FRAGMENT_TEXTURE_DYNAMIC_LIGHT : F::PT_3D_VERTEX_TEXTURE_DYNAMIC_LIGHT)
                   : F::PT_3D_TEXTURE_DYNAMIC;
    }
    if (texture) {
        return lit ? (fragment ? F::PT_3D_FRAGMENT_TEXTURE_LIGHT : F::PT_3D_VERTEX_TEXTURE_LIGHT) : F::PT_3D_TEXTURE;
    }
    if (lit) {
        return fragment ? F::PT_3D_FRAGMENT_LIGHT : F::RPT_3D_VERTEX_LIGHT;
    }
    // The top byte is the alpha, so an unlit plain surface is dropped only when both colours are
    // fully transparent. Colour 0x00FFFFFF with selected 0 yields -1, while 0x80FF0000 has alpha
    // 0x80 and yields the colour pass.
    return ((colour >> 24) != 0 || (selected >> 24) != 0) ? static_cast<int>(F::PT_3D_COLOR) : -1;
}

// Draws a scene straight into the current target: the normal renderer is filled and appended
// first, then the bloom steps are built. The bloom's last step adds its effect to the same target,
// so it must come after the scene it is laid over.
void CRenderPipeline::draw3DScene(CRender3DScene* scene)
{
    // canDraw is tested first because currentTarget reads the last entry of the target list. A
    // viewport with a zero side has no pixels to draw, so no renderer is made for it.
    if (!canDraw() || scene == NULL || scene->getCamera() == NULL || scene->getCamera()->getViewportWidth() == 0 ||
        scene->getCamera()->getViewportHeight() == 0 || currentTarget() == NULL) {
        return;
    }
    const CRender3DCamera* camera = scene->getCamera();
    // The last argument is the emissive flag. Here it is false, so draw3DEntity takes its full
    // path; draw3DEmissiveEffect builds a second renderer with true and walks the same scene
    // again.
    ObjectPtr<CRD3DRenderer> renderer(new CRD3DRenderer(camera->getViewportWidth(), camera->getViewportHeight(), false));
    if (renderer.getRaw() == NULL) {
        return;
    }
    draw3DScene(scene, renderer.getRaw());
    currentTarget()->addRenderData(renderer.getRaw());
    draw3DEmissiveEffect(scene);
}

// Fills a given renderer from the scene and is shared by the normal and the emissive walk. The
// camera's matrices and viewport size go into the renderer before the tree is walked, and the walk
// starts with an alpha factor of 1.
void CRenderPipeline::draw3DScene(CRender3DScene* scene, CRD3DRenderer* renderer)
{
    if (scene == NULL || renderer == NULL || scene->getCamera() == NULL) {
        return;
    }
    const CRender3DCamera* camera = scene->getCamera();
    renderer->m_viewMatrix = camera->getViewMatrix();
    renderer->m_projectionMatrix = camera->getProjectionMatrix();
    renderer->flushData(camera->getViewportWidth(), camera->getViewportHeight());
    draw3DGroup(scene->getRootGroup(), renderer, scene->isHitTest(), 1.0f);
}

// Walks the tree depth first in child order and passes the accumulated alpha down. A group of
// alpha 128 inside another of 128 hands its children about 0.502 * 0.502 = 0.252.
void CRenderPipeline::draw3DGroup(CRender3DGroup* group, CRD3DRenderer* renderer, bool hitTest, float alpha)
{
    if (group == NULL || renderer == NULL) {
        return;
    }
    float a = clampAlpha(group->getAlpha()) * alpha;
    const Array<CRender3DItem>& children = group->getChildren();
    for (unsigned int i = 0; i < children.getCount(); ++i) {
        CRender3DItem* child = children.getItem(i);
        // A group listed as its own child would otherwise recurse without end.
        if (child == NULL || child == group) {
            continue;
        }
        if (child->getKind() == CRender3DItem::KIND_GROUP) {
            draw3DGroup(static_cast<CRender3DGroup*>(child), renderer, hitTest, a);
        } else if (child->getKind() == CRender3DItem::KIND_ENTITY) {
            draw3DEntity(static_cast<CRender3DEntity*>(child), renderer, hitTest, a);
        }
    }
}

// Turns one entity into render items in four stages: get the mesh for its shape from the pool,
// store the hit mesh and bounding box back on the entity, choose a pass for each sub-entity, and
// register the items with the renderer. An early return in the shape stage leaves the mesh and box
// stored on the entity as they were.
void CRenderPipeline::draw3DEntity(CRender3DEntity* entity, CRD3DRenderer* renderer, bool hitTest, float alpha)
{
    if (entity == NULL || renderer == NULL) {
        return;
    }
    CRender3DScene* scene = entity->getScene();
    bool emissive = renderer->isEmissive();
    // In the emissive walk an entity is useful only if the scene has lights and both bloom values
    // are noticeable, so the test comes before the mesh lookup and saves that work.
    if (emissive && (scene == NULL || scene->getLights().getCount() == 0 || scene->getBloomIntensity() < kBloomEpsilon ||
                     scene->getEmissiveBlurSize() < kBloomEpsilon)) {
        return;
    }
    CRenderMeshPool* pool = CRenderMeshPool::getInstance();
    ObjectPtr<CCacheMesh> hit;
    // Without hit testing the pool gets NULL instead of a slot and hit stays empty.
    ObjectPtr<CCacheMesh>* hitSlot = hitTest ? &hit : NULL;
    ObjectPtr<CCacheRenderMesh> mesh;
    bool wire = false;
    // Solid shapes leave wire false. The cases that set wire first return when the renderer is
    // emissive, so those outlines add nothing to the bloom; wire later forces the plain colour
    // pass and turns the light uniforms off.
    switch (entity->getShapeKind()) {
    case 1:
        if (entity->getMeshLinkerParam().isEmpty()) {
            return;
        }
        mesh = pool->getFileMesh(entity->getMeshLinkerParam(), hitSlot);
        break;
    case 2: {
        const CRender3DEntity::tagCubeParam& c = entity->getCubeParam();
        mesh = pool->get3DSolidCube(c.fWidth, c.fHeight, c.fDepth, c.bFaces, hitSlot);
        break;
    }
    case 4: {
        const CRender3DEntity::tagSphereParam& p = entity->getSphereParam();
        mesh = pool->get3DSolidSphere(p.uiSegments, p.fRadius, p.bInside, hitSlot);
        break;
    }
    case 5: {
        const CRender3DEntity::tagRectangleParam& r = entity->getRectangleParam();
        mesh = pool->get3DSolidRectangle(r.fWidth, r.fHeight, hitSlot);
        break;
    }
    case 3: {
        const CRender3DEntity::tagPrismParam& p = entity->getPrismParam();
        mesh = pool->get3DSolidPrism(p.uiSides, p.uiWidth, p.uiHeight, p.uiDepth, p.bFaces, hitSlot);
        break;
    }
    case 10: {
        if (emissive) {
            return;
        }
        const CRender3DEntity::tagPrismParam& p = entity->getPrismParam();
        mesh = pool->get3DFramePrism(p.uiSides, p.uiWidth, p.uiHeight, p.uiDepth, hitSlot);
        wire = true;
        break;
    }
    case 8: {
        const CRender3DEntity::tagEllipseParam& e = entity->getEllipseParam();
        mesh = pool->get3DSolidEllipse(e.uiSegments, e.fRadiusX, e.fRadiusY, e.fStartDegrees, e.fEndDegrees, e.bBack, hitSlot);
        break;
    }
    case 15: {
        if (emissive) {
            return;
        }
        const CRender3DEntity::tagEllipseParam& e = entity->getEllipseParam();
        mesh = pool->get3DFrameEllipse(e.uiSegments, e.fRadiusX, e.fRadiusY, e.fStartDegrees, e.fEndDegrees, e.fLineWidth, hitSlot);
        wire = true;
        break;
    }
    case 11: {
        if (emissive) {
            return;
        }
        const CRender3DEntity::tagSphereParam& p = entity->getSphereParam();
        mesh = pool->get3DFrameSphere(p.uiSegments, p.fRadius, hitSlot);
        wire = true;
        break;
    }
    case 17: {
        if (emissive) {
            return;
        }
        const CRender3DEntity::tagAABBBoxParam& b = entity->get3DAABBBoxParam();
        // This kind and kind 18 pass no hit slot, so hit stays empty for them even when the scene
        // is hit tested.
        mesh = pool->get3DFrameAABBBox(b.vMinimum, b.vMaximum, b.fLineWidth);
        wire = true;
        break;
    }
    case 16: {
        if (emissive) {
            return;
        }
        const CRender3DEntity::tagLineParam& l = entity->get3DLineParam();
        mesh = pool->get3DFrameLine(l.afPoints, l.fLineWidth, l.bClosed, hitSlot);
        wire = true;
        break;
    }
    case 18: {
        if (emissive) {
            return;
        }
        const CRender3DEntity::tagCameraParam& c = entity->get3DCameraParam();
        mesh = pool->get3DFrameCamera(c.fFieldOfView, c.fAspect, c.fLength, c.bUpMark, c.fLineWidth);
        wire = true;
        break;
    }
    case 6:
        mesh = pool->get3DSolidQuad(entity->getQuadParam().vCorners, hitSlot);
        break;
    case 7:
        mesh = pool->get3DSolidTriangle(entity->getTriangleParam().vCorners, hitSlot);
        break;
    case 12: {
        if (emissive) {
            return;
        }
        const CRender3DEntity::tagRectangleParam& r = entity->getRectangleParam();
        mesh = pool->get3DFrameRectangle(r.fWidth, r.fHeight, hitSlot);
        wire = true;
        break;
    }
    case 13:
        mesh = pool->get3DFrameQuad(entity->getQuadParam().vCorners, entity->getQuadParam().fLineWidth, hitSlot);
        break;
    case 14:
        mesh = pool->get3DFrameTriangle(entity->getTriangleParam().vCorners, entity->getTriangleParam().fLineWidth, hitSlot);
        break;
    case 9: {
        if (emissive) {
            return;
        }
        const CRender3DEntity::tagCubeParam& c = entity->getCubeParam();
        mesh = pool->get3DFrameCube(c.fWidth, c.fHeight, c.fDepth, hitSlot);
        wire = true;
        break;
    }
    default:
        return;
    }
    if (mesh.getRaw() == NULL) {
        return;
    }
    // With hit testing off this stores NULL, which also replaces a hit mesh kept from an earlier
    // frame.
    entity->setMesh(hit.getRaw());
    entity->setAABBBox(mesh->getMinimum(), mesh->getMaximum());
    float a = clampAlpha(entity->getAlpha()) * alpha;
    // Per-fragment lighting needs both this configuration switch and the sub-entity's own flag; if
    // either is off, the per-vertex program is used.
    bool perPixel = CConfigParser::getInstance()->getRenderInfo().perPixelLighting != 0;
    bool lights = scene != NULL && scene->getLights().getCount() != 0;
    const Array<CRender3DSubEntity>& subs = entity->getSubEntities();
    for (unsigned int i = 0; i < subs.getCount(); ++i) {
        CRender3DSubEntity* sub = subs.getItem(i);
        if (sub == NULL) {
            continue;
        }
        // Runs before the emissive filter below, so a mirror that is not lit still gives its plane
        // to the emissive renderer. Shape kinds 5 and 6, the rectangle and the quad, use +z as the
        // local normal, and the others use +y.
        if (sub->isMirror()) {
            C3DVector3 normal = entity->getShapeKind() == 5 || entity->getShapeKind() == 6 ? C3DVector3(0.0f, 0.0f, 1.0f)
                                                                                            : C3DVector3(0.0f, 1.0f, 0.0f);
            renderer->updateReflectInfo(sub->getMirrorDistance(), entity->getWorldMatrix(), normal);
        }
        if (emissive && !sub->isLighting()) {
            continue;
        }
        ObjectPtr<C3DRenderItem> item(new C3DRenderItem);
        if (item.getRaw() == NULL) {
            return;
        }
        // The loop index selects the part of the mesh, so sub-entity 2 goes with part 2 even if
        // entry 1 was NULL and skipped. Counting only the valid entries would shift the materials
        // onto the wrong parts.
        item->setRenderMesh(mesh, i);
        item->m_worldMatrix = entity->getWorldMatrix();
        item->m_bMirror = sub->isMirror();
        item->m_bHasMirror = entity->hasAcceptReflectionSubEntity();
        ObjectPtr<C3DRenderItem> copy;
        // A reflected entity gets a second item with the same mesh part and world matrix, marked
        // as a reflection. If its allocation fails, the normal item is still drawn.
        if (entity->isReflected()) {
            copy = new C3DRenderItem;
            if (copy.getRaw() != NULL) {
                copy->setRenderMesh(mesh, i);
                copy->m_worldMatrix = entity->getWorldMatrix();
                copy->m_bReflection = true;
            }
        }
        bool lit = lights && sub->isLighting();
        bool fragment = perPixel && sub->isPerFragment();
        int type = choose3DPass(wire, sub->getDocument() != NULL, !sub->getTextureName().isEmpty(), sub->getColor(),
                                sub->getSelectedColor(), lit, fragment);
        ObjectPtr<CRenderPass> pass;
        // A negative type must not reach the cast, so pass stays empty and the uniform and texture
        // setup below is skipped.
        if (type >= 0) {
            pass = CRenderPassFactory::createRenderPass(static_cast<CProgramFactory::EProgramType>(type));
        }
        if (pass.getRaw() != NULL) {
            if (type == F::PT_3D_COLOR) {
                pass->setParam(F::UNI_COLOR, colourVector(sub->getColor()));
            }
            pass->setParam(F::UNI_SELECTED_COLOR, colourVector(sub->getSelectedColor()));
            pass->setParam(F::UNI_ALPHA, a);
            // The light uniforms are needed only by the lit programs; a wire shape uses the colour
            // pass even when its sub-entity is marked as lit.
            if (lit && !wire) {
                draw3DSubEntityWithLight(pass.getRaw(), entity, sub, emissive);
            }
            if (!sub->getTextureName().isEmpty() && sub->getDocument() == NULL) {
                pass->setTexture(CTexturePool::getInstance()->getTexture(sub->getTextureName(), sub->getTextureIndex()),
                                 F::SAM_TEXTURE);
            } else if (sub->getDocument() != NULL) {
                // A document takes precedence over a texture name. The temporary pipeline is
                // offline, so canDraw holds without a session or initialize. Its targets are
                // reference counted, so those inserted into m_renderers outlive the pipeline,
                // which ends with this block.
                CRenderPipeline offline(true);
                offline.draw2DDocument(sub->getDocument());
                List2<ObjectPtr<C2DRenderer>>& drawn = offline.getRenderers();
                if (drawn.getCount() != 0) {
                    pass->setTexture(drawn.getLast()->getRTColorBuffer(), F::SAM_TEXTURE);
                    // The document's targets render before the scene.
                    for (unsigned int k = 0; k < drawn.getCount(); ++k) {
                        // Inserting at count - 1 puts a target just before the last one, so the
                        // current target stays last and the document's own order is kept. With
                        // targets [A, S] and drawn [d0, d1] the list becomes [A, d0, S] and then
                        // [A, d0, d1, S].
                        m_renderers.insert(m_renderers.getCount() - 1, drawn.getItem(k));
                    }
                }
            }
        }
        // The item and its reflection share one pass object, so a parameter set on the pass later
        // shows in both.
        item->m_pass = pass;
        if (copy.getRaw() != NULL) {
            copy->m_pass = pass;
        }
        renderer->addRenderItem(item.getRaw());
        renderer->addReflectionRenderItem(copy.getRaw());
        renderer->addAcceptReflectionItem(item.getRaw());
    }
}

// Sets the matrices, the material and the light arrays that the lit programs read. The scene and
// camera may be missing: the view is then a default matrix, the scene's ambient colour is 0 and no
// light is switched on.
void CRenderPipeline::draw3DSubEntityWithLight(CRenderPass* pass, const CRender3DEntity* entity, const CRender3DSubEntity* sub,
                                               bool emissive)
{
    if (pass == NULL || entity == NULL || sub == NULL) {
        return;
    }
    const CRender3DScene* scene = entity->getScene();
    const CRender3DCamera* camera = scene != NULL ? scene->getCamera() : NULL;
    C3DMatrix4 view = camera != NULL ? camera->getViewMatrix() : C3DMatrix4();
    pass->setParam(F::UNI_WORLD_VIEW_MATRIX, entity->getWorldMatrix() * view);
    pass->setParam(F::UNI_WORLD_MATRIX, entity->getWorldMatrix());
    pass->setParam(F::UNI_VIEW_MATRIX, view);
    C3DVector4 ambient = colourVector(sub->getAmbientColor());
    C3DVector4 diffuse = colourVector(sub->getDiffuseColor());
    C3DVector4 specular = colourVector(sub->getSpecularColor());
    C3DVector4 glow = colourVector(sub->getEmissiveColor());
    // A material that does not glow is still drawn in the emissive walk, but with its own colours
    // replaced by black, the diffuse one at alpha 1. Otherwise its ordinary lit colour would leak
    // into the bloom. The test looks at the emissive alpha, not at its red, green and blue.
    if (emissive && std::fabs(glow.w) < kBloomEpsilon) {
        ambient = C3DVector4(0.0f, 0.0f, 0.0f, 0.0f);
        diffuse = C3DVector4(0.0f, 0.0f, 0.0f, 1.0f);
        specular = C3DVector4(0.0f, 0.0f, 0.0f, 0.0f);
    }
    pass->setParam(F::UNI_MATERIAL_AMBIENT_COLOR, ambient);
    pass->setParam(F::UNI_MATERIAL_DIFFUSE_COLOR, diffuse);
    pass->setParam(F::UNI_MATERIAL_SPECULAR_COLOR, specular);
    pass->setParam(F::UNI_MATERIAL_EMISSIVE_COLOR, glow);
    pass->setParam(F::UNI_MATERIAL_SHININESS, sub->getShininess());
    pass->setParam(F::UNI_SCENE_AMBIENT_COLOR, colourVector(scene != NULL ? scene->getAmbientColor() : 0));
    // Zeroed arrays mean that a slot without a usable light stays switched off and sends no
    // leftover values to the shader.
    int on[4] = {0, 0, 0, 0};
    int type[4] = {0, 0, 0, 0};
    float dirPos[12] = {0};
    float diffuseColours[16] = {0};
    float specularColours[16] = {0};
    float attenuation[16] = {0};
    // Only the first four entries of the light list are looked at. An entry that is NULL or of
    // another type keeps its slot, switched off, and later lights do not move up to fill it.
    for (unsigned int i = 0; scene != NULL && i < 4 && i < scene->getLights().getCount(); ++i) {
        const CRender3DLight* light = scene->getLights().getItem(i);
        if (light == NULL || (light->getType() != CRender3DLight::TYPE_POINT && light->getType() != CRender3DLight::TYPE_PARALLEL)) {
            continue;
        }
        on[i] = 1;
        type[i] = light->getType();
        // One array serves both types: a point light stores its position and a parallel light its
        // direction, and the type array tells the shader which it is. The light at index 1 fills
        // dirPos[3] to dirPos[5] and, if it is a point light, attenuation[4] to attenuation[7].
        const C3DVector3& v = light->getType() == CRender3DLight::TYPE_POINT ? light->getPosition() : light->getDirection();
        dirPos[i * 3] = v.x;
        dirPos[i * 3 + 1] = v.y;
        dirPos[i * 3 + 2] = v.z;
        if (light->getType() == CRender3DLight::TYPE_POINT) {
            attenuation[i * 4] = light->getConstant();
            attenuation[i * 4 + 1] = light->getLinear();
            attenuation[i * 4 + 2] = light->getQuadratic();
            attenuation[i * 4 + 3] = light->getRange();
        }
        C3DVector4 d = colourVector(light->getDiffuseColor());
        C3DVector4 s = colourVector(light->getSpecularColor());
        const float dv[4] = {d.x, d.y, d.z, d.w};
        const float sv[4] = {s.x, s.y, s.z, s.w};
        for (int k = 0; k < 4; ++k) {
            diffuseColours[i * 4 + k] = dv[k];
            specularColours[i * 4 + k] = sv[k];
        }
    }
    // The array forms take the number of scalars: four slots of one, three or four.
    pass->setParam(F::UNI_LIGHT_SWITCH, 4, on, CCacheProgram::UNIFORM_1IV);
    pass->setParam(F::UNI_LIGHT_TYPE, 4, type, CCacheProgram::UNIFORM_1IV);
    pass->setParam(F::UNI_LIGHT_DIR_POS, 12, dirPos, CCacheProgram::UNIFORM_3FV);
    pass->setParam(F::UNI_LIGHT_DIFFUSE_COLOR, 16, diffuseColours, CCacheProgram::UNIFORM_4FV);
    pass->setParam(F::UNI_LIGHT_SPECULAR_COLOR, 16, specularColours, CCacheProgram::UNIFORM_4FV);
    pass->setParam(F::UNI_LIGHT_ATTENUATION, 16, attenuation, CCacheProgram::UNIFORM_4FV);
}

// Builds the bloom as a chain of targets: the scene is drawn again with an emissive renderer,
// scaled down to half size, blurred horizontally, then blurred vertically into the current target
// at full size. The current target must already hold the normal scene.
void CRenderPipeline::draw3DEmissiveEffect(CRender3DScene* scene)
{
    if (scene == NULL || scene->getCamera() == NULL || scene->getBloomIntensity() < 0.0f || scene->getEmissiveBlurSize() < 0.0f ||
        currentTarget() == NULL) {
        return;
    }
    unsigned int w = scene->getCamera()->getViewportWidth();
    unsigned int h = scene->getCamera()->getViewportHeight();
    // The half-size targets need a pixel each way.
    if (w < 2 || h < 2) {
        return;
    }
    float intensity = scene->getBloomIntensity();
    float blur = scene->getEmissiveBlurSize();
    ObjectPtr<C2DRenderer> target(new C2DRenderer(0, 0, w, h, true));
    ObjectPtr<CRD3DRenderer> renderer(new CRD3DRenderer(w, h, true));
    ObjectPtr<C2DRenderer> down(new C2DRenderer(0, 0, w / 2, h / 2, true));
    ObjectPtr<C2DRenderer> across(new C2DRenderer(0, 0, w / 2, h / 2, true));
    if (target.getRaw() == NULL || renderer.getRaw() == NULL || down.getRaw() == NULL || across.getRaw() == NULL) {
        return;
    }
    draw3DScene(scene, renderer.getRaw());
    target->addRenderData(renderer.getRaw());
    // This insertion comes after draw3DScene, which may have inserted document targets before the
    // current one. Those therefore render before the emissive target that samples them.
    m_renderers.insert(m_renderers.getCount() - 1, target);
    // Each step samples the colour buffer of the one before it. currentTarget() is read once here
    // and stays valid, because the insertions go in front of the last entry. For an 801 by 600
    // viewport the sizes are 400 by 300 twice and then 801 by 600.
    struct tagStep {
        C2DRenderer* into;
        C2DRenderer* from;
        unsigned int type;
        unsigned int w, h;
    } steps[3] = {{down.getRaw(), target.getRaw(), F::PT_3D_EMISSIVE_DOWN_FILTER, w / 2, h / 2},
                  {across.getRaw(), down.getRaw(), F::PT_3D_EMISSIVE_BLUR, w / 2, h / 2},
                  {currentTarget(), across.getRaw(), F::PT_3D_EMISSIVE_BLUR, w, h}};
    for (int i = 0; i < 3; ++i) {
        ObjectPtr<CRDEffect> effect(new CRDEffect);
        if (effect.getRaw() == NULL) {
            return;
        }
        effect->setPass(CRenderPassFactory::createRenderPass(static_cast<CProgramFactory::EProgramType>(steps[i].type)).getRaw());
        effect->setPosition(0, 0, steps[i].w, steps[i].h);
        effect->setUV(0.0f, 1.0f, 1.0f, -1.0f);
        CRenderPass* pass = effect->getPass();
        if (pass != NULL) {
            pass->setTexture(steps[i].from->getRTColorBuffer(), F::SAM_TEXTURE);
            if (i == 1) {
                // The blur offset is a fraction of the viewport, along x here and along y in the
                // last step. A blur size of 8 on an 800 by 600 view gives 0.01 across and about
                // 0.0133 down. The scene's bloom intensity is applied once, in the last step; here
                // it is 1 so that it is not counted twice.
                pass->setParam(F::UNI_3D_EMISSIVE_BLUR_SIZE, blur / static_cast<float>(w), 0.0f);
                pass->setParam(F::UNI_3D_BLOOM_INTENSITY, 1.0f);
                pass->setParam(F::UNI_ALPHA, 1.0f);
            } else if (i == 2) {
                pass->setParam(F::UNI_3D_EMISSIVE_BLUR_SIZE, 0.0f, blur / static_cast<float>(h));
                pass->setParam(F::UNI_3D_BLOOM_INTENSITY, intensity);
                pass->setParam(F::UNI_ALPHA, 0.0f);
            }
        }
        steps[i].from->setBufferDirty();
        steps[i].into->addRenderData(effect.getRaw());
        // The first two steps draw into new targets, which must join the frame in order before the
        // current one. The last step draws into the current target, which is already in the list.
        if (i < 2) {
            m_renderers.insert(m_renderers.getCount() - 1, ObjectPtr<C2DRenderer>(steps[i].into));
        }
    }
}

} // namespace Tavrel
