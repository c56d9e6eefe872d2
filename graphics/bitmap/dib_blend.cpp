// CDIB's pixel loops: plain reference loops, and SSE2 and AVX2 paths that give the same bytes.
#include "graphics/bitmap/dib_blend_internal.h"

#include "graphics/bitmap/BilinearFuncs.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The premultiplied row blend also has an AVX2 form, chosen at run time.
#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define TAVREL_BLEND_AVX2 1
#endif

namespace Tavrel {
namespace DIBBlend {

void blendRowPlain(unsigned char* dst, const unsigned char* src, unsigned int count, bool premul)
{
    for (unsigned int i = 0; i < count; ++i) {
        uint32_t s = load(src + i * 4);
        uint32_t sa = s >> 24;
        if (sa == 0) {
            continue;
        }
        store(dst + i * 4, sa == 255 ? s : blend(load(dst + i * 4), s, premul));
    }
}

#if defined(__SSE2__)

namespace {

// Per-pixel 16-bit weights: the low half holds pixels 0 and 1, the high half pixels 2 and 3, each
// weight repeated over the pixel's four lanes.
inline void spreadWeights(__m128i w32, __m128i& lo, __m128i& hi)
{
    __m128i w16 = _mm_or_si128(w32, _mm_slli_epi32(w32, 16));
    lo = _mm_unpacklo_epi32(w16, w16);
    hi = _mm_unpackhi_epi32(w16, w16);
}

// Four pixels of the general blend (no pixel with source alpha 0: the caller keeps those).
inline __m128i blend4(__m128i d, __m128i s, __m128i sa, bool premul)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi32(255);
    __m128i inv = _mm_sub_epi32(c255, sa);
    inv = _mm_add_epi32(inv, _mm_srli_epi32(inv, 7));
    __m128i invLo, invHi;
    spreadWeights(inv, invLo, invHi);
    __m128i dLo = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), invLo);
    __m128i dHi = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), invHi);
    if (premul) {
        __m128i scaled = _mm_packus_epi16(_mm_srli_epi16(dLo, 8), _mm_srli_epi16(dHi, 8));
        return _mm_add_epi8(s, scaled);
    }
    // Colour lanes (w * s + inv * d) >> 8; the alpha lane's weight is 0, so it gets
    // (inv * da) >> 8, and sa is added to it afterwards.
    __m128i w = _mm_add_epi32(sa, _mm_srli_epi32(sa, 7));
    __m128i wPair = _mm_or_si128(w, _mm_slli_epi32(w, 16));
    __m128i wLo = _mm_unpacklo_epi32(wPair, w);
    __m128i wHi = _mm_unpackhi_epi32(wPair, w);
    __m128i sLo = _mm_unpacklo_epi8(s, zero);
    __m128i sHi = _mm_unpackhi_epi8(s, zero);
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    __m128i cLo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sLo, wLo), dLo), 8);
    __m128i cHi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sHi, wHi), dHi), 8);
    cLo = _mm_add_epi16(cLo, _mm_and_si128(sLo, alphaLanes));
    cHi = _mm_add_epi16(cHi, _mm_and_si128(sHi, alphaLanes));
    // Every lane stays below 256 for any input, so the saturating pack never clamps.
    return _mm_packus_epi16(cLo, cHi);
}

#if defined(TAVREL_BLEND_AVX2)

const bool s_bAvx2 = __builtin_cpu_supports("avx2");

