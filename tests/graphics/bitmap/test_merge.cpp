// CDIB merges: coverage merge, clipped and laid-out 32-bit merges, the bilinear scaled merge with its
// sampling positions and clamped edges, replace, and clipping on every side.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/bitmap/BilinearFuncs.h"
#include "graphics/bitmap/CDIB.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;
using TavrelTest::pixelAt;
using TavrelTest::word;

namespace {

// Opaque gray pixel words of a row-major block.
std::vector<uint32_t> grayBlock(std::initializer_list<unsigned int> values)
{
    std::vector<uint32_t> out;
    for (unsigned int v : values) {
        out.push_back(word(v, v, v, 255));
    }
    return out;
}

const unsigned char* bytes(const std::vector<uint32_t>& block) { return reinterpret_cast<const unsigned char*>(block.data()); }

} // namespace

TEST(MergeTest, CoverageMergeMovesEachByteTowardItsTarget)
{
    struct Case {
        const char* name;
        Dralk::EDIBFormat format;
        unsigned char coverage;
        unsigned char globalAlpha;
        uint32_t dst;
        unsigned int colour;
        uint32_t expected;
    };
    const Case cases[] = {
        {"full coverage takes the colour, format 1", Dralk::DIB_FORMAT_RGBA, 255, 255, 0, 0xFF102030u,
         word(0x10, 0x20, 0x30, 0xFF)},
        {"full coverage, format 0", Dralk::DIB_FORMAT_BGRA, 255, 255, 0, 0xFF102030u, word(0x30, 0x20, 0x10, 0xFF)},
        // k = 128 + 1: 0 + floor(129 * 200 / 256) = 100; alpha floor(129 * 255 / 256) = 128
        {"half coverage", Dralk::DIB_FORMAT_RGBA, 128, 255, 0, 0xFFC8C8C8u, word(100, 100, 100, 128)},
        // moving down: 200 + floor(129 * (0 - 200) / 256) = 200 - 101 = 99
        {"negative differences floor", Dralk::DIB_FORMAT_RGBA, 128, 255, word(200, 200, 200, 255), 0xFF000000u,
         word(99, 99, 99, 255)},
        // global alpha 128: targets 200 * 128 >> 8 = 100, alpha 128 * 255 >> 8 = 127
        {"global alpha scales the targets", Dralk::DIB_FORMAT_RGBA, 255, 128, 0, 0xFFC8C8C8u, word(100, 100, 100, 127)},
        {"coverage 0 leaves the pixel", Dralk::DIB_FORMAT_RGBA, 0, 255, word(1, 2, 3, 4), 0xFFFFFFFFu, word(1, 2, 3, 4)},
        {"transparent colour draws nothing", Dralk::DIB_FORMAT_RGBA, 255, 255, word(1, 2, 3, 4), 0x00FFFFFFu,
         word(1, 2, 3, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool premul : {true, false}) {
            TavrelTest::DralkSettings settings(c.format, premul);
            CDIB dib;
            dib.createDIB(1, 1, 0u);
            TavrelTest::setPixelWord(dib, 0, 0, c.dst);
            dib.merge8DIB(0, 0, CRectangle(0, 0, 1, 1), &c.coverage, 1, 1, c.globalAlpha, c.colour);
            EXPECT_EQ(c.expected, pixelAt(dib, 0, 0));
        }
    }
}

TEST(MergeTest, ClippedMergesTakeTheMatchingPartOfTheBlock)
{
    TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_RGBA, true);
    // 3 x 2 block of values 10 * row + column.
    std::vector<uint32_t> block = grayBlock({0, 1, 2, 10, 11, 12});
    CDIB dib;
    dib.createDIB(4, 4, 0u);
    dib.merge32DIB(-1, 3, CRectangle(0, 0, 4, 4), bytes(block), 3, 2, 7);  // alpha is not used here
    EXPECT_EQ(word(1, 1, 1, 255), pixelAt(dib, 0, 3));
    EXPECT_EQ(word(2, 2, 2, 255), pixelAt(dib, 1, 3));
    EXPECT_EQ(0u, pixelAt(dib, 2, 3));
    EXPECT_EQ(0u, pixelAt(dib, 0, 2));

    dib.setColor(0u);
    dib.merge32DIB(0, 0, CRectangle(1, 0, 1, 4), bytes(block), 3, 2, 255);  // the clip keeps column 1
    EXPECT_EQ(0u, pixelAt(dib, 0, 0));
    EXPECT_EQ(word(11, 11, 11, 255), pixelAt(dib, 1, 1));
    EXPECT_EQ(0u, pixelAt(dib, 2, 1));

    std::vector<unsigned char> coverage = {255, 0, 255, 255, 255, 0};
    dib.setColor(0u);
    dib.merge8DIB(2, -1, CRectangle(0, 0, 4, 4), coverage.data(), 3, 2, 255, 0xFFFFFFFFu);
    EXPECT_EQ(0xFFFFFFFFu, pixelAt(dib, 2, 0));
    EXPECT_EQ(0xFFFFFFFFu, pixelAt(dib, 3, 0));
    EXPECT_EQ(0u, pixelAt(dib, 2, 1));
}

