// CRenderEntry: the session's frame, the drawing of groups (plain or through a cached bitmap with
// filters), texts, images, canvases and viewports, and the frame written at endDraw.
#include "softrender/CRenderEntry.h"

#include <cmath>

#include "graphics/bitmap/CLayoutMisc.h"
#include "graphics/common/Dralk.h"
#include "graphics/image/CImageParser.h"
#include "graphics/text/CTextLayout.h"
#include "graphics/text/CVisibleText.h"
#include "platform/framework/base/CLog.h"
#include "softrender/CFilterCenter.h"
#include "softrender/softrender_internal.h"

namespace Tavrel {

namespace {

const float kUnitScaleEpsilon = 1e-8f;
// In radians, about 0.0057 degrees: a smaller turn of a root group counts as none.
const float kRotationEpsilon = 0.0001f;
const float kDegreesPerRadian = 57.29578f;

bool isUnitScale(float scale)
{
    // Floats next to 1.0 differ from it by about 6e-8 or more, so in effect only exactly 1.0
    // passes. A scale of 0.999999 already takes the scaled path.
    return std::fabs(scale - 1.0f) < kUnitScaleEpsilon;
}

inline unsigned int alphaOf(unsigned int colour)
{
    // Colours carry alpha in the top byte: 0x80FF0000 gives 0x80, and 0 means fully transparent,
    // which callers use to skip the drawing.
    return colour >> 24;
}

inline void markDrawn(bool* drawn)
{
    if (drawn != NULL) {
        *drawn = true;
    }
}

inline int toInt(unsigned int value)
{
    return static_cast<int>(value);
}

// The item's cached bitmap, made of the item's size the first time; NULL when it cannot be made.
// A bitmap of a size within the limits that is still empty could not get its pixels.
bool lacksPixels(const CDIB& bitmap, unsigned int width, unsigned int height)
{
    // A side of 0 or above MAX_SIDE gives false although the bitmap is empty. Such a bitmap is
    // kept as it is, since trying again with the same size could not help; only a failed
    // allocation is worth a retry.
    return bitmap.isEmpty() && width >= 1 && width <= CDIB::MAX_SIDE && height >= 1 && height <= CDIB::MAX_SIDE;
}

} // namespace

CRenderEntry::CRenderEntry() : m_bInitialized(false), m_fRotation(0.0f), m_uiShortDraws(0) {}

// The size counts only when the bitmap is made; later calls return the stored one. The result can
// be an empty bitmap when the size is outside the limits, while NULL means that memory ran out and
// the item is skipped for this draw.
CDIB* CRenderEntry::cachedBitmap(CCacheData* data, unsigned int width, unsigned int height)
{
    if (data->getDIB() == NULL) {
        CDIB* bitmap = new CDIB;
        if (bitmap == NULL) {
            drawnShort();
            return NULL;
        }
        bitmap->createDIB(width, height, 0u);
        if (lacksPixels(*bitmap, width, height)) {
            // Nothing has been stored in data yet, so the bitmap is deleted here and the next draw
            // tries again from the start.
            delete bitmap;
            drawnShort();
            return NULL;
        }
        data->setDIB(bitmap);
    }
    return data->getDIB();
}

CRenderEntry::~CRenderEntry()
{
    // Does nothing when the session was already ended. The stored copy of the context is used
    // because the caller's may be gone by now.
    unInitialize(&m_screenContext);
    m_frame.destroyDIB();
}

bool CRenderEntry::initialize(const tagScreenContext* context)
{
    if (context == NULL) {
        CLog::error2(L"RenderEngine", L"CRenderEntry::initialize: no screen context");
        return false;
    }
    // Copied before the check below, so calling initialize again on a running session still
    // updates the screen size, which the next beginDraw uses for its frame.
    m_screenContext = *context;
    if (m_bInitialized) {
        return true;
    }
    CRenderEngineOS* os = CRenderEngineOS::getInstance();
    if (os == NULL || !os->initializeSession(&m_screenContext, &m_renderContext)) {
        CLog::error2(L"RenderEngine", L"CRenderEntry::initialize: the session cannot be set up");
        return false;
    }
    m_bInitialized = true;
    return true;
}

void CRenderEntry::unInitialize(const tagScreenContext* context)
{
    if (!m_bInitialized) {
        return;
    }
    // From here the drawing methods return at once. The frame bitmap itself stays until the
    // destructor.
    m_bInitialized = false;
    CRenderEngineOS* os = CRenderEngineOS::getInstance();
    if (os != NULL) {
        // A NULL context falls back on the copy kept by initialize.
        os->unInitializeSession(context != NULL ? context : &m_screenContext, &m_renderContext);
    }
}

void CRenderEntry::beginDraw()
{
    if (!m_bInitialized) {
        return;
    }
    // Each frame records its own root rotation: a root that is no longer turned is not flipped.
    m_fRotation = 0.0f;
    // The frame starts fully transparent, at the size of the latest screen context.
    m_frame.createDIB(m_screenContext.uiWidth, m_screenContext.uiHeight, 0u);
}

bool CRenderEntry::endDraw(const String& path, unsigned int w, unsigned int h)
{
    if (!m_bInitialized) {
        // Without a session there is no frame to write: asking for a file fails, asking for none
        // counts as success.
        return path.isEmpty();
    }
    // The cast drops the fraction, so angles from 180 up to but not including 181 degrees match,
    // while 179.5 becomes 179 and does not. Other angles leave the frame unturned.
    if (static_cast<int>(m_fRotation * kDegreesPerRadian) == 180) {
        // Flipping both ways equals a half turn: in a 4 x 3 frame the pixel at 0, 0 ends at 3, 2.
        // It comes before the empty path check, so the frame is turned even when no file is
        // written.
        m_frame.flipVertically();
        m_frame.flipHorizontally();
    }
    if (path.isEmpty()) {
        return true;
    }
    unsigned int fw = m_frame.getWidth();
    unsigned int fh = m_frame.getHeight();
    CImageParser::tagImageInfo image;
    image.format = Dralk::s_eDIBFormat;
    // Declared outside the branch because image.data may point into it until encode has finished;
    // the pixels are not copied.
    CDIB fitted;
    // The frame is only ever scaled when a requested side is smaller than its own. For a 1280 x
    // 720 frame, 2000 x 600 takes this branch, while 2000 x 900, or a 0 on either side, writes the
    // frame at full size.
    if (w > 0 && h > 0 && (w < fw || h < fh)) {
        CRectangle rect = CLayoutMisc::calcDestRect(0, 0, toInt(w), toInt(h), toInt(fw), toInt(fh),
                                                     CRenderImage::LAYOUT_FIT);
        fitted.createDIB(rect.getWidth(), rect.getHeight(), 0u);
        // calcDestRect has already worked out the fitted size, so the frame simply fills the whole
        // of the new bitmap.
        fitted.merge32DIB(0, 0, toInt(fitted.getWidth()), toInt(fitted.getHeight()), m_frame.getData(), toInt(fw),
                          toInt(fh), 255, CDIB::STRETCH_FILL);
        image.width = fitted.getWidth();
        image.height = fitted.getHeight();
        image.data = fitted.getData();
    } else {
        image.width = fw;
        image.height = fh;
        image.data = m_frame.getData();
    }
    bool written = CImageParser::encode(image, path);
    ++SoftRender::counters().framesWritten;
    return written;
}

// ---------------------------------------------------------------------------------------------
// groups

bool CRenderEntry::isPlainGroup(const CRenderGroup* group)
{
    // Opacity, scale and filters apply to the group as one picture, which needs a bitmap of its
    // own. A group that passes all these tests can have its children drawn directly on the target.
    return !(group->isCacheRequest() && group->isCache()) && !group->isLayer() && group->getOpacity() == 255 &&
           isUnitScale(group->getScaleX()) && isUnitScale(group->getScaleY()) && !group->isNestedLayer() &&
           group->getFilterCount() == 0;
}

// Items carry coordinates in one common space, and ox, oy is the point of that space at the
// target's top left corner. The drawn flag is only ever set to true, never cleared, so one flag
// can collect the outcome of many items.
void CRenderEntry::drawGroup(CRenderGroup* group, int ox, int oy, CDIB* target, bool* drawn)
{
    if (!m_bInitialized || group == NULL) {
        return;
    }
    // Only a group without a parent sets the turn, and it is not applied here: endDraw acts on the
    // finished frame.
    if (group->getParent() == NULL && group->getRotationAxis() == CRenderGroup::AXIS_Z &&
        std::fabs(group->getRotationAngle()) >= kRotationEpsilon) {
        m_fRotation = group->getRotationAngle();
    }
    CDIB* dest = targetOf(target);
    // Of a wrapper only the first child is looked at, and only if it is a viewport. The wrapper's
    // background is not drawn; its scale, filters and opacity are read by drawViewport through the
    // parent.
    if (group->isRenderViewportWrapper()) {
        CRenderItem* first = group->getChild(0);
        if (first != NULL && first->getKind() == CRenderItem::KIND_VIEWPORT) {
            drawViewport(static_cast<CRenderViewport*>(first), ox, oy, target, drawn);
        }
        return;
    }
    int x = group->getX() - ox;
    int y = group->getY() - oy;
    if (isPlainGroup(group)) {
        unsigned int background = group->getBackgroundColor();
        if (alphaOf(background) != 0) {
            dest->fillRectangle(x, y, group->getWidth(), group->getHeight(), background);
        }
        // The origin is passed on unchanged, because the children's coordinates are not relative
        // to the group.
        drawGroupChildren(group, ox, oy, target, drawn);
        return;
    }
    // Limited before the cast to unsigned char below, where 300 would wrap to 44 and make the
    // group nearly invisible.
    unsigned int opacity = group->getOpacity() > 255 ? 255 : group->getOpacity();
    if (opacity == 0) {
        // The merge would draw nothing: the bitmap waits until the group is shown.
        return;
    }
    CCacheData* data = CCacheData::obtain(group);
    if (data == NULL) {
        drawnShort();
        return;
    }
    // A bitmap marked dirty (its content changed, here or in a descendant) is drawn again.
    if (data->getDIB() == NULL || data->isDirty()) {
        CDIB* bitmap = new CDIB;
        if (bitmap == NULL) {
            drawnShort();
            return;
        }
        // The group's background is the bitmap's starting colour, so it needs no separate fill and
        // takes part in filters, scaling and opacity.
        bitmap->createDIB(group->getWidth(), group->getHeight(), group->getBackgroundColor());
        if (lacksPixels(*bitmap, group->getWidth(), group->getHeight())) {
            delete bitmap;
            drawnShort();
            return;
        }
        // Only the change in this count matters, so it need not be reset: a higher value after the
        // children are drawn means that one of them, at any depth, lacked memory.
        unsigned int shortBefore = m_uiShortDraws;
        bool childDrawn = false;
        // The group's position becomes the origin of its bitmap: with the group at 100, 50, a
        // child at 120, 60 is drawn at 20, 10. The separate flag tells about this group's children
        // alone, since the caller's may already be set by an earlier item.
        drawGroupChildren(group, group->getX(), group->getY(), bitmap, &childDrawn);
        if (childDrawn) {
            // Filters run in list order, each on the result of the one before, and change the
            // cached bitmap. A bitmap that holds nothing but backgrounds is left unfiltered.
            for (unsigned int i = 0; i < group->getFilterCount(); ++i) {
                CFilterCenter::doFilter(*bitmap, *dest, x, y, group->getFilter(i));
            }
        }
        // The bitmap now belongs to the cache data, which must have it before the dirty flag is
        // set below.
        data->setDIB(bitmap);
        // Shown as it is now, and drawn again next frame when a child came out short.
        data->setDirty(m_uiShortDraws != shortBefore);
        ++SoftRender::counters().groupBitmapBuilds;
    }
    const CDIB* bitmap = data->getDIB();
    // A group whose size is outside the bitmap limits has an empty bitmap and draws nothing.
    if (bitmap->isEmpty()) {
        return;
    }
    int bw = toInt(bitmap->getWidth());
    int bh = toInt(bitmap->getHeight());
    float sx = group->getScaleX();
    float sy = group->getScaleY();
    if (!isUnitScale(sx) || !isUnitScale(sy)) {
        // The scaled size is rounded towards zero: 101 pixels at scale 0.5 become 50. The position
        // x, y is not scaled, so the group grows or shrinks from its top left corner.
        int sw = static_cast<int>(static_cast<float>(bw) * sx);
        int sh = static_cast<int>(static_cast<float>(bh) * sy);
        dest->merge32DIB(x, y, sw, sh, bitmap->getData(), bw, bh, static_cast<unsigned char>(opacity), CDIB::STRETCH_FILL);
    } else {
        dest->merge32DIB(x, y, bw, bh, bitmap->getData(), bw, bh, static_cast<unsigned char>(opacity),
                         CDIB::HORIZONTAL_LEFT, CDIB::VERTICAL_TOP);
    }
    // A merged picture counts as drawn, so that an enclosing cached group applies its filters.
    markDrawn(drawn);
}

void CRenderEntry::drawGroupChildren(CRenderGroup* group, int ox, int oy, CDIB* target, bool* drawn)
{
    if (!m_bInitialized || group == NULL) {
        return;
    }
    // Children are drawn in index order, so a later child covers an earlier one where they
    // overlap.
    for (unsigned int i = 0; i < group->getChildCount(); ++i) {
        CRenderItem* child = group->getChild(i);
        if (child == NULL) {
            continue;
        }
        switch (child->getKind()) {
        case CRenderItem::KIND_TEXT:
            drawText(static_cast<CRenderText*>(child), ox, oy, target, drawn);
            break;
        case CRenderItem::KIND_IMAGE:
            drawImage(static_cast<CRenderImage*>(child), ox, oy, target, drawn);
            break;
        case CRenderItem::KIND_CANVAS:
            drawCanvas(static_cast<CRenderCanvas*>(child), ox, oy, target, drawn);
            break;
        case CRenderItem::KIND_EFFECT:
            drawEffect(static_cast<CRenderEffect*>(child), ox, oy, target, drawn);
            break;
        case CRenderItem::KIND_VIEWPORT:
            drawViewport(static_cast<CRenderViewport*>(child), ox, oy, target, drawn);
            break;
        case CRenderItem::KIND_GROUP:
            drawGroup(static_cast<CRenderGroup*>(child), ox, oy, target, drawn);
            break;
        default:
            // 3D viewports and unknown kinds are not drawn in software.
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// texts

CCacheData::GlyphArray* CRenderEntry::layoutText(CRenderText* text, CCacheData* data)
{
    // The line height doubles as the mark of a finished layout. Both it and the glyph array must
    // be there, because the drawing looks up glyphs in the array by index.
    if (text->getLayoutInfo().getLineHeight() != 0 && data->getCacheGlyphArray() != NULL) {
        return data->getCacheGlyphArray();
    }
    text->getLayoutInfo().clear();
    CCacheData::GlyphArray* glyphs = new CCacheData::GlyphArray;
    // The array is handed to the cache data before it is filled, and replaces the previous one
    // even when the allocation failed, so old glyphs cannot be paired with the layout just
    // cleared.
    data->setCacheGlyphArray(glyphs);
    if (glyphs == NULL) {
        drawnShort();
        return NULL;
    }
    CTextLayout layout;
    // A layout that ran out of memory has no line height, so the next draw lays it out again.
    if (!layout.process(text, glyphs) && text->getLayoutInfo().getLineHeight() == 0) {
        drawnShort();
    }
    ++SoftRender::counters().textLayouts;
    return glyphs;
}

void CRenderEntry::drawText(CRenderText* text, int ox, int oy, CDIB* target, bool* drawn)
{
    if (!m_bInitialized || text == NULL || text->getWidth() == 0 || text->getHeight() == 0) {
        return;
    }
    CDIB* dest = targetOf(target);
    CRectangle box(text->getX() - ox, text->getY() - oy, text->getWidth(), text->getHeight());
    unsigned int background = text->getBackgroundColor();
    // A background does not count as drawn: a text with a background but no characters returns
    // below before the flag is set.
    if (alphaOf(background) != 0) {
        dest->fillRectangle(box.getX(), box.getY(), box.getWidth(), box.getHeight(), background);
    }
    if (text->getText().isEmpty()) {
        return;
    }
    // Set before the layout, so a text that then runs short of memory still counts as drawn.
    markDrawn(drawn);
    CCacheData* data = CCacheData::obtain(text);
    if (data == NULL) {
        drawnShort();
        return;
    }
    CCacheData::GlyphArray* glyphs = layoutText(text, data);
    if (glyphs == NULL) {
        return;
    }
    const CRenderTextLayoutInfo& layout = text->getLayoutInfo();
    int layoutWidth = layout.getWidth();
    int layoutHeight = layout.getHeight();
    if (layoutWidth == 0 || layoutHeight == 0) {
        return;
    }
    // The offsets place the whole laid-out text inside the box; both copies drawn below share
    // yOffset.
    int xOffset = CLayoutMisc::calcXOffset(text, layoutWidth);
    int yOffset = CLayoutMisc::calcYOffset(text, layoutHeight);
    drawTextContent(text, glyphs, box, xOffset, yOffset, dest);
    int x2 = 0;
    // A text can show twice in its box. The helper decides this and sets x2, the offset of the
    // second copy, which uses the same layout and glyphs.
    if (CLayoutMisc::calcVisibleSecond(text, layoutWidth, toInt(box.getWidth()), x2)) {
        drawTextContent(text, glyphs, box, x2, yOffset, dest);
    }
}

void CRenderEntry::drawTextContent(CRenderText* text, CCacheData::GlyphArray* glyphs, const CRectangle& box,
                                   int xOffset, int yOffset, CDIB* target)
{
    if (!m_bInitialized || text == NULL || glyphs == NULL) {
        return;
    }
    CDIB* dest = targetOf(target);
    const CRenderTextLayoutInfo& layout = text->getLayoutInfo();
    int boxWidth = toInt(box.getWidth());
    int boxHeight = toInt(box.getHeight());
    unsigned int glow = text->getGlowColor();
    CVisibleText walk(layout, xOffset, yOffset, boxWidth, boxHeight);
    unsigned int l = 0;
    int top = 0;
    while (const tagRenderLineInfo* line = walk.nextLine(l, top)) {
        int left = 0;
        // The band is merged before the characters of its line, so that they come out on top of
        // the glow.
        if (alphaOf(glow) != 0 && walk.getLineBand(left)) {
            CDIB band;
            band.createDIB(static_cast<unsigned int>(line->width), static_cast<unsigned int>(line->height), 0u);
            band.makeGlow(glow);
            // left and top are used without the offsets, because the walk was given them at
            // construction. The character rectangles below are not shifted yet and have the
            // offsets added. The box clips both.
            dest->merge32DIB(box.getX() + left, box.getY() + top, box, band.getData(), toInt(band.getWidth()),
                             toInt(band.getHeight()), 255);
        }
        tagRenderCharInfo info = tagRenderCharInfo();
        CRectangle r;
        // g names the glyph array entry of the character.
        unsigned int g = 0;
        while (walk.nextChar(info, r, g)) {
            // Characters that are skipped have still been advanced over by nextChar, so g and the
            // positions of the following ones stay right.
            if (alphaOf(info.color) == 0) {
                continue;
            }
            // The pointer object is kept for the whole step, as raw is used until the merge is
            // done.
            ObjectPtr<CCacheGlyph> glyph = glyphs->getItem(g);
            CCacheGlyph* raw = glyph.getRaw();
            if (raw == NULL || raw->m_bitmap.width == 0 || raw->m_bitmap.rows == 0 || raw->m_bitmap.buffer == NULL ||
                String::isWhiteSpace(info.character)) {
                continue;
            }
            // The glyph's 8-bit bitmap gives only the shape; the colour comes from the character,
            // so one text can mix colours.
            dest->merge8DIB(box.getX() + xOffset + r.getX(), box.getY() + yOffset + r.getY(), box,
                            raw->m_bitmap.buffer, toInt(raw->m_bitmap.width), toInt(raw->m_bitmap.rows), 255,
                            info.color);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// images, canvases, effects, viewports

void CRenderEntry::drawImage(CRenderImage* image, int ox, int oy, CDIB* target, bool* drawn)
{
    if (!m_bInitialized || image == NULL || image->getWidth() == 0 || image->getHeight() == 0) {
        return;
    }
    CDIB* dest = targetOf(target);
    CRectangle box(image->getX() - ox, image->getY() - oy, image->getWidth(), image->getHeight());
    unsigned int background = image->getBackgroundColor();
    if (alphaOf(background) != 0) {
        dest->fillRectangle(box.getX(), box.getY(), box.getWidth(), box.getHeight(), background);
    }
    SoftRender::tagPicture picture;
    // Without a picture the background remains, and the image does not count as drawn.
    if (!SoftRender::getPicture(image->getImageName(), image->getPackageIndex(), picture)) {
        return;
    }
    markDrawn(drawn);
    switch (image->getLayout()) {
    case CRenderImage::LAYOUT_NATURAL:
        // Drawn at its own size straight from the picture, so no cached bitmap is needed. The
        // offsets move the picture inside the box, and whatever falls outside the box is cut off.
        dest->merge32DIB(box.getX() + image->getOffsetX(), box.getY() + image->getOffsetY(), box, picture.pixels,
                         picture.width, picture.height, 255);
        break;
    case CRenderImage::LAYOUT_FIT:
    case CRenderImage::LAYOUT_FILL: {
        CCacheData* data = CCacheData::obtain(image);
        if (data == NULL) {
            drawnShort();
            return;
        }
        // Scaling is done once into a bitmap of the image's size. While the cache data is not
        // dirty, later frames only merge that bitmap.
        CDIB* bitmap = cachedBitmap(data, image->getWidth(), image->getHeight());
        if (bitmap == NULL) {
            return;
        }
        if (data->isDirty()) {
            data->setDirty(false);
            bitmap->merge32DIB(0, 0, toInt(bitmap->getWidth()), toInt(bitmap->getHeight()), picture.pixels,
                               picture.width, picture.height, 255,
                               image->getLayout() == CRenderImage::LAYOUT_FIT ? CDIB::STRETCH_FIT : CDIB::STRETCH_FILL);
            ++SoftRender::counters().imageBitmapBuilds;
        }
        // Source and destination sizes are equal, so this merge does not scale again.
        dest->merge32DIB(box.getX(), box.getY(), toInt(bitmap->getWidth()), toInt(bitmap->getHeight()),
                         bitmap->getData(), toInt(bitmap->getWidth()), toInt(bitmap->getHeight()), 255,
                         CDIB::HORIZONTAL_LEFT, CDIB::VERTICAL_TOP);
        break;
    }
    default:
        break;
    }
}

void CRenderEntry::drawCanvas(CRenderCanvas* canvas, int ox, int oy, CDIB* target, bool* drawn)
{
    if (!m_bInitialized || canvas == NULL || canvas->getWidth() == 0 || canvas->getHeight() == 0 ||
        canvas->getElementCount() == 0) {
        return;
    }
    markDrawn(drawn);
    CCacheData* data = CCacheData::obtain(canvas);
    if (data == NULL) {
        drawnShort();
        return;
    }
    CDIB* bitmap = cachedBitmap(data, canvas->getWidth(), canvas->getHeight());
    if (bitmap == NULL) {
        return;
    }
    // The lines are drawn into the bitmap only while the data is dirty; otherwise the stored
    // bitmap is merged as it is.
    if (data->isDirty()) {
        data->setDirty(false);
        for (unsigned int e = 0; e < canvas->getElementCount(); ++e) {
            const CRenderCanvasElement* element = canvas->getElement(e);
            if (element == NULL || element->getType() != CRenderCanvasElement::TYPE_POLYLINE) {
                continue;
            }
            const Array2<CPoint>& points = element->getPoints();
            // Written as p + 1 < count because count - 1 would wrap around for an empty list. Four
            // points give three segments, one point gives none, and the last point is not joined
            // to the first.
            for (unsigned int p = 0; p + 1 < points.getCount(); ++p) {
                CPoint a = points.getItem(p);
                CPoint b = points.getItem(p + 1);
                // The points are used without any shift, so they are relative to the canvas's own
                // top left corner.
                bitmap->drawLine(a.x, a.y, b.x, b.y, element->getColor(), element->isDashed());
            }
        }
        ++SoftRender::counters().canvasBitmapBuilds;
    }
    CDIB* dest = targetOf(target);
    dest->merge32DIB(canvas->getX() - ox, canvas->getY() - oy, toInt(bitmap->getWidth()), toInt(bitmap->getHeight()),
                     bitmap->getData(), toInt(bitmap->getWidth()), toInt(bitmap->getHeight()), 255,
                     CDIB::HORIZONTAL_LEFT, CDIB::VERTICAL_TOP);
}

// An effect leaves both the target and the drawn flag alone, so a cached group holding nothing but
// effects runs no filters.
void CRenderEntry::drawEffect(CRenderEffect*, int, int, CDIB*, bool*) {}

void CRenderEntry::drawViewport(CRenderViewport* viewport, int ox, int oy, CDIB* target, bool* drawn)
{
    if (!m_bInitialized || viewport == NULL || viewport->getWidth() == 0 || viewport->getHeight() == 0 ||
        !viewport->hasContent()) {
        return;
    }
    CRenderItem* parentItem = viewport->getParent();
    // The viewport takes scale, filters and opacity from its parent, so the parent must be a group
    // before the cast below.
    if (parentItem == NULL || parentItem->getKind() != CRenderItem::KIND_GROUP) {
        return;
    }
    CRenderGroup* parent = static_cast<CRenderGroup*>(parentItem);
    CDIB* dest = targetOf(target);
    int x = viewport->getX() - ox;
    int y = viewport->getY() - oy;
    float sx = parent->getScaleX();
    float sy = parent->getScaleY();
    switch (viewport->getContentType()) {
    case CRenderViewport::CONTENT_CUT_OUT:
        markDrawn(drawn);
        // Writes transparent pixels over what was drawn so far, so the order matters: items drawn
        // later can cover the hole again.
        dest->setColor(x, y, static_cast<int>(static_cast<float>(viewport->getWidth()) * sx),
                       static_cast<int>(static_cast<float>(viewport->getHeight()) * sy), 0u);
        break;
    case CRenderViewport::CONTENT_COPY_BENEATH: {
        markDrawn(drawn);
        CDIB copy;
        // Takes the pixels as they are at this moment; only items drawn before the viewport are in
        // the copy.
        copy.copyDIBFrom(dest, x, y, toInt(viewport->getWidth()), toInt(viewport->getHeight()));
        if (copy.isEmpty()) {
            return;
        }
        // The copy holds only the part inside the target: it goes back where it came from.
        int cx = x < 0 ? 0 : x;
        int cy = y < 0 ? 0 : y;
        for (unsigned int i = 0; i < parent->getFilterCount(); ++i) {
            // The filters work on the copy, which is then merged back over the pixels it came
            // from. With an opacity below 255 the unfiltered pixels show through.
            CFilterCenter::doFilter(copy, *dest, cx, cy, parent->getFilter(i));
        }
        int cw = toInt(copy.getWidth());
        int ch = toInt(copy.getHeight());
        unsigned int opacity = parent->getOpacity() > 255 ? 255 : parent->getOpacity();
        if (isUnitScale(sx) && isUnitScale(sy)) {
            dest->merge32DIB(cx, cy, cw, ch, copy.getData(), cw, ch, static_cast<unsigned char>(opacity),
                             CDIB::HORIZONTAL_LEFT, CDIB::VERTICAL_TOP);
        } else {
            dest->merge32DIB(cx, cy, static_cast<int>(static_cast<float>(cw) * sx),
                             static_cast<int>(static_cast<float>(ch) * sy), copy.getData(), cw, ch,
                             static_cast<unsigned char>(opacity), CDIB::STRETCH_FILL);
        }
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// primitives

void CRenderEntry::drawRectangle(int x, int y, unsigned int w, unsigned int h, unsigned int colour, bool dashed)
{
    if (m_bInitialized) {
        // Primitives use frame coordinates and go straight to the frame, past any group bitmap, so
        // they are not cached and must be drawn again after each beginDraw.
        m_frame.drawRectangle(x, y, w, h, colour, dashed);
    }
}

void CRenderEntry::drawTriangle(const CPoint& a, const CPoint& b, const CPoint& c, unsigned int colour, bool dashed)
{
    if (m_bInitialized) {
        m_frame.drawTriangle(a, b, c, colour, dashed);
    }
}

void CRenderEntry::drawLine(int x1, int y1, int x2, int y2, unsigned int colour, bool dashed)
{
    if (m_bInitialized) {
        m_frame.drawLine(x1, y1, x2, y2, colour, dashed);
    }
}

void CRenderEntry::drawCircle(int x, int y, unsigned int radius, unsigned int colour, bool dashed)
{
    if (m_bInitialized) {
        m_frame.drawCircle(x, y, radius, colour, dashed);
    }
}

void CRenderEntry::fillRectangle(int x, int y, unsigned int w, unsigned int h, unsigned int colour)
{
    if (m_bInitialized) {
        m_frame.fillRectangle(x, y, w, h, colour);
    }
}

} // namespace Tavrel
