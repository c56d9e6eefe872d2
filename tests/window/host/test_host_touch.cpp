// The host's touch side: start-up step 6 on a real input thread, a touch script played through
// the input queue with hold repeat on the manual clock, and script errors.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "host/touch/CHostTouch.h"
#include "tests/support/TouchSideFixture.h"
#include "tests/window/WindowTestSupport.h"
#include "tools/simtool/SimLink.h"

// The window tests link Hestra, android_stub and Fennow only; the host's touch side needs no
// more, so its one source is built into this test.
#include "host/touch/CHostTouch.cpp"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

typedef std::vector<std::string> Texts;

class HostTouchTest : public TouchSideFixture<CHostTouch> {
protected:
    // A test that wants touches recorded has to pass this to setTouchListener after startUp.
    // ScriptErrorsStopAtTheLineAndSayWhy never does, as it looks only at error texts and log
    // lines.
    RecordingTouchListener heard;
};

} // namespace

TEST_F(HostTouchTest, StartsTheServerAndPlaysAScript)
{
    CHostTouch::tagSettings settings;
    settings.uiWidth = 480;
    settings.uiHeight = 800;
    // With 180 degrees on a 480 x 800 screen, a script point (x,y) is heard as (480-x, 800-y).
    // Finger 0's press at 10 20 arrives as (470,780), and finger 1's move from x 100 to 130
    // arrives as 380 to 350.
    settings.iRotation = 180;
    ASSERT_TRUE(touch.startUp(settings));
    touch.setTouchListener(&heard);
    CScreenTouchServer* server = touch.getServer();
    ASSERT_EQ(CScreenTouchServer::getInstance(0), server);
    EXPECT_EQ(touch.getWindow(), server->m_screenContext.pNativeWindow);
    EXPECT_EQ(nullptr, server->m_pSimulationClient.load()) << "the link is off by default";

    // Finger 1 goes up before the wait, so the 600 ms pass with finger 0 alone held, and no hold
    // repeat of finger 1 may show up in the expected log.
    const String script(L"# two fingers, one held\n"
                        L"press 0 10 20\n"
                        L"press 1 100 200\n"
                        L"move 1 130 200\n"
                        L"release 1\n"
                        L"wait 600\n"
                        L"key 4 1\n"
                        L"release 0\n");
    // The script's wait runs through this callback: wait 600 takes the manual clock from 1000 to
    // 1600 and lets due timers fire on the way, which gives finger 0 its repeats at 1500 and 1600.
    // If the clock stood still, no repeat would come due.
    auto run = [](unsigned int ms) { CMessageQueue::getInstance()->advance(ms); };
    ASSERT_TRUE(touch.playScript(script, run));
    CMessageQueue::getInstance()->runUntilIdle();
    // Finger 0 is reported in the move without having moved, hence v(0,0). Finger 1 moved 30
    // pixels with no time passed since its press, and 5000 is expected for that axis, positive
    // although x fell from 380 to 350. The key line leaves no trace here; it shows only in the
    // counts.
    EXPECT_EQ((Texts{"press 0 (470,780) v(0,0) @1000", "press 1 (380,600) v(0,0) @1000",
                     "move 0 (470,780) v(0,0) @1000", "move 1 (350,600) v(5000,0) @1000",
                     "release 1 (350,600) v(5000,0) @1000",
                     "move 0 (470,780) v(0,0) @1500", "move 0 (470,780) v(0,0) @1600",
                     "release 0 (470,780) v(0,0) @1600"}),
              heard.log.take());
    CHostTouch::tagCounts counts = touch.getCounts();
    EXPECT_EQ(2u, counts.presses);
    // Four is made up of the script's one move, reported for two fingers, and the two hold repeats
    // of finger 0.
    EXPECT_EQ(4u, counts.moves) << "a move event reports every finger down";
    EXPECT_EQ(2u, counts.releases);
    EXPECT_EQ(1u, counts.keys);
    touch.shutDown();
    EXPECT_FALSE(touch.isStarted());
    EXPECT_EQ(nullptr, touch.getServer());
}

