// String: conversions, searches and formatting.
#include "platform/framework/base/String.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <locale.h>
#include <wctype.h>

#include "platform/framework/base/Format.h"

namespace Tavrel {

// Implements the framework's searching, case mapping, number parsing and transcoding over a wide
// string in which one element stands for one code point. The integer parsers and the numeric case
// of toBool share one digit reader, which saturates, and each caller then clamps to its own range.
// Decoders put U+FFFD in place of malformed input and carry on, while encoders measure first and
// write nothing but an empty terminator when the result does not fit. Case mapping shares a locale
// handle created on first use. STRING_NULL is built during static initialisation, so initialisers
// in other translation units cannot count on it being ready.
const String STRING_NULL;

int String::compare(const String& other) const
{
    // Only the common prefix is compared by character; on a tie the shorter text sorts first, so
    // "ab" comes before "abc".
    size_t n = m_text.size() < other.m_text.size() ? m_text.size() : other.m_text.size();
    for (size_t i = 0; i < n; ++i) {
        // The cast matters where wchar_t is signed: without it, values from 0x80000000 up would
        // sort before all others.
        unsigned int a = static_cast<unsigned int>(m_text[i]);
        unsigned int b = static_cast<unsigned int>(other.m_text[i]);
        if (a != b) {
            return a < b ? -1 : 1;
        }
    }
    if (m_text.size() == other.m_text.size()) {
        return 0;
    }
    return m_text.size() < other.m_text.size() ? -1 : 1;
}

int String::compareReverse(const String& other) const
{
    size_t la = m_text.size();
    size_t lb = other.m_text.size();
    size_t n = la < lb ? la : lb;
    // Counting from 1 keeps la - i and lb - i in range, with no unsigned index running below zero.
    // "ca" against "ab" gives -1, because the last characters decide before the first ones are
    // looked at.
    for (size_t i = 1; i <= n; ++i) {
        unsigned int a = static_cast<unsigned int>(m_text[la - i]);
        unsigned int b = static_cast<unsigned int>(other.m_text[lb - i]);
        if (a != b) {
            return a < b ? -1 : 1;
        }
    }
    if (la == lb) {
        return 0;
    }
    return la < lb ? -1 : 1;
}

int String::indexOf(const String& text, int start) const
{
    if (start < 0) {
        start = 0;
    }
    // A start equal to the length is let through, so an empty text is found there: in "abc", start
    // 3 gives 3 and start 4 gives -1.
    if (static_cast<size_t>(start) > m_text.size()) {
        return -1;
    }
    size_t found = m_text.find(text.m_text, static_cast<size_t>(start));
    return found == std::wstring::npos ? -1 : static_cast<int>(found);
}

int String::findText(const String& text, bool fromStart, bool ignoreCase) const
{
    // Lowering keeps the length, one character for one, so a position found in the lowered copy is
    // also valid in the original text.
    std::wstring hay = ignoreCase ? toLower().m_text : m_text;
    std::wstring needle = ignoreCase ? text.toLower().m_text : text.m_text;
    // The backward search yields the start of the last occurrence: "bc" in "abcabc" gives 4
    // backwards and 1 forwards. An empty needle gives the length backwards and 0 forwards.
    size_t found = fromStart ? hay.find(needle) : hay.rfind(needle);
    return found == std::wstring::npos ? -1 : static_cast<int>(found);
}

String String::subString(unsigned int start, unsigned int count) const
{
    // substr throws when start lies beyond the end, so this test must come first. A count that is
    // too large needs no test, as substr cuts it to what remains.
    if (start >= m_text.size()) {
        return String();
    }
    return String(m_text.substr(start, count));
}

namespace {

// towlower/towupper follow the process locale (the "C" locale maps ASCII only); the mapping
// here is Unicode's simple one from a fixed UTF-8 locale, ASCII when none is installed.
locale_t caseLocale()
{
    // Created once, on the first call, and kept for the life of the process. It stays 0 only if
    // both newlocale calls fail, and mapCase tests for that.
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", (locale_t)0);
        return l ? l : newlocale(LC_CTYPE_MASK, "C", (locale_t)0);
    }();
    return loc;
}

wchar_t mapCase(wchar_t c, bool lower)
{
    locale_t loc = caseLocale();
    if (loc == (locale_t)0) {
        if (lower && c >= L'A' && c <= L'Z') return static_cast<wchar_t>(c + 32);
        if (!lower && c >= L'a' && c <= L'z') return static_cast<wchar_t>(c - 32);
        return c;
    }
    wint_t w = static_cast<wint_t>(c);
    return static_cast<wchar_t>(lower ? towlower_l(w, loc) : towupper_l(w, loc));
}

} // namespace

