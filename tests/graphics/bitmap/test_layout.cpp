// CLayoutMisc: offsets by layout (halves toward zero), text offsets (explicit, or rounded half up),
// the second copy of a scrolling text, destination rectangles and the visible part of a rectangle.
#include <gtest/gtest.h>

#include "graphics/bitmap/CLayoutMisc.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;

TEST(LayoutMiscTest, OffsetsAndVisibleParts)
{
    // (100 - 31) / 2 = 34.5 is cut to 34, and the box origin 10 is added.
    EXPECT_EQ(44, CLayoutMisc::calcXOffset(10, 100, 31, CDIB::HORIZONTAL_CENTER));
    // (100 - 131) / 2 = -15.5 is cut to -15, giving -5; rounding down would give -6.
    EXPECT_EQ(-5, CLayoutMisc::calcXOffset(10, 100, 131, CDIB::HORIZONTAL_CENTER));  // toward zero
    EXPECT_EQ(79, CLayoutMisc::calcXOffset(10, 100, 31, CDIB::HORIZONTAL_RIGHT));
    EXPECT_EQ(10, CLayoutMisc::calcXOffset(10, 100, 31, CDIB::HORIZONTAL_LEFT));
    // An unknown layout value is treated like the left one.
    EXPECT_EQ(10, CLayoutMisc::calcXOffset(10, 100, 31, static_cast<CDIB::EHorizontalLayout>(7)));
    EXPECT_EQ(12, CLayoutMisc::calcYOffset(3, 20, 1, CDIB::VERTICAL_CENTER));
    EXPECT_EQ(22, CLayoutMisc::calcYOffset(3, 20, 1, CDIB::VERTICAL_BOTTOM));

    // The result is relative to the second rectangle's origin. In the third case x is 12 - 10 = 2,
    // and the right edge at 15 just touches the bounds, so nothing is cut.
    EXPECT_EQ(CRectangle(5, 5, 10, 10), CLayoutMisc::calcDestRoiRc(5, 5, 10, 10, 0, 0, 20, 20));
    EXPECT_EQ(CRectangle(0, 0, 5, 5), CLayoutMisc::calcDestRoiRc(-5, -5, 10, 10, 0, 0, 20, 20));
    EXPECT_EQ(CRectangle(2, 0, 3, 4), CLayoutMisc::calcDestRoiRc(12, 0, 3, 4, 10, 0, 5, 5));
    EXPECT_TRUE(CLayoutMisc::calcDestRoiRc(30, 30, 5, 5, 0, 0, 20, 20).isEmpty());
    EXPECT_TRUE(CLayoutMisc::calcDestRoiRc(0, 0, 0, 5, 0, 0, 20, 20).isEmpty());
    // The same visible part as fractions of the bounds: 5 / 20 and 10 / 20. A negative bound gives
    // the default rectangle.
    EXPECT_EQ(CRectangleF(0.25f, 0.25f, 0.5f, 0.5f), CLayoutMisc::calcDestRoi(5, 5, 10, 10, 0, 0, 20, 20));
    EXPECT_EQ(CRectangleF(), CLayoutMisc::calcDestRoi(5, 5, 10, 10, 0, 0, 20, -1));
}

