// The screen touch server with its real "ScreenTouch" thread: the per-screen instances, the
// motion and key events through the input queue, the glue's command processing, initialize's
// wait for the window, and shutdown with a live thread.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "platform/ndk/CActivityDriver.h"
#include "platform/ndk/NdkStub.h"
#include "tests/support/LeakCheck.h"
#include "tests/window/WindowTestSupport.h"
#include "window/CScreenTouchServer.h"
#include "window/NativeGlue.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

typedef std::vector<std::string> Texts;
// The limit for waits on the live input thread. It is generous because a passing run returns as
// soon as the awaited thing happens.
const unsigned int WAIT_MS = 10000;

// Keeps the order and drops lines with other tags, so that a test can compare the whole list
// exactly.
std::vector<std::wstring> textsOf(const std::vector<CLog::tagEntry>& lines)
{
    std::vector<std::wstring> texts;
    for (const CLog::tagEntry& line : lines) {
        if (line.tag == L"Tavrel") {
            texts.push_back(line.text);
        }
    }
    return texts;
}

class TouchServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CConfigParser::getInstance()->resetDefaults();
        // The manual clock stands at 1000 unless it is advanced, which is why the expected touches
        // end in @1000.
        CTime::useManualClock(1000);
        CMessageQueue::getInstance()->clear();
        window = ndk::createNativeWindow(800, 480, 0);
        input = ndk::createInputQueue();
        ASSERT_TRUE(driver.isValid());
        // Comes last in the setup, so the window, the queue and the driver exist before the memory
        // check begins and are not counted by it.
        scope.reset(new MemoryScope);
    }
    void TearDown() override
    {
        // The servers go first, because their threads may still be using the window, the input
        // queue and the driver's record that are released below.
        CScreenTouchServer::deleteInstance(CScreenTouchServer::ALL_INSTANCES);
        CMessageQueue::getInstance()->clear();
        ndk::deleteInputQueue(input);
        ANativeWindow_release(window);
        CTime::useSystemClock();
        CConfigParser::getInstance()->resetDefaults();
        scope.reset(); // no leak and no bad pointer once every server is gone
    }

    // Server 0 as the host sets it up.
    CScreenTouchServer* prepare()
    {
        CScreenTouchServer* server = CScreenTouchServer::getInstance(0);
        // This listener is called without the message queue being run, so tests read its log
        // directly. Touches go through the queue and need heard().
        server->m_pListener = &serverListener;
        server->m_screenContext.uiWidth = 800;
        server->m_screenContext.uiHeight = 480;
        server->m_cursorManager.m_pListener = &touchListener;
        server->m_cursorManager.m_bEnabled = true;
        server->setAndroidApp(driver.getApp());
        return server;
    }
    // prepare, the window into the pipe, initialize, the input queue attached.
    CScreenTouchServer* start()
    {
        CScreenTouchServer* server = prepare();
        // Posted without waiting, since no thread reads the pipe yet. It has to come before
        // initialize, which blocks until a window has arrived.
        EXPECT_TRUE(driver.postWindow(window));
        EXPECT_TRUE(server->initialize());
        // This call waits for the input thread to take the queue over, so it can come only after
        // initialize has started that thread.
        EXPECT_TRUE(driver.setInputQueue(input, WAIT_MS));
        // Drops what the start itself reported, so a test's first look at the log shows only its
        // own events.
        serverListener.log.take();
        return server;
    }
    // Pushes one event and waits until the input thread finished it; returns its result.
    int push(AInputEvent* event)
    {
        // The count before the push is the index of the new result: with two events finished, it
        // waits for a total of three and returns results[2]. That holds only while one event is
        // under way at a time.
        size_t done = ndk::getFinishedResults(input).size();
        EXPECT_TRUE(ndk::pushInputEvent(input, event));
        EXPECT_TRUE(ndk::waitForFinished(input, done + 1, WAIT_MS));
        std::vector<int> results = ndk::getFinishedResults(input);
        // -1 stands for an event that was not finished in time, distinct from the results 0 and 1.
        return results.size() > done ? results[done] : -1;
    }
    Texts heard()
    {
        // Touches are posted to the message queue, so they reach the listener only when this
        // thread runs it. Call it after push, which returns once the input thread has finished
        // with the event.
        CMessageQueue::getInstance()->runUntilIdle();
        return touchListener.log.take();
    }

    std::unique_ptr<MemoryScope> scope;
    CActivityDriver driver{&process_cmd};
    ANativeWindow* window = NULL;
    AInputQueue* input = NULL;
    RecordingServerListener serverListener;
    RecordingTouchListener touchListener;
};