// Premultiplied blend of count pixels, count a multiple of 8: 8 pixels a step, the bytes of
// blendPremul.
__attribute__((target("avx2"))) void blendRowPremulAvx2(unsigned char* dst, const unsigned char* src,
                                                         unsigned int count)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaqueAlpha = _mm256_set1_epi32(255);
    const __m256i c255 = _mm256_set1_epi16(255);
    // Each pixel's alpha byte into the four 16-bit lanes of its widened pixel (per 128-bit half:
    // pixels 0 and 1 for the low unpack, 2 and 3 for the high one).
    const __m256i spreadLo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1,
                                              3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i spreadHi = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1,
                                              11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    for (unsigned int i = 0; i < count; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * 4));
        __m256i sa = _mm256_srli_epi32(s, 24);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, opaqueAlpha)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i * 4), s);
            continue;
        }
        __m256i transparent = _mm256_cmpeq_epi32(sa, zero);
        int none = _mm256_movemask_epi8(transparent);
        if (none == -1) {
            continue;
        }
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i * 4));
        __m256i invLo = _mm256_sub_epi16(c255, _mm256_shuffle_epi8(s, spreadLo));
        __m256i invHi = _mm256_sub_epi16(c255, _mm256_shuffle_epi8(s, spreadHi));
        invLo = _mm256_add_epi16(invLo, _mm256_srli_epi16(invLo, 7));
        invHi = _mm256_add_epi16(invHi, _mm256_srli_epi16(invHi, 7));
        __m256i dLo = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), invLo), 8);
        __m256i dHi = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), invHi), 8);
        __m256i out = _mm256_add_epi8(s, _mm256_packus_epi16(dLo, dHi));
        if (none != 0) {
            out = _mm256_blendv_epi8(out, d, transparent);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i * 4), out);
    }
}

#endif

} // namespace

void blendRow(unsigned char* dst, const unsigned char* src, unsigned int count, bool premul)
{
#if defined(TAVREL_BLEND_AVX2)
    if (premul && s_bAvx2) {
        unsigned int wide = count & ~7u;
        blendRowPremulAvx2(dst, src, wide);
        dst += static_cast<size_t>(wide) * 4;
        src += static_cast<size_t>(wide) * 4;
        count -= wide;
    }
#endif
    blendRowNarrow(dst, src, count, premul);
}

void blendRowNarrow(unsigned char* dst, const unsigned char* src, unsigned int count, bool premul)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi32(255);
    unsigned int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        __m128i sa = _mm_srli_epi32(s, 24);
        // Cheapest cases first: all four opaque (a copy), all four transparent (nothing).
        int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(sa, c255));
        if (opaque == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), s);
            continue;
        }
        __m128i transparent = _mm_cmpeq_epi32(sa, zero);
        int none = _mm_movemask_epi8(transparent);
        if (none == 0xFFFF) {
            continue;
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i * 4));
        __m128i out = blend4(d, s, sa, premul);
        if (none != 0) {
            out = _mm_or_si128(_mm_and_si128(transparent, d), _mm_andnot_si128(transparent, out));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), out);
    }
    blendRowPlain(dst + i * 4, src + i * 4, count - i, premul);
}

void blendSolid(unsigned char* dst, uint32_t pixel, unsigned int count, bool premul)
{
    uint32_t sa = pixel >> 24;
    if (sa == 0) {
        return;
    }
    if (sa == 255) {
        fillSolid(dst, pixel, count);
        return;
    }
    const __m128i s = _mm_set1_epi32(static_cast<int>(pixel));
    const __m128i saV = _mm_set1_epi32(static_cast<int>(sa));
    unsigned int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i * 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), blend4(d, s, saV, premul));
    }
    for (; i < count; ++i) {
        store(dst + i * 4, blend(load(dst + i * 4), pixel, premul));
    }
}

void weightRow(uint32_t* out, const unsigned char* src, unsigned int count, unsigned int alpha, bool premul)
{
    // Straight pixels keep their colour: a weight of 255 gives the byte back.
    const short a = static_cast<short>(alpha);
    const short c = premul ? a : static_cast<short>(255);
    const __m128i weight = _mm_set_epi16(a, c, c, c, a, c, c, c);
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    unsigned int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        // x * a + 128 <= 65153 and t + (t >> 8) <= 65407: no lane overflows 16 bits.
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), weight), half);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), weight), half);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    weightRowPlain(out + i, src + i * 4, count - i, alpha, premul);
}

namespace {

// One pixel from the two neighbours of each row, widened to 16 bits: lanes 0..3 the left pixel, 4..7
// the right one. Each weight vector already holds the horizontal times the vertical weight, so one
// multiply per row and the sum of the halves give the 4 sums (at most 16 * 255 each).
inline __m128i bilerpPixel(const unsigned char* top, const unsigned char* bottom, int x, const __m128i* wTop,
                           const __m128i* wBottom, int q)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + x * 4)), zero);
    __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom + x * 4)), zero);
    __m128i sum = _mm_add_epi16(_mm_mullo_epi16(t, wTop[q]), _mm_mullo_epi16(b, wBottom[q]));
    return _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
}

