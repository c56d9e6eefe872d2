// CRenderEngineOS: EGL display, configuration, pbuffer surface and context of each session.
#include "glrender/CRenderEngineOS.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>

#include "glrender/GLCalls.h"
#include "glrender/PyrostGlobals.h"
#include "graphics/common/Dralk.h"
#include "platform/framework/base/CLog.h"
#include "platform/ndk/android/native_window.h"

namespace Tavrel {

namespace {
const wchar_t* const TAG = L"RenderEngine";

// The libraries the EGL loader opens itself: its vendor (libEGL_<vendor>) and Mesa's driver.
bool isLoadedByEGL(const char* path)
{
    // Both tests look at the file name alone: libEGL_mesa.so.0 passes by its start and
    // swrast_dri.so by its end, while libEGL.so.1, the loader itself, passes neither. A name that
    // is just "_dri.so" is too short to count.
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != NULL ? slash + 1 : path;
    size_t length = std::strlen(name);
    return std::strncmp(name, "libEGL_", 7) == 0 || (length > 7 && std::strcmp(name + length - 7, "_dri.so") == 0);
}

// Callback of dl_iterate_phdr, run once per loaded object; returning 0 goes on to the next. The
// names are copied so that dlopen can be called after the walk and not from inside it.
int collectLoadedByEGL(struct dl_phdr_info* info, size_t, void* names)
{
    if (info->dlpi_name != NULL && info->dlpi_name[0] != '\0' && isLoadedByEGL(info->dlpi_name)) {
        static_cast<std::vector<std::string>*>(names)->push_back(info->dlpi_name);
    }
    return 0;
}

// Mesa unloads its driver with the last terminated display, and the EGL loader its vendor when the
// loader goes with this plug-in. What those two keep for the process is then referred to by
// nothing, and LeakSanitizer reports it from a library it can no longer name. Once a display is
// up, both stay loaded for the process instead (and with them what they link).
void keepEGLDriverResident()
{
    static bool s_bResident = false;
    if (s_bResident) {
        return;
    }
    s_bResident = true;
    std::vector<std::string> names;
    dl_iterate_phdr(collectLoadedByEGL, &names);
    for (const std::string& name : names) {
        // Marks the loaded library as never unloaded; loads nothing. Both were opened by name, so
        // this adds no dependency lists of the loader's.
        void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        // RTLD_NOLOAD answers NULL for a library that is not loaded. Otherwise dlclose gives back
        // the reference just taken, while the RTLD_NODELETE mark stays.
        if (handle != NULL) {
            dlclose(handle);
        }
    }
}
} // namespace

CRenderEngineOS* CRenderEngineOS::s_pInstance = NULL;

CRenderEngineOS* CRenderEngineOS::getInstance()
{
    if (s_pInstance == NULL) {
        s_pInstance = new CRenderEngineOS();
    }
    return s_pInstance;
}

void CRenderEngineOS::deleteInstance()
{
    delete s_pInstance;
    s_pInstance = NULL;
}

CRenderEngineOS::~CRenderEngineOS() {}

bool CRenderEngineOS::initialize()
{
    m_bInitialized = true;
    return true;
}

// Ends no session. Once the flag is cleared unInitializeSession returns at once, so the sessions
// must be ended before this call.
void CRenderEngineOS::unInitialize()
{
    if (m_bInitialized) {
        m_bInitialized = false;
        gl::ReleaseThread();
    }
}

// Takes whatever a failed setup had made so far, with EGL_NO_CONTEXT and EGL_NO_SURFACE for what
// was not. The session must not be in m_live at this point: the list being empty is the sign that
// no other session needs the display.
void CRenderEngineOS::destroyPartial(EGLDisplay display, EGLSurface surface, EGLContext context)
{
    if (context != EGL_NO_CONTEXT) {
        gl::DestroyContext(display, context);
    }
    if (surface != EGL_NO_SURFACE) {
        gl::DestroySurface(display, surface);
    }
    // The display stays initialised while another session uses it.
    if (m_live.empty()) {
        gl::Terminate(display);
    }
}

bool CRenderEngineOS::initializeSession(tagScreenContext* screen, tagRenderContext* render)
{
    if (!m_bInitialized || screen == NULL || render == NULL || screen->uiWidth == 0 || screen->uiHeight == 0) {
        return false;
    }
    EGLDisplay display = gl::GetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, NULL);
    if (display == EGL_NO_DISPLAY) {
        CLog::error2(TAG, L"CRenderEngineOS::initializeSession: eglGetDisplay error");
        return false;
    }
    // EGL hands out the same display for the same arguments, and initialising it again changes
    // nothing. So there is one display for the sessions, and m_live decides when to terminate it.
    if (gl::Initialize(display, NULL, NULL) != EGL_TRUE) {
        CLog::error2(TAG, L"CRenderEngineOS::initializeSession: eglInitialize error");
        return false;
    }
    // Placed after eglInitialize because the vendor library and the driver are loaded by then, and
    // the search covers just what is loaded.
    keepEGLDriverResident();
    // The sizes are minimums: EGL may choose a configuration with more bits, for instance a depth
    // of 24.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_SURFACE_TYPE,    EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,        8,
                                       EGL_GREEN_SIZE,      8,
                                       EGL_BLUE_SIZE,       8,
                                       EGL_ALPHA_SIZE,      8,
                                       EGL_DEPTH_SIZE,      4,
                                       EGL_NONE};
    EGLConfig config = NULL;
    EGLint count = 0;
    // No matching configuration answers true with a count of 0: that fails too.
    if (gl::ChooseConfig(display, configAttributes, &config, 1, &count) != EGL_TRUE || count < 1) {
        CLog::error2(TAG, L"CRenderEngineOS::initializeSession: eglChooseConfig error");
        destroyPartial(display, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        return false;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, static_cast<EGLint>(screen->uiWidth), EGL_HEIGHT,
                                        static_cast<EGLint>(screen->uiHeight), EGL_NONE};
    EGLSurface surface = gl::CreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) {
        CLog::error2(TAG, L"CRenderEngineOS::initializeSession: eglCreateWindowSurface error");
        destroyPartial(display, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        return false;
    }
    EGLint format = 0;
    if (gl::GetConfigAttrib(display, config, EGL_NATIVE_VISUAL_ID, &format) != EGL_TRUE) {
        CLog::error2(TAG, L"CRenderEngineOS::initializeSession: eglGetConfigAttrib error");
        destroyPartial(display, surface, EGL_NO_CONTEXT);
        return false;
    }
    // Width and height 0 keep the window's own size; only the pixel format is matched to the
    // configuration.
    if (screen->pNativeWindow != NULL) {
        ANativeWindow_setBuffersGeometry(screen->pNativeWindow, 0, 0, format);
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = gl::CreateContext(display, config, g_eglShareContext, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        CLog::error2(TAG, L"CRenderEngineOS::initializeSession: eglCreateContext error");
        destroyPartial(display, surface, EGL_NO_CONTEXT);
        return false;
    }
    if (gl::MakeCurrent(display, surface, surface, context) != EGL_TRUE) {
        CLog::error2(TAG, L"CRenderEngineOS::initializeSession: Unable to eglMakeCurrent");
        destroyPartial(display, surface, context);
        return false;
    }
    // The record is filled after the last step that can fail, so a failed setup leaves it as it
    // came in.
    render->display = display;
    render->config = config;
    render->surface = surface;
    render->context = context;
    // A session that shares nothing is its own group. With a share context S, sessions A and B
    // both get S, and findLiveContext can then offer one of them for objects made in the other.
    render->group = g_eglShareContext != EGL_NO_CONTEXT ? g_eglShareContext : context;
    m_live.push_back(*render);
    getGPUInfo();
    return true;
}

void CRenderEngineOS::unInitializeSession(tagScreenContext* screen, tagRenderContext* render)
{
    if (!m_bInitialized || render == NULL) {
        return;
    }
    if (render->display != EGL_NO_DISPLAY) {
        for (size_t i = 0; i < m_live.size(); ++i) {
            if (m_live[i].context == render->context) {
                // Erased before destroyPartial looks at the list. With two sessions the first to
                // end leaves one entry and the display stays; the second leaves none and the
                // display is terminated.
                m_live.erase(m_live.begin() + static_cast<long>(i));
                break;
            }
        }
        // A context that is still current would only be marked for deletion, so the thread lets go
        // of it first.
        gl::MakeCurrent(render->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        destroyPartial(render->display, render->surface, render->context);
        // Another session's context is made current again on its next draw.
        if (g_pRenderContext != NULL && g_pRenderContext != render && g_pRenderContext->display != EGL_NO_DISPLAY) {
            gl::MakeCurrent(g_pRenderContext->display, g_pRenderContext->surface, g_pRenderContext->surface,
                            g_pRenderContext->context);
        }
    }
    if (screen != NULL) {
        screen->reset();
    }
    // With the display back at EGL_NO_DISPLAY, a second call for the same record makes no EGL
    // calls.
    render->reset();
}

// Both results start at 0 and keep that when there is no display or the query fails. Either
// pointer may be NULL when the caller wants one side.
void CRenderEngineOS::getWindowSize(const tagRenderContext* render, unsigned int* w, unsigned int* h) const
{
    if (w != NULL) {
        *w = 0;
    }
    if (h != NULL) {
        *h = 0;
    }
    if (render == NULL || render->display == EGL_NO_DISPLAY) {
        return;
    }
    EGLint value = 0;
    if (w != NULL && gl::QuerySurface(render->display, render->surface, EGL_WIDTH, &value) == EGL_TRUE) {
        *w = static_cast<unsigned int>(value);
    }
    if (h != NULL && gl::QuerySurface(render->display, render->surface, EGL_HEIGHT, &value) == EGL_TRUE) {
        *h = static_cast<unsigned int>(value);
    }
}

void CRenderEngineOS::getGPUInfo()
{
    if (m_bGPUInfoRead) {
        return;
    }
    GLint size = 0;
    gl::GetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    Dralk::s_uiMaxImageWidth = static_cast<unsigned int>(size);
    Dralk::s_uiMaxImageHeight = static_cast<unsigned int>(size);
    m_bGPUInfoRead = true;
}

const tagRenderContext* CRenderEngineOS::findLiveContext(EGLContext context, EGLContext group) const
{
    // Two passes, so that an exact match anywhere in the list wins over an earlier member of the
    // group. The result points into m_live and holds until a session is added or removed.
    for (const tagRenderContext& live : m_live) {
        if (live.context == context) {
            return &live;
        }
    }
    for (const tagRenderContext& live : m_live) {
        if (group != EGL_NO_CONTEXT && live.group == group) {
            return &live;
        }
    }
    return NULL;
}

} // namespace Tavrel
