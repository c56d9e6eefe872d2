// The quarter-position interpolators: each byte is the weighted sum of the four pixels' bytes over
// the sum of the weights, two bytes at a time in the 0x00FF00FF lanes (at most 16 * 255 per lane).
#include "graphics/bitmap/BilinearFuncs.h"

namespace Tavrel {

namespace {

// Weights a, b, c, d of p00, p01, p10, p11 summing to 1 << shift.
template <unsigned int a, unsigned int b, unsigned int c, unsigned int d, unsigned int shift>
inline unsigned int lerp4(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11)
{
    // Keeps bytes 0 and 2 of a pixel, each with eight free bits above it. A weighted sum of at
    // most 16 * 255 = 4080 fits in those 16 bits, so the lower lane never carries into the upper
    // one.
    const unsigned int lane = 0x00FF00FFu;
    unsigned int rb = (p00 & lane) * a + (p01 & lane) * b + (p10 & lane) * c + (p11 & lane) * d;
    // Bytes 1 and 3 are shifted down before the multiplication, so that they get the same headroom
    // as the other two.
    unsigned int ag = ((p00 >> 8) & lane) * a + ((p01 >> 8) & lane) * b + ((p10 >> 8) & lane) * c +
                      ((p11 >> 8) & lane) * d;
    // The shift divides by the sum of the weights and truncates: 255 and 0 weighted 3 and 1 give
    // 765 >> 2 = 191. It also pushes low bits of the upper lane into the lower one, and the mask
    // removes them.
    return ((rb >> shift) & lane) | (((ag >> shift) & lane) << 8);
}

} // namespace

// At the corner itself p00 has the whole weight, so the pixel passes through unchanged.
unsigned int gBilerp4_00(unsigned int p00, unsigned int, unsigned int, unsigned int) { return p00; }
unsigned int gBilerp4_01(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11)
{ return lerp4<3, 1, 0, 0, 2>(p00, p01, p10, p11); }
unsigned int gBilerp4_02(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11)
{ return lerp4<1, 1, 0, 0, 1>(p00, p01, p10, p11); }
unsigned int gBilerp4_03(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11)
{ return lerp4<1, 3, 0, 0, 2>(p00, p01, p10, p11); }
unsigned int gBilerp4_10(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11)
{ return lerp4<3, 0, 1, 0, 2>(p00, p01, p10, p11); }
// The weights are the products (4 - x)(4 - y), x(4 - y), (4 - x)y and xy. Here x = y = 1 gives 9,
// 3, 3, 1, which sum to 16, hence the shift of 4.
unsigned int gBilerp4_11(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11)
{ return lerp4<9, 3, 3, 1, 4>(p00, p01, p10, p11); }
// The products for x = 2, y = 1 are 6, 6, 2, 2. Halved to 3, 3, 1, 1 they sum to 8 and need a
// shift of only 3.
unsigned int gBilerp4_12(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11)
{ return lerp4<3, 3, 1, 1, 3>(p00, p01, p10, p11); }
unsigned int gBilerp4_13(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11)
{ return lerp4<3, 9, 1, 3, 4>(p00, p01, p10, p11); }
unsigned int gBilerp4_20(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11)
{ return lerp4<1, 0, 1, 0, 1>(p00, p01, p10, p11); }
unsigned int gBilerp4_21(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11)
{ return lerp4<3, 1, 3, 1, 3>(p00, p01, p10, p11); }
unsigned int gBilerp4_22(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11)
{ return lerp4<1, 1, 1, 1, 2>(p00, p01, p10, p11); }
unsigned int gBilerp4_23(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11)
{ return lerp4<1, 3, 1, 3, 3>(p00, p01, p10, p11); }
unsigned int gBilerp4_30(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11)
{ return lerp4<1, 0, 3, 0, 2>(p00, p01, p10, p11); }
unsigned int gBilerp4_31(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11)
{ return lerp4<3, 1, 9, 3, 4>(p00, p01, p10, p11); }
unsigned int gBilerp4_32(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11)
{ return lerp4<1, 1, 3, 3, 3>(p00, p01, p10, p11); }
unsigned int gBilerp4_33(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11)
{ return lerp4<1, 3, 3, 9, 4>(p00, p01, p10, p11); }

// The order must stay row by row in y, because callers find a function by its index alone: y = 1,
// x = 2 is entry 6, gBilerp4_12.
const BilinearFunc g_aBilinearFuncs[16] = {
    gBilerp4_00, gBilerp4_01, gBilerp4_02, gBilerp4_03,
    gBilerp4_10, gBilerp4_11, gBilerp4_12, gBilerp4_13,
    gBilerp4_20, gBilerp4_21, gBilerp4_22, gBilerp4_23,
    gBilerp4_30, gBilerp4_31, gBilerp4_32, gBilerp4_33,
};

} // namespace Tavrel
