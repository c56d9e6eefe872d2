// CHostRender: start-up and shutdown of the render side and one frame.
#include "host/render/CHostRender.h"

#include "platform/framework/base/CLog.h"
#include "platform/framework/io/CPath.h"
#include "platform/framework/render/CRenderEngine.h"
#include "host/CHost.h"
#include "window/tagScreenContext.h"

namespace Tavrel {

namespace {
const wchar_t* const TAG = L"Tavrel";
} // namespace

const wchar_t* const CHostRender::SOFT_ENGINE_PLUGIN = L"libQuillet.so";
const wchar_t* const CHostRender::GL_ENGINE_PLUGIN = L"libPyrost.so";

CHostRender::CHostRender() : m_bStarted(false), m_uiWidth(0), m_uiHeight(0) {}

CHostRender::~CHostRender()
{
    shutDown();
}

bool CHostRender::startUp(const String& pluginFolder, const String& pluginFile, unsigned int width, unsigned int height)
{
    if (m_bStarted) {
        return true;
    }
    String folder = pluginFolder.isEmpty() ? CHost::getHostFolder() : pluginFolder;
    if (folder.isEmpty() || pluginFile.isEmpty()) {
        CLog::error2(TAG, L"CHostRender::startUp: no plug-in folder or file");
        return false;
    }
    if (width == 0 || height == 0) {
        CLog::error2(TAG, L"CHostRender::startUp: empty screen size");
        return false;
    }
    String path = CPath::generateAbsolutePath(folder, pluginFile);
    CRenderEngine* front = CRenderEngine::getInstance();
    if (!front->initialize(path)) {
        CRenderEngine::deleteInstance();
        return false;
    }
    tagScreenContext context;
    context.uiWidth = width;
    context.uiHeight = height;
    if (!front->addScreen(SCREEN_ID, context)) {
        CRenderEngine::deleteInstance();
        return false;
    }
    m_strPluginPath = path;
    m_uiWidth = width;
    m_uiHeight = height;
    m_bStarted = true;
    return true;
}

void CHostRender::shutDown()
{
    if (!m_bStarted) {
        return;
    }
    m_bStarted = false;
    m_strPluginPath = String();
    // The front releases the tree's cache data before the engine goes; the tree itself lives on
    // with its owner and could be drawn again by a new engine.
    CRenderEngine::deleteInstance();
}

bool CHostRender::renderFrame(CRenderGroup* root, const String& path)
{
    if (!m_bStarted || root == NULL) {
        return false;
    }
    return CRenderEngine::getInstance()->drawFrame(SCREEN_ID, root, path);
}

} // namespace Tavrel