String String::toLower() const
{
    std::wstring out(m_text);
    for (wchar_t& c : out) {
        c = mapCase(c, true);
    }
    return String(out);
}

String String::toUpper() const
{
    std::wstring out(m_text);
    for (wchar_t& c : out) {
        c = mapCase(c, false);
    }
    return String(out);
}

String String::trim() const
{
    size_t begin = 0;
    size_t end = m_text.size();
    while (begin < end && isWhiteSpace(m_text[begin])) {
        ++begin;
    }
    // Testing end > begin stops the scan on a text of blanks alone: begin has already reached the
    // end, so the result is empty and end - 1 cannot wrap.
    while (end > begin && isWhiteSpace(m_text[end - 1])) {
        --end;
    }
    return String(m_text.substr(begin, end - begin));
}

namespace {

// Reads [blanks][sign](0x hex | decimal); false when no digit follows. A value beyond
// 64 bits saturates at the largest one.
bool readInteger(const std::wstring& text, bool& negative, unsigned long long& value)
{
    size_t i = 0;
    while (i < text.size() && String::isWhiteSpace(text[i])) {
        ++i;
    }
    negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    value = 0;
    const unsigned long long maxValue = 0xFFFFFFFFFFFFFFFFull;
    unsigned long long base = 10;
    // Two characters must remain before the prefix is tested, so a lone "0" is read as decimal.
    if (i + 1 < text.size() && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X')) {
        base = 16;
        i += 2;
    }
    bool any = base == 16; // "0x" alone still read the 0
    for (; i < text.size(); ++i) {
        wchar_t c = text[i];
        unsigned long long digit;
        if (c >= L'0' && c <= L'9') digit = static_cast<unsigned long long>(c - L'0');
        else if (base == 16 && c >= L'a' && c <= L'f') digit = static_cast<unsigned long long>(c - L'a' + 10);
        else if (base == 16 && c >= L'A' && c <= L'F') digit = static_cast<unsigned long long>(c - L'A' + 10);
        else break;
        any = true;
        // Tests for overflow before multiplying. With base 10 and value 1844674407370955161, digit
        // 5 still fits and gives exactly the maximum, while digit 6 saturates. Once saturated, the
        // value stays there, since further digits fail the same test.
        if (value > (maxValue - digit) / base) {
            value = maxValue;
        } else {
            value = value * base + digit;
        }
    }
    return any;
}

} // namespace

long long String::toInt64(const String& text)
{
    bool negative;
    unsigned long long value;
    if (!readInteger(text.m_text, negative, value)) {
        return 0;
    }
    if (negative) {
        // Magnitudes from 2^63 up return the minimum here, because negating them as a signed value
        // would overflow. The minimum is written as a subtraction since its positive counterpart
        // does not fit in long long.
        if (value >= 0x8000000000000000ull) {
            return -0x7FFFFFFFFFFFFFFFLL - 1;
        }
        return -static_cast<long long>(value);
    }
    return value > 0x7FFFFFFFFFFFFFFFull ? 0x7FFFFFFFFFFFFFFFLL : static_cast<long long>(value);
}

int String::toInt(const String& text)
{
    long long value = toInt64(text);
    // Out-of-range values clamp instead of wrapping: "3000000000" gives 2147483647, and so does
    // "0xFFFFFFFF", which does not become -1.
    if (value > 0x7FFFFFFFLL) return 0x7FFFFFFF;
    if (value < -0x80000000LL) return -0x7FFFFFFF - 1;
    return static_cast<int>(value);
}

unsigned int String::toUInt(const String& text)
{
    bool negative;
    unsigned long long value;
    if (!readInteger(text.m_text, negative, value) || negative) {
        return 0;
    }
    return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<unsigned int>(value);
}

