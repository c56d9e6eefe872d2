// Pixel blending and the interpolators: the straight and premultiplied formulas on named cases, the
// fast row, solid and weighting paths against the plain loop, and each interpolator's weights.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "graphics/bitmap/BilinearFuncs.h"
#include "graphics/bitmap/CDIB.h"
#include "graphics/bitmap/dib_blend_internal.h"
#include "tests/graphics/GraphicsTestSupport.h"

#if defined(TAVREL_TEST_PIXMAN)
#include <pixman.h>
#endif

using namespace Tavrel;
using TavrelTest::word;

namespace {

// The formulas byte by byte, as written: the reference for the packed and SIMD paths.
uint32_t referenceBlend(uint32_t d, uint32_t s, bool premul)
{
    // Byte i comes from bits 8 * i and up, so index 3 is alpha; the other three are treated alike,
    // and their colour order does not matter here.
    unsigned int sb[4], db[4], out[4];
    for (int i = 0; i < 4; ++i) {
        sb[i] = (s >> (8 * i)) & 0xFF;
        db[i] = (d >> (8 * i)) & 0xFF;
    }
    unsigned int sa = sb[3];
    // A source of alpha 0 may still carry colour. Without this return the premultiplied branch
    // would add it: (200, 100, 50, 0) over (1, 2, 3, 4) would give 201 in the first byte instead
    // of 1.
    if (sa == 0) {
        return d;
    }
    // The shift adds 1 from 128 upwards, so that >> 8 can stand in for a division by 255: alpha
    // 100 gives 155 + 1 = 156, alpha 128 gives 127 + 0 = 127.
    unsigned int inv = (255 - sa) + ((255 - sa) >> 7);
    for (int i = 0; i < 4; ++i) {
        // Alpha takes the premultiplied formula in both modes and stays within 255. A colour byte
        // above its alpha can pass 255, and the mask then wraps it instead of clamping.
        if (premul || i == 3) {
            out[i] = (sb[i] + ((db[i] * inv) >> 8)) & 0xFF;
        } else {
            // With the same step, w and inv add up to 256 for any alpha: 128 gives 129 + 127, 100
            // gives 100 + 156. The weighted mean therefore cannot pass 255.
            unsigned int w = sa + (sa >> 7);
            out[i] = ((w * sb[i] + inv * db[i]) >> 8) & 0xFF;
        }
    }
    return word(out[0], out[1], out[2], out[3]);
}

} // namespace

