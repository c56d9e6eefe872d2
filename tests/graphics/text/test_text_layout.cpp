// CTextLayout: missing fonts, physical lines, wrapping by character and by word (the host's words,
// FriBidi's and our own), line placement and alignment, tabs, kerning, marks, the fallback face,
// colours and the glyph array.
#include <gtest/gtest.h>

#include "graphics/text/CTextLayout.h"
#include "platform/framework/base/ENV.h"
#include "tests/graphics/text/TextFixtures.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// Lays out known strings and compares the lines, pen positions, overall size and glyph array with
// values computed from the fonts' own metrics. A test builds its text with text(), changes
// settings on the returned reference and calls layout(), which refills the info and the glyph
// array; changes made later show after another layout(). Widths in the monospaced font are
// multiples of A, and the proportional font serves where kerning or another face's glyphs matter.
// The font registry, the font pool, the system switches and the word hook are state outside the
// layout that some tests change first.
class TextLayoutTest : public LayoutTest {
protected:
    TextLayoutTest() { A = advance(L'a'); }
    int A;  // the advance of every Mono character
};

TEST_F(TextLayoutTest, MissingFontGivesLineHeight32AndNoLines)
{
    // Without a text there is nothing to lay out, and process answers false even though it has a
    // glyph array to fill.
    CTextLayout none;
    EXPECT_FALSE(none.process(NULL, &m_glyphs));

    struct Case {
        const char* name;
        const wchar_t* font;
        unsigned int size;
    };
    // Each case lacks one thing needed to get a face: a name, a size or a registration. The
    // outcome is the same for all three, with a line height of 32 in place of the font's.
    const Case cases[] = {{"no name", L"", 20}, {"size 0", kMono, 0}, {"unknown font", L"Nope", 20}};
    for (const Case& c : cases) {
        text(L"abc", 100, 100, c.font, c.size);
        EXPECT_FALSE(layout()) << c.name;
        EXPECT_EQ(32, info().getLineHeight()) << c.name;
        EXPECT_EQ(0u, lineCount()) << c.name;
        EXPECT_EQ(0, info().getWidth()) << c.name;
        EXPECT_EQ(0u, m_glyphs.getCount()) << c.name;
    }
}

TEST_F(TextLayoutTest, PhysicalLinesEndAfterEachTerminator)
{
    struct Case {
        const char* name;
        const wchar_t* text;
        const wchar_t* lines;
    };
    // A terminator belongs to the line it ends, and a new line starts behind it even when no text
    // follows. That is why "ab\n" has an empty second line, while the empty text yields an empty
    // string here.
    const Case cases[] = {
        {"trailing line feed adds an empty line", L"ab\n", L"ab\n|"},
        {"cr lf is two terminators", L"a\r\nb", L"a\r|\n|b"},
        {"lone carriage return", L"a\rb", L"a\r|b"},
        {"only a line feed", L"\n", L"\n|"},
        {"no terminator", L"abc", L"abc"},
        {"empty text", L"", L""},
    };
    for (const Case& c : cases) {
        text(c.text, 1000);
        ASSERT_TRUE(layout()) << c.name;
        EXPECT_EQ(std::wstring(c.lines), lines()) << c.name;
        // One entry per character, terminators included: "a\r\nb" has four entries, though two of
        // its characters are letters.
        EXPECT_EQ(std::wstring(c.text).size(), m_glyphs.getCount()) << c.name;
    }
    // Terminators have no width and no glyph.
    text(L"ab\n", 1000);
    ASSERT_TRUE(layout());
    EXPECT_EQ(2 * A, line(0)->width);
    EXPECT_EQ(0, line(0)->getCharInfo(2).advance);
    EXPECT_EQ(NULL, m_glyphs.getItem(2).getRaw());
    EXPECT_EQ(0, line(1)->width);
}

TEST_F(TextLayoutTest, WrapModeNoneNeverBreaks)
{
    text(L"abcdefghij klmnop", 3 * A);
    ASSERT_TRUE(layout());
    EXPECT_EQ(L"abcdefghij klmnop", lines());
    // The reported width is the extent of the text, 17 advances, not that of the box, which is 3.
    EXPECT_EQ(17 * A, info().getWidth());
}

