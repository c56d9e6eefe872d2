// CLog: tagged log lines ("tag: text") on stderr, with a capture for tests.
#pragma once

#include <string>
#include <vector>

namespace Tavrel {

class CLog {
public:
    enum ELevel { LEVEL_DEBUG = 0, LEVEL_INFO = 1, LEVEL_WARNING = 2, LEVEL_ERROR = 3 };

    static void error2(const wchar_t* tag, const wchar_t* format, ...);
    static void warning2(const wchar_t* tag, const wchar_t* format, ...);
    static void info(const wchar_t* tag, const wchar_t* format, ...);
    static void debug2(const wchar_t* tag, const wchar_t* format, ...);

    // Lines below this level are not written to stderr (they are still captured).
    static void setLevel(ELevel level);
    static ELevel getLevel();

    struct tagEntry {
        ELevel level;
        std::wstring tag;
        std::wstring text;
    };
    // Test capture: while on, every line is also kept in order.
    static void startCapture();
    static std::vector<tagEntry> stopCapture();
    static std::vector<tagEntry> getCaptured();
    // Quiet: nothing goes to stderr (capture still works).
    static void setEcho(bool on);

private:
    static void write(ELevel level, const wchar_t* tag, const std::wstring& text);
};

} // namespace Tavrel