TEST(MergeTest, LaidOutMergePlacesTheBlockInTheBox)
{
    TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_RGBA, true);
    std::vector<uint32_t> block = grayBlock({5, 6});
    struct Case {
        CDIB::EHorizontalLayout hl;
        CDIB::EVerticalLayout vl;
        unsigned int x, y;
    };
    const Case cases[] = {{CDIB::HORIZONTAL_LEFT, CDIB::VERTICAL_TOP, 1, 1},
                          {CDIB::HORIZONTAL_CENTER, CDIB::VERTICAL_CENTER, 2, 2},
                          {CDIB::HORIZONTAL_RIGHT, CDIB::VERTICAL_BOTTOM, 4, 4}};
    for (const Case& c : cases) {
        CDIB dib;
        dib.createDIB(8, 8, 0u);
        dib.merge32DIB(1, 1, 5, 4, bytes(block), 2, 1, 255, c.hl, c.vl);
        EXPECT_EQ(word(5, 5, 5, 255), pixelAt(dib, c.x, c.y)) << c.hl;
        EXPECT_EQ(word(6, 6, 6, 255), pixelAt(dib, c.x + 1, c.y)) << c.hl;
        dib.setColor(0u);
        dib.merge32DIB(1, 1, 5, 4, bytes(block), 2, 1, 0, c.hl, c.vl);  // alpha 0: nothing
        EXPECT_EQ(0u, pixelAt(dib, c.x, c.y));
    }
    // A block wider than the box is cut to the box.
    CDIB dib;
    dib.createDIB(8, 8, 0u);
    dib.merge32DIB(0, 0, 1, 1, bytes(block), 2, 1, 255, CDIB::HORIZONTAL_LEFT, CDIB::VERTICAL_TOP);
    EXPECT_EQ(0u, pixelAt(dib, 1, 0));
}

TEST(MergeTest, ScalingTwoByTwoToFourByFourSamplesQuarterPositions)
{
    TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_RGBA, true);
    // Steps 0x8001 sample -0.25, 0.25, 0.75, 1.25: with clamped edges the weights of the second
    // pixel along each axis are 0, 1/4, 3/4, 1.
    std::vector<uint32_t> src = grayBlock({0, 160, 80, 240});
    CDIB dib;
    dib.createDIB(4, 4, 0u);
    dib.merge32DIB(0, 0, 4, 4, bytes(src), 2, 2, 255, CDIB::STRETCH_FILL);
    const unsigned int wq[4] = {0, 1, 3, 4};  // quarters of the second pixel
    for (unsigned int y = 0; y < 4; ++y) {
        for (unsigned int x = 0; x < 4; ++x) {
            unsigned int sum = (4 - wq[x]) * (4 - wq[y]) * 0 + wq[x] * (4 - wq[y]) * 160 + (4 - wq[x]) * wq[y] * 80 +
                               wq[x] * wq[y] * 240;
            unsigned int v = sum / 16;
            EXPECT_EQ(word(v, v, v, 255), pixelAt(dib, x, y)) << x << "," << y;
        }
    }
}

