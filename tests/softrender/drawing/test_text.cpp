// Texts: glyphs merged in the character colour where the layout puts them, white space and
// transparent characters skipped, the glow band, the bidirectional order, the second copy, and the
// layout kept until the text changes.
#include "platform/framework/config/CConfigParser.h"
#include "tests/softrender/drawing/QuilletFixture.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

const uint32_t kOrange = 0xFFFF8000;

class TextTest : public QuilletTest {
protected:
    void SetUp() override
    {
        QuilletTest::SetUp();
        m_pSession = session(64, 40);
        m_pRoot = group(0, 0, 64, 40);
    }

    // Whether the column x of the frame is inked (any pixel of rows y0..y1 not transparent).
    static bool inked(const RgbaImage& frame, unsigned int x, unsigned int y0, unsigned int y1)
    {
        for (unsigned int y = y0; y <= y1; ++y) {
            if (argbAt(frame, x, y) != 0) {
                return true;
            }
        }
        return false;
    }

    IRenderSession* m_pSession = NULL;
    CRenderGroup* m_pRoot = NULL;
};

struct tagPlaceCase {
    const char* name;
    CRenderText::EHorizontalLayout h;
    CRenderText::EVerticalLayout v;
    int x, y;  // top left of the glyph in the frame
};

class TextPlaceTest : public TextTest, public ::testing::WithParamInterface<tagPlaceCase> {};

TEST_P(TextPlaceTest, GlyphOfTheCharacterColourLandsWhereTheLayoutPutsIt)
{
    const tagPlaceCase& c = GetParam();
    CRenderText* t = text(m_pRoot, 10, 4, 40, 30, L"B", kOrange);
    t->setHorizontalLayout(c.h);
    t->setVerticalLayout(c.v);
    RgbaImage frame = render(m_pSession, m_pRoot);
    EXPECT_EQ(argbAt(frame, c.x, c.y), kOrange);
    EXPECT_EQ(argbAt(frame, c.x + 7, c.y + 15), kOrange);
    EXPECT_EQ(argbAt(frame, c.x - 1, c.y), 0u);
    EXPECT_EQ(argbAt(frame, c.x + 8, c.y + 15), 0u);
    EXPECT_EQ(argbAt(frame, c.x, c.y + 16), 0u);
}

// Box (10, 4, 40, 30), glyph 8 x 16: centre offsets round half up.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TextPlaceTest,
    ::testing::Values(
        tagPlaceCase{"LeftTop", CRenderText::HORIZONTAL_LEFT, CRenderText::VERTICAL_TOP, 10, 4},
        tagPlaceCase{"CentreCentre", CRenderText::HORIZONTAL_CENTER, CRenderText::VERTICAL_CENTER, 26, 11},
        tagPlaceCase{"RightBottom", CRenderText::HORIZONTAL_RIGHT, CRenderText::VERTICAL_BOTTOM, 42, 18}),
    [](const ::testing::TestParamInfo<tagPlaceCase>& info) { return std::string(info.param.name); });

TEST_F(TextTest, WhiteSpaceIsNotDrawnEvenWhenItsGlyphHasInk)
{
    text(m_pRoot, 0, 0, 64, 16, L"B B", kOrange);
    RgbaImage frame = render(m_pSession, m_pRoot);
    EXPECT_EQ(argbAt(frame, 7, 8), kOrange);
    for (unsigned int x = 8; x < 16; ++x) {
        EXPECT_FALSE(inked(frame, x, 0, 15)) << x;
    }
    EXPECT_EQ(argbAt(frame, 16, 8), kOrange);
}

TEST_F(TextTest, CharacterOfATransparentColourIsSkipped)
{
    CRenderText* t = text(m_pRoot, 0, 0, 64, 16, L"BB", 0x00FFFFFF);
    CRenderText::tagColorRange range = {0, 1, 0xFF00FF00};
    ASSERT_TRUE(t->setColorRange(&range));
    RgbaImage frame = render(m_pSession, m_pRoot);
    EXPECT_EQ(argbAt(frame, 0, 0), 0xFF00FF00u);
    EXPECT_FALSE(inked(frame, 12, 0, 15));
}

TEST_F(TextTest, BackgroundIsFilledAndAnEmptyTextDrawsNothingElse)
{
    CRenderText* t = text(m_pRoot, 2, 2, 20, 10, L"", kOrange);
    t->setBackgroundColor(0xFF102030);
    unsigned long long layouts = counters().textLayouts;
    RgbaImage frame = render(m_pSession, m_pRoot);
    EXPECT_EQ(argbAt(frame, 2, 2), 0xFF102030u);
    EXPECT_EQ(argbAt(frame, 21, 11), 0xFF102030u);
    EXPECT_EQ(argbAt(frame, 22, 12), 0u);
    EXPECT_EQ(counters().textLayouts, layouts);
}

