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
        // Opaque pixels have the same bytes in the straight and the premultiplied form, so these
        // blocks suit either setting.
        out.push_back(word(v, v, v, 255));
    }
    return out;
}

// Points into the vector's own storage, so the vector must outlive the merge call and must not
// grow while the pointer is in use.
const unsigned char* bytes(const std::vector<uint32_t>& block) { return reinterpret_cast<const unsigned char*>(block.data()); }

} // namespace

TEST(MergeTest, CoverageMergeNamedCases)
{
    struct Case {
        const char* name;
        Dralk::EDIBFormat format;
        unsigned char coverage;
        unsigned char globalAlpha;
        uint32_t dst;
        // Given as ARGB whatever the format is; dst and the two expected values are stored pixel
        // words in the format's own byte order.
        unsigned int colour;
        uint32_t premultiplied;
        uint32_t straight;
    };
    // Over an opaque pixel the straight results end at alpha 254: 128 + (255 * 127 >> 8) = 128 +
    // 126. The premultiplied path keeps 255 there. In the last row, alpha 128 at global alpha 1 is
    // worth about half a step and comes out as 0, so the pixel stays as it was.
    const Case cases[] = {
        {"full coverage takes the colour, format 1", Dralk::DIB_FORMAT_RGBA, 255, 255, 0, 0xFF102030u,
         word(0x10, 0x20, 0x30, 0xFF), word(0x10, 0x20, 0x30, 0xFF)},
        {"full coverage, format 0", Dralk::DIB_FORMAT_BGRA, 255, 255, 0, 0xFF102030u, word(0x30, 0x20, 0x10, 0xFF),
         word(0x30, 0x20, 0x10, 0xFF)},
        // k = 128 + 1: 0 + floor(129 * 200 / 256) = 100; alpha floor(129 * 255 / 256) = 128
        {"half coverage", Dralk::DIB_FORMAT_RGBA, 128, 255, 0, 0xFFC8C8C8u, word(100, 100, 100, 128),
         word(100, 100, 100, 128)},
        // moving down: 200 + floor(129 * (0 - 200) / 256) = 200 - 101 = 99
        {"negative differences floor", Dralk::DIB_FORMAT_RGBA, 128, 255, word(200, 200, 200, 255), 0xFF000000u,
         word(99, 99, 99, 255), word(99, 99, 99, 255)},
        // weight 128 + 1: 200 * 129 >> 8 = 100, alpha 255 * 129 >> 8 = 128
        {"global alpha weights the colour", Dralk::DIB_FORMAT_RGBA, 255, 128, 0, 0xFFC8C8C8u,
         word(100, 100, 100, 128), word(100, 100, 100, 128)},
        // 64 + 129 * (255 - 64) / 256 = 160; an opaque pixel stays opaque (straight: the pixel blend's 254)
        {"global alpha over an opaque pixel", Dralk::DIB_FORMAT_BGRA, 255, 128, word(0x40, 0x40, 0x40, 0xFF),
         0xFFFFFFFFu, word(160, 160, 160, 255), word(160, 160, 160, 254)},
        // premultiplied 128 over 64: 128 + 64 * 127 / 255 = 160, alpha 255
        {"translucent colour over an opaque pixel", Dralk::DIB_FORMAT_BGRA, 255, 255, word(0x40, 0x40, 0x40, 0xFF),
         0x80FFFFFFu, word(160, 160, 160, 255), word(160, 160, 160, 254)},
        // premultiplied red 128 at weight 129: 64; straight alpha 64: red 64 * 255 >> 8 = 63
        {"translucent colour at half coverage", Dralk::DIB_FORMAT_BGRA, 128, 255, 0, 0x80FF0000u,
         word(0, 0, 64, 64), word(0, 0, 63, 64)},
        {"coverage 0 leaves the pixel", Dralk::DIB_FORMAT_RGBA, 0, 255, word(1, 2, 3, 4), 0x80FFFFFFu,
         word(1, 2, 3, 4), word(1, 2, 3, 4)},
        {"transparent colour draws nothing", Dralk::DIB_FORMAT_RGBA, 255, 255, word(1, 2, 3, 4), 0x00FFFFFFu,
         word(1, 2, 3, 4), word(1, 2, 3, 4)},
        {"colour and global alpha weighted to 0 draw nothing", Dralk::DIB_FORMAT_RGBA, 255, 1, word(1, 2, 3, 4),
         0x80FFFFFFu, word(1, 2, 3, 4), word(1, 2, 3, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same inputs run under both settings. The expected values differ only where alpha
        // rounding or a translucent colour makes the two blends part.
        for (bool premul : {true, false}) {
            TavrelTest::DralkSettings settings(c.format, premul);
            CDIB dib;
            dib.createDIB(1, 1, 0u);
            TavrelTest::setPixelWord(dib, 0, 0, c.dst);
            dib.merge8DIB(0, 0, CRectangle(0, 0, 1, 1), &c.coverage, 1, 1, c.globalAlpha, c.colour);
            EXPECT_EQ(premul ? c.premultiplied : c.straight, pixelAt(dib, 0, 0)) << (premul ? "premultiplied" : "straight");
        }
    }
}

TEST(MergeTest, CoverageMergeOfAnOpaqueColourAtFullGlobalAlphaMovesEachByteTowardItsTarget)
{
    // Every byte d becomes d + floor(k * (t - d) / 256), k = c + (c >> 7), in either setting.
    const unsigned int colours[] = {0xFF000000u, 0xFFFFFFFFu, 0xFF8040C0u};
    // The third pixel has colour bytes above its alpha and is no valid premultiplied pixel. The
    // formula treats each byte on its own, so it must hold there too.
    const uint32_t dsts[] = {0u, word(1, 64, 127, 255), word(200, 255, 0, 128), 0xFFFFFFFFu};
    for (bool premul : {true, false}) {
        TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_RGBA, premul);
        for (unsigned int colour : colours) {
            // The targets stand in RGBA byte order, red first, to match the format set above. The
            // fourth target is the opaque alpha.
            const int t[4] = {static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                              static_cast<int>(colour & 0xFF), 255};
            for (uint32_t dst : dsts) {
                for (int c = 0; c < 256; ++c) {
                    CDIB dib;
                    dib.createDIB(1, 1, 0u);
                    TavrelTest::setPixelWord(dib, 0, 0, dst);
                    unsigned char coverage = static_cast<unsigned char>(c);
                    dib.merge8DIB(0, 0, CRectangle(0, 0, 1, 1), &coverage, 1, 1, 255, colour);
                    // Stretches 0..255 to 0..256: 127 stays 127, 128 becomes 129 and 255 becomes
                    // 256. Full coverage therefore reaches the target exactly, and coverage 0 does
                    // not move the byte.
                    int k = c + (c >> 7);
                    uint32_t expected = 0;
                    for (int b = 0; b < 4; ++b) {
                        int d = static_cast<int>((dst >> (8 * b)) & 0xFF);
                        int diff = k * (t[b] - d);
                        // Integer division in C++ cuts toward zero, but the merge rounds down. For
                        // k 129 from 200 to 0, diff is -25800 and plain division gives -100;
                        // adding 255 to the magnitude first gives -101.
                        int step = diff >= 0 ? diff / 256 : -((-diff + 255) / 256);
                        // With k at most 256 the step never passes the target, so the sum stays in
                        // 0..255 and cannot spill into the neighbouring byte.
                        expected |= static_cast<uint32_t>(d + step) << (8 * b);
                    }
                    // ASSERT ends the test at the first mismatch; the loops make 6144
                    // combinations, and a systematic error would otherwise fill the log.
                    ASSERT_EQ(expected, pixelAt(dib, 0, 0)) << std::hex << colour << " over " << dst << std::dec
                                                            << " coverage " << c << (premul ? " premul" : " straight");
                }
            }
        }
    }
}

TEST(MergeTest, CoverageMergeWeightsTheColourByCoverageGlobalAlphaAndItsAlpha)
{
    // Against OVER in real numbers: the colour weighted by e = coverage / 255 * global / 255.
    // Premultiplied: out = P * e + d * (1 - A * e / 255), P the premultiplied colour (alpha A);
    // straight: the pixel blend with alpha A * e.
    const unsigned int colours[] = {0xFF336699u, 0x80FFFFFFu, 0x40FF8000u, 0xC0204080u, 0x01FFFFFFu};
    const unsigned int coverages[] = {1, 64, 128, 200, 255};
    const unsigned int globals[] = {255, 200, 128, 1};
    // In each of these pixels no colour byte exceeds alpha, so they are valid premultiplied input
    // and the stricter checks at the end of the loop start from a true state.
    const uint32_t dsts[] = {word(0x40, 0x40, 0x40, 0xFF), 0u, word(0x20, 0x30, 0x40, 0x80)};
    for (bool premul : {true, false}) {
        TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_RGBA, premul);
        for (unsigned int colour : colours) {
            double alpha = colour >> 24;
            // This local array hides the bytes() helper inside the loop. The coverage merge takes
            // a plain byte pointer, so the helper is not needed here.
            double bytes[3] = {static_cast<double>((colour >> 16) & 0xFF), static_cast<double>((colour >> 8) & 0xFF),
                               static_cast<double>(colour & 0xFF)};
            for (unsigned int coverage : coverages) {
                for (unsigned int global : globals) {
                    for (uint32_t dst : dsts) {
                        CDIB dib;
                        dib.createDIB(1, 1, 0u);
                        TavrelTest::setPixelWord(dib, 0, 0, dst);
                        unsigned char cov = static_cast<unsigned char>(coverage);
                        dib.merge8DIB(0, 0, CRectangle(0, 0, 1, 1), &cov, 1, 1, static_cast<unsigned char>(global),
                                      colour);
                        uint32_t got = pixelAt(dib, 0, 0);
                        // The share of the colour that is applied, from 0 to 1. Coverage 128 at
                        // global alpha 255 gives about 0.502.
                        double e = coverage / 255.0 * global / 255.0;
                        double sa = alpha * e;
                        double da = dst >> 24;
                        double expected[4];
                        for (int b = 0; b < 3; ++b) {
                            double d = (dst >> (8 * b)) & 0xFF;
                            // Multiplied out, both branches are the same number; they differ in
                            // what d stands for, a premultiplied byte or a plain one. For
                            // 0x80FFFFFF at coverage 128 over gray 64, sa is 64.25 and either form
                            // gives about 112.1.
                            expected[b] = premul ? bytes[b] * alpha / 255.0 * e + d * (1.0 - sa / 255.0)
                                                 : d + sa / 255.0 * (bytes[b] - d);
                        }
                        // The usual OVER rule for alpha, the same in both settings: over an opaque
                        // pixel it comes to 255 for every weight.
                        expected[3] = sa + da * (1.0 - sa / 255.0);
                        for (int b = 0; b < 4; ++b) {
                            double value = (got >> (8 * b)) & 0xFF;
                            // The merge works in integers and rounds at several steps, so a
                            // distance of up to 2 from the real-number result is accepted.
                            ASSERT_NEAR(expected[b], value, 2.0)
                                << std::hex << colour << " over " << dst << std::dec << " coverage " << coverage
                                << " global " << global << " byte " << b << (premul ? " premul" : " straight");
                        }
                        // Two rules that the tolerance of 2 would let slip: an alpha of 254 or a
                        // colour one above its alpha would still be near enough. They are not
                        // asked of the straight setting, whose alpha may end at 254 and whose
                        // colour is independent of alpha.
                        if (premul) {
                            // An opaque pixel stays opaque, and colour never exceeds alpha.
                            if (da == 255) {
                                ASSERT_EQ(255u, got >> 24) << std::hex << colour;
                            }
                            for (int b = 0; b < 3; ++b) {
                                ASSERT_LE((got >> (8 * b)) & 0xFF, got >> 24) << std::hex << colour;
                            }
                        }
                    }
                }
            }
        }
    }
}

