// The sixteen bilinear interpolators at quarter positions and their table, used by CDIB's scaled
// merge. gBilerp4_<y><x> returns the pixel at (x/4, y/4) between four 32-bit source pixels.
#pragma once

namespace Tavrel {

// p00 top left, p01 top right, p10 bottom left, p11 bottom right.
typedef unsigned int (*BilinearFunc)(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11);

unsigned int gBilerp4_00(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11);
unsigned int gBilerp4_01(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11);
unsigned int gBilerp4_02(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11);
unsigned int gBilerp4_03(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11);
unsigned int gBilerp4_10(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11);
unsigned int gBilerp4_11(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11);
unsigned int gBilerp4_12(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11);
unsigned int gBilerp4_13(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11);
unsigned int gBilerp4_20(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11);
unsigned int gBilerp4_21(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11);
unsigned int gBilerp4_22(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11);
unsigned int gBilerp4_23(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11);
unsigned int gBilerp4_30(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11);
unsigned int gBilerp4_31(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11);
unsigned int gBilerp4_32(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11);
unsigned int gBilerp4_33(unsigned int p00, unsigned int p01, unsigned int p10, unsigned int p11);

// Entry y * 4 + x is gBilerp4_<y><x>.
extern const BilinearFunc g_aBilinearFuncs[16];

} // namespace Tavrel
