// CRenderDemo: tavrel-sim's render options (--engine, --frames, --format) and the demo screen's
// frames: after the scripted run the HMI state switches along its mode loop, the simulated clock
// moves, and each frame of the head unit's screen is drawn by the engine plug-in into the out folder.
#pragma once

#include <cstdio>

#include "platform/framework/base/String.h"

namespace Tavrel {

class CRenderDemo {
public:
    struct tagOptions {
        tagOptions() : strEngine(L"soft"), uiFrames(4), strFormat(L"png"), bTap(false), iTapX(0), iTapY(0) {}
        String strEngine;     // "soft" or "gl"
        unsigned int uiFrames;  // 0: no frame is drawn
        String strFormat;     // "png", "bmp" or "jpg"
        // The touch script's first press, held on the screen for the first frame.
        bool bTap;
        int iTapX;
        int iTapY;
    };
    // An engine tavrel-sim can run: its plug-in file, and whether its own frame end sends the
    // simulator tool's snapshots (otherwise the host sends them from the frame bitmap).
    struct tagEngine {
        const wchar_t* pPluginFile;
        bool bSendsSnapshots;
    };
    // The engine of an --engine name; false for a name tavrel-sim cannot run.
    static bool findEngine(const String& name, tagEngine& engine);

    static constexpr unsigned int MAX_FRAMES = 1000;
    // Simulated milliseconds between two frames.
    static constexpr unsigned int FRAME_STEP_MS = 1000;

    // Parses the option at argv[i] when it is one of the render options: the number of arguments
    // it used (2); 0 when argv[i] is another option; -1, with a message on err, for a missing or
    // wrong value.
    static int parseOption(int argc, char** argv, int i, tagOptions& options, FILE* err);
    // The usage lines of the render options.
    static const char* usageText();

    // Draws the frames into outFolder (frame_001.<format>, ...), pictures from configFolder/media.
    // One line per frame and a summary on out. Before each frame a stop request (SIGINT, SIGTERM)
    // ends the frames; framesDrawn (when given) gets the number drawn. False when the engine
    // cannot be started or a frame file is not written (nothing is left under its name then).
    static bool run(const tagOptions& options, const String& outFolder, const String& configFolder, FILE* out,
                    unsigned int* framesDrawn = NULL);

    // The name of the newest HMI state that is entering or entered; empty when none or without the
    // HMI-state logic.
    static String getCurrentStateName();
    // Simulated milliseconds as "HH:MM:SS" (hours wrap at 24).
    static String formatClock(unsigned long long ms);
};

} // namespace Tavrel