float String::toFloat(const String& text)
{
    std::string narrow = text.toUTF8();
    char* end = NULL;
    // The locale is passed explicitly, so the decimal point does not depend on the process locale.
    float value = strtof_l(narrow.c_str(), &end, cNumericLocale());
    // An end pointer that has not moved means no number was read. NaN also becomes 0, but infinity
    // passes through, so "1e50" returns infinity.
    if (end == narrow.c_str() || std::isnan(value)) {
        return 0.0f;
    }
    return value;
}

bool String::toBool(const String& text)
{
    String word = text.trim().toLower();
    if (word == L"true" || word == L"yes" || word == L"on") {
        return true;
    }
    // Any other word is judged by its leading integer: "12abc" is true, while "no" and "0.5" are
    // false.
    return toInt64(word) != 0;
}

String String::toString(int value)
{
    return String(std::to_wstring(value));
}

String String::toString(unsigned int value)
{
    return String(std::to_wstring(value));
}

String String::toString(float value, int digits)
{
    // Keeps the precision between 0 and 9; printf would take a negative one as not given and print
    // six decimals.
    if (digits < 0) digits = 0;
    if (digits > 9) digits = 9;
    return String(formatWide(L"%.*f", digits, static_cast<double>(value)));
}

String String::toString(bool value)
{
    return String(value ? L"true" : L"false");
}

String String::format(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    String out(formatWideV(format, args));
    va_end(args);
    return out;
}

String String::formatV(const wchar_t* format, va_list args)
{
    return String(formatWideV(format, args));
}

bool String::convertFromBYTE_UTF16(const unsigned char* data, unsigned int lengthInBytes, String& out)
{
    out.m_text.clear();
    if (data == NULL) {
        // The output is already cleared, so a null pointer leaves it empty and counts as valid
        // only with a zero length.
        return lengthInBytes == 0;
    }
    bool bigEndian = false;
    unsigned int i = 0;
    if (lengthInBytes >= 2) {
        if (data[0] == 0xFF && data[1] == 0xFE) {
            i = 2;
        } else if (data[0] == 0xFE && data[1] == 0xFF) {
            bigEndian = true;
            i = 2;
        }
    }
    // An odd length makes the result false even when every complete unit is sound.
    bool valid = (lengthInBytes % 2) == 0;
    out.m_text.reserve((lengthInBytes - i) / 2);
    // Reads two bytes, so callers must first check that at + 1 is inside the data.
    auto unit = [&](unsigned int at) -> unsigned int {
        return bigEndian ? (static_cast<unsigned int>(data[at]) << 8) | data[at + 1]
                         : (static_cast<unsigned int>(data[at + 1]) << 8) | data[at];
    };
    while (i + 1 < lengthInBytes) {
        unsigned int u = unit(i);
        i += 2;
        if (u >= 0xD800 && u <= 0xDBFF) {
            // The next unit is only peeked at and is consumed when it completes the pair. D800
            // followed by 0041 therefore gives U+FFFD and then "A".
            if (i + 1 < lengthInBytes) {
                unsigned int low = unit(i);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    i += 2;
                    // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                    out.m_text += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                    continue;
                }
            }
            out.m_text += static_cast<wchar_t>(0xFFFD);
            valid = false;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            out.m_text += static_cast<wchar_t>(0xFFFD);
            valid = false;
        } else {
            out.m_text += static_cast<wchar_t>(u);
        }
    }
    return valid;
}

unsigned int String::getUTF16Size() const
{
    unsigned int bytes = 0;
    for (wchar_t wc : m_text) {
        unsigned int c = static_cast<unsigned int>(wc);
        // These sizes must match what convertToBYTE_UTF16 writes, as its bounds check rests on
        // them. Surrogates and values above 0x10FFFF count 2 bytes because they are written as
        // U+FFFD.
        bytes += (c >= 0x10000 && c <= 0x10FFFF) ? 4 : 2;
    }
    return bytes;
}

