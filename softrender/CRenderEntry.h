// CRenderEntry: the software engine's per-session drawer. It keeps a copy of the screen context
// and a frame bitmap of the screen's size, draws the render tree into it item by item (cached
// bitmaps per item in CCacheData), and writes the frame to an image file at endDraw.
#pragma once

#include "graphics/bitmap/CDIB.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/geometry/CPoint.h"
#include "platform/framework/geometry/CRectangle.h"
#include "platform/framework/render/CRenderCanvas.h"
#include "platform/framework/render/CRenderEffect.h"
#include "platform/framework/render/CRenderGroup.h"
#include "platform/framework/render/CRenderImage.h"
#include "platform/framework/render/CRenderText.h"
#include "platform/framework/render/CRenderViewport.h"
#include "softrender/CCacheData.h"
#include "softrender/CRenderEngineOS.h"
#include "window/tagScreenContext.h"

namespace Tavrel {

class CRenderEntry : public Object {
public:
    CRenderEntry();
    // unInitialize, then the frame is freed.
    virtual ~CRenderEntry();

    // Copies the context; true. NULL is refused (false, logged).
    bool initialize(const tagScreenContext* context);
    void unInitialize(const tagScreenContext* context);
    bool isInitialized() const { return m_bInitialized; }

    // A transparent frame of the screen's size; the rotation of the previous frame is forgotten.
    void beginDraw();
    // Turns the frame by 180 degrees when the last root group was rotated so about z, then writes
    // it to path (BMP, PNG or JPEG by the name's type) when path is not empty, shrunk to fit
    // w x h (keeping its aspect) when both are set and smaller than the frame. False when a
    // path was given and the file was not written.
    bool endDraw(const String& path, unsigned int w, unsigned int h);
    void reDraw() {}

    // Item drawing. ox, oy are subtracted from item positions; target NULL means the frame;
    // drawn (may be NULL) is set true when something was put into the target.
    void drawGroup(CRenderGroup* group, int ox, int oy, CDIB* target, bool* drawn);
    void drawGroupChildren(CRenderGroup* group, int ox, int oy, CDIB* target, bool* drawn);
    void drawText(CRenderText* text, int ox, int oy, CDIB* target, bool* drawn);
    void drawImage(CRenderImage* image, int ox, int oy, CDIB* target, bool* drawn);
    void drawCanvas(CRenderCanvas* canvas, int ox, int oy, CDIB* target, bool* drawn);
    void drawViewport(CRenderViewport* viewport, int ox, int oy, CDIB* target, bool* drawn);
    void drawEffect(CRenderEffect* effect, int ox, int oy, CDIB* target, bool* drawn);
    void drawTextContent(CRenderText* text, CCacheData::GlyphArray* glyphs, const CRectangle& box, int xOffset,
                         int yOffset, CDIB* target);

    // Primitives on the frame (the CDIB operations of the same names).
    void drawRectangle(int x, int y, unsigned int w, unsigned int h, unsigned int colour, bool dashed);
    void drawTriangle(const CPoint& a, const CPoint& b, const CPoint& c, unsigned int colour, bool dashed);
    void drawLine(int x1, int y1, int x2, int y2, unsigned int colour, bool dashed);
    void drawCircle(int x, int y, unsigned int radius, unsigned int colour, bool dashed);
    void fillRectangle(int x, int y, unsigned int w, unsigned int h, unsigned int colour);

    // For tests: the current frame and the recorded root rotation (radians).
    const CDIB& getFrame() const { return m_frame; }
    float getRotation() const { return m_fRotation; }

    TAVREL_DECLARE_ALLOCATOR("CRenderEntry")

private:
    CRenderEntry(const CRenderEntry&);
    CRenderEntry& operator=(const CRenderEntry&);

    CDIB* targetOf(CDIB* target) { return target != NULL ? target : &m_frame; }
    static bool isPlainGroup(const CRenderGroup* group);
    // Lays the text out when it has no layout or no glyphs yet; the glyph array, or NULL.
    CCacheData::GlyphArray* layoutText(CRenderText* text, CCacheData* data);
    // The item's bitmap, made transparent of the given size when it has none; NULL when it
    // cannot be made (nothing is kept then).
    CDIB* cachedBitmap(CCacheData* data, unsigned int width, unsigned int height);
    // An item that could not be drawn whole for lack of memory: a cached group drawn meanwhile
    // stays dirty, so that the next frame draws it again.
    void drawnShort() { ++m_uiShortDraws; }

    bool m_bInitialized;
    tagScreenContext m_screenContext;
    tagRenderContext m_renderContext;
    CDIB m_frame;
    float m_fRotation;
    unsigned int m_uiShortDraws;
};

} // namespace Tavrel
