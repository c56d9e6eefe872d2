// tavrel-sim's touch side: the options, step 6 in the scripted run, the touch script on the
// simulated clock, and --simulator: the link to the simulator tool on the real clock with a
// watcher of the link on the framework thread.
#include "apps/tavrel-sim/TouchMode.h"
#include "apps/tavrel-sim/OutFolderLock.h"

#include "apps/tavrel-sim/SimPaths.h"

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "apps/tavrel-sim/RealClockRun.h"
#include "apps/tavrel-sim/RenderDemo.h"
#include "apps/tavrel-sim/SimScript.h"
#include "apps/tavrel-sim/SimulatorAnswers.h"
#include "apps/tavrel-sim/StartChecks.h"
#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/io/CFile.h"
#include "platform/framework/io/CFolder.h"
#include "platform/framework/io/CPath.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "platform/framework/thread/CTimer.h"
#include "platform/framework/thread/ITimerListener.h"
#include "host/CHost.h"

namespace Tavrel {

const wchar_t* const CTouchMode::GESTURE_FILE = L"touch/gesture.txt";
const wchar_t* const CTouchMode::SETTINGS_FILE = L"touch/touch.ini";

namespace {

// How often the simulator mode looks at the link (real milliseconds).
const unsigned int LINK_WATCH_MS = 50;

typedef std::function<void(const char* kind, const std::string& text)> LineFunc;

// The touch settings of the configuration folder into the framework's records (before the
// server and its threads exist). Returns what the line names: the file, or "defaults".
std::string loadTouchSettings(const String& configFolder)
{
    String path = CPath::generateAbsolutePath(configFolder, CTouchMode::SETTINGS_FILE);
    if (!CFile::isExist(path)) {
        return "defaults";
    }
    if (!CConfigParser::getInstance()->loadFromFile(path)) {
        fprintf(stderr, "tavrel-sim: the touch settings '%s' do not parse; the settings stay as they were\n",
                path.toUTF8().c_str());
        return "defaults";
    }
    return path.toUTF8();
}

void printTouchLine(const CHostTouch::tagSettings& settings, const std::string& from)
{
    printf("  touch    screen 0 of %u x %u, rotation %d, touches %s, simulator link %s; settings: %s\n",
           settings.uiWidth, settings.uiHeight, settings.iRotation, settings.bEnabled ? "on" : "off",
           settings.bSimulation ? "on" : "off", from.c_str());
}

// One line per touch event and hard key, in the road's format.
class CTouchPrinter : public IScreenTouchListener, public IHostKeyListener {
public:
    explicit CTouchPrinter(const LineFunc& line) : m_line(line), m_bPressed(false), m_iX(0), m_iY(0) {}

    void onTouchPress(const CCursor& cursor) override
    {
        if (!m_bPressed) {
            m_bPressed = true;
            m_iX = cursor.m_iX;
            m_iY = cursor.m_iY;
        }
        print("press", cursor);
    }
    // Where the first press was; false when none came.
    bool getFirstPress(int& x, int& y) const
    {
        x = m_iX;
        y = m_iY;
        return m_bPressed;
    }
    void onTouchMove(const CCursor& cursor) override { print("move", cursor); }
    void onTouchRelease(const CCursor& cursor) override { print("release", cursor); }
    void onKey(int keyCode, int actionOrStatus) override
    {
        char text[64];
        snprintf(text, sizeof(text), "hard key %d, action %d", keyCode, actionOrStatus);
        m_line("key", text);
    }

private:
    void print(const char* type, const CCursor& cursor)
    {
        char text[160];
        snprintf(text, sizeof(text), "%-7s id %u at (%d, %d), speed (%d, %d) px/s, stamp %u ms", type, cursor.m_uiId,
                 cursor.m_iX, cursor.m_iY, cursor.m_iXSpeed, cursor.m_iYSpeed, cursor.m_uiTimeStamp);
        m_line("touch", text);
    }