// Only the top row has weight (quarter fraction 0): its horizontal weights times 4.
inline __m128i bilerpPixelTop(const unsigned char* top, int x, const __m128i* wTop, int q)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + x * 4)), zero);
    __m128i sum = _mm_mullo_epi16(t, wTop[q]);
    return _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
}

} // namespace

void bilinearSpan(uint32_t* out, const unsigned char* top, const unsigned char* bottom, int64_t pos,
                  int64_t step, unsigned int count, unsigned int yq)
{
    // Weights of the four quarter fractions for this row: (4 - q, q) times (4 - yq) and yq.
    __m128i wTop[4], wBottom[4];
    for (int q = 0; q < 4; ++q) {
        short l = static_cast<short>(4 - q), r = static_cast<short>(q);
        short vt = static_cast<short>(4 - yq), vb = static_cast<short>(yq);
        wTop[q] = _mm_set_epi16(r * vt, r * vt, r * vt, r * vt, l * vt, l * vt, l * vt, l * vt);
        wBottom[q] = _mm_set_epi16(r * vb, r * vb, r * vb, r * vb, l * vb, l * vb, l * vb, l * vb);
    }
    unsigned int k = 0;
    if (yq == 0) {
        for (; k + 2 <= count; k += 2, pos += 2 * step) {
            int64_t p1 = pos + step;
            __m128i s0 = bilerpPixelTop(top, static_cast<int>(pos >> 16), wTop, static_cast<int>((pos >> 14) & 3));
            __m128i s1 = bilerpPixelTop(top, static_cast<int>(p1 >> 16), wTop, static_cast<int>((p1 >> 14) & 3));
            __m128i both = _mm_srli_epi16(_mm_unpacklo_epi64(s0, s1), 4);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(both, both));
        }
    } else {
        for (; k + 2 <= count; k += 2, pos += 2 * step) {
            int64_t p1 = pos + step;
            __m128i s0 = bilerpPixel(top, bottom, static_cast<int>(pos >> 16), wTop, wBottom,
                                     static_cast<int>((pos >> 14) & 3));
            __m128i s1 = bilerpPixel(top, bottom, static_cast<int>(p1 >> 16), wTop, wBottom,
                                     static_cast<int>((p1 >> 14) & 3));
            __m128i both = _mm_srli_epi16(_mm_unpacklo_epi64(s0, s1), 4);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(both, both));
        }
    }
    if (k < count) {
        bilinearSpanPlain(out + k, top, bottom, pos, step, count - k, yq);
    }
}

#else

void blendRow(unsigned char* dst, const unsigned char* src, unsigned int count, bool premul)
{
    blendRowPlain(dst, src, count, premul);
}

void blendRowNarrow(unsigned char* dst, const unsigned char* src, unsigned int count, bool premul)
{
    blendRowPlain(dst, src, count, premul);
}

void blendSolid(unsigned char* dst, uint32_t pixel, unsigned int count, bool premul)
{
    uint32_t sa = pixel >> 24;
    if (sa == 0) {
        return;
    }
    if (sa == 255) {
        fillSolid(dst, pixel, count);
        return;
    }
    for (unsigned int i = 0; i < count; ++i) {
        store(dst + i * 4, blend(load(dst + i * 4), pixel, premul));
    }
}

void bilinearSpan(uint32_t* out, const unsigned char* top, const unsigned char* bottom, int64_t pos,
                  int64_t step, unsigned int count, unsigned int yq)
{
    bilinearSpanPlain(out, top, bottom, pos, step, count, yq);
}

void weightRow(uint32_t* out, const unsigned char* src, unsigned int count, unsigned int alpha, bool premul)
{
    weightRowPlain(out, src, count, alpha, premul);
}

#endif

void fillSolid(unsigned char* dst, uint32_t pixel, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i) {
        store(dst + i * 4, pixel);
    }
}

