// CTime: date arithmetic, and the manual clock behind ticks, sleeps and the current time.
#include <gtest/gtest.h>

#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"

using namespace Tavrel;

// Builds CTime values from calendar fields and from seconds since 1970 and compares the two, then
// checks month shifts and the manual clock. That clock is process-wide static state: once switched
// on it moves when a test sleeps, so the last test can predict exact ticks. It has to switch the
// system clock back on before it ends.
TEST(Time, TotalSecondsRoundTripThroughTheCalendar)
{
    struct Case {
        int y, mo, d, h, mi, s;
        long long total;
    };
    const Case cases[] = {
        {1970, 1, 1, 0, 0, 0, 0},
        {1969, 12, 31, 23, 59, 59, -1},
        {2000, 2, 29, 12, 0, 0, 951825600LL},
        {2018, 8, 18, 0, 0, 0, 1534550400LL},
        {2100, 3, 1, 0, 0, 1, 4107542401LL},
    };
    for (const Case& c : cases) {
        CTime t(c.y, c.mo, c.d, c.h, c.mi, c.s, 0);
        EXPECT_EQ(t.getTotalSeconds(), c.total) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(CTime(c.total), t) << c.total;
    }
    // Milliseconds take part in equality, though the total in seconds is the same for both.
    EXPECT_NE(CTime(2018, 8, 18, 0, 0, 0, 0), CTime(2018, 8, 18, 0, 0, 0, 1));
    EXPECT_EQ(CTime(), CTime(0LL));
}

TEST(Time, AddMonthsKeepsTheDayWithinTheNewMonth)
{
    struct Case {
        CTime from;
        int months;
        CTime to;
    };
    // A day past the end of the new month drops to its last day: 31 January plus 1 month gives 29
    // February 2024. Month 12 plus 13 carries over two year ends to January 2025.
    const Case cases[] = {
        {CTime(2024, 1, 31, 8, 0, 0, 0), 1, CTime(2024, 2, 29, 8, 0, 0, 0)},
        {CTime(2023, 11, 30, 0, 0, 0, 0), 3, CTime(2024, 2, 29, 0, 0, 0, 0)},
        {CTime(2023, 3, 31, 0, 0, 0, 0), -1, CTime(2023, 2, 28, 0, 0, 0, 0)},
        {CTime(2023, 12, 15, 0, 0, 0, 0), 13, CTime(2025, 1, 15, 0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        CTime t = c.from;
        t.addMonths(c.months);
        EXPECT_EQ(t, c.to) << c.months;
    }
}

TEST(Time, TheManualClockDrivesTicksSleepsAndTheCurrentTime)
{
    CTime::useManualClock(0xFFFFFFFFull - 4); // the 32-bit tick count is about to wrap
    EXPECT_TRUE(CTime::isManualClock());
    unsigned int first = CTime::getTickCount();
    CTime start = CTime::getCurrentTime();
    EXPECT_EQ(start, CTime(2020, 1, 1, 0, 0, 0, 0));

    CTime::sleep(10);
    EXPECT_EQ(CTime::getTickCount() - first, 10u); // unsigned difference across the wrap
    EXPECT_EQ(CTime::getTickCount(), 5u);

    // A busy wait of 37 s that polls with the framework's sleep ends at once.
    long long begin = CTime::getCurrentTime().getTotalSeconds();
    int polls = 0;
    while (CTime::getCurrentTime().getTotalSeconds() - begin < 37 && polls < 100000) {
        CTime::sleep(10);
        ++polls;
    }
    // The clock already stands 10 ms into the second when the loop starts, so 36 990 ms, or 3699
    // sleeps of 10, reach second 37.
    EXPECT_EQ(polls, 3699);
    CTime now = CTime::getCurrentTime();
    EXPECT_EQ(now.getTotalSeconds() - start.getTotalSeconds(), 37);
    EXPECT_EQ(now.getMillisecond(), 0);

    CTime::useSystemClock();
    EXPECT_FALSE(CTime::isManualClock());
    EXPECT_GE(CTime::getCurrentTime().getYear(), 2020);
}
