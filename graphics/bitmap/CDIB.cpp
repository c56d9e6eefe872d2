// CDIB: the buffer, whole-bitmap operations and shapes. The merges are in CDIBMerge.cpp.
#include "graphics/bitmap/CDIB.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "graphics/bitmap/dib_blend_internal.h"
#include "graphics/common/Dralk.h"

namespace Tavrel {

using DIBBlend::load;
using DIBBlend::store;

namespace {

const float kTwoPi = 6.28318530717958647692f;

// A lines' prefix outside the bitmap longer than this is skipped by one multiplication rather
// than by adding the slope step by step.
const long long kMaxAccumulatedSkip = 65536;

// x, y, w, h intersected with 0, 0, width, height; false when nothing is left.
bool clipToBounds(long long& x, long long& y, long long& w, long long& h, unsigned int width, unsigned int height)
{
    // The far edges are taken before x and y are clamped, since they depend on the original
    // origin. With x = -3, w = 10 and width 5, right is 5, x becomes 0 and w becomes 5.
    long long right = std::min<long long>(x + w, width);
    long long bottom = std::min<long long>(y + h, height);
    x = std::max<long long>(x, 0);
    y = std::max<long long>(y, 0);
    w = right - x;
    h = bottom - y;
    // A rectangle wholly outside leaves a zero or negative size here, so callers must not use the
    // values after false.
    return w > 0 && h > 0;
}

inline bool premultiplied() { return Dralk::s_bPreAlphaMultiplication; }

// Folds an angle in radians into 0 to a full turn. A non-zero angle whose remainder is almost 0
// becomes a full turn instead of 0, so a fan from 0 to kTwoPi keeps its whole extent. A negative
// angle is lifted by one turn: -pi/2 becomes 3pi/2.
float reduceAngle(float angle)
{
    float r = std::fmod(angle, kTwoPi);
    if (angle != 0.0f && std::fabs(r) < 1e-4f) {
        return kTwoPi;
    }
    if (r < 0.0f) {
        r += kTwoPi;
    }
    return r;
}

} // namespace

CDIB::CDIB() : m_pPixels(NULL), m_uiWidth(0), m_uiHeight(0), m_pInfo(NULL) {}

CDIB::~CDIB() { destroyDIB(); }

// Frees the buffer and zeroes the size with it, so later loops see no rows. m_pInfo is left as it
// is.
void CDIB::releasePixels()
{
    if (m_pPixels != NULL) {
        Memory::free(m_pPixels);
        m_pPixels = NULL;
    }
    m_uiWidth = 0;
    m_uiHeight = 0;
}

void CDIB::destroyDIB() { releasePixels(); }

// Makes a bitmap filled with colour. A buffer of the same size is reused and only refilled.
// Otherwise the old one is freed first, so a refused size or a failed allocation leaves the bitmap
// empty, not with its former contents.
void CDIB::createDIB(unsigned int width, unsigned int height, unsigned int colour)
{
    if (m_pPixels != NULL && width == m_uiWidth && height == m_uiHeight) {
        setColor(colour);
        return;
    }
    releasePixels();
    if (width < 1 || width > MAX_SIDE || height < 1 || height > MAX_SIDE) {
        return;
    }
    // The cast makes the whole product size_t, so it is not computed in unsigned int.
    m_pPixels = static_cast<unsigned char*>(Memory::malloc(static_cast<size_t>(width) * height * 4));
    if (m_pPixels == NULL) {
        return;
    }
    // The size is set only once the buffer exists, so a failed allocation leaves 0 by 0.
    m_uiWidth = width;
    m_uiHeight = height;
    setColor(colour);
}

// Starts from a zeroed bitmap and copies the bytes over it without converting colours. A len of 0
// means that data holds the full size. A shorter len leaves the rest zero: for 2 by 2 pixels and
// len 10, the last 6 of 16 bytes stay 0.
void CDIB::createDIB(unsigned int width, unsigned int height, const unsigned char* data, unsigned int len)
{
    createDIB(width, height, 0u);
    if (data == NULL || m_pPixels == NULL) {
        return;
    }
    size_t size = static_cast<size_t>(m_uiWidth) * m_uiHeight * 4;
    size_t n = len == 0 ? size : std::min<size_t>(len, size);
    memcpy(m_pPixels, data, n);
}

// Takes ownership of data, which is later released with Memory::free and so must come from the
// matching allocator. The buffer must hold width * height * 4 bytes, as nothing here can check it.
void CDIB::attachDIB(unsigned int width, unsigned int height, unsigned char* data)
{
    // Attaching the buffer already held only changes the size. Going on would free it and then
    // keep the dangling pointer.
    if (data == m_pPixels && data != NULL) {
        m_uiWidth = width;
        m_uiHeight = height;
        return;
    }
    releasePixels();
    if (data == NULL) {
        return;
    }
    if (width == 0 || height == 0) {
        // An empty buffer is taken over and let go at once.
        Memory::free(data);
        return;
    }
    m_pPixels = data;
    m_uiWidth = width;
    m_uiHeight = height;
}

// Hands the buffer to the caller, who must release it with Memory::free. The bitmap is empty
// afterwards, so the destructor does not free it a second time.
unsigned char* CDIB::detachDIB()
{
    unsigned char* data = m_pPixels;
    m_pPixels = NULL;
    m_uiWidth = 0;
    m_uiHeight = 0;
    return data;
}

// Takes over the other bitmap's buffer, size and m_pInfo without copying pixels and leaves the
// other empty. A NULL source just empties this bitmap.
void CDIB::moveDIBFrom(CDIB* other)
{
    // Without this test releasePixels would free the very buffer that is to be moved.
    if (other == this) {
        return;
    }
    releasePixels();
    if (other == NULL) {
        return;
    }
    m_pPixels = other->m_pPixels;
    m_uiWidth = other->m_uiWidth;
    m_uiHeight = other->m_uiHeight;
    m_pInfo = other->m_pInfo;
    other->m_pPixels = NULL;
    other->m_uiWidth = 0;
    other->m_uiHeight = 0;
    other->m_pInfo = NULL;
}

// Replaces this bitmap with the part of the rectangle that lies inside src, so the result can be
// smaller than w by h: x = -2, w = 5 gives a width of 3. An empty intersection, a NULL source or a
// failed allocation leaves this bitmap empty.
void CDIB::copyDIBFrom(CDIB* src, int x, int y, int w, int h)
{
    // Copying from itself reads the old buffer before it is let go.
    unsigned char* copy = NULL;
    // Widened so that x + w and y + h cannot overflow int in the clipping.
    long long cx = x, cy = y, cw = w, ch = h;
    if (src != NULL && src->m_pPixels != NULL && w > 0 && h > 0 &&
        clipToBounds(cx, cy, cw, ch, src->m_uiWidth, src->m_uiHeight)) {
        copy = static_cast<unsigned char*>(Memory::malloc(static_cast<size_t>(cw) * ch * 4));
        if (copy != NULL) {
            size_t rowBytes = static_cast<size_t>(cw) * 4;
            for (long long row = 0; row < ch; ++row) {
                // The copy's rows are packed at the clipped width, while the source advances by
                // its own full width.
                memcpy(copy + row * rowBytes,
                       src->m_pPixels + (static_cast<size_t>(cy + row) * src->m_uiWidth + cx) * 4, rowBytes);
            }
        }
    }
    releasePixels();
    if (copy != NULL) {
        m_pPixels = copy;
        m_uiWidth = static_cast<unsigned int>(cw);
        m_uiHeight = static_cast<unsigned int>(ch);
    }
}

// Copies the rectangle as copyDIBFrom does and then zeroes it in the source. If the copy failed,
// the source keeps its pixels. With itself as source this is a plain crop, because the old buffer
// is already gone.
void CDIB::cutDIBFrom(CDIB* src, int x, int y, int w, int h)
{
    bool self = src == this;
    copyDIBFrom(src, x, y, w, h);
    if (self || src == NULL || src->m_pPixels == NULL || m_pPixels == NULL) {
        return;
    }
    // Clips again with the same input, so exactly the copied area is cleared.
    long long cx = x, cy = y, cw = w, ch = h;
    if (!clipToBounds(cx, cy, cw, ch, src->m_uiWidth, src->m_uiHeight)) {
        return;
    }
    for (long long row = 0; row < ch; ++row) {
        memset(src->m_pPixels + (static_cast<size_t>(cy + row) * src->m_uiWidth + cx) * 4, 0,
               static_cast<size_t>(cw) * 4);
    }
}

void CDIB::writeToFile(const String&) {}

// Turns a colour 0xAARRGGBB into a pixel word in the current format, with its channels multiplied
// by alpha when premultiplication is on. The drawing methods pass each colour through here once.
// Doing it twice would darken translucent colours.
unsigned int CDIB::modifyColor(unsigned int colour)
{
    unsigned int alpha = colour >> 24;
    unsigned int r = (colour >> 16) & 0xFFu;
    unsigned int g = (colour >> 8) & 0xFFu;
    unsigned int b = colour & 0xFFu;
    if (premultiplied()) {
        // Maps 0..255 to 0..256, so that >> 8 can stand in for a division by 255 and full alpha
        // leaves a channel unchanged. Alpha 128 gives 129, and a channel of 255 becomes 32895 >> 8
        // = 128.
        unsigned int a = alpha + (alpha >> 7);
        r = (r * a) >> 8;
        g = (g * a) >> 8;
        b = (b * a) >> 8;
    }
    // Red goes into the lowest byte for RGBA and blue otherwise. Alpha is in the top byte either
    // way.
    if (Dralk::s_eDIBFormat == Dralk::DIB_FORMAT_RGBA) {
        return r | (g << 8) | (b << 16) | (alpha << 24);
    }
    return b | (g << 8) | (r << 16) | (alpha << 24);
}

void CDIB::setColor(unsigned int colour)
{
    if (m_pPixels == NULL) {
        return;
    }
    size_t count = static_cast<size_t>(m_uiWidth) * m_uiHeight;
    // Any colour with alpha 0 clears the bitmap to zero bytes, whatever its RGB part.
    if (colour < 0x01000000u) {
        memset(m_pPixels, 0, count * 4);
        return;
    }
    // For the gray-alpha format the value is already a pixel word, so it is neither premultiplied
    // nor reordered.
    unsigned int pixel = Dralk::s_eDIBFormat == Dralk::DIB_FORMAT_GRAY_ALPHA ? colour : modifyColor(colour);
    for (size_t row = 0; row < m_uiHeight; ++row) {
        DIBBlend::fillSolid(m_pPixels + row * m_uiWidth * 4, pixel, m_uiWidth);
    }
}

void CDIB::flipVertically()
{
    if (m_pPixels == NULL) {
        return;
    }
    size_t rowBytes = static_cast<size_t>(m_uiWidth) * 4;
    // Swaps rows from the outside inwards. With 5 rows, 0 and 4 then 1 and 3 change places, and
    // the middle one stays.
    for (unsigned int i = 0; i < m_uiHeight / 2; ++i) {
        unsigned char* a = m_pPixels + i * rowBytes;
        unsigned char* b = m_pPixels + (m_uiHeight - 1 - i) * rowBytes;
        std::swap_ranges(a, a + rowBytes, b);
    }
}

void CDIB::flipHorizontally()
{
    if (m_pPixels == NULL) {
        return;
    }
    for (unsigned int row = 0; row < m_uiHeight; ++row) {
        unsigned char* p = m_pPixels + static_cast<size_t>(row) * m_uiWidth * 4;
        // Relies on a width of at least 1, since width - 1 is unsigned and would wrap at 0.
        for (unsigned int i = 0, j = m_uiWidth - 1; i < j; ++i, --j) {
            uint32_t a = load(p + i * 4);
            store(p + i * 4, load(p + j * 4));
            store(p + j * 4, a);
        }
    }
}

// Swaps the first and third byte of each pixel in place, and only while the global format is RGBA.
// That format setting is not changed, so a second call undoes the first.
void CDIB::convertRGBToBGR()
{
    if (m_pPixels == NULL || Dralk::s_eDIBFormat != Dralk::DIB_FORMAT_RGBA) {
        return;
    }
    size_t count = static_cast<size_t>(m_uiWidth) * m_uiHeight;
    for (size_t i = 0; i < count; ++i) {
        std::swap(m_pPixels[i * 4], m_pPixels[i * 4 + 2]);
    }
}

// Scales the bitmap by the alpha bytes of a mask with 4 bytes per pixel. The mask's colour bytes
// are ignored. Both are aligned at the top left, and pixels beyond the mask keep their values.
void CDIB::mergeMaskDIB(const unsigned char* mask, int maskW, int maskH)
{
    if (m_pPixels == NULL || mask == NULL || maskW <= 0 || maskH <= 0) {
        return;
    }
    unsigned int w = std::min<unsigned int>(m_uiWidth, static_cast<unsigned int>(maskW));
    unsigned int h = std::min<unsigned int>(m_uiHeight, static_cast<unsigned int>(maskH));
    bool premul = premultiplied();
    for (unsigned int y = 0; y < h; ++y) {
        unsigned char* p = m_pPixels + static_cast<size_t>(y) * m_uiWidth * 4;
        const unsigned char* q = mask + static_cast<size_t>(y) * static_cast<unsigned int>(maskW) * 4;
        for (unsigned int x = 0; x < w; ++x, p += 4) {
            unsigned int ma = q[x * 4 + 3];
            unsigned int m = ma + (ma >> 7);
            if (!premul) {
                // Without premultiplication colour is independent of alpha, so only the alpha byte
                // changes.
                p[3] = static_cast<unsigned char>((p[3] * m) >> 8);
            } else if (p[3] == 255) {
                // An opaque pixel takes on the mask's alpha, and its colour is scaled by that
                // result. Mask alpha 128 gives m = 129, a = 128, k = 129, and a channel of 200
                // becomes 25800 >> 8 = 100.
                unsigned int a = (m * 255) >> 8;
                unsigned int k = a + (a >> 7);
                p[0] = static_cast<unsigned char>((p[0] * k) >> 8);
                p[1] = static_cast<unsigned char>((p[1] * k) >> 8);
                p[2] = static_cast<unsigned char>((p[2] * k) >> 8);
                p[3] = static_cast<unsigned char>(a);
            } else {
                // Premultiplied colour is scaled with its alpha, so it never ends up above it.
                p[0] = static_cast<unsigned char>((p[0] * m) >> 8);
                p[1] = static_cast<unsigned char>((p[1] * m) >> 8);
                p[2] = static_cast<unsigned char>((p[2] * m) >> 8);
                p[3] = static_cast<unsigned char>((p[3] * m) >> 8);
            }
        }
    }
}

// Fills the bitmap with colour, then fades its alpha towards all four edges: first the straight
// bands, then the corners. The fade is d + 1 pixels deep, with d two fifths of the height.
void CDIB::makeGlow(unsigned int colour)
{
    // The minimum height of 8 makes d at least 3, so the division for step never has a zero
    // divisor.
    if (m_pPixels == NULL || colour == 0 || m_uiWidth < 8 || m_uiHeight < 8) {
        return;
    }
    setColor(colour);
    int width = static_cast<int>(m_uiWidth);
    int height = static_cast<int>(m_uiHeight);
    int d = (2 * height) / 5;
    float e = static_cast<float>(colour >> 24);
    float step = e / static_cast<float>(d);
    unsigned int rgb = colour & 0x00FFFFFFu;
    // Here i is the distance from the edge, and alpha rises from about 0 there to the full value
    // at i = d. For height 20 and alpha 200, d is 8 and step is 25, so i = 2 gets 200 - 6 * 25 =
    // 50.
    for (int n = d; n >= 0; --n) {
        int i = d - n;
        unsigned int alpha = static_cast<unsigned int>(static_cast<unsigned char>(e - static_cast<float>(n) * step));
        unsigned int c = (alpha << 24) | rgb;
        // The bands stop d pixels short of the ends, because the corner squares have a radial fade
        // of their own.
        for (int x = d; x <= width - d - 1; ++x) {
            setPixel(x, i, c);
            setPixel(x, height - 1 - i, c);
        }
        for (int y = d; y <= height - d - 1; ++y) {
            setPixel(i, y, c);
            setPixel(width - 1 - i, y, c);
        }
    }
    for (int i = 0; i <= d; ++i) {
        for (int j = 0; j <= d; ++j) {
            // Distance from the corner square's inner point (d, d), which continues the bands'
            // fade as a quarter circle. With d = 8, step 25 and alpha 200, i = j = 4 gives a
            // distance of 5.66 and alpha 58.
            float s = std::sqrt(static_cast<float>((d - i) * (d - i) + (d - j) * (d - j)));
            float v = e - s * step;
            // Beyond d pixels the value goes negative. It is held at 0, as a cast to unsigned char
            // would not do that.
            unsigned int alpha = v > 0.0f ? static_cast<unsigned int>(static_cast<unsigned char>(v)) : 0u;
            unsigned int c = (alpha << 24) | rgb;
            // One computed alpha serves all four corners by mirroring. setPixel overwrites, so
            // nothing accumulates over the first fill, and it drops points outside a narrow
            // bitmap.
            setPixel(j, i, c);
            setPixel(width - 1 - j, i, c);
            setPixel(j, height - 1 - i, c);
            setPixel(width - 1 - j, height - 1 - i, c);
        }
    }
}

// Replaces each pixel whose alpha byte equals alpha exactly. The new pixel is stored, not blended,
// and brings its own alpha with it.
void CDIB::setPixelByAlpha(unsigned char alpha, unsigned int colour)
{
    if (m_pPixels == NULL) {
        return;
    }
    unsigned int pixel = modifyColor(colour);
    size_t count = static_cast<size_t>(m_uiWidth) * m_uiHeight;
    for (size_t i = 0; i < count; ++i) {
        if (m_pPixels[i * 4 + 3] == alpha) {
            store(m_pPixels + i * 4, pixel);
        }
    }
}

// Overwrites one pixel with a converted colour, and points outside are ignored. The overload
// taking a tagPixel blends instead.
void CDIB::setPixel(int x, int y, unsigned int colour)
{
    if (m_pPixels == NULL || x < 0 || y < 0 || static_cast<unsigned int>(x) >= m_uiWidth ||
        static_cast<unsigned int>(y) >= m_uiHeight) {
        return;
    }
    store(m_pPixels + (static_cast<size_t>(y) * m_uiWidth + x) * 4, modifyColor(colour));
}

void CDIB::setPixel(int x, int y, tagPixel& pixel)
{
    // The channels are taken in stored byte order, so modifyColor is not applied. With
    // premultiplication on, the caller's channels must already be multiplied.
    unsigned int word = static_cast<unsigned int>(pixel.c0) | (static_cast<unsigned int>(pixel.c1) << 8) |
                        (static_cast<unsigned int>(pixel.c2) << 16) | (static_cast<unsigned int>(pixel.alpha) << 24);
    blendPoint(x, y, word);
}

// Blends one ready pixel word over the bitmap. Lines and circles rely on the bounds test here and
// may pass coordinates far outside. The long long parameters keep such values from wrapping back
// into range.
void CDIB::blendPoint(long long x, long long y, unsigned int pixel)
{
    if (m_pPixels == NULL || x < 0 || y < 0 || x >= m_uiWidth || y >= m_uiHeight) {
        return;
    }
    unsigned char* p = m_pPixels + (static_cast<size_t>(y) * m_uiWidth + static_cast<size_t>(x)) * 4;
    store(p, DIBBlend::blend(load(p), pixel, premultiplied()));
}

// Draws three steps and skips two: indices 0, 1, 2 are visible, 3 and 4 are not. Callers count
// from the unclipped start, so clipping does not shift the pattern.
void CDIB::blendDashedPoint(long long x, long long y, unsigned int pixel, bool dashed, unsigned long long index)
{
    if (!dashed || index % 5 < 3) {
        blendPoint(x, y, pixel);
    }
}

// Overwrites the clipped rectangle, even with a fully transparent colour, where fillRectangle
// would blend and do nothing.
void CDIB::setColor(int x, int y, int w, int h, unsigned int colour)
{
    if (m_pPixels == NULL || w < 1 || h < 1) {
        return;
    }
    long long cx = x, cy = y, cw = w, ch = h;
    if (!clipToBounds(cx, cy, cw, ch, m_uiWidth, m_uiHeight)) {
        return;
    }
    unsigned int pixel = modifyColor(colour);
    for (long long row = 0; row < ch; ++row) {
        DIBBlend::fillSolid(m_pPixels + (static_cast<size_t>(cy + row) * m_uiWidth + cx) * 4, pixel,
                            static_cast<unsigned int>(cw));
    }
}

// Blends colour over the clipped rectangle. Alpha 0 could not change anything and returns early.
void CDIB::fillRectangle(int x, int y, unsigned int w, unsigned int h, unsigned int colour)
{
    if (m_pPixels == NULL || (colour >> 24) == 0) {
        return;
    }
    long long cx = x, cy = y, cw = w, ch = h;
    if (!clipToBounds(cx, cy, cw, ch, m_uiWidth, m_uiHeight)) {
        return;
    }
    unsigned int pixel = modifyColor(colour);
    bool premul = premultiplied();
    for (long long row = 0; row < ch; ++row) {
        DIBBlend::blendSolid(m_pPixels + (static_cast<size_t>(cy + row) * m_uiWidth + cx) * 4, pixel,
                             static_cast<unsigned int>(cw), premul);
    }
}

// Draws a line by stepping along its longer axis and adding the slope to the other coordinate.
// Vertical lines are handled apart. Only the longer axis is clipped here, and blendPoint drops
// points that lie outside on the other one.
void CDIB::drawLine(int x0, int y0, int x1, int y1, unsigned int colour, bool dashed)
{
    if (m_pPixels == NULL || (colour >> 24) == 0) {
        return;
    }
    unsigned int pixel = modifyColor(colour);
    long long width = m_uiWidth;
    long long height = m_uiHeight;
    if (x0 == x1) {
        // Vertical: the larger end is not drawn.
        if (x0 < 0 || x0 >= width) {
            return;
        }
        // From y 2 to 5 this draws rows 2, 3 and 4, and equal ends draw nothing. The dash index
        // counts from ys, not from the clipped first row.
        long long ys = std::min(y0, y1);
        long long ye = std::max(y0, y1);
        long long first = std::max<long long>(ys, 0);
        long long last = std::min<long long>(ye, height);
        for (long long y = first; y < last; ++y) {
            blendDashedPoint(x0, y, pixel, dashed, static_cast<unsigned long long>(y - ys));
        }
        return;
    }
    long long dx = static_cast<long long>(x1) - x0;
    long long dy = static_cast<long long>(y1) - y0;
    // Ties go along x. As vertical lines have returned already, the longer axis spans at least one
    // step, and the slope's divisor me - ms is not zero.
    bool alongX = std::llabs(dx) >= std::llabs(dy);
    // Walk the longer axis from the end with the smaller coordinate on it, both ends included.
    long long ms, me, os, oe;  // main-axis and other-axis coordinates of start and end
    if (alongX) {
        bool fromFirst = x0 < x1;
        ms = fromFirst ? x0 : x1;
        me = fromFirst ? x1 : x0;
        os = fromFirst ? y0 : y1;
        oe = fromFirst ? y1 : y0;
    } else {
        bool fromFirst = y0 < y1;
        ms = fromFirst ? y0 : y1;
        me = fromFirst ? y1 : y0;
        os = fromFirst ? x0 : x1;
        oe = fromFirst ? x1 : x0;
    }
    long long mainSize = alongX ? width : height;
    if (me < 0 || ms >= mainSize) {
        return;
    }
    float slope = static_cast<float>(oe - os) / static_cast<float>(me - ms);
    long long n = me - ms;
    // The first and last steps inside the bitmap. A line from x = -3 to 10 on a width of 8 gets
    // kFirst = 3 and kLast = min(13, 10) = 10.
    long long kFirst = std::max<long long>(0, -ms);
    long long kLast = std::min<long long>(n, mainSize - 1 - ms);
    float v = static_cast<float>(os);
    long long k = 0;
    // Jumps straight to the first visible step, so a line that starts far outside does not cost
    // one iteration per hidden pixel. Shorter prefixes run through the loop undrawn but still add
    // the slope.
    if (kFirst > kMaxAccumulatedSkip) {
        v = static_cast<float>(static_cast<double>(os) + static_cast<double>(kFirst) * slope);
        k = kFirst;
    }
    for (; k <= kLast; ++k) {
        if (k >= kFirst) {
            long long m = ms + k;
            // Adding a half before the cast rounds a non-negative v to the nearest pixel: 2.6
            // becomes 3.
            long long o = static_cast<long long>(v + 0.5f);
            if (alongX) {
                blendDashedPoint(m, o, pixel, dashed, static_cast<unsigned long long>(k));
            } else {
                blendDashedPoint(o, m, pixel, dashed, static_cast<unsigned long long>(k));
            }
        }
        v += slope;
    }
}

void CDIB::drawRectangle(int x, int y, unsigned int w, unsigned int h, unsigned int colour, bool dashed)
{
    if ((colour >> 24) == 0) {
        return;
    }
    // The last column and row are inclusive: x = 2, w = 4 ends at 5. They are computed in long
    // long and capped at the largest int, because drawLine takes int.
    long long r = std::min<long long>(static_cast<long long>(x) + w - 1, 0x7FFFFFFF);
    long long b = std::min<long long>(static_cast<long long>(y) + h - 1, 0x7FFFFFFF);
    int ri = static_cast<int>(r);
    int bi = static_cast<int>(b);
    // The horizontal sides include both ends. With w above 1 they supply the bottom corners that
    // the vertical sides leave out.
    drawLine(x, y, ri, y, colour, dashed);
    drawLine(ri, y, ri, bi, colour, dashed);
    drawLine(ri, bi, x, bi, colour, dashed);
    drawLine(x, bi, x, y, colour, dashed);
}

void CDIB::drawTriangle(const CPoint& a, const CPoint& b, const CPoint& c, unsigned int colour, bool dashed)
{
    if ((colour >> 24) == 0) {
        return;
    }
    // Each edge is clipped by drawLine on its own, so corners may lie outside the bitmap.
    drawLine(a.x, a.y, b.x, b.y, colour, dashed);
    drawLine(a.x, a.y, c.x, c.y, colour, dashed);
    drawLine(c.x, c.y, b.x, b.y, colour, dashed);
}

void CDIB::drawCircle(int cx, int cy, unsigned int r, unsigned int colour, bool dashed)
{
    if (m_pPixels == NULL || (colour >> 24) == 0) {
        return;
    }
    unsigned int pixel = modifyColor(colour);
    long long x0 = cx;
    long long y0 = cy;
    long long radius = r;
    // The four axis points are drawn first, and also for dashed circles. The loop plots at x + 1
    // and would never reach them.
    blendPoint(x0, y0 + radius, pixel);
    blendPoint(x0, y0 - radius, pixel);
    blendPoint(x0 + radius, y0, pixel);
    blendPoint(x0 - radius, y0, pixel);
    // Midpoint method with a float decision value.
    float d = 3.0f - 2.0f * static_cast<float>(radius);
    long long y = radius;
    for (long long x = 0; x <= y; ++x) {
        if (d < 0.0f) {
            d += 4.0f * static_cast<float>(x) + 6.0f;
        } else {
            // Uses y before it is decremented, so these two statements must keep their order.
            d += 4.0f * static_cast<float>(x - y) + 10.0f;
            --y;
        }
        // Dashed circles draw every third step, the first time at the fourth.
        if (dashed && (x < 3 || (x - 3) % 3 != 0)) {
            continue;
        }
        // One computed step yields eight points by mirroring across both axes and the diagonals.
        blendPoint(x0 + (x + 1), y0 + y, pixel);
        blendPoint(x0 - (x + 1), y0 + y, pixel);
        blendPoint(x0 + (x + 1), y0 - y, pixel);
        blendPoint(x0 - (x + 1), y0 - y, pixel);
        blendPoint(x0 + y, y0 + (x + 1), pixel);
        blendPoint(x0 - y, y0 + (x + 1), pixel);
        blendPoint(x0 + y, y0 - (x + 1), pixel);
        blendPoint(x0 - y, y0 - (x + 1), pixel);
    }
}

// Walks from the first point to the second with an error term, both ends included and in the given
// direction. Unlike drawLine it does not clip the walk: every step is visited, and blendPoint
// drops those outside.
void CDIB::drawLineBresenham(int x0, int y0, int x1, int y1, unsigned int colour, bool dashed)
{
    if (m_pPixels == NULL || (colour >> 24) == 0) {
        return;
    }
    // Returns early if the line's bounding box misses the bitmap, which spares the full walk.
    if (std::max(x0, x1) < 0 || std::max(y0, y1) < 0 || std::min<long long>(x0, x1) >= m_uiWidth ||
        std::min<long long>(y0, y1) >= m_uiHeight) {
        return;
    }
    unsigned int pixel = modifyColor(colour);
    long long dx = static_cast<long long>(x1) - x0;
    long long dy = static_cast<long long>(y1) - y0;
    long long stepX = dx >= 0 ? 1 : -1;
    long long stepY = dy >= 0 ? 1 : -1;
    long long adx = std::llabs(dx);
    long long ady = std::llabs(dy);
    bool alongX = adx >= ady;
    long long n = alongX ? adx : ady;
    // Two equal points make n 0. The slope is then set without dividing, and the loop draws a
    // single pixel.
    float slope = n == 0 ? 0.0f : static_cast<float>(alongX ? ady : adx) / static_cast<float>(n);
    // The error starts half a pixel off; crossing 0 moves the other coordinate one pixel on.
    float error = -0.5f;
    long long x = x0;
    long long y = y0;
    for (long long k = 0; k <= n; ++k) {
        blendDashedPoint(x, y, pixel, dashed, static_cast<unsigned long long>(k));
        error += slope;
        // From (0,0) to (4,2) the slope is 0.5. The error reaches 0 after the first and third
        // pixels, so the line runs (0,0), (1,1), (2,1), (3,2), (4,2).
        if (error >= 0.0f) {
            if (alongX) {
                y += stepY;
            } else {
                x += stepX;
            }
            error -= 1.0f;
        }
        if (alongX) {
            x += stepX;
        } else {
            y += stepY;
        }
    }
}

// Tells whether p is within r of the centre, rim included, and at an angle from start to end. The
// angles are radians that must already be reduced to 0 to a full turn, with start not above end.
bool CDIB::pointInSolidFan(const CPoint& p, const CPoint& centre, unsigned int r, float start, float end)
{
    if (p.getDistance(centre) > static_cast<float>(r)) {
        return false;
    }
    // Rows grow downwards, so y is negated to make angles run counter-clockwise on screen. A point
    // straight above the centre gets pi/2.
    double angle = std::atan2(-(static_cast<double>(p.y) - centre.y), static_cast<double>(p.x) - centre.x);
    // atan2 answers -pi to pi, and the lower half is lifted by a turn to match the reduced limits.
    if (angle < 0.0) {
        angle += 2.0 * 3.14159265358979323846;
    }
    return static_cast<double>(start) <= angle && angle <= static_cast<double>(end);
}

// Blends a filled sector by testing each pixel of the circle's clipped bounding box. Nothing is
// drawn for equal angles, nor when start lies above end after the reduction.
void CDIB::fillSolidFan(int cx, int cy, unsigned int r, float start, float end, unsigned int colour)
{
    if (m_pPixels == NULL || r == 0 || (colour >> 24) == 0 || std::fabs(start - end) < 1e-4f) {
        return;
    }
    // From 0 to a full turn this gives 0 and kTwoPi, which fills the whole disc.
    float s = reduceAngle(start);
    float e = reduceAngle(end);
    if (s > e) {
        return;
    }
    long long x = static_cast<long long>(cx) - r;
    long long y = static_cast<long long>(cy) - r;
    // The box covers the centre and r pixels on both sides: r = 3 gives 7.
    long long w = 2LL * r + 1;
    long long h = w;
    if (!clipToBounds(x, y, w, h, m_uiWidth, m_uiHeight)) {
        return;
    }
    unsigned int pixel = modifyColor(colour);
    CPoint centre(cx, cy);
    for (long long py = y; py < y + h; ++py) {
        for (long long px = x; px < x + w; ++px) {
            if (pointInSolidFan(CPoint(static_cast<int>(px), static_cast<int>(py)), centre, r, s, e)) {
                // Each pixel is visited once, so a translucent colour is blended only once per
                // pixel.
                blendPoint(px, py, pixel);
            }
        }
    }
}

} // namespace Tavrel
