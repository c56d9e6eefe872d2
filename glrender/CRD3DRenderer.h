// The 3D renderer: CRD3DRenderer is one render object of a 2D target that draws a scene's render
// items (C3DRenderItem: one mesh part with its world matrix and pass) with a depth texture of the
// viewport's size, and planar reflections: mirrored copies of reflected entities drawn with
// clockwise front faces before the mirror surfaces. Render thread only.
#pragma once

#include "containers/Array2.h"
#include "glrender/CFrameBuffer.h"
#include "glrender/CRenderMeshPool.h"
#include "glrender/CRenderObject.h"
#include "glrender/CRenderState.h"
#include "graphics/common/ObjectPtr.h"
#include "platform/framework/geometry/C3DMatrix3.h"
#include "platform/framework/geometry/C3DMatrix4.h"
#include "platform/framework/geometry/C3DPlane.h"

namespace Tavrel {

class CRD3DRenderer;

class C3DRenderItem : public Object {
public:
    C3DRenderItem() : m_bReflection(false), m_bMirror(false), m_bHasMirror(false), m_uiIndex(0) {}
    virtual ~C3DRenderItem() {}
    virtual void reset() {}

    void setRenderMesh(CCacheRenderMesh* mesh, unsigned int index)
    {
        m_mesh = mesh;
        m_uiIndex = index;
    }
    CCacheRenderMesh* getRenderMesh() const { return m_mesh.getRaw(); }
    unsigned int getIndex() const { return m_uiIndex; }
    void render(CRD3DRenderer* renderer);

    C3DMatrix4 m_worldMatrix;
    ObjectPtr<CRenderPass> m_pass;
    bool m_bReflection;  // the mirrored copy of an entity
    bool m_bMirror;      // a mirror surface
    bool m_bHasMirror;   // belongs to an entity with a mirror part

    TAVREL_DECLARE_ALLOCATOR("C3DRenderItem")

private:
    ObjectPtr<CCacheRenderMesh> m_mesh;
    unsigned int m_uiIndex;
};

class CRD3DRenderer : public CRenderObject {
public:
    CRD3DRenderer(unsigned int width, unsigned int height, bool emissive);
    virtual ~CRD3DRenderer() {}

    virtual bool canMerge() const { return false; }
    virtual bool canBeMerged() const { return false; }
    virtual void render(C2DRenderer* target);

    // A new depth texture only when the size changes.
    void flushData(unsigned int width, unsigned int height);
    // Nothing to clear ahead: render clears the depth before it draws.
    void clearRenderBuffer() {}
    // The depth texture is held by its target alone, so no holder needs to hear it changed.
    void clearRenderItem();
    // Each item lands in one list: reflection copies among the reflections, mirrors and the
    // other parts of an entity with a mirror among the accepting items, the rest among the items.
    void addRenderItem(C3DRenderItem* item);
    void addReflectionRenderItem(C3DRenderItem* item);
    void addAcceptReflectionItem(C3DRenderItem* item);
    // The mirror: its fade distance, its world matrix and its normal in model space.
    void updateReflectInfo(float distance, const C3DMatrix4& world, const C3DVector3& normal);

    bool isEmissive() const { return m_bEmissive; }
    unsigned int getWidth() const { return m_uiWidth; }
    unsigned int getHeight() const { return m_uiHeight; }
    CTextureTarget* getDepthTarget() const { return m_depth.getRaw(); }
    const C3DMatrix3& getReflectionMatrix() const { return m_reflection; }
    const C3DPlane& getMirrorPlane() const { return m_mirrorPlane; }
    float getAttenuationDistance() const { return m_fAttenuation; }
    unsigned int getRenderItemCount() const { return m_items.getCount(); }
    unsigned int getReflectionItemCount() const { return m_reflections.getCount(); }
    unsigned int getAcceptReflectionItemCount() const { return m_accepting.getCount(); }
    C3DRenderItem* getRenderItem(unsigned int i) const { return m_items.getItem(i).getRaw(); }
    C3DRenderItem* getAcceptReflectionItem(unsigned int i) const { return m_accepting.getItem(i).getRaw(); }

    C3DMatrix4 m_viewMatrix;
    C3DMatrix4 m_projectionMatrix;

    TAVREL_DECLARE_ALLOCATOR("CRD3DRenderer")

private:
    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
    bool m_bEmissive;
    ObjectPtr<CTextureTarget> m_depth;
    Array2<ObjectPtr<C3DRenderItem>> m_items;
    Array2<ObjectPtr<C3DRenderItem>> m_reflections;
    Array2<ObjectPtr<C3DRenderItem>> m_accepting;
    C3DMatrix3 m_reflection;
    C3DPlane m_mirrorPlane;
    float m_fAttenuation;
};

} // namespace Tavrel
