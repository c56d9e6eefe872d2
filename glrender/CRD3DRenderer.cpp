// The 3D renderer's items, depth target and reflections.
#include "glrender/CRD3DRenderer.h"

#include "glrender/C2DRenderer.h"

namespace Tavrel {

namespace {

typedef CProgramFactory F;

} // namespace

void C3DRenderItem::render(CRD3DRenderer* renderer)
{
    CCacheRenderMesh* mesh = m_mesh.getRaw();
    if (mesh == NULL || renderer == NULL) {
        return;
    }
    CRenderPass* pass = m_pass.getRaw();
    // Without a pass no parameter is set and the loop below passes false for each part. An
    // m_uiIndex not below getIndexBufferCount() matches no part, so nothing is drawn then either.
    bool drawIt = pass != NULL;
    if (drawIt) {
        if (!m_bReflection) {
            pass->setParam(F::UNI_WORLD_VIEW_PROJECTION_MATRIX, m_worldMatrix * renderer->m_viewMatrix * renderer->m_projectionMatrix);
        } else {
            // Needs updateReflectInfo to have run for the current mirror, since the matrix and the
            // plane both come from there.
            C3DMatrix4 b;
            b.setUpper3x3(renderer->getReflectionMatrix());
            C3DMatrix4 mirrored = m_worldMatrix * b;
            const C3DPlane& plane = renderer->getMirrorPlane();
            C3DVector3 p = m_worldMatrix.getTranslation();
            float d = plane.getDistance(p);
            // The product above turns the axes but reflects the position about the origin, not the
            // mirror, so the translation is replaced. An origin 3 units in front of the plane
            // moves back by 6 along the normal and ends 3 units behind it.
            mirrored.setTranslation(p - plane.getNormal() * (2.0f * d));
            pass->setParam(F::UNI_3D_REFLECT_ATTENUATION_DIS, renderer->getAttenuationDistance());
            pass->setParam(F::UNI_3D_REFLECT_WORLD_MATRIX, mirrored);
            pass->setParam(F::UNI_3D_MIRROR_NORMAL, plane.getNormal());
            pass->setParam(F::UNI_3D_MIRROR_DISTANCE, plane.getDistanceTerm());
            pass->setParam(F::UNI_WORLD_VIEW_PROJECTION_MATRIX, mirrored * renderer->m_viewMatrix * renderer->m_projectionMatrix);
        }
        pass->setParam(F::UNI_IS_3D_REFLECTION, m_bReflection ? 1 : 0);
        pass->beginPass();
    }
    // Every part binds and unbinds the mesh in turn; only ours is drawn.
    for (unsigned int i = 0; i < mesh->getIndexBufferCount(); ++i) {
        mesh->draw(i, drawIt && i == m_uiIndex);
    }
    if (drawIt) {
        pass->endPass();
    }
}

CRD3DRenderer::CRD3DRenderer(unsigned int width, unsigned int height, bool emissive)
    : m_uiWidth(0), m_uiHeight(0), m_bEmissive(emissive), m_fAttenuation(100.0f)
{
    m_uiType = TYPE_3D;
    flushData(width, height);
}

void CRD3DRenderer::flushData(unsigned int width, unsigned int height)
{
    if (m_depth.getRaw() != NULL && width == m_uiWidth && height == m_uiHeight) {
        return;
    }
    m_uiWidth = width;
    m_uiHeight = height;
    // A viewport with a zero side gets no depth target; render then draws without one and skips
    // the depth and reflection switches.
    m_depth = width != 0 && height != 0 ? new CTextureTarget(width, height, CCacheTexture::FORMAT_DEPTH) : NULL;
}

void CRD3DRenderer::clearRenderItem()
{
    m_items.clear();
    m_reflections.clear();
    m_accepting.clear();
}

// The flags are tested now, so they must be set before the item is added; an item that does not
// fit is dropped silently.
void CRD3DRenderer::addRenderItem(C3DRenderItem* item)
{
    if (item != NULL && !item->m_bReflection && !item->m_bMirror && !item->m_bHasMirror) {
        m_items.addItem(ObjectPtr<C3DRenderItem>(item));
    }
}

void CRD3DRenderer::addReflectionRenderItem(C3DRenderItem* item)
{
    if (item != NULL && item->m_bReflection) {
        m_reflections.addItem(ObjectPtr<C3DRenderItem>(item));
    }
}

void CRD3DRenderer::addAcceptReflectionItem(C3DRenderItem* item)
{
    if (item != NULL && (item->m_bMirror || item->m_bHasMirror)) {
        m_accepting.addItem(ObjectPtr<C3DRenderItem>(item));
    }
}

void CRD3DRenderer::updateReflectInfo(float distance, const C3DMatrix4& world, const C3DVector3& normal)
{
    m_fAttenuation = distance;
    C3DVector3 n = normal * world.getUpper3x3();
    // The world matrix may scale the normal, and the formula below is a reflection only for a unit
    // vector.
    n.normalise();
    C3DVector3 t = world.getTranslation();
    // Builds the identity minus twice the outer product of n with itself. For n = (0, 1, 0) this
    // leaves x and z alone and turns y into -y.
    m_reflection.setElement(0, 0, 1.0f - 2.0f * n.x * n.x);
    m_reflection.setElement(0, 1, -2.0f * n.x * n.y);
    m_reflection.setElement(0, 2, -2.0f * n.x * n.z);
    m_reflection.setElement(1, 0, -2.0f * n.x * n.y);
    m_reflection.setElement(1, 1, 1.0f - 2.0f * n.y * n.y);
    m_reflection.setElement(1, 2, -2.0f * n.y * n.z);
    m_reflection.setElement(2, 0, -2.0f * n.x * n.z);
    m_reflection.setElement(2, 1, -2.0f * n.y * n.z);
    m_reflection.setElement(2, 2, 1.0f - 2.0f * n.z * n.z);
    m_mirrorPlane.redefine(n, t);
}

void CRD3DRenderer::render(C2DRenderer*)
{
    CTextureTarget* depth = m_depth.getRaw();
    if (depth != NULL) {
        depth->bind();
        depth->clear();
    }
    for (unsigned int i = 0; i < m_items.getCount(); ++i) {
        C3DRenderItem* item = m_items.getItem(i).getRaw();
        if (item != NULL) {
            item->render(this);
        }
    }
    // Without accepting items the reflections are skipped, unless the renderer is emissive.
    if (m_accepting.getCount() != 0 || (m_bEmissive && m_reflections.getCount() != 0)) {
        if (depth != NULL) {
            // Mirroring reverses the winding of triangles, so the front-face rule changes for the
            // copies only and must be restored before the accepting items are drawn.
            depth->beginDrawReflection();
        }
        for (unsigned int i = 0; i < m_reflections.getCount(); ++i) {
            C3DRenderItem* item = m_reflections.getItem(i).getRaw();
            if (item != NULL) {
                item->render(this);
            }
        }
        if (depth != NULL) {
            depth->endDrawReflection();
        }
        for (unsigned int i = 0; i < m_accepting.getCount(); ++i) {
            C3DRenderItem* item = m_accepting.getItem(i).getRaw();
            if (item != NULL) {
                item->render(this);
            }
        }
    }
    if (depth != NULL) {
        depth->unbind();
    }
}

} // namespace Tavrel
