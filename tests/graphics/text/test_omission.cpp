// CTextLayout omission: a single line keeps its head or its tail by direction and alignment, a
// centred one is only marked, a one-character text ends; several lines keep what fits the box
// height and end the last one in the omission text.
#include <gtest/gtest.h>

#include "graphics/text/CTextLayout.h"
#include "tests/graphics/text/TextFixtures.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// Checks how a layout shortens text that overruns its box, with box widths given in advances of a
// monospaced font so that the expected strings can be counted out by hand. omitted() makes a text
// with the omission switched on, the test adjusts direction, alignment, wrapping or height on the
// returned reference, and layout() then fills the lines, the glyph array and the info that are
// compared. What was kept of the source text is read from the render range, not from the visible
// string, which also holds the omission characters.
class OmissionTest : public LayoutTest {
protected:
    // Mono without its fallback: Hebrew takes Mono's empty glyph, as wide as every other.
    OmissionTest()
    {
        CFontParser::getInstance()->addFont(kMono, L"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 0,
                                            STRING_NULL);
        A = advance(L'a');
    }

    CRenderText& omitted(const std::wstring& s, unsigned int width, const wchar_t* omission = L"...")
    {
        CRenderText& t = text(s, width);
        CRenderText::tagOffsetInfo offset;
        offset.omission = true;
        offset.omissionText = omission;
        t.setOffsetInfo(&offset);
        return t;
    }

    // In pixels; it stands for the width of each character in these texts, the dots of the
    // omission included.
    int A;
};

// The head stays when the text is aligned to the side where its direction starts, otherwise the
// tail does. The omission stands at the cut: left-to-right text aligned right gives "...ij", while
// right-to-left text aligned left keeps logical characters 6 and 7, shown in reverse with the dots
// to their right.
TEST_F(OmissionTest, SingleLineKeepsHeadOrTailByDirectionAndLayout)
{
    struct Case {
        const char* name;
        const wchar_t* text;
        CRenderText::EBiDiMode mode;
        CRenderText::EHorizontalLayout layout;
        const wchar_t* visual;
        // Logical positions in the source text without the omission: "ij..." from "abcdefghij" is
        // start 8, length 2.
        unsigned int rangeStart, rangeLength;
    };
    // Box of 6 advances, "..." of 3: the head keeps what ends within 3 advances, the tail what is
    // narrower than 3.
    const Case cases[] = {
        {"ltr left keeps the head", L"abcdefghij", CRenderText::BIDI_MODE_LTR, CRenderText::HORIZONTAL_LEFT,
         L"abc...", 0, 3},
        {"ltr right keeps the tail", L"abcdefghij", CRenderText::BIDI_MODE_LTR, CRenderText::HORIZONTAL_RIGHT,
         L"...ij", 8, 2},
        {"rtl right keeps the head", L"\u05D0\u05D1\u05D2\u05D3\u05D4\u05D5\u05D6\u05D7", CRenderText::BIDI_MODE_RTL,
         CRenderText::HORIZONTAL_RIGHT, L"...\u05D2\u05D1\u05D0", 0, 3},
        {"rtl left keeps the tail behind the omission", L"\u05D0\u05D1\u05D2\u05D3\u05D4\u05D5\u05D6\u05D7",
         CRenderText::BIDI_MODE_RTL, CRenderText::HORIZONTAL_LEFT, L"\u05D7\u05D6...", 6, 2},
        {"latin in an rtl paragraph, left", L"abcdefghij", CRenderText::BIDI_MODE_RTL, CRenderText::HORIZONTAL_LEFT,
         L"ij...", 8, 2},
    };
    for (const Case& c : cases) {
        CRenderText& t = omitted(c.text, 6 * A);
        t.setBiDiMode(c.mode);
        t.setHorizontalLayout(c.layout);
        ASSERT_TRUE(layout()) << c.name;
        ASSERT_EQ(1u, lineCount()) << c.name;
        EXPECT_EQ(std::wstring(c.visual), visual(0)) << c.name;
        EXPECT_TRUE(info().isOmitted()) << c.name;
        EXPECT_EQ(c.rangeStart, info().getRenderStart()) << c.name;
        EXPECT_EQ(c.rangeLength, info().getRenderLength()) << c.name;
        EXPECT_LE(line(0)->width, 6 * A) << c.name;
        // The omission's glyphs are in the array too: "abc..." has six entries for a range of
        // three.
        EXPECT_EQ(std::wstring(c.visual).size(), m_glyphs.getCount()) << c.name;
        EXPECT_GT(info().getLineHeight(), 0) << c.name;
    }
}

// The boundary case: six characters end exactly on the edge of a box of six advances, and that
// still counts as fitting.
TEST_F(OmissionTest, FittingTextIsNotOmitted)
{
    omitted(L"abcdef", 6 * A);
    ASSERT_TRUE(layout());
    EXPECT_EQ(L"abcdef", lines());
    EXPECT_FALSE(info().isOmitted());
    EXPECT_EQ(6u, info().getRenderLength());
}

TEST_F(OmissionTest, CentredTextIsOnlyMarked)
{
    omitted(L"abcdefghij", 6 * A).setHorizontalLayout(CRenderText::HORIZONTAL_CENTER);
    ASSERT_TRUE(layout());
    EXPECT_EQ(L"abcdefghij", lines());
    // The flag tells that the text overran its box, not that characters were taken out: all ten
    // are still there, in a box of six advances.
    EXPECT_TRUE(info().isOmitted());
    EXPECT_EQ(10 * A, info().getWidth());
}

