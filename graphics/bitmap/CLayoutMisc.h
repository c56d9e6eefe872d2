// CLayoutMisc: static helpers that place content in a box, used by the bitmap merges and both render
// engines: offsets by layout, an image's destination rectangle, and the visible part of a rectangle.
#pragma once

#include "graphics/bitmap/CDIB.h"
#include "platform/framework/geometry/CRectangle.h"
#include "platform/framework/render/CRenderImage.h"
#include "platform/framework/render/CRenderText.h"

namespace Tavrel {

class CLayoutMisc {
public:
    // Layout 1 gives pos + (size - content) / 2 (toward zero), 2 gives pos + size - content, else pos.
    static int calcXOffset(int pos, int size, int content, CDIB::EHorizontalLayout layout);
    static int calcYOffset(int pos, int size, int content, CDIB::EVerticalLayout layout);

    // The srcW x srcH image placed in the box (x, y, w, h) by its layout: 0 natural size at (x, y),
    // 1 fitted keeping the aspect and centred on the short side, 2 the box; empty for other layouts
    // or unless all four sizes are above 0.
    static CRectangle calcDestRect(int x, int y, int w, int h, int srcW, int srcH, CRenderImage::ELayout layout);

    // The srcW x srcH content placed in the box by the text layouts; empty unless all four sizes are above 0.
    static CRectangle calcDestRect(int x, int y, int w, int h, int srcW, int srcH, CRenderText::EHorizontalLayout hl,
                                   CRenderText::EVerticalLayout vl);

    // Offsets of laid-out text in its item: the explicit offset when the offset record asks for it,
    // else by the text's layout, rounded half up; 0 for a null text.
    static int calcXOffset(CRenderText* text, int contentWidth);
    static int calcYOffset(CRenderText* text, int contentHeight);
    // Where the second copy of a scrolling text starts: after the first by its width and the gap,
    // before it for right-to-left text; 0 without a second copy.
    static int calcXOffsetForSecond(CRenderText* text, int contentWidth);
    // Whether the text has a second copy that shows in a box boxWidth wide, with x2 set to where it
    // starts: its end strictly inside the box for right-to-left text, else its start.
    static bool calcVisibleSecond(CRenderText* text, int contentWidth, int boxWidth, int& x2);

    // The overlap of A and B relative to B's origin; empty unless all sizes are above 0 and they overlap.
    static CRectangle calcDestRoiRc(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh);
    // As calcDestRoiRc, as fractions of B (texture coordinates).
    static CRectangleF calcDestRoi(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh);

private:
    CLayoutMisc();
};

} // namespace Tavrel