namespace {

// An opaque colour at full global alpha: every byte moves toward its target.
void coverageRowOpaque(unsigned char* dst, const unsigned char* coverage, unsigned int count, const int target[4])
{
    for (unsigned int i = 0; i < count; ++i) {
        int c = coverage[i];
        if (c == 0) {
            continue;
        }
        unsigned char* d = dst + i * 4;
        if (c == 255) {
            // k = 256: every byte becomes its target.
            d[0] = static_cast<unsigned char>(target[0]);
            d[1] = static_cast<unsigned char>(target[1]);
            d[2] = static_cast<unsigned char>(target[2]);
            d[3] = static_cast<unsigned char>(target[3]);
            continue;
        }
        int k = c + (c >> 7);
        for (int b = 0; b < 4; ++b) {
            int v = d[b];
            // An arithmetic shift is the floor of the division, negative differences included.
            d[b] = static_cast<unsigned char>(v + ((k * (target[b] - v)) >> 8));
        }
    }
}

// Premultiplied colour P with alpha A over each pixel, weighted by coverage and global alpha.
void coverageRowPremul(unsigned char* dst, const unsigned char* coverage, unsigned int count, const int bytes[4],
                       int gw)
{
    unsigned int alpha = static_cast<unsigned int>(bytes[3]);
    int a = bytes[3] + (bytes[3] >> 7);
    int p[4] = {(bytes[0] * a) >> 8, (bytes[1] * a) >> 8, (bytes[2] * a) >> 8, bytes[3]};
    for (unsigned int i = 0; i < count; ++i) {
        int c = coverage[i];
        if (c == 0) {
            continue;
        }
        int k = ((c + (c >> 7)) * gw) >> 8;
        unsigned char* d = dst + i * 4;
        for (int b = 0; b < 4; ++b) {
            int v = d[b];
            // v + k * (P - v * A) / 256 stays within 0..255 for any v.
            int kept = static_cast<int>(mulDiv255(static_cast<uint32_t>(v), alpha));
            d[b] = static_cast<unsigned char>(v + ((k * (p[b] - kept)) >> 8));
        }
    }
}

// Straight colour through the pixel blend, its alpha weighted by coverage and global alpha.
void coverageRowStraight(unsigned char* dst, const unsigned char* coverage, unsigned int count, const int bytes[4],
                         int gw)
{
    uint32_t weighted = static_cast<uint32_t>((bytes[3] * gw) >> 8);
    uint32_t rgb = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                   (static_cast<uint32_t>(bytes[2]) << 16);
    for (unsigned int i = 0; i < count; ++i) {
        uint32_t c = coverage[i];
        if (c == 0) {
            continue;
        }
        uint32_t sa = ((c + (c >> 7)) * weighted) >> 8;
        if (sa != 0) {
            store(dst + i * 4, blendStraight(load(dst + i * 4), rgb | (sa << 24)));
        }
    }
}

} // namespace

void coverageRow(unsigned char* dst, const unsigned char* coverage, unsigned int count, const CoverageColour& colour)
{
    unsigned int g = colour.globalAlpha;
    if (colour.bytes[3] == 255 && g == 255) {
        coverageRowOpaque(dst, coverage, count, colour.bytes);
        return;
    }
    int gw = static_cast<int>(g + (g >> 7));
    if (colour.premul) {
        coverageRowPremul(dst, coverage, count, colour.bytes, gw);
    } else {
        coverageRowStraight(dst, coverage, count, colour.bytes, gw);
    }
}

void weightRowPlain(uint32_t* out, const unsigned char* src, unsigned int count, unsigned int alpha, bool premul)
{
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned char* s = src + i * 4;
        uint32_t a = mulDiv255(s[3], alpha);
        if (premul) {
            out[i] = mulDiv255(s[0], alpha) | (mulDiv255(s[1], alpha) << 8) | (mulDiv255(s[2], alpha) << 16) | (a << 24);
        } else {
            out[i] = (load(s) & 0x00FFFFFFu) | (a << 24);
        }
    }
}

void bilinearSpanPlain(uint32_t* out, const unsigned char* top, const unsigned char* bottom, int64_t pos,
                       int64_t step, unsigned int count, unsigned int yq)
{
    for (unsigned int k = 0; k < count; ++k) {
        int64_t p = pos + static_cast<int64_t>(k) * step;
        int x = static_cast<int>(p >> 16);
        unsigned int xq = static_cast<unsigned int>((p >> 14) & 3);
        out[k] = g_aBilinearFuncs[yq * 4 + xq](load(top + x * 4), load(top + x * 4 + 4), load(bottom + x * 4),
                                               load(bottom + x * 4 + 4));
    }
}

} // namespace DIBBlend
} // namespace Tavrel
