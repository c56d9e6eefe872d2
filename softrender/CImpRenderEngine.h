// CImpRenderEngine: the software render engine (singleton behind the plug-in's getInstance). It
// keeps one CImpRenderSession per screen id, sets the imaging library up for premultiplied
// B, G, R, A bitmaps and answers the operations that need graphics hardware with false, 0 or NULL.
#pragma once

#include "containers/Compare.h"
#include "containers/Map.h"
#include "platform/framework/render/IRenderEngine.h"
#include "platform/framework/render/IRenderSession.h"

// Exported by the plug-in; set false by setForMultipleSession.
extern "C" bool g_bIsSingleSession;

namespace Tavrel {

class CImpRenderEngine : public IRenderEngine {
public:
    // Created on the first call (class name "CImpRenderEngine"); NULL when it cannot be allocated.
    static CImpRenderEngine* getInstance();

    // Deletes the sessions first (their frames), then tears the imaging library down.
    virtual ~CImpRenderEngine();

    virtual bool initialize();
    virtual void unInitialize();
    virtual void setForMultipleSession();
    // A missing session is created (not initialised), also before initialize.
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
    // Lays out a text that has no layout yet (no line height) into its cache data's glyph array.
    virtual void buildTextLayoutInfo(CRenderText* text);
    virtual int subEntityHitTest(CRender3DEntity* entity, C3DRay& ray, C3DVector3& hit);
    virtual bool compileShaderProgram(unsigned int shaderId, String& message);
    virtual bool takeScreenShot(const String& path);
    virtual bool isCanRun();
    virtual unsigned int getGPUMemorySize();
    virtual void enableDepthTest();
    virtual void disableDepthTest();
    virtual bool isDepthTestEnabled() const;
    virtual void finishDrawing();

    bool isInitialized() const { return m_bInitialized; }
    unsigned int getSessionCount() const { return m_sessions.getCount(); }

    TAVREL_DECLARE_ALLOCATOR("CImpRenderEngine")

private:
    CImpRenderEngine();
    CImpRenderEngine(const CImpRenderEngine&);
    CImpRenderEngine& operator=(const CImpRenderEngine&);

    static CImpRenderEngine* s_pInstance;

    bool m_bInitialized;
    Map<unsigned int, IRenderSession, tagNumCompare<unsigned int>> m_sessions;  // owning
};

} // namespace Tavrel
