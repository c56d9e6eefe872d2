// CDIB's pixel loops: blends (premultiplied or straight), weighting by a global alpha, fills, the
// coverage merge and the bilinear row sampler. The plain loops are the reference; the SSE2 and AVX2
// paths give the same bytes.
#pragma once

#include <cstdint>
#include <cstring>

namespace Tavrel {
namespace DIBBlend {

const uint32_t kLane = 0x00FF00FFu;

// Pixel words hold the four bytes in memory order (little-endian): alpha is bits 24..31.
inline uint32_t load(const unsigned char* p)
{
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

inline void store(unsigned char* p, uint32_t v) { memcpy(p, &v, 4); }

// inv = (255 - sa) + ((255 - sa) >> 7): 256 - sa rounded so that 255 maps to 0 and 0 to 256.
inline uint32_t inverseWeight(uint32_t sa)
{
    uint32_t inv = 255u - sa;
    return inv + (inv >> 7);
}

// d_k = s_k + ((d_k * inv) >> 8) for all four bytes, truncated to 8 bits; nothing when sa is 0.
inline uint32_t blendPremul(uint32_t d, uint32_t s)
{
    uint32_t sa = s >> 24;
    if (sa == 0) {
        return d;
    }
    if (sa == 255) {
        return s;
    }
    uint32_t inv = inverseWeight(sa);
    uint32_t rb = (((d & kLane) * inv) >> 8) & kLane;
    uint32_t ag = (((d >> 8) & kLane) * inv) & ~kLane;
    uint32_t lo = ((s & kLane) + rb) & kLane;
    uint32_t hi = ((s & ~kLane) + ag) & ~kLane;
    return lo | hi;
}

// Colour d_k = (w * s_k + inv * d_k) >> 8 with w = sa + (sa >> 7), alpha sa + ((da * inv) >> 8).
inline uint32_t blendStraight(uint32_t d, uint32_t s)
{
    uint32_t sa = s >> 24;
    if (sa == 0) {
        return d;
    }
    if (sa == 255) {
        return s;
    }
    uint32_t inv = inverseWeight(sa);
    uint32_t w = sa + (sa >> 7);
    uint32_t rb = (((s & kLane) * w + (d & kLane) * inv) >> 8) & kLane;
    uint32_t g = ((((s >> 8) & 0xFFu) * w + ((d >> 8) & 0xFFu) * inv) >> 8) & 0xFFu;
    uint32_t a = (sa + (((d >> 24) * inv) >> 8)) & 0xFFu;
    return rb | (g << 8) | (a << 24);
}

inline uint32_t blend(uint32_t d, uint32_t s, bool premul)
{
    return premul ? blendPremul(d, s) : blendStraight(d, s);
}

// Blends count source pixels over count destination pixels (rows may be unaligned).
void blendRow(unsigned char* dst, const unsigned char* src, unsigned int count, bool premul);
// The same four pixels a step (SSE2), never through the AVX2 path: for tests where that one is taken.
void blendRowNarrow(unsigned char* dst, const unsigned char* src, unsigned int count, bool premul);
// The same with the plain loop only: the reference for tests and the fallback.
void blendRowPlain(unsigned char* dst, const unsigned char* src, unsigned int count, bool premul);
// Blends one pixel word over count destination pixels.
void blendSolid(unsigned char* dst, uint32_t pixel, unsigned int count, bool premul);
// Writes one pixel word count times.
void fillSolid(unsigned char* dst, uint32_t pixel, unsigned int count);

// round(x * a / 255) for x, a in 0..255.
inline uint32_t mulDiv255(uint32_t x, uint32_t a)
{
    uint32_t t = x * a + 128u;
    return (t + (t >> 8)) >> 8;
}

// Weights count source pixels by a global alpha (1..254) into out: all four bytes when
// premultiplied, the alpha byte alone when straight, each rounded.
void weightRow(uint32_t* out, const unsigned char* src, unsigned int count, unsigned int alpha, bool premul);
// The same with the plain loop only.
void weightRowPlain(uint32_t* out, const unsigned char* src, unsigned int count, unsigned int alpha, bool premul);

// The colour of a coverage merge: its bytes in pixel order (colour bytes unpremultiplied, then its
// alpha A), the global alpha g, and the premultiplication setting.
struct CoverageColour {
    int bytes[4];
    unsigned int globalAlpha;
    bool premul;
};

// Coverage merge of one row, coverage bytes c; nothing where c is 0. With k = c + (c >> 7):
// - A and g both 255: every byte d becomes d + floor(k * (t - d) / 256), t the colour's byte;
// - premultiplied: the colour premultiplied (P, alpha A) goes over the pixel weighted by
//   k' = k * (g + (g >> 7)) >> 8: every byte d becomes d + floor(k' * (P - round(d * A / 255)) / 256);
// - straight: the colour with alpha (k * ((A * (g + (g >> 7))) >> 8)) >> 8 goes through the
//   straight pixel blend.
void coverageRow(unsigned char* dst, const unsigned char* coverage, unsigned int count, const CoverageColour& colour);

// One row of the bilinear scaler, inner span only: destination pixels k = 0..count-1 sample source x
// = (pos + k * step) >> 16 with quarter fraction ((pos + k * step) >> 14) & 3, where every sampled
// x and x + 1 lie inside the rows top and bottom; yq is the row's quarter fraction. Writes count
// pixel words to out.
void bilinearSpan(uint32_t* out, const unsigned char* top, const unsigned char* bottom, int64_t pos,
                  int64_t step, unsigned int count, unsigned int yq);
// The same through the interpolator table only (the reference).
void bilinearSpanPlain(uint32_t* out, const unsigned char* top, const unsigned char* bottom, int64_t pos,
                       int64_t step, unsigned int count, unsigned int yq);

} // namespace DIBBlend
} // namespace Tavrel