TEST(BlendTest, NamedCases)
{
    struct Case {
        const char* name;
        uint32_t dst;
        uint32_t src;
        bool premul;
        uint32_t expected;
    };
    // In the truncation case inv is 156 and 255 * 156 >> 8 = 155, so the first byte is 200 + 155 =
    // 355, which wraps to 99, while alpha reaches 100 + 155 = 255.
    const Case cases[] = {
        {"transparent source leaves the destination", word(1, 2, 3, 4), word(200, 100, 50, 0), true, word(1, 2, 3, 4)},
        {"transparent source, straight", word(1, 2, 3, 4), word(200, 100, 50, 0), false, word(1, 2, 3, 4)},
        {"opaque premultiplied source replaces", word(9, 9, 9, 9), word(10, 20, 30, 255), true, word(10, 20, 30, 255)},
        {"opaque straight source replaces", word(9, 9, 9, 9), word(10, 20, 30, 255), false, word(10, 20, 30, 255)},
        // inv = 127 + 0 = 127: 200 * 127 >> 8 = 99
        {"half premultiplied over white", word(255, 255, 255, 255), word(64, 0, 128, 128), true,
         word(64 + 126, 126, 128 + 126, 128 + 126)},
        // w = 129, inv = 127: (129 * 200 + 127 * 100) >> 8 = 150; alpha 128 + (255 * 127 >> 8) = 254
        {"half straight", word(100, 0, 255, 255), word(200, 255, 0, 128), false, word(150, 128, 126, 254)},
        {"premultiplied sums are truncated to 8 bits", word(255, 0, 0, 255), word(200, 0, 0, 100), true,
         word((200 + ((255 * 156) >> 8)) & 0xFF, 0, 0, (100 + ((255 * 156) >> 8)) & 0xFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, DIBBlend::blend(c.dst, c.src, c.premul));
        // The reference is held to the same hand-worked values, because the random rows of the
        // next test are judged by it.
        EXPECT_EQ(c.expected, referenceBlend(c.dst, c.src, c.premul));
    }
}

// The reference checks the plain loop, and the plain loop then checks the fast and narrow rows,
// all for exact equality. The same random source and destination serve both modes.
TEST(BlendTest, FastPathsGiveTheBytesOfTheFormula)
{
    // A fixed seed repeats the same pixels on each run, so an index printed by a failure can be
    // looked up again.
    std::mt19937 rng(12345);
    const unsigned int n = 1027;  // not a multiple of the SIMD width
    std::vector<uint32_t> src(n), dst(n);
    for (unsigned int i = 0; i < n; ++i) {
        uint32_t a;
        // Alpha 0 and 255 are each forced in about a fifth of the pixels; drawn evenly they would
        // turn up once in 256 and the special cases would hardly be mixed with their neighbours.
        switch (rng() % 5) {
        case 0: a = 0; break;
        case 1: a = 255; break;
        default: a = rng() & 0xFF; break;
        }
        // Invalid premultiplied pixels (colour above alpha) included: the truncation must match too.
        src[i] = (rng() & 0x00FFFFFFu) | (a << 24);
        dst[i] = rng();
    }
    // Runs of opaque and transparent pixels for the early outs.
    for (unsigned int i = 100; i < 140; ++i) {
        src[i] |= 0xFF000000u;
    }
    for (unsigned int i = 200; i < 240; ++i) {
        // Only alpha is cleared. The colour left behind shows up in premultiplied mode if a path
        // adds it instead of skipping the pixel.
        src[i] &= 0x00FFFFFFu;
    }
    for (bool premul : {true, false}) {
        SCOPED_TRACE(premul ? "premultiplied" : "straight");
        // The rows are blended in place, so each path gets its own copy and dst stays unchanged
        // for the reference.
        std::vector<uint32_t> fast = dst, narrow = dst, plain = dst;
        DIBBlend::blendRow(reinterpret_cast<unsigned char*>(fast.data()),
                           reinterpret_cast<const unsigned char*>(src.data()), n, premul);
        DIBBlend::blendRowNarrow(reinterpret_cast<unsigned char*>(narrow.data()),
                                 reinterpret_cast<const unsigned char*>(src.data()), n, premul);
        DIBBlend::blendRowPlain(reinterpret_cast<unsigned char*>(plain.data()),
                                reinterpret_cast<const unsigned char*>(src.data()), n, premul);
        for (unsigned int i = 0; i < n; ++i) {
            ASSERT_EQ(referenceBlend(dst[i], src[i], premul), plain[i]) << i;
            ASSERT_EQ(plain[i], fast[i]) << i;
            ASSERT_EQ(plain[i], narrow[i]) << i;
        }
        // Alphas of one half, next to both ends, opaque and transparent. 0x01FFFFFF has colour far
        // above its alpha, so its premultiplied sums wrap.
        for (uint32_t pixel : {0x80402010u, 0x01FFFFFFu, 0xFE000000u, 0xFF123456u, 0x00FFFFFFu}) {
            std::vector<uint32_t> solid = dst;
            DIBBlend::blendSolid(reinterpret_cast<unsigned char*>(solid.data()), pixel, n, premul);
            for (unsigned int i = 0; i < n; ++i) {
                ASSERT_EQ(referenceBlend(dst[i], pixel, premul), solid[i]) << i;
            }
        }
        // Weighting by a global alpha: every byte (straight: alpha alone) times alpha / 255, rounded.
        for (unsigned int alpha : {1u, 77u, 128u, 254u}) {
            // Weighting writes to a separate output and leaves src as it is, so these rows start
            // empty instead of as copies of dst.
            std::vector<uint32_t> fast(n), plain(n);
            DIBBlend::weightRow(fast.data(), reinterpret_cast<const unsigned char*>(src.data()), n, alpha, premul);
            DIBBlend::weightRowPlain(plain.data(), reinterpret_cast<const unsigned char*>(src.data()), n, alpha, premul);
            for (unsigned int i = 0; i < n; ++i) {
                uint32_t expected = 0;
                for (int b = 0; b < 4; ++b) {
                    uint32_t v = (src[i] >> (8 * b)) & 0xFF;
                    // Adding half the divisor rounds v * alpha / 255 to the nearest integer: 3 *
                    // 128 / 255 is 1.51, and (768 + 255) / 510 gives 2. Straight colour bytes pass
                    // through unweighted.
                    expected |= (premul || b == 3 ? (v * alpha * 2 + 255) / 510 : v) << (8 * b);
                }
                ASSERT_EQ(expected, plain[i]) << "alpha " << alpha << " at " << i;
                ASSERT_EQ(plain[i], fast[i]) << "alpha " << alpha << " at " << i;
            }
        }
    }
}

// Pixman divides by 255 with rounding where the library shifts by 8, hence the tolerance: alpha
// 128 over 255 gives 128 + 126 = 254 here and 255 there. The pixels must be valid premultiplied
// ones, because pixman clamps sums that the library wraps.
TEST(BlendTest, PremultipliedOverStaysWithinOneOfPixman)
{
#if defined(TAVREL_TEST_PIXMAN)
    // Valid premultiplied pixels (colour at most alpha): runs of each kind and random ones, over
    // opaque and translucent destinations; both rows not a multiple of any SIMD width.
    std::mt19937 rng(4711);
    const int w = 203, h = 7;
    const unsigned int n = w * h;
    // Scaling each random byte by a / 255, rounded down, keeps colour at or below alpha; a = 0
    // gives a wholly zero pixel.
    auto pixel = [&rng](unsigned int a) {
        uint32_t p = a << 24;
        for (int b = 0; b < 3; ++b) {
            p |= ((rng() & 0xFF) * a / 255) << (8 * b);
        }
        return p;
    };
    std::vector<uint32_t> src(n), dst(n);
    for (unsigned int i = 0; i < n; ++i) {
        // Runs of nine pixels in a period of 36: nine opaque, nine transparent, then eighteen of
        // random alpha.
        unsigned int kind = (i / 9) % 4;
        unsigned int a = kind == 0 ? 255 : (kind == 1 ? 0 : rng() & 0xFF);
        src[i] = pixel(a);
        dst[i] = pixel(rng() % 3 == 0 ? 255 : rng() & 0xFF);
    }
    std::vector<uint32_t> ours = dst, plain = dst, theirs = dst;
    DIBBlend::blendRow(reinterpret_cast<unsigned char*>(ours.data()), reinterpret_cast<const unsigned char*>(src.data()),
                       n, true);
    DIBBlend::blendRowPlain(reinterpret_cast<unsigned char*>(plain.data()),
                            reinterpret_cast<const unsigned char*>(src.data()), n, true);
    // Pixman works directly on the vectors' memory and does not own it, so both must outlive the
    // images. The stride of w * 4 bytes leaves no padding, which lets its 7 rows of 203 be
    // compared by index with one blended row of 1421.
    pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, src.data(), w * 4);
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, theirs.data(), w * 4);
    ASSERT_NE(nullptr, s);
    ASSERT_NE(nullptr, d);
    pixman_image_composite32(PIXMAN_OP_OVER, s, NULL, d, 0, 0, 0, 0, 0, 0, w, h);
    pixman_image_unref(s);
    pixman_image_unref(d);
    for (unsigned int i = 0; i < n; ++i) {
        ASSERT_EQ(plain[i], ours[i]) << i;
        for (int b = 0; b < 4; ++b) {
            int mine = static_cast<int>((ours[i] >> (8 * b)) & 0xFF);
            int pix = static_cast<int>((theirs[i] >> (8 * b)) & 0xFF);
            ASSERT_LE(std::abs(mine - pix), 1) << std::hex << src[i] << " over " << dst[i] << std::dec << " byte " << b;
        }
    }
