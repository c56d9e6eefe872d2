// CTime: a date and time value, and the process clock behind ticks, timers, the framework's
// sleep and the wall-clock reading. Tests replace the clock with a manual one.
#pragma once

namespace Tavrel {

class CTime {
public:
    // 1970-01-01 00:00:00.000.
    CTime();
    CTime(int year, int month, int day, int hour, int minute, int second, int millisecond);
    // Whole seconds since 1970-01-01 00:00:00, the inverse of getTotalSeconds.
    explicit CTime(long long totalSeconds);

    bool operator==(const CTime& other) const;
    bool operator!=(const CTime& other) const { return !(*this == other); }

    int getYear() const { return m_iYear; }
    int getMonth() const { return m_iMonth; }
    int getDay() const { return m_iDay; }
    int getHour() const { return m_iHour; }
    int getMinute() const { return m_iMinute; }
    int getSecond() const { return m_iSecond; }
    int getMillisecond() const { return m_iMillisecond; }

    // Whole seconds since 1970-01-01 00:00:00 of the fields as they stand (no time zone).
    long long getTotalSeconds() const;
    // Moves the date by months; a day past the new month's end becomes its last day.
    void addMonths(int months);

    // Milliseconds of the process clock, truncated to 32 bits (it wraps).
    static unsigned int getTickCount();
    // Local date and time; under the manual clock a fixed start (2020-01-01 00:00:00.000)
    // plus the time the clock has moved since it was switched on.
    static CTime getCurrentTime();
    // The framework's sleep: blocks for ms; under the manual clock it moves the clock by ms
    // and returns at once (timers that fall due are queued by the next pump).
    static void sleep(unsigned int ms);

    // --- the process clock ---
    // Milliseconds, 64-bit: monotonic by default, the manual clock's value when it is on.
    static unsigned long long getClockMs();
    // Switches to the manual clock reading startMs; running timers keep their remaining time.
    static void useManualClock(unsigned long long startMs = 0);
    // Back to the monotonic clock; running timers keep their remaining time.
    static void useSystemClock();
    static bool isManualClock();
    // Manual clock only: moves it forward by ms and runs nothing (CMessageQueue::advance
    // moves it and runs the timer ticks that fall due).
    static void advanceClock(unsigned long long ms);

private:
    friend class CMessageQueue;
    // Sets the clock source; called by CMessageQueue under its lock so that timers are
    // rebased in the same step.
    static void setClockSource(bool manual, unsigned long long manualNow);

    int m_iYear;
    int m_iMonth;
    int m_iDay;
    int m_iHour;
    int m_iMinute;
    int m_iSecond;
    int m_iMillisecond;
};

} // namespace Tavrel
