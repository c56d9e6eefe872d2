// C2DRenderer: one render target of a frame (the screen, or a texture through a CTextureTarget)
// with its projections and the render objects drawn into it in submission order; consecutive
// compatible quads are merged into one material, so a frame of text and images needs few draw
// calls. Render thread only.
#pragma once

#include "containers/Array2.h"
#include "glrender/CFrameBuffer.h"
#include "glrender/CRenderObject.h"
#include "graphics/common/ObjectPtr.h"
#include "platform/framework/geometry/C3DMatrix4.h"
#include "platform/framework/geometry/CRectangle.h"

namespace Tavrel {

class C2DRenderer : public Object {
public:
    C2DRenderer(int x, int y, unsigned int w, unsigned int h, bool offscreen);
    virtual ~C2DRenderer();

    // Sets the area; an off-screen renderer gets a new (bound and cleared) target when the size
    // differs from its target's.
    void flushData(int x, int y, unsigned int w, unsigned int h);
    // The renderer takes a reference; NULL removes the transform.
    void setTransformMtx(C3DMatrix4* transform);
    C3DMatrix4* getTransformMtx() const { return m_transform.getRaw(); }
    // Without a transform the projection itself; with one, transform x projection.
    C3DMatrix4* getProjectionMatrix(bool perspective);

    void addRenderData(CRenderObject* object);
    void addRenderData(const Array2<ObjectPtr<CRenderObject>>& objects);
    void mergeRDMaterial(CRDMaterial* material);
    void copyfrom(C2DRenderer* source, const CRectangle& area);

    // Off-screen: binds and clears the target first (nothing without objects).
    void render();
    unsigned int getRenderObjectSize() const { return m_objects.getCount(); }
    CRenderObject* getRenderObject(unsigned int index) const { return m_objects.getItem(index).getRaw(); }
    void clearRenderData() { m_objects.clear(); }
    void clearRenderBuffer();

    CTextureTarget* getRenderTarget() const { return m_target.getRaw(); }
    CCacheTexture* getRTColorBuffer() const { return m_target.getRaw() != NULL ? m_target->getTexture() : NULL; }
    void setBufferDirty();
    void cleareBufferDirty();

    C2DRenderer* getParent() const { return m_pParent; }
    void setParent(C2DRenderer* parent) { m_pParent = parent; }
    bool isOffscreen() const { return m_bOffscreen; }
    int getX() const { return m_iX; }
    int getY() const { return m_iY; }
    unsigned int getWidth() const { return m_uiWidth; }
    unsigned int getHeight() const { return m_uiHeight; }

    TAVREL_DECLARE_ALLOCATOR("C2DRenderer")

private:
    C2DRenderer(const C2DRenderer&);
    C2DRenderer& operator=(const C2DRenderer&);

    C2DRenderer* m_pParent;  // not owned: the target this renderer's result is drawn into
    bool m_bOffscreen;
    int m_iX;
    int m_iY;
    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
    bool m_bAreaSet;
    ObjectPtr<C3DMatrix4> m_transform;
    ObjectPtr<C3DMatrix4> m_ortho;
    ObjectPtr<C3DMatrix4> m_perspective;
    ObjectPtr<C3DMatrix4> m_transformedOrtho;
    ObjectPtr<C3DMatrix4> m_transformedPerspective;
    ObjectPtr<CTextureTarget> m_target;
    Array2<ObjectPtr<CRenderObject>> m_objects;
};

} // namespace Tavrel
