// CDIB's merges: 8-bit coverage, clipped, laid-out and bilinearly scaled 32-bit blocks, and replace.
#include "graphics/bitmap/CDIB.h"

#include <algorithm>
#include <cstring>

#include "graphics/bitmap/BilinearFuncs.h"
#include "graphics/bitmap/CLayoutMisc.h"
#include "graphics/bitmap/dib_blend_internal.h"
#include "graphics/common/Dralk.h"

namespace Tavrel {

using DIBBlend::load;

namespace {

// Clips 32-bit pixel blocks and 8-bit coverage to the bitmap and writes or blends them in. The
// public merges turn away empty input, intersect the block with its clip or box and with the
// bitmap in 64-bit arithmetic, and move the source pointer past whatever was cut off at the left
// and top. The paste loops then check no bounds themselves, so they depend on that clipping. A
// scaled merge crops the source to the shown part and either pastes it one to one or resamples it
// row by row in chunks before blending.
struct Span {
    long long x, y, w, h;
};

// a intersected with b; false when empty.
bool intersect(Span& a, const Span& b)
{
    // Both far edges are taken before a.x and a.y change, since they need the old origin. With a
    // at 0 width 10 and b at 8 width 10, right is 10, a.x becomes 8 and a.w 2. Spans that only
    // touch get width 0 and count as empty; a is overwritten even then.
    long long right = std::min(a.x + a.w, b.x + b.w);
    long long bottom = std::min(a.y + a.h, b.y + b.h);
    a.x = std::max(a.x, b.x);
    a.y = std::max(a.y, b.y);
    a.w = right - a.x;
    a.h = bottom - a.y;
    return a.w > 0 && a.h > 0;
}

inline long long clampLL(long long v, long long lo, long long hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Source pixels scaled or weighted per chunk before they are blended.
const int kScaleChunk = 512;

} // namespace

// The stride counts bytes, one per pixel here, and is the width of the uncut block, while w is the
// clipped width.
void CDIB::pasteMerge8DIB(int dx, int dy, int w, int h, const unsigned char* data, int stride, const int colour[4],
                          unsigned char alpha)
{
    DIBBlend::CoverageColour c = {{colour[0], colour[1], colour[2], colour[3]}, alpha,
                                  Dralk::s_bPreAlphaMultiplication};
    for (int row = 0; row < h; ++row) {
        DIBBlend::coverageRow(m_pPixels + (static_cast<size_t>(dy + row) * m_uiWidth + dx) * 4,
                              data + static_cast<size_t>(row) * stride, static_cast<unsigned int>(w), c);
    }
}

void CDIB::pasteMerge32DIB(int dx, int dy, int w, int h, const unsigned char* data, int stride, unsigned char alpha)
{
    bool premul = Dralk::s_bPreAlphaMultiplication;
    unsigned int weighted[kScaleChunk];
    for (int row = 0; row < h; ++row) {
        unsigned char* dst = m_pPixels + (static_cast<size_t>(dy + row) * m_uiWidth + dx) * 4;
        const unsigned char* src = data + static_cast<size_t>(row) * stride;
        // At full alpha the source row is blended straight from the caller's memory. Otherwise it
        // is weighted into a stack buffer first, because data is const and must stay unchanged.
        if (alpha == 255) {
            DIBBlend::blendRow(dst, src, static_cast<unsigned int>(w), premul);
            continue;
        }
        // Wide rows go through the fixed buffer in pieces: w = 1300 gives chunks of 512, 512 and
        // 276 pixels.
        for (int k0 = 0; k0 < w; k0 += kScaleChunk) {
            unsigned int count = static_cast<unsigned int>(std::min(kScaleChunk, w - k0));
            DIBBlend::weightRow(weighted, src + static_cast<size_t>(k0) * 4, count, alpha, premul);
            DIBBlend::blendRow(dst + static_cast<size_t>(k0) * 4, reinterpret_cast<const unsigned char*>(weighted),
                               count, premul);
        }
    }
}

void CDIB::merge8DIB(int x, int y, CRectangle clip, const unsigned char* data, int w, int h, unsigned char alpha,
                     unsigned int colour)
{
    if (m_pPixels == NULL || data == NULL || w <= 0 || h <= 0 || alpha == 0) {
        return;
    }
    int bytes[4];
    int r = static_cast<int>((colour >> 16) & 0xFFu);
    int g = static_cast<int>((colour >> 8) & 0xFFu);
    int b = static_cast<int>(colour & 0xFFu);
    int a = static_cast<int>(colour >> 24);
    // Only the first and third bytes depend on the format: 0x80FF0000 becomes 255, 0, 0, 128 for
    // RGBA and 0, 0, 255, 128 otherwise.
    bool rgba = Dralk::s_eDIBFormat == Dralk::DIB_FORMAT_RGBA;
    bytes[0] = rgba ? r : b;
    bytes[1] = g;
    bytes[2] = rgba ? b : r;
    bytes[3] = a;
    // The colour's alpha weighted by the global alpha: nothing to draw at 0.
    if (((a * (alpha + (alpha >> 7))) >> 8) == 0) {
        // Reached for example with a = 1 and alpha = 128, as 1 * 129 >> 8 is 0. Adding alpha >> 7
        // turns 255 into 256, so a full global alpha leaves a unchanged.
        return;
    }
    Span area = {clip.getX(), clip.getY(), clip.getWidth(), clip.getHeight()};
    Span bounds = {0, 0, m_uiWidth, m_uiHeight};
    Span block = {x, y, w, h};
    if (!intersect(area, bounds) || !intersect(block, area)) {
        return;
    }
    // Skips the rows and columns that clipping removed. With x = -3 and w = 10, block.x is 0, so
    // each row starts 3 bytes in and shows 7 columns; the stride stays w.
    const unsigned char* src = data + static_cast<size_t>(block.y - y) * w + (block.x - x);
    pasteMerge8DIB(static_cast<int>(block.x), static_cast<int>(block.y), static_cast<int>(block.w),
                   static_cast<int>(block.h), src, w, bytes, alpha);
}

void CDIB::merge32DIB(int x, int y, CRectangle clip, const unsigned char* data, int w, int h, unsigned char)
{
    if (m_pPixels == NULL || data == NULL || w <= 0 || h <= 0) {
        return;
    }
    Span area = {clip.getX(), clip.getY(), clip.getWidth(), clip.getHeight()};
    Span bounds = {0, 0, m_uiWidth, m_uiHeight};
    Span block = {x, y, w, h};
    if (!intersect(area, bounds) || !intersect(block, area)) {
        return;
    }
    const unsigned char* src = data + (static_cast<size_t>(block.y - y) * w + (block.x - x)) * 4;
    pasteMerge32DIB(static_cast<int>(block.x), static_cast<int>(block.y), static_cast<int>(block.w),
                    static_cast<int>(block.h), src, w * 4, 255);
}

void CDIB::merge32DIB(int bx, int by, int bw, int bh, const unsigned char* data, int w, int h, unsigned char alpha,
                      EHorizontalLayout hl, EVerticalLayout vl)
{
    if (m_pPixels == NULL || bw <= 0 || bh <= 0 || w <= 0 || h <= 0 || data == NULL || alpha == 0) {
        return;
    }
    // A block larger than its box gets an offset before the box and is cropped by it. For bx = 10,
    // bw = 20, w = 30 and centring, px is 10 + (-10) / 2 = 5; the box then leaves x = 10 with 20
    // columns, and the source starts 5 pixels in.
    long long px = CLayoutMisc::calcXOffset(bx, bw, w, hl);
    long long py = CLayoutMisc::calcYOffset(by, bh, h, vl);
    Span block = {px, py, w, h};
    Span box = {bx, by, bw, bh};
    Span bounds = {0, 0, m_uiWidth, m_uiHeight};
    if (!intersect(block, box) || !intersect(block, bounds)) {
        return;
    }
    const unsigned char* src = data + (static_cast<size_t>(block.y - py) * w + (block.x - px)) * 4;
    pasteMerge32DIB(static_cast<int>(block.x), static_cast<int>(block.y), static_cast<int>(block.w),
                    static_cast<int>(block.h), src, w * 4, alpha);
}

void CDIB::merge32DIB(int bx, int by, int bw, int bh, const unsigned char* data, int w, int h, unsigned char alpha,
                      EStretchLayout sl)
{
    if (m_pPixels == NULL || bw <= 0 || bh <= 0 || w <= 0 || h <= 0 || data == NULL || alpha == 0) {
        return;
    }
    // Equal sizes need no resampling, so this is settled before sl is looked at. Left and top
    // layout return bx and by unchanged.
    if (bw == w && bh == h) {
        merge32DIB(bx, by, bw, bh, data, w, h, alpha, HORIZONTAL_LEFT, VERTICAL_TOP);
        return;
    }
    long long boxX = bx, boxY = by, drawnW = bw, drawnH = bh;
    if (sl == STRETCH_FIT) {
        // Source pixels per box pixel on each axis; the larger ratio limits the size. A 200 x 100
        // block in a 100 x 100 box gives rw = 2 and rh = 1, so drawnH is 50 and boxY moves down by
        // 25.
        float rw = static_cast<float>(w) / static_cast<float>(bw);
        float rh = static_cast<float>(h) / static_cast<float>(bh);
        if (rw > rh) {
            drawnH = static_cast<long long>(static_cast<float>(h) / rw);
            boxY += (bh - drawnH) / 2;
        } else {
            drawnW = static_cast<long long>(static_cast<float>(w) / rh);
            boxX += (bw - drawnW) / 2;
        }
    } else if (sl != STRETCH_FILL) {
        return;
    }
    // Truncation can reduce a very thin block to nothing: 1000 x 1 fitted into 10 x 10 gives a
    // height of 0.01, hence 0, which must not reach the divisions below.
    if (drawnW <= 0 || drawnH <= 0) {
        return;
    }
    Span shown = {boxX, boxY, drawnW, drawnH};
    Span bounds = {0, 0, m_uiWidth, m_uiHeight};
    if (!intersect(shown, bounds)) {
        return;
    }
    // The part of the source that the clipped box shows.
    long long srcX = static_cast<long long>(w) * (shown.x - boxX) / drawnW;
    long long srcY = static_cast<long long>(h) * (shown.y - boxY) / drawnH;
    // Rounding down keeps srcX + srcW within w. With w = 100, drawnW = 200 and 50 columns cut off
    // at the left, srcX is 25 and srcW is 100 * 150 / 200 = 75.
    long long srcW = static_cast<long long>(w) * shown.w / drawnW;
    long long srcH = static_cast<long long>(h) * shown.h / drawnH;
    if (srcW <= 0 || srcH <= 0) {
        return;
    }
    const unsigned char* part = data + (static_cast<size_t>(srcY) * w + static_cast<size_t>(srcX)) * 4;
    // Fitting may need no scaling at all: 100 x 50 in a 100 x 100 box is drawn at its own size,
    // only centred.
    if (srcW == shown.w && srcH == shown.h) {
        pasteMerge32DIB(static_cast<int>(shown.x), static_cast<int>(shown.y), static_cast<int>(shown.w),
                        static_cast<int>(shown.h), part, w * 4, alpha);
        return;
    }
    // The cropped part is a window into the full block, so its rows are still w * 4 bytes apart.
    tagBitmap src = {part, static_cast<unsigned int>(srcW), static_cast<unsigned int>(srcH),
                     static_cast<unsigned int>(w) * 4};
    stretchMerge32DIB(static_cast<int>(shown.x), static_cast<int>(shown.y), static_cast<int>(shown.w),
                      static_cast<int>(shown.h), src, alpha);
}

// Samples one pixel at a 16.16 position. Neighbours outside the source are clamped to its edge,
// which repeats the border pixels. The fraction is cut to quarters: posX = 0x18000 gives x = 1 and
// xq = 2, halfway between columns 1 and 2. The two quarter values select one of 16 table entries.
unsigned int CDIB::bilinearBoder(const tagBitmap& src, long long posX, long long posY)
{
    long long x = posX >> 16;
    long long y = posY >> 16;
    unsigned int xq = static_cast<unsigned int>((posX >> 14) & 3);
    unsigned int yq = static_cast<unsigned int>((posY >> 14) & 3);
    long long maxX = static_cast<long long>(src.width) - 1;
    long long maxY = static_cast<long long>(src.height) - 1;
    long long x0 = clampLL(x, 0, maxX), x1 = clampLL(x + 1, 0, maxX);
    const unsigned char* r0 = src.pixels + static_cast<size_t>(clampLL(y, 0, maxY)) * src.stride;
    const unsigned char* r1 = src.pixels + static_cast<size_t>(clampLL(y + 1, 0, maxY)) * src.stride;
    return g_aBilinearFuncs[yq * 4 + xq](load(r0 + x0 * 4), load(r0 + x1 * 4), load(r1 + x0 * 4), load(r1 + x1 * 4));
}

void CDIB::bilinearScanline(unsigned int* out, const tagBitmap& src, int k0, int count, long long ox, long long sx,
                            long long posY)
{
    // Inner columns sample x and x + 1 inside the source: ox + k * sx >= 0 and (ox + k * sx) >> 16 <= width - 2.
    long long innerFirst = ox >= 0 ? 0 : (-ox + sx - 1) / sx;
    // Stays 0 for a source one pixel wide, which has no pair of neighbouring columns, so each
    // output pixel takes the clamped path.
    long long innerEnd = 0;
    if (src.width >= 2) {
        long long limit = (static_cast<long long>(src.width) - 1) << 16;  // positions below it are inner
        // First column past the inner ones. Scaling 4 columns to 8 gives sx = 32769 and ox =
        // -16384, so innerFirst is 1 and innerEnd is 212991 / 32769 + 1 = 7; columns 0 and 7 are
        // borders.
        innerEnd = limit - ox <= 0 ? 0 : (limit - ox - 1) / sx + 1;
    }
    long long kEnd = static_cast<long long>(k0) + count;
    long long a = std::max<long long>(k0, innerFirst);
    long long b = std::min<long long>(kEnd, innerEnd);
    if (a >= b) {
        for (long long k = k0; k < kEnd; ++k) {
            out[k - k0] = bilinearBoder(src, ox + k * sx, posY);
        }
        return;
    }
    for (long long k = k0; k < a; ++k) {
        out[k - k0] = bilinearBoder(src, ox + k * sx, posY);
    }
    long long y = posY >> 16;
    long long maxY = static_cast<long long>(src.height) - 1;
    // The rows are clamped once for the whole span, so only the columns need the inner range.
    const unsigned char* top = src.pixels + static_cast<size_t>(clampLL(y, 0, maxY)) * src.stride;
    const unsigned char* bottom = src.pixels + static_cast<size_t>(clampLL(y + 1, 0, maxY)) * src.stride;
    DIBBlend::bilinearSpan(out + (a - k0), top, bottom, ox + a * sx, sx, static_cast<unsigned int>(b - a),
                           static_cast<unsigned int>((posY >> 14) & 3));
    for (long long k = b; k < kEnd; ++k) {
        out[k - k0] = bilinearBoder(src, ox + k * sx, posY);
    }
}

void CDIB::stretchMerge32DIB(int dx, int dy, int dw, int dh, const tagBitmap& src, unsigned char alpha)
{
    // 16.16 steps; destination column k samples ox + k * sx, row j samples oy + j * sy.
    long long sx = (static_cast<long long>(src.width) << 16) / dw + 1;
    // Adding 1 keeps both steps above zero, which bilinearScanline relies on when it divides by
    // sx.
    long long sy = (static_cast<long long>(src.height) << 16) / dh + 1;
    // Half a step minus half a source pixel lines up the pixel centres: at twofold enlargement the
    // first sample lies at -0.25, left of column 0, and is clamped.
    long long ox = (sx >> 1) - 0x8000;
    long long oy = (sy >> 1) - 0x8000;
    bool premul = Dralk::s_bPreAlphaMultiplication;
    unsigned int row[kScaleChunk];
    for (int j = 0; j < dh; ++j) {
        long long posY = oy + static_cast<long long>(j) * sy;
        unsigned char* dst = m_pPixels + (static_cast<size_t>(dy + j) * m_uiWidth + dx) * 4;
        for (int k0 = 0; k0 < dw; k0 += kScaleChunk) {
            int count = std::min(kScaleChunk, dw - k0);
            // Passing k0 with the same ox makes positions run on across chunks, so no seam appears
            // between them.
            bilinearScanline(row, src, k0, count, ox, sx, posY);
            if (alpha != 255) {
                DIBBlend::weightRow(row, reinterpret_cast<const unsigned char*>(row), static_cast<unsigned int>(count),
                                    alpha, premul);
            }
            DIBBlend::blendRow(dst + static_cast<size_t>(k0) * 4, reinterpret_cast<const unsigned char*>(row),
                               static_cast<unsigned int>(count), premul);
        }
    }
}

// Bytes are copied as they are, alpha included, so data must already have the bitmap's byte order
// and premultiplication.
void CDIB::replace(int x, int y, int w, int h, const unsigned char* data)
{
    if (m_pPixels == NULL || data == NULL || w <= 0 || h <= 0) {
        return;
    }
    Span block = {x, y, w, h};
    Span bounds = {0, 0, m_uiWidth, m_uiHeight};
    if (!intersect(block, bounds)) {
        return;
    }
    for (long long row = 0; row < block.h; ++row) {
        const unsigned char* src = data + (static_cast<size_t>(block.y - y + row) * w + (block.x - x)) * 4;
        // memcpy requires that data does not overlap the destination rows in this bitmap.
        memcpy(m_pPixels + (static_cast<size_t>(block.y + row) * m_uiWidth + block.x) * 4, src,
               static_cast<size_t>(block.w) * 4);
    }
}

} // namespace Tavrel