#else
    GTEST_SKIP() << "built without pixman";
#endif
}

TEST(BilinearTest, EachInterpolatorWeighsTheFourPixelsByItsQuarterPosition)
{
    std::mt19937 rng(99);
    for (unsigned int y = 0; y < 4; ++y) {
        for (unsigned int x = 0; x < 4; ++x) {
            // The weights add up to 16 at each position, in the order top left, top right, bottom
            // left, bottom right: x = 2, y = 1 gives 6, 6, 2, 2.
            unsigned int w[4] = {(4 - x) * (4 - y), x * (4 - y), (4 - x) * y, x * y};
            for (int trial = 0; trial < 200; ++trial) {
                uint32_t p[4] = {static_cast<uint32_t>(rng()), static_cast<uint32_t>(rng()),
                                 static_cast<uint32_t>(rng()), static_cast<uint32_t>(rng())};
                // White pixels sum to 16 * 255 = 4080 in each byte, which needs 12 bits, so a
                // packed sum that spills into its neighbour would not come back as white.
                if (trial == 0) {
                    p[0] = p[1] = p[2] = p[3] = 0xFFFFFFFFu;  // the largest sums
                }
                uint32_t expected = 0;
                for (int b = 0; b < 4; ++b) {
                    unsigned int sum = 0;
                    for (int k = 0; k < 4; ++k) {
                        sum += w[k] * ((p[k] >> (8 * b)) & 0xFF);
                    }
                    // The division truncates, and the interpolators must do the same to match
                    // exactly.
                    expected |= (sum / 16) << (8 * b);
                }
                ASSERT_EQ(expected, g_aBilinearFuncs[y * 4 + x](p[0], p[1], p[2], p[3])) << "y " << y << " x " << x;
            }
        }
    }
    EXPECT_EQ(&gBilerp4_00, g_aBilinearFuncs[0]);
    // The table is indexed by y * 4 + x and the names end in y, then x: row 1, column 2 is entry
    // 6.
    EXPECT_EQ(&gBilerp4_12, g_aBilinearFuncs[6]);
    EXPECT_EQ(&gBilerp4_33, g_aBilinearFuncs[15]);
    // The reduced weights of the text: (3 p00 + p01) / 4, and p00 alone.
    EXPECT_EQ(word(76, 0, 0, 0), gBilerp4_01(word(100, 0, 0, 0), word(5, 0, 0, 0), 0, 0));
    EXPECT_EQ(0x12345678u, gBilerp4_00(0x12345678u, 1, 2, 3));
    // At the centre all four weigh the same: (1 + 2 + 6 + 8) / 4 = 4.25, cut to 4.
    EXPECT_EQ(word(4, 0, 0, 0), gBilerp4_22(word(1, 0, 0, 0), word(2, 0, 0, 0), word(6, 0, 0, 0), word(8, 0, 0, 0)));
}