TEST(MergeTest, LaidOutAndScaledMergesWeightTheSourceByTheirAlpha)
{
    // A uniform source over opaque black: every pixel of the box gets the same bytes, through the
    // SIMD lanes and the tail alike (6 and 7 pixels a row).
    struct Case {
        const char* name;
        uint32_t src;
        unsigned char alpha;
        uint32_t premultiplied;
        uint32_t straight;
    };
    const uint32_t black = word(0, 0, 0, 255);
    // The expected alphas fit a weight of r + (r >> 7) for the pixel below, where r = 255 - source
    // alpha. At source alpha 128, r is 127 and 128 + (127 * 255 >> 8) = 254. At source alpha 1, r
    // is 254, the weight is 255, and 1 + (255 * 255 >> 8) = 255. That is why some rows end at 254
    // and others stay opaque.
    const Case cases[] = {
        {"opaque at 255 replaces", word(255, 255, 255, 255), 255, word(255, 255, 255, 255), word(255, 255, 255, 255)},
        // premultiplied 128 of every byte; straight alpha 128: 255 * 129 >> 8 = 128; alpha 128 + 126
        {"opaque white at 128 is half", word(255, 255, 255, 255), 128, word(128, 128, 128, 254),
         word(128, 128, 128, 254)},
        {"alpha 0 draws nothing", word(255, 255, 255, 255), 0, black, black},
        {"translucent at 255 as before", word(100, 50, 20, 128), 255, word(100, 50, 20, 254), word(50, 25, 10, 254)},
        // round(100 * 64 / 255) = 25, 13, 5, alpha 32; straight: alpha 32, 32 * 100 >> 8 = 12
        {"translucent at 64", word(100, 50, 20, 128), 64, word(25, 13, 5, 255), word(12, 6, 2, 255)},
        {"opaque at 1", word(255, 255, 255, 255), 1, word(1, 1, 1, 255), word(0, 0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool premul : {true, false}) {
            TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_RGBA, premul);
            uint32_t expected = premul ? c.premultiplied : c.straight;
            // With a single source value, interpolation returns that value wherever it samples, so
            // the scaled merge can be held to the same expected word as the unscaled one.
            std::vector<uint32_t> src(6 * 2, c.src);
            CDIB laidOut;
            laidOut.createDIB(8, 3, black);
            // The box has the size of the block, so the layout moves nothing: columns 1..6 and
            // rows 1..2 are covered.
            laidOut.merge32DIB(1, 1, 6, 2, bytes(src), 6, 2, c.alpha, CDIB::HORIZONTAL_LEFT, CDIB::VERTICAL_TOP);
            CDIB scaled;
            scaled.createDIB(8, 3, black);
            // This box begins one row higher and is 7 wide, so it covers columns 1..7 and every
            // row of the bitmap.
            scaled.merge32DIB(1, 0, 7, 3, bytes(src), 6, 2, c.alpha, CDIB::STRETCH_FILL);
            for (unsigned int y = 0; y < 3; ++y) {
                for (unsigned int x = 0; x < 8; ++x) {
                    bool inside = x >= 1 && x <= 6 && y >= 1;
                    // Pixels outside the box are compared as well: column 0 and, for the laid-out
                    // merge, column 7 and row 0 must stay black.
                    ASSERT_EQ(inside ? expected : black, pixelAt(laidOut, x, y))
                        << "laid out at " << x << "," << y << (premul ? " premul" : " straight");
                    ASSERT_EQ(x >= 1 ? expected : black, pixelAt(scaled, x, y))
                        << "scaled at " << x << "," << y << (premul ? " premul" : " straight");
                }
            }
        }
    }
}

