// CDIB buffer and whole-bitmap operations and shapes: size limits, colour fills, flips, the mask,
// lines (plain, dashed, Bresenham), circles, fans and the glow.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "graphics/bitmap/CDIB.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;
using TavrelTest::pixelAt;
using TavrelTest::setPixelWord;
using TavrelTest::word;

namespace {

const float kPi = 3.14159265358979f;

// The points of a bitmap whose alpha is not 0.
std::set<std::pair<int, int>> drawnPoints(const CDIB& dib)
{
    // A set makes the comparisons independent of drawing order, and a point that two strokes share
    // counts once.
    std::set<std::pair<int, int>> out;
    for (unsigned int y = 0; y < dib.getHeight(); ++y) {
        for (unsigned int x = 0; x < dib.getWidth(); ++x) {
            // pixelAt returns the pixel as one 32-bit word with alpha in the top byte, so the
            // check reads the same in either channel order. A point painted with alpha 0 is not
            // reported as drawn.
            if (pixelAt(dib, x, y) >> 24) {
                out.insert(std::make_pair(static_cast<int>(x), static_cast<int>(y)));
            }
        }
    }
    return out;
}

// Names the element type, so a braced list can stand in the case tables. Its parentheses also keep
// the list's commas from being split into separate macro arguments inside EXPECT_EQ.
std::set<std::pair<int, int>> points(std::initializer_list<std::pair<int, int>> list) { return list; }

} // namespace

TEST(DIBTest, CreateKeepsSidesWithinTheLimit)
{
    // Declared before the bitmaps, so it is destroyed after their destructors have run.
    TavrelTest::MemoryScope scope;
    struct Case {
        unsigned int w, h;
        bool allocated;
    };
    // Each side must lie in 1..10000 on its own: 10001 x 1 is refused although it has few pixels,
    // and 10000 x 1 is accepted. A refused size leaves an empty bitmap that reports 0 x 0.
    const Case cases[] = {{0, 5, false}, {5, 0, false}, {10001, 1, false}, {1, 10001, false}, {10000, 1, true}, {3, 2, true}};
    for (const Case& c : cases) {
        CDIB dib;
        dib.createDIB(c.w, c.h, 0xFF000000u);
        EXPECT_EQ(c.allocated, !dib.isEmpty()) << c.w << "x" << c.h;
        EXPECT_EQ(c.allocated ? c.w : 0u, dib.getWidth());
        EXPECT_EQ(c.allocated ? c.h : 0u, dib.getHeight());
    }
    CDIB dib;
    dib.createDIB(4, 4, 0xFF000000u);
    unsigned char* buffer = dib.getData();
    dib.createDIB(4, 4, 0xFFFFFFFFu);
    EXPECT_EQ(buffer, dib.getData());  // the same size keeps the buffer
    EXPECT_EQ(0xFFFFFFFFu, pixelAt(dib, 3, 3));
    // The request after this has to change the size. A second 4 x 4 would keep its buffer, as just
    // shown, and would not depend on a new allocation.
    Memory::failAllocation(1);
    dib.createDIB(5, 5, 0u);
    Memory::failAllocation(0);
    // A failed allocation does not bring back the former 4 x 4 image: the bitmap ends empty with
    // width 0.
    EXPECT_TRUE(dib.isEmpty());
    EXPECT_EQ(0u, dib.getWidth());
}