    LineFunc m_line;
    bool m_bPressed;
    int m_iX;
    int m_iY;
};

std::string countsText(const CHostTouch::tagCounts& counts)
{
    unsigned int events = counts.presses + counts.moves + counts.releases;
    char text[160];
    snprintf(text, sizeof(text), "%u touch event%s (%u press%s, %u move%s, %u release%s), %u hard key%s", events,
             events == 1 ? "" : "s", counts.presses, counts.presses == 1 ? "" : "es", counts.moves,
             counts.moves == 1 ? "" : "s", counts.releases, counts.releases == 1 ? "" : "s", counts.keys,
             counts.keys == 1 ? "" : "s");
    return text;
}


// Looks at the link on a timer of the framework thread: says it waits for the tool until the
// link is up, prints when the tool connects, starts and stops, serves the tool's requests, and
// ends the loop once a connected tool stops the simulator or closes the link (the fingers it
// still held down are cancelled then).
class CLinkWatcher : public ITimerListener {
public:
    CLinkWatcher(CHostTouch& touch, CSimulatorAnswers& answers, const LineFunc& line, const CRealClockRun& clock)
        : m_touch(touch), m_answers(answers), m_line(line), m_clock(clock), m_ullWaitingMs(0),
          m_bConnected(false), m_bStarted(false), m_pEnd(NULL)
    {
    }

    void onTimer(const CTimer*, unsigned int) override
    {
        CScreenTouchServer* server = m_touch.getServer();
        CScreenTouchServer::CSimulationClient* client = server != NULL ? server->m_pSimulationClient.load() : NULL;
        bool connected = client != NULL && client->isConnected();
        bool started = client != NULL && client->isStarted();
        unsigned long long now = CTime::getClockMs();
        if (connected) {
            announceConnected();
        } else if (!m_bConnected && now - m_ullWaitingMs >= WAITING_REPEAT_MS) {
            sayWaiting();
        }
        if (started && !m_bStarted) {
            m_line("link", "the tool started the simulator");
        }
        if (connected) {
            m_answers.serve(m_clock.getElapsedMs());
        }
        if (m_pEnd == NULL && m_bStarted && !started) {
            m_pEnd = "the tool stopped the simulator";
        } else if (m_pEnd == NULL && m_bConnected && !connected) {
            m_pEnd = "the tool closed the link";
        }
        m_bStarted = started;
        if (m_pEnd != NULL) {
            m_line("link", m_pEnd);
            cancelHeldTouches();
            CMessageQueue::getInstance()->quit();
        }
    }
    void onTimerComplete(const CTimer*) override {}

    void sayWaiting()
    {
        CScreenTouchServer* server = m_touch.getServer();
        if (server == NULL) {
            return;
        }
        m_ullWaitingMs = CTime::getClockMs();
        char text[128];
        snprintf(text, sizeof(text), "waiting for the simulator tool on %s:%u", server->getSimulatorHost().toUTF8().c_str(),
                 server->getSimulatorPort());
        m_line("link", text);
    }
    // The "connected" line, once, before any input the tool sent is printed.
    void announceConnected()
    {
        if (!m_bConnected) {
            m_bConnected = true;
            m_line("link", "the simulator tool is connected");
        }
    }
    // The fingers the tool still holds down are released, so that no touch stays pressed.
    void cancelHeldTouches()
    {
        unsigned int cancelled = m_touch.cancelToolTouches();
        if (cancelled > 0) {
            m_line("link", std::to_string(cancelled) + " finger(s) the tool held down cancelled");
        }
    }

    const char* getEnd() const { return m_pEnd; }

private:
    // How often the waiting line is repeated (real milliseconds).
    static const unsigned long long WAITING_REPEAT_MS = 10000;