TEST(MergeTest, ClippedMergeBlendsByThePremultiplicationSetting)
{
    // Its alpha argument is not used; the setting decides the blend.
    struct Case {
        bool premul;
        uint32_t expected;
    };
    // premultiplied: s + 0; straight: 129 * s >> 8; alpha 128 + (255 * 127 >> 8) either way
    const Case cases[] = {{true, word(100, 50, 20, 254)}, {false, word(50, 25, 10, 254)}};
    std::vector<uint32_t> block(1, word(100, 50, 20, 128));
    for (const Case& c : cases) {
        TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_RGBA, c.premul);
        CDIB dib;
        dib.createDIB(1, 1, 0xFF000000u);
        // The final argument is 128 on purpose: if it weighted the block, the premultiplied colour
        // would come out near (50, 25, 10) and not (100, 50, 20).
        dib.merge32DIB(0, 0, CRectangle(0, 0, 1, 1), bytes(block), 1, 1, 128);
        EXPECT_EQ(c.expected, pixelAt(dib, 0, 0)) << (c.premul ? "premul" : "straight");
    }
}

TEST(MergeTest, ClippedMergesTakeTheMatchingPartOfTheBlock)
{
    TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_RGBA, true);
    // 3 x 2 block of values 10 * row + column.
    std::vector<uint32_t> block = grayBlock({0, 1, 2, 10, 11, 12});
    CDIB dib;
    dib.createDIB(4, 4, 0u);
    // The bitmap shows block columns 1 and 2 in its last row, and only block row 0 fits there. The
    // skipped column moves the read position in the block, not the write position, so value 1
    // lands at x 0.
    dib.merge32DIB(-1, 3, CRectangle(0, 0, 4, 4), bytes(block), 3, 2, 7);  // alpha is not used here
    EXPECT_EQ(word(1, 1, 1, 255), pixelAt(dib, 0, 3));
    EXPECT_EQ(word(2, 2, 2, 255), pixelAt(dib, 1, 3));
    // The block ends before x 2, and nothing may appear above row 3, its first row.
    EXPECT_EQ(0u, pixelAt(dib, 2, 3));
    EXPECT_EQ(0u, pixelAt(dib, 0, 2));

    dib.setColor(0u);
    dib.merge32DIB(0, 0, CRectangle(1, 0, 1, 4), bytes(block), 3, 2, 255);  // the clip keeps column 1
    EXPECT_EQ(0u, pixelAt(dib, 0, 0));
    // Value 11 is block row 1, column 1. Reaching it needs the full block width of 3 as the
    // distance between source rows, not the clipped width of 1.
    EXPECT_EQ(word(11, 11, 11, 255), pixelAt(dib, 1, 1));
    EXPECT_EQ(0u, pixelAt(dib, 2, 1));

    std::vector<unsigned char> coverage = {255, 0, 255, 255, 255, 0};
    dib.setColor(0u);
    // Row 0 of the coverage is cut off at the top, so bitmap row 0 takes the second row, 255, 255,
    // 0. Its first two values fall on x 2 and 3. Had the first row been used, its 0 would have
    // left (3, 0) empty.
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
    // A 2 x 1 block in a 5 x 4 box at (1, 1). Centred, x is 1 + 3 / 2 = 2 and y is 1 + 3 / 2 = 2,
    // halves cut. At the right and the bottom, x is 1 + 5 - 2 = 4 and y is 1 + 4 - 1 = 4.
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
        // Run on a cleared bitmap, because the pixels of the first merge would hide the fact that
        // alpha 0 draws nothing.
        dib.merge32DIB(1, 1, 5, 4, bytes(block), 2, 1, 0, c.hl, c.vl);  // alpha 0: nothing
        EXPECT_EQ(0u, pixelAt(dib, c.x, c.y));
    }
    // A block wider than the box is cut to the box.
    CDIB dib;
    dib.createDIB(8, 8, 0u);
    dib.merge32DIB(0, 0, 1, 1, bytes(block), 2, 1, 255, CDIB::HORIZONTAL_LEFT, CDIB::VERTICAL_TOP);
    // The block's second pixel would fit in the bitmap but lies outside the 1 x 1 box, and the box
    // is the limit.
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
    // The sample at -0.25 lies left of pixel 0, so both of its neighbours clamp to pixel 0 and the
    // second pixel gets no weight. At 1.25 both clamp to pixel 1, which gives it all four
    // quarters.
    const unsigned int wq[4] = {0, 1, 3, 4};  // quarters of the second pixel
    for (unsigned int y = 0; y < 4; ++y) {
        for (unsigned int x = 0; x < 4; ++x) {
            unsigned int sum = (4 - wq[x]) * (4 - wq[y]) * 0 + wq[x] * (4 - wq[y]) * 160 + (4 - wq[x]) * wq[y] * 80 +
                               wq[x] * wq[y] * 240;
            // The weights add up to 16. At (1, 1) they are 9, 3, 3 and 1, so the value is (3 * 160
            // + 3 * 80 + 240) / 16 = 60. The source values are multiples of 80, so every division
            // here is exact.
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
    // Sampled across the whole source, this pixel would sit at 1.75 and mix 20 and 30 into 27.5.
    // An exact 30 means that the hidden half of the source is cut away first and the sampling
    // clamps at the edge of the part that remains.
    EXPECT_EQ(word(30, 30, 30, 255), pixelAt(dib, 0, 0));
    EXPECT_EQ(word(40, 40, 40, 255), pixelAt(dib, 3, 0));
    // This sample lies between source pixels 2 and 3, so it must be above 30; the exact mix is
    // left open.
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
    // The drawn image takes rows 2..5, so rows 1 and 6 are the nearest ones that must stay empty.
    EXPECT_EQ(0u, pixelAt(dib, 0, 1));
    EXPECT_EQ(word(9, 9, 9, 255), pixelAt(dib, 0, 2));
    EXPECT_EQ(word(9, 9, 9, 255), pixelAt(dib, 7, 5));
    EXPECT_EQ(0u, pixelAt(dib, 7, 6));
    dib.setColor(0u);
    // Value 2 is neither of the stretch layouts used here, and nothing is drawn for it. The pixel
    // checked lies where the fitted image was a moment ago.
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
        // Different multipliers for each channel make neighbouring pixels differ, so a sample from
        // the wrong place shows. Alpha 255 makes the merge a plain replacement, so the bitmap
        // holds the interpolated value itself.
        src[i] = word((i * 37) & 0xFF, (i * 11) & 0xFF, (i * 5) & 0xFF, 255);
    }
    struct Case {
        int dw, dh;
    };
    // Enlarging on both axes, shrinking on both, and two sizes that keep one axis unscaled while
    // the other grows.
    const Case cases[] = {{40, 20}, {5, 3}, {13, 30}, {26, 7}};
    for (const Case& c : cases) {
        CDIB dib;
        dib.createDIB(c.dw, c.dh, 0u);
        dib.merge32DIB(0, 0, c.dw, c.dh, bytes(src), sw, sh, 255, CDIB::STRETCH_FILL);
        // Steps are source pixels for each target pixel in 16.16 fixed point, plus one unit. For
        // 13 to 5 the step is 170394, about 2.6. The sum uses long long because it needs no
        // thought about overflow there.
        long long sx = (static_cast<long long>(sw) << 16) / c.dw + 1;
        long long sy = (static_cast<long long>(sh) << 16) / c.dh + 1;
        // Lines up pixel centres: half a step minus half a source pixel. For 13 to 5 this starts
        // at 1.3 - 0.5 = 0.8. When enlarging it is negative, which is what brings the left and top
        // clamping into play.
        long long ox = (sx >> 1) - 0x8000, oy = (sy >> 1) - 0x8000;
        for (int y = 0; y < c.dh; ++y) {
            for (int x = 0; x < c.dw; ++x) {
                long long px = ox + x * sx, py = oy + y * sy;
                // Clamps the index and not the position, so the fraction is kept and the two
                // neighbours may become the same pixel.
                auto clampX = [&](long long v) { return v < 0 ? 0 : (v > sw - 1 ? sw - 1 : v); };
                auto clampY = [&](long long v) { return v < 0 ? 0 : (v > sh - 1 ? sh - 1 : v); };
                long long ix = px >> 16, iy = py >> 16;
                // The top two bits of the fraction choose a quarter. The shifts must round down
                // for negative positions: -0.25 has to become index -1 and quarter 3, not index 0.
                unsigned int xq = (px >> 14) & 3, yq = (py >> 14) & 3;
                // The table is indexed by the vertical quarter times 4 plus the horizontal one,
                // 0..15. Its arguments are the upper left, upper right, lower left and lower right
                // pixels, so swapping the middle two would exchange the axes.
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
    // Block column 0 falls off the left side. The skip must be repeated for the second row, which
    // begins at value 10: its first visible pixel is 11.
    dib.replace(-1, 1, 3, 2, bytes(block));
    EXPECT_EQ(word(1, 1, 1, 255), pixelAt(dib, 0, 1));
    EXPECT_EQ(word(2, 2, 2, 255), pixelAt(dib, 1, 1));
    EXPECT_EQ(word(11, 11, 11, 255), pixelAt(dib, 0, 2));
    EXPECT_EQ(word(12, 12, 12, 255), pixelAt(dib, 1, 2));
    // Column 2 is past the end of the shifted block and keeps the white fill.
    EXPECT_EQ(0xFFFFFFFFu, pixelAt(dib, 2, 1));
    std::vector<uint32_t> clear(1, 0u);
    dib.replace(2, 2, 1, 1, bytes(clear));  // no blending: transparent pixels are copied too
    EXPECT_EQ(0u, pixelAt(dib, 2, 2));
}

TEST(MergeTest, BlocksStickingOutOnEverySideStayInside)
{
    // Under the address sanitizer nothing may be read or written outside either buffer; and no
    // pixel of the bitmap outside the part that the call covers changes.
    TavrelTest::MemoryScope scope;
    TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_BGRA, true);
    // Exactly 5 x 4 elements in each vector, so a read one row or one pixel too far at the end
    // leaves the allocation.
    std::vector<uint32_t> block(5 * 4, word(1, 2, 3, 200));
    std::vector<unsigned char> coverage(5 * 4, 200);
    struct Area {
        int x, y, w, h;
    };
    struct Operation {
        const char* name;
        // Plain function pointers: the lambdas below convert to them only as long as they capture
        // nothing, so everything they need must arrive as a parameter.
        void (*draw)(CDIB& dib, int x, int y, const unsigned char* block, const unsigned char* coverage);
        Area (*covered)(int x, int y);  // the part of the plane it may change
    };
    const Operation operations[] = {
        {"coverage merge",
         [](CDIB& d, int x, int y, const unsigned char*, const unsigned char* c) {
             // The clip is larger than the 5 x 4 bitmap on every side, so clipping to it is not
             // enough; the bitmap's own bounds have to apply too.
             d.merge8DIB(x, y, CRectangle(-10, -10, 100, 100), c, 5, 4, 255, 0xFFFFFFFFu);
         },
         [](int x, int y) { return Area{x, y, 5, 4}; }},
        {"clipped merge",
         [](CDIB& d, int x, int y, const unsigned char* b, const unsigned char*) {
             d.merge32DIB(x, y, CRectangle(-10, -10, 100, 100), b, 5, 4, 255);
         },
         [](int x, int y) { return Area{x, y, 5, 4}; }},
        {"laid-out merge",
         [](CDIB& d, int x, int y, const unsigned char* b, const unsigned char*) {
             d.merge32DIB(x, y, 5, 4, b, 5, 4, 255, CDIB::HORIZONTAL_CENTER, CDIB::VERTICAL_BOTTOM);
         },
         [](int x, int y) { return Area{x, y, 5, 4}; }},
        {"scaled merge, fill",
         [](CDIB& d, int x, int y, const unsigned char* b, const unsigned char*) {
             // Offsets are doubled to suit the larger box. At -3 the box starts at column -6 and
             // ends at column 4, so its last columns still reach the bitmap.
             d.merge32DIB(x * 2, y * 2, 11, 9, b, 5, 4, 128, CDIB::STRETCH_FILL);
         },
         [](int x, int y) { return Area{x * 2, y * 2, 11, 9}; }},
        // 5 x 4 into 3 x 2 keeps the aspect ratio: 2 x 2 at the box's corner.
        {"scaled merge, fit",
         [](CDIB& d, int x, int y, const unsigned char* b, const unsigned char*) {
             // Limited by the height, the width is 2 * 5 / 4 = 2.5, cut to 2. The spare column
             // halves to 0, so the image stays at the corner of its box.
             d.merge32DIB(x, y, 3, 2, b, 5, 4, 255, CDIB::STRETCH_FIT);
         },
         [](int x, int y) { return Area{x, y, 2, 2}; }},
        {"replace",
         [](CDIB& d, int x, int y, const unsigned char* b, const unsigned char*) { d.replace(x, y, 5, 4, b); },
         [](int x, int y) { return Area{x, y, 5, 4}; }},
        {"filled rectangle",
         [](CDIB& d, int x, int y, const unsigned char*, const unsigned char*) {
             d.fillRectangle(x, y, 5, 4, 0x80FFFFFFu);
         },
         [](int x, int y) { return Area{x, y, 5, 4}; }},
        {"coloured rectangle",
         [](CDIB& d, int x, int y, const unsigned char*, const unsigned char*) {
             d.setColor(x, y, 5, 4, 0xFF000000u);
         },
         [](int x, int y) { return Area{x, y, 5, 4}; }},
        {"fan",
         [](CDIB& d, int x, int y, const unsigned char*, const unsigned char*) {
             // 6.0 is a little less than a full turn. The area below is the square around the
             // whole circle, so it allows more than the fan can fill.
             d.fillSolidFan(x, y, 6, 0.0f, 6.0f, 0xFFFFFFFFu);
         },
         [](int x, int y) { return Area{x - 6, y - 6, 13, 13}; }},
        {"circle",
         [](CDIB& d, int x, int y, const unsigned char*, const unsigned char*) {
             d.drawCircle(x, y, 5, 0xFFFFFFFFu, false);
         },
         [](int x, int y) { return Area{x - 5, y - 5, 11, 11}; }},
        {"line",
         [](CDIB& d, int x, int y, const unsigned char*, const unsigned char*) {
             // The ends mirror each other through (0, 0), so the line crosses the bitmap even at
             // the offsets that put both ends far outside it.
             d.drawLineBresenham(x, y, -x, -y, 0xFFFFFFFFu, false);
         },
         [](int x, int y) {
             // Either end can be the negative one, so the area runs from minus to plus the
             // absolute offset. For (-3, 0) that is columns -3..3 of row 0, and the pixel at x 4
             // must not change.
             int ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
             return Area{-ax, -ay, 2 * ax + 1, 2 * ay + 1};
         }},
    };
    // Neither zero nor one of the colours drawn, so a wrongly cleared pixel is noticed as well as
    // a wrongly painted one.
    const uint32_t untouched = 0x5A5A5A5Au;
    // The first six shift the block past one side or over a corner of the 5 x 4 bitmap. The last
    // two put the blocks completely outside, where a clipped width or height would turn negative
    // if it were not checked.
    const int offsets[][2] = {{-3, 0}, {3, 0}, {0, -2}, {0, 3}, {-4, -3}, {4, 3}, {-100, 0}, {1000, 1000}};
    for (const Operation& op : operations) {
        for (const auto& o : offsets) {
            // A new bitmap for each offset, so that changes left by one call cannot be taken for
            // those of the next.
            CDIB dib;
            dib.createDIB(5, 4, 0u);
            for (unsigned int y = 0; y < 4; ++y) {
                for (unsigned int x = 0; x < 5; ++x) {
                    TavrelTest::setPixelWord(dib, x, y, untouched);
                }
            }
            op.draw(dib, o[0], o[1], bytes(block), coverage.data());
            Area a = op.covered(o[0], o[1]);
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 5; ++x) {
                    // Half-open on both axes: the column x + w and the row y + h already count as
                    // outside.
                    bool covered = x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h;
                    // Only pixels outside the area are compared. Those inside may change or not,
                    // since a line or a circle touches just a few of them.
                    if (!covered) {
                        ASSERT_EQ(untouched, pixelAt(dib, x, y))
                            << op.name << " at " << o[0] << "," << o[1] << ": pixel " << x << "," << y;
                    }
                }
            }
        }
    }
}
