// The 3D scene items: CRender3DScene (camera, root group, lighting and bloom settings),
// CRender3DCamera, and the scene tree of CRender3DItem (CRender3DGroup, CRender3DEntity). Only
// what is used so far is declared; the software engine takes them as types only.
#pragma once

#include "containers/Array.h"
#include "platform/framework/geometry/C3DMatrix4.h"
#include "platform/framework/resource/CacheObject.h"

namespace Tavrel {

class CRender3DScene;

class CRender3DCamera : public Object {
public:
    CRender3DCamera() : m_uiViewportWidth(0), m_uiViewportHeight(0) {}
    virtual ~CRender3DCamera() {}

    const C3DMatrix4& getViewMatrix() const { return m_viewMatrix; }
    const C3DMatrix4& getProjectionMatrix() const { return m_projectionMatrix; }
    void setViewMatrix(const C3DMatrix4& matrix) { m_viewMatrix = matrix; }
    void setProjectionMatrix(const C3DMatrix4& matrix) { m_projectionMatrix = matrix; }
    // 0 draws nothing.
    unsigned int getViewportWidth() const { return m_uiViewportWidth; }
    unsigned int getViewportHeight() const { return m_uiViewportHeight; }
    void setViewportSize(unsigned int width, unsigned int height)
    {
        m_uiViewportWidth = width;
        m_uiViewportHeight = height;
    }

    TAVREL_DECLARE_ALLOCATOR("CRender3DCamera")

private:
    C3DMatrix4 m_viewMatrix;
    C3DMatrix4 m_projectionMatrix;
    unsigned int m_uiViewportWidth;
    unsigned int m_uiViewportHeight;
};

class CRender3DItem : public Object {
public:
    enum EKind : int { KIND_ENTITY = 1, KIND_GROUP = 2 };

    explicit CRender3DItem(EKind kind) : m_eKind(kind), m_pScene(NULL), m_uiAlpha(255) {}
    virtual ~CRender3DItem() {}

    EKind getKind() const { return m_eKind; }
    // The owning scene; not owned.
    CRender3DScene* getScene() const { return m_pScene; }
    void setScene(CRender3DScene* scene) { m_pScene = scene; }
    // 0..255, multiplied down the tree.
    unsigned int getAlpha() const { return m_uiAlpha; }
    void setAlpha(unsigned int alpha) { m_uiAlpha = alpha; }
    const C3DMatrix4& getWorldMatrix() const { return m_worldMatrix; }
    void setWorldMatrix(const C3DMatrix4& matrix) { m_worldMatrix = matrix; }

    TAVREL_DECLARE_ALLOCATOR("CRender3DItem")

private:
    CRender3DItem(const CRender3DItem&);
    CRender3DItem& operator=(const CRender3DItem&);

    EKind m_eKind;
    CRender3DScene* m_pScene;  // not owned
    unsigned int m_uiAlpha;
    C3DMatrix4 m_worldMatrix;
};

class CRender3DGroup : public CRender3DItem {
public:
    CRender3DGroup() : CRender3DItem(KIND_GROUP), m_children(false) {}
    virtual ~CRender3DGroup() {}

    // In order; not owned, like the children of a 2D group.
    const Array<CRender3DItem>& getChildren() const { return m_children; }
    bool addChild(CRender3DItem* child) { return child != NULL && child != this && m_children.addItem(child); }
    bool removeChild(CRender3DItem* child) { return m_children.popItem(child); }

    TAVREL_DECLARE_ALLOCATOR("CRender3DGroup")

private:
    Array<CRender3DItem> m_children;  // not owning
};

class CRender3DEntity : public CRender3DItem {
public:
    CRender3DEntity() : CRender3DItem(KIND_ENTITY), m_iShapeKind(0), m_bReflected(false), m_pMesh(NULL) {}
    // Drops its reference on the mesh.
    virtual ~CRender3DEntity() { setMesh(NULL); }

    // 1..18.
    int getShapeKind() const { return m_iShapeKind; }
    void setShapeKind(int kind) { m_iShapeKind = kind; }
    bool isReflected() const { return m_bReflected; }
    void setReflected(bool on) { m_bReflected = on; }

    // The hit-test mesh kept by the engine: the new mesh gains a reference, the old one loses one.
    CacheObject* getMesh() const { return m_pMesh; }
    void setMesh(CacheObject* mesh)
    {
        if (mesh == m_pMesh) {
            return;
        }
        if (mesh != NULL) {
            mesh->addRef();
        }
        CacheObject* old = m_pMesh;
        m_pMesh = mesh;
        if (old != NULL) {
            old->release();
        }
    }

    TAVREL_DECLARE_ALLOCATOR("CRender3DEntity")

private:
    int m_iShapeKind;
    bool m_bReflected;
    CacheObject* m_pMesh;  // one reference held
};

class CRender3DScene : public Object {
public:
    CRender3DScene()
        : m_pCamera(NULL), m_pRootGroup(NULL), m_uiAmbientColor(0), m_fBloomIntensity(0.0f), m_fEmissiveBlurSize(0.0f),
          m_bHitTest(false)
    {
    }
    virtual ~CRender3DScene() {}

    // Not owned; NULL when none.
    CRender3DCamera* getCamera() const { return m_pCamera; }
    void setCamera(CRender3DCamera* camera) { m_pCamera = camera; }
    CRender3DGroup* getRootGroup() const { return m_pRootGroup; }
    void setRootGroup(CRender3DGroup* group) { m_pRootGroup = group; }
    // ARGB.
    unsigned int getAmbientColor() const { return m_uiAmbientColor; }
    void setAmbientColor(unsigned int color) { m_uiAmbientColor = color; }
    float getBloomIntensity() const { return m_fBloomIntensity; }
    void setBloomIntensity(float intensity) { m_fBloomIntensity = intensity; }
    // Pixels.
    float getEmissiveBlurSize() const { return m_fEmissiveBlurSize; }
    void setEmissiveBlurSize(float size) { m_fEmissiveBlurSize = size; }
    bool isHitTest() const { return m_bHitTest; }
    void setHitTest(bool on) { m_bHitTest = on; }

    TAVREL_DECLARE_ALLOCATOR("CRender3DScene")

private:
    CRender3DScene(const CRender3DScene&);
    CRender3DScene& operator=(const CRender3DScene&);

    CRender3DCamera* m_pCamera;    // not owned
    CRender3DGroup* m_pRootGroup;  // not owned
    unsigned int m_uiAmbientColor;
    float m_fBloomIntensity;
    float m_fEmissiveBlurSize;
    bool m_bHitTest;
};

} // namespace Tavrel
