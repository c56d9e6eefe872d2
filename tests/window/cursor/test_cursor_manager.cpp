// The cursor manager: rotation and scale, speeds of a track, press/move/release reports,
// hold repeat on the manual clock, the touch message and the input-logging texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "containers/Array2.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "tests/support/LeakCheck.h"
#include "tests/window/WindowTestSupport.h"
#include "window/CCursorManager.h"
#include "window/CMsgScreenTouch.h"
#include "window/CScreenTouchServer.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// Drives a cursor manager directly and compares the texts its reports leave behind. The fixture
// joins the manager to a server whose listener posts touch messages to the queue, so a report is
// heard only after the queue has run, which heard() does before it takes the texts. The clock
// starts at 1000 ms and moves only when a test advances it, which makes repeats and stamps exact.
// Tests with a MemoryScope release their cursors and drain the queue before it closes.
typedef std::vector<std::string> Texts;

class CursorManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CConfigParser::getInstance()->resetDefaults();
        TouchInfo& touch = CConfigParser::getInstance()->getTouchInfo();
        // The expected figures below rest on these values: a hold survives moves of up to 10 px,
        // repeats after 500 ms and then every 100 ms, and speeds are taken over 100 ms and capped
        // at 5000.
        touch.moveThreshold = 10;
        touch.repeatFirstDelay = 500;
        touch.repeatDelay = 100;
        touch.speedWindow = 100;
        touch.maxSpeed = 5000;
        CTime::useManualClock(1000);
        queue()->clear();
        context.uiWidth = 800;
        context.uiHeight = 480;
        server.m_pListener = &serverListener;
        manager.setOwner(&server, &context);
        manager.m_pListener = &touchListener;
        manager.m_bEnabled = true;
    }
    void TearDown() override
    {
        // Ends the repeat timers before the queue is cleared, so no timer is left to post into it.
        manager.unInitialize();
        queue()->clear();
        CTime::useSystemClock();
        CConfigParser::getInstance()->resetDefaults();
    }
    static CMessageQueue* queue() { return CMessageQueue::getInstance(); }
    // Runs the posted messages and returns what the touch listener heard.
    Texts heard()
    {
        queue()->runUntilIdle();
        return touchListener.log.take();
    }

    // Members are destroyed in reverse order, so the manager goes before the context, server and
    // listeners whose addresses it was given.
    RecordingServerListener serverListener;
    RecordingTouchListener touchListener;
    CScreenTouchServer server{7};
    tagScreenContext context;
    CCursorManager manager;
};

struct Point {
    int x;
    int y;
};

} // namespace

// The centre of the 800 x 480 screen is (400,240). At 90 degrees x becomes 400 + (y - 240) and y
// becomes 240 - (x - 400), so (100,50) gives (210,540). Results are not clipped to the screen: 270
// degrees gives y = -60. The scale is applied last, so 180 degrees turns (100,50) into (700,430),
// and factors 0.5 and 2 make that (350,860).
TEST_F(CursorManagerTest, ConvertsRotationAboutTheCentreThenScale)
{
    struct Case {
        const char* name;
        int rotation;
        float sx, sy;
        Point in, out;
    } cases[] = {
        {"0 keeps", 0, 1.0f, 1.0f, {12, 34}, {12, 34}},
        {"90 maps the origin", 90, 1.0f, 1.0f, {0, 0}, {160, 640}},
        {"90", 90, 1.0f, 1.0f, {100, 50}, {210, 540}},
        {"180", 180, 1.0f, 1.0f, {100, 50}, {700, 430}},
        {"270", 270, 1.0f, 1.0f, {100, 50}, {590, -60}},
        {"another angle keeps", 45, 1.0f, 1.0f, {100, 50}, {100, 50}},
        {"scale after rotation", 180, 0.5f, 2.0f, {100, 50}, {350, 860}},
        {"scale truncates toward zero", 0, 1.5f, 1.5f, {-3, 3}, {-4, 4}},
        {"a factor within 1e-4 of 1 is no scale", 0, 1.00005f, 1.0f, {20000, 1}, {20000, 1}},
        {"a factor 1e-4 from 1 scales", 0, 1.0001f, 1.0f, {20000, 1}, {20002, 1}},
    };
    for (const Case& c : cases) {
        manager.m_iRotation = c.rotation;
        manager.setScreenScale(c.sx, c.sy);
        int x = c.in.x;
        int y = c.in.y;
        manager.convertCoordinate(x, y);
        EXPECT_EQ(c.out.x, x) << c.name;
        EXPECT_EQ(c.out.y, y) << c.name;
    }
    // This manager never gets setOwner. Without the context's screen size there is no centre to
    // turn about, and the scale is skipped as well.
    CCursorManager alone;
    alone.m_iRotation = 90;
    alone.setScreenScale(2.0f, 2.0f);
    int x = 5;
    int y = 6;
    alone.convertCoordinate(x, y);
    EXPECT_EQ(5, x) << "without a context nothing changes";
    EXPECT_EQ(6, y);
}