TEST(DIBTest, CreateFromDataCopiesAtMostTheBuffer)
{
    TavrelTest::MemoryScope scope;
    unsigned char data[40];
    for (int i = 0; i < 40; ++i) {
        // The values run from 1 to 40, so a zero byte found in the bitmap later cannot have come
        // from this array.
        data[i] = static_cast<unsigned char>(i + 1);
    }
    CDIB dib;
    // Length 0 means the whole buffer: 2 * 2 * 4 = 16 bytes are read from the source, so the
    // caller must own at least that many.
    dib.createDIB(2, 2, data, 0);
    EXPECT_EQ(0, memcmp(dib.getData(), data, 16));
    dib.createDIB(2, 2, data, 5);
    EXPECT_EQ(0, memcmp(dib.getData(), data, 5));
    // data[5] is 6, and the previous call had put that 6 here. Reading 0 shows that a short copy
    // clears what follows it instead of leaving old pixels.
    EXPECT_EQ(0, dib.getData()[5]);
    dib.createDIB(2, 2, data, 40);  // longer than the buffer: 16 bytes
    EXPECT_EQ(0, memcmp(dib.getData(), data, 16));
}

TEST(DIBTest, SetColorWithAlphaZeroClearsEveryByte)
{
    TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_RGBA, false);
    CDIB dib;
    dib.createDIB(3, 3, 0xFF102030u);
    // The colour bytes are 0xFF and the straight setting does not scale them, so the zeros checked
    // next come from the special case for alpha 0. The opaque fill before it makes sure that the
    // zeros are new.
    dib.setColor(0x00FFFFFFu);
    for (unsigned int i = 0; i < 9 * 4; ++i) {
        ASSERT_EQ(0, dib.getData()[i]);
    }
    dib.setColor(0x80FF0000u);
    // With straight alpha, red stays at 0xFF beside alpha 0x80; premultiplied it would drop to
    // about half. The colour argument is ARGB, while the stored bytes start with red.
    EXPECT_EQ(word(0xFF, 0, 0, 0x80), pixelAt(dib, 2, 1));
}

TEST(DIBTest, BufferHandOvers)
{
    TavrelTest::MemoryScope scope;
    CDIB a, b;
    a.createDIB(2, 3, 0xFF000000u);
    unsigned char* buffer = a.getData();
    // Moving hands over the buffer itself: the address stays the same, the source becomes empty
    // and no pixels are copied.
    b.moveDIBFrom(&a);
    EXPECT_TRUE(a.isEmpty());
    EXPECT_EQ(buffer, b.getData());
    EXPECT_EQ(2u, b.getWidth());
    // The move must notice that source and target are the same object, or emptying one of them
    // would lose the buffer.
    b.moveDIBFrom(&b);  // itself: nothing changes
    EXPECT_EQ(buffer, b.getData());
    // From here until attachDIB the test holds the only pointer to the buffer, as b has given it
    // up.
    unsigned char* taken = b.detachDIB();
    EXPECT_EQ(buffer, taken);
    EXPECT_TRUE(b.isEmpty());
    // A bare pointer carries no size, so the caller must pass the 2 x 3 that the buffer was
    // created with.
    a.attachDIB(2, 3, taken);
    EXPECT_EQ(taken, a.getData());
    // A NULL source acts as a move from an empty bitmap: the target loses its content too.
    a.moveDIBFrom(NULL);
    EXPECT_TRUE(a.isEmpty());
    EXPECT_EQ(NULL, a.getDIBInfo());
}

