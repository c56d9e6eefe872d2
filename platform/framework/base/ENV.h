// ENV: the host's environment as the framework reports it: screen sizes per screen and the
// text word-wrap hook. Both are settable by the host and by tests.
#pragma once

#include "containers/Array2.h"

namespace Tavrel {

// One word of a line: start and length in characters, relative to the line's text.
struct tagRange {
    unsigned int start;
    unsigned int length;
};

class ENV {
public:
    // The word-wrap hook. mode is the text's bidirectional mode (CRenderText's EBiDiMode).
    typedef bool (*PFN_TextWordwrap)(const wchar_t* text, unsigned int count, int mode, Array2<tagRange>& words);

    // Size of a screen in pixels; 0 for a screen whose size was never set.
    static int getScreenWidth(unsigned int screen);
    static int getScreenHeight(unsigned int screen);
    // False (and nothing changes) for a negative size.
    static bool setScreenWidth(unsigned int screen, int width);
    static bool setScreenHeight(unsigned int screen, int height);

    // Asks the host to break a line into words. True: words holds them. False (no hook, the
    // hook declined, or no text): words is empty and the caller breaks the line itself.
    static bool onRequestProcessTextWordwrap(const wchar_t* text, unsigned int count, int mode, Array2<tagRange>& words);
    // Installs the hook; NULL restores the default, which declines every line.
    static void setTextWordwrapHook(PFN_TextWordwrap hook);
};

} // namespace Tavrel
