// CRenderEngineOS: Pyrost's layer over EGL on Mesa, headless. It turns a screen context into a
// render context (a surfaceless-platform display, an RGBA pbuffer of the screen's size standing
// in for the window surface, and an OpenGL ES 2 context current on the calling thread), tears it
// down again, and knows which session contexts are alive, so that GPU objects are deleted only in
// a context of their own share group. Render thread only.
#pragma once

#include <EGL/egl.h>

#include <vector>

#include "platform/framework/base/Memory.h"
#include "window/tagScreenContext.h"

namespace Tavrel {

// One session's EGL objects; held by the session's pipeline.
struct tagRenderContext {
    tagRenderContext() { reset(); }
    void reset()
    {
        display = EGL_NO_DISPLAY;
        config = NULL;
        surface = EGL_NO_SURFACE;
        context = EGL_NO_CONTEXT;
        group = EGL_NO_CONTEXT;
    }
    EGLDisplay display;
    EGLConfig config;
    EGLSurface surface;
    EGLContext context;
    // The context whose share group this one joined (itself when it shares with nothing).
    EGLContext group;
};

class CRenderEngineOS {
public:
    static CRenderEngineOS* getInstance();
    static void deleteInstance();

    // Always true.
    bool initialize();
    // Releases the calling thread from EGL.
    void unInitialize();
    bool isInitialized() const { return m_bInitialized; }
    bool isCanRun() const { return true; }

    // False (logged, except for a zero size or an uninitialised layer) when a step fails; what
    // was made before the failing step is destroyed again, so the session can retry.
    bool initializeSession(tagScreenContext* screen, tagRenderContext* render);
    // Destroys the session's context and surface; the display is terminated with its last
    // session. Both records are reset.
    void unInitializeSession(tagScreenContext* screen, tagRenderContext* render);
    void getWindowSize(const tagRenderContext* render, unsigned int* w, unsigned int* h) const;
    // Once per process: GL_MAX_TEXTURE_SIZE becomes the imaging library's largest image size.
    void getGPUInfo();

    // A live session context that can delete objects made in context (of share group group):
    // that context when it lives, else a live one of the same group; NULL when the group is gone.
    const tagRenderContext* findLiveContext(EGLContext context, EGLContext group) const;
    unsigned int getLiveSessionCount() const { return static_cast<unsigned int>(m_live.size()); }

    virtual ~CRenderEngineOS();

    TAVREL_DECLARE_ALLOCATOR("CRenderEngineOS")

private:
    CRenderEngineOS() : m_bInitialized(false), m_bGPUInfoRead(false) {}
    CRenderEngineOS(const CRenderEngineOS&);
    CRenderEngineOS& operator=(const CRenderEngineOS&);

    void destroyPartial(EGLDisplay display, EGLSurface surface, EGLContext context);

    static CRenderEngineOS* s_pInstance;

    bool m_bInitialized;
    bool m_bGPUInfoRead;
    // Copies of the render contexts of the sessions set up now; the display is terminated when
    // the last one goes (Mesa does not count eglInitialize).
    std::vector<tagRenderContext> m_live;
};

} // namespace Tavrel
