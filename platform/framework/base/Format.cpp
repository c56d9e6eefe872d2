// The wide formatter: walks the format, hands numeric conversions to snprintf (under the
// "C" locale) and places text conversions itself, so no output depends on the process locale.
#include "platform/framework/base/Format.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <locale.h>

namespace Tavrel {

namespace {

// Builds wide text from printf-style formats and turns wide text into UTF-8. formatWideV copies
// plain characters and rebuilds each directive as a narrow string while also tracking its width,
// alignment and precision. Numbers go to appendNumber with that string, so snprintf does their
// padding; strings, characters and pointers are padded here from the tracked values. Arguments are
// taken from the list strictly in format order, so each conversion must read exactly the type its
// length modifier names.
void appendPadded(std::wstring& out, const std::wstring& text, bool leftAlign, int width)
{
    // The cast keeps the comparison signed: a width of -1, meaning none, would otherwise become a
    // huge unsigned number. Width 6 with 4 characters gives 2 spaces.
    int pad = width > static_cast<int>(text.size()) ? width - static_cast<int>(text.size()) : 0;
    if (!leftAlign) {
        out.append(pad, L' ');
    }
    out += text;
    if (leftAlign) {
        out.append(pad, L' ');
    }
}

// One numeric conversion through snprintf in the "C" locale, however long its text.
template <typename T>
void appendNumber(std::wstring& out, const std::string& directive, T value)
{
    // uselocale changes the calling thread only, so other threads keep their locale. The previous
    // one must be put back before returning.
    locale_t previous = uselocale(cNumericLocale());
    char buffer[128];
    int n = std::snprintf(buffer, sizeof buffer, directive.c_str(), value);
    std::string big;
    const char* text = buffer;
    // snprintf returns the full length even when it cut the text, so 128 or more means a second
    // run into a buffer of n + 1. A large double under %f can need over 300 characters.
    if (n >= static_cast<int>(sizeof buffer)) {
        big.assign(static_cast<size_t>(n) + 1, '\0');
        std::snprintf(&big[0], big.size(), directive.c_str(), value);
        text = big.c_str();
    }
    uselocale(previous);
    // A negative n, snprintf's error result, makes the loop add nothing.
    for (int i = 0; i < n; ++i) {
        out += static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    }
}

} // namespace

locale_t cNumericLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    // If newlocale fails, the global locale stands in, so uselocale still gets a valid handle.
    return loc ? loc : LC_GLOBAL_LOCALE;
}

