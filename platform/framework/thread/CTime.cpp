// CTime: civil-date arithmetic and the process clock (monotonic, or manual for tests).
#include "platform/framework/thread/CTime.h"

#include <time.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/framework/base/CLog.h"
#include "platform/framework/service/CMessageQueue.h"

namespace Tavrel {

namespace {

// Lock-free: the message queue reads the clock under its own lock.
std::atomic<bool> g_bManual(false);
// The manual clock's reading in milliseconds. Only advanceClock and setClockSource change it.
std::atomic<unsigned long long> g_ullManualNow(0);
// The reading at which the manual clock was last switched on. getCurrentTime subtracts it, so the
// wall clock starts from the same date whatever startMs was.
std::atomic<unsigned long long> g_ullManualStart(0);

// Rounds the quotient down where C++ division rounds toward zero, so for a positive b the
// remainder a - q * b stays in 0..b-1. One second before 1970 shows why: floorDiv(-1, 86400) is
// -1, not 0, which leaves 86399 seconds, or 23:59:59 on 1969-12-31.
long long floorDiv(long long a, long long b)
{
    long long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
long long daysFromCivil(long long y, int m, int d)
{
    // Years are counted from March here, so January and February belong to the year before and the
    // leap day comes last, where it shifts no other month.
    y -= m <= 2 ? 1 : 0;
    long long era = floorDiv(y, 400);
    long long yoe = y - era * 400;
    // Day of the March-based year, from 0: 1 March gives 2 / 5 + 0 = 0 and 1 January gives 1532 /
    // 5 + 0 = 306.
    long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
    // 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil: it takes off whole eras, then finds the March-based year, day and
// month, and returns to January-based years last.
void civilFromDays(long long z, int& year, int& month, int& day)
{
    z += 719468;
    long long era = floorDiv(z, 146097);
    long long doe = z - era * 146097;
    // The corrections remove the leap days before dividing by 365, so yoe stays in 0..399. On the
    // era's last day, doe 146096, the sum is 146096 - 100 + 4 - 1 = 145999, giving 399; without
    // the last term it would be 146000 and give 400.
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = yoe + era * 400;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, so 10 and 11 are January and February, which take the next
    // calendar year below.
    long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2 ? 1 : 0));
}

bool isLeap(long long y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// m must be in 1..12 because it indexes the table directly; addMonths normalises the month before
// calling.
int daysInMonth(long long y, int m)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

unsigned long long monotonicMs()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<unsigned long long>(ts.tv_sec) * 1000ull + static_cast<unsigned long long>(ts.tv_nsec) / 1000000ull;
}

// 2020-01-01 00:00:00 in seconds since 1970.
const long long kManualWallStart = 1577836800LL;

} // namespace

CTime::CTime() : m_iYear(1970), m_iMonth(1), m_iDay(1), m_iHour(0), m_iMinute(0), m_iSecond(0), m_iMillisecond(0) {}

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int millisecond)
    : m_iYear(year), m_iMonth(month), m_iDay(day), m_iHour(hour), m_iMinute(minute), m_iSecond(second),
      m_iMillisecond(millisecond)
{
}

// Splits the seconds into whole days and a rest of 0..86399, so times before 1970 also get
// non-negative hours, minutes and seconds.
CTime::CTime(long long totalSeconds) : m_iMillisecond(0)
{
    long long days = floorDiv(totalSeconds, 86400);
    long long rest = totalSeconds - days * 86400;
    civilFromDays(days, m_iYear, m_iMonth, m_iDay);
    m_iHour = static_cast<int>(rest / 3600);
    m_iMinute = static_cast<int>(rest / 60 % 60);
    m_iSecond = static_cast<int>(rest % 60);
}

bool CTime::operator==(const CTime& other) const
{
    return m_iYear == other.m_iYear && m_iMonth == other.m_iMonth && m_iDay == other.m_iDay &&
           m_iHour == other.m_iHour && m_iMinute == other.m_iMinute && m_iSecond == other.m_iSecond &&
           m_iMillisecond == other.m_iMillisecond;
}