TEST(MergeTest, StretchedBoxLeftOfTheBitmapShowsTheRightPartOfTheSource)
{
    TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_RGBA, true);
    std::vector<uint32_t> src = grayBlock({10, 20, 30, 40});
    CDIB dib;
    dib.createDIB(4, 1, 0u);
    // Box 8 wide at x -4: the visible half shows source pixels 2 and 3, doubled.
    dib.merge32DIB(-4, 0, 8, 1, bytes(src), 4, 1, 255, CDIB::STRETCH_FILL);
    EXPECT_EQ(word(30, 30, 30, 255), pixelAt(dib, 0, 0));
    EXPECT_EQ(word(40, 40, 40, 255), pixelAt(dib, 3, 0));
    EXPECT_GT(pixelAt(dib, 2, 0) & 0xFF, 30u);
}

TEST(MergeTest, FitLayoutKeepsTheAspectRatio)
{
    TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_RGBA, true);
    std::vector<uint32_t> src(4 * 2, word(9, 9, 9, 255));
    CDIB dib;
    dib.createDIB(8, 8, 0u);
    // 4 x 2 into 8 x 8: drawn 8 x 4, moved down by 2.
    dib.merge32DIB(0, 0, 8, 8, bytes(src), 4, 2, 255, CDIB::STRETCH_FIT);
    EXPECT_EQ(0u, pixelAt(dib, 0, 1));
    EXPECT_EQ(word(9, 9, 9, 255), pixelAt(dib, 0, 2));
    EXPECT_EQ(word(9, 9, 9, 255), pixelAt(dib, 7, 5));
    EXPECT_EQ(0u, pixelAt(dib, 7, 6));
    dib.setColor(0u);
    dib.merge32DIB(0, 0, 8, 8, bytes(src), 4, 2, 255, static_cast<CDIB::EStretchLayout>(2));
    EXPECT_EQ(0u, pixelAt(dib, 0, 3));
}

TEST(MergeTest, ScaledMergeMatchesTheBorderSamplerEverywhere)
{
    // The inner span and the clamped border must agree: compare a scale against a per-pixel
    // evaluation through the interpolator table with clamping on every pixel.
    TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_RGBA, true);
    const int sw = 13, sh = 7;
    std::vector<uint32_t> src(sw * sh);
    for (int i = 0; i < sw * sh; ++i) {
        src[i] = word((i * 37) & 0xFF, (i * 11) & 0xFF, (i * 5) & 0xFF, 255);
    }
    struct Case {
        int dw, dh;
    };
    const Case cases[] = {{40, 20}, {5, 3}, {13, 30}, {26, 7}};
    for (const Case& c : cases) {
        CDIB dib;
        dib.createDIB(c.dw, c.dh, 0u);
        dib.merge32DIB(0, 0, c.dw, c.dh, bytes(src), sw, sh, 255, CDIB::STRETCH_FILL);
        long long sx = (static_cast<long long>(sw) << 16) / c.dw + 1;
        long long sy = (static_cast<long long>(sh) << 16) / c.dh + 1;
        long long ox = (sx >> 1) - 0x8000, oy = (sy >> 1) - 0x8000;
        for (int y = 0; y < c.dh; ++y) {
            for (int x = 0; x < c.dw; ++x) {
                long long px = ox + x * sx, py = oy + y * sy;
                auto clampX = [&](long long v) { return v < 0 ? 0 : (v > sw - 1 ? sw - 1 : v); };
                auto clampY = [&](long long v) { return v < 0 ? 0 : (v > sh - 1 ? sh - 1 : v); };
                long long ix = px >> 16, iy = py >> 16;
                unsigned int xq = (px >> 14) & 3, yq = (py >> 14) & 3;
                uint32_t expected = g_aBilinearFuncs[yq * 4 + xq](
                    src[clampY(iy) * sw + clampX(ix)], src[clampY(iy) * sw + clampX(ix + 1)],
                    src[clampY(iy + 1) * sw + clampX(ix)], src[clampY(iy + 1) * sw + clampX(ix + 1)]);
                ASSERT_EQ(expected, pixelAt(dib, x, y)) << c.dw << "x" << c.dh << " at " << x << "," << y;
            }
        }
    }
}

