// tagScreenContext: size and native window of one screen; written by the host and the touch
// server, read by both render engines. Header only, so the framework's render tree can name it.
#pragma once

struct ANativeWindow;

namespace Tavrel {

struct tagScreenContext {
    tagScreenContext() { reset(); }

    void reset()
    {
        uiWidth = 0;
        uiHeight = 0;
        pNativeWindow = 0;
    }

    bool operator==(const tagScreenContext& other) const
    {
        return uiWidth == other.uiWidth && uiHeight == other.uiHeight && pNativeWindow == other.pNativeWindow;
    }
    bool operator!=(const tagScreenContext& other) const { return !(*this == other); }

    unsigned int uiWidth;
    unsigned int uiHeight;
    ANativeWindow* pNativeWindow; // not owned: the host's window
};

} // namespace Tavrel