long long CTime::getTotalSeconds() const
{
    // A month outside 1..12 carries into the year; days, hours and so on add linearly.
    long long monthIndex = static_cast<long long>(m_iYear) * 12 + (m_iMonth - 1);
    // Month 0 of 2024 has index 24287, which gives year 2023 and month 12.
    long long year = floorDiv(monthIndex, 12);
    int month = static_cast<int>(monthIndex - year * 12) + 1;
    // Counting from the first of the month lets a day past its end run on: 31 February 2023
    // becomes 3 March.
    long long days = daysFromCivil(year, month, 1) + (m_iDay - 1);
    return days * 86400 + static_cast<long long>(m_iHour) * 3600 + static_cast<long long>(m_iMinute) * 60 + m_iSecond;
}

// The time of day is left alone. Clamping loses the old day: 31 January 2024 plus one month is 29
// February, and minus one month from there is 29 January.
void CTime::addMonths(int months)
{
    long long monthIndex = static_cast<long long>(m_iYear) * 12 + (m_iMonth - 1) + months;
    long long year = floorDiv(monthIndex, 12);
    m_iYear = static_cast<int>(year);
    m_iMonth = static_cast<int>(monthIndex - year * 12) + 1;
    int last = daysInMonth(m_iYear, m_iMonth);
    if (m_iDay > last) {
        m_iDay = last;
    }
}

unsigned long long CTime::getClockMs()
{
    if (g_bManual.load()) {
        return g_ullManualNow.load();
    }
    return monotonicMs();
}

unsigned int CTime::getTickCount()
{
    // The value wraps after 2^32 ms, about 49.7 days. An unsigned difference of two ticks stays
    // right across one wrap.
    return static_cast<unsigned int>(getClockMs());
}

CTime CTime::getCurrentTime()
{
    if (g_bManual.load()) {
        // With a start of 5000 and a reading of 6250, 1250 ms have elapsed, so the result is
        // 00:00:01.250 on the start date.
        unsigned long long elapsed = g_ullManualNow.load() - g_ullManualStart.load();
        long long total = kManualWallStart + static_cast<long long>(elapsed / 1000);
        CTime now(total);
        now.m_iMillisecond = static_cast<int>(elapsed % 1000);
        return now;
    }
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm local;
    time_t seconds = ts.tv_sec;
    localtime_r(&seconds, &local);
    return CTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                 local.tm_sec, static_cast<int>(ts.tv_nsec / 1000000));
}

void CTime::sleep(unsigned int ms)
{
    if (g_bManual.load()) {
        // The sleeper moves the one shared clock, so time passes for all threads that read it.
        advanceClock(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void CTime::setClockSource(bool manual, unsigned long long manualNow)
{
    // The values are stored before the flag, so a thread that sees the manual clock come on does
    // not read values from before the switch.
    if (manual) {
        g_ullManualNow.store(manualNow);
        g_ullManualStart.store(manualNow);
    }
    g_bManual.store(manual);
}

void CTime::useManualClock(unsigned long long startMs)
{
    CMessageQueue::getInstance()->changeClock(true, startMs);
}

void CTime::useSystemClock()
{
    CMessageQueue::getInstance()->changeClock(false, 0);
}

bool CTime::isManualClock()
{
    return g_bManual.load();
}

void CTime::advanceClock(unsigned long long ms)
{
    if (!g_bManual.load()) {
        CLog::warning2(L"Tavrel", L"CTime::advanceClock: the manual clock is not on.");
        return;
    }
    // The atomic add keeps both steps when two threads advance the clock at once. The wake comes
    // after it, so whoever is woken reads the new time.
    g_ullManualNow.fetch_add(ms);
    CMessageQueue::getInstance()->wake();
}

} // namespace Tavrel