// A speed is the distance from the oldest kept point to the newest, without sign, in pixels per
// second: 5 px in 10 ms is 500. With points at 0, 60 and 120 ms the first is older than the 100 ms
// window, so 6 px over the remaining 60 ms gives 100. Two points always stay, so 10 px in 1000 ms
// still gives 10. The wrapped stamps 0xFFFFFFFB and 5 are 10 ms apart in unsigned arithmetic.
TEST_F(CursorManagerTest, TrackSpeedsFollowTheWindowAndTheCap)
{
    struct Step {
        int x, y;
        unsigned int t;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int xSpeed, ySpeed;
        unsigned int points;
    } cases[] = {
        {"one point", {{5, 5, 0}}, 0, 0, 1},
        {"5 px in 10 ms", {{0, 0, 0}, {5, 0, 10}}, 500, 0, 2},
        {"direction does not matter", {{10, 20, 0}, {0, 0, 10}}, 1000, 2000, 2},
        {"capped", {{0, 0, 0}, {100, 0, 10}}, 5000, 0, 2},
        {"same millisecond gives the cap", {{0, 0, 100}, {5, 0, 100}}, 5000, 0, 2},
        // The window drops the oldest, leaving two points of one millisecond: y does not move,
        // so its speed stays what it was.
        {"same millisecond keeps the other speed", {{0, 0, 0}, {0, 5, 500}, {7, 5, 500}}, 5000, 10, 2},
        {"the two newest stay outside the window", {{0, 0, 0}, {10, 0, 1000}}, 10, 0, 2},
        {"the window drops older points", {{0, 0, 0}, {0, 0, 60}, {6, 0, 120}}, 100, 0, 2},
        {"wrapping tick count", {{0, 0, 0xFFFFFFFBu}, {5, 0, 5}}, 500, 0, 2},
    };
    for (const Case& c : cases) {
        CCursorManager::tagCursorTrack track(0, 0);
        for (const Step& s : c.steps) {
            ASSERT_TRUE(track.addCursorPoint(s.x, s.y, s.t)) << c.name;
        }
        EXPECT_EQ(c.xSpeed, track.iXSpeed) << c.name;
        EXPECT_EQ(c.ySpeed, track.iYSpeed) << c.name;
        EXPECT_EQ(c.points, track.lstPoint.getCount()) << c.name;
    }
}

TEST_F(CursorManagerTest, TrackKeepsAtMostOneHundredPointsTruncatedTo16Bits)
{
    MemoryScope scope;
    {
        // The inner block destroys the track before the scope checks, so the points it still holds
        // must be freed with it.
        CCursorManager::tagCursorTrack track(0, 0);
        for (int i = 0; i < 150; ++i) {
            // All points share one stamp, so the time window drops none and only the limit of 100
            // does: of x = 0 to 149, the values 50 to 149 remain.
            track.addCursorPoint(i, 70000, 5);
        }
        EXPECT_EQ(100u, track.lstPoint.getCount());
        EXPECT_EQ(50, track.lstPoint.getFirst()->x);
        EXPECT_EQ(4464, track.lstPoint.getLast()->y); // 70000 - 65536
    }
}

