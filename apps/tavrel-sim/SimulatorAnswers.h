// CSimulatorAnswers: what tavrel-sim --simulator sends back to the simulator tool. On a feedback
// or snapshot request it draws a frame of the demo screen with the engine it runs; the snapshot
// goes out from the frame bitmap unless the engine's own frame end sends it, and the render tree
// as text while feedback is on. A debug request gets the two debug texts, then the end record.
#pragma once

#include <functional>
#include <string>

#include "apps/tavrel-sim/CDemoScreen.h"
#include "apps/tavrel-sim/RenderDemo.h"
#include "host/render/CHostRender.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CHost;
class CHostTouch;

// Framework thread only (it is the host's render thread too).
class CSimulatorAnswers {
public:
    typedef std::function<void(const char* kind, const std::string& text)> LineFunc;

    CSimulatorAnswers(CHost& host, CHostTouch& touch, const LineFunc& line);
    ~CSimulatorAnswers();
    CSimulatorAnswers(const CSimulatorAnswers&) = delete;
    CSimulatorAnswers& operator=(const CSimulatorAnswers&) = delete;

    // Builds the demo screen (pictures from configFolder/media) and starts the engine. False,
    // with a line on stderr, when either fails.
    bool startUp(const String& engineName, const String& configFolder);
    void shutDown();

    // Serves the requests the tool made since the last call; elapsedMs is shown as the clock.
    void serve(unsigned long long elapsedMs);

    // The debug texts of kind 0 (the head unit: features, HMI state, touches) and kind 1 (live
    // objects by class).
    String debugText0() const;
    static String debugText1();

    unsigned int getFrameCount() const { return m_uiFrames; }

private:
    void drawFrame(unsigned long long elapsedMs);
    void sendDebugData();

    CHost& m_host;
    CHostTouch& m_touch;
    LineFunc m_line;
    CRenderDemo::tagEngine m_engine;
    CDemoScreen m_screen; // outlives the render side, which releases the tree's cache data
    CHostRender m_render;
    unsigned int m_uiFrames;
};

} // namespace Tavrel
