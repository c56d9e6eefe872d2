// The 3D scene items: CRender3DScene (camera, root group, lights, lighting and bloom settings),
// CRender3DCamera, CRender3DLight, and the scene tree of CRender3DItem (CRender3DGroup,
// CRender3DEntity with its CRender3DSubEntity parts). The software engine takes them as types only.
#pragma once

#include "containers/Array.h"
#include "containers/Array2.h"
#include "platform/framework/base/String.h"
#include "platform/framework/geometry/C3DMatrix4.h"
#include "platform/framework/geometry/C3DVector3.h"
#include "platform/framework/resource/CacheObject.h"

namespace Tavrel {

class CRender3DScene;
class CRenderGroup;

// A point (type 0) or parallel (type 1) light of a scene.
class CRender3DLight : public Object {
public:
    enum EType : int { TYPE_POINT = 0, TYPE_PARALLEL = 1 };

    CRender3DLight()
        : m_iType(TYPE_PARALLEL), m_uiDiffuse(0xFFFFFFFF), m_uiSpecular(0), m_vDirection(0.0f, 0.0f, -1.0f),
          m_fConstant(1.0f), m_fLinear(0.0f), m_fQuadratic(0.0f), m_fRange(1000.0f)
    {
    }
    virtual ~CRender3DLight() {}

    int getType() const { return m_iType; }
    void setType(int type) { m_iType = type; }
    // ARGB.
    unsigned int getDiffuseColor() const { return m_uiDiffuse; }
    void setDiffuseColor(unsigned int argb) { m_uiDiffuse = argb; }
    unsigned int getSpecularColor() const { return m_uiSpecular; }
    void setSpecularColor(unsigned int argb) { m_uiSpecular = argb; }
    // A point light's position; a parallel light's direction (towards the light).
    const C3DVector3& getPosition() const { return m_vPosition; }
    void setPosition(const C3DVector3& position) { m_vPosition = position; }
    const C3DVector3& getDirection() const { return m_vDirection; }
    void setDirection(const C3DVector3& direction) { m_vDirection = direction; }
    // A point light's attenuation 1 / (constant + linear r + quadratic r^2) within range.
    float getConstant() const { return m_fConstant; }
    float getLinear() const { return m_fLinear; }
    float getQuadratic() const { return m_fQuadratic; }
    float getRange() const { return m_fRange; }
    void setAttenuation(float constant, float linear, float quadratic, float range)
    {
        m_fConstant = constant;
        m_fLinear = linear;
        m_fQuadratic = quadratic;
        m_fRange = range;
    }

    TAVREL_DECLARE_ALLOCATOR("CRender3DLight")

private:
    int m_iType;
    unsigned int m_uiDiffuse;
    unsigned int m_uiSpecular;
    C3DVector3 m_vPosition;
    C3DVector3 m_vDirection;
    float m_fConstant;
    float m_fLinear;
    float m_fQuadratic;
    float m_fRange;
};

// One part of an entity: its colours, texture or 2D document, material and switches.
class CRender3DSubEntity : public Object {
public:
    CRender3DSubEntity()
        : m_uiColor(0xFFFFFFFF), m_uiSelectedColor(0), m_iTextureIndex(-1), m_pDocument(NULL), m_uiAmbient(0xFF000000),
          m_uiDiffuse(0xFFFFFFFF), m_uiSpecular(0), m_uiEmissive(0), m_fShininess(1.0f), m_bLighting(false),
          m_bPerFragment(false), m_bMirror(false), m_fMirrorDistance(100.0f)
    {
    }
    virtual ~CRender3DSubEntity() {}