TEST(DIBTest, CopyAndCutTakeTheIntersection)
{
    TavrelTest::MemoryScope scope;
    TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_RGBA, false);
    CDIB src;
    src.createDIB(4, 3, 0u);
    for (unsigned int y = 0; y < 3; ++y) {
        for (unsigned int x = 0; x < 4; ++x) {
            // Each pixel holds its own coordinates, so a result shows which source pixel it came
            // from.
            setPixelWord(src, x, y, word(x, y, 7, 255));
        }
    }
    CDIB copy;
    // The request spans columns 2..6 and rows -1..1. Cut to the 4 x 3 source, columns 2..3 and
    // rows 0..1 remain, so the result is 2 x 2 and its corner is source pixel (2, 0).
    copy.copyDIBFrom(&src, 2, -1, 5, 3);
    ASSERT_EQ(2u, copy.getWidth());
    ASSERT_EQ(2u, copy.getHeight());
    EXPECT_EQ(word(2, 0, 7, 255), pixelAt(copy, 0, 0));
    EXPECT_EQ(word(3, 1, 7, 255), pixelAt(copy, 1, 1));
    copy.copyDIBFrom(&src, 10, 10, 2, 2);
    // Without an intersection the earlier 2 x 2 copy is dropped as well.
    EXPECT_TRUE(copy.isEmpty());

    CDIB cut;
    cut.cutDIBFrom(&src, 1, 1, 2, 1);
    EXPECT_EQ(word(1, 1, 7, 255), pixelAt(cut, 0, 0));
    // A cut clears just the pixels it took, (1, 1) and (2, 1). Their neighbour at column 3 keeps
    // its value.
    EXPECT_EQ(0u, pixelAt(src, 1, 1));
    EXPECT_EQ(0u, pixelAt(src, 2, 1));
    EXPECT_EQ(word(3, 1, 7, 255), pixelAt(src, 3, 1));

    // From itself: the old buffer is read before it is let go.
    src.copyDIBFrom(&src, 1, 0, 2, 2);
    ASSERT_EQ(2u, src.getWidth());
    EXPECT_EQ(word(1, 0, 7, 255), pixelAt(src, 0, 0));
    EXPECT_EQ(word(2, 0, 7, 255), pixelAt(src, 1, 0));
}

TEST(DIBTest, FlipsAndChannelSwap)
{
    TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_RGBA, false);
    CDIB dib;
    dib.createDIB(3, 3, 0u);
    for (unsigned int y = 0; y < 3; ++y) {
        for (unsigned int x = 0; x < 3; ++x) {
            setPixelWord(dib, x, y, word(x, y, 9, 255));
        }
    }
    dib.flipVertically();
    EXPECT_EQ(word(0, 2, 9, 255), pixelAt(dib, 0, 0));
    // With an odd number of rows the middle one is its own mirror image and must survive the swap.
    EXPECT_EQ(word(1, 1, 9, 255), pixelAt(dib, 1, 1));
    dib.flipHorizontally();
    // Both flips together turn the image by half a turn, so the corner now shows the pixel first
    // written at (2, 2).
    EXPECT_EQ(word(2, 2, 9, 255), pixelAt(dib, 0, 0));
    EXPECT_EQ(word(0, 0, 9, 255), pixelAt(dib, 2, 2));
    dib.convertRGBToBGR();
    // Bytes 0 and 2 change places: (2, 2, 9) becomes (9, 2, 2), with green and alpha unchanged.
    EXPECT_EQ(word(9, 2, 2, 255), pixelAt(dib, 0, 0));
    {
        TavrelTest::DralkSettings bgra(Dralk::DIB_FORMAT_BGRA, false);
        dib.convertRGBToBGR();  // format 0: nothing
        EXPECT_EQ(word(9, 2, 2, 255), pixelAt(dib, 0, 0));
    }
}