    CHostTouch& m_touch;
    CSimulatorAnswers& m_answers;
    LineFunc m_line;
    const CRealClockRun& m_clock;
    unsigned long long m_ullWaitingMs; // when the waiting line was last printed
    bool m_bConnected;                 // the "connected" line was printed
    bool m_bStarted;
    const char* m_pEnd; // why the loop ended, NULL while it runs
};

} // namespace

CTouchMode::CTouchMode() : m_bScriptRequested(false), m_bScriptChecked(false), m_bTapped(false), m_iTapX(0), m_iTapY(0)
{
}

CTouchMode::~CTouchMode()
{
    shutDown();
}

bool CTouchMode::takeOptions(int& argc, char** argv)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--touch-script") != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        if (m_bScriptRequested) {
            fprintf(stderr, "tavrel-sim: --touch-script given twice\n");
            return false;
        }
        m_bScriptRequested = true;
        if (i + 1 < argc && argv[i + 1][0] != '-' && argv[i + 1][0] != '\0') {
            m_strScript = String::convertFromMBCS(argv[++i]);
        }
    }
    argc = kept;
    argv[argc] = NULL;
    return true;
}

void CTouchMode::usage(FILE* out)
{
    fprintf(out,
            "  --touch-script [FILE]  after the scenes, play a touch script through the input queue of\n"
            "                 screen 0 (default: the gesture config/touch/gesture.txt: tap, drag, long press);\n"
            "                 the whole script is read before the host starts, and a line that cannot be\n"
            "                 played is named (file, line, why) and ends the run\n");
}

bool CTouchMode::checkScript(const String& configFolder)
{
    if (!m_bScriptRequested) {
        return true;
    }
    if (m_strScript.isEmpty()) {
        m_strScript = CPath::generateAbsolutePath(configFolder, GESTURE_FILE);
    }
    std::string file = m_strScript.toUTF8();
    if (!CFile::isExist(m_strScript)) {
        fprintf(stderr, "tavrel-sim: no touch script '%s'\n", file.c_str());
        return false;
    }
    String error;
    if (!CHostTouch::readScriptFile(m_strScript, m_strScriptText, error)) {
        fprintf(stderr, "tavrel-sim: the touch script %s cannot be read: %s\n", file.c_str(), error.toUTF8().c_str());
        return false;
    }
    // No finger is down before the script: the touch server starts with it.
    if (!CHostTouch::checkScript(m_strScriptText, std::vector<int32_t>(), error)) {
        fprintf(stderr, "tavrel-sim: %s, %s\n", file.c_str(), error.toUTF8().c_str());
        return false;
    }
    m_bScriptChecked = true;
    return true;
}

bool CTouchMode::startUp(const String& configFolder)
{
    if (m_bScriptRequested && !m_bScriptChecked) {
        fprintf(stderr, "tavrel-sim: the touch script was not checked before the start\n");
        return false;
    }
    std::string from = loadTouchSettings(configFolder);
    CHostTouch::tagSettings settings;
    if (!m_objTouch.startUp(settings)) {
        fprintf(stderr, "tavrel-sim: the touch server did not start (see the lines above)\n");
        return false;
    }
    printTouchLine(settings, from);
    return true;
}

bool CTouchMode::play(CSimScript& script)
{
    if (!m_bScriptRequested) {
        return true;
    }
    script.line("scene", "Touch: " + m_strScript.toUTF8() + " through the input queue of screen 0");
    CTouchPrinter printer([&script](const char* kind, const std::string& text) { script.line(kind, text); });
    m_objTouch.setTouchListener(&printer);
    m_objTouch.setKeyListener(&printer);
    bool played = m_objTouch.playScript(m_strScriptText, [&script](unsigned int ms) { script.wait(ms); });
    // What the last lines queued, hold-repeat ticks that are due included.
    script.pump();
    m_objTouch.setTouchListener(NULL);
    m_objTouch.setKeyListener(NULL);
    m_bTapped = printer.getFirstPress(m_iTapX, m_iTapY);
    if (!played) {
        fprintf(stdout, "tavrel-sim: the touch script %s cannot be played: %s\n", m_strScript.toUTF8().c_str(),
                m_objTouch.getScriptError().toUTF8().c_str());
    }
    return played;
}

std::string CTouchMode::getSummary() const
{
    return m_bScriptRequested ? ", " + countsText(m_objTouch.getCounts()) : std::string();
}

void CTouchMode::shutDown()
{
    m_objTouch.setTouchListener(NULL);
    m_objTouch.setKeyListener(NULL);
    m_objTouch.shutDown();
}

