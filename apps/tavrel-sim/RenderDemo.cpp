// CRenderDemo: option parsing, the frame loop and its printed lines.
#include "apps/tavrel-sim/RenderDemo.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "features/control/hmistate/CLogicBaseHMIState.h"
#include "platform/framework/io/CFolder.h"
#include "platform/framework/io/CPath.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "apps/tavrel-sim/CDemoScreen.h"
#include "apps/tavrel-sim/StopRequest.h"
#include "host/render/CHostRender.h"

namespace Tavrel {

// Draws a numbered series of pictures of the demo screen through an engine plug-in and prints the
// time spent on them. parseOption() fills the options that run() reads later, and both resolve the
// engine name here, so the names accepted and the plug-ins started stay in step. For a frame,
// run() moves the HMI state and the clock on, hands their texts to the screen and has the render
// side write the picture. A picture that fails is counted and the loop goes on, while a failed
// screen build or engine start ends run() at once.
bool CRenderDemo::findEngine(const String& name, tagEngine& engine)
{
    if (name == L"soft") {
        engine.pPluginFile = CHostRender::SOFT_ENGINE_PLUGIN;
        engine.bSendsSnapshots = false; // no frame-end hook: the host sends them
        return true;
    }
    if (name == L"gl") {
        engine.pPluginFile = CHostRender::GL_ENGINE_PLUGIN;
        engine.bSendsSnapshots = true; // the engine's frame end sends them
        return true;
    }
    return false;
}

// Returns 2 for an accepted option, its name and its value, so that the caller can step over both.
// The options are changed only after the value has passed its check.
int CRenderDemo::parseOption(int argc, char** argv, int i, tagOptions& options, FILE* err)
{
    std::string arg = argv[i];
    if (arg != "--engine" && arg != "--frames" && arg != "--format") {
        return 0;
    }
    if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        fprintf(err, "tavrel-sim: missing value after '%s'\n", arg.c_str());
        return -1;
    }
    std::string value = argv[i + 1];
    if (arg == "--engine") {
        // Only the name is checked here, and the engine filled in is dropped; run() looks it up
        // again from strEngine.
        tagEngine engine;
        String name = String::convertFromMBCS(value.c_str());
        if (!findEngine(name, engine)) {
            fprintf(err, "tavrel-sim: unknown engine '%s' (soft or gl)\n", value.c_str());
            return -1;
        }
        options.strEngine = name;
        return 2;
    }
    if (arg == "--frames") {
        char* end = NULL;
        unsigned long frames = strtoul(value.c_str(), &end, 10);
        // strtoul accepts a minus sign and wraps the number, hence the test of the first
        // character. "12x" stops at the "x", and a number too large for the type comes back as
        // ULONG_MAX, which the MAX_FRAMES limit refuses.
        if (value[0] == '-' || *end != '\0' || frames > MAX_FRAMES) {
            fprintf(err, "tavrel-sim: --frames takes a number from 0 to %u, not '%s'\n", MAX_FRAMES, value.c_str());
            return -1;
        }
        options.uiFrames = static_cast<unsigned int>(frames);
        return 2;
    }
    // The comparison is case-sensitive, and the text is used later as the file extension, as in
    // "frame_001.png".
    if (value != "png" && value != "bmp" && value != "jpg") {
        fprintf(err, "tavrel-sim: unknown format '%s' (png, bmp or jpg)\n", value.c_str());
        return -1;
    }
    options.strFormat = String::convertFromMBCS(value.c_str());
    return 2;
}

const char* CRenderDemo::usageText()
{
    return "  --engine E     render engine of the demo screen: soft (the default) or gl (OpenGL ES 2, headless)\n"
           "  --frames N     demo screen frames to draw into the out folder, 0 to 1000; default 4\n"
           "  --format F     picture format of the frames: png (default), bmp or jpg\n";
}

String CRenderDemo::getCurrentStateName()
{
    CLogicBaseHMIState* logic = CLogicBaseHMIState::getInstance();
    if (logic == NULL) {
        return String();
    }
    // Walks from the last item to the first. The test comes before the decrement, so a count of 3
    // visits 2, 1 and 0, and a count of 0 visits nothing although i is unsigned.
    for (unsigned int i = logic->m_aryActiveState.getCount(); i-- > 0;) {
        const CDataHMIState* state = logic->m_aryActiveState.getItem(i);
        unsigned int status = state->getStatus();
        // A state without a configuration has no name to give, so the search goes on to the one
        // before it.
        if ((status == CDataHMIState::STATUS_ENTERING || status == CDataHMIState::STATUS_ENTERED) &&
            state->getConfig() != NULL) {
            return state->getConfig()->m_strName;
        }
    }
    return String();
}

// 90061000 ms is 90061 s, or 25 h 1 min 1 s, which gives "01:01:01".
String CRenderDemo::formatClock(unsigned long long ms)
{
    unsigned long long seconds = ms / 1000;
    return String::format(L"%02u:%02u:%02u", static_cast<unsigned int>(seconds / 3600 % 24),
                          static_cast<unsigned int>(seconds / 60 % 60), static_cast<unsigned int>(seconds % 60));
}

