// The plug-in's unmangled exports: getInstance (the engine), the GL call counters and the cache
// statistics (the current-session globals are in PyrostGlobals.cpp).
#include "glrender/CImpRenderEngine.h"
#include "glrender/CTexturePool.h"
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

__attribute__((visibility("default"))) void getPyrostCacheStats(tagPyrostCacheStats* stats)
{
    if (stats == NULL) {
        return;
    }
    const Tavrel::CTexturePool::tagStats& pool = Tavrel::CTexturePool::getInstance()->getStats();
    stats->imageLookups = pool.imageLookups;
    stats->imageHits = pool.imageHits;
    stats->glyphLookups = pool.glyphLookups;
    stats->glyphHits = pool.glyphHits;
}
}
