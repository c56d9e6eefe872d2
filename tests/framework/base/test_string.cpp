// String: UTF-16 and UTF-8 conversions, number parsing and printing, orders and searches, format.
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/framework/base/String.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;

namespace {

// Runs String through tables of fixed inputs and expected results, with a trace message naming the
// row that fails. Tests that write into caller buffers fill them with a marker byte first, so a
// write past the limit shows up. Wide results that may hold unusual characters go through show,
// which keeps failure messages readable, and order results go through sign. The tests pass no data
// to each other, but the locale is process-wide, so the test that changes it must put it back.
typedef std::vector<unsigned char> Bytes;

// Printable ASCII stays as it is and any other character becomes its decimal code in angle
// brackets, so U+00E9 gives <233> and U+FFFD gives <65533>. A literal < is not escaped.
std::wstring show(const String& s)
{
    std::wstring out;
    for (unsigned int i = 0; i < s.length(); ++i) {
        wchar_t c = s.getAt(i);
        if (c >= 0x20 && c < 0x7F) {
            out += c;
        } else {
            out += L"<" + std::to_wstring(static_cast<unsigned int>(c)) + L">";
        }
    }
    return out;
}

// Reduces a comparison result to -1, 0 or 1, because two calls may agree in direction and still
// differ in magnitude.
int sign(int v)
{
    return (v > 0) - (v < 0);
}

} // namespace

// --- UTF-16 ---

