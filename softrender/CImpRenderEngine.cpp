// CImpRenderEngine: start-up and teardown of the software engine, its sessions, the cache releases
// and the answers of the operations it does not provide.
#include "softrender/CImpRenderEngine.h"

#include "graphics/common/Dralk.h"
#include "graphics/image/CImagePool.h"
#include "graphics/text/CTextLayout.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/render/CRenderCacheData.h"
#include "platform/framework/render/CRenderText.h"
#include "platform/framework/resource/CMeshPool.h"
#include "softrender/CCacheData.h"
#include "softrender/CImpRenderSession.h"
#include "softrender/CRenderEngineOS.h"
#include "softrender/softrender_internal.h"

namespace Tavrel {

// Starts and stops the software engine and keeps its render sessions by id. initialize sets up the
// platform layer before Dralk; teardown runs the other way, with sessions and the items' cache
// data going first. The release calls pass on to Dralk, CImagePool or CMeshPool, and
// buildTextLayoutInfo fills a text's glyph cache through CTextLayout. Shader, depth, screenshot
// and image file operations give fixed answers.
CImpRenderEngine* CImpRenderEngine::s_pInstance = NULL;

CImpRenderEngine* CImpRenderEngine::getInstance()
{
    if (s_pInstance == NULL) {
        // Created on first use. A failed allocation leaves the pointer NULL, so the next call
        // tries again.
        s_pInstance = new CImpRenderEngine;
        if (s_pInstance == NULL) {
            CLog::error2(L"RenderEngine", L"CImpRenderEngine::getInstance: out of memory");
        }
    }
    return s_pInstance;
}

CImpRenderEngine::CImpRenderEngine() : m_bInitialized(false), m_sessions(true) {}

CImpRenderEngine::~CImpRenderEngine()
{
    // Sessions and the items' cache data (glyphs, bitmaps) go before the imaging library and
    // FreeType that they were made with; the cache data's code is this plug-in's.
    m_sessions.clear();
    CRenderCacheSlot::releaseAll();
    Dralk::deleteInstance();
    CRenderEngineOS::deleteInstance();
    // Clearing the pointer lets a later getInstance create a new engine instead of returning the
    // deleted one.
    if (s_pInstance == this) {
        s_pInstance = NULL;
    }
}

bool CImpRenderEngine::initialize()
{
    if (m_bInitialized) {
        return true;
    }
    CRenderEngineOS* os = CRenderEngineOS::getInstance();
    // Failure here leaves m_bInitialized false and Dralk not yet initialised, so a later call runs
    // the whole set-up again.
    if (os == NULL || !os->initialize()) {
        CLog::error2(L"RenderEngine", L"CImpRenderEngine::initialize: the platform layer cannot be set up");
        return false;
    }
    Dralk::initialize(Dralk::DIB_FORMAT_BGRA);
    m_bInitialized = true;
    // All blending is on the CPU, premultiplied; images are kept at any size.
    Dralk::s_bPreAlphaMultiplication = true;
    return true;
}

void CImpRenderEngine::unInitialize()
{
    if (!m_bInitialized) {
        return;
    }
    // Each session's entry un-initialises itself when it is deleted; the items' cache data is
    // released before the imaging library empties its pools and lets FreeType go.
    m_sessions.clear();
    CRenderCacheSlot::releaseAll();
    Dralk::unInitialize();
    CRenderEngineOS* os = CRenderEngineOS::getInstance();
    if (os != NULL) {
        os->unInitialize();
    }
    // With the flag cleared, a second unInitialize does nothing and initialize can bring the
    // engine up again.
    m_bInitialized = false;
}

void CImpRenderEngine::setForMultipleSession()
{
    // The flag is a global, not a member, and no method here sets it back to true.
    g_bIsSingleSession = false;
}

IRenderSession* CImpRenderEngine::getRenderSession(unsigned int id)
{
    // Asking for an id is what creates its session: a first call with 3 makes one, later calls
    // with 3 return the same one, and after destroyRenderSession(3) the next call makes a new one.
    IRenderSession* session = m_sessions.getValueByKey(id);
    if (session != NULL) {
        return session;
    }
    CImpRenderSession* created = new CImpRenderSession;
    if (created == NULL) {
        CLog::error2(L"RenderEngine", L"CImpRenderEngine::getRenderSession: out of memory for session %u", id);
        return NULL;
    }
    // Once added, the session belongs to the map's entry; only when the add fails must it be
    // deleted here.
    if (!m_sessions.addItem(id, created)) {
        CLog::error2(L"RenderEngine", L"CImpRenderEngine::getRenderSession: out of memory for session %u", id);
        delete created;
        return NULL;
    }
    return created;
}

void CImpRenderEngine::destroyRenderSession(unsigned int id)
{
    // Pointers that getRenderSession returned for this id must not be used afterwards.
    m_sessions.deleteItem(id);
}

void CImpRenderEngine::releaseCacheData()
{
    Dralk::releaseCacheData();
}

void CImpRenderEngine::releaseCacheBigImage()
{
    CImagePool* pool = CImagePool::getInstance();
    if (pool != NULL) {
        pool->clearBigImage();
    }
}

void CImpRenderEngine::releaseCacheImage()
{
    CImagePool* pool = CImagePool::getInstance();
    if (pool != NULL) {
        pool->clear();
    }
}

void CImpRenderEngine::releaseCacheImage(const String& name)
{
    CImagePool* pool = CImagePool::getInstance();
    if (pool != NULL) {
        pool->deleteImage(name);
    }
}

void CImpRenderEngine::releaseCacheMesh()
{
    CMeshPool* pool = CMeshPool::getInstance();
    if (pool != NULL) {
        pool->clear();
    }
}

void CImpRenderEngine::releaseCacheMesh(const String& name)
{
    CMeshPool* pool = CMeshPool::getInstance();
    if (pool != NULL) {
        pool->deleteMesh(name);
    }
}

// Blending is done on the CPU, so there is no program to release.
void CImpRenderEngine::releaseCacheProgram(unsigned int) {}

bool CImpRenderEngine::convertImage(const String&, const String&, unsigned int, unsigned int)
{
    return false;
}

bool CImpRenderEngine::loadImage(const String&, unsigned char**, unsigned int*, unsigned int*)
{
    // The three output pointers are not written, so the caller must check the result before using
    // what they point to.
    return false;
}

bool CImpRenderEngine::saveImage(const unsigned char*, unsigned int, unsigned int, const String&)
{
    return false;
}

bool CImpRenderEngine::mergeImage(unsigned char*, unsigned int, unsigned int, unsigned char*, unsigned int,
                                  unsigned int, unsigned int, unsigned int)
{
    // Neither pixel buffer is changed.
    return false;
}

void CImpRenderEngine::getImageInfo(const String& name, unsigned int* w, unsigned int* h)
{
    CImagePool::getImageSize(name, w, h);
}

void CImpRenderEngine::getImageInfo(int index, unsigned int* w, unsigned int* h)
{
    CImagePool::getPackageImageSize(index, w, h);
}

void CImpRenderEngine::buildTextLayoutInfo(CRenderText* text)
{
    // A line height other than 0 marks a text that is already laid out, which makes repeated calls
    // cheap. The layout is built again only once that height is back at 0.
    if (text == NULL || text->getLayoutInfo().getLineHeight() != 0) {
        return;
    }
    CCacheData* data = CCacheData::obtain(text);
    if (data == NULL) {
        return;
    }
    CCacheData::GlyphArray* glyphs = new CCacheData::GlyphArray;
    if (glyphs == NULL) {
        CLog::error2(L"RenderEngine", L"CImpRenderEngine::buildTextLayoutInfo: out of memory");
        return;
    }
    // The cache data takes ownership and deletes its previous array. The pointer stays valid for
    // process below, but must not be deleted here.
    data->setCacheGlyphArray(glyphs);
    CTextLayout layout;
    layout.process(text, glyphs);
    // Counts layouts that were really run; the early returns above do not reach it.
    ++SoftRender::counters().textLayouts;
}

int CImpRenderEngine::subEntityHitTest(CRender3DEntity*, C3DRay&, C3DVector3&)
{
    // The result is -1 for every entity, and the ray and the vector are left untouched.
    return -1;
}

bool CImpRenderEngine::compileShaderProgram(unsigned int, String&)
{
    return false;
}

bool CImpRenderEngine::takeScreenShot(const String&)
{
    return false;
}

bool CImpRenderEngine::isCanRun()
{
    return true;
}

unsigned int CImpRenderEngine::getGPUMemorySize()
{
    return 0;
}

void CImpRenderEngine::enableDepthTest() {}

void CImpRenderEngine::disableDepthTest() {}

bool CImpRenderEngine::isDepthTestEnabled() const
{
    // Stays false even after enableDepthTest, which does nothing in this engine.
    return false;
}

void CImpRenderEngine::finishDrawing() {}

} // namespace Tavrel