TEST_F(TextLayoutTest, WrapTable)
{
    struct Case {
        const char* name;
        CRenderText::EWrapMode mode;
        const wchar_t* text;
        int widthInAdvances;
        int extra;  // pixels added to the box width
        const wchar_t* lines;
    };
    // A character may end exactly on the edge of the box, but a word has to end short of it. In a
    // box of 4 advances "aaa" fits, the space would end at 4 and moves down, and "bbb" after it
    // would end at 4 again, hence "aaa| |bbb". A word too wide for a whole line is broken by the
    // character rule: "abcde", "fghij", and then "kl " with "mn" left for the next line.
    const Case cases[] = {
        {"characters, exact fit", CRenderText::WRAP_CHARACTER, L"abcdefghij", 5, 0, L"abcde|fghij"},
        {"characters, one pixel short", CRenderText::WRAP_CHARACTER, L"abcdefghij", 5, -1, L"abcd|efgh|ij"},
        {"characters keep spaces", CRenderText::WRAP_CHARACTER, L"ab cd ef", 3, 0, L"ab |cd |ef"},
        {"characters per physical line", CRenderText::WRAP_CHARACTER, L"abc\nabcdef", 4, 0, L"abc\n|abcd|ef"},
        {"a single character wider than the box stays", CRenderText::WRAP_CHARACTER, L"ab", 0, 3, L"a|b"},
        {"words", CRenderText::WRAP_WORD, L"aaa bbb ccc", 8, 0, L"aaa bbb| ccc"},
        {"a space that does not fit starts the next line", CRenderText::WRAP_WORD, L"aaa bbb", 4, 0, L"aaa| |bbb"},
        {"a word wider than the box is broken inside", CRenderText::WRAP_WORD, L"abcdefghijkl mn", 5, 0,
         L"abcde|fghij|kl |mn"},
        {"punctuation is a word of its own", CRenderText::WRAP_WORD, L"abc,defg", 5, 0, L"abc,|defg"},
        {"any other wrap value wraps by word", static_cast<CRenderText::EWrapMode>(7), L"aaa bbb ccc", 8, 0,
         L"aaa bbb| ccc"},
    };
    for (const Case& c : cases) {
        text(c.text, c.widthInAdvances * A + c.extra).setWrapMode(c.mode);
        ASSERT_TRUE(layout()) << c.name;
        EXPECT_EQ(std::wstring(c.lines), lines()) << c.name;
        // A break neither drops nor adds characters, so spaces at a break are still counted.
        EXPECT_EQ(std::wstring(c.text).size(), m_glyphs.getCount()) << c.name;
    }
}

TEST_F(TextLayoutTest, WordsWithoutBidiAreRunsOfPrintableLatin)
{
    // With bidi on, the comma would be a word of its own. Here the eight characters are broken
    // after five, "efg" and the space take four advances, and "hi" would need six.
    sys().bidiEnabled = false;
    text(L"abc,defg hi", 5 * A).setWrapMode(CRenderText::WRAP_WORD);
    ASSERT_TRUE(layout());
    // "abc,defg" is one word, broken inside as it does not fit.
    EXPECT_EQ(L"abc,d|efg |hi", lines());
}

bool splitInThrees(const wchar_t*, unsigned int count, int, Array2<tagRange>& words)
{
    for (unsigned int start = 0; start < count; start += 3) {
        tagRange range = {start, count - start < 3 ? count - start : 3};
        words.addItem(range);
    }
    // A range past the line and an overlapping one are ignored.
    tagRange bad = {count + 5, 2};
    words.addItem(bad);
    tagRange overlap = {0, 2};
    words.addItem(overlap);
    return true;
}

TEST_F(TextLayoutTest, HostWordsComeFirst)
{
    ENV::setTextWordwrapHook(splitInThrees);
    text(L"abcdefgh", 7 * A).setWrapMode(CRenderText::WRAP_WORD);
    bool ok = layout();
    // The hook is global, so it is taken out before the first assertion that could leave the test
    // early.
    ENV::setTextWordwrapHook(NULL);
    ASSERT_TRUE(ok);
    // Two words of three end at 6, short of 7, and "gh" would reach 8. Taken as one word, the
    // letters would have been broken after the seventh instead.
    EXPECT_EQ(L"abcdef|gh", lines());
}

