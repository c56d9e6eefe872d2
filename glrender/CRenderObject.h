// Render objects, the drawable units of a frame: CRDGeometry (a ready-made mesh), CRDEffect (one
// quad with a program of its own and an optional world matrix) and CRDMaterial (any number of
// quads drawn with one pass and one texture, which the 2D renderer merges). Each owns a
// CRenderPass. Render thread only.
#pragma once

#include "containers/Array2.h"
#include "glrender/CRenderMeshPool.h"
#include "glrender/CRenderState.h"
#include "graphics/common/ObjectPtr.h"
#include "platform/framework/base/String.h"
#include "platform/framework/geometry/C3DMatrix4.h"
#include "platform/framework/geometry/CRectangle.h"
#include "platform/framework/resource/CCacheMesh.h"

namespace Tavrel {

class C2DRenderer;

class CRenderObject : public Object {
public:
    enum EType : unsigned int { TYPE_NONE = 0, TYPE_GEOMETRY = 1, TYPE_MATERIAL = 2, TYPE_EFFECT = 3, TYPE_3D = 4 };

    CRenderObject() : m_uiType(TYPE_NONE) {}
    // A copy shares the pass.
    CRenderObject(const CRenderObject& other) : Object(), m_uiType(other.m_uiType), m_pass(other.m_pass) {}
    virtual ~CRenderObject() {}

    // Whether a later material may merge into an earlier one past this object.
    virtual bool canMerge() const { return false; }
    // Whether this object takes the quads of another.
    virtual bool canBeMerged() const { return false; }
    virtual void render(C2DRenderer* renderer) = 0;

    unsigned int getType() const { return m_uiType; }
    CRenderPass* getPass() const { return m_pass.getRaw(); }
    void setPass(CRenderPass* pass) { m_pass = pass; }

    TAVREL_DECLARE_ALLOCATOR("CRenderObject")

protected:
    unsigned int m_uiType;
    ObjectPtr<CRenderPass> m_pass;

private:
    CRenderObject& operator=(const CRenderObject&);
};

class CRDGeometry : public CRenderObject {
public:
    CRDGeometry() { m_uiType = TYPE_GEOMETRY; }
    virtual void render(C2DRenderer* renderer);

    // The uploaded mesh drawn, held until the object goes, and its transform (NULL: none).
    void setRenderMesh(CCacheRenderMesh* mesh) { m_mesh = mesh; }
    CCacheRenderMesh* getRenderMesh() const { return m_mesh.getRaw(); }
    void setTransform(C3DMatrix4* transform) { m_transform = transform; }

    TAVREL_DECLARE_ALLOCATOR("CRDGeometry")

private:
    ObjectPtr<CCacheRenderMesh> m_mesh;
    ObjectPtr<C3DMatrix4> m_transform;
};

class CRenderData : public CRenderObject {
public:
    // One quad.
    struct tagDataItem {
        CRectangle rect;
        CRectangleF uv;
        unsigned int color = 0;  // 0xAARRGGBB
    };

    CRenderData() : m_uiVertexKind(1) {}
    CRenderData(const CRenderData& other)
        : CRenderObject(other), m_uiVertexKind(other.m_uiVertexKind), m_rcBounds(other.m_rcBounds)
    {
    }

    // The road of every quad object: the shared CPU mesh, the GL dynamic mesh, one draw.
    virtual void render(C2DRenderer* renderer);
    virtual bool isIntersect(const CRectangle& rect) const { return m_rcBounds.isIntersect(rect); }
    virtual void setPosition(const CRectangle& rect) = 0;
    virtual void setUV(const CRectangleF& uv) = 0;
    virtual bool generateMesh(CCacheMesh* mesh) = 0;
    virtual void preDraw(C2DRenderer* renderer) = 0;
    virtual void endDraw(C2DRenderer* renderer);

    void setPosition(int x, int y, unsigned int width, unsigned int height) { setPosition(CRectangle(x, y, width, height)); }
    void setUV(float u, float v, float width, float height) { setUV(CRectangleF(u, v, width, height)); }

    // 0 position only, 1 position and texture coordinates, 2 with a colour.
    void setVertexKind(unsigned int kind) { m_uiVertexKind = kind; }
    unsigned int getVertexKind() const { return m_uiVertexKind; }
    const CRectangle& getBounds() const { return m_rcBounds; }

    // The quad's vertices in drawing order: (x, y), (x, y + h), (x + w, y + h), (x + w, y).
    static void constructQuad(const tagDataItem& item, CCacheMesh::tagVertex vertices[4]);

protected:
    unsigned int m_uiVertexKind;
    CRectangle m_rcBounds;
};

class CRDEffect : public CRenderData {
public:
    CRDEffect() : m_bPerspective(false) { m_uiType = TYPE_EFFECT; }

    virtual bool canMerge() const { return !m_bPerspective; }
    virtual void setPosition(const CRectangle& rect) { m_rcBounds = rect; }
    virtual void setUV(const CRectangleF& uv) { m_rcUV = uv; }
    virtual bool generateMesh(CCacheMesh* mesh);
    virtual void preDraw(C2DRenderer* renderer);
    using CRenderData::setPosition;
    using CRenderData::setUV;

    const CRectangleF& getUV() const { return m_rcUV; }
    void setWorldMatrix(C3DMatrix4* matrix) { m_worldMatrix = matrix; }
    C3DMatrix4* getWorldMatrix() const { return m_worldMatrix.getRaw(); }
    void setPerspective(bool on) { m_bPerspective = on; }
    bool isPerspective() const { return m_bPerspective; }
    void setWorldMatrixUniform(const String& name) { m_strWorldMatrixUniform = name; }
    void setProjectionUniform(const String& name) { m_strProjectionUniform = name; }

    TAVREL_DECLARE_ALLOCATOR("CRDEffect")

private:
    CRectangleF m_rcUV;
    ObjectPtr<C3DMatrix4> m_worldMatrix;
    bool m_bPerspective;
    String m_strWorldMatrixUniform;
    String m_strProjectionUniform;
};

class CRDMaterial : public CRenderData {
public:
    CRDMaterial() { m_uiType = TYPE_MATERIAL; }
    // Shares the pass; copies the items.
    CRDMaterial(const CRDMaterial& other);

    virtual bool canMerge() const { return true; }
    virtual bool canBeMerged() const { return true; }
    virtual void setPosition(const CRectangle& rect);
    virtual void setUV(const CRectangleF& uv);
    virtual bool generateMesh(CCacheMesh* mesh);
    virtual void preDraw(C2DRenderer* renderer);
    // False unless the bounds meet rect; then whether an item's rectangle does.
    virtual bool isIntersect(const CRectangle& rect) const;
    using CRenderData::setPosition;
    using CRenderData::setUV;

    // Same pass type and the same texture (or none on both) on the sampler s_texture.
    bool canMergeTogether(const CRDMaterial* other) const;
    void addDataItem(const CRectangle& rect, const CRectangleF& uv, unsigned int color);
    void addDataItem(const tagDataItem& item);
    void addDataItems(const Array2<tagDataItem>& items);
    const Array2<tagDataItem>& getItems() const { return m_items; }
    // Drops the items; the bounds become empty.
    void clearItems();

    TAVREL_DECLARE_ALLOCATOR("CRDMaterial")

private:
    CRDMaterial& operator=(const CRDMaterial&);

    Array2<tagDataItem> m_items;
};

} // namespace Tavrel
