// CBidiRender: visual order of mixed-direction text in both paragraph directions (brackets paired
// by UAX #9 rule N0), the visual-to-logical map, word runs, Arabic joining forms, the lam-alef
// ligature in logical and visual order, and the presentation-form table.
#include <gtest/gtest.h>

#include <string>

#include "graphics/text/CBidiRender.h"

using namespace Tavrel;

namespace {

typedef CBidiRender::tagRenderChar RenderChar;
const CBidiRender::EBaseParDir LTR = CBidiRender::BASE_PAR_DIR_LTR;
const CBidiRender::EBaseParDir RTL = CBidiRender::BASE_PAR_DIR_RTL;

// Joins the characters in array order, which is logical or visual depending on the call that
// filled the array. Ligature placeholders are included, so the length equals the number of items.
std::wstring textOf(const Array2<RenderChar>& chars)
{
    std::wstring s;
    for (unsigned int i = 0; i < chars.getCount(); ++i) {
        s += chars.getItem(i).character;
    }
    return s;
}

// Writes each shape value as a digit, so a whole line can be compared at once. 0 is an ordinary
// character, 1 the slot holding a lam-alef ligature and 2 the slot it leaves empty. The single
// digit limits this to values 0 to 9.
std::string shapesOf(const Array2<RenderChar>& chars)
{
    std::string s;
    for (unsigned int i = 0; i < chars.getCount(); ++i) {
        s += static_cast<char>('0' + chars.getItem(i).shape);
    }
    return s;
}

// One letter per item in array order, taken from the resolved direction of each character. Spaces
// and brackets therefore show the direction they received from their surroundings.
std::string directionsOf(const Array2<RenderChar>& chars)
{
    std::string s;
    for (unsigned int i = 0; i < chars.getCount(); ++i) {
        s += chars.getItem(i).rightToLeft ? 'R' : 'L';
    }
    return s;
}

// One input with the paragraph direction and the expected order on screen. Both expected strings
// are in visual order and must be as long as the text, since shaping changes characters but never
// their number.
struct VisualCase {
    const char* name;
    const wchar_t* text;
    CBidiRender::EBaseParDir dir;
    const wchar_t* visual;
    const char* directions;  // per visual character
};

// Hebrew letters (strong R) keep their code points; Arabic ones become presentation forms.
const VisualCase kVisualCases[] = {
    {"latin ltr", L"abc def", LTR, L"abc def", "LLLLLLL"},
    {"latin rtl", L"abc def", RTL, L"abc def", "LLLLLLL"},
    {"hebrew ltr", L"\u05D0\u05D1\u05D2", LTR, L"\u05D2\u05D1\u05D0", "RRR"},
    {"hebrew rtl", L"\u05D0\u05D1 \u05D2\u05D3", RTL, L"\u05D3\u05D2 \u05D1\u05D0", "RRRRR"},
    {"latin then hebrew ltr", L"ab \u05D0\u05D1", LTR, L"ab \u05D1\u05D0", "LLLRR"},
    {"latin then hebrew rtl", L"ab \u05D0\u05D1", RTL, L"\u05D1\u05D0 ab", "RRRLL"},
    {"hebrew then latin ltr", L"\u05D0\u05D1 ab", LTR, L"\u05D1\u05D0 ab", "RRLLL"},
    {"digits inside hebrew", L"\u05D0\u05D1 123 \u05D2\u05D3", LTR, L"\u05D3\u05D2 123 \u05D1\u05D0", "RRRLLLRRR"},
    {"digits inside hebrew rtl", L"\u05D0\u05D1 123 \u05D2\u05D3", RTL, L"\u05D3\u05D2 123 \u05D1\u05D0",
     "RRRLLLRRR"},
    {"latin and digits in rtl", L"abc 123 \u05D0\u05D1\u05D2", RTL, L"\u05D2\u05D1\u05D0 abc 123", "RRRRLLLLLLL"},
    // N0: the pair takes the direction of the text before it, and both halves are mirrored.
    {"brackets around hebrew in ltr", L"\u05D0\u05D1 (\u05D2\u05D3) ef", LTR, L"(\u05D3\u05D2) \u05D1\u05D0 ef",
     "RRRRRRRLLL"},
    {"brackets around latin in rtl", L"\u05D0 (ab) \u05D1", RTL, L"\u05D1 (ab) \u05D0", "RRRLLRRR"},
    {"unpaired bracket in rtl", L"\u05D0 (\u05D1", RTL, L"\u05D1) \u05D0", "RRRR"},
    // Arabic: ba, alef, ba shaped initial, final, isolated; European digits after Arabic are
    // Arabic numbers (W2) and keep their left-to-right order.
    {"arabic rtl", L"\u0628\u0627\u0628", RTL, L"\uFE8F\uFE8E\uFE91", "RRR"},
    {"arabic ltr", L"x \u0628\u0627\u0628", LTR, L"x \uFE8F\uFE8E\uFE91", "LLRRR"},
    {"arabic with digits", L"\u0628 12", RTL, L"12 \uFE8F", "LLRR"},
};

TEST(BidiRenderTest, VisualOrderOfMixedText)
{
    for (const VisualCase& c : kVisualCases) {
        std::wstring text(c.text);
        Array2<RenderChar> chars;
        Array2<int> map;
        // The arguments after the text are the start and the length of the range, not its end. An
        // ASSERT is used because the arrays have no meaningful content after a failure.
        ASSERT_TRUE(CBidiRender::renderVisualString(text.c_str(), 0, text.size(), c.dir, chars, map)) << c.name;
        EXPECT_EQ(std::wstring(c.visual), textOf(chars)) << c.name;
        EXPECT_EQ(std::string(c.directions), directionsOf(chars)) << c.name;
        // The map is a permutation that names the logical source of each visual character.
        ASSERT_EQ(text.size(), map.getCount()) << c.name;
        // Equal size, indexes in range and no index seen twice together prove that the map is a
        // permutation. A character that was lost or doubled during reordering would break one of
        // the three.
        std::vector<bool> seen(text.size(), false);
        for (unsigned int v = 0; v < map.getCount(); ++v) {
            int k = map.getItem(v);
            // Must stay an ASSERT and come before seen[k], because indexing a vector outside its
            // range is undefined.
            ASSERT_TRUE(k >= 0 && k < static_cast<int>(text.size())) << c.name;
            EXPECT_FALSE(seen[k]) << c.name;
            seen[k] = true;
        }
    }
}

TEST(BidiRenderTest, RangeIsTakenFromTheStart)
{
    // The Latin letters on both sides lie outside the range and must not appear in the output.
    const wchar_t* text = L"xx\u05D0\u05D1yy";
    Array2<RenderChar> chars;
    Array2<int> map;
    ASSERT_TRUE(CBidiRender::renderVisualString(text, 2, 2, LTR, chars, map));
    EXPECT_EQ(L"\u05D1\u05D0", textOf(chars));
    // Map entries count from the start of the range, giving 1 and 0 and not 3 and 2. A caller
    // working with the whole text has to add the start itself.
    EXPECT_EQ(1, map.getItem(0));
    EXPECT_EQ(0, map.getItem(1));
}

TEST(BidiRenderTest, EmptyRangeFailsAndEmptiesTheOutput)
{
    Array2<RenderChar> chars;
    // The arrays start with leftovers from an imagined earlier call. Callers reuse such arrays, so
    // a failing call must empty them and not leave an old line that looks like a result.
    RenderChar stale = {L'x', 0, 0};
    chars.addItem(stale);
    Array2<int> map;
    map.addItem(7);
    EXPECT_FALSE(CBidiRender::renderVisualString(L"abc", 0, 0, LTR, chars, map));
    EXPECT_EQ(0u, chars.getCount());
    EXPECT_EQ(0u, map.getCount());
    chars.addItem(stale);
    // The logical variant follows the same rule even with a start inside the text, because the
    // length of 0 alone makes the range empty.
    EXPECT_FALSE(CBidiRender::renderLogicString(L"abc", 1, 0, RTL, chars, false, NULL));
    EXPECT_EQ(0u, chars.getCount());
    // Missing text is reported as a failure although the length of 3 is not zero, so the pointer
    // is checked before any character is read.
    EXPECT_FALSE(CBidiRender::renderLogicString(NULL, 0, 3, RTL, chars, false, NULL));
}

TEST(BidiRenderTest, WordRunsFromTheBidiTypes)
{
    struct Case {
        const char* name;
        const wchar_t* text;
        // The words in logical order. Joined together they give back the whole text, as spaces and
        // punctuation form runs of their own.
        std::vector<std::wstring> words;
    };
    // A run depends on what opens it. Letters take in following digits, accented letters and an
    // inner hyphen, so "abc123" and "world-wide" are single words. Digits do not take in letters,
    // so "123abc" splits in two, and a hyphen with no letter before it stands alone. Neighbouring
    // dots are not merged either.
    const Case cases[] = {
        {"latin words and punctuation", L"Hello, world-wide", {L"Hello", L",", L" ", L"world-wide"}},
        {"latin word takes digits and accents", L"caf\u00E9 abc123", {L"caf\u00E9", L" ", L"abc123"}},
        {"digits then letters", L"123abc", {L"123", L"abc"}},
        {"leading hyphen stands alone", L"-ab", {L"-", L"ab"}},
        {"hebrew, arabic and numbers", L"\u05D0\u05D1 \u0645\u0631\u062D 42 \u0661\u0662",
         {L"\u05D0\u05D1", L" ", L"\u0645\u0631\u062D", L" ", L"42", L" ", L"\u0661\u0662"}},
        {"each other character alone", L"a..b", {L"a", L".", L".", L"b"}},
    };
    for (const Case& c : cases) {
        std::wstring text(c.text);
        Array2<RenderChar> chars;
        Array2<CBidiRender::tagRenderRun> runs;
        // Runs are asked for by the flag together with the array. The other tests of this function
        // pass false and NULL and get the characters only.
        ASSERT_TRUE(CBidiRender::renderLogicString(text.c_str(), 0, text.size(), LTR, chars, true, &runs)) << c.name;
        ASSERT_EQ(c.words.size(), runs.getCount()) << c.name;
        for (unsigned int i = 0; i < runs.getCount(); ++i) {
            // A run holds a start and a length in the logical text, so it can be cut out of the
            // source string directly, whatever the direction of the word.
            CBidiRender::tagRenderRun run = runs.getItem(i);
            EXPECT_EQ(c.words[i], text.substr(run.start, run.length)) << c.name << " word " << i;
        }
    }
}

TEST(BidiRenderTest, ArabicJoiningFormsInLogicalOrder)
{
    struct Case {
        const char* name;
        const wchar_t* text;
        const wchar_t* shaped;
    };
    // The form of a letter depends on whether its neighbours join it. In a row of three ba the
    // first is initial, the second medial and the last final. Alef joins only to the letter before
    // it, so the ba that follows an alef starts afresh and, having nothing after it, is isolated.
    const Case cases[] = {
        {"isolated", L"\u0628", L"\uFE8F"},
        {"initial, medial, final", L"\u0628\u0628\u0628", L"\uFE91\uFE92\uFE90"},
        {"alef does not join forward", L"\u0628\u0627\u0628", L"\uFE91\uFE8E\uFE8F"},
        {"peh", L"\u067E\u067E", L"\uFB58\uFB57"},
        {"space breaks joining", L"\u0628 \u0628", L"\uFE8F \uFE8F"},
        {"hebrew is not shaped", L"\u05D0\u05D1", L"\u05D0\u05D1"},
    };
    for (const Case& c : cases) {
        std::wstring text(c.text);
        Array2<RenderChar> chars;
        ASSERT_TRUE(CBidiRender::renderLogicString(text.c_str(), 0, text.size(), RTL, chars, false, NULL)) << c.name;
        EXPECT_EQ(std::wstring(c.shaped), textOf(chars)) << c.name;
        // Ordinary joining replaces characters one for one, so every shape must be 0. Other values
        // are reserved for the lam-alef pair.
        EXPECT_EQ(std::string(text.size(), '0'), shapesOf(chars)) << c.name;
    }
}

TEST(BidiRenderTest, LamAlefLigatureMarksItsPair)
{
    // salam: seen, lam + alef (final lam-alef), meem.
    const wchar_t* text = L"\u0633\u0644\u0627\u0645";
    Array2<RenderChar> logical;
    ASSERT_TRUE(CBidiRender::renderLogicString(text, 0, 4, RTL, logical, false, NULL));
    // Two letters become one glyph, but the array keeps four items so that positions still match
    // the source text. The ligature sits in the slot of the alef, and the lam's slot is filled
    // with U+FEFF, which has no width. The ligature is in its final form because seen joins it,
    // and meem is isolated because alef does not join forward.
    EXPECT_EQ(L"\uFEB3\uFEFF\uFEFC\uFEE1", textOf(logical));
    EXPECT_EQ("0210", shapesOf(logical));
    EXPECT_EQ("RRRR", directionsOf(logical));

    Array2<RenderChar> visual;
    Array2<int> map;
    ASSERT_TRUE(CBidiRender::renderVisualString(text, 0, 4, RTL, visual, map));
    // Reversing the order for display puts the ligature before its placeholder, so the shapes read
    // 1 then 2 and not 2 then 1. Code that looks for the pair has to expect both orders.
    EXPECT_EQ(L"\uFEE1\uFEFC\uFEFF\uFEB3", textOf(visual));
    EXPECT_EQ("0120", shapesOf(visual));
    // Visual item 1 is the ligature and leads back to the alef at 2, while the placeholder leads
    // to the lam at 1. Both source letters stay reachable through the map.
    EXPECT_EQ(2, map.getItem(1));
    EXPECT_EQ(1, map.getItem(2));

    // An isolated lam-alef inside a left-to-right paragraph.
    Array2<RenderChar> mixed;
    ASSERT_TRUE(CBidiRender::renderVisualString(L"ab \u0644\u0627", 0, 5, LTR, mixed, map));
    // The space before the lam does not join, so the isolated ligature U+FEFB is expected here and
    // not the final U+FEFC of the case above.
    EXPECT_EQ(L"ab \uFEFB\uFEFF", textOf(mixed));
    EXPECT_EQ("00012", shapesOf(mixed));
}

TEST(BidiRenderTest, PresentationFormTable)
{
    struct Case {
        wchar_t c, isolated, finalForm, initial, medial;
    };
    // A form that a letter lacks is filled with the letter itself and never with 0. Alef with
    // madda, 0x0622, has isolated and final forms only, so its initial and medial entries stay
    // 0x0622. Characters without any forms, such as 0x0640 or a Latin letter, come back unchanged
    // in all four fields, which lets a caller use the result without checking.
    const Case cases[] = {
        {0x0621, 0xFE80, 0x0621, 0x0621, 0x0621}, {0x0622, 0xFE81, 0xFE82, 0x0622, 0x0622},
        {0x0628, 0xFE8F, 0xFE90, 0xFE91, 0xFE92}, {0x063B, 0x063B, 0x063B, 0x063B, 0x063B},
        {0x0640, 0x0640, 0x0640, 0x0640, 0x0640}, {0x0644, 0xFEDD, 0xFEDE, 0xFEDF, 0xFEE0},
        {0x0649, 0xFEEF, 0xFEF0, 0xFBE8, 0xFBE9}, {0x064B, 0x064B, 0x064B, 0x064B, 0x064B},
        {0x0670, 0x0670, 0x0670, 0x0670, 0x0670}, {0x0671, 0xFB50, 0xFB51, 0x0671, 0x0671},
        {0x067E, 0xFB56, 0xFB57, 0xFB58, 0xFB59}, {0x06CC, 0xFBFC, 0xFBFD, 0xFBFE, 0xFBFF},
        {0x06D3, 0xFBB0, 0xFBB1, 0x06D3, 0x06D3}, {0x0620, 0x0620, 0x0620, 0x0620, 0x0620},
        {0x06D4, 0x06D4, 0x06D4, 0x06D4, 0x06D4}, {L'a', L'a', L'a', L'a', L'a'},
    };
    for (const Case& c : cases) {
        // The structure serves as input and output: character is set by the caller, and the four
        // forms are filled in by the call.
        CBidiRender::tagRenderCharShape shape;
        shape.character = c.c;
        CBidiRender::getRenderCharShape(shape);
        // On a mismatch the code point is printed in hexadecimal, which identifies the row of the
        // table.
        EXPECT_EQ(c.isolated, shape.isolatedForm) << std::hex << int(c.c);
        EXPECT_EQ(c.finalForm, shape.finalForm) << std::hex << int(c.c);
        EXPECT_EQ(c.initial, shape.initialForm) << std::hex << int(c.c);
        EXPECT_EQ(c.medial, shape.medialForm) << std::hex << int(c.c);
    }
    // Every row of U+064B..U+0670 (marks and digits) is the character itself.
    for (wchar_t c = 0x064B; c <= 0x0670; ++c) {
        // A new structure for each character, so that forms written for the previous one cannot
        // hide a field that was not filled in.
        CBidiRender::tagRenderCharShape shape;
        shape.character = c;
        CBidiRender::getRenderCharShape(shape);
        EXPECT_TRUE(shape.isolatedForm == c && shape.finalForm == c && shape.initialForm == c && shape.medialForm == c)
            << std::hex << int(c);
    }
}

} // namespace
