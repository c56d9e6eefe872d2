// The wide formatter: walks the format, hands numeric conversions to snprintf and
// places text conversions itself, so no conversion depends on the C library's locale.
#include "platform/framework/base/Format.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

namespace Tavrel {

namespace {

void appendPadded(std::wstring& out, const std::wstring& text, bool leftAlign, int width)
{
    int pad = width > static_cast<int>(text.size()) ? width - static_cast<int>(text.size()) : 0;
    if (!leftAlign) {
        out.append(pad, L' ');
    }
    out += text;
    if (leftAlign) {
        out.append(pad, L' ');
    }
}

} // namespace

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
        while (*p && std::wcschr(L"-+ #0", *p)) {
            if (*p == L'-') {
                leftAlign = true;
            }
            directive += static_cast<char>(*p++);
        }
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
            directive += '.';
            ++p;
            precision = 0;
            if (*p == L'*') {
                precision = va_arg(args, int);
                directive += std::to_string(precision < 0 ? 0 : precision);
                ++p;
            } else {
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
        if (conv == 0) {
            break;
        }
        ++p;
        char buffer[512];
        switch (conv) {
        case L's': {
            std::wstring text;
            if (length == "h") {
                const char* narrow = va_arg(args, const char*);
                if (narrow == NULL) {
                    narrow = "(null)";
                }
                for (const char* c = narrow; *c; ++c) {
                    text += static_cast<wchar_t>(static_cast<unsigned char>(*c));
                }
            } else {
                const wchar_t* wide = va_arg(args, const wchar_t*);
                text = wide ? wide : L"(null)";
            }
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
            directive += length;
            directive += static_cast<char>(conv);
            bool isSigned = conv == L'd' || conv == L'i';
            if (length == "ll" || length == "q" || length == "j") {
                if (isSigned) {
                    std::snprintf(buffer, sizeof buffer, directive.c_str(), va_arg(args, long long));
                } else {
                    std::snprintf(buffer, sizeof buffer, directive.c_str(), va_arg(args, unsigned long long));
                }
            } else if (length == "l" || length == "z" || length == "t") {
                if (isSigned) {
                    std::snprintf(buffer, sizeof buffer, directive.c_str(), va_arg(args, long));
                } else {
                    std::snprintf(buffer, sizeof buffer, directive.c_str(), va_arg(args, unsigned long));
                }
            } else {
                // int, short and char arguments are promoted to int
                if (isSigned) {
                    std::snprintf(buffer, sizeof buffer, directive.c_str(), va_arg(args, int));
                } else {
                    std::snprintf(buffer, sizeof buffer, directive.c_str(), va_arg(args, unsigned int));
                }
            }
            for (const char* c = buffer; *c; ++c) {
                out += static_cast<wchar_t>(*c);
            }
            break;
        }
        case L'f': case L'F': case L'e': case L'E': case L'g': case L'G': case L'a': case L'A': {
            if (length == "L") {
                directive += 'L';
                directive += static_cast<char>(conv);
                std::snprintf(buffer, sizeof buffer, directive.c_str(), va_arg(args, long double));
            } else {
                directive += static_cast<char>(conv);
                std::snprintf(buffer, sizeof buffer, directive.c_str(), va_arg(args, double));
            }
            for (const char* c = buffer; *c; ++c) {
                out += static_cast<wchar_t>(*c);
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
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace Tavrel