// The tail search of a single character must end; the character stays whole.
TEST_F(OmissionTest, OneCharacterTailEnds)
{
    // Five pixels leave no room for a tail beside the omission. The text is kept whole for one
    // character and for two, so "WW" gives "...WW" with range 0, 2.
    for (const wchar_t* s : {L"W", L"WW"}) {
        omitted(s, 5).setHorizontalLayout(CRenderText::HORIZONTAL_RIGHT);
        ASSERT_TRUE(layout());
        EXPECT_EQ(L"..." + std::wstring(s), visual(0));
        EXPECT_EQ(0u, info().getRenderStart());
        EXPECT_EQ(std::wstring(s).size(), info().getRenderLength());
    }
}

// The kept tail is the longest one that fits, never one that the bisection rejected last (with
// room for less than one character the last one is kept all the same).
TEST_F(OmissionTest, KeptTailAlwaysFits)
{
    // Even the widest box, 12 advances and a pixel, is narrower than the 16 characters, so each
    // round has to shorten.
    for (int boxAdvances = 5; boxAdvances <= 12; ++boxAdvances) {
        for (int extra = -1; extra <= 1; ++extra) {
            omitted(L"abcdefghijklmnop", boxAdvances * A + extra).setHorizontalLayout(CRenderText::HORIZONTAL_RIGHT);
            ASSERT_TRUE(layout());
            // What the three dots leave over. For a box of 6 advances it is 3 * A, and two
            // characters are kept because the tail must be strictly narrower; one pixel more makes
            // it three.
            int limit = (boxAdvances - 3) * A + extra;
            unsigned int kept = info().getRenderLength();
            EXPECT_LT(static_cast<int>(kept) * A, limit) << boxAdvances << " " << extra;
            EXPECT_GE(static_cast<int>(kept + 1) * A, limit) << boxAdvances << " " << extra;
        }
    }
}

TEST_F(OmissionTest, ColoursFollowTheKeptCharacters)
{
    CRenderText& t = omitted(L"abcdefghij", 6 * A);
    t.setHorizontalLayout(CRenderText::HORIZONTAL_RIGHT);
    t.setColor(0xFF000000);
    CRenderText::tagColorRange range = {9, 1, 0xFF00FF00};  // the "j"
    t.setColorRange(&range);
    ASSERT_TRUE(layout());
    ASSERT_EQ(L"...ij", visual(0));
    // The range counts in the source text, so character 9 is found at visual position 4 of
    // "...ij". The dots and the "i" have the text's base colour.
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_EQ(0xFF000000u, line(0)->getCharInfo(i).color) << i;
    }
    EXPECT_EQ(0xFF00FF00u, line(0)->getCharInfo(4).color);
}

TEST_F(OmissionTest, SeveralPhysicalLinesWithoutWrapAreNotShortened)
{
    // A line feed is enough to rule out the single-line shortening: the first line stays ten
    // advances wide in a box of six and the flag stays false.
    omitted(L"abcdefghij\nabc", 6 * A);
    ASSERT_TRUE(layout());
    EXPECT_EQ(L"abcdefghij\n|abc", lines());
    EXPECT_FALSE(info().isOmitted());
}

TEST_F(OmissionTest, LinesBeyondTheBoxAreDroppedAndTheLastEndsInTheOmission)
{
    // FreeType gives size metrics in 1/64 pixel; the shift makes whole pixels.
    const int lineHeight = static_cast<int>(pool()->getFontFace(kMono, 20)->getFace()->size->metrics.height >> 6);
    struct Case {
        const char* name;
        const wchar_t* text;
        CRenderText::EWrapMode wrap;
        const wchar_t* omission;
        const wchar_t* lines;
        unsigned int rangeLength;
    };
    // The length counts kept source characters, terminators included and the omission not:
    // "abcdef" and "ghi" make 9. In the second case the last line was full, so "kl" gives way to
    // the two dots. With an empty omission nothing has to give way, and the length is 12.
    const Case cases[] = {
        {"cut to fit", L"abcdefghijklmnopqrstu", CRenderText::WRAP_CHARACTER, L"...", L"abcdef|ghi...", 9},
        {"room for the omission", L"abcdefghijklmn", CRenderText::WRAP_CHARACTER, L"..", L"abcdef|ghij..", 10},
        {"empty omission drops the rest", L"abcdefghijklmnopqrstu", CRenderText::WRAP_CHARACTER, L"", L"abcdef|ghijkl",
         12},
        {"by word", L"aaa bb cccc dd", CRenderText::WRAP_WORD, L"...", L"aaa |bb ...", 7},
        {"stops after the physical line that overflows", L"ab\ncd\nef\ngh", CRenderText::WRAP_CHARACTER, L"...",
         L"ab\n|cd\n...", 6},
        {"everything fits", L"abcdefghijkl", CRenderText::WRAP_CHARACTER, L"...", L"abcdef|ghijkl", 12},
    };
    for (const Case& c : cases) {
        CRenderText& t = omitted(c.text, 6 * A, c.omission);
        t.setWrapMode(c.wrap);
        // Room for two lines; the three pixels left over do not make a third.
        t.setHeight(2 * lineHeight + 3);
        ASSERT_TRUE(layout()) << c.name;
        EXPECT_EQ(std::wstring(c.lines), lines()) << c.name;
        // Dropping lines does not set the flag; here the cut shows in the render length alone.
        EXPECT_FALSE(info().isOmitted()) << c.name;
        EXPECT_EQ(0u, info().getRenderStart()) << c.name;
        EXPECT_EQ(c.rangeLength, info().getRenderLength()) << c.name;
        EXPECT_LE(info().getWidth(), 6 * A) << c.name;
    }
}

} // namespace
