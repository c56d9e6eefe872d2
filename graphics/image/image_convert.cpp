// Row conversions of the decoders into the library's pixel format: plain loops, and an SSE2 path for
// the 4-byte rows that gives the same bytes.
#include "graphics/image/image_internal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tavrel {
namespace ImageInternal {

namespace {

// Brings rows of decoded pixels into the output byte order. convertRow32 takes pixels that carry
// alpha: it copies them when nothing changes, converts blocks of four when SSE2 is compiled in,
// and hands what remains to the plain loop. expandRow24 takes three-byte pixels and makes them
// opaque, so it has no premultiply step. Both can work in place: equal widths allow a forward
// walk, widening needs a backward one.
void convertRow32Plain(unsigned char* out, const unsigned char* in, unsigned int count, bool sourceRGBA,
                       bool rgbaOut, bool premul)
{
    for (unsigned int i = 0; i < count; ++i, in += 4, out += 4) {
        unsigned int r = sourceRGBA ? in[0] : in[2];
        unsigned int g = in[1];
        unsigned int b = sourceRGBA ? in[2] : in[0];
        putPixel(out, r, g, b, in[3], rgbaOut, premul);
    }
}

} // namespace

void convertRow32(unsigned char* out, const unsigned char* in, unsigned int count, bool sourceRGBA, bool rgbaOut,
                  bool premul)
{
    // Red and blue change places only when exactly one side is RGBA.
    bool swap = sourceRGBA != rgbaOut;
    if (!swap && !premul) {
        // memcpy must not get overlapping blocks, so a row converted onto itself is left alone.
        if (out != in) {
            memcpy(out, in, static_cast<size_t>(count) * 4);
        }
        return;
    }
    unsigned int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // The arguments run from lane 7 down to lane 0, so the mask covers lanes 7 and 3, the alphas
    // of two pixels.
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    for (; i + 4 <= count; i += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i * 4));
        __m128i lo = _mm_unpacklo_epi8(p, zero);
        __m128i hi = _mm_unpackhi_epi8(p, zero);
        if (swap) {
            lo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
            hi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
        }
        if (premul) {
            // c * (a + (a >> 7)) >> 8 on the colour lanes; alpha stays.
            __m128i aLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
            __m128i aHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
            // Alpha 255 becomes 256, which leaves opaque colours unchanged, as putPixel does by
            // skipping them. The largest product, 255 * 256 = 65280, still fits 16 bits. With c =
            // 200 and a = 128: 200 * 129 >> 8 = 100.
            aLo = _mm_add_epi16(aLo, _mm_srli_epi16(aLo, 7));
            aHi = _mm_add_epi16(aHi, _mm_srli_epi16(aHi, 7));
            __m128i cLo = _mm_srli_epi16(_mm_mullo_epi16(lo, aLo), 8);
            __m128i cHi = _mm_srli_epi16(_mm_mullo_epi16(hi, aHi), 8);
            lo = _mm_or_si128(_mm_andnot_si128(alphaLanes, cLo), _mm_and_si128(alphaLanes, lo));
            hi = _mm_or_si128(_mm_andnot_si128(alphaLanes, cHi), _mm_and_si128(alphaLanes, hi));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 4), _mm_packus_epi16(lo, hi));
    }
#endif
    // Up to three pixels are left after the SSE2 loop; without SSE2, i is 0 and the whole row goes
    // here.
    convertRow32Plain(out + i * 4, in + i * 4, count - i, sourceRGBA, rgbaOut, premul);
}

void expandRow24(unsigned char* out, const unsigned char* in, unsigned int count, bool sourceRGB, bool rgbaOut)
{
    bool swap = sourceRGB != rgbaOut;
    // Pixel i is written from byte 4 * i on, and the pixels still unread end before byte 3 * i, so
    // going down never overwrites them.
    for (unsigned int i = count; i-- > 0;) {
        unsigned char c0 = in[i * 3];
        unsigned char c1 = in[i * 3 + 1];
        unsigned char c2 = in[i * 3 + 2];
        unsigned char* p = out + static_cast<size_t>(i) * 4;
        p[0] = swap ? c2 : c0;
        p[1] = c1;
        p[2] = swap ? c0 : c2;
        p[3] = 255;
    }
}

} // namespace ImageInternal
} // namespace Tavrel
