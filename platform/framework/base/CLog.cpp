// CLog: one lock orders lines from every thread.
#include "platform/framework/base/CLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "platform/framework/base/Format.h"

namespace Tavrel {

namespace {

// Formats each line on the caller's thread, then passes it to write, which takes the lock to store
// the line, print it or both. Level, echo and capture live in one shared state, and the setters
// take the same lock, so a change applies between lines and never in the middle of one.
struct LogState {
    std::mutex lock;
    CLog::ELevel level = CLog::LEVEL_INFO;
    bool echo = true;
    bool capturing = false;
    std::vector<CLog::tagEntry> captured;
};

LogState& logState()
{
    // Allocated once and never deleted, so destructors of static objects can still log while the
    // process exits.
    static LogState* s = new LogState;
    return *s;
}

} // namespace

// The body must sit in each variadic function itself, since va_start needs that function's own
// last named parameter, format.
#define TAVREL_LOG_BODY(level)                              \
    va_list args;                                           \
    va_start(args, format);                                 \
    std::wstring text = formatWideV(format, args);          \
    va_end(args);                                           \
    write(level, tag, text);

void CLog::error2(const wchar_t* tag, const wchar_t* format, ...) { TAVREL_LOG_BODY(LEVEL_ERROR) }
void CLog::warning2(const wchar_t* tag, const wchar_t* format, ...) { TAVREL_LOG_BODY(LEVEL_WARNING) }
void CLog::info(const wchar_t* tag, const wchar_t* format, ...) { TAVREL_LOG_BODY(LEVEL_INFO) }
void CLog::debug2(const wchar_t* tag, const wchar_t* format, ...) { TAVREL_LOG_BODY(LEVEL_DEBUG) }

#undef TAVREL_LOG_BODY

void CLog::write(ELevel level, const wchar_t* tag, const std::wstring& text)
{
    LogState& s = logState();
    std::lock_guard<std::mutex> guard(s.lock);
    // Capture comes before the level and echo tests, so a debug line is kept even at LEVEL_ERROR.
    if (s.capturing) {
        s.captured.push_back(tagEntry{level, tag ? tag : L"", text});
    }
    if (s.echo && level >= s.level) {
        std::string line = toUtf8(std::wstring(tag ? tag : L"") + L": " + text);
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void CLog::setLevel(ELevel level)
{
    LogState& s = logState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.level = level;
}

CLog::ELevel CLog::getLevel()
{
    LogState& s = logState();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.level;
}

void CLog::startCapture()
{
    LogState& s = logState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.capturing = true;
    // Starting again while a capture runs drops the lines kept so far.
    s.captured.clear();
}

std::vector<CLog::tagEntry> CLog::stopCapture()
{
    LogState& s = logState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.capturing = false;
    std::vector<tagEntry> out;
    // The swap hands the lines over without copying and leaves the stored list empty.
    out.swap(s.captured);
    return out;
}

std::vector<CLog::tagEntry> CLog::getCaptured()
{
    LogState& s = logState();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.captured;
}

void CLog::setEcho(bool on)
{
    LogState& s = logState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.echo = on;
}

} // namespace Tavrel