TEST_F(TextTest, GlowBandFadesFromTheLineEdgeInward)
{
    // Four white spaces: a line of 32 x 16 whose glyphs are not drawn, so only the glow shows.
    CRenderText* t = text(m_pRoot, 0, 0, 64, 16, L"    ", kOrange);
    t->setGlowColor(0xFFFFFF00);
    RgbaImage frame = render(m_pSession, m_pRoot);
    // Band width (2 * 16) / 5 = 6: the edge row is transparent, row 6 on holds the full colour.
    EXPECT_EQ(argbAt(frame, 16, 0) >> 24, 0u);
    unsigned int previous = 0;
    for (unsigned int row = 1; row <= 6; ++row) {
        unsigned int alpha = argbAt(frame, 16, row) >> 24;
        EXPECT_GT(alpha, previous) << row;
        previous = alpha;
    }
    EXPECT_EQ(argbAt(frame, 16, 8), 0xFFFFFF00u);
    EXPECT_EQ(argbAt(frame, 16, 15) >> 24, 0u);
    EXPECT_EQ(argbAt(frame, 32, 8), 0u);
}

TEST_F(TextTest, GlowBandOfEachCentredLineLiesUnderThatLine)
{
    // Lines of 32 and 16 (white spaces) centred in 64: the layout 32 wide at 16, the second line
    // at 24. Each band is full from 6 pixels inside its edge, and nothing lies beside it.
    CRenderText* t = text(m_pRoot, 0, 0, 64, 40, L"    \n  ", kOrange);
    t->setHorizontalLayout(CRenderText::HORIZONTAL_CENTER);
    t->setVerticalLayout(CRenderText::VERTICAL_TOP);
    t->setGlowColor(0xFFFFFF00);
    RgbaImage frame = render(m_pSession, m_pRoot);
    const uint32_t full = 0xFFFFFF00u;
    struct Band {
        unsigned int left, width, middle;
    };
    for (const Band& b : {Band{16, 32, 8}, Band{24, 16, 24}}) {
        EXPECT_EQ(argbAt(frame, b.left - 1, b.middle), 0u) << b.left;
        EXPECT_EQ(argbAt(frame, b.left, b.middle) >> 24, 0u) << b.left;
        EXPECT_GT(argbAt(frame, b.left + 3, b.middle) >> 24, 0u) << b.left;
        EXPECT_EQ(argbAt(frame, b.left + 6, b.middle), full) << b.left;
        EXPECT_EQ(argbAt(frame, b.left + b.width - 7, b.middle), full) << b.left;
        EXPECT_EQ(argbAt(frame, b.left + b.width, b.middle), 0u) << b.left;
    }
}

TEST_F(TextTest, NoGlowWithATransparentGlowColour)
{
    CRenderText* t = text(m_pRoot, 0, 0, 64, 16, L"    ", kOrange);
    t->setGlowColor(0x00FFFF00);
    RgbaImage frame = render(m_pSession, m_pRoot);
    EXPECT_EQ(argbAt(frame, 16, 8), 0u);
}

struct tagBidiCase {
    const char* name;
    CRenderText::EBiDiMode mode;
    // Inked columns of rows 0..15 at x = 1, 5, 9, ... (two a glyph: left half, right half).
    const char* halves;
};

class TextBidiTest : public TextTest, public ::testing::WithParamInterface<tagBidiCase> {};

TEST_P(TextBidiTest, ArabicRunIsDrawnInVisualOrder)
{
    CConfigParser::getInstance()->getSysInfo().bidiEnabled = true;
    // B, B, space, alef, dal: the alef's glyph is inked on its left half, the dal's on its right.
    CRenderText* t = text(m_pRoot, 0, 0, 64, 16, L"BB \x0627\x062F", kOrange);
    t->setBiDiMode(GetParam().mode);
    RgbaImage frame = render(m_pSession, m_pRoot);
    std::string seen;
    for (unsigned int x = 1; x < 40; x += 4) {
        seen += inked(frame, x, 0, 15) ? '#' : '.';
    }
    EXPECT_EQ(seen, GetParam().halves);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, TextBidiTest,
    ::testing::Values(
        // B B (space) dal alef; in logical order it would read "####..#..#"
        tagBidiCase{"LeftToRight", CRenderText::BIDI_MODE_LTR, "####...##."},
        // dal alef (space) B B
        tagBidiCase{"RightToLeft", CRenderText::BIDI_MODE_RTL, ".##...####"}),
    [](const ::testing::TestParamInfo<tagBidiCase>& info) { return std::string(info.param.name); });