TEST(DIBTest, MaskScalesAlphaAndPremultipliedColour)
{
    struct Case {
        const char* name;
        bool premul;
        uint32_t pixel;
        unsigned int maskAlpha;
        uint32_t expected;
    };
    const Case cases[] = {
        // m = 128 + 1
        {"straight: alpha only", false, word(200, 100, 50, 255), 128, word(200, 100, 50, 128)},
        // alpha' = 129 * 255 >> 8 = 128, colour * (128 + 1) >> 8
        {"premultiplied opaque", true, word(200, 100, 50, 255), 128, word(100, 50, 25, 128)},
        // colour scaled with alpha so it never exceeds it
        {"premultiplied translucent", true, word(100, 60, 20, 100), 128, word(50, 30, 10, 50)},
        {"mask alpha 255 keeps the pixel", true, word(100, 60, 20, 100), 255, word(100, 60, 20, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_RGBA, c.premul);
        CDIB dib;
        dib.createDIB(2, 2, 0u);
        setPixelWord(dib, 0, 0, c.pixel);
        setPixelWord(dib, 1, 1, c.pixel);
        // The mask is a 32-bit image of which this test sets the alpha byte alone. Alpha 128 gives
        // the factor 129 of 256; alpha 255 gives 255 + 1 = 256, which leaves the pixel exactly as
        // it was.
        uint32_t mask[1] = {c.maskAlpha << 24};
        dib.mergeMaskDIB(reinterpret_cast<const unsigned char*>(mask), 1, 1);
        EXPECT_EQ(c.expected, pixelAt(dib, 0, 0));
        EXPECT_EQ(c.pixel, pixelAt(dib, 1, 1));  // outside the mask's overlap
    }
}

TEST(DIBTest, LinesDrawTheirPoints)
{
    TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_RGBA, true);
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
        bool dashed;
        std::set<std::pair<int, int>> expected;
    };
    // For the slope (0, 0) to (4, 2) the exact heights are 0, 0.5, 1, 1.5 and 2, drawn at 0, 1, 1,
    // 2 and 2. The steep line steps along y instead and rounds x the same way. Vertical lines drop
    // their larger end while horizontal ones keep both, so code that joins lines must allow for
    // the difference.
    const Case cases[] = {
        {"vertical with equal ends draws nothing", 2, 5, 2, 5, false, {}},
        {"vertical leaves out the larger end", 2, 5, 2, 8, false, points({{2, 5}, {2, 6}, {2, 7}})},
        {"vertical drawn upwards too", 2, 8, 2, 5, false, points({{2, 5}, {2, 6}, {2, 7}})},
        {"horizontal includes both ends", 5, 1, 8, 1, false, points({{5, 1}, {6, 1}, {7, 1}, {8, 1}})},
        {"dashed: three on, two off", 0, 2, 9, 2, true,
         points({{0, 2}, {1, 2}, {2, 2}, {5, 2}, {6, 2}, {7, 2}})},
        {"slope rounds half up", 0, 0, 4, 2, false, points({{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}})},
        {"steep from the smaller y", 3, 4, 1, 0, false, points({{1, 0}, {2, 1}, {2, 2}, {3, 3}, {3, 4}})},
        {"clipped at the bitmap's edges", -3, 0, 2, 0, false, points({{0, 0}, {1, 0}, {2, 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDIB dib;
        dib.createDIB(12, 10, 0u);
        dib.drawLine(c.x0, c.y0, c.x1, c.y1, 0xFFFFFFFFu, c.dashed);
        EXPECT_EQ(c.expected, drawnPoints(dib));
    }
    CDIB dib;
    dib.createDIB(4, 4, 0u);
    dib.drawLine(0, 0, 3, 3, 0x00FFFFFFu, false);  // alpha 0
    EXPECT_TRUE(drawnPoints(dib).empty());
    // The ends are 4,000,000,000 apart, more than a 32-bit int can hold, so the length cannot be
    // computed in int, and walking every point would take far too long.
    dib.drawLine(-2000000000, 1, 2000000000, 1, 0xFFFFFFFFu, false);  // huge: clipped, finite
    EXPECT_EQ(points({{0, 1}, {1, 1}, {2, 1}, {3, 1}}), drawnPoints(dib));
}

TEST(DIBTest, ShapesFromLines)
{
    TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_RGBA, true);
    CDIB dib;
    dib.createDIB(6, 6, 0u);
    dib.drawRectangle(1, 1, 3, 3, 0xFFFFFFFFu, false);
    // The outline of a 3 x 3 square: the centre (2, 2) stays empty and the four corners are set,
    // although a vertical line alone leaves out its larger end.
    EXPECT_EQ(points({{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}}), drawnPoints(dib));

    dib.setColor(0u);
    dib.drawLineBresenham(4, 2, 0, 0, 0xFFFFFFFFu, false);
    // At x 3 and x 1 the exact heights are 1.5 and 0.5, drawn here at 1 and 0. drawLine puts the
    // same slope at 2 and 1, so the two methods are not interchangeable pixel for pixel.
    EXPECT_EQ(points({{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}), drawnPoints(dib));
    dib.setColor(0u);
    dib.drawLineBresenham(0, 5, 5, 5, 0xFFFFFFFFu, true);
    EXPECT_EQ(points({{0, 5}, {1, 5}, {2, 5}, {5, 5}}), drawnPoints(dib));

    dib.setColor(0u);
    dib.drawTriangle(CPoint(0, 0), CPoint(4, 0), CPoint(0, 4), 0xFFFFFFFFu, false);
    std::set<std::pair<int, int>> tri = drawnPoints(dib);
    // One sample for each side: (4, 0) ends the top edge, (0, 3) lies on the left edge and (2, 2)
    // on the slanted one, where x + y = 4.
    EXPECT_TRUE(tri.count({4, 0}) && tri.count({0, 3}) && tri.count({2, 2}));
}

TEST(DIBTest, CircleByTheMidpointMethod)
{
    TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_RGBA, true);
    CDIB dib;
    dib.createDIB(9, 9, 0u);
    dib.drawCircle(4, 4, 3, 0xFFFFFFFFu, false);
    std::set<std::pair<int, int>> expected;
    // One offset for each group of mirrored points at radius 3. Swapping the coordinates and
    // changing the signs below yields 16 distinct points; the set absorbs the repeats.
    const int offsets[][2] = {{0, 3}, {3, 0}, {1, 3}, {3, 1}, {2, 2}};
    for (const auto& o : offsets) {
        for (int sx : {-1, 1}) {
            for (int sy : {-1, 1}) {
                expected.insert({4 + sx * o[0], 4 + sy * o[1]});
                expected.insert({4 + sx * o[1], 4 + sy * o[0]});
            }
        }
    }
    EXPECT_EQ(expected, drawnPoints(dib));
    dib.setColor(0u);
    dib.drawCircle(4, 4, 3, 0xFFFFFFFFu, true);  // dashed: only the four axis points at this size
    EXPECT_EQ(points({{4, 1}, {4, 7}, {1, 4}, {7, 4}}), drawnPoints(dib));
}

TEST(DIBTest, FansCoverTheirSector)
{
    TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_RGBA, true);
    CDIB dib;
    dib.createDIB(11, 11, 0u);
    dib.fillSolidFan(5, 5, 4, 0.0f, 2.0f * kPi, 0xFFFFFFFFu);
    std::set<std::pair<int, int>> disc;
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 11; ++x) {
            // The rim belongs to the disc: (9, 5) is exactly 4 away and is drawn, while (8, 8) at
            // about 4.24 is not.
            if (std::sqrt(static_cast<float>((x - 5) * (x - 5) + (y - 5) * (y - 5))) <= 4.0f) {
                disc.insert({x, y});
            }
        }
    }
    EXPECT_EQ(disc, drawnPoints(dib));

    dib.setColor(0u);
    // A start angle above the end angle is an empty sector; the fan does not wrap through 0.
    dib.fillSolidFan(5, 5, 4, 1.5f * kPi, 0.5f * kPi, 0xFFFFFFFFu);
    EXPECT_TRUE(drawnPoints(dib).empty());

    // The upper right quarter: angles grow counter-clockwise with y pointing down.
    dib.fillSolidFan(5, 5, 4, 0.0f, 0.5f * kPi, 0xFFFFFFFFu);
    std::set<std::pair<int, int>> drawn = drawnPoints(dib);
    // These three points are about 3.6 from the centre, inside the radius, so the angle alone
    // decides: (8, 3) is at about 0.59 rad, (8, 7) at about 5.7 and (2, 3) at about 2.6.
    EXPECT_TRUE(drawn.count({8, 3}));
    EXPECT_FALSE(drawn.count({8, 7}));
    EXPECT_FALSE(drawn.count({2, 3}));
    // On both limits at once, distance 4 and angle 0, and still inside.
    EXPECT_TRUE(CDIB::pointInSolidFan(CPoint(9, 5), CPoint(5, 5), 4, 0.0f, 1.0f));
    EXPECT_FALSE(CDIB::pointInSolidFan(CPoint(10, 5), CPoint(5, 5), 4, 0.0f, 1.0f));
}