TEST(String, ConvertFromUTF16Bytes)
{
    // valid tells whether the input was well formed; malformed input still yields text, with
    // U+FFFD in place of a lone surrogate. Bytes 3D D8 00 DE are the units D83D and DE00, which
    // join as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. After two high surrogates only the first
    // is replaced, since the second still pairs with the low one. The expected literals hold one
    // element per code point, which needs a 32-bit wchar_t.
    struct Case {
        const char* name;
        Bytes bytes;
        std::wstring expected;
        bool valid;
    } cases[] = {
        {"little-endian without BOM", {0x41, 0x00, 0xE9, 0x00}, L"A\u00E9", true},
        {"little-endian BOM skipped", {0xFF, 0xFE, 0x41, 0x00}, L"A", true},
        {"big-endian BOM honoured", {0xFE, 0xFF, 0x00, 0x41, 0x20, 0xAC}, L"A\u20AC", true},
        {"surrogate pair joined", {0x3D, 0xD8, 0x00, 0xDE}, L"\U0001F600", true},
        {"surrogate pair big-endian", {0xFE, 0xFF, 0xD8, 0x3D, 0xDE, 0x00, 0x00, 0x21}, L"\U0001F600!", true},
        {"odd trailing byte ignored", {0x41, 0x00, 0x42}, L"A", false},
        {"lone high surrogate at the end", {0x41, 0x00, 0x3D, 0xD8}, L"A\uFFFD", false},
        {"high surrogate before a plain unit", {0x3D, 0xD8, 0x41, 0x00}, L"\uFFFDA", false},
        {"two high surrogates", {0x3D, 0xD8, 0x3D, 0xD8, 0x00, 0xDE}, L"\uFFFD\U0001F600", false},
        {"lone low surrogate", {0x00, 0xDE, 0x41, 0x00}, L"\uFFFDA", false},
        {"high surrogate then an odd byte", {0x3D, 0xD8, 0x00}, L"\uFFFD", false},
        {"BOM only", {0xFF, 0xFE}, L"", true},
        {"BOM later is a character", {0x41, 0x00, 0xFF, 0xFE}, L"A\uFEFF", true},
        {"empty", {}, L"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Old content makes the rows with empty results meaningful: the conversion has to
        // overwrite out even when it produces no characters.
        String out(L"stale");
        // For the empty row data() may return null, so a null pointer with size 0 has to count as
        // valid input.
        bool valid = String::convertFromBYTE_UTF16(c.bytes.data(), static_cast<unsigned int>(c.bytes.size()), out);
        EXPECT_EQ(show(out), show(String(c.expected)));
        EXPECT_EQ(valid, c.valid);
    }
    String out(L"stale");
    // Null with a non-zero size is a failure, and the old text must still be gone from out.
    EXPECT_FALSE(String::convertFromBYTE_UTF16(NULL, 4, out));
    EXPECT_TRUE(out.isEmpty());
}

TEST(String, ConvertToUTF16BytesReturnsTheCountAndKeepsToTheLimit)
{
    // limit counts bytes, not characters. A result that does not fit is refused whole: "AB" needs
    // 4 bytes, so a limit of 3 gives 0 and not just the A. One character above U+FFFF takes 4
    // bytes, so length times two is too small a buffer for it.
    struct Case {
        const char* name;
        std::wstring text;
        unsigned int limit;
        Bytes expected; // empty: nothing written, result 0
    } cases[] = {
        {"plain text", L"AB", 4, {0x41, 0x00, 0x42, 0x00}},
        {"one byte short", L"AB", 3, {}},
        {"pair needs four bytes", L"\U0001F600", 4, {0x3D, 0xD8, 0x00, 0xDE}},
        {"pair in length times two bytes", L"\U0001F600", 2, {}},
        {"mixed", L"a\U0001F600\u20AC", 8, {0x61, 0x00, 0x3D, 0xD8, 0x00, 0xDE, 0xAC, 0x20}},
        {"lone surrogate becomes U+FFFD", std::wstring(1, static_cast<wchar_t>(0xD800)), 2, {0xFD, 0xFF}},
        {"beyond U+10FFFF becomes U+FFFD", std::wstring(1, static_cast<wchar_t>(0x110000)), 2, {0xFD, 0xFF}},
        {"empty", L"", 8, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        String text(c.text);
        unsigned char buffer[16];
        std::memset(buffer, 0xAA, sizeof buffer);
        unsigned int written = text.convertToBYTE_UTF16(buffer, c.limit);
        // A wrong count ends the test here, because the next lines use written as a range within
        // the 16-byte buffer.
        ASSERT_EQ(written, c.expected.size());
        EXPECT_EQ(Bytes(buffer, buffer + written), c.expected);
        // When the result is 0 this loop covers the whole buffer, so a partial write before the
        // refusal is caught too.
        for (unsigned int i = written; i < sizeof buffer; ++i) {
            EXPECT_EQ(buffer[i], 0xAA) << "byte " << i << " written past the result";
        }
        // Rows without output are left out because they include refusals: "AB" with limit 3 writes
        // 0 bytes although the text needs 4.
        if (!c.expected.empty()) {
            EXPECT_EQ(text.getUTF16Size(), c.expected.size());
        }
    }
    EXPECT_EQ(String(L"A").convertToBYTE_UTF16(NULL, 100), 0u);
}

TEST(String, UTF16RoundTrip)
{
    // These 15 characters include two above U+FFFF, so they take 17 units or 34 bytes, well within
    // the buffer.
    String text(L"Gr\u00FC\u00DFe \u4F60\u597D \U0001F600\U00010348 end");
    unsigned char buffer[128];
    unsigned int n = text.convertToBYTE_UTF16(buffer, sizeof buffer);
    ASSERT_EQ(n, text.getUTF16Size());
    String back;
    EXPECT_TRUE(String::convertFromBYTE_UTF16(buffer, n, back));
    EXPECT_EQ(back, text);
}

// --- UTF-8 ---

TEST(String, ConvertToMBCSIsBoundedAndFailsRatherThanTruncates)
{
    // limit includes the terminating zero, so "abc" needs 4. For one four-byte character, 4 x 1 +
    // 1 = 5 is enough while 2 x 1 + 1 = 3 is not.
    struct Case {
        const char* name;
        std::wstring text;
        unsigned int limit;
        bool ok;
        std::string expected;
    } cases[] = {
        {"fits with its terminator", L"abc", 4, true, "abc"},
        {"no room for the terminator", L"abc", 3, false, ""},
        {"two-byte character", L"\u00E9", 3, true, "\xC3\xA9"},
        {"two-byte character cut", L"\u00E9", 2, false, ""},
        {"three-byte character", L"\u20AC", 4, true, "\xE2\x82\xAC"},
        {"four-byte character in 4 x length + 1", L"\U0001F600", 5, true, "\xF0\x9F\x98\x80"},
        {"four-byte character in 2 x length + 1", L"\U0001F600", 3, false, ""},
        {"lone surrogate", std::wstring(1, static_cast<wchar_t>(0xDC00)), 4, true, "\xEF\xBF\xBD"},
        {"empty", L"", 1, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[16];
        std::memset(buffer, 0x55, sizeof buffer);
        EXPECT_EQ(String(c.text).convertToMBCS(buffer, c.limit), c.ok);
        // Reading up to the first zero means a failed conversion must still leave a terminated
        // empty string in the buffer.
        EXPECT_EQ(std::string(buffer), c.expected);
        for (unsigned int i = c.limit; i < sizeof buffer; ++i) {
            EXPECT_EQ(buffer[i], 0x55) << "byte " << i << " written past the limit";
        }
    }
    // With a limit of 0 there is no room even for the terminator, so the byte must keep its value.
    char untouched = 0x55;
    EXPECT_FALSE(String(L"a").convertToMBCS(&untouched, 0));
    EXPECT_EQ(untouched, 0x55);
    EXPECT_FALSE(String(L"a").convertToMBCS(NULL, 10));
}

TEST(String, ConvertFromMBCSReplacesEachInvalidSequenceOnce)
{
    // One U+FFFD stands for the longest start of a sequence that could still have become valid. E2
    // 82 before z is such a start and gives one; in E0 80 AF the 80 cannot follow E0, so each of
    // the three bytes gives its own. In the literals z also ends the hex escape, where a letter
    // from a to f would be read as part of it.
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring expected;
    } cases[] = {
        {"ASCII", "abc", L"abc"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", L"\u00E9\u20AC\U0001F600"},
        {"stray continuation byte", "a\x80z", L"a\uFFFDz"},
        {"cut-off sequence at the end", "a\xC3", L"a\uFFFD"},
        {"cut-off three-byte sequence", "\xE2\x82z", L"\uFFFDz"},
        {"cut-off four-byte sequence", "\xF0\x9F\x98z", L"\uFFFDz"},
        {"overlong slash", "\xC0\xAF", L"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"largest code point", "\xF4\x8F\xBF\xBF", L"\U0010FFFF"},
        {"invalid lead bytes", "\xFF\xFE", L"\uFFFD\uFFFD"},
        {"empty", "", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(show(String::convertFromMBCS(c.bytes.c_str())), show(String(c.expected)));
    }
    EXPECT_TRUE(String::convertFromMBCS(NULL).isEmpty());
    String text(L"Stra\u00DFe \u4F60\u597D \U0001F600");
    // The text takes 19 bytes in UTF-8 and one for the terminator, so 64 is ample.
    char buffer[64];
    ASSERT_TRUE(text.convertToMBCS(buffer, sizeof buffer));
    EXPECT_EQ(String::convertFromMBCS(buffer), text);
}

// --- numbers ---

TEST(String, ParsesNumbers)
{
    // Every row goes through all four parsers. Parsing stops at the first character that does not
    // fit, out-of-range integers stop at the nearest limit, and a negative text gives 0 as
    // unsigned instead of wrapping around. A text is true when it is the word true in either case
    // or starts with a non-zero number, so "12abc" is true and "abc" is false.
    struct Case {
        const wchar_t* text;
        int asInt;
        unsigned int asUInt;
        float asFloat;
        bool asBool;
    } cases[] = {
        {L"", 0, 0, 0.0f, false},
        {L"12abc", 12, 12, 12.0f, true},
        {L"0x1F", 31, 31, 31.0f, true},
        {L"0X1f", 31, 31, 31.0f, true},
        {L"-3", -3, 0, -3.0f, true},
        {L" 7 ", 7, 7, 7.0f, true},
        {L"+5", 5, 5, 5.0f, true},
        {L"abc", 0, 0, 0.0f, false},
        {L"1.5", 1, 1, 1.5f, true},
        {L"0", 0, 0, 0.0f, false},
        {L"1", 1, 1, 1.0f, true},
        {L"true", 0, 0, 0.0f, true},
        {L"TRUE", 0, 0, 0.0f, true},
        {L"false", 0, 0, 0.0f, false},
        {L"4294967295", INT_MAX, 4294967295u, 4294967295.0f, true},
        {L"99999999999999999999999", INT_MAX, UINT_MAX, 1e23f, true},
        {L"-2147483648", INT_MIN, 0, -2147483648.0f, true},
        {L"-99999999999999999999999", INT_MIN, 0, -1e23f, true},
        {L"nan", 0, 0, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(String(c.text).toUTF8()));
        EXPECT_EQ(String::toInt(c.text), c.asInt);
        EXPECT_EQ(String::toUInt(c.text), c.asUInt);
        // Compares within a few float steps, since values such as 4294967295 have no exact float.
        EXPECT_FLOAT_EQ(String::toFloat(c.text), c.asFloat);
        EXPECT_EQ(String::toBool(c.text), c.asBool);
    }
    EXPECT_EQ(String::toInt64(L"99999999999999999999999"), LLONG_MAX);
    EXPECT_EQ(String::toInt64(L"-9223372036854775808"), LLONG_MIN);
    // This value does not fit in 32 bits, so it would come out wrong if the parser went through
    // int.
    EXPECT_EQ(String::toInt64(L"1500000000123"), 1500000000123LL);
}

TEST(String, PrintsNumbers)
{
    EXPECT_EQ(String::toString(0), L"0");
    EXPECT_EQ(String::toString(INT_MIN), L"-2147483648");
    EXPECT_EQ(String::toString(UINT_MAX), L"4294967295");
    // The second argument is the number of decimals, and trailing zeros are kept. Both sample
    // values are exact in binary, so rounding plays no part.
    EXPECT_EQ(String::toString(1.5f, 4), L"1.5000");
    EXPECT_EQ(String::toString(-0.25f, 4), L"-0.2500");
    EXPECT_EQ(String::toString(true), L"true");
    EXPECT_EQ(String::toString(false), L"false");
}

TEST(String, FloatAndBoolTextsRoundTrip)
{
    const float values[] = {0.0f, 1.5f, -2.25f, 3.14159f, 0.0001f, -0.00005f, 12.3456f, 99.9999f, 0.7f};
    for (float v : values) {
        SCOPED_TRACE(v);
        String text = String::toString(v, 4);
        float back = String::toFloat(text);
        // Four decimals can move a value by half a unit of the last place, 0.00005; the extra 1e-6
        // allows for float error. For example 3.14159 is printed as 3.1416.
        EXPECT_NEAR(back, v, 0.00005f + 1e-6f);
        // Rounding may happen only once: printing the parsed value again has to give the same
        // text.
        EXPECT_EQ(String::toString(back, 4), text);
    }
    EXPECT_TRUE(String::toBool(String::toString(true)));
    EXPECT_FALSE(String::toBool(String::toString(false)));
}

// --- orders and searches ---

TEST(String, CompareAndCompareReverseAreStrictWeakOrders)
{
    // The last entry is one zero character. It is built from a std::wstring, which carries a
    // length, and must stay distinct from the empty string.
    const std::vector<String> set = {
        L"", L"a", L"b", L"B", L"ab", L"ba", L"abc", L"cba", L"aa", L"a.png", L"x/a.png", L"x/b.png",
        L"\u00E9", L"z", L"\uFFFF", L"\U0001F600", L"\U0001F600a", String(std::wstring(1, L'\0')),
    };
    typedef int (String::*Cmp)(const String&) const;
    const Cmp orders[] = {&String::compare, &String::compareReverse};
    for (Cmp cmp : orders) {
        SCOPED_TRACE(cmp == &String::compare ? "compare" : "compareReverse");
        for (const String& a : set) {
            for (const String& b : set) {
                int ab = (a.*cmp)(b);
                // Swapping the operands must flip the sign. When a and b are the same string this
                // also forces the result to 0.
                EXPECT_EQ(sign(ab), -sign((b.*cmp)(a))) << show(a) << " / " << show(b);
                EXPECT_EQ(ab == 0, a == b) << show(a) << " / " << show(b);
                for (const String& c : set) {
                    // Checks transitivity over every triple in the set; a sort or an ordered
                    // container using these functions relies on it.
                    if (ab < 0 && (b.*cmp)(c) < 0) {
                        EXPECT_LT((a.*cmp)(c), 0) << show(a) << " < " << show(b) << " < " << show(c);
                    }
                }
            }
        }
    }
    // code-point order, case-sensitive, a prefix first
    EXPECT_LT(String(L"B").compare(L"a"), 0);
    EXPECT_LT(String(L"a").compare(L"ab"), 0);
    EXPECT_LT(String(L"z").compare(L"\u00E9"), 0);
    // Comparing UTF-16 units would turn this round, because the pair for U+1F600 starts with D83D,
    // which is below FFFF.
    EXPECT_LT(String(L"\uFFFF").compare(L"\U0001F600"), 0);
    // from the last character backwards, a suffix first
    EXPECT_LT(String(L"ba").compareReverse(L"ab"), 0);
    EXPECT_LT(String(L"a.png").compareReverse(L"x/a.png"), 0);
    // The shared ending ".png" is passed over from the back, and a against b then decides.
    EXPECT_LT(String(L"x/a.png").compareReverse(L"x/b.png"), 0);
}

TEST(String, IndexOfAndFindText)
{
    // A negative start counts as 0, and one past the end finds nothing. The result is an index
    // into the whole text, not an offset from start: "bc" in "abcabc" from 2 is found at 4.
    struct IndexCase {
        const wchar_t* text;
        const wchar_t* what;
        int start;
        int expected;
    } indexCases[] = {
        {L"abcabc", L"bc", 0, 1},
        {L"abcabc", L"bc", 2, 4},
        {L"abcabc", L"bc", 5, -1},
        {L"abc", L"x", 0, -1},
        {L"ab", L"abc", 0, -1},
        {L"abc", L"", 0, 0},
        {L"abc", L"a", -4, 0},
        {L"abc", L"a", 10, -1},
        {L"clu.gauge", L"clu", 0, 0},
        {L"CLU.gauge", L"clu", 0, -1},
    };
    for (const IndexCase& c : indexCases) {
        SCOPED_TRACE(std::string(String(c.text).toUTF8()) + " / " + String(c.what).toUTF8());
        EXPECT_EQ(String(c.text).indexOf(c.what, c.start), c.expected);
    }
    // With fromStart false the last match wins, so "ab" in "abab" is found at 2 and not at 0.
    struct FindCase {
        const wchar_t* text;
        const wchar_t* what;
        bool fromStart;
        bool ignoreCase;
        int expected;
    } findCases[] = {
        {L"13800138000", L"0013", true, false, 3},
        {L"13800138000", L"13800138000", true, false, 0},
        {L"1380", L"13800138000", true, false, -1},
        {L"item_area_1", L"area_", true, false, 5},
        {L"Station_1", L"station_", true, false, -1},
        {L"Station_1", L"station_", true, true, 0},
        {L"abab", L"ab", false, false, 2},
    };
    for (const FindCase& c : findCases) {
        SCOPED_TRACE(std::string(String(c.text).toUTF8()) + " / " + String(c.what).toUTF8());
        EXPECT_EQ(String(c.text).findText(c.what, c.fromStart, c.ignoreCase), c.expected);
    }
}

TEST(String, ToLowerIsTheSameInEveryLocale)
{
    // Copied into a std::string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    std::string previous = std::setlocale(LC_CTYPE, NULL);
    std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ(String(L"HMISTATE").toLower(), L"hmistate");
    // The "C" locale need not map letters beyond ASCII, so these results show that toLower does
    // not depend on it.
    EXPECT_EQ(String(L"\u00C4BC Stra\u00DFe \u0416").toLower(), L"\u00E4bc stra\u00DFe \u0436");
    EXPECT_EQ(String(L"TRUE").toLower(), L"true");
    // Without this, later tests in the same process would run in the "C" locale.
    std::setlocale(LC_CTYPE, previous.c_str());
}

TEST(String, WhiteSpace)
{
    // Includes the no-break space U+00A0, which a C library's iswspace may reject.
    const wchar_t spaces[] = {L' ', L'\t', L'\n', L'\r', 0x00A0, 0x2003, 0x3000};
    const wchar_t others[] = {L'a', L'_', L'0', 0, 0x4F60};
    for (wchar_t c : spaces) {
        EXPECT_TRUE(String::isWhiteSpace(c)) << static_cast<unsigned int>(c);
    }
    for (wchar_t c : others) {
        EXPECT_FALSE(String::isWhiteSpace(c)) << static_cast<unsigned int>(c);
    }
}

TEST(String, ValueBehaviourAndConcatenation)
{
    // Declared first, so it is destroyed after the strings below have released their memory.
    TavrelTest::MemoryScope scope;
    String folder(L"/media/usb");
    String path = folder + L"/" + String(L"a.mp3");
    EXPECT_EQ(path, L"/media/usb/a.mp3");
    // The left operand is a plain literal, so this needs an operator+ that accepts a wide pointer
    // on the left.
    EXPECT_EQ(L"29" + String::toString(7), L"297");
    String copy = path;
    copy += L"x";
    EXPECT_EQ(path, L"/media/usb/a.mp3");
    EXPECT_TRUE(STRING_NULL.isEmpty());
    EXPECT_TRUE(String() == STRING_NULL);
    // The cast picks the constructor for wide text, as a bare NULL could fit several overloads.
    EXPECT_EQ(String(static_cast<const wchar_t*>(NULL)), STRING_NULL);
    // a heap copy travels as an Object under "String"
    long before = Memory::getLiveCount("String");
    // Held as an Object pointer, so the delete below goes through the base class and depends on
    // its virtual destructor.
    Object* record = new String(path);
    EXPECT_EQ(Memory::getLiveCount("String"), before + 1);
    delete record;
    String* block = new String[3];
    // The single object is already gone, and an array of three counts as one block, not three.
    EXPECT_EQ(Memory::getLiveCount("String"), before + 1);
    delete[] block;
}

// --- format ---

TEST(String, FormatConversions)
{
    // Must outlive the table, since one row passes its buffer to format as a raw pointer.
    String name(L"IMG_01");
    // All format calls run while this array is built, before the loop sets any trace. Here %s
    // takes wide text, unlike C's wprintf, where it takes narrow text. In the row with precision
    // -1 the value 0 prints as "0", because a negative precision counts as absent; a precision of
    // 0 would print nothing.
    struct Case {
        const char* name;
        String got;
        const wchar_t* expected;
    } cases[] = {
        {"%s takes a wide text", String::format(L"(%s)", L"ab"), L"(ab)"},
        {"%s with a String's buffer", String::format(L"%s_%lld", name.getBuffer(), 1500000000123LL), L"IMG_01_1500000000123"},
        {"%ls", String::format(L"%ls", L"Stra\u00DFe"), L"Stra\u00DFe"},
        {"%hs takes a narrow text", String::format(L"%hs", "ab"), L"ab"},
        {"%s of NULL", String::format(L"%s", static_cast<const wchar_t*>(NULL)), L"(null)"},
        {"%d", String::format(L"app_%d", -12), L"app_-12"},
        {"%u", String::format(L"%u", 4294967295u), L"4294967295"},
        {"%ld", String::format(L"Type(%ld)", -5L), L"Type(-5)"},
        {"%lu", String::format(L"%lu", 7UL), L"7"},
        {"%lld", String::format(L"%lld", -9000000000LL), L"-9000000000"},
        {"%f", String::format(L"%f", 1.5), L"1.500000"},
        {"%.3f", String::format(L"%.3f", 2.0 / 3.0), L"0.667"},
        {"%.4f", String::format(L"%.4f", 0.5), L"0.5000"},
        {"0x%x", String::format(L"error = 0x%x", 255u), L"error = 0xff"},
        {"%5s", String::format(L"[%5s]", L"ab"), L"[   ab]"},
        {"%-5s", String::format(L"[%-5s]", L"ab"), L"[ab   ]"},
        {"%.4u", String::format(L"[%.4u]", 7u), L"[0007]"},
        {"%c", String::format(L"%c", L'\u00E9'), L"\u00E9"},
        {"%%", String::format(L"100%%"), L"100%"},
        {"negative * precision as omitted", String::format(L"%.*d", -1, 0), L"0"},
        {"unknown conversion kept", String::format(L"%y"), L"%y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(show(c.got), show(String(c.expected)));
    }
}

TEST(String, FormatOutputIsNotCutShort)
{
    // Width 600 gives 599 spaces and one digit, so a fixed buffer of 512 characters, for instance,
    // would fail here.
    EXPECT_EQ(String::format(L"%600d", 1).length(), 600u);
    String big = String::format(L"%.1f", 1e300);
    // 1e300 has 301 digits before the point, and ".0" makes it 303.
    EXPECT_EQ(big.length(), 303u);
    EXPECT_EQ(big.getAt(0), L'1');
}