std::wstring formatWideV(const wchar_t* format, va_list args)
{
    std::wstring out;
    if (format == NULL) {
        return out;
    }
    const wchar_t* p = format;
    while (*p) {
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        ++p;
        if (*p == L'%') {
            out += L'%';
            ++p;
            continue;
        }
        // flags, width, precision, length
        std::string directive = "%";
        bool leftAlign = false;
        // The *p test is needed because wcschr also finds the terminating zero, which would carry
        // the loop past the end of the format.
        while (*p && std::wcschr(L"-+ #0", *p)) {
            if (*p == L'-') {
                leftAlign = true;
            }
            directive += static_cast<char>(*p++);
        }
        // -1 stands for no width given, and appendPadded then adds no spaces.
        int width = -1;
        if (*p == L'*') {
            width = va_arg(args, int);
            if (width < 0) {
                leftAlign = true;
                width = -width;
            }
            directive += std::to_string(width);
            ++p;
        } else {
            while (*p >= L'0' && *p <= L'9') {
                width = (width < 0 ? 0 : width) * 10 + (*p - L'0');
                directive += static_cast<char>(*p++);
            }
        }
        int precision = -1;
        if (*p == L'.') {
            ++p;
            // A dot with no digits means precision 0, so %.s prints an empty string.
            precision = 0;
            if (*p == L'*') {
                // a negative precision is taken as if it were omitted
                precision = va_arg(args, int);
                if (precision >= 0) {
                    directive += '.';
                    directive += std::to_string(precision);
                }
                ++p;
            } else {
                directive += '.';
                while (*p >= L'0' && *p <= L'9') {
                    precision = precision * 10 + (*p - L'0');
                    directive += static_cast<char>(*p++);
                }
            }
        }
        std::string length;
        while (*p && std::wcschr(L"hlLqjzt", *p)) {
            length += static_cast<char>(*p++);
        }
        wchar_t conv = *p;
        // A format that ends inside a directive prints nothing for it, and no value is fetched.
        if (conv == 0) {
            break;
        }
        ++p;
        char buffer[64];
        switch (conv) {
        case L's': {
            std::wstring text;
            if (length == "h") {
                const char* narrow = va_arg(args, const char*);
                if (narrow == NULL) {
                    narrow = "(null)";
                }
                for (const char* c = narrow; *c; ++c) {
                    // Each byte becomes one wide character of the same value; UTF-8 sequences are
                    // not decoded. The unsigned cast keeps bytes from 0x80 up from turning
                    // negative.
                    text += static_cast<wchar_t>(static_cast<unsigned char>(*c));
                }
            } else {
                const wchar_t* wide = va_arg(args, const wchar_t*);
                text = wide ? wide : L"(null)";
            }
            // Precision cuts before width pads: %5.3s of "abcdef" gives two spaces and "abc".
            if (precision >= 0 && static_cast<size_t>(precision) < text.size()) {
                text.resize(precision);
            }
            appendPadded(out, text, leftAlign, width);
            break;
        }
        case L'c': {
            wchar_t c = static_cast<wchar_t>(va_arg(args, int));
            appendPadded(out, std::wstring(1, c), leftAlign, width);
            break;
        }
        case L'd': case L'i': case L'u': case L'x': case L'X': case L'o': {
            // The length stays in the directive so that snprintf expects the same type va_arg
            // fetches below.
            directive += length;
            directive += static_cast<char>(conv);
            bool isSigned = conv == L'd' || conv == L'i';
            if (length == "ll" || length == "q" || length == "j") {
                if (isSigned) {
                    appendNumber(out, directive, va_arg(args, long long));
                } else {
                    appendNumber(out, directive, va_arg(args, unsigned long long));
                }
            } else if (length == "l" || length == "z" || length == "t") {
                if (isSigned) {
                    appendNumber(out, directive, va_arg(args, long));
                } else {
                    appendNumber(out, directive, va_arg(args, unsigned long));
                }
            } else {
                // int, short and char arguments are promoted to int
                if (isSigned) {
                    // With h or hh, snprintf narrows the promoted value itself: %hhu of 300 prints
                    // 44.
                    appendNumber(out, directive, va_arg(args, int));
                } else {
                    appendNumber(out, directive, va_arg(args, unsigned int));
                }
            }
            break;
        }
        case L'f': case L'F': case L'e': case L'E': case L'g': case L'G': case L'a': case L'A': {
            if (length == "L") {
                directive += 'L';
                directive += static_cast<char>(conv);
                appendNumber(out, directive, va_arg(args, long double));
            } else {
                // Other lengths are left out here, since a float argument arrives promoted to
                // double and l changes nothing for these conversions.
                directive += static_cast<char>(conv);
                appendNumber(out, directive, va_arg(args, double));
            }
            break;
        }
        case L'p': {
            std::snprintf(buffer, sizeof buffer, "%p", va_arg(args, void*));
            std::wstring text;
            for (const char* c = buffer; *c; ++c) {
                text += static_cast<wchar_t>(*c);
            }
            appendPadded(out, text, leftAlign, width);
            break;
        }
        default:
            // unknown conversion: kept as written
            out += L'%';
            out += conv;
            break;
        }
    }
    return out;
}

std::wstring formatWide(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring out = formatWideV(format, args);
    va_end(args);
    return out;
}

std::string toUtf8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        unsigned int c = static_cast<unsigned int>(wc);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            // Values that UTF-8 cannot carry become U+FFFD. Surrogate halves are not joined, so a
            // pair yields two replacement characters.
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Two bytes hold 11 bits: U+00E9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes hold 16 bits: U+20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Four bytes hold the rest: U+1F600 becomes F0 9F 98 80.
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace Tavrel
