// The plug-in's unmangled exports: getInstance (the engine), the current-session globals and the
// GL call counters.
#include "glrender/CImpRenderEngine.h"
#include "glrender/GLCalls.h"
#include "glrender/PyrostGlobals.h"

extern "C" {

__attribute__((visibility("default"))) Tavrel::IRenderEngine* getInstance()
{
    return Tavrel::CImpRenderEngine::getInstance();
}

__attribute__((visibility("default"))) tagPyrostGLHooks* getPyrostGLHooks()
{
    return &Tavrel::gl::hooks();
}
}
