// The road of one touch through tavrel-sim's touch side: a touch and a key injected by the
// simulator tool (its own server code) reach the host's listeners on the framework thread, and
// the shipped gesture played through the input queue gives its press, moves, hold repeats and
// releases on the manual clock.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "tests/support/TouchSideFixture.h"
#include "tests/window/WindowTestSupport.h"
#include "tools/simtool/SimLink.h"

// tavrel-sim's host side of the keys is one source; it is built into this test.
#include "apps/tavrel-sim/SimTouchHost.cpp"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

typedef std::vector<std::string> Texts;

const unsigned int WAIT_MS = 10000; // bound of every wait for another thread

// Hears touches and keys, noting whether each came on the framework thread (the one that
// runs the loop in the test).
class FrameworkThreadListener : public IScreenTouchListener, public IHostKeyListener {
public:
    FrameworkThreadListener() : m_testThread(std::this_thread::get_id()) {}
    void onTouchPress(const CCursor& c) override { add(describe(c)); }
    void onTouchMove(const CCursor& c) override { add(describe(c)); }
    void onTouchRelease(const CCursor& c) override { add(describe(c)); }
    void onKey(int code, int status) override { add("key " + std::to_string(code) + " " + std::to_string(status)); }
    EventLog log;

private:
    void add(const std::string& text)
    {
        bool framework = CMessageQueue::getInstance()->isFrameworkThread() && std::this_thread::get_id() == m_testThread;
        log.add(text + (framework ? "" : " (off the framework thread)"));
    }
    std::thread::id m_testThread;
};

class TouchRoadTest : public TouchSideFixture<CSimTouchHost> {
protected:
    // Runs the framework loop on this thread until the log holds count events or WAIT_MS passed.
    static void runLoopUntil(EventLog& log, size_t count)
    {
        std::thread waiter([&log, count] {
            log.waitFor(count, WAIT_MS);
            CMessageQueue::getInstance()->quit();
        });
        CMessageQueue::getInstance()->run();
        waiter.join();
    }

    // tavrel-sim's configuration in the source tree; "" when ctest did not say where that is.
    static std::string configFolder()
    {
        const char* source = getenv("TAVREL_SOURCE_DIR");
        return source != NULL && source[0] != '\0' ? std::string(source) + "/apps/tavrel-sim/config" : std::string();
    }
};

} // namespace

TEST_F(TouchRoadTest, ToolTouchAndKeyReachTheListenersOnTheFrameworkThread)
{
    simtool::SimLinkServer tool;
    ASSERT_TRUE(tool.listen(0));
    CConfigParser::getInstance()->getInputInfo().simulatorLinkPort = tool.port();
    CHostTouch::tagSettings settings;
    settings.iRotation = 180; // the tool's touches go through step 6's rotation too
    settings.bSimulation = true;
    ASSERT_TRUE(touch.startUp(settings));
    EXPECT_EQ(tool.port(), touch.getServer()->getSimulatorPort());
    ASSERT_TRUE(tool.accept(WAIT_MS)) << "the link did not connect";

    FrameworkThreadListener heard;
    touch.setTouchListener(&heard);
    touch.setKeyListener(&heard);
    ASSERT_TRUE(tool.sendTouch(3, simtool::TOUCH_PRESS, 100, 50));
    ASSERT_TRUE(tool.sendTouch(3, simtool::TOUCH_RELEASE, 100, 50));
    ASSERT_TRUE(tool.sendKey(7, 1));
    runLoopUntil(heard.log, 3);

    EXPECT_EQ((Texts{"press 3 (700,430) v(0,0) @1000", "release 3 (700,430) v(0,0) @1000", "key 7 1"}),
              heard.log.take());
    CHostTouch::tagCounts counts = touch.getCounts();
    EXPECT_EQ(1u, counts.presses);
    EXPECT_EQ(0u, counts.moves);
    EXPECT_EQ(1u, counts.releases);
    EXPECT_EQ(1u, counts.keys);
    touch.setTouchListener(NULL);
    touch.setKeyListener(NULL);
}

TEST_F(TouchRoadTest, ShippedGesturePlaysTapDragAndLongPress)
{
    const std::string config = configFolder();
    ASSERT_FALSE(config.empty()) << "TAVREL_SOURCE_DIR is not set";
    ASSERT_TRUE(CConfigParser::getInstance()->loadFromFile(String::convertFromMBCS((config + "/touch/touch.ini").c_str())));
    ASSERT_TRUE(touch.startUp(CHostTouch::tagSettings()));
    RecordingTouchListener heard;
    touch.setTouchListener(&heard);
    auto wait = [](unsigned int ms) { CMessageQueue::getInstance()->advance(ms); };
    ASSERT_TRUE(touch.playScriptFile(String::convertFromMBCS((config + "/touch/gesture.txt").c_str()), wait));
    CMessageQueue::getInstance()->runUntilIdle();
    touch.setTouchListener(NULL);

    EXPECT_EQ((Texts{// the tap
                     "press 0 (120,240) v(0,0) @1000", "release 0 (120,240) v(0,0) @1090",
                     // the drag: speeds over the last 100 ms of points
                     "press 0 (200,300) v(0,0) @1500", "move 0 (240,300) v(2000,0) @1520",
                     "move 0 (280,302) v(2000,50) @1540", "move 0 (320,304) v(2000,66) @1560",
                     "move 0 (360,304) v(2000,50) @1580", "release 0 (360,304) v(1600,40) @1600",
                     // the long press: hold repeat 500 ms after the press, then every 100 ms
                     "press 0 (600,200) v(0,0) @2000", "move 0 (600,200) v(0,0) @2500",
                     "move 0 (600,200) v(0,0) @2600", "move 0 (600,200) v(0,0) @2700",
                     "move 0 (600,200) v(0,0) @2800", "release 0 (600,200) v(0,0) @2850"}),
              heard.log.take());
}