AInputEvent* motion(int32_t action, std::vector<ndk::tagPointer> pointers)
{
    return ndk::createMotionEvent(action, pointers.data(), pointers.size());
}

int32_t withIndex(int32_t action, int32_t index)
{
    // The pointer index sits above the action's low eight bits: POINTER_UP is 6, and with index 1
    // it becomes 6 | 256 = 262.
    return action | (index << AMOTION_EVENT_ACTION_POINTER_INDEX_SHIFT);
}

} // namespace

TEST_F(TouchServerTest, InstancesLiveInTheirSlots)
{
    // Starting with screen 2 shows that a server is made only for the screen asked for, not for
    // the lower ones.
    CScreenTouchServer* two = CScreenTouchServer::getInstance(2);
    ASSERT_NE(nullptr, two);
    EXPECT_EQ(2u, two->getScreenIndex());
    EXPECT_EQ(1, Memory::getLiveCount("CScreenTouchServer")) << "slots 0 and 1 stay empty";
    EXPECT_EQ(two, CScreenTouchServer::getInstance(2));
    CScreenTouchServer::deleteInstance(1);
    // Deleting an empty slot, as above, or an index far past the table does nothing, so the live
    // count stays at 1.
    CScreenTouchServer::deleteInstance(5000);
    EXPECT_EQ(1, Memory::getLiveCount("CScreenTouchServer"));
    CScreenTouchServer* one = CScreenTouchServer::getInstance(1);
    CScreenTouchServer::deleteInstance(1);
    EXPECT_EQ(1, Memory::getLiveCount("CScreenTouchServer"));
    // A deleted slot can be filled again, and screen 2 keeps its server throughout, as checked
    // next.
    EXPECT_NE(nullptr, CScreenTouchServer::getInstance(1));
    (void)one;
    EXPECT_EQ(two, CScreenTouchServer::getInstance(2));
    EXPECT_EQ(std::wstring(L"127.0.0.1"), CScreenTouchServer::getInstance(0)->getSimulatorHost().str());
    EXPECT_EQ(6666u, CScreenTouchServer::getInstance(0)->getSimulatorPort());
    CScreenTouchServer::deleteInstance(CScreenTouchServer::ALL_INSTANCES);
    EXPECT_EQ(0, Memory::getLiveCount("CScreenTouchServer"));
}

