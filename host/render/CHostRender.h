// CHostRender: the host's render side: loads the chosen engine plug-in through the render front,
// adds the one screen and draws the frames of the tree it is given. Render thread only (the host's
// thread).
#pragma once

#include <vector>

#include "platform/framework/base/String.h"

namespace Tavrel {

class CRenderGroup;

class CHostRender {
public:
    // The engines' plug-in files, found beside the host.
    static const wchar_t* const SOFT_ENGINE_PLUGIN;  // "libQuillet.so"
    static const wchar_t* const GL_ENGINE_PLUGIN;    // "libPyrost.so"
    static constexpr unsigned int SCREEN_ID = 0;

    CHostRender();
    // shutDown.
    ~CHostRender();

    // Loads pluginFile from pluginFolder (empty: the host's folder) through the render front and
    // adds the screen at width x height. False, with everything undone, when any step fails (logged).
    bool startUp(const String& pluginFolder, const String& pluginFile, unsigned int width, unsigned int height);
    // The front goes (it releases every item's cache data, then the engine); the trees drawn stay
    // with their owners.
    void shutDown();
    bool isStarted() const { return m_bStarted; }

    // Draws one frame of root; path empty draws without writing a file. False before startUp.
    bool renderFrame(CRenderGroup* root, const String& path);
    // The last frame of the software engine as straight RGBA bytes, rows top to bottom
    // (width * height * 4). False before startUp, under another engine, or before a frame.
    bool readSoftFrame(std::vector<unsigned char>& rgba) const;

    // The tree as text, one line per item, children indented under their group by two spaces:
    // kind, screen position, size, and the text (quoted) or the image name.
    static String describeTree(const CRenderGroup* root);

    unsigned int getWidth() const { return m_uiWidth; }
    unsigned int getHeight() const { return m_uiHeight; }
    // The plug-in loaded by startUp; empty when none.
    const String& getPluginPath() const { return m_strPluginPath; }

private:
    CHostRender(const CHostRender&);
    CHostRender& operator=(const CHostRender&);

    bool m_bStarted;
    bool m_bSoftEngine;
    String m_strPluginPath;
    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
};

} // namespace Tavrel