bool CTouchMode::isSimulatorRequested(int argc, char** argv)
{
    return hasArgument(argc, argv, "--simulator");
}

int CTouchMode::runSimulator(int argc, char** argv)
{
    CHost::tagSettings settings;
    CRenderDemo::tagOptions renderOptions;
    long port = -1;
    CRealClockRun::tagOptions options = {"--simulator", "--simulator-port", "simulator port", 1, 65535, nullptr};
    // The engine that draws the frames the tool asks for.
    options.more = [&renderOptions](int count, char** args, int i) {
        if (strcmp(args[i], "--engine") != 0) {
            return 0;
        }
        return CRenderDemo::parseOption(count, args, i, renderOptions, stderr) < 0 ? -1 : 2;
    };
    COutFolderLock lock;
    int exitCode = CRealClockRun::prepare(argc, argv, options, settings, port, lock);
    if (exitCode >= 0) {
        return exitCode;
    }
    CRealClockRun clock; // the real clock; before the host starts any thread
    std::string from = loadTouchSettings(settings.strConfigFolder);
    if (port > 0) {
        CConfigParser::getInstance()->getInputInfo().simulatorLinkPort = static_cast<unsigned int>(port);
    }

    printf("tavrel-sim: the simulated head unit, linked to the simulator tool (real clock)\n");
    LineFunc line = clock.lineFunc();
    int status = 0;
    std::string stop = "stopped";
    CHost host;
    CSimTouchHost touch;
    CHostTouch::tagSettings touchSettings;
    touchSettings.bSimulation = true;
    if (!host.startUp(settings)) {
        fprintf(stderr, "tavrel-sim: start-up failed (see the lines above)\n");
        status = 1;
    } else if (!touch.startUp(touchSettings)) {
        fprintf(stderr, "tavrel-sim: the touch server did not start (see the lines above)\n");
        status = 1;
    }
    std::string dataSummary = status == 0 ? logicDataSummary(host) : std::string();
    CSimulatorAnswers answers(host, touch, line);
    if (status == 0 && !answers.startUp(renderOptions.strEngine, settings.strConfigFolder)) {
        status = 1;
    }
    if (status == 0) {
        CLinkWatcher watcher(touch, answers, line, clock);
        // No touch line before the "connected" line.
        CTouchPrinter printer([&watcher, &line](const char* kind, const std::string& text) {
            watcher.announceConnected();
            line(kind, text);
        });
        touch.setTouchListener(&printer);
        touch.setKeyListener(&printer);
        unsigned int linkPort = touch.getServer()->getSimulatorPort();
        printTouchLine(touchSettings, from);
        printf("  tool     start it with: %s --port %u [--script FILE]\n", besideProgram("simtool").c_str(), linkPort);
        printf("  up: %u feature(s); the tool's stop, its closing the link, Ctrl-C or SIGTERM ends the run\n",
               host.getFeatureCount());
        fflush(stdout);
        watcher.sayWaiting();

        CTimer watch(LINK_WATCH_MS, 0);
        watch.setListener(&watcher);
        watch.start();
        int signal = clock.run(host);
        watch.stop();
        stop = CRealClockRun::stopText(signal, watcher.getEnd() != NULL ? std::string("stopped: ") + watcher.getEnd() : stop);
        // The link goes with the server: the fingers the tool still holds are cancelled first.
        watcher.cancelHeldTouches();
        // No input thread is left to post; what they posted is delivered before the host goes.
        touch.shutDown();
        CMessageQueue::getInstance()->runUntilIdle();
        touch.setTouchListener(NULL);
        touch.setKeyListener(NULL);
        printf("  frames   %u drawn for the tool\n", answers.getFrameCount());
    }
    answers.shutDown();
    touch.shutDown();
    if (!host.shutDown()) {
        fprintf(stderr, "tavrel-sim: the logic data were not all saved (see the lines above)\n");
        status = 1;
    }
    if (status == 0) {
        printf("tavrel-sim: %s: %s; %s\n", stop.c_str(), countsText(touch.getCounts()).c_str(), dataSummary.c_str());
    }
    return status;
}

} // namespace Tavrel
