// The current-session globals (exported by the plug-in) and the GL call counters.
#include "glrender/PyrostGlobals.h"

#include <cstring>

#include "glrender/GLCalls.h"

extern "C" {
// Single-session mode is the state before anything else runs. The pointers below start as NULL and
// the session number as 0, meaning no current session.
__attribute__((visibility("default"))) bool g_bIsSingleSession = true;
__attribute__((visibility("default"))) EGLContext g_eglShareContext = EGL_NO_CONTEXT;
__attribute__((visibility("default"))) Tavrel::tagRenderContext* g_pRenderContext = NULL;
__attribute__((visibility("default"))) Tavrel::CRenderState* g_pRenderState = NULL;
__attribute__((visibility("default"))) Tavrel::CRenderPipeline* g_pRenderPipleline = NULL;
__attribute__((visibility("default"))) unsigned int g_uiSessionID = 0;
}

namespace Tavrel {
namespace gl {

namespace {
tagPyrostGLHooks g_hooks = {};
// Its constructor runs when the library is loaded, so the fault switches are already off before
// the first wrapped call.
struct tagHooksInit {
    tagHooksInit() { resetHooks(); }
} g_hooksInit;
} // namespace

tagPyrostGLHooks& hooks()
{
    return g_hooks;
}

void resetHooks()
{
    std::memset(&g_hooks, 0, sizeof(g_hooks));
    // Zero cannot mean off here, because 0 is the first call in each enum (ActiveTexture,
    // GetPlatformDisplay).
    g_hooks.glFailCall = -1;
    g_hooks.eglFailCall = -1;
}

} // namespace gl
} // namespace Tavrel