TEST(DIBTest, GlowFadesTowardTheEdges)
{
    TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_RGBA, false);
    CDIB small;
    small.createDIB(7, 100, 0u);
    small.makeGlow(0xFF00FF00u);
    EXPECT_EQ(0u, pixelAt(small, 3, 50));  // below 8 wide: nothing

    CDIB dib;
    dib.createDIB(10, 10, 0u);
    dib.makeGlow(0xFF00FF00u);
    // d = 4, E / d = 63.75: rows 0..4 get 0, 63, 127, 191, 255.
    const unsigned int band[] = {0, 63, 127, 191, 255};
    for (unsigned int i = 0; i < 5; ++i) {
        EXPECT_EQ(band[i], pixelAt(dib, 4, i) >> 24) << "row " << i;
        EXPECT_EQ(band[i], pixelAt(dib, 5, 9 - i) >> 24) << "row " << 9 - i;
        EXPECT_EQ(band[i], pixelAt(dib, i, 5) >> 24) << "column " << i;
    }
    // The corner is sqrt(32) = 5.66 from (4, 4), and 5.66 * 63.75 is above 255, so the fade has to
    // stop at 0 and not go negative.
    EXPECT_EQ(0u, pixelAt(dib, 0, 0) >> 24);
    EXPECT_EQ(164u, pixelAt(dib, 3, 3) >> 24);  // 255 - sqrt(2) * 63.75
    EXPECT_EQ(word(0, 255, 0, 255), pixelAt(dib, 4, 4));
}