unsigned int String::convertToBYTE_UTF16(unsigned char* buffer, unsigned int limit) const
{
    unsigned int needed = getUTF16Size();
    // This single check covers all the writes below, so a short buffer is left untouched. An empty
    // string also returns 0, which callers cannot tell from a failure by the result alone.
    if (buffer == NULL || needed > limit) {
        return 0;
    }
    unsigned int at = 0;
    auto put = [&](unsigned int u) {
        buffer[at++] = static_cast<unsigned char>(u & 0xFF);
        buffer[at++] = static_cast<unsigned char>(u >> 8);
    };
    for (wchar_t wc : m_text) {
        unsigned int c = static_cast<unsigned int>(wc);
        if (c >= 0x10000 && c <= 0x10FFFF) {
            // U+1F600 leaves 0xF600 here, which splits into D83D and DE00 and is stored as the
            // bytes 3D D8 00 DE.
            c -= 0x10000;
            put(0xD800 + (c >> 10));
            put(0xDC00 + (c & 0x3FF));
        } else if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            put(0xFFFD);
        } else {
            put(c);
        }
    }
    return at;
}

std::string String::toUTF8() const
{
    return toUtf8(m_text);
}

bool String::convertToMBCS(char* buffer, unsigned int limit) const
{
    if (buffer == NULL || limit == 0) {
        return false;
    }
    std::string utf8 = toUtf8(m_text);
    // Four bytes of text need a limit of 5. Refusing the whole text, not truncating it, avoids
    // cutting a multi-byte sequence in half.
    if (utf8.size() + 1 > limit) {
        buffer[0] = 0;
        return false;
    }
    for (size_t i = 0; i < utf8.size(); ++i) {
        buffer[i] = utf8[i];
    }
    buffer[utf8.size()] = 0;
    return true;
}

String String::convertFromMBCS(const char* text)
{
    if (text == NULL) {
        return String();
    }
    size_t length = 0;
    // Stops at the first NUL; text with embedded NULs needs the overload that takes a length.
    while (text[length]) {
        ++length;
    }
    return convertFromMBCS(text, length);
}

String String::convertFromMBCS(const char* text, size_t length)
{
    String out;
    if (text == NULL) {
        return out;
    }
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    out.m_text.reserve(length);
    size_t i = 0;
    while (i < length) {
        unsigned int c = s[i];
        if (c < 0x80) {
            out.m_text += static_cast<wchar_t>(c);
            ++i;
            continue;
        }
        // Well-formed sequences (Unicode table 3-7): the lead byte fixes the count of
        // continuation bytes and the range of the first one.
        unsigned int need = 0;
        unsigned int cp = 0;
        // These bounds apply to the first continuation byte only. The narrowed ones reject
        // overlong forms (E0, F0), surrogates (ED) and values above 0x10FFFF (F4).
        unsigned int low = 0x80;
        unsigned int high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) { need = 1; cp = c & 0x1F; }
        else if (c == 0xE0) { need = 2; cp = c & 0x0F; low = 0xA0; }
        else if (c == 0xED) { need = 2; cp = c & 0x0F; high = 0x9F; }
        else if (c >= 0xE1 && c <= 0xEF) { need = 2; cp = c & 0x0F; }
        else if (c == 0xF0) { need = 3; cp = c & 0x07; low = 0x90; }
        else if (c == 0xF4) { need = 3; cp = c & 0x07; high = 0x8F; }
        else if (c >= 0xF1 && c <= 0xF3) { need = 3; cp = c & 0x07; }
        size_t next = i + 1;
        // A byte that cannot lead a sequence leaves need at 0, so it is replaced alone and
        // decoding resumes at the next byte.
        bool complete = need > 0;
        for (unsigned int k = 0; k < need; ++k, ++next) {
            unsigned int b = next < length ? s[next] : 0;
            if (next >= length || b < low || b > high) {
                complete = false;
                // Leaving here skips the increment, so next still points at the offending byte,
                // which is then decoded on its own: E2 82 41 gives U+FFFD and "A".
                break;
            }
            // Each step appends six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (b & 0x3F);
            low = 0x80;
            high = 0xBF;
        }
        // An invalid or cut-off sequence is replaced as a whole (its maximal subpart).
        out.m_text += static_cast<wchar_t>(complete ? cp : 0xFFFD);
        i = next;
    }
    return out;
}

bool String::isWhiteSpace(wchar_t c)
{
    // A fixed list, independent of the locale, that also holds the no-break spaces and U+FEFF.
    // Both trim and the integer parsers rely on it, so a change here alters what they skip.
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f' ||
           c == 0x0085 || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

String operator+(const wchar_t* text, const String& string)
{
    // Converting the left side first selects the member operator+, and a NULL text counts as
    // empty.
    return String(text) + string;
}

} // namespace Tavrel