TEST_F(CursorManagerTest, PressMoveReleaseSequences)
{
    // RELEASE_AT brings a final point, which joins the track and its speeds. RELEASE brings only
    // an id and a time, so the report uses the last point kept, and the x and y of such a step are
    // ignored.
    enum Op { PRESS, MOVE, RELEASE_AT, RELEASE, DISABLE };
    struct Step {
        Op op;
        unsigned int id;
        int x, y;
        unsigned int t;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Texts reports;
    } cases[] = {
        {"press, move, release at a point",
         {{PRESS, 1, 10, 20, 100}, {MOVE, 1, 15, 20, 110}, {RELEASE_AT, 1, 15, 30, 120}},
         {"press 1 (10,20) v(0,0) @100", "move 1 (15,20) v(500,0) @110", "release 1 (15,30) v(250,500) @120"}},
        {"a second press reports nothing and keeps the first track",
         {{PRESS, 2, 10, 20, 100}, {PRESS, 2, 99, 99, 105}, {RELEASE, 2, 0, 0, 106}},
         {"press 2 (10,20) v(0,0) @100", "release 2 (10,20) v(0,0) @106"}},
        {"moves and releases without a track report nothing",
         {{MOVE, 3, 1, 1, 100}, {RELEASE_AT, 3, 1, 1, 101}, {RELEASE, 3, 0, 0, 102}},
         {}},
        {"a release reports the last point truncated to 16 bits",
         {{PRESS, 4, 70000, -70000, 100}, {RELEASE, 4, 0, 0, 130}},
         {"press 4 (70000,-70000) v(0,0) @100", "release 4 (4464,-4464) v(0,0) @130"}},
        {"disabled: the press is ignored, so nothing follows",
         {{DISABLE, 0, 0, 0, 0}, {PRESS, 5, 1, 1, 100}, {MOVE, 5, 2, 2, 110}, {RELEASE_AT, 5, 3, 3, 120}},
         {}},
        {"time 0 is the clock's tick count",
         {{PRESS, 6, 1, 2, 0}, {RELEASE, 6, 0, 0, 0}},
         {"press 6 (1,2) v(0,0) @1000", "release 6 (1,2) v(0,0) @1000"}},
        {"two fingers are tracked apart",
         {{PRESS, 7, 0, 0, 100}, {PRESS, 8, 50, 50, 100}, {MOVE, 8, 60, 50, 110}, {RELEASE, 7, 0, 0, 120},
          {MOVE, 8, 70, 50, 120}},
         {"press 7 (0,0) v(0,0) @100", "press 8 (50,50) v(0,0) @100", "move 8 (60,50) v(1000,0) @110",
          "release 7 (0,0) v(0,0) @120", "move 8 (70,50) v(1000,0) @120"}},
    };
    // The stamps in the steps are only arguments; the clock stays at 1000, so no hold repeat falls
    // due among the reports.
    for (const Case& c : cases) {
        MemoryScope scope;
        // Undoes the DISABLE step of an earlier case.
        manager.m_bEnabled = true;
        for (const Step& s : c.steps) {
            switch (s.op) {
            case PRESS:
                manager.addCursor(s.id, s.x, s.y, s.t);
                break;
            case MOVE:
                manager.updateCursor(s.id, s.x, s.y, s.t);
                break;
            case RELEASE_AT:
                manager.removeCursor(s.id, s.x, s.y, s.t);
                break;
            case RELEASE:
                manager.removeCursor(s.id, s.t);
                break;
            case DISABLE:
                manager.m_bEnabled = false;
                break;
            }
        }
        EXPECT_EQ(c.reports, heard()) << c.name;
        // Releases the fingers a case left down, such as finger 8 in the last one. For ids no
        // longer tracked this does nothing.
        for (const Step& s : c.steps) {
            manager.removeCursor(s.id, 1);
        }
        // Runs the messages of that clean-up, which frees them before the scope closes and keeps
        // their texts out of the next case.
        heard();
    }
}