    // ARGB.
    unsigned int getColor() const { return m_uiColor; }
    void setColor(unsigned int argb) { m_uiColor = argb; }
    unsigned int getSelectedColor() const { return m_uiSelectedColor; }
    void setSelectedColor(unsigned int argb) { m_uiSelectedColor = argb; }
    // Empty: no texture. The index is the package index (-1: a file).
    const String& getTextureName() const { return m_strTexture; }
    int getTextureIndex() const { return m_iTextureIndex; }
    void setTexture(const String& name, int index)
    {
        m_strTexture = name;
        m_iTextureIndex = index;
    }
    // A 2D tree drawn as the texture; not owned, NULL when none.
    CRenderGroup* getDocument() const { return m_pDocument; }
    void setDocument(CRenderGroup* document) { m_pDocument = document; }
    unsigned int getAmbientColor() const { return m_uiAmbient; }
    unsigned int getDiffuseColor() const { return m_uiDiffuse; }
    unsigned int getSpecularColor() const { return m_uiSpecular; }
    unsigned int getEmissiveColor() const { return m_uiEmissive; }
    void setMaterial(unsigned int ambient, unsigned int diffuse, unsigned int specular, unsigned int emissive)
    {
        m_uiAmbient = ambient;
        m_uiDiffuse = diffuse;
        m_uiSpecular = specular;
        m_uiEmissive = emissive;
    }
    float getShininess() const { return m_fShininess; }
    void setShininess(float shininess) { m_fShininess = shininess; }
    bool isLighting() const { return m_bLighting; }
    void setLighting(bool on) { m_bLighting = on; }
    bool isPerFragment() const { return m_bPerFragment; }
    void setPerFragment(bool on) { m_bPerFragment = on; }
    // A mirror part, and how far from its plane a reflection fades out.
    bool isMirror() const { return m_bMirror; }
    void setMirror(bool on) { m_bMirror = on; }
    float getMirrorDistance() const { return m_fMirrorDistance; }
    void setMirrorDistance(float distance) { m_fMirrorDistance = distance; }

    TAVREL_DECLARE_ALLOCATOR("CRender3DSubEntity")

private:
    unsigned int m_uiColor;
    unsigned int m_uiSelectedColor;
    String m_strTexture;
    int m_iTextureIndex;
    CRenderGroup* m_pDocument;  // not owned
    unsigned int m_uiAmbient;
    unsigned int m_uiDiffuse;
    unsigned int m_uiSpecular;
    unsigned int m_uiEmissive;
    float m_fShininess;
    bool m_bLighting;
    bool m_bPerFragment;
    bool m_bMirror;
    float m_fMirrorDistance;
};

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
    // The shape kinds' parameters (kind 1 file mesh, 2 and 9 cube, 4 and 11 sphere, 5 and 12
    // rectangle; the bool of a solid cube gives one part per face).
    struct tagCubeParam {
        float fWidth = 1.0f, fHeight = 1.0f, fDepth = 1.0f;
        bool bFaces = false;
    };
    struct tagSphereParam {
        unsigned int uiSegments = 16;
        float fRadius = 1.0f;
        bool bInside = false;
    };
    struct tagRectangleParam {
        float fWidth = 1.0f, fHeight = 1.0f;
    };
    // Kinds 3 and 10: a prism of uiSides faces; the bool of a solid prism gives one part per face.
    struct tagPrismParam {
        unsigned int uiSides = 6, uiWidth = 1, uiHeight = 1, uiDepth = 1;
        bool bFaces = false;
    };
    // Kinds 8 and 15: an ellipse or a sector of it (degrees); a solid one faces -z with bBack.
    struct tagEllipseParam {
        unsigned int uiSegments = 32;
        float fRadiusX = 1.0f, fRadiusY = 1.0f, fStartDegrees = 0.0f, fEndDegrees = 360.0f;
        bool bBack = false;
        float fLineWidth = 1.0f;
    };
    // Kind 17: a box drawn as lines of fLineWidth.
    struct tagAABBBoxParam {
        C3DVector3 vMinimum, vMaximum;
        float fLineWidth = 1.0f;
    };
    // Kind 16: a polyline through the x, y, z triples of afPoints, joining the last point to the
    // first when bClosed.
    struct tagLineParam {
        Array2<float> afPoints;
        float fLineWidth = 1.0f;
        bool bClosed = false;
    };
    // Kind 18: a camera looking down -z from the origin, its view fFieldOfView degrees high with
    // fAspect width / height, its view rectangle fLength away; bUpMark marks the camera's up.
    struct tagCameraParam {
        float fFieldOfView = 60.0f, fAspect = 1.0f, fLength = 1.0f;
        bool bUpMark = false;
        float fLineWidth = 1.0f;
    };
    // Kinds 6 and 13, 7 and 14: the corners in order; the line width of the frames.
    struct tagQuadParam {
        C3DVector3 vCorners[4];
        float fLineWidth = 1.0f;
    };
    struct tagTriangleParam {
        C3DVector3 vCorners[3];
        float fLineWidth = 1.0f;
    };