TEST_F(HostTouchTest, ScriptErrorsStopAtTheLineAndSayWhy)
{
    ASSERT_TRUE(touch.startUp(CHostTouch::tagSettings()));
    struct Case {
        const wchar_t* script;
        const wchar_t* error;
    } cases[] = {
        {L"jump 1 2 3", L"line 1: unknown command 'jump' (press, move, release, cancel, key or wait): jump 1 2 3"},
        {L"move 5 1 1", L"line 1: finger 5 is not down: move 5 1 1"},
        {L"# a tap\nrelease 5", L"line 2: finger 5 is not down: release 5"},
        {L"press 0 1", L"line 1: y is missing: press 0 1"},
        {L"press 0 x1 1", L"line 1: x is not a number ('x1'): press 0 x1 1"},
        {L"press 0 1 1\npress 0 2 2", L"line 2: finger 0 is down already: press 0 2 2"},
        {L"key 4 up", L"line 1: ACTION is not a number ('up'): key 4 up"},
        {L"wait -1", L"line 1: MS is negative: wait -1"},
    };
    for (const Case& c : cases) {
        CLog::startCapture();
        EXPECT_FALSE(touch.playScript(c.script, nullptr));
        std::vector<CLog::tagEntry> lines = CLog::stopCapture();
        ASSERT_FALSE(lines.empty());
        // Only the last captured entry is checked, so other lines may be logged before it, but the
        // error has to be the final one.
        EXPECT_EQ(CLog::LEVEL_ERROR, lines.back().level);
        EXPECT_EQ(String(c.error), touch.getScriptError());
        EXPECT_NE(std::wstring::npos, lines.back().text.find(c.error)) << lines.back().text;
        // A script that reads clears the error of the one before, so no text carries over into the
        // next case. cancel is accepted with no finger down: the refused script pressed none, even
        // where its first line was a good press.
        touch.playScript(L"cancel", nullptr);
        EXPECT_EQ(String(), touch.getScriptError());
        CMessageQueue::getInstance()->runUntilIdle();
    }
    // A file that cannot be read fails before there is a line to name, so this error has no line
    // number.
    EXPECT_FALSE(touch.playScriptFile(L"/nonexistent/touch.txt", nullptr));
    EXPECT_EQ(String(L"the file cannot be read"), touch.getScriptError());
}

TEST_F(HostTouchTest, AScriptWithABadLinePlaysNothing)
{
    ASSERT_TRUE(touch.startUp(CHostTouch::tagSettings()));
    touch.setTouchListener(&heard);
    EXPECT_FALSE(touch.playScript(L"press 0 10 20\nmove 0 30 20\nwait 100\nrelease 0\nrelease 0", nullptr));
    EXPECT_EQ(String(L"line 5: finger 0 is not down: release 0"), touch.getScriptError());
    CMessageQueue::getInstance()->runUntilIdle();
    EXPECT_TRUE(heard.log.take().empty());
    CHostTouch::tagCounts counts = touch.getCounts();
    EXPECT_EQ(0u, counts.presses + counts.moves + counts.releases);
    // The fingers a played script left down count for the next one.
    ASSERT_TRUE(touch.playScript(L"press 3 10 20", nullptr));
    EXPECT_FALSE(touch.playScript(L"press 3 10 20", nullptr));
    EXPECT_EQ(String(L"line 1: finger 3 is down already: press 3 10 20"), touch.getScriptError());
    // The refused press left finger 3 down just once, so a single release is accepted and no
    // finger stays held.
    EXPECT_TRUE(touch.playScript(L"release 3", nullptr));
    CMessageQueue::getInstance()->runUntilIdle();
}

