// CHostRender: start-up and shutdown of the render side and one frame of the demo screen.
#include "platform/host/render/CHostRender.h"

#include "platform/framework/base/CLog.h"
#include "platform/framework/io/CPath.h"
#include "platform/framework/render/CRenderEngine.h"
#include "platform/host/CHost.h"
#include "window/tagScreenContext.h"

namespace Tavrel {

namespace {
const wchar_t* const TAG = L"Tavrel";
} // namespace

const wchar_t* const CHostRender::SOFT_ENGINE_PLUGIN = L"libQuillet.so";
const wchar_t* const CHostRender::GL_ENGINE_PLUGIN = L"libPyrost.so";

CHostRender::CHostRender() : m_bStarted(false) {}

CHostRender::~CHostRender()
{
    shutDown();
}

bool CHostRender::startUp(const String& pluginFolder, const String& pluginFile, const String& mediaFolder)
{
    if (m_bStarted) {
        return true;
    }
    String folder = pluginFolder.isEmpty() ? CHost::getHostFolder() : pluginFolder;
    if (folder.isEmpty() || pluginFile.isEmpty()) {
        CLog::error2(TAG, L"CHostRender::startUp: no plug-in folder or file");
        return false;
    }
    if (!m_screen.isBuilt() && !m_screen.build(mediaFolder)) {
        return false;
    }
    String path = CPath::generateAbsolutePath(folder, pluginFile);
    CRenderEngine* front = CRenderEngine::getInstance();
    if (!front->initialize(path)) {
        CRenderEngine::deleteInstance();
        return false;
    }
    tagScreenContext context;
    context.uiWidth = CDemoScreen::WIDTH;
    context.uiHeight = CDemoScreen::HEIGHT;
    if (!front->addScreen(SCREEN_ID, context)) {
        CRenderEngine::deleteInstance();
        return false;
    }
    m_strPluginPath = path;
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
    // until the host is destroyed and could be drawn again by a new engine.
    CRenderEngine::deleteInstance();
}

bool CHostRender::renderFrame(const String& stateName, const String& clock, unsigned int frame, const String& path)
{
    if (!m_bStarted) {
        return false;
    }
    m_screen.update(stateName, clock, frame);
    return CRenderEngine::getInstance()->drawFrame(SCREEN_ID, m_screen.getRoot(), path);
}

} // namespace Tavrel
