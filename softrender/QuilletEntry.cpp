// The plug-in's unmangled exports: getInstance (the engine), g_bIsSingleSession and the work
// counters.
#include "platform/framework/render/IRenderEngine.h"
#include "softrender/CImpRenderEngine.h"
#include "softrender/QuilletCounters.h"
#include "softrender/softrender_internal.h"

extern "C" {

// Set false by setForMultipleSession; nothing in the engine reads it.
__attribute__((visibility("default"))) bool g_bIsSingleSession = true;

__attribute__((visibility("default"))) Tavrel::IRenderEngine* getInstance()
{
    return Tavrel::CImpRenderEngine::getInstance();
}

__attribute__((visibility("default"))) void getQuilletCounters(tagQuilletCounters* counters)
{
    if (counters != NULL) {
        *counters = Tavrel::SoftRender::counters();
    }
}
}
