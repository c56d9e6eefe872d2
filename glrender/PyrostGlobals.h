// The plug-in's exported globals through which Pyrost finds the session whose EGL context is
// current on the render thread (defined in PyrostEntry.cpp).
#pragma once

#include <EGL/egl.h>

namespace Tavrel {
struct tagRenderContext;
class CRenderState;
class CRenderPipeline;
} // namespace Tavrel

extern "C" {
// False after setForMultipleSession: session contexts then share their GL objects.
extern bool g_bIsSingleSession;
// The context every new session context shares with (multi-session mode: the first session's).
extern EGLContext g_eglShareContext;
// The render context, state and pipeline of the current session; NULL when none.
extern Tavrel::tagRenderContext* g_pRenderContext;
extern Tavrel::CRenderState* g_pRenderState;
extern Tavrel::CRenderPipeline* g_pRenderPipleline;
// Number of the current session (1, 2, ...); 0 before any on-screen session was current.
extern unsigned int g_uiSessionID;
}
