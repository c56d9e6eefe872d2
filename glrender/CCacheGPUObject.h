// CCacheGPUObject: base of every object that owns a GL name (buffers, programs, textures, frame
// buffers). It remembers the EGL context it was made in by handle, so that its name is deleted in
// a context of the same share group, and not at all once that group is gone (its names died with
// it). Render thread only.
#pragma once

#include <EGL/egl.h>

#include "platform/framework/resource/CacheObject.h"

namespace Tavrel {

class CCacheGPUObject : public CacheObject {
public:
    // Records the current session's context (none without one).
    CCacheGPUObject();
    virtual ~CCacheGPUObject() {}

    bool isInCurrentContext() const;
    // Its names are valid in the current context (the same context or its share group).
    bool isInCurrentGroup() const;
    // Makes a live context of the object's share group current when the current one is of
    // another group. False when no context of its group lives: the caller deletes nothing.
    bool changeRenderContext();
    // The current session's context again, after changeRenderContext switched away from it.
    void resetRenderContext();

    EGLContext getContext() const { return m_context; }

private:
    EGLContext m_context;
    EGLContext m_group;
    bool m_bSwitched;
    EGLDisplay m_switchedDisplay;  // the display of the context switched to
};

} // namespace Tavrel