TEST(BilinearTest, FastSpanMatchesTheTable)
{
    std::mt19937 rng(7);
    const unsigned int width = 64;
    std::vector<uint32_t> top(width), bottom(width);
    for (unsigned int i = 0; i < width; ++i) {
        top[i] = rng();
        bottom[i] = rng();
    }
    // Taking 16 bits of fraction, a span reads the pixel at its position and the one to its right,
    // so the last position plus one must stay below width. The second case ends at 14 * 0x40001 =
    // 0x38000E, pixel 56, and needs pixel 57 of 64.
    struct Case {
        int64_t pos;
        int64_t step;
        unsigned int count;
    };
    // Up-scaling, down-scaling and fractions that cross pixel borders; every sample stays inside.
    const Case cases[] = {{0x4001, 0x8001, 100}, {0, 0x40001, 15}, {0x2000, 0x10001, 60}, {0x7FFF, 0x3001, 150}};
    for (const Case& c : cases) {
        for (unsigned int yq = 0; yq < 4; ++yq) {
            std::vector<uint32_t> fast(c.count), plain(c.count);
            DIBBlend::bilinearSpan(fast.data(), reinterpret_cast<const unsigned char*>(top.data()),
                                   reinterpret_cast<const unsigned char*>(bottom.data()), c.pos, c.step, c.count, yq);
            DIBBlend::bilinearSpanPlain(plain.data(), reinterpret_cast<const unsigned char*>(top.data()),
                                        reinterpret_cast<const unsigned char*>(bottom.data()), c.pos, c.step, c.count,
                                        yq);
            EXPECT_EQ(plain, fast) << "step " << c.step << " yq " << yq;
        }
    }
}

// The argument holds alpha, red, green and blue from the top byte down, while the expected words
// list bytes in memory order, so the two formats differ by swapping the first and third.
// Premultiplying leaves an opaque colour unchanged and clears the colour at alpha 0.
TEST(ModifyColorTest, ByteOrderAndPremultiplication)
{
    struct Case {
        Dralk::EDIBFormat format;
        bool premul;
        unsigned int colour;
        uint32_t expected;
    };
    const Case cases[] = {
        {Dralk::DIB_FORMAT_RGBA, false, 0x80FF8040u, word(0xFF, 0x80, 0x40, 0x80)},
        {Dralk::DIB_FORMAT_BGRA, false, 0x80FF8040u, word(0x40, 0x80, 0xFF, 0x80)},
        // a = 128 + 1: 255 * 129 >> 8 = 128, 128 * 129 >> 8 = 64, 64 * 129 >> 8 = 32
        {Dralk::DIB_FORMAT_RGBA, true, 0x80FF8040u, word(128, 64, 32, 0x80)},
        {Dralk::DIB_FORMAT_BGRA, true, 0x80FF8040u, word(32, 64, 128, 0x80)},
        {Dralk::DIB_FORMAT_BGRA, true, 0xFF123456u, word(0x56, 0x34, 0x12, 0xFF)},
        {Dralk::DIB_FORMAT_RGBA, true, 0x00FFFFFFu, word(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        // The conversion takes format and premultiplication from global settings, not arguments.
        // The guard needs a name to last until the end of the iteration; an unnamed temporary
        // would restore them before the call.
        TavrelTest::DralkSettings settings(c.format, c.premul);
        EXPECT_EQ(c.expected, CDIB::modifyColor(c.colour)) << std::hex << c.colour;
    }
}