TEST_F(CursorManagerTest, ReleasesEveryTrackedIdNotListed)
{
    MemoryScope scope;
    for (unsigned int id = 1; id <= 4; ++id) {
        manager.addCursor(id, static_cast<int>(id), 0, 100);
    }
    heard();
    Array2<unsigned int> keep;
    keep.addItem(2);
    keep.addItem(4);
    // Id 9 was never pressed: listing it must neither fail nor create a track.
    keep.addItem(9);
    // No stamp is passed here, so the releases carry the clock's 1000 and not the 100 of the
    // presses.
    manager.removeCursor(keep);
    EXPECT_EQ((Texts{"release 1 (1,0) v(0,0) @1000", "release 3 (3,0) v(0,0) @1000"}), heard());
    EXPECT_FALSE(manager.isExist(1));
    EXPECT_TRUE(manager.isExist(2));
    EXPECT_TRUE(manager.isExist(4));
    manager.removeCursor(2, 0);
    manager.removeCursor(4, 0);
    heard();
}

TEST_F(CursorManagerTest, NoMessageWithoutTheServersListener)
{
    MemoryScope scope;
    // With nobody to take a message, press and release must leave none behind, which the scope
    // checks.
    server.m_pListener = NULL;
    manager.addCursor(1, 5, 5, 100);
    manager.removeCursor(1, 200);
    EXPECT_EQ(0, serverListener.posted.load());
    EXPECT_TRUE(heard().empty());
    EXPECT_FALSE(manager.isExist(1)) << "the track still comes and goes";
}

TEST_F(CursorManagerTest, HoldRepeatFirstAfterTheFirstDelayThenEveryRepeatDelay)
{
    MemoryScope scope;
    manager.addCursor(1, 100, 100, 0); // at 1000
    EXPECT_EQ((Texts{"press 1 (100,100) v(0,0) @1000"}), heard());
    // One millisecond short of the first delay, so the next step of 1 ms must bring the repeat at
    // exactly 1500.
    queue()->advance(499);
    EXPECT_TRUE(heard().empty());
    queue()->advance(1);
    EXPECT_EQ((Texts{"move 1 (100,100) v(0,0) @1500"}), heard());
    // 200 ms hold two repeat delays, and each tick makes its own report with its own stamp.
    queue()->advance(200);
    EXPECT_EQ((Texts{"move 1 (100,100) v(0,0) @1600", "move 1 (100,100) v(0,0) @1700"}), heard());

    // A move within the threshold keeps the repeat, which then reports the last point.
    manager.updateCursor(1, 108, 92, 0);
    // 8 px over the 700 ms since the press is 11.4, cut to 11. The press is still the previous
    // point, which shows that repeats add none to the track.
    EXPECT_EQ((Texts{"move 1 (108,92) v(11,11) @1700"}), heard());
    queue()->advance(100);
    // A repeat reports speed 0 whatever the last move's speed was.
    EXPECT_EQ((Texts{"move 1 (108,92) v(0,0) @1800"}), heard());

    // Beyond the threshold the repeat ends for good.
    manager.updateCursor(1, 111, 92, 0);
    // x is now 11 px from the press at 100 but only 3 px from the last point, so the threshold is
    // measured from the press. The call discards this move's own report.
    heard();
    queue()->advance(2000);
    EXPECT_TRUE(heard().empty());
    manager.removeCursor(1, 0);
    heard();
}

TEST_F(CursorManagerTest, HoldRepeatEndsWithTheReleaseAndWithUnInitialize)
{
    MemoryScope scope;
    manager.addCursor(1, 0, 0, 0);
    manager.addCursor(2, 0, 0, 0);
    // Finger 1 goes before its first delay is over, so only finger 2 repeats at 1500.
    manager.removeCursor(1, 0);
    heard();
    queue()->advance(500);
    EXPECT_EQ((Texts{"move 2 (0,0) v(0,0) @1500"}), heard());
    // Stops the repeat of a finger that is still down. Its track remains, so the later release is
    // still reported, at 1000 + 500 + 1000 = 2500.
    manager.unInitialize();
    EXPECT_EQ(0, Memory::getLiveCount("CTimer"));
    queue()->advance(1000);
    EXPECT_TRUE(heard().empty());
    EXPECT_TRUE(manager.isExist(2)) << "tracks stay";
    manager.removeCursor(2, 0);
    EXPECT_EQ((Texts{"release 2 (0,0) v(0,0) @2500"}), heard());
}