TEST(DIBTest, PixelsAndRectangles)
{
    TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_BGRA, true);
    CDIB dib;
    dib.createDIB(4, 4, 0u);
    dib.setPixel(1, 1, 0xFF102030u);
    EXPECT_EQ(word(0x30, 0x20, 0x10, 0xFF), pixelAt(dib, 1, 1));
    // Both points lie outside. In a row-major buffer of width 4, an unchecked x of 4 would land on
    // the first pixel of row 1.
    dib.setPixel(-1, 0, 0xFFFFFFFFu);
    dib.setPixel(4, 0, 0xFFFFFFFFu);
    CDIB::tagPixel half = {64, 64, 64, 128};
    dib.setPixel(1, 1, half);
    // This overload blends its premultiplied pixel over the old one: blue is 64 + (48 * 127 >> 8)
    // = 87, and alpha is 128 + 126 = 254, so an opaque pixel loses one step.
    EXPECT_EQ(word(64 + ((0x30 * 127) >> 8), 64 + ((0x20 * 127) >> 8), 64 + ((0x10 * 127) >> 8), 128 + 126),
              pixelAt(dib, 1, 1));
    dib.setColor(2, 2, 5, 5, 0xFF0000FFu);
    EXPECT_EQ(word(0xFF, 0, 0, 0xFF), pixelAt(dib, 3, 3));
    EXPECT_EQ(0u, pixelAt(dib, 1, 2));
    dib.fillRectangle(-1, -1, 2, 2, 0x80000000u);
    // The rectangle covers columns and rows -1..0, which leaves (0, 0) as its only visible pixel.
    EXPECT_EQ(word(0, 0, 0, 128), pixelAt(dib, 0, 0));
    EXPECT_EQ(0u, pixelAt(dib, 1, 0));
    // The pixel at (0, 0) has alpha 128, the value asked for, and its whole word is replaced,
    // alpha included.
    dib.setPixelByAlpha(128, 0xFFFFFFFFu);
    EXPECT_EQ(0xFFFFFFFFu, pixelAt(dib, 0, 0));
}