TEST(LayoutMiscTest, TextOffsetsByLayoutOrExplicitOffset)
{
    TavrelTest::MemoryScope scope;
    CRenderText text;
    text.setSize(101, 40);
    struct Case {
        const char* name;
        CRenderText::EHorizontalLayout hl;
        CRenderText::EVerticalLayout vl;
        // Used as the content's width for x and as its height for y.
        int content;
        int x;
        int y;
    };
    // The numbers follow from adding a half and cutting toward zero. For x, (101 - 50) / 2 = 25.5
    // becomes 26; for y, (40 - 50) / 2 = -5 becomes -4.5 and then -4. Negative offsets thus end
    // one above the exact value, as with -10 and -9 in the last row.
    const Case cases[] = {
        // The integer part: negative halves go toward zero.
        {"centre rounds half up", CRenderText::HORIZONTAL_CENTER, CRenderText::VERTICAL_CENTER, 50, 26, -4},
        {"end", CRenderText::HORIZONTAL_RIGHT, CRenderText::VERTICAL_BOTTOM, 50, 51, -9},
        {"start", CRenderText::HORIZONTAL_LEFT, CRenderText::VERTICAL_TOP, 50, 0, 0},
        {"content wider than the box", CRenderText::HORIZONTAL_CENTER, CRenderText::VERTICAL_TOP, 121, -9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text.setHorizontalLayout(c.hl);
        text.setVerticalLayout(c.vl);
        EXPECT_EQ(c.x, CLayoutMisc::calcXOffset(&text, c.content));
        EXPECT_EQ(c.y, CLayoutMisc::calcYOffset(&text, c.content));
    }
    CRenderText::tagOffsetInfo offset;
    offset.explicitX = true;
    offset.xOffset = -7;
    offset.yOffset = 9;  // explicit y switch off: the layout decides
    ASSERT_TRUE(text.setOffsetInfo(&offset));
    text.setHorizontalLayout(CRenderText::HORIZONTAL_CENTER);
    text.setVerticalLayout(CRenderText::VERTICAL_TOP);
    // The explicit -7 wins over the centred layout, which would give 26. For y the stored 9 is
    // ignored because its own switch is off, and the top layout gives 0.
    EXPECT_EQ(-7, CLayoutMisc::calcXOffset(&text, 50));
    EXPECT_EQ(0, CLayoutMisc::calcYOffset(&text, 10));
    EXPECT_EQ(0, CLayoutMisc::calcXOffset(NULL, 10));
    EXPECT_EQ(0, CLayoutMisc::calcYOffset(NULL, 10));
}

TEST(LayoutMiscTest, SecondCopyOfAScrollingText)
{
    TavrelTest::MemoryScope scope;
    CRenderText text;
    text.setSize(100, 20);
    // 0 is the answer whenever there is no second copy: without a record, with the copy switched
    // off, or without a text.
    EXPECT_EQ(0, CLayoutMisc::calcXOffsetForSecond(&text, 300));  // no offset record
    CRenderText::tagOffsetInfo offset;
    offset.explicitX = true;
    offset.xOffset = 10;
    offset.gap = 25;
    ASSERT_TRUE(text.setOffsetInfo(&offset));
    EXPECT_EQ(0, CLayoutMisc::calcXOffsetForSecond(&text, 300));  // second copy off
    offset.secondCopy = true;
    ASSERT_TRUE(text.setOffsetInfo(&offset));
    // The copy follows the first text after its width and the gap. The box width of 100 plays no
    // part.
    EXPECT_EQ(10 + 300 + 25, CLayoutMisc::calcXOffsetForSecond(&text, 300));
    text.setBiDiMode(CRenderText::BIDI_MODE_RTL);
    // Right to left, the copy lies on the other side: its left edge is one text width and one gap
    // before the first, at -315.
    EXPECT_EQ(10 - 300 - 25, CLayoutMisc::calcXOffsetForSecond(&text, 300));
    EXPECT_EQ(0, CLayoutMisc::calcXOffsetForSecond(NULL, 300));
}

TEST(LayoutMiscTest, VisibleSecondCopyOfAScrollingText)
{
    TavrelTest::MemoryScope scope;
    CRenderText text;
    text.setSize(100, 20);
    // A value that no case expects, so an output left unwritten would be noticed.
    int x2 = -99;
    EXPECT_FALSE(CLayoutMisc::calcVisibleSecond(&text, 30, 100, x2));  // no offset record
    EXPECT_FALSE(CLayoutMisc::calcVisibleSecond(NULL, 30, 100, x2));
    CRenderText::tagOffsetInfo offset;
    offset.explicitX = true;
    offset.gap = 10;
    ASSERT_TRUE(text.setOffsetInfo(&offset));
    EXPECT_FALSE(CLayoutMisc::calcVisibleSecond(&text, 30, 100, x2));  // second copy off
    // This changes only the local record; the loop hands it to the text again for every case.
    offset.secondCopy = true;
    // Left to right the copy starts at x + 30 + 10; right to left it ends at x - 10.
    struct Case {
        const char* label;
        CRenderText::EBiDiMode mode;
        int x;
        bool shows;
    };
    // The edge that enters the box must lie strictly between 0 and 100. With x 59 the copy starts
    // at 99 and shows; with x 60 it starts at 100 and does not.
    const Case cases[] = {
        {"starts inside", CRenderText::BIDI_MODE_LTR, 0, true},
        {"starts on the left edge", CRenderText::BIDI_MODE_LTR, -40, false},
        {"starts on the right edge", CRenderText::BIDI_MODE_LTR, 60, false},
        {"starts just inside the right edge", CRenderText::BIDI_MODE_LTR, 59, true},
        {"ends inside", CRenderText::BIDI_MODE_RTL, 50, true},
        {"ends on the left edge", CRenderText::BIDI_MODE_RTL, 10, false},
        {"ends just inside the left edge", CRenderText::BIDI_MODE_RTL, 11, true},
        {"ends on the right edge", CRenderText::BIDI_MODE_RTL, 110, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        offset.xOffset = c.x;
        ASSERT_TRUE(text.setOffsetInfo(&offset));
        text.setBiDiMode(c.mode);
        x2 = -99;
        EXPECT_EQ(c.shows, CLayoutMisc::calcVisibleSecond(&text, 30, 100, x2));
        // The position is filled in even when the copy is not visible. Right to left with x 50 it
        // is 50 - 30 - 10 = 10, and the copy ends at 40.
        EXPECT_EQ(CLayoutMisc::calcXOffsetForSecond(&text, 30), x2);
    }
}

TEST(LayoutMiscTest, DestinationRectangleByTextLayout)
{
    EXPECT_EQ(CRectangle(10 + 25, 20 + 5, 50, 10),
              CLayoutMisc::calcDestRect(10, 20, 100, 20, 50, 10, CRenderText::HORIZONTAL_CENTER,
                                        CRenderText::VERTICAL_CENTER));
    EXPECT_EQ(CRectangle(10 + 50, 20 + 10, 50, 10),
              CLayoutMisc::calcDestRect(10, 20, 100, 20, 50, 10, CRenderText::HORIZONTAL_RIGHT,
                                        CRenderText::VERTICAL_BOTTOM));
    // The width stays 103: content larger than the box is placed, not cut to it.
    EXPECT_EQ(CRectangle(10 - 1, 20, 103, 10),  // (100 - 103) / 2 toward zero
              CLayoutMisc::calcDestRect(10, 20, 100, 20, 103, 10, CRenderText::HORIZONTAL_CENTER,
                                        CRenderText::VERTICAL_TOP));
    // A box without height gives an empty rectangle, although the content has a size.
    EXPECT_TRUE(CLayoutMisc::calcDestRect(0, 0, 100, 0, 5, 5, CRenderText::HORIZONTAL_LEFT,
                                          CRenderText::VERTICAL_TOP).isEmpty());
}
