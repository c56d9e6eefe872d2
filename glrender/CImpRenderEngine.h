// CImpRenderEngine and CImpRenderSession: the GL engine behind the plug-in's getInstance and one
// screen's session (a CRenderPipeline, to which every session operation goes). The engine owns
// the sessions by screen id and the GPU caches' lifetime. Render thread only.
#pragma once

#include "containers/Compare.h"
#include "containers/Map.h"
#include "glrender/CRenderPipeline.h"
#include "platform/framework/render/IRenderEngine.h"
#include "platform/framework/render/IRenderSession.h"

namespace Tavrel {

// Holds its pipeline by value, so the two live and die together. Draw calls pass their arguments
// on unchanged and keep nothing here; whatever state a frame has is in the pipeline.
class CImpRenderSession : public IRenderSession {
public:
    CImpRenderSession() : m_pipeline(false) {}
    virtual ~CImpRenderSession() {}

    // The constructor takes no context, so the screen reaches the pipeline here. The pipeline's
    // own result is returned, and the caller has to check it before drawing.
    virtual bool initialize(const tagScreenContext* context) { return m_pipeline.initialize(context); }
    virtual void unInitialize(const tagScreenContext* context) { m_pipeline.unInitialize(context); }
    virtual void beginDraw() { m_pipeline.beginDraw(); }
    virtual void drawGroup(CRenderGroup* group) { m_pipeline.drawGroup(group); }
    virtual void drawText(CRenderText* text) { m_pipeline.drawText(text); }
    virtual void drawImage(CRenderImage* image) { m_pipeline.drawImage(image); }
    virtual void drawRectangle(int x, int y, unsigned int w, unsigned int h, unsigned int color, bool dashed)
    {
        m_pipeline.drawRectangle(x, y, w, h, color, dashed);
    }
    virtual void drawTriangle(const CPoint& a, const CPoint& b, const CPoint& c, unsigned int color, bool dashed)
    {
        m_pipeline.drawTriangle(a, b, c, color, dashed);
    }
    virtual void drawLine(int x1, int y1, int x2, int y2, unsigned int color, bool dashed)
    {
        m_pipeline.drawLine(x1, y1, x2, y2, color, dashed);
    }
    virtual void drawCircle(int x, int y, unsigned int radius, unsigned int color, bool dashed)
    {
        m_pipeline.drawCircle(x, y, radius, color, dashed);
    }
    virtual void fillRectangle(int x, int y, unsigned int w, unsigned int h, unsigned int color)
    {
        m_pipeline.fillRectangle(x, y, w, h, color);
    }
    virtual void draw3DViewport(CRender3DViewport* viewport) { m_pipeline.draw3DViewport(viewport); }
    virtual void draw3DScene(CRender3DScene* scene) { m_pipeline.draw3DScene(scene); }
    virtual bool endDraw(const String& path, unsigned int w, unsigned int h, bool screenshot)
    {
        return m_pipeline.endDraw(path, w, h, screenshot);
    }
    virtual unsigned char* takeScreenShot() { return m_pipeline.takeScreenShot(); }
    // Both selection calls have empty bodies: they draw nothing and read none of their arguments,
    // so the pointers and counts passed in have no effect in this engine.
    virtual void drawSelectRectangle(void*, int, int, unsigned int, unsigned int, unsigned int) {}
    virtual void drawSelectRectangles(void*, int*, int*, unsigned int*, unsigned int*, unsigned int, unsigned int) {}
    virtual void getWindowSize(unsigned int* w, unsigned int* h) { m_pipeline.getWindowSize(w, h); }

    void clearData() { m_pipeline.clearData(); }
    // Gives out the session's own member by reference. The reference dangles once the session is
    // destroyed, so it must not be kept beyond that.
    CRenderPipeline& getPipeline() { return m_pipeline; }

    TAVREL_DECLARE_ALLOCATOR("CImpRenderSession")

private:
    // Private, so outside code cannot copy a session; a copy would duplicate a pipeline that
    // stands for one screen.
    CImpRenderSession(const CImpRenderSession&);
    CImpRenderSession& operator=(const CImpRenderSession&);

    CRenderPipeline m_pipeline;
};

// Sessions are kept in a map by screen id, while image, mesh, program and text services are
// offered on the engine itself, without a session id. The constructor is private, so outside code
// comes in through getInstance.
class CImpRenderEngine : public IRenderEngine {
public:
    static CImpRenderEngine* getInstance();

    // Sessions first (their GL objects and EGL contexts), then the singletons they use.
    virtual ~CImpRenderEngine();

    virtual bool initialize();
    virtual void unInitialize();
    virtual void setForMultipleSession();
    // Sessions belong to the engine, so the caller must not delete the result, nor use it after
    // destroyRenderSession for the same id.
    virtual IRenderSession* getRenderSession(unsigned int id);
    virtual void destroyRenderSession(unsigned int id);
    virtual void releaseCacheData();
    virtual void releaseCacheBigImage();
    virtual void releaseCacheImage();
    virtual void releaseCacheImage(const String& name);
    virtual void releaseCacheMesh();
    virtual void releaseCacheMesh(const String& name);
    virtual void releaseCacheProgram(unsigned int id);
    virtual bool convertImage(const String& src, const String& dst, unsigned int w, unsigned int h);
    virtual bool loadImage(const String& path, unsigned char** pixels, unsigned int* w, unsigned int* h);
    virtual bool saveImage(const unsigned char* pixels, unsigned int w, unsigned int h, const String& path);
    virtual bool mergeImage(unsigned char* src, unsigned int srcW, unsigned int srcH, unsigned char* dst,
                            unsigned int dstW, unsigned int dstH, unsigned int x, unsigned int y);
    virtual void getImageInfo(const String& name, unsigned int* w, unsigned int* h);
    virtual void getImageInfo(int index, unsigned int* w, unsigned int* h);
    virtual void buildTextLayoutInfo(CRenderText* text);
    virtual int subEntityHitTest(CRender3DEntity* entity, C3DRay& ray, C3DVector3& hit);
    virtual bool compileShaderProgram(unsigned int shaderId, String& message);
    virtual bool takeScreenShot(const String& path);
    // A constant answer that does not look at m_bInitialized; ask isInitialized for that.
    virtual bool isCanRun() { return true; }
    virtual unsigned int getGPUMemorySize();
    // Records the wish and makes no GL call, so a change takes effect when drawing code next reads
    // isDepthTestEnabled.
    virtual void enableDepthTest() { m_bDepthTest = true; }
    virtual void disableDepthTest() { m_bDepthTest = false; }
    virtual bool isDepthTestEnabled() const { return m_bDepthTest; }
    virtual void finishDrawing();

    bool isInitialized() const { return m_bInitialized; }
    // Counts the entries of the map, so it gives 0 when no session is held.
    unsigned int getSessionCount() const { return m_sessions.getCount(); }

    TAVREL_DECLARE_ALLOCATOR("CImpRenderEngine")

private:
    CImpRenderEngine();
    CImpRenderEngine(const CImpRenderEngine&);
    CImpRenderEngine& operator=(const CImpRenderEngine&);

    static CImpRenderEngine* s_pInstance;

    bool m_bInitialized;
    bool m_bDepthTest;
    // Ids are compared as numbers. Because a session holds its pipeline by value, deleting an
    // entry ends that pipeline too, and with it the references getPipeline gave out.
    Map<unsigned int, CImpRenderSession, tagNumCompare<unsigned int>> m_sessions;  // owning
};

} // namespace Tavrel
