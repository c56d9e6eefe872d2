// CLayoutMisc: placement of content in a box and the visible part of one rectangle in another.
#include "graphics/bitmap/CLayoutMisc.h"

#include <algorithm>

namespace Tavrel {

// Computes where content lands in a box: plain offsets, destination rectangles for images and
// text, the position of a second text copy, and the part of one rectangle that lies in another.
// Nothing is stored between calls. Sums and differences of coordinates are mostly formed in 64
// bits and narrowed at the end. The offset methods do not clip, so content larger than its box can
// start before it; CDIB's laid-out merge calls them and crops the result itself.
int CLayoutMisc::calcXOffset(int pos, int size, int content, CDIB::EHorizontalLayout layout)
{
    long long p = pos;
    long long diff = static_cast<long long>(size) - content;
    switch (layout) {
    case CDIB::HORIZONTAL_CENTER:
        return static_cast<int>(p + diff / 2);
    case CDIB::HORIZONTAL_RIGHT:
        return static_cast<int>(p + diff);
    default:
        return pos;
    }
}

int CLayoutMisc::calcYOffset(int pos, int size, int content, CDIB::EVerticalLayout layout)
{
    long long p = pos;
    long long diff = static_cast<long long>(size) - content;
    switch (layout) {
    case CDIB::VERTICAL_CENTER:
        // The division rounds towards zero: pos = 10, size = 20 and content = 25 give 10 + (-5 /
        // 2) = 8.
        return static_cast<int>(p + diff / 2);
    case CDIB::VERTICAL_BOTTOM:
        return static_cast<int>(p + diff);
    default:
        return pos;
    }
}

namespace {

// The integer part of a fitted side; never more than the box side it must fit (float rounding near
// the int range could otherwise overshoot it).
int fittedSide(float value, int box)
{
    // The bound is tested before the cast, because converting a float outside the int range is
    // undefined.
    if (!(value < static_cast<float>(box))) {
        return box;
    }
    return static_cast<int>(value);
}

} // namespace

CRectangle CLayoutMisc::calcDestRect(int x, int y, int w, int h, int srcW, int srcH, CRenderImage::ELayout layout)
{
    if (w <= 0 || h <= 0 || srcW <= 0 || srcH <= 0) {
        return CRectangle();
    }
    switch (layout) {
    case CRenderImage::LAYOUT_NATURAL:
        // The source keeps its own size and is not cut to the box, so the rectangle may reach
        // beyond w and h.
        return CRectangle(x, y, static_cast<unsigned int>(srcW), static_cast<unsigned int>(srcH));
    case CRenderImage::LAYOUT_FIT: {
        // An exact match skips the float arithmetic and its rounding.
        if (w == srcW && h == srcH) {
            return CRectangle(x, y, static_cast<unsigned int>(srcW), static_cast<unsigned int>(srcH));
        }
        float rw = static_cast<float>(srcW) / static_cast<float>(w);
        float rh = static_cast<float>(srcH) / static_cast<float>(h);
        // The axis with the larger ratio fills the box and the other is centred. For 400 x 100 in
        // 200 x 200, rw = 2 and rh = 0.5, so the height is 50 and dy is 75. Equal ratios take the
        // second path.
        if (rw > rh) {
            int fitted = fittedSide(static_cast<float>(srcH) / rw, h);
            long long dy = (static_cast<long long>(h) - fitted) / 2;
            return CRectangle(x, static_cast<int>(y + dy), static_cast<unsigned int>(w),
                              static_cast<unsigned int>(fitted));
        }
        int fitted = fittedSide(static_cast<float>(srcW) / rh, w);
        long long dx = (static_cast<long long>(w) - fitted) / 2;
        return CRectangle(static_cast<int>(x + dx), y, static_cast<unsigned int>(fitted),
                          static_cast<unsigned int>(h));
    }
    case CRenderImage::LAYOUT_FILL:
        return CRectangle(x, y, static_cast<unsigned int>(w), static_cast<unsigned int>(h));
    default:
        return CRectangle();
    }
}

// Text is placed but not scaled: the result has the source size whatever the box. A width of 300
// centred in 200 gives dx = -50.
CRectangle CLayoutMisc::calcDestRect(int x, int y, int w, int h, int srcW, int srcH, CRenderText::EHorizontalLayout hl,
                                     CRenderText::EVerticalLayout vl)
{
    if (w <= 0 || h <= 0 || srcW <= 0 || srcH <= 0) {
        return CRectangle();
    }
    // Zero stands for left and top, and for layout values not tested below.
    long long dx = 0, dy = 0;
    if (hl == CRenderText::HORIZONTAL_CENTER) {
        dx = (static_cast<long long>(w) - srcW) / 2;
    } else if (hl == CRenderText::HORIZONTAL_RIGHT) {
        dx = static_cast<long long>(w) - srcW;
    }
    if (vl == CRenderText::VERTICAL_CENTER) {
        dy = (static_cast<long long>(h) - srcH) / 2;
    } else if (vl == CRenderText::VERTICAL_BOTTOM) {
        dy = static_cast<long long>(h) - srcH;
    }
    return CRectangle(static_cast<int>(x + dx), static_cast<int>(y + dy), static_cast<unsigned int>(srcW),
                      static_cast<unsigned int>(srcH));
}

namespace {

// Layout 1 gives the integer part of (box - content) * 0.5 + 0.5, layout 2 of (box - content) + 0.5.
int textOffset(long long box, int content, int layout)
{
    // The cast cuts towards zero after 0.5 is added, so an odd gap is rounded up when centred: box
    // 101 and content 50 give 25.5 + 0.5 = 26.
    double diff = static_cast<double>(box - content);
    if (layout == 1) {
        return static_cast<int>(diff * 0.5 + 0.5);
    }
    if (layout == 2) {
        return static_cast<int>(diff + 0.5);
    }
    return 0;
}

} // namespace

int CLayoutMisc::calcXOffset(CRenderText* text, int contentWidth)
{
    if (text == NULL) {
        return 0;
    }
    const CRenderText::tagOffsetInfo* offset = text->getOffsetInfo();
    // An explicit offset takes precedence over the layout and is returned as stored, without
    // regard to the content width.
    if (offset != NULL && offset->explicitX) {
        return offset->xOffset;
    }
    return textOffset(text->getWidth(), contentWidth, text->getHorizontalLayout());
}

int CLayoutMisc::calcYOffset(CRenderText* text, int contentHeight)
{
    if (text == NULL) {
        return 0;
    }
    const CRenderText::tagOffsetInfo* offset = text->getOffsetInfo();
    if (offset != NULL && offset->explicitY) {
        return offset->yOffset;
    }
    return textOffset(text->getHeight(), contentHeight, text->getVerticalLayout());
}

// Places the second copy one content width plus the gap away from the first, to the right for
// left-to-right text and to the left for other modes. With the first at 0, content 120 and gap 30,
// that is 150 or -150. A result of 0 can also mean there is no second copy, so callers must check
// secondCopy to tell the two apart.
int CLayoutMisc::calcXOffsetForSecond(CRenderText* text, int contentWidth)
{
    if (text == NULL) {
        return 0;
    }
    const CRenderText::tagOffsetInfo* offset = text->getOffsetInfo();
    if (offset == NULL || !offset->secondCopy) {
        return 0;
    }
    long long x = calcXOffset(text, contentWidth);
    if (text->getBiDiMode() != CRenderText::BIDI_MODE_LTR) {
        return static_cast<int>(x - contentWidth - offset->gap);
    }
    return static_cast<int>(x + contentWidth + offset->gap);
}

bool CLayoutMisc::calcVisibleSecond(CRenderText* text, int contentWidth, int boxWidth, int& x2)
{
    const CRenderText::tagOffsetInfo* offset = text != NULL ? text->getOffsetInfo() : NULL;
    if (offset == NULL || !offset->secondCopy) {
        return false;
    }
    // x2 is set whenever a second copy exists, even if the answer is false; without one it is left
    // untouched.
    x2 = calcXOffsetForSecond(text, contentWidth);
    if (text->getBiDiMode() != CRenderText::BIDI_MODE_LTR) {
        // A copy on the left comes into view with its right edge, so that edge is tested instead
        // of x2.
        return 0 < x2 + contentWidth && x2 + contentWidth < boxWidth;
    }
    // With boxWidth = 100, a copy at 90 is visible and one at 150 is not; one exactly at 0 or 100
    // is not counted either.
    return 0 < x2 && x2 < boxWidth;
}

// Intersects a with b and returns the overlap relative to b's origin. For ax = 50, aw = 50, bx =
// 40 and bw = 100, the overlap runs from 50 to 100, giving x = 10 and width 50. Rectangles that
// only touch have no overlap.
CRectangle CLayoutMisc::calcDestRoiRc(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh)
{
    if (aw <= 0 || ah <= 0 || bw <= 0 || bh <= 0) {
        return CRectangle();
    }
    long long left = std::max<long long>(ax, bx);
    long long top = std::max<long long>(ay, by);
    long long right = std::min<long long>(static_cast<long long>(ax) + aw, static_cast<long long>(bx) + bw);
    long long bottom = std::min<long long>(static_cast<long long>(ay) + ah, static_cast<long long>(by) + bh);
    if (right <= left || bottom <= top) {
        return CRectangle();
    }
    return CRectangle(static_cast<int>(left - bx), static_cast<int>(top - by), static_cast<unsigned int>(right - left),
                      static_cast<unsigned int>(bottom - top));
}

CRectangleF CLayoutMisc::calcDestRoi(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh)
{
    CRectangle rc = calcDestRoiRc(ax, ay, aw, ah, bx, by, bw, bh);
    // This test comes before the divisions because calcDestRoiRc answers a bw or bh of 0 with a
    // default rectangle.
    if (rc.isEmpty()) {
        return CRectangleF();
    }
    float w = static_cast<float>(bw);
    float h = static_cast<float>(bh);
    // Expresses the overlap as fractions of b: x = 10 and width 50 in a b 200 wide become 0.05 and
    // 0.25.
    return CRectangleF(static_cast<float>(rc.getX()) / w, static_cast<float>(rc.getY()) / h,
                       static_cast<float>(rc.getWidth()) / w, static_cast<float>(rc.getHeight()) / h);
}

} // namespace Tavrel
