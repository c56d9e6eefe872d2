// CRenderEngine: loading the engine plug-in, the screens' sessions, frames and the shutdown order.
#include "platform/framework/render/CRenderEngine.h"

#include <dlfcn.h>

#include "platform/framework/base/CLog.h"
#include "platform/framework/io/CPath.h"
#include "platform/framework/render/CRenderCacheData.h"
#include "platform/framework/render/CRenderGroup.h"
#include "platform/framework/render/IRenderEngine.h"
#include "platform/framework/render/IRenderSession.h"

namespace Tavrel {

namespace {
const wchar_t* const TAG = L"RenderEngine";
} // namespace

CRenderEngine* CRenderEngine::s_pInstance = NULL;

CRenderEngine* CRenderEngine::getInstance()
{
    if (s_pInstance == NULL) {
        s_pInstance = new CRenderEngine();
    }
    return s_pInstance;
}

void CRenderEngine::deleteInstance()
{
    if (s_pInstance != NULL) {
        s_pInstance->unInitialize();
        delete s_pInstance;
        s_pInstance = NULL;
    }
}

CRenderEngine::CRenderEngine() : m_pPlugin(NULL), m_pEngine(NULL) {}

CRenderEngine::~CRenderEngine()
{
    unInitialize();
}

bool CRenderEngine::initialize(const String& pluginPath)
{
    if (m_pEngine != NULL) {
        CLog::error2(TAG, L"CRenderEngine::initialize: an engine is loaded already (%s)", m_strPluginPath.getBuffer());
        return false;
    }
    // Only an absolute path: dlopen must not search for a bare name.
    if (pluginPath.isEmpty() || pluginPath.getAt(0) != L'/') {
        CLog::error2(TAG, L"CRenderEngine::initialize: the plug-in path must be absolute: \"%s\"",
                     pluginPath.getBuffer());
        return false;
    }
    std::string file = pluginPath.toUTF8();
    void* plugin = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (plugin == NULL) {
        const char* reason = dlerror();
        CLog::error2(TAG, L"CRenderEngine::initialize: cannot load %s: %hs", pluginPath.getBuffer(),
                     reason != NULL ? reason : "");
        return false;
    }
    PFN_GetRenderEngine entry = reinterpret_cast<PFN_GetRenderEngine>(dlsym(plugin, "getInstance"));
    IRenderEngine* engine = entry != NULL ? entry() : NULL;
    if (engine == NULL) {
        CLog::error2(TAG, L"CRenderEngine::initialize: %s gives no render engine", pluginPath.getBuffer());
        dlclose(plugin);
        return false;
    }
    if (!engine->initialize()) {
        CLog::error2(TAG, L"CRenderEngine::initialize: the engine of %s failed to initialise", pluginPath.getBuffer());
        delete engine;
        dlclose(plugin);
        return false;
    }
    m_pPlugin = plugin;
    m_pEngine = engine;
    m_strPluginPath = pluginPath;
    CLog::info(TAG, L"CRenderEngine::initialize: %s", pluginPath.getBuffer());
    return true;
}

void CRenderEngine::unInitialize()
{
    if (m_pEngine == NULL) {
        return;
    }
    // The items' cache data first: its code is the engine's, and text glyphs keep the engine's
    // fonts alive, which its unInitialize tears down.
    CRenderCacheSlot::releaseAll();
    while (m_screens.getCount() > 0) {
        tagScreen screen = m_screens.getItem(m_screens.getCount() - 1);
        m_screens.deleteItem(m_screens.getCount() - 1);
        if (screen.pSession != NULL) {
            screen.pSession->unInitialize(&screen.context);
        }
        m_pEngine->destroyRenderSession(screen.uiId);
    }
    m_screens.clear();
    m_pEngine->unInitialize();
    delete m_pEngine;
    m_pEngine = NULL;
    unload();
}

void CRenderEngine::unload()
{
    if (m_pPlugin == NULL) {
        return;
    }
    // Items made after the release above (in the engine's destructor, say) would still point
    // into the plug-in: keep it loaded then.
    unsigned int held = CRenderCacheSlot::getHeldCount();
    if (held > 0) {
        CLog::error2(TAG, L"CRenderEngine::unInitialize: %u items still hold cache data, %s stays loaded", held,
                     m_strPluginPath.getBuffer());
    } else {
        dlclose(m_pPlugin);
    }
    m_pPlugin = NULL;
    m_strPluginPath = String();
}

int CRenderEngine::findScreen(unsigned int id) const
{
    for (unsigned int i = 0; i < m_screens.getCount(); ++i) {
        if (m_screens.getItem(i).uiId == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool CRenderEngine::addScreen(unsigned int id, const tagScreenContext& context)
{
    if (m_pEngine == NULL) {
        CLog::error2(TAG, L"CRenderEngine::addScreen: no engine is loaded");
        return false;
    }
    IRenderSession* session = m_pEngine->getRenderSession(id);
    if (session == NULL) {
        CLog::error2(TAG, L"CRenderEngine::addScreen: the engine gives no session for screen %u", id);
        return false;
    }
    if (!session->initialize(&context)) {
        CLog::error2(TAG, L"CRenderEngine::addScreen: the session of screen %u failed to initialise", id);
        if (findScreen(id) < 0) {
            m_pEngine->destroyRenderSession(id);
        }
        return false;
    }
    tagScreen screen;
    screen.uiId = id;
    screen.context = context;
    screen.pSession = session;
    int index = findScreen(id);
    if (index >= 0) {
        m_screens.deleteItem(static_cast<unsigned int>(index));
    }
    if (!m_screens.addItem(screen)) {
        CLog::error2(TAG, L"CRenderEngine::addScreen: out of memory for screen %u", id);
        session->unInitialize(&context);
        m_pEngine->destroyRenderSession(id);
        return false;
    }
    return true;
}

void CRenderEngine::removeScreen(unsigned int id)
{
    int index = findScreen(id);
    if (index < 0 || m_pEngine == NULL) {
        return;
    }
    tagScreen screen = m_screens.getItem(static_cast<unsigned int>(index));
    m_screens.deleteItem(static_cast<unsigned int>(index));
    screen.pSession->unInitialize(&screen.context);
    m_pEngine->destroyRenderSession(id);
}

IRenderSession* CRenderEngine::getSession(unsigned int id) const
{
    int index = findScreen(id);
    return index >= 0 ? m_screens.getItem(static_cast<unsigned int>(index)).pSession : NULL;
}

bool CRenderEngine::drawFrame(unsigned int id, CRenderGroup* root, const String& path, unsigned int w, unsigned int h)
{
    IRenderSession* session = getSession(id);
    if (session == NULL) {
        CLog::error2(TAG, L"CRenderEngine::drawFrame: no session for screen %u", id);
        return false;
    }
    session->beginDraw();
    if (root != NULL) {
        session->drawGroup(root);
    }
    if (!session->endDraw(path, w, h, false)) {
        CLog::error2(TAG, L"CRenderEngine::drawFrame: the frame of screen %u was not written to %s", id, path.getBuffer());
        return false;
    }
    return true;
}

bool CRenderEngine::isDepthTestEnabled() const
{
    return m_pEngine != NULL && m_pEngine->isDepthTestEnabled();
}

String CRenderEngine::getPluginPathBesideBinary(const String& fileName)
{
    return CPath::generateAbsolutePath(CPath::getApplicationFolder(), fileName);
}

} // namespace Tavrel