TEST_F(TextTest, LinesAboveTheBoxKeepTheGlyphsOfLaterLinesInStep)
{
    // "AA\n" then "BB"; the first line lies wholly above the box, the second starts 4 rows above it.
    CRenderText* t = text(m_pRoot, 0, 4, 64, 16, L"AA\nBB", kOrange);
    CRenderText::tagOffsetInfo offset;
    offset.explicitY = true;
    offset.yOffset = -20;
    ASSERT_TRUE(t->setOffsetInfo(&offset));
    RgbaImage frame = render(m_pSession, m_pRoot);
    // The solid Bs, not the one-column As, from row 4 (box top) to row 15.
    EXPECT_EQ(argbAt(frame, 3, 4), kOrange);
    EXPECT_EQ(argbAt(frame, 12, 15), kOrange);
    EXPECT_EQ(argbAt(frame, 3, 3), 0u);
    EXPECT_EQ(argbAt(frame, 3, 16), 0u);
}

struct tagSecondCase {
    const char* name;
    CRenderText::EBiDiMode mode;
    int xOffset;
    int gap;
    int secondAt;  // -1: no second copy
};

class TextSecondCopyTest : public TextTest, public ::testing::WithParamInterface<tagSecondCase> {};

TEST_P(TextSecondCopyTest, SecondCopyIsDrawnOnlyInsideTheBox)
{
    const tagSecondCase& c = GetParam();
    CRenderText* t = text(m_pRoot, 0, 0, 40, 16, L"B", kOrange);
    t->setBiDiMode(c.mode);
    CRenderText::tagOffsetInfo offset;
    offset.explicitX = true;
    offset.xOffset = c.xOffset;
    offset.secondCopy = true;
    offset.gap = c.gap;
    ASSERT_TRUE(t->setOffsetInfo(&offset));
    RgbaImage frame = render(m_pSession, m_pRoot);
    std::string seen;
    for (unsigned int x = 1; x < 40; x += 8) {
        seen += inked(frame, x, 0, 15) ? '#' : '.';
    }
    std::string expected(5, '.');
    if (c.xOffset >= 0 && c.xOffset < 40) {
        expected[c.xOffset / 8] = '#';
    }
    if (c.secondAt >= 0) {
        expected[c.secondAt / 8] = '#';
    }
    EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Copies, TextSecondCopyTest,
    ::testing::Values(tagSecondCase{"AfterTheFirst", CRenderText::BIDI_MODE_LTR, 0, 8, 16},
                      tagSecondCase{"PastTheBox", CRenderText::BIDI_MODE_LTR, 0, 32, -1},
                      tagSecondCase{"RightToLeftBeforeTheFirst", CRenderText::BIDI_MODE_RTL, 24, 0, 16},
                      tagSecondCase{"RightToLeftLeftOfTheBox", CRenderText::BIDI_MODE_RTL, 8, 8, -1}),
    [](const ::testing::TestParamInfo<tagSecondCase>& info) { return std::string(info.param.name); });

TEST_F(TextTest, LayoutIsKeptAcrossFramesUntilTheTextChanges)
{
    CRenderText* t = text(m_pRoot, 0, 0, 64, 16, L"B", kOrange);
    unsigned long long layouts = counters().textLayouts;
    render(m_pSession, m_pRoot);
    render(m_pSession, m_pRoot);
    EXPECT_EQ(counters().textLayouts - layouts, 1u);
    t->setText(L"AB");
    t->notifyContentChanged();
    RgbaImage frame = render(m_pSession, m_pRoot);
    EXPECT_EQ(counters().textLayouts - layouts, 2u);
    EXPECT_EQ(argbAt(frame, 0, 0), kOrange);
    EXPECT_EQ(argbAt(frame, 1, 0), 0u);
    EXPECT_EQ(argbAt(frame, 9, 0), kOrange);
}

TEST_F(TextTest, MissingFontDrawsNothingAndIsNotLaidOutAgain)
{
    CRenderText* t = text(m_pRoot, 0, 0, 64, 16, L"B", kOrange);
    t->setFontName(L"No Such Font");
    unsigned long long layouts = counters().textLayouts;
    RgbaImage frame = render(m_pSession, m_pRoot);
    render(m_pSession, m_pRoot);
    EXPECT_EQ(counters().textLayouts - layouts, 1u);
    EXPECT_EQ(argbAt(frame, 2, 2), 0u);
}

} // namespace