TEST(MergeTest, ReplaceCopiesEachRowFromItsOwnStart)
{
    TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_RGBA, true);
    std::vector<uint32_t> block = grayBlock({0, 1, 2, 10, 11, 12});
    CDIB dib;
    dib.createDIB(3, 3, 0xFFFFFFFFu);
    dib.replace(-1, 1, 3, 2, bytes(block));
    EXPECT_EQ(word(1, 1, 1, 255), pixelAt(dib, 0, 1));
    EXPECT_EQ(word(2, 2, 2, 255), pixelAt(dib, 1, 1));
    EXPECT_EQ(word(11, 11, 11, 255), pixelAt(dib, 0, 2));
    EXPECT_EQ(word(12, 12, 12, 255), pixelAt(dib, 1, 2));
    EXPECT_EQ(0xFFFFFFFFu, pixelAt(dib, 2, 1));
    std::vector<uint32_t> clear(1, 0u);
    dib.replace(2, 2, 1, 1, bytes(clear));  // no blending: transparent pixels are copied too
    EXPECT_EQ(0u, pixelAt(dib, 2, 2));
}

TEST(MergeTest, BlocksStickingOutOnEverySideStayInside)
{
    // Run under the address sanitizer: nothing may be read or written outside either buffer.
    TavrelTest::MemoryScope scope;
    TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_BGRA, true);
    std::vector<uint32_t> block(5 * 4, word(1, 2, 3, 200));
    std::vector<unsigned char> coverage(5 * 4, 200);
    const int offsets[][2] = {{-3, 0}, {3, 0}, {0, -2}, {0, 3}, {-4, -3}, {4, 3}, {-100, 0}, {1000, 1000}};
    for (const auto& o : offsets) {
        CDIB dib;
        dib.createDIB(5, 4, 0u);
        CRectangle all(-10, -10, 100, 100);
        dib.merge8DIB(o[0], o[1], all, coverage.data(), 5, 4, 255, 0xFFFFFFFFu);
        dib.merge32DIB(o[0], o[1], all, bytes(block), 5, 4, 255);
        dib.merge32DIB(o[0], o[1], 5, 4, bytes(block), 5, 4, 255, CDIB::HORIZONTAL_CENTER, CDIB::VERTICAL_BOTTOM);
        dib.merge32DIB(o[0] * 2, o[1] * 2, 11, 9, bytes(block), 5, 4, 255, CDIB::STRETCH_FILL);
        dib.merge32DIB(o[0], o[1], 3, 2, bytes(block), 5, 4, 255, CDIB::STRETCH_FIT);
        dib.replace(o[0], o[1], 5, 4, bytes(block));
        dib.fillRectangle(o[0], o[1], 5, 4, 0x80FFFFFFu);
        dib.setColor(o[0], o[1], 5, 4, 0xFF000000u);
        dib.fillSolidFan(o[0], o[1], 6, 0.0f, 6.0f, 0xFFFFFFFFu);
        dib.drawCircle(o[0], o[1], 5, 0xFFFFFFFFu, false);
        dib.drawLineBresenham(o[0], o[1], -o[0], -o[1], 0xFFFFFFFFu, false);
    }
}