bool CRenderDemo::run(const tagOptions& options, const String& outFolder, const String& configFolder, FILE* out,
                      unsigned int* framesDrawn)
{
    if (framesDrawn != NULL) {
        *framesDrawn = 0;
    }
    // Zero frames is a success, and it returns before a folder is created or an engine started.
    if (options.uiFrames == 0) {
        fprintf(out, "tavrel-sim: no demo frames asked for\n");
        return true;
    }
    if (!CFolder::isExist(outFolder) && !CFolder::createFolder(outFolder)) {
        fprintf(out, "tavrel-sim: cannot create the out folder '%s'\n", outFolder.toUTF8().c_str());
        return false;
    }
    String media = CPath::generateAbsolutePath(configFolder, L"media");
    // The screen outlives the render side, which releases the tree's cache data when it goes.
    CDemoScreen screen;
    if (!screen.build(media)) {
        fprintf(out, "tavrel-sim: the demo screen could not be built (see the lines above)\n");
        return false;
    }
    CHostRender render;
    tagEngine engine;
    // findEngine() has to run first, because it fills in the pPluginFile that startUp() takes; the
    // || keeps startUp() from running on an unknown name.
    if (!findEngine(options.strEngine, engine) ||
        !render.startUp(String(), engine.pPluginFile, CDemoScreen::WIDTH, CDemoScreen::HEIGHT)) {
        fprintf(out, "tavrel-sim: the %s engine could not be started (see the lines above)\n",
                options.strEngine.toUTF8().c_str());
        return false;
    }
    fprintf(out, "tavrel-sim: demo screen %ux%u drawn by %s\n", CDemoScreen::WIDTH, CDemoScreen::HEIGHT,
            render.getPluginPath().toUTF8().c_str());

    CLogicBaseHMIState* logic = CLogicBaseHMIState::getInstance();
    CMessageQueue* queue = CMessageQueue::getInstance();
    double totalMs = 0.0;
    double minMs = 0.0;
    double maxMs = 0.0;
    unsigned int drawnFrames = 0;
    unsigned int failed = 0;
    // A stop request is looked at between frames only, so a frame that has begun is completed and
    // printed.
    for (unsigned int frame = 0; frame < options.uiFrames && !CStopRequest::isRequested(); ++frame) {
        // The simulated head unit moves on: the next mode of the loop, one step of the clock.
        if (logic != NULL && frame > 0) {
            // Skipped for the first frame, which shows the state that was active when run() was
            // called.
            logic->swtichToNextLoopMode();
        }
        // What the mode switch queued is delivered before the time step, and both come before the
        // state name and clock are read below, so the picture shows their result.
        queue->runUntilIdle();
        queue->advance(FRAME_STEP_MS);

        String state = getCurrentStateName();
        String clock = formatClock(CTime::getClockMs());
        String file = String::format(L"frame_%03u.", frame + 1) + options.strFormat;
        String path = CPath::generateAbsolutePath(outFolder, file);

        // Real time on a steady clock, apart from the simulated one; it covers the touch, the
        // screen update and the rendering, but not the queue's work above.
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        // The press goes in with the first frame and the release with the second.
        if (options.bTap && frame < 2) {
            screen.touch(options.iTapX, options.iTapY, frame == 0);
        }
        screen.update(state, clock, frame);
        bool drawn = render.renderFrame(screen.getRoot(), path);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        totalMs += ms;
        // The first frame sets the minimum; compared with the initial 0.0, no real duration would
        // ever be smaller.
        minMs = frame == 0 || ms < minMs ? ms : minMs;
        maxMs = ms > maxMs ? ms : maxMs;

        fprintf(out, "  frame %u/%u  %s  state %-10s  %s  %.1f ms%s\n", frame + 1, options.uiFrames,
                clock.toUTF8().c_str(), state.isEmpty() ? "(none)" : state.toUTF8().c_str(), path.toUTF8().c_str(), ms,
                drawn ? "" : "  NOT WRITTEN");
        fflush(out);
        // Frames that were not written count too; failed keeps their number for the summary.
        ++drawnFrames;
        failed += drawn ? 0 : 1;
    }
    render.shutDown();
    if (framesDrawn != NULL) {
        *framesDrawn = drawnFrames;
    }
    // A stop before the first frame leaves the count at 0, and the average would divide by it.
    if (drawnFrames > 0) {
        fprintf(out, "tavrel-sim: %u frame(s) in %s: %.1f ms per frame on average (min %.1f, max %.1f)", drawnFrames,
                outFolder.toUTF8().c_str(), totalMs / drawnFrames, minMs, maxMs);
        if (failed > 0) {
            fprintf(out, "; %u of them not written", failed);
        }
        fprintf(out, "\n");
    }
    // Frames left out by a stop request are no failure; only a picture that was not written is.
    return failed == 0;
}

} // namespace Tavrel
