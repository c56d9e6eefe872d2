// tavrel-sim: the simulated head unit on a desk. Starts the host with the simulation plug-in,
// plays the scripted scenes (scenes/Scenes.h) on the simulated clock, shuts down and sums up.
#include <cstdio>
#include <string>

#include "apps/tavrel-sim/ListenMode.h"
#include "apps/tavrel-sim/OutFolderLock.h"
#include "apps/tavrel-sim/RenderDemo.h"
#include "apps/tavrel-sim/SimPaths.h"
#include "apps/tavrel-sim/SimScript.h"
#include "apps/tavrel-sim/StartChecks.h"
#include "apps/tavrel-sim/StopRequest.h"
#include "apps/tavrel-sim/TouchMode.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/io/CFolder.h"
#include "platform/framework/io/CPath.h"
#include "platform/framework/thread/CTime.h"
#include "host/CHost.h"

using namespace Tavrel;

int main(int argc, char** argv)
{
    if (hasArgument(argc, argv, "--help") || hasArgument(argc, argv, "-h")) {
        printUsage(stdout);
        return 0;
    }
    // --listen [--port N]: the simulation channel on the real clock, until SIGINT or SIGTERM.
    if (CListenMode::isRequested(argc, argv)) {
        return CListenMode::run(argc, argv);
    }
    // --simulator [--simulator-port N]: the touch server linked to the simulator tool, real clock.
    if (CTouchMode::isSimulatorRequested(argc, argv)) {
        return CTouchMode::runSimulator(argc, argv);
    }
    CTouchMode touch; // takes --touch-script [FILE] out of the arguments
    if (!touch.takeOptions(argc, argv)) {
        return 2;
    }
    CHost::tagSettings settings;
    CRenderDemo::tagOptions renderOptions;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        int renderArgs = CRenderDemo::parseOption(argc, argv, i, renderOptions, stderr);
        if (renderArgs < 0) {
            printUsage(stderr);
            return 2;
        }
        if (renderArgs > 0) {
            i += renderArgs - 1;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            printUsage(stdout);
            return 0;
        }
        if ((arg == "--out" || arg == "--config") && i + 1 < argc && argv[i + 1][0] != '\0') {
            String value = String::convertFromMBCS(argv[++i]);
            (arg == "--out" ? settings.strOutFolder : settings.strConfigFolder) = value;
            continue;
        }
        fprintf(stderr, "tavrel-sim: %s '%s'\n",
                arg == "--out" || arg == "--config" ? "missing folder after" : "unknown option", arg.c_str());
        printUsage(stderr);
        return 2;
    }
    if (!finishFolderSettings(settings)) {
        return 2;
    }

    CLog::setLevel(CLog::LEVEL_WARNING);
    CTime::useManualClock(0); // a scripted run: simulated time, printed with every line
    CStopRequest::block();    // before any thread: SIGINT and SIGTERM stop the run at its next step

    // Before the host starts: a broken configuration or touch script, an out folder it cannot
    // write, or one that another run holds ends the run.
    COutFolderLock lock;
    if (!checkConfiguration(settings.strConfigFolder) || !touch.checkScript(settings.strConfigFolder) ||
        !prepareOutFolder(settings.strOutFolder, settings.strStateFolder) ||
        !lock.acquire(settings.strOutFolder)) {
        return 1;
    }
    int removed = removeOldFrames(settings.strOutFolder);
    if (removed < 0) {
        return 1;
    }

    printf("tavrel-sim: the simulated head unit, a scripted run on the simulated clock\n");
    CHost host;
    if (!host.startUp(settings)) {
        host.shutDown();
        fprintf(stderr, "tavrel-sim: start-up failed (see the lines above)\n");
        return 1;
    }
    const std::string dataSummary = logicDataSummary(host);
    printf("  config   %s\n", CPath::generateAbsolutePath(settings.strConfigFolder, CHost::LOGIC_CONFIG_FILE).toUTF8().c_str());
    printf("  plug-in  %s\n", CPath::generateAbsolutePath(host.getSettings().strPluginFolder.isEmpty()
                                                              ? CHost::getHostFolder()
                                                              : host.getSettings().strPluginFolder,
                                                          CHost::SIMULATION_PLUGIN).toUTF8().c_str());
    printf("  state    %s\n", host.getStateFolder().toUTF8().c_str());
    printf("  out      %s: %d old frame%s removed\n", settings.strOutFolder.toUTF8().c_str(), removed,
           removed == 1 ? "" : "s");
    printf("  up: %s\n", startUpSummary(host).c_str());
    if (!touch.startUp(settings.strConfigFolder)) { // start-up step 6, before the loop runs
        host.shutDown();
        return 1;
    }

    CSimScript script(stdout);
    script.setOutFolder(settings.strOutFolder);
    bool ran = script.run() && (CStopRequest::isRequested() || touch.play(script));
    renderOptions.bTap = touch.getFirstPress(renderOptions.iTapX, renderOptions.iTapY);
    unsigned long long elapsed = script.getElapsedMs();
    unsigned int frames = 0;
    bool rendered = ran && (CStopRequest::isRequested() ||
                            CRenderDemo::run(renderOptions, settings.strOutFolder, settings.strConfigFolder, stdout, &frames));
    touch.shutDown();
    if (!host.shutDown()) {
        fprintf(stderr, "tavrel-sim: the logic data were not all saved (see the lines above)\n");
        return 1;
    }
    if (!ran || !rendered) {
        return 1;
    }
    std::string end = "done";
    if (CStopRequest::getSignal() != 0) {
        unsigned int scenes = script.getScenesPlayed();
        end = CStopRequest::describe(CStopRequest::getSignal()) + " after " +
              (scenes < CSimScript::getSceneCount()
                   ? std::to_string(scenes) + " of " + std::to_string(CSimScript::getSceneCount()) + " scenes"
                   : frames > 0 ? std::to_string(frames) + " of " + std::to_string(renderOptions.uiFrames) + " frames"
                                : std::string("the scenes"));
    }
    printf("tavrel-sim: %s: %u calls, %u answers, %u logic events%s in %llu.%03llu s of simulated time; %s\n",
           end.c_str(), script.getCallCount(), script.getAnswerCount(), script.getEventCount(),
           touch.getSummary().c_str(), elapsed / 1000, elapsed % 1000, dataSummary.c_str());
    return CStopRequest::getSignal() != 0 ? CStopRequest::EXIT_STOPPED : 0;
}
