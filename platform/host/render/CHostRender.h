// CHostRender: the host's render side: loads the chosen engine plug-in through the render front,
// adds the one screen and draws the demo screen's frames. Render thread only (the host's thread).
#pragma once

#include "platform/framework/base/String.h"
#include "platform/host/render/CDemoScreen.h"

namespace Tavrel {

class CHostRender {
public:
    // The engines' plug-in files, found beside the host.
    static const wchar_t* const SOFT_ENGINE_PLUGIN;  // "libQuillet.so"
    static const wchar_t* const GL_ENGINE_PLUGIN;    // "libPyrost.so"
    static constexpr unsigned int SCREEN_ID = 0;

    CHostRender();
    // shutDown.
    ~CHostRender();

    // Builds the demo screen (pictures from mediaFolder), loads pluginFile from pluginFolder (empty:
    // the host's folder) through the render front and adds the screen at the demo's size. False,
    // with everything undone, when any step fails (logged).
    bool startUp(const String& pluginFolder, const String& pluginFile, const String& mediaFolder);
    // The front first (it releases every item's cache data, then the engine), then the tree.
    void shutDown();
    bool isStarted() const { return m_bStarted; }

    // Updates the demo screen and draws one frame; path empty draws without writing a file. False
    // before startUp.
    bool renderFrame(const String& stateName, const String& clock, unsigned int frame, const String& path);

    CDemoScreen& getScreen() { return m_screen; }
    // The plug-in loaded by startUp; empty when none.
    const String& getPluginPath() const { return m_strPluginPath; }

private:
    CHostRender(const CHostRender&);
    CHostRender& operator=(const CHostRender&);

    bool m_bStarted;
    String m_strPluginPath;
    CDemoScreen m_screen;
};

} // namespace Tavrel
