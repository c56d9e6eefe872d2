// CCacheGPUObject: deletion of GL names in their own share group.
#include "glrender/CCacheGPUObject.h"

#include "glrender/CRenderEngineOS.h"
#include "glrender/GLCalls.h"
#include "glrender/PyrostGlobals.h"
#include "platform/framework/base/CLog.h"

namespace Tavrel {

// Remembers the EGL context and share group current at construction, so that a derived object can
// later delete its GL name where that name is valid. The caller deletes only when
// changeRenderContext returns true, and then calls resetRenderContext to return to the session's
// context. Without a session at construction both handles stay EGL_NO_CONTEXT and no deletion
// takes place.
CCacheGPUObject::CCacheGPUObject() : m_context(EGL_NO_CONTEXT), m_group(EGL_NO_CONTEXT), m_bSwitched(false), m_switchedDisplay(EGL_NO_DISPLAY)
{
    if (g_pRenderContext != NULL) {
        m_context = g_pRenderContext->context;
        m_group = g_pRenderContext->group;
    }
}

bool CCacheGPUObject::isInCurrentContext() const
{
    return g_pRenderContext != NULL && g_pRenderContext->context == m_context;
}

bool CCacheGPUObject::isInCurrentGroup() const
{
    return g_pRenderContext != NULL && m_context != EGL_NO_CONTEXT &&
           (g_pRenderContext->context == m_context || g_pRenderContext->group == m_group);
}

bool CCacheGPUObject::changeRenderContext()
{
    m_bSwitched = false;
    if (m_context == EGL_NO_CONTEXT) {
        return false;
    }
    CRenderEngineOS* os = CRenderEngineOS::getInstance();
    // The stored handles may belong to a context destroyed meanwhile, so they serve only to look
    // up one that still lives.
    const tagRenderContext* live = os != NULL ? os->findLiveContext(m_context, m_group) : NULL;
    if (live == NULL) {
        return false;
    }
    // The current context already shares the names. m_bSwitched stays false, so resetRenderContext
    // will do nothing.
    if (g_pRenderContext != NULL && g_pRenderContext->context != EGL_NO_CONTEXT &&
        (g_pRenderContext->context == live->context || g_pRenderContext->group == m_group)) {
        return true;
    }
    if (gl::MakeCurrent(live->display, live->surface, live->surface, live->context) != EGL_TRUE) {
        CLog::error2(L"RenderEngine", L"CCacheGPUObject::changeRenderContext: EGL make current error.");
    }
    m_bSwitched = true;
    // Kept for resetRenderContext, which needs a display to release the context when there is no
    // session to go back to.
    m_switchedDisplay = live->display;
    return true;
}

void CCacheGPUObject::resetRenderContext()
{
    if (!m_bSwitched) {
        return;
    }
    // Cleared first, so a second call without a new switch has no effect.
    m_bSwitched = false;
    EGLBoolean done = EGL_TRUE;
    if (g_pRenderContext != NULL && g_pRenderContext->display != EGL_NO_DISPLAY) {
        done = gl::MakeCurrent(g_pRenderContext->display, g_pRenderContext->surface, g_pRenderContext->surface,
                               g_pRenderContext->context);
    } else {
        done = gl::MakeCurrent(m_switchedDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    if (done != EGL_TRUE) {
        CLog::error2(L"RenderEngine", L"CacheGPUObject::resetRenderContext: EGL make current error.");
    }
}

} // namespace Tavrel
