// CTouchMode: tavrel-sim's touch side (the host's start-up step 6): in the scripted run the touch
// server of screen 0 with an optional touch script played on the simulated clock
// (--touch-script [FILE]); with --simulator the server linked to the simulator tool on the real
// clock until the tool stops, SIGINT or SIGTERM.
#pragma once

#include <cstdio>
#include <string>

#include "apps/tavrel-sim/SimTouchHost.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CSimScript;

// Framework thread only.
class CTouchMode {
public:
    // Under the configuration folder: the shipped gesture (tap, drag, long press) and the
    // touch settings ([TOUCH] and [INPUT] of the framework's settings; absent: the defaults).
    static const wchar_t* const GESTURE_FILE;
    static const wchar_t* const SETTINGS_FILE;

    CTouchMode();
    ~CTouchMode();
    CTouchMode(const CTouchMode&) = delete;
    CTouchMode& operator=(const CTouchMode&) = delete;

    // Takes --touch-script [FILE] out of the arguments (argc shrinks; without a FILE, or when
    // the next argument starts with '-', the shipped gesture). False, with a line on stderr,
    // when it is given twice.
    bool takeOptions(int& argc, char** argv);
    // The usage lines of the touch options.
    static void usage(FILE* out);

    // Before the host starts: reads the whole touch script, if one was asked for. False, with one
    // line on stderr naming the file (and the line and why), when it is missing, cannot be read
    // or holds a line that cannot be played.
    bool checkScript(const String& configFolder);
    // Step 6, after CHost::startUp and before the loop: the touch settings, then the server of
    // screen 0 (800 x 480, rotation 0, touches on, link off), with its line printed. False,
    // with a line on stderr, when the script was not checked or the server did not start.
    bool startUp(const String& configFolder);
    // After the scenes: plays the touch script read by checkScript, if one was asked for, through
    // the input queue, each touch event and key printed as a line of the script. False when it
    // cannot be played.
    bool play(CSimScript& script);
    // ", N touch events (P presses, M moves, R releases), K hard keys" for the summary; ""
    // without a touch script.
    std::string getSummary() const;
    // Where the played script first pressed; false when it pressed nowhere.
    bool getFirstPress(int& x, int& y) const
    {
        x = m_iTapX;
        y = m_iTapY;
        return m_bTapped;
    }
    // Before CHost::shutDown.
    void shutDown();

    // True when the arguments hold --simulator.
    static bool isSimulatorRequested(int argc, char** argv);
    // Parses --simulator [--simulator-port N] [--out DIR] [--config DIR] and runs; returns the
    // exit code.
    static int runSimulator(int argc, char** argv);

private:
    CSimTouchHost m_objTouch;
    bool m_bScriptRequested;
    String m_strScript; // empty: the shipped gesture
    String m_strScriptText; // read by checkScript; what play plays
    bool m_bScriptChecked;
    bool m_bTapped;
    int m_iTapX;
    int m_iTapY;
};

} // namespace Tavrel