TEST_F(TouchServerTest, ConcurrentGetInstanceAgreesOnEveryServer)
{
    const unsigned int screens = 24;
    // One row for each thread. A thread writes only to its own row, so the results need no lock,
    // and they are read after the joins.
    std::vector<std::vector<CScreenTouchServer*>> seen(4, std::vector<CScreenTouchServer*>(screens));
    std::vector<std::thread> threads;
    for (unsigned int t = 0; t < seen.size(); ++t) {
        threads.emplace_back([&seen, t, screens] {
            for (unsigned int i = 0; i < screens; ++i) {
                // Each thread walks the screens in its own order, so the array grows under all of them.
                unsigned int index = t % 2 == 0 ? i : screens - 1 - i;
                // Odd threads begin at screen 23 and even ones at screen 0, so growth and filling
                // of low slots overlap, and two threads may ask for the same missing server at
                // once.
                seen[t][index] = CScreenTouchServer::getInstance(index);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (unsigned int i = 0; i < screens; ++i) {
        for (unsigned int t = 1; t < seen.size(); ++t) {
            EXPECT_EQ(seen[0][i], seen[t][i]) << "screen " << i;
        }
        EXPECT_EQ(i, seen[0][i]->getScreenIndex());
    }
    // Exactly 24 servers may be alive: a thread that comes second for a screen must not leave a
    // spare server behind.
    EXPECT_EQ(static_cast<long>(screens), Memory::getLiveCount("CScreenTouchServer"));
    CScreenTouchServer::deleteInstance(CScreenTouchServer::ALL_INSTANCES);
}

TEST_F(TouchServerTest, MotionAndKeyEventsThroughTheInputQueue)
{
    CScreenTouchServer* server = start();
    // The cases run in order on one server and share its fingers: the press of finger 1 relies on
    // finger 0 being down from the first case, and the releases rely on the earlier presses.
    // Positions are cut toward zero, so 10.7 becomes 10 and -1.9 becomes -1. As the clock stands
    // still, an axis that moved is expected with 5000 and one that did not with 0.
    struct Case {
        const char* name;
        AInputEvent* event;
        // The result the input thread finishes the event with. Motion events are finished as 1
        // even when they cause no touch; the key and the unknown type as 0.
        int handled;
        Texts touches;
        Texts server;
    } cases[] = {
        {"down", motion(AMOTION_EVENT_ACTION_DOWN, {{0, 10.7f, 20.2f}}), 1, {"press 0 (10,20) v(0,0) @1000"}, {}},
        {"pointer down re-reports all; a tracked finger is not pressed again",
         motion(withIndex(AMOTION_EVENT_ACTION_POINTER_DOWN, 1), {{0, 10.0f, 20.0f}, {1, 300.0f, 200.0f}}), 1,
         {"press 1 (300,200) v(0,0) @1000"}, {}},
        {"move reports every pointer", motion(AMOTION_EVENT_ACTION_MOVE, {{0, 15.0f, 20.0f}, {1, 305.0f, 200.0f}}), 1,
         {"move 0 (15,20) v(5000,0) @1000", "move 1 (305,200) v(5000,0) @1000"}, {}},
        {"pointer up releases only the indexed pointer",
         motion(withIndex(AMOTION_EVENT_ACTION_POINTER_UP, 1), {{0, 15.0f, 20.0f}, {1, 310.0f, 200.0f}}), 1,
         {"release 1 (310,200) v(5000,0) @1000"}, {}},
        {"the other finger keeps moving", motion(AMOTION_EVENT_ACTION_MOVE, {{0, 20.0f, 20.0f}}), 1,
         {"move 0 (20,20) v(5000,0) @1000"}, {}},
        {"pointer up with an index past the pointers", motion(withIndex(AMOTION_EVENT_ACTION_POINTER_UP, 3), {{0, 1.0f, 1.0f}}), 1,
         {}, {}},
        {"up", motion(AMOTION_EVENT_ACTION_UP, {{0, 25.0f, 20.0f}}), 1, {"release 0 (25,20) v(5000,0) @1000"}, {}},
        {"down then cancel", motion(AMOTION_EVENT_ACTION_DOWN, {{3, -1.9f, 1.0f}}), 1, {"press 3 (-1,1) v(0,0) @1000"}, {}},
        {"cancel releases", motion(AMOTION_EVENT_ACTION_CANCEL, {{3, 2.0f, 2.0f}}), 1, {"release 3 (2,2) v(5000,5000) @1000"},
         {}},
        {"outside does nothing", motion(AMOTION_EVENT_ACTION_OUTSIDE, {{4, 1.0f, 1.0f}}), 1, {}, {}},
        {"a key goes to the host", ndk::createKeyEvent(19, AKEY_EVENT_ACTION_DOWN), 0, {}, {"key 19 0"}},
        {"an unknown event type", ndk::createInputEvent(9), 0, {}, {}},
    };
    for (const Case& c : cases) {
        // push comes first because it waits for the input thread to finish the event; only then
        // are its touches sure to be in the queue for heard() and its keys in the server log.
        EXPECT_EQ(c.handled, push(c.event)) << c.name;
        EXPECT_EQ(c.touches, heard()) << c.name;
        EXPECT_EQ(c.server, serverListener.log.take()) << c.name;
    }
    server->unInitialize();
}

TEST_F(TouchServerTest, InputLoggingNamesTheActionAndItsLowBits)
{
    CConfigParser::getInstance()->getSysInfo().inputLogging = true;
    CScreenTouchServer* server = start();
    // Capturing starts after start(), so that the lines of the start-up are left out and the
    // event's line is the first.
    CLog::startCapture();
    push(motion(withIndex(AMOTION_EVENT_ACTION_POINTER_UP, 1), {{0, 1.0f, 1.0f}, {1, 2.0f, 2.0f}}));
    std::vector<std::wstring> texts = textsOf(CLog::stopCapture());
    ASSERT_FALSE(texts.empty());
    // 262 is POINTER_UP, 6, with pointer index 1 shifted up by eight bits, that is 6 + 256. The
    // flags are the low bits alone, again 6.
    EXPECT_EQ(L"Pointer count 2, action 262, flags 6", texts[0]);
    server->unInitialize();
}

namespace {

// What the command callback saw.
std::vector<std::string> g_callbacks;

// Notes whether the record held a window and a saved state at the moment of the callback, which
// tells work done before it from work done after. TERM_WINDOW records "2 window" although the
// window is gone afterwards; SAVE_STATE records a plain "12" because the state was freed first.
void recordCommand(android_app* app, int32_t cmd)
{
    g_callbacks.push_back(std::to_string(cmd) + (app->window != NULL ? " window" : "")
                          + (app->savedState != NULL ? " saved" : ""));
}

} // namespace

TEST_F(TouchServerTest, ProcessCmdPreAndPostProcessing)
{
    // Runs on the test thread: the record's looper is this thread's; the callback is a recorder.
    CScreenTouchServer* server = CScreenTouchServer::getInstance(0);
    server->m_pListener = &serverListener;
    android_app* app = driver.getApp();
    // Attaching the input queue needs a looper that accepts descriptors without a callback, and
    // the checks below poll it from this same thread.
    app->looper = ALooper_prepare(ALOOPER_PREPARE_ALLOW_NON_CALLBACKS);
    app->onAppCmd = &recordCommand;
    const char saved[] = "state";

    // The cases run in order on one record, so a later row may need an earlier one: the second
    // detaches the queue that the first attached, and TERM_WINDOW clears the window that
    // INIT_WINDOW set. before prepares the record, check looks at it after the command, and the
    // other fields are the expected callback, host reports and log lines.
    struct Case {
        const char* name;
        int8_t cmd;
        std::function<void()> before;
        std::function<void()> check;
        std::string callback;
        Texts host;
        std::vector<std::wstring> logs;
    } cases[] = {
        {"input changed attaches the pending queue", APP_CMD_INPUT_CHANGED, [&] { app->pendingInputQueue = input; },
         [&] {
             EXPECT_EQ(input, app->inputQueue);
             // The event is never read. It stays pending, so that the next case can show that a
             // detached queue no longer wakes the looper.
             ndk::pushInputEvent(input, ndk::createKeyEvent(1, 0));
             void* data = NULL;
             EXPECT_EQ(LOOPER_ID_INPUT, ALooper_pollAll(0, NULL, NULL, &data));
             // The poll's data is the record's own poll source, which is how a loop finds the
             // function to run for a ready descriptor.
             EXPECT_EQ(&app->inputPollSource, data);
         },
         "0", {}, {L"APP_CMD_INPUT_CHANGED", L"Attaching input queue to looper"}},
        {"input changed detaches the old queue", APP_CMD_INPUT_CHANGED, [&] { app->pendingInputQueue = NULL; },
         [&] {
             EXPECT_EQ(nullptr, app->inputQueue);
             EXPECT_EQ(ALOOPER_POLL_TIMEOUT, ALooper_pollAll(0, NULL, NULL, NULL)) << "the queue still holds an event";
         },
         "0", {}, {L"APP_CMD_INPUT_CHANGED"}},
        {"init window takes the pending window", APP_CMD_INIT_WINDOW, [&] { app->pendingWindow = window; },
         [&] { EXPECT_EQ(window, app->window); }, "1 window", {}, {L"APP_CMD_INIT_WINDOW"}},
        {"term window clears the window after the callback", APP_CMD_TERM_WINDOW, [] {},
         [&] { EXPECT_EQ(nullptr, app->window); }, "2 window", {}, {L"APP_CMD_TERM_WINDOW"}},
        {"config changed refreshes the configuration", APP_CMD_CONFIG_CHANGED, [] {},
         [&] { EXPECT_EQ(1u, ndk::getConfigurationRefreshCount(app->config)); }, "8", {}, {L"APP_CMD_CONFIG_CHANGED"}},
        {"start", APP_CMD_START, [] {}, [&] { EXPECT_EQ(APP_CMD_START, app->activityState); }, "10", {"activity 1"},
         {L"activityState=10"}},
        {"resume frees the saved state after the callback", APP_CMD_RESUME,
         [&] { driver.setSavedState(saved, sizeof(saved)); },
         [&] {
             EXPECT_EQ(APP_CMD_RESUME, app->activityState);
             EXPECT_EQ(nullptr, app->savedState);
             // The size is reset along with the pointer, so the record never claims bytes that
             // were freed.
             EXPECT_EQ(0u, app->savedStateSize);
         },
         "11 saved", {"activity 3"}, {L"activityState=11"}},
        {"pause", APP_CMD_PAUSE, [] {}, [&] { EXPECT_EQ(APP_CMD_PAUSE, app->activityState); }, "13", {"activity 2"},
         {L"activityState=13"}},
        {"stop", APP_CMD_STOP, [] {}, [&] { EXPECT_EQ(APP_CMD_STOP, app->activityState); }, "14", {"activity 4"},
         {L"activityState=14"}},
        {"save state frees the saved state first and marks it saved", APP_CMD_SAVE_STATE,
         [&] { driver.setSavedState(saved, sizeof(saved)); },
         [&] {
             EXPECT_EQ(nullptr, app->savedState);
             EXPECT_EQ(1, app->stateSaved);
         },
         "12", {}, {L"APP_CMD_SAVE_STATE"}},
        {"an unused command only reaches the callback", APP_CMD_GAINED_FOCUS, [] {}, [] {}, "6", {}, {}},
        {"destroy", APP_CMD_DESTROY, [] {}, [&] { EXPECT_EQ(1, app->destroyRequested); }, "15", {}, {L"APP_CMD_DESTROY"}},
    };
    for (const Case& c : cases) {
        c.before();
        // The command has to be in the pipe first, because process_cmd reads it from there.
        ASSERT_TRUE(driver.writeCommand(c.cmd));
        g_callbacks.clear();
        CLog::startCapture();
        process_cmd(app, &app->cmdPollSource);
        // The capture ends before check runs, so nothing that check does can add to the lines
        // compared.
        std::vector<std::wstring> logs = textsOf(CLog::stopCapture());
        c.check();
        // The list must hold exactly one entry: the callback runs once for a command, also for one
        // that has no processing of its own.
        EXPECT_EQ((std::vector<std::string>{c.callback}), g_callbacks) << c.name;
        EXPECT_EQ(c.host, serverListener.log.take()) << c.name;
        EXPECT_EQ(c.logs, logs) << c.name;
    }

    // A failed read is logged and processed as command -1.
    int readEnd = app->msgread;
    // Reading from descriptor -1 fails at once, which stands in for a broken pipe without closing
    // the real one.
    app->msgread = -1;
    g_callbacks.clear();
    CLog::startCapture();
    process_cmd(app, &app->cmdPollSource);
    EXPECT_EQ((std::vector<std::wstring>{L"No data on command pipe!"}), textsOf(CLog::stopCapture()));
    EXPECT_EQ((std::vector<std::string>{"-1"}), g_callbacks);
    // The driver's record gets its own read end back before the fixture goes on to use and destroy
    // it.
    app->msgread = readEnd;

    app->looper = NULL;
    app->onAppCmd = NULL;
    // Takes the looper, the callback and the saved state off the record, so that nothing of this
    // test is left in it for the teardown.
    driver.setSavedState(NULL, 0);
}

TEST_F(TouchServerTest, InitializeReturnsOnlyOnceAWindowCame)
{
    CScreenTouchServer* server = prepare();
    // A window-created command without a window changes nothing.
    ASSERT_TRUE(driver.writeCommand(APP_CMD_INIT_WINDOW));
    // initialize blocks until a window comes, so it runs on another thread while this one plays
    // the activity.
    std::future<bool> initialized = std::async(std::launch::async, [server] { return server->initialize(); });
    // The start command follows the empty one through the pipe: once it is handled, so is the first.
    ASSERT_TRUE(driver.setActivityState(APP_CMD_START, WAIT_MS));
    // A wait of zero seconds only asks whether initialize has returned. It must not have, although
    // a window-created command was processed.
    EXPECT_EQ(std::future_status::timeout, initialized.wait_for(std::chrono::seconds(0)));
    EXPECT_EQ(nullptr, server->m_screenContext.pNativeWindow);

    ASSERT_TRUE(driver.postWindow(window));
    ASSERT_EQ(std::future_status::ready, initialized.wait_for(std::chrono::milliseconds(WAIT_MS)));
    EXPECT_TRUE(initialized.get());
    EXPECT_EQ(window, server->m_screenContext.pNativeWindow);
    EXPECT_EQ(nullptr, server->m_pSimulationClient.load());
    // The empty INIT_WINDOW left no report of its own; only the start and the real window show, in
    // the order sent.
    EXPECT_EQ((Texts{"activity 1", "window 1"}), serverListener.log.take());

    // Window terminated: reported, the record drops it, the context keeps it.
    ASSERT_TRUE(driver.setWindow(NULL, WAIT_MS));
    // The wait is on the log itself, so the test does not depend on the report being there when
    // setWindow returns.
    ASSERT_TRUE(serverListener.log.waitFor(1, WAIT_MS));
    EXPECT_EQ((Texts{"window 3"}), serverListener.log.take());
    EXPECT_EQ(window, server->m_screenContext.pNativeWindow);
    server->unInitialize();
    EXPECT_EQ(nullptr, server->m_screenContext.pNativeWindow) << "unInitialize resets the context";
}

TEST_F(TouchServerTest, InitializeFailsWithoutRecordOrWhenTheThreadEndsFirst)
{
    CLog::startCapture();
    // No application record has been set on this server, so there is nothing to run a thread on.
    // The capture around the call takes up what it logs.
    EXPECT_FALSE(CScreenTouchServer::getInstance(0)->initialize());
    CLog::stopCapture();

    CScreenTouchServer* server = prepare();
    // The request is written before the thread starts and is the first command it reads.
    // initialize then has to notice that the thread ended instead of waiting on for a window.
    ASSERT_TRUE(driver.requestDestroy());
    EXPECT_FALSE(server->initialize()) << "the destroy request ends the thread before any window";
    EXPECT_EQ((Texts{"destroy"}), serverListener.log.take());
    // Called after the failed start as well, since the thread did run and has to be joined.
    server->unInitialize();
}

TEST_F(TouchServerTest, OtherScreensNeverMakeASimulatorLink)
{
    CScreenTouchServer* one = CScreenTouchServer::getInstance(1);
    one->setAndroidApp(driver.getApp());
    // Simulation is asked for on purpose: initialize must switch it off again for a screen other
    // than 0 and make no client.
    one->m_bSimulation = true;
    // The glue's callbacks address screen 0, so the host gives screen 1 its window itself.
    one->m_screenContext.pNativeWindow = window;
    // The queued request lets the thread end at once. initialize still succeeds, unlike in the
    // test above, because the context already holds a window.
    ASSERT_TRUE(driver.requestDestroy());
    EXPECT_TRUE(one->initialize());
    EXPECT_FALSE(one->m_bSimulation);
    EXPECT_EQ(nullptr, one->m_pSimulationClient.load());
    EXPECT_EQ(0, Memory::getLiveCount("CSocketClient"));
    one->unInitialize();
    CLog::startCapture();
    // The call has no effect here other than its one warning; the captured lines must hold nothing
    // else.
    one->setWindowTransparency(true, CScreenTouchServer::RECEIVE_TOUCH_ALL);
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(CLog::LEVEL_WARNING, lines[0].level);
    EXPECT_EQ(L"Set Transparency operation is no effect in this environment.", lines[0].text);
}

TEST_F(TouchServerTest, ActivityStatesReachTheHost)
{
    CScreenTouchServer* server = start();
    const int8_t commands[] = {APP_CMD_START, APP_CMD_RESUME, APP_CMD_PAUSE, APP_CMD_STOP};
    for (int8_t cmd : commands) {
        // Waiting for each state before sending the next fixes the order of the four reports.
        ASSERT_TRUE(driver.setActivityState(cmd, WAIT_MS));
    }
    // setActivityState watches the record, whose state can change before the listener is called,
    // so the last report is waited for separately.
    ASSERT_TRUE(serverListener.log.waitFor(4, WAIT_MS));
    // The host's numbers do not follow the order of the commands: start is 1, resume 3, pause 2
    // and stop 4.
    EXPECT_EQ((Texts{"activity 1", "activity 3", "activity 2", "activity 4"}), serverListener.log.take());
    server->unInitialize();
}

TEST_F(TouchServerTest, UnInitializeEndsALiveThreadThatHoldsFingers)
{
    {
        CScreenTouchServer* server = start();
        push(motion(AMOTION_EVENT_ACTION_DOWN, {{0, 5.0f, 5.0f}}));
        push(motion(withIndex(AMOTION_EVENT_ACTION_POINTER_DOWN, 1), {{0, 5.0f, 5.0f}, {1, 9.0f, 9.0f}}));
        // Delivers the two presses and empties the log, so that the comparison after the restart
        // sees the move alone.
        heard();
        EXPECT_TRUE(server->isRunning());
        EXPECT_EQ(2, Memory::getLiveCount("CTimer")) << "two held fingers, two hold-repeat timers";
        // The thread waits in its looper without a time-out: unInitialize wakes and joins it.
        server->unInitialize();
        EXPECT_FALSE(server->isRunning());
        // The fingers were never lifted, so unInitialize itself has to end their hold-repeat
        // timers.
        EXPECT_EQ(0, Memory::getLiveCount("CTimer"));
        // The looper belonged to the thread that has just ended, so the record must not keep
        // pointing at it.
        EXPECT_EQ(nullptr, driver.getApp()->looper);

        // It can be started again on the same record; the input queue is attached again.
        server->m_screenContext.uiWidth = 800;
        // The size is set again because unInitialize resets the screen context. The window is
        // posted again for the same reason: initialize waits for a new one.
        server->m_screenContext.uiHeight = 480;
        EXPECT_TRUE(driver.postWindow(window));
        EXPECT_TRUE(server->initialize());
        // No press comes before this move since the restart. The expected line is still a plain
        // move, from the (9,9) where finger 1 was held: x changed by 3 and gets 5000, y did not
        // and gets 0.
        EXPECT_EQ(1, push(motion(AMOTION_EVENT_ACTION_MOVE, {{1, 12.0f, 9.0f}})));
        EXPECT_EQ((Texts{"move 1 (12,9) v(5000,0) @1000"}), heard());
        // Deleted while its thread still runs: the deletion stops and joins it first.
        CScreenTouchServer::deleteInstance(0);
        EXPECT_EQ(0, Memory::getLiveCount("CScreenTouchServer"));
    }
    CScreenTouchServer::deleteInstance(CScreenTouchServer::ALL_INSTANCES);
    CMessageQueue::getInstance()->clear();
}

TEST_F(TouchServerTest, DestroyRequestEndsTheLoop)
{
    CScreenTouchServer* server = start();
    ASSERT_TRUE(driver.requestDestroy());
    // The report comes from the input thread, so it is waited for before the log is compared.
    ASSERT_TRUE(serverListener.log.waitFor(1, WAIT_MS));
    EXPECT_EQ((Texts{"destroy"}), serverListener.log.take());
    // The loop has ended by itself, but the server still has to be wound up here before isRunning
    // is checked.
    server->unInitialize();
    EXPECT_FALSE(server->isRunning());
}
