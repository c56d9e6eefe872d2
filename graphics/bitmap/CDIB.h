// CDIB: the imaging library's 32-bit bitmap (byte order and premultiplication as the Dralk settings
// say); it blends glyphs, bitmaps, scaled bitmaps and shapes onto itself, clipped to its bounds.
#pragma once

#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/geometry/CPoint.h"
#include "platform/framework/geometry/CRectangle.h"

namespace Tavrel {

class CDIB : public Object {
public:
    enum EHorizontalLayout { HORIZONTAL_LEFT = 0, HORIZONTAL_CENTER = 1, HORIZONTAL_RIGHT = 2 };
    enum EVerticalLayout { VERTICAL_TOP = 0, VERTICAL_CENTER = 1, VERTICAL_BOTTOM = 2 };
    // 0 fit (keep the aspect ratio, centred in the box), 1 fill (the whole box); others draw nothing.
    enum EStretchLayout { STRETCH_FIT = 0, STRETCH_FILL = 1 };

    // Four bytes in pixel order; the fourth is alpha.
    struct tagPixel {
        unsigned char c0;
        unsigned char c1;
        unsigned char c2;
        unsigned char alpha;
    };

    // Source of a scaled merge.
    struct tagBitmap {
        const unsigned char* pixels;
        unsigned int width;
        unsigned int height;
        unsigned int stride;  // bytes from one row to the next
    };

    // Largest side createDIB accepts.
    static constexpr unsigned int MAX_SIDE = 10000;

    CDIB();
    virtual ~CDIB();

    // --- buffer ---
    void destroyDIB();
    // The same size keeps the buffer; sides outside 1..10000 or a failed allocation leave it empty.
    void createDIB(unsigned int width, unsigned int height, unsigned int colour);
    // createDIB(w, h, 0), then len bytes of data (0: the whole buffer; never more than it holds).
    void createDIB(unsigned int width, unsigned int height, const unsigned char* data, unsigned int len);
    // Adopts data (from Memory::malloc, width * height * 4 bytes) without copying.
    void attachDIB(unsigned int width, unsigned int height, unsigned char* data);
    // Hands the buffer to the caller (who frees it with Memory::free); the bitmap becomes empty.
    unsigned char* detachDIB();
    void moveDIBFrom(CDIB* other);
    // The rectangle intersected with src's bounds becomes this bitmap.
    void copyDIBFrom(CDIB* src, int x, int y, int w, int h);
    // As copyDIBFrom, and clears the copied pixels of src.
    void cutDIBFrom(CDIB* src, int x, int y, int w, int h);
    void* getDIBInfo() const { return m_pInfo; }
    // Does nothing.
    void writeToFile(const String& name);

    unsigned char* getData() const { return m_pPixels; }
    unsigned int getWidth() const { return m_uiWidth; }
    unsigned int getHeight() const { return m_uiHeight; }
    bool isEmpty() const { return m_pPixels == NULL; }

    // The API colour 0xAARRGGBB as a pixel word of the current format (premultiplied when set).
    static unsigned int modifyColor(unsigned int colour);

    // --- whole bitmap ---
    // Alpha 0 clears every byte; else every pixel = modifyColor(colour) (format 2: the colour itself).
    void setColor(unsigned int colour);
    void flipVertically();
    void flipHorizontally();
    // Format 1 only: swaps the first and third byte of every pixel.
    void convertRGBToBGR();
    // Scales alpha (and premultiplied colour) by the alpha of a 32-bit mask of maskW pixels a row.
    void mergeMaskDIB(const unsigned char* mask, int maskW, int maskH);
    void makeGlow(unsigned int colour);
    void setPixelByAlpha(unsigned char alpha, unsigned int colour);

    // --- pixels and shapes (what falls outside is not drawn) ---
    void setPixel(int x, int y, unsigned int colour);
    void setPixel(int x, int y, tagPixel& pixel);
    void setColor(int x, int y, int w, int h, unsigned int colour);
    void fillRectangle(int x, int y, unsigned int w, unsigned int h, unsigned int colour);
    void drawLine(int x0, int y0, int x1, int y1, unsigned int colour, bool dashed);
    void drawRectangle(int x, int y, unsigned int w, unsigned int h, unsigned int colour, bool dashed);
    void drawTriangle(const CPoint& a, const CPoint& b, const CPoint& c, unsigned int colour, bool dashed);
    void drawCircle(int cx, int cy, unsigned int r, unsigned int colour, bool dashed);
    void drawLineBresenham(int x0, int y0, int x1, int y1, unsigned int colour, bool dashed);
    // Angles in radians, counter-clockwise on the screen.
    void fillSolidFan(int cx, int cy, unsigned int r, float start, float end, unsigned int colour);
    static bool pointInSolidFan(const CPoint& p, const CPoint& centre, unsigned int r, float start, float end);

    // --- merges ---
    // 8-bit coverage (w bytes a row) in one colour, weighted by a global alpha.
    void merge8DIB(int x, int y, CRectangle clip, const unsigned char* data, int w, int h, unsigned char alpha,
                   unsigned int colour);
    // 32-bit block (w * 4 bytes a row) at x, y within clip; alpha is not used.
    void merge32DIB(int x, int y, CRectangle clip, const unsigned char* data, int w, int h, unsigned char alpha);
    // Unscaled block laid out in the box, weighted by alpha (0: nothing).
    void merge32DIB(int bx, int by, int bw, int bh, const unsigned char* data, int w, int h, unsigned char alpha,
                    EHorizontalLayout hl, EVerticalLayout vl);
    // Block scaled bilinearly into the box, weighted by alpha (0: nothing).
    void merge32DIB(int bx, int by, int bw, int bh, const unsigned char* data, int w, int h, unsigned char alpha,
                    EStretchLayout sl);
    // Copies the w x h block (w * 4 bytes a row) to x, y without blending.
    void replace(int x, int y, int w, int h, const unsigned char* data);

    TAVREL_DECLARE_ALLOCATOR("CDIB")

private:
    CDIB(const CDIB&);
    CDIB& operator=(const CDIB&);

    // Inner loops: the rectangles are already clipped.
    // colour: the colour's bytes in pixel order, alpha last.
    void pasteMerge8DIB(int dx, int dy, int w, int h, const unsigned char* data, int stride, const int colour[4],
                        unsigned char alpha);
    void pasteMerge32DIB(int dx, int dy, int w, int h, const unsigned char* data, int stride, unsigned char alpha);
    // Draws src (already cut to the shown part) scaled into the clipped rectangle dx, dy, dw, dh.
    void stretchMerge32DIB(int dx, int dy, int dw, int dh, const tagBitmap& src, unsigned char alpha);
    // Destination columns k0..k0+count-1 of one row: the inner span directly, the borders through
    // bilinearBoder.
    static void bilinearScanline(unsigned int* out, const tagBitmap& src, int k0, int count, long long ox,
                                 long long sx, long long posY);
    static unsigned int bilinearBoder(const tagBitmap& src, long long posX, long long posY);

    void blendPoint(long long x, long long y, unsigned int pixel);
    // Dashes: three points drawn, two skipped, counted from the line's start.
    void blendDashedPoint(long long x, long long y, unsigned int pixel, bool dashed, unsigned long long index);
    void releasePixels();

    unsigned char* m_pPixels;  // owned, from Memory::malloc; NULL when empty
    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
    void* m_pInfo;             // not owned; no operation sets it
};

} // namespace Tavrel
