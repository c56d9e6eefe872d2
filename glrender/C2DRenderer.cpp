// C2DRenderer: projections, submission with batching, and rendering into its target.
#include "glrender/C2DRenderer.h"

#include "platform/framework/base/Math.h"

namespace Tavrel {

// Collects render objects in submission order and draws them with an orthographic or a perspective
// projection of its area. flushData sets the area, the projections and the off-screen target;
// addRenderData queues objects, sending mergeable materials through mergeRDMaterial; render then
// draws the queue. Drawing does not empty the queue: clearRenderData does. The materials queued
// are private copies, since merging enlarges them, while other objects are shared by reference.
C2DRenderer::C2DRenderer(int x, int y, unsigned int w, unsigned int h, bool offscreen)
    : m_pParent(NULL), m_bOffscreen(offscreen), m_iX(0), m_iY(0), m_uiWidth(0), m_uiHeight(0), m_bAreaSet(false)
{
    m_ortho = new C3DMatrix4;
    m_perspective = new C3DMatrix4;
    flushData(x, y, w, h);
}

C2DRenderer::~C2DRenderer()
{
    m_objects.clear();
}

void C2DRenderer::flushData(int x, int y, unsigned int w, unsigned int h)
{
    // Matrices that could not be allocated before are made now, and projected.
    bool missing = m_ortho.getRaw() == NULL || m_perspective.getRaw() == NULL;
    if (m_ortho.getRaw() == NULL) {
        m_ortho = new C3DMatrix4;
    }
    if (m_perspective.getRaw() == NULL) {
        m_perspective = new C3DMatrix4;
    }
    // m_bAreaSet makes the first call count as a change even when the area equals the zeros set by
    // the constructor. A matrix that is still missing also forces the projections to be made
    // again.
    bool same = !missing && m_bAreaSet && x == m_iX && y == m_iY && w == m_uiWidth && h == m_uiHeight;
    if (!same) {
        m_bAreaSet = true;
        m_iX = x;
        m_iY = y;
        m_uiWidth = w;
        m_uiHeight = h;
        float fx = static_cast<float>(x);
        float fy = static_cast<float>(y);
        float fw = static_cast<float>(w);
        float fh = static_cast<float>(h);
        // A renderer of no size has nothing to project; its matrices stay the identity.
        if (w > 0 && h > 0 && m_ortho.getRaw() != NULL && m_perspective.getRaw() != NULL) {
            // Screen rows run downwards: y maps to the top of the target, y + h to its bottom.
            m_ortho->makeOrthognal(fx, fx + fw, fy + fh, fy, 1.0f, 4000.0f);
            // The angle is 90 degrees, whose half has the tangent 1, so the visible half height
            // equals the distance from the eye.
            C3DMatrix4 p;
            p.makePerspective(static_cast<float>(Math::PI * 90.0 / 180.0), fw / fh, 1.0f, 4000.0f);
            C3DMatrix4 flip;
            flip.setElement(1, 1, -1.0f);
            C3DMatrix4 t;
            // Moves the centre of the area to the origin first, so that the flip mirrors y about
            // that centre. The z shift puts the plane z = -240 at distance h / 2, where exactly h
            // rows are visible: for h = 720 the shift is 240 - 360 = -120, and -240 becomes -360.
            t.makeTrans(-(fx + 0.5f * fw), -(fy + 0.5f * fh), 240.0f - 0.5f * fh);
            *m_perspective = t * flip * p;
        }
    }
    // Checked apart from the area, so a target that could not be allocated is tried again on the
    // next call. Moving the area without resizing it keeps the target and its contents.
    if (m_bOffscreen && w > 0 && h > 0) {
        CTextureTarget* target = m_target.getRaw();
        if (target == NULL || target->getWidth() != w || target->getHeight() != h) {
            m_target = new CTextureTarget(w, h, CCacheTexture::FORMAT_RGBA);
            if (m_target.getRaw() != NULL) {
                m_target->bind();
                m_target->clear();
            }
        }
    }
}

void C2DRenderer::setTransformMtx(C3DMatrix4* transform)
{
    m_transform = transform;
}

C3DMatrix4* C2DRenderer::getProjectionMatrix(bool perspective)
{
    ObjectPtr<C3DMatrix4>& base = perspective ? m_perspective : m_ortho;
    if (m_transform.getRaw() == NULL) {
        return base.getRaw();
    }
    // Kept apart from the base so that the plain projection survives the transform. The product is
    // computed anew on every call, as the caller may have changed the shared transform matrix in
    // place; the matrix returned earlier for the same kind is overwritten.
    ObjectPtr<C3DMatrix4>& transformed = perspective ? m_transformedPerspective : m_transformedOrtho;
    if (transformed.getRaw() == NULL) {
        transformed = new C3DMatrix4;
        if (transformed.getRaw() == NULL) {
            return base.getRaw();
        }
    }
    *transformed = *m_transform * *base;
    return transformed.getRaw();
}

void C2DRenderer::addRenderData(CRenderObject* object)
{
    if (object == NULL) {
        return;
    }
    if (object->canBeMerged() && object->getType() == CRenderObject::TYPE_MATERIAL) {
        mergeRDMaterial(static_cast<CRDMaterial*>(object));
        return;
    }
    m_objects.addItem(ObjectPtr<CRenderObject>(object));
}

void C2DRenderer::addRenderData(const Array2<ObjectPtr<CRenderObject>>& objects)
{
    for (unsigned int i = 0; i < objects.getCount(); ++i) {
        addRenderData(objects.getItem(i).getRaw());
    }
}

// Searches from the newest object back for a material that can take the quads, and appends a copy
// when none is found. The caller's material is only read.
void C2DRenderer::mergeRDMaterial(CRDMaterial* material)
{
    if (material == NULL) {
        return;
    }
    const CRectangle& bounds = material->getBounds();
    unsigned int count = m_objects.getCount();
    for (unsigned int i = count; i-- > 0;) {
        CRenderObject* object = m_objects.getItem(i).getRaw();
        if (object == NULL) {
            continue;
        }
        // An object that forbids merging is a barrier: quads submitted after it must not move in
        // front of it.
        if (!object->canMerge()) {
            break;
        }
        if (!object->canBeMerged() || object->getType() != CRenderObject::TYPE_MATERIAL) {
            continue;
        }
        CRDMaterial* candidate = static_cast<CRDMaterial*>(object);
        if (!candidate->canMergeTogether(material)) {
            continue;
        }
        // Merging moves the quads back to the candidate: nothing drawn after it may overlap them.
        // Each object's bounds count, not a material's items: a quad in the gap of a merged
        // material stays apart from it.
        bool overlap = false;
        // Runs from the newest object down to i itself, so the candidate's own bounds are tested
        // too. With count 5 and i 3, j takes 4 and then 3.
        for (unsigned int j = count; j-- > i;) {
            CRenderObject* later = m_objects.getItem(j).getRaw();
            const CRenderData* data = dynamic_cast<const CRenderData*>(later);
            if (data != NULL && data->getBounds().isIntersect(bounds)) {
                overlap = true;
                break;
            }
        }
        // Searching further back would not help: the overlapping object would lie after each older
        // candidate as well.
        if (overlap) {
            break;
        }
        // The candidate is a copy this renderer made, so it may grow.
        candidate->addDataItems(material->getItems());
        return;
    }
    CRDMaterial* copy = new CRDMaterial(*material);
    if (copy != NULL) {
        m_objects.addItem(ObjectPtr<CRenderObject>(copy));
    }
}

void C2DRenderer::copyfrom(C2DRenderer* source, const CRectangle& area)
{
    if (source == NULL) {
        return;
    }
    for (unsigned int i = 0; i < source->m_objects.getCount(); ++i) {
        CRenderObject* object = source->m_objects.getItem(i).getRaw();
        if (object == NULL) {
            continue;
        }
        // The object's bounds count, as in the batching: a material's gap lies under it too.
        const CRenderData* data = dynamic_cast<const CRenderData*>(object);
        // Objects that forbid merging are taken whatever the area. The others need bounds that
        // touch it, and one without bounds is left out.
        if (object->canMerge() && (data == NULL || !data->getBounds().isIntersect(area))) {
            continue;
        }
        if (object->getType() == CRenderObject::TYPE_MATERIAL) {
            // Copied because a later mergeRDMaterial may add items to a material in this queue,
            // which must not show up in the source's.
            CRDMaterial* copy = new CRDMaterial(*static_cast<CRDMaterial*>(object));
            if (copy != NULL) {
                m_objects.addItem(ObjectPtr<CRenderObject>(copy));
            }
        } else {
            m_objects.addItem(ObjectPtr<CRenderObject>(object));
        }
    }
}

void C2DRenderer::render()
{
    unsigned int count = m_objects.getCount();
    if (count == 0) {
        return;
    }
    if (m_bOffscreen && m_target.getRaw() != NULL) {
        m_target->bind();
        m_target->clear();
    }
    for (unsigned int i = 0; i < count; ++i) {
        CRenderObject* object = m_objects.getItem(i).getRaw();
        if (object != NULL) {
            object->render(this);
        }
    }
}

void C2DRenderer::clearRenderBuffer()
{
    if (m_target.getRaw() != NULL) {
        m_target->bind();
        m_target->clear();
    }
}

// Marks the colour texture of the target as changed; without a target, as on screen, there is
// nothing to mark.
void C2DRenderer::setBufferDirty()
{
    CCacheTexture* texture = getRTColorBuffer();
    if (texture != NULL) {
        texture->setChanged(true);
    }
}

void C2DRenderer::cleareBufferDirty()
{
    CCacheTexture* texture = getRTColorBuffer();
    if (texture != NULL) {
        texture->setChanged(false);
    }
}

} // namespace Tavrel
