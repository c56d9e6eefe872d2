// CTextLayout with bidirectional text: visual order and its maps, the glyph array in visual order,
// the lam-alef ligature's shared advance, breaks that never split a ligature, the break that moves
// an Arabic letter whose final form is wider, and the same texts with bidi switched off.
#include <gtest/gtest.h>

#include "graphics/text/CTextLayout.h"
#include "tests/graphics/text/TextFixtures.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

typedef LayoutTest LayoutBidiTest;

TEST_F(LayoutBidiTest, RightToLeftLineIsInVisualOrderWithBothMaps)
{
    CRenderText& t = text(L"ab \u05D0\u05D1\u05D2", 1000, 1000, kSans, 20);
    t.setBiDiMode(CRenderText::BIDI_MODE_RTL);
    ASSERT_TRUE(layout());
    EXPECT_EQ(L"\u05D2\u05D1\u05D0 ab", visual(0));
    tagRenderLineInfo* l = line(0);
    const int logical[] = {5, 4, 3, 2, 0, 1};
    for (unsigned int v = 0; v < 6; ++v) {
        EXPECT_EQ(logical[v], l->getLogicalIndex(v)) << v;
        EXPECT_EQ(static_cast<int>(v), l->getVisualIndex(logical[v])) << v;
        EXPECT_EQ(v < 4 ? 1 : 0, l->getCharInfo(v).rightToLeft) << v;
        // The glyph array follows the visual order of the line.
        CCacheGlyph* g = m_glyphs.getItem(v).getRaw();
        ASSERT_NE(nullptr, g);
        EXPECT_EQ(l->getCharInfo(v).character, g->getCharacter()) << v;
    }
    // Pen positions grow from the left.
    for (unsigned int v = 1; v < 6; ++v) {
        EXPECT_GT(l->getCharInfo(v).x, l->getCharInfo(v - 1).x) << v;
    }
}

TEST_F(LayoutBidiTest, LamAlefSharesTheLigatureAdvance)
{
    CRenderText& t = text(L"\u0633\u0644\u0627\u0645", 1000, 1000, kSans, 20);
    t.setBiDiMode(CRenderText::BIDI_MODE_RTL);
    ASSERT_TRUE(layout());
    tagRenderLineInfo* l = line(0);
    ASSERT_EQ(4u, l->getCharCount());
    tagRenderCharInfo ligature = l->getCharInfo(1);
    tagRenderCharInfo fill = l->getCharInfo(2);
    EXPECT_EQ(1, ligature.shape);
    EXPECT_EQ(2, fill.shape);
    EXPECT_EQ(wchar_t(0xFEFC), ligature.character);
    EXPECT_EQ(advance(0xFEFC, kSans), ligature.advance + fill.advance);
    EXPECT_EQ(ligature.x + ligature.advance, fill.x);
    EXPECT_EQ(fill.x + fill.advance, l->getCharInfo(3).x);
    EXPECT_NE(nullptr, m_glyphs.getItem(1).getRaw());
    EXPECT_EQ(NULL, m_glyphs.getItem(2).getRaw());
    EXPECT_EQ(0, fill.width);
}

// Across box widths, every visual line holds each ligature whole, and the lines hold every
// character of the text once.
TEST_F(LayoutBidiTest, BreaksNeverSplitALigature)
{
    const std::wstring s = L"\u0633\u0644\u0627\u0645 \u0644\u0627\u0644\u0627\u0644\u0627 \u0641\u0644\u0627\u0646";
    for (CRenderText::EWrapMode mode : {CRenderText::WRAP_CHARACTER, CRenderText::WRAP_WORD}) {
        for (unsigned int width = 8; width <= 80; width += 3) {
            CRenderText& t = text(s, width, 1000, kSans, 20);
            t.setBiDiMode(CRenderText::BIDI_MODE_RTL);
            t.setWrapMode(mode);
            ASSERT_TRUE(layout());
            unsigned int total = 0;
            for (unsigned int i = 0; i < lineCount(); ++i) {
                tagRenderLineInfo* l = line(i);
                total += l->getCharCount();
                for (unsigned int c = 0; c < l->getCharCount(); ++c) {
                    unsigned char shape = l->getCharInfo(c).shape;
                    if (shape == 2) {
                        EXPECT_TRUE(c > 0 && l->getCharInfo(c - 1).shape == 1) << width << " line " << i;
                    } else if (shape == 1) {
                        EXPECT_TRUE(c + 1 < l->getCharCount() && l->getCharInfo(c + 1).shape == 2)
                            << width << " line " << i;
                    }
                }
            }
            EXPECT_EQ(s.size(), total) << width;
            EXPECT_EQ(s.size(), m_glyphs.getCount()) << width;
        }
    }
}