TEST_F(TextLayoutTest, LinesArePlacedByHeightSpacingAndAlignment)
{
    const int lineHeight = static_cast<int>(pool()->getFontFace(kMono, 20)->getFace()->size->metrics.height >> 6);
    struct Case {
        const char* name;
        CRenderText::EHorizontalLayout layout;
        int spacing;
        int x[3];
        // Distance from the top of one line to the top of the next.
        int step;
    };
    // Lines are aligned within the widest line, five advances, and not within the box of 1000
    // pixels. Centred, "a" has 4 * A left over and starts at 2 * A; "bcde" has one advance left
    // over and starts at A / 2. A negative spacing larger than the line height does not move lines
    // upwards: the step stops at 0.
    const Case cases[] = {
        {"left", CRenderText::HORIZONTAL_LEFT, 5, {0, 0, 0}, lineHeight + 5},
        {"centre", CRenderText::HORIZONTAL_CENTER, 0, {0, 2 * A, A / 2}, lineHeight},
        {"right", CRenderText::HORIZONTAL_RIGHT, -3, {0, 4 * A, 5 * A - 4 * A}, lineHeight - 3},
        {"spacing below minus the height stacks the lines", CRenderText::HORIZONTAL_LEFT, -lineHeight - 7, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        CRenderText& t = text(L"abcde\na\nbcde", 1000);
        t.setHorizontalLayout(c.layout);
        t.setLineSpacing(c.spacing);
        ASSERT_TRUE(layout()) << c.name;
        ASSERT_EQ(3u, lineCount()) << c.name;
        EXPECT_EQ(lineHeight, info().getLineHeight());
        // The spacing is reported as it was set, even where the step was held at 0.
        EXPECT_EQ(c.spacing, info().getLineSpacing());
        EXPECT_EQ(5 * A, info().getWidth()) << c.name;
        // Two steps and one full line, as no spacing follows the last line. With a step of 0 the
        // whole text is one line high.
        EXPECT_EQ(2 * c.step + lineHeight, info().getHeight()) << c.name;
        for (unsigned int i = 0; i < 3; ++i) {
            EXPECT_EQ(c.x[i], line(i)->x) << c.name << " line " << i;
            EXPECT_EQ(static_cast<int>(i) * c.step, line(i)->y) << c.name << " line " << i;
            EXPECT_EQ(lineHeight, line(i)->height) << c.name;
        }
    }
}

TEST_F(TextLayoutTest, CharacterBitmapRectangleIncludesTheLinePosition)
{
    CRenderText& t = text(L"ab\ncg", 1000);
    t.setHorizontalLayout(CRenderText::HORIZONTAL_RIGHT);
    t.setLineSpacing(4);
    ASSERT_TRUE(layout());
    FT_Face face = pool()->getFontFace(kMono, 20)->getFace();
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    tagRenderLineInfo* second = line(1);
    ASSERT_NE(nullptr, second);
    // The array runs on across the lines and the line feed takes an entry: a, b, line feed, c, g,
    // which puts "g" at 4.
    CCacheGlyph* g = m_glyphs.getItem(4).getRaw();
    ASSERT_NE(nullptr, g);
    tagRenderCharInfo ci = second->getCharInfo(1);
    // Bearings are measured upwards from the baseline and top downwards from the line's upper
    // edge, so top is the ascender less the bearing.
    EXPECT_EQ(ascender - static_cast<int>(g->m_metrics.horiBearingY >> 6), ci.top);
    EXPECT_EQ(A, ci.x);
    // With false the rectangle is relative to the line; with true the line's own x and y are
    // added.
    CRectangle inLine = second->getCharBitmapRect(1, false);
    CRectangle inLayout = second->getCharBitmapRect(1, true);
    EXPECT_EQ(CRectangle(ci.x + ci.bearingX, ci.top, g->m_bitmap.width, g->m_bitmap.rows), inLine);
    EXPECT_EQ(CRectangle(inLine.getX() + second->x, inLine.getY() + second->y, inLine.getWidth(), inLine.getHeight()),
              inLayout);
    EXPECT_EQ(info().getLineHeight() + 4, second->y);
    // An index past the line's two characters gives an empty rectangle.
    EXPECT_TRUE(second->getCharBitmapRect(9, true).isEmpty());
}

TEST_F(TextLayoutTest, TabIsFourSpaces)
{
    text(L"a\tb", 1000, 1000, kSans, 20);
    ASSERT_TRUE(layout());
    const int space = advance(L' ', kSans);
    // The tab is a fixed advance and not a stop: the next character starts four spaces after the
    // pen, wherever the pen was.
    EXPECT_EQ(4 * space, line(0)->getCharInfo(1).advance);
    EXPECT_EQ(advance(L'a', kSans) + 4 * space, line(0)->getCharInfo(2).x);
    EXPECT_EQ(NULL, m_glyphs.getItem(1).getRaw());
}

TEST_F(TextLayoutTest, TabIsTwentyPixelsWithoutASpaceGlyph)
{
    ScratchFolder folder;
    std::string path = folder.file("nospace.bdf");
    ASSERT_TRUE(writeBdfFont(path, false));
    ASSERT_TRUE(CFontParser::getInstance()->addFont(L"Bitmap", String::convertFromMBCS(path.c_str()), 0, STRING_NULL));
    text(L"A\tB", 1000, 1000, L"Bitmap", 16);
    ASSERT_TRUE(layout());
    EXPECT_EQ(20, line(0)->getCharInfo(1).advance);
    // The letters of this font are 8 pixels wide: 8 + 20 puts "B" at 28, and its own 8 end the
    // line at 36.
    EXPECT_EQ(28, line(0)->getCharInfo(2).x);
    EXPECT_EQ(36, line(0)->width);
}

TEST_F(TextLayoutTest, KerningMovesThePen)
{
    text(L"AVA", 1000, 1000, kSans, 32);
    ASSERT_TRUE(layout());
    CFontFace* face = pool()->getFontFace(kSans, 32);
    FT_Face ft = face->getFace();
    // Kerning comes in 1/64 pixel like the metrics. The check below makes sure that the font
    // really pulls this pair together, as a kerning of 0 would let the test pass without proving
    // anything.
    int kern = face->getKerning(FT_Get_Char_Index(ft, 'A'), FT_Get_Char_Index(ft, 'V')) >> 6;
    ASSERT_LT(kern, 0);
    EXPECT_EQ(advance(L'A', kSans, 32) + kern, line(0)->getCharInfo(1).x);
}

TEST_F(TextLayoutTest, CombiningMarkIsCentredOverItsLetterOrTakesItsAdvanceFirst)
{
    for (const wchar_t* font : {kSans, kMono}) {
        text(L"ex", 1000, 1000, font, 40);
        ASSERT_TRUE(layout());
        // The reference position of "x", which must not change when a mark stands between the two
        // letters.
        const int xWithoutMark = line(0)->getCharInfo(1).x;
        text(L"e\u0301x", 1000, 1000, font, 40);
        ASSERT_TRUE(layout());
        tagRenderLineInfo* l = line(0);
        tagRenderCharInfo e = l->getCharInfo(0);
        EXPECT_EQ(xWithoutMark, l->getCharInfo(2).x);  // the mark takes no advance
        CRectangle mark = l->getCharBitmapRect(1, true);
        // Both centres are doubled to stay in whole numbers. The letter starts at 0, so twice its
        // middle is its advance, and a tolerance of 2 is one pixel.
        int markCentre2 = 2 * mark.getX() + static_cast<int>(mark.getWidth());
        EXPECT_NEAR(e.advance, markCentre2, 2);  // within a pixel of the letter's middle
    }
    // With no letter before it to sit on, the mark takes its own advance and "a" starts behind it.
    text(L"\u0301a", 1000, 1000, kMono, 20);
    ASSERT_TRUE(layout());
    EXPECT_EQ(advance(0x0301), line(0)->getCharInfo(1).x);
    EXPECT_GT(line(0)->getCharInfo(1).x, 0);
}

TEST_F(TextLayoutTest, FallbackFaceSuppliesMissingCharacters)
{
    // Mono has no Hebrew; its registered fallback is Sans.
    text(L"a\u05D0", 1000, 1000, kMono, 20);
    ASSERT_TRUE(layout());
    ASSERT_EQ(2u, m_glyphs.getCount());
    EXPECT_EQ(pool()->getFontFace(kMono, 20), m_glyphs.getItem(0)->getFontFace());
    // The glyph belongs to the face that supplied it, so one line can mix faces, and the advance
    // is that of the fallback rather than A.
    EXPECT_EQ(pool()->getFontFace(kSans, 20), m_glyphs.getItem(1)->getFontFace());
    EXPECT_EQ(advance(0x05D0, kSans), line(0)->getCharInfo(1).advance);

    // Without a fallback the face's own empty glyph is used.
    ASSERT_TRUE(CFontParser::getInstance()->addFont(kMono, L"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 0,
                                                    STRING_NULL));
    text(L"a\u05D0", 1000, 1000, kMono, 20);
    ASSERT_TRUE(layout());
    // Registering the same name again took the fallback away, so the Hebrew letter now comes from
    // a face that does not have it.
    EXPECT_EQ(pool()->getFontFace(kMono, 20), m_glyphs.getItem(1)->getFontFace());
}

TEST_F(TextLayoutTest, ColourRangeColoursItsCharacters)
{
    CRenderText& t = text(L"abcdef", 1000);
    t.setColor(0xFF000000);
    // Start, length and colour: characters 2, 3 and 4.
    CRenderText::tagColorRange range = {2, 3, 0xFFFF0000};
    t.setColorRange(&range);
    ASSERT_TRUE(layout());
    const unsigned int expected[] = {0xFF000000, 0xFF000000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFF000000};
    for (unsigned int i = 0; i < 6; ++i) {
        EXPECT_EQ(expected[i], line(0)->getCharInfo(i).color) << i;
    }
    // A transparent range colour is ignored.
    range.color = 0x00FF0000;
    t.setColorRange(&range);
    ASSERT_TRUE(layout());
    EXPECT_EQ(0xFF000000u, line(0)->getCharInfo(3).color);
}

TEST_F(TextLayoutTest, StyleSelectsTheGlyphs)
{
    text(L"ab", 1000, 1000, kSans, 20).setFontStyle(CRenderText::STYLE_BOLD | CRenderText::STYLE_ITALIC);
    ASSERT_TRUE(layout());
    // Bold and italic are separate bits that make 3 together, and each glyph carries the style it
    // was made in.
    EXPECT_EQ(3u, m_glyphs.getItem(0)->getStyle());
    EXPECT_EQ(3u, m_glyphs.getItem(1)->getStyle());
}

// The glyph array keeps every glyph the layout used, also those the cache has evicted since.
TEST_F(TextLayoutTest, GlyphArrayOutlivesEviction)
{
    render().glyphCacheCapacity = 3;
    // Emptied after the capacity is set, so that the face used below is made anew with it.
    pool()->clear();
    text(L"abcdefgh", 1000);
    ASSERT_TRUE(layout());
    ASSERT_EQ(8u, m_glyphs.getCount());
    EXPECT_EQ(3u, pool()->getFontFace(kMono, 20)->getGlyphCache().getLevelOne().getCount());
    // Three glyphs are still in the cache as well; the other five live on through the array alone.
    EXPECT_EQ(8, Memory::getLiveCount("CCacheGlyph"));
    for (unsigned int i = 0; i < 8; ++i) {
        CCacheGlyph* g = m_glyphs.getItem(i).getRaw();
        ASSERT_NE(nullptr, g);
        EXPECT_EQ(wchar_t(L'a' + i), g->getCharacter());
        EXPECT_NE(nullptr, g->m_bitmap.buffer);
    }
    // A new layout empties the array first.
    text(L"xy", 1000);
    ASSERT_TRUE(layout());
    // Emptying the array releases the evicted glyphs, which is why the live count falls from eight
    // to three.
    EXPECT_EQ(2u, m_glyphs.getCount());
    EXPECT_EQ(3, Memory::getLiveCount("CCacheGlyph"));  // x and y are among the cache's three
}

TEST_F(TextLayoutTest, VisualLineCountNeverDividesByZero)
{
    CRenderText& t = text(L"abc", 100, 0);
    t.setLineSpacing(-1000);
    t.setWrapMode(CRenderText::WRAP_CHARACTER);
    CRenderText::tagOffsetInfo offset;
    offset.omission = true;
    offset.omissionText = L"..";
    t.setOffsetInfo(&offset);
    ASSERT_TRUE(layout());
    // No text was ever given to this object, and the count is still 1 rather than 0.
    CTextLayout probe;
    EXPECT_EQ(1u, probe.calcVisualLineCount());
    EXPECT_EQ(1u, lineCount());

    // Line height plus spacing of zero or less gives one line; otherwise the box height divides.
    const int lineHeight = static_cast<int>(pool()->getFontFace(kMono, 20)->getFace()->size->metrics.height >> 6);
    struct Case {
        const char* name;
        int spacing;
        unsigned int boxHeight;
        const wchar_t* lines;
    };
    // The first two boxes are five line heights tall, so more than one line would show if the
    // spacing were left out of the sum. The single line has room for one letter beside the two
    // dots. In the last case two line heights divided by one give two lines, and the second ends
    // in the omission.
    const Case cases[] = {
        {"spacing cancels the line height", -lineHeight, 5 * static_cast<unsigned int>(lineHeight), L"a.."},
        {"spacing below minus the line height", -lineHeight - 7, 5 * static_cast<unsigned int>(lineHeight),
         L"a.."},
        {"two lines fit", 0, 2 * static_cast<unsigned int>(lineHeight), L"abc|d.."},
    };
    for (const Case& c : cases) {
        CRenderText& u = text(L"abcdefghijkl", 3 * A, c.boxHeight);
        u.setLineSpacing(c.spacing);
        ASSERT_TRUE(layout()) << c.name;
        EXPECT_EQ(std::wstring(c.lines), lines()) << c.name;
    }
}

} // namespace