    CRender3DEntity()
        : CRender3DItem(KIND_ENTITY), m_iShapeKind(0), m_bReflected(false), m_pMesh(NULL), m_subEntities(false)
    {
    }
    // Drops its reference on the mesh.
    virtual ~CRender3DEntity() { setMesh(NULL); }

    // 1..18.
    int getShapeKind() const { return m_iShapeKind; }
    void setShapeKind(int kind) { m_iShapeKind = kind; }
    bool isReflected() const { return m_bReflected; }
    void setReflected(bool on) { m_bReflected = on; }

    const tagCubeParam& getCubeParam() const { return m_cube; }
    void setCubeParam(const tagCubeParam& param) { m_cube = param; }
    const tagSphereParam& getSphereParam() const { return m_sphere; }
    void setSphereParam(const tagSphereParam& param) { m_sphere = param; }
    const tagRectangleParam& getRectangleParam() const { return m_rectangle; }
    void setRectangleParam(const tagRectangleParam& param) { m_rectangle = param; }
    const tagPrismParam& getPrismParam() const { return m_prism; }
    void setPrismParam(const tagPrismParam& param) { m_prism = param; }
    const tagEllipseParam& getEllipseParam() const { return m_ellipse; }
    void setEllipseParam(const tagEllipseParam& param) { m_ellipse = param; }
    const tagAABBBoxParam& get3DAABBBoxParam() const { return m_aabbBox; }
    void set3DAABBBoxParam(const tagAABBBoxParam& param) { m_aabbBox = param; }
    const tagLineParam& get3DLineParam() const { return m_line; }
    void set3DLineParam(const tagLineParam& param) { m_line = param; }
    const tagCameraParam& get3DCameraParam() const { return m_camera; }
    void set3DCameraParam(const tagCameraParam& param) { m_camera = param; }
    const tagQuadParam& getQuadParam() const { return m_quad; }
    void setQuadParam(const tagQuadParam& param) { m_quad = param; }
    const tagTriangleParam& getTriangleParam() const { return m_triangle; }
    void setTriangleParam(const tagTriangleParam& param) { m_triangle = param; }
    // The file of a file mesh; empty draws nothing.
    const String& getMeshLinkerParam() const { return m_strMeshFile; }
    void setMeshLinkerParam(const String& file) { m_strMeshFile = file; }

    // One render item each, in order; not owned.
    const Array<CRender3DSubEntity>& getSubEntities() const { return m_subEntities; }
    bool addSubEntity(CRender3DSubEntity* sub) { return sub != NULL && m_subEntities.addItem(sub); }
    // Whether a part is a mirror.
    bool hasAcceptReflectionSubEntity() const
    {
        for (unsigned int i = 0; i < m_subEntities.getCount(); ++i) {
            const CRender3DSubEntity* sub = m_subEntities.getItem(i);
            if (sub != NULL && sub->isMirror()) {
                return true;
            }
        }
        return false;
    }
    // The bounding box of the last mesh drawn.
    void setAABBBox(const C3DVector3& minimum, const C3DVector3& maximum)
    {
        m_vMinimum = minimum;
        m_vMaximum = maximum;
    }
    const C3DVector3& getAABBMinimum() const { return m_vMinimum; }
    const C3DVector3& getAABBMaximum() const { return m_vMaximum; }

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
    tagCubeParam m_cube;
    tagSphereParam m_sphere;
    tagRectangleParam m_rectangle;
    tagPrismParam m_prism;
    tagEllipseParam m_ellipse;
    tagAABBBoxParam m_aabbBox;
    tagLineParam m_line;
    tagCameraParam m_camera;
    tagQuadParam m_quad;
    tagTriangleParam m_triangle;
    String m_strMeshFile;
    Array<CRender3DSubEntity> m_subEntities;  // not owning
    C3DVector3 m_vMinimum;
    C3DVector3 m_vMaximum;
};

class CRender3DScene : public Object {
public:
    CRender3DScene()
        : m_pCamera(NULL), m_pRootGroup(NULL), m_uiAmbientColor(0), m_fBloomIntensity(0.0f), m_fEmissiveBlurSize(0.0f),
          m_bHitTest(false), m_lights(false)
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
    // In order; not owned. The engine lights with the first four.
    const Array<CRender3DLight>& getLights() const { return m_lights; }
    bool addLight(CRender3DLight* light) { return light != NULL && m_lights.addItem(light); }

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
    Array<CRender3DLight> m_lights;  // not owning
};

} // namespace Tavrel
