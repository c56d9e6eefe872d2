// CLayoutMisc::calcDestRect by image layout: natural size, aspect fit (float ratios, sizes and
// halves truncated) and fill, with empty results for zero sizes and unknown layouts.
#include <gtest/gtest.h>

#include <climits>

#include "graphics/bitmap/CLayoutMisc.h"

using namespace Tavrel;

namespace {

const CRenderImage::ELayout kNatural = CRenderImage::LAYOUT_NATURAL;
const CRenderImage::ELayout kFit = CRenderImage::LAYOUT_FIT;
const CRenderImage::ELayout kFill = CRenderImage::LAYOUT_FILL;

struct ImageCase {
    const char* name;
    int x, y, w, h, srcW, srcH;
    CRenderImage::ELayout layout;
    CRectangle expected;
};

} // namespace

TEST(LayoutImageTest, DestinationRectangleByImageLayout)
{
    const ImageCase cases[] = {
        // Natural size at the box origin, whatever the box.
        {"natural, wider", 7, -3, 100, 100, 300, 20, kNatural, CRectangle(7, -3, 300, 20)},
        {"natural, taller", 7, -3, 100, 100, 20, 300, kNatural, CRectangle(7, -3, 20, 300)},
        {"natural, same aspect", 7, -3, 100, 50, 40, 20, kNatural, CRectangle(7, -3, 40, 20)},

        // Fit: the long side fills the box, the short side is centred.
        {"fit, wider", 7, -3, 100, 100, 200, 100, kFit, CRectangle(7, -3 + 25, 100, 50)},
        {"fit, taller", 7, -3, 100, 100, 50, 200, kFit, CRectangle(7 + 37, -3, 25, 100)},  // 75 / 2
        {"fit, same aspect, shrunk", 7, -3, 100, 50, 400, 200, kFit, CRectangle(7, -3, 100, 50)},
        {"fit, same aspect, grown", 7, -3, 100, 50, 50, 25, kFit, CRectangle(7, -3, 100, 50)},
        {"fit, same size", 7, -3, 64, 32, 64, 32, kFit, CRectangle(7, -3, 64, 32)},
        {"fit, wider, grown", 0, 0, 100, 100, 20, 10, kFit, CRectangle(0, 25, 100, 50)},
        // 200 / 3 = 66.67 is cut to 66; (100 - 66) / 2 = 17.
        {"fit, fitted side truncated", 0, 0, 100, 100, 300, 200, kFit, CRectangle(0, 17, 100, 66)},
        // (101 - 50) / 2 = 25.5 is cut to 25.
        {"fit, odd margin truncated", 0, 0, 101, 100, 50, 100, kFit, CRectangle(25, 0, 50, 100)},
        // Float ratios: 9 / (3 / 5.0f) is 14.999999, cut to 14 (not the exact 15); (16 - 14) / 2 = 1.
        {"fit, float quotient truncated", 0, 0, 5, 16, 3, 9, kFit, CRectangle(0, 1, 5, 14)},
        // A very thin image keeps a zero height rather than one pixel.
        {"fit, fitted side below one", 0, 0, 10, 10, 1000, 1, kFit, CRectangle(0, 5, 10, 0)},
        // Near the int range the float quotient rounds up past the box; the box side is kept.
        {"fit, float overshoot", 0, 0, INT_MAX, INT_MAX, INT_MAX, INT_MAX - 1, kFit,
         CRectangle(0, 0, INT_MAX, INT_MAX)},

        // Fill: the box itself.
        {"fill, wider", 7, -3, 100, 100, 300, 20, kFill, CRectangle(7, -3, 100, 100)},
        {"fill, taller", 7, -3, 100, 100, 20, 300, kFill, CRectangle(7, -3, 100, 100)},
        {"fill, same aspect", 7, -3, 100, 50, 40, 20, kFill, CRectangle(7, -3, 100, 50)},

        // Unknown layouts draw nothing.
        {"layout 3", 7, -3, 100, 100, 20, 10, static_cast<CRenderImage::ELayout>(3), CRectangle()},
        {"layout -1", 7, -3, 100, 100, 20, 10, static_cast<CRenderImage::ELayout>(-1), CRectangle()},
    };
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, CLayoutMisc::calcDestRect(c.x, c.y, c.w, c.h, c.srcW, c.srcH, c.layout));
    }
}

TEST(LayoutImageTest, ZeroOrNegativeSizesGiveAnEmptyRectangle)
{
    const int sizes[][4] = {
        {0, 10, 20, 20}, {10, 0, 20, 20}, {10, 10, 0, 20}, {10, 10, 20, 0}, {-1, 10, 20, 20}, {10, 10, 20, -5},
    };
    const CRenderImage::ELayout layouts[] = {kNatural, kFit, kFill};
    for (const int* s : sizes) {
        for (CRenderImage::ELayout layout : layouts) {
            SCOPED_TRACE(::testing::Message() << s[0] << "x" << s[1] << " box, " << s[2] << "x" << s[3]
                                              << " image, layout " << layout);
            // All fields 0, not just an empty width or height.
            EXPECT_EQ(CRectangle(), CLayoutMisc::calcDestRect(3, 4, s[0], s[1], s[2], s[3], layout));
        }
    }
}