TEST_F(CursorManagerTest, ReleaseCancelsATickThatIsAlreadyDue)
{
    // The release deletes the timer while its tick may be waiting for the manager's lock: the
    // stale tick finds no timer and reports nothing.
    MemoryScope scope;
    manager.addCursor(1, 0, 0, 0);
    heard();
    // Unlike the queue's advance, this moves the clock without running anything, which leaves the
    // tick pending when the release comes.
    CTime::advanceClock(500); // the tick is due but not yet queued
    manager.removeCursor(1, 0);
    queue()->runUntilIdle();
    EXPECT_EQ((Texts{"release 1 (0,0) v(0,0) @1500"}), touchListener.log.take());
}

TEST_F(CursorManagerTest, MessageCarriesItsCursorAndRunsByType)
{
    MemoryScope scope;
    CCursor none;
    EXPECT_EQ("none 0 (-1,-1) v(0,0) @0", describe(none));
    struct Case {
        int type;
        IScreenTouchListener* listener;
        Texts heard;
    } cases[] = {
        {CCursor::TYPE_PRESS, &touchListener, {"press 3 (1,2) v(4,5) @6"}},
        {CCursor::TYPE_MOVE, &touchListener, {"move 3 (1,2) v(4,5) @6"}},
        {CCursor::TYPE_RELEASE, &touchListener, {"release 3 (1,2) v(4,5) @6"}},
        {CCursor::TYPE_NONE, &touchListener, {}},
        {CCursor::TYPE_PRESS, NULL, {}},
    };
    for (const Case& c : cases) {
        // The arguments are id, x, y, the two speeds, type and time, which the expected text shows
        // as "3 (1,2) v(4,5) @6".
        CCursor cursor(3, 1, 2, 4, 5, c.type, 6);
        CMsgScreenTouch* message = new CMsgScreenTouch(c.listener, cursor);
        ASSERT_NE(nullptr, message);
        EXPECT_EQ(1, Memory::getLiveCount("CMsgScreenTouch"));
        EXPECT_EQ(2u, message->getMessageType());
        EXPECT_EQ(2u, message->getPriority());
        cursor.m_iX = 99; // the message keeps its own copy
        // The queue owns the message from here and frees it once it has run, so the pointer must
        // not be used again. That also holds for the cases where no listener is called, and the
        // live count of 1 in the next case depends on it.
        ASSERT_TRUE(queue()->post(message));
        EXPECT_EQ(c.heard, heard());
    }
}

TEST_F(CursorManagerTest, InputLoggingPrints32BitStampsWhole)
{
    CConfigParser::getInstance()->getSysInfo().inputLogging = true;
    CLog::startCapture();
    // The largest 32-bit stamp shows a signed conversion at once: it would print as -1 instead of
    // 4294967295.
    manager.addCursor(3, 10, 20, 0xFFFFFFFFu);
    // The same point in the same millisecond: neither coordinate moved, so both speeds stay 0 and
    // do not jump to the cap.
    manager.updateCursor(3, 10, 20, 0xFFFFFFFFu);
    manager.removeCursor(3, 0xFFFFFFFFu);
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    CConfigParser::getInstance()->getSysInfo().inputLogging = false;
    // Only the log lines matter here, but the three posted messages still have to be run and
    // freed.
    heard();
    std::vector<std::wstring> texts;
    for (const CLog::tagEntry& line : lines) {
        EXPECT_EQ(L"Tavrel", line.tag);
        EXPECT_EQ(CLog::LEVEL_DEBUG, line.level);
        texts.push_back(line.text);
    }
    EXPECT_EQ((std::vector<std::wstring>{
                  L"CCursorManager::addCursor: id=3, x=10, y=20, timeStamp=4294967295.",
                  L"CCursorManager::updateCursor: id=3, x=10, y=20, XSpeed=0, YSpeed=0, timeStamp=4294967295.",
                  L"CCursorManager::removeCursor: id=3, x=10, y=20, XSpeed=0, YSpeed=0, timeStamp=4294967295.",
              }),
              texts);
}