// Six ba: initial, four medial, final. The fourth does not fit; the third, whose final form is
// much wider than its medial one, goes to the next line with it.
TEST_F(LayoutBidiTest, WiderFinalFormMovesTheBreakOneLetterEarlier)
{
    const int initialAdvance = advance(0xFE91, kSans);
    const int medialAdvance = advance(0xFE92, kSans);
    CCacheGlyph* medial = pool()->getFontFace(kSans, 20)->getGlyph(0xFE92, 0);
    const int medialOverhang = std::max(0L, (medial->m_metrics.width + medial->m_metrics.horiBearingX -
                                             medial->m_metrics.horiAdvance) >> 6);
    ASSERT_GT(advance(0xFE90, kSans), medialAdvance);
    const unsigned int box = initialAdvance + 2 * medialAdvance + medialOverhang;
    CRenderText& t = text(L"\u0628\u0628\u0628\u0628\u0628\u0628", box, 1000, kSans, 20);
    t.setBiDiMode(CRenderText::BIDI_MODE_RTL);
    t.setWrapMode(CRenderText::WRAP_CHARACTER);
    ASSERT_TRUE(layout());
    ASSERT_GE(lineCount(), 2u);
    EXPECT_EQ(2u, line(0)->getCharCount());

    // Unshaped letters are all as wide as the isolated form: one a line.
    sys().bidiEnabled = false;
    ASSERT_TRUE(layout());
    EXPECT_EQ(L"\u0628|\u0628|\u0628|\u0628|\u0628|\u0628", lines());
}

TEST_F(LayoutBidiTest, BidiOffKeepsLogicalOrderAndPlainLetters)
{
    sys().bidiEnabled = false;
    CRenderText& t = text(L"ab \u05D0\u05D1 \u0644\u0627", 1000, 1000, kSans, 20);
    t.setBiDiMode(CRenderText::BIDI_MODE_RTL);
    ASSERT_TRUE(layout());
    EXPECT_EQ(L"ab \u05D0\u05D1 \u0644\u0627", visual(0));
    tagRenderLineInfo* l = line(0);
    for (unsigned int i = 0; i < l->getCharCount(); ++i) {
        EXPECT_EQ(0, l->getCharInfo(i).shape) << i;
        EXPECT_EQ(0, l->getCharInfo(i).rightToLeft) << i;
        EXPECT_EQ(static_cast<int>(i), l->getLogicalIndex(i)) << i;
    }
    EXPECT_EQ(advance(0x0644, kSans), l->getCharInfo(6).advance);
    EXPECT_EQ(advance(0x0627, kSans), l->getCharInfo(7).advance);

    sys().bidiEnabled = true;
    ASSERT_TRUE(layout());
    EXPECT_EQ(L"\uFEFB\uFEFF \u05D1\u05D0 ab", visual(0));
}

TEST_F(LayoutBidiTest, StringWidthIsMeasuredInVisualShapedForm)
{
    text(L"x", 1000, 1000, kSans, 20);
    ASSERT_TRUE(layout());
    CTextLayout measure;
    ASSERT_TRUE(measure.process(m_text, NULL));
    // Lam-alef is narrower as a ligature than as two letters.
    EXPECT_EQ(advance(0xFEFB, kSans), measure.calcStringWidth(L"\u0644\u0627", CRenderText::BIDI_MODE_RTL, false));
    sys().bidiEnabled = false;
    EXPECT_EQ(advance(0x0644, kSans) + advance(0x0627, kSans),
              measure.calcStringWidth(L"\u0644\u0627", CRenderText::BIDI_MODE_RTL, false));
    EXPECT_EQ(0, measure.calcStringWidth(L"", CRenderText::BIDI_MODE_LTR, true));
}

} // namespace