TEST(HostTouchScript, CheckReadsEveryLineFromTheFingersDown)
{
    // The last four cases put numbers at their 32-bit limits and one past them: wait 4294967295
    // reads and 4294967296 does not, while ID and ACTION are signed and may be negative.
    struct Case {
        const wchar_t* script;
        // The fingers held before the script starts. The long list, 0 and 3 to 15, is 14 fingers:
        // pressing 1 and 2 reaches the limit of 16, and a press of finger 16 would be the 17th.
        std::vector<int32_t> down;
        const wchar_t* error; // "": it reads
    } cases[] = {
        {L"# nothing but a comment\n\n", {}, L""},
        {L"release 3\npress 3 1 1\nrelease 3", {3}, L""},
        {L"release 3", {}, L"line 1: finger 3 is not down: release 3"},
        {L"cancel\nmove 3 1 1", {3}, L"line 2: finger 3 is not down: move 3 1 1"},
        {L"press 1 0 0\npress 2 0 0", {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, L""},
        {L"press 1 0 0\npress 2 0 0\npress 16 0 0", {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         L"line 3: more than 16 fingers: press 16 0 0"},
        {L"press -2147483648 -2147483648 2147483647\nkey 2147483647 -2147483648\nwait 4294967295", {}, L""},
        {L"press 2147483648 0 0", {}, L"line 1: ID is outside -2147483648 to 2147483647 (2147483648): press 2147483648 0 0"},
        {L"key 4 -2147483649", {}, L"line 1: ACTION is outside -2147483648 to 2147483647 (-2147483649): key 4 -2147483649"},
        {L"wait 4294967296", {}, L"line 1: MS is above 4294967295 (4294967296): wait 4294967296"},
    };
    for (const Case& c : cases) {
        // Filled beforehand, so that a case expecting no error also proves that checkScript clears
        // the text on success.
        String error(L"left over");
        EXPECT_EQ(c.error[0] == L'\0', CHostTouch::checkScript(c.script, c.down, error)) << String(c.script).toUTF8();
        EXPECT_EQ(String(c.error), error) << String(c.script).toUTF8();
    }
}

TEST_F(HostTouchTest, ToolFingersStillDownAreCancelled)
{
    simtool::SimLinkServer tool;
    ASSERT_TRUE(tool.listen(0));
    // The tool listens on port 0, which lets the system pick a free port. The number is known only
    // after listen and has to be in the configuration before startUp, because the host is the side
    // that connects.
    CConfigParser::getInstance()->getInputInfo().simulatorLinkPort = tool.port();
    CHostTouch::tagSettings settings;
    settings.bSimulation = true;
    ASSERT_TRUE(touch.startUp(settings));
    ASSERT_TRUE(tool.accept(10000));
    touch.setTouchListener(&heard);
    ASSERT_TRUE(tool.sendTouch(1, simtool::TOUCH_PRESS, 10, 20));
    ASSERT_TRUE(tool.sendTouch(2, simtool::TOUCH_PRESS, 30, 40));
    ASSERT_TRUE(tool.sendTouch(2, simtool::TOUCH_RELEASE, 30, 40));
    // The link's thread posts them; this thread runs the loop.
    for (int i = 0; i < 1000 && heard.log.peek().size() < 3; ++i) {
        CMessageQueue::getInstance()->runUntilIdle();
        // A thousand rounds of 10 ms bound the wait to about ten seconds. The loop peeks at the
        // log instead of taking it, so the three touches are still there for the comparison below.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ((Texts{"press 1 (10,20) v(0,0) @1000", "press 2 (30,40) v(0,0) @1000", "release 2 (30,40) v(0,0) @1000"}),
              heard.log.take());

    // Finger 1 is still down: the link drops, the host releases it once.
    EXPECT_EQ(1u, touch.cancelToolTouches());
    // The first call has already released finger 1, so nothing is left to cancel. Finger 2 counts
    // in neither call because the tool released it itself.
    EXPECT_EQ(0u, touch.cancelToolTouches());
    CMessageQueue::getInstance()->runUntilIdle();
    EXPECT_EQ((Texts{"release 1 (10,20) v(0,0) @1000"}), heard.log.take());
    touch.setTouchListener(NULL);
}
