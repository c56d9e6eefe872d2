// The cache data of texts, images, canvases and groups: what each flush rebuilds and the render
// objects it hands to the frame.
#include "glrender/CItemCacheData.h"

#include <cmath>
#include <set>

#include "glrender/CTexturePool.h"
#include "graphics/bitmap/CLayoutMisc.h"
#include "graphics/text/CTextLayout.h"
#include "graphics/text/CVisibleText.h"
#include "platform/framework/base/CLog.h"

namespace Tavrel {

namespace {

// Short name for the sampler slots and uniform ids, as in F::SAM_TEXTURE and F::UNI_ALPHA.
typedef CProgramFactory F;
// Tolerance for angles and for a scale's distance from 1: an angle of 0.00005 counts as no turn,
// 0.0002 as a turn.
const float kEpsilon = 0.0001f;

// Alpha sits in the top eight bits: 0x80FF0000 gives 0x80, that is 128. Callers take 0 as nothing
// to draw.
inline unsigned int alphaOf(unsigned int colour)
{
    return colour >> 24;
}

// Rectangle sizes are unsigned but offsets can be negative. Without the cast, -5 plus a width of 3
// would wrap to 4294967294 and break the clip tests.
inline int toInt(unsigned int value)
{
    return static_cast<int>(value);
}

// The visible part of inner within box, as fractions of inner.
CRectangleF visibleFraction(const CRectangle& visible, const CRectangle& inner)
{
    // Visible goes first, inner second. A visible part 50 wide that starts 10 into an inner 100
    // wide gives x 0.1 and width 0.5. Callers skip an empty visible part before they come here.
    return CLayoutMisc::calcDestRoi(visible.getX(), visible.getY(), toInt(visible.getWidth()), toInt(visible.getHeight()),
                                    inner.getX(), inner.getY(), toInt(inner.getWidth()), toInt(inner.getHeight()));
}

// T(-cx, -cy, 240) x S(sx, sy, 1) x R x T(cx, cy, -240): scale and turn about (cx, cy) in the plane
// z = -240 of the 2D content. Sets perspective when the turn is about x or y.
C3DMatrix4* groupTransform(const CRenderGroup* group, bool& perspective)
{
    // The matrix is newly allocated and passes to the caller, which hands it to setWorldMatrix.
    // The perspective flag is set to true or left as it came, so the caller must give it a
    // starting value.
    C3DMatrix4* matrix = new C3DMatrix4;
    if (matrix == NULL) {
        return NULL;
    }
    // The pivot in screen coordinates stays fixed under scaling. With group x 100 and pivot offset
    // 50, cx is 150; at scale 2 a point at 160 goes to 10, then 20, then back to 170.
    float cx = static_cast<float>(group->getX() + group->getPivotOffsetX());
    float cy = static_cast<float>(group->getY() + group->getPivotOffsetY());
    C3DMatrix4 toOrigin;
    // Adding 240 brings the content plane to z = 0, so a turn about x or y happens within the
    // content instead of swinging it round a distant axis.
    toOrigin.makeTrans(-cx, -cy, 240.0f);
    C3DMatrix4 scale;
    scale.makeScale(group->getScaleX(), group->getScaleY(), 1.0f);
    C3DMatrix4 rotation;
    float angle = group->getRotationAngle();
    // Below the tolerance the rotation keeps its default value and perspective stays as it was.
    if (std::fabs(angle) >= kEpsilon) {
        switch (group->getRotationAxis()) {
        case CRenderGroup::AXIS_X:
            rotation.rotateX(angle);
            perspective = true;
            break;
        case CRenderGroup::AXIS_Y:
            rotation.rotateY(angle);
            perspective = true;
            break;
        // A turn about z keeps the content in its own plane, so it asks for no perspective.
        case CRenderGroup::AXIS_Z:
            rotation.rotateZ(angle);
            break;
        }
    }
    C3DMatrix4 back;
    // Undoes toOrigin and so must stand last in the product. Scale stands before rotation, so
    // unequal scales follow the group's own axes and not the turned ones.
    back.makeTrans(cx, cy, -240.0f);
    *matrix = toOrigin * scale * rotation * back;
    return matrix;
}

} // namespace

// --- text ---

void CRenderTextCacheData::setCacheGlyphArray(GlyphArray* glyphs)
{
    // Setting the array already held must do nothing: freeing first would delete the very array
    // that is to be kept.
    if (glyphs == m_pGlyphs) {
        return;
    }
    // Takes over the new array; the old one is deleted here along with the caches that depend on
    // it.
    freeCacheGlyphArray();
    m_pGlyphs = glyphs;
}

// Characters are keyed by glyph index and glows by line number. Both numbers belong to one layout,
// so these caches must go together with the glyph array.
void CRenderTextCacheData::freeCacheGlyphArray()
{
    delete m_pGlyphs;
    m_pGlyphs = NULL;
    m_ownByGlyph.clear();
    m_glows.clear();
}

// Keeps one glow texture per line and makes it again when the size or colour differs or the
// texture is not in the current group. The slot holds the reference, so the returned pointer lasts
// until that slot is refilled or cleared.
CCacheTexture* CRenderTextCacheData::getGlowTexture(unsigned int line, int width, int height, unsigned int colour)
{
    if (m_glows.size() <= line) {
        m_glows.resize(line + 1);
    }
    tagLineGlow& glow = m_glows[line];
    CCacheTexture* kept = glow.texture.getRaw();
    if (kept != NULL && glow.width == width && glow.height == height && glow.colour == colour && kept->isInCurrentGroup()) {
        return kept;
    }
    CDIB band;
    band.createDIB(static_cast<unsigned int>(width), static_cast<unsigned int>(height), 0u);
    band.makeGlow(colour);
    glow.width = width;
    glow.height = height;
    glow.colour = colour;
    // If no texture comes back, the slot stays null and the next call tries again, although size
    // and colour already match.
    glow.texture = CTexturePool::getInstance()->getTexture(&band, CCacheTexture::FORMAT_RGBA);
    return glow.texture.getRaw();
}

// Works in two stages: glyphs and layout are redone for a new size or content, while the render
// objects are rebuilt on each successful flush. A text that merely moved therefore keeps its
// glyphs and glows.
void CRenderTextCacheData::flush(CRenderText* text)
{
    CRenderTextLayoutInfo& layout = text->getLayoutInfo();
    if (m_bSize || m_bContent || m_pGlyphs == NULL) {
        freeCacheGlyphArray();
        layout.clear();
        GlyphArray* glyphs = new GlyphArray;
        if (glyphs == NULL) {
            m_objects.clear();
            return;
        }
        // Stored before the layout runs, so the array has an owner even when the method returns
        // early below.
        m_pGlyphs = glyphs;
        CTextLayout textLayout;
        textLayout.process(text, glyphs);
        if (layout.getWidth() == 0 || layout.getHeight() == 0) {
            // Tried again on the next draw.
            m_objects.clear();
            return;
        }
        // Cleared only once the layout has a size. The early returns leave the flags set, which
        // brings the next flush back into this block.
        m_bSize = false;
        m_bContent = false;
    }
    // Drops the objects of the last flush, and then the characters they used. The characters in
    // m_ownByGlyph survive, as they belong to the layout and not to one flush.
    m_objects.clear();
    m_ownCharacters.clear();
    CRectangle box(text->getX(), text->getY(), text->getWidth(), text->getHeight());
    int xOffset = CLayoutMisc::calcXOffset(text, layout.getWidth());
    int yOffset = CLayoutMisc::calcYOffset(text, layout.getHeight());
    // One material per atlas texture, shared by both calls below, so a second copy of the text
    // adds its quads to the same materials.
    MaterialMap materials;
    flushRenderData(text, box, xOffset, yOffset, materials);
    int x2 = 0;
    // When a second copy is visible, the same layout is walked again at x offset x2 with an
    // unchanged y offset.
    if (CLayoutMisc::calcVisibleSecond(text, layout.getWidth(), toInt(box.getWidth()), x2)) {
        flushRenderData(text, box, x2, yOffset, materials);
    }
    // Glow effects were put into m_objects during the walk, so the text materials follow them in
    // the list.
    materials.resetIterator();
    while (materials.hasNext()) {
        MaterialMap::tagPair pair = materials.next();
        if (pair.pValue == NULL) {
            break;
        }
        m_objects.addItem(ObjectPtr<CRenderObject>(pair.pValue->getRaw()));
    }
    materials.clear();
    m_bMerge = false;
}

// Walks the visible lines and characters. A line yields at most one glow effect per call, while
// its characters become quads in the material of their atlas. Rectangles are box-relative until
// the box position is added.
void CRenderTextCacheData::flushRenderData(CRenderText* text, const CRectangle& box, int xOffset, int yOffset,
                                           MaterialMap& materials)
{
    const CRenderTextLayoutInfo& layout = text->getLayoutInfo();
    int boxWidth = toInt(box.getWidth());
    int boxHeight = toInt(box.getHeight());
    unsigned int glow = text->getGlowColor();
    CVisibleText walk(layout, xOffset, yOffset, boxWidth, boxHeight);
    unsigned int l = 0;
    int top = 0;
    while (const tagRenderLineInfo* line = walk.nextLine(l, top)) {
        // Notes a line that sticks out at the top or bottom, whose characters all need cutting. In
        // a box 40 high, a line with top 30 and height 16 ends at 46 and is clipped.
        bool clippedLine = boxHeight < top + line->height || top < 0;
        int band = 0;
        if (alphaOf(glow) != 0 && walk.getLineBand(band)) {
            // A line without height gets no texture and a glow rectangle of zero size.
            CCacheTexture* texture = line->height > 0 ? getGlowTexture(l, line->width, line->height, glow) : NULL;
            CRectangle glowRect(box.getX() + band, box.getY() + top, texture != NULL ? texture->getWidth() : 0,
                                texture != NULL ? texture->getHeight() : 0);
            CRectangle visible = box.intersect(glowRect);
            CRDEffect* effect = new CRDEffect;
            if (effect != NULL && !visible.isEmpty()) {
                // From here the reference count owns the effect. In the other branch no pointer
                // has taken it, so it is deleted by hand.
                ObjectPtr<CRenderObject> held(effect);
                ObjectPtr<CRenderPass> pass = CRenderPassFactory::createRenderPass(CProgramFactory::PT_TEXTURE);
                if (pass.getRaw() != NULL) {
                    pass->setTexture(texture, F::SAM_TEXTURE);
                }
                effect->setPass(pass.getRaw());
                effect->setPosition(visible);
                effect->setUV(visibleFraction(visible, glowRect));
                m_objects.addItem(held);
            } else {
                delete effect;
            }
        }
        tagRenderCharInfo info = tagRenderCharInfo();
        CRectangle r;
        unsigned int g = 0;
        while (walk.nextChar(info, r, g)) {
            // Position relative to the box's left edge; a negative value means the character
            // begins outside the box.
            int left = r.getX() + xOffset;
            if (alphaOf(info.color) == 0 || m_pGlyphs == NULL) {
                continue;
            }
            CCacheGlyph* glyph = m_pGlyphs->getItem(g).getRaw();
            // Glyphs without pixels and white space add no quad, though the walk has already moved
            // past them.
            if (glyph == NULL || glyph->m_bitmap.width == 0 || glyph->m_bitmap.rows == 0 ||
                String::isWhiteSpace(info.character)) {
                continue;
            }
            // A character that no atlas keeps is ours: made once per layout.
            ObjectPtr<CCacheCharacter> cell = m_ownByGlyph.getValueByKey(g);
            if (cell.getRaw() == NULL) {
                cell = CTexturePool::getInstance()->getTexture(text->getFontName(),
                                                                static_cast<unsigned int>(layout.getLineHeight()), glyph);
                // A count of 1 means this pointer is the sole holder. Without an entry in
                // m_ownByGlyph the character would be freed and made again on a later flush; one
                // held elsewhere has a higher count and is not stored.
                if (cell.getRaw() != NULL && cell->getRefCount() == 1) {
                    m_ownByGlyph.setValueByKey(g, cell);
                }
            }
            if (cell.getRaw() == NULL || cell->getTexture() == NULL) {
                continue;
            }
            // Holds the character until the next flush, because the material is given its atlas
            // and rectangle but not the character itself.
            m_ownCharacters.addItem(cell);
            CCacheTexture* atlas = cell->getTexture();
            // Looked up by atlas pointer: a text whose glyphs lie in two atlases ends up with two
            // materials.
            ObjectPtr<CRDMaterial> material = materials.getValueByKey(atlas);
            if (material.getRaw() == NULL) {
                material = new CRDMaterial;
                if (material.getRaw() == NULL) {
                    continue;
                }
                material->setVertexKind(2);
                ObjectPtr<CRenderPass> pass = CRenderPassFactory::createRenderPass(CProgramFactory::PT_TEXT);
                if (pass.getRaw() != NULL) {
                    pass->setTexture(atlas, F::SAM_TEXTURE);
                }
                material->setPass(pass.getRaw());
                materials.addItem(atlas, material);
            }
            // The quad takes its size from the glyph bitmap, while r supplies the position and the
            // width for the clip test.
            CRectangle glyphRect(box.getX() + left, box.getY() + r.getY() + yOffset, glyph->m_bitmap.width,
                                 glyph->m_bitmap.rows);
            const CRectangleF& uv = cell->getTextureRect();
            // Cutting is done only where needed: in a box 100 wide, a character at 95 with width
            // 10 reaches 105 and is cut, while one at 80 is added whole.
            if (boxWidth < left + toInt(r.getWidth()) || left < 0 || clippedLine) {
                CRectangle visible = box.intersect(glyphRect);
                if (visible.isEmpty()) {
                    continue;
                }
                CRectangleF f = visibleFraction(visible, glyphRect);
                // Applies the visible fraction to the glyph's place in the atlas. For the right
                // half, f is x 0.5 and width 0.5; an atlas x of 0.2 and width of 0.1 then become
                // 0.25 and 0.05.
                material->addDataItem(visible,
                                      CRectangleF(uv.getX() + uv.getWidth() * f.getX(), uv.getY() + uv.getHeight() * f.getY(),
                                                  uv.getWidth() * f.getWidth(), uv.getHeight() * f.getHeight()),
                                      info.color);
            } else {
                material->addDataItem(glyphRect, uv, info.color);
            }
        }
    }
}

// --- image ---

bool CRenderImageCacheData::hasExtraEffect(const CRenderImage* image)
{
    const CRenderItem* parent = image->getParent();
    // The kind must be checked before the cast below, since a parent need not be a group.
    if (parent == NULL || parent->getKind() != CRenderItem::KIND_GROUP) {
        return false;
    }
    const CRenderGroup* group = static_cast<const CRenderGroup*>(parent);
    // Only a wrapper group counts, and one difference is enough: opacity 254 with no scale or turn
    // already returns true.
    return group->isRenderImageWrapper() &&
           (group->getOpacity() != 255 || std::fabs(group->getScaleX() - 1.0f) >= kEpsilon ||
            std::fabs(group->getScaleY() - 1.0f) >= kEpsilon || std::fabs(group->getRotationAngle()) >= kEpsilon);
}

// After a flush at most one of the two objects exists, as flush frees one before it makes the
// other. The result is null when neither could be made.
CRenderObject* CRenderImageCacheData::getRenderData() const
{
    if (m_material.getRaw() != NULL) {
        return m_material.getRaw();
    }
    return m_effect.getRaw();
}

// An image without a texture still counts as filled when its background has alpha. That colour is
// the one copied at the last flush, not the image's present one.
bool CRenderImageCacheData::isEmpty(CRenderImage*) const
{
    CRenderObject* object = getRenderData();
    if (object != NULL && object->getPass() != NULL && object->getPass()->getTexture(F::SAM_TEXTURE) != NULL) {
        return false;
    }
    return alphaOf(m_uiBackground) == 0;
}

// Chooses between two sources: pixels streamed by the image, or a texture found by name. In both
// cases a texture already in the pass is kept while it still fits.
void CRenderImageCacheData::settleTexture(CRenderImage* image, CRenderPass* pass)
{
    if (pass == NULL) {
        return;
    }
    CTexturePool* pool = CTexturePool::getInstance();
    if (image->getImageStream() != NULL) {
        CCacheTexture* current = pass->getTexture(F::SAM_TEXTURE);
        // The stream is uploaded again only when it is dirty, when there is no texture yet, or
        // when the texture is outside the current group.
        if (!image->isImageStreamDirty() && current != NULL && current->isInCurrentGroup()) {
            return;
        }
        CCacheTexture* texture = pool->getTexture(image);
        if (texture != NULL) {
            texture->fillTexture(image->getImageStream());
        }
        image->setImageStreamDirty(false);
        pass->setTexture(texture, F::SAM_TEXTURE);
        return;
    }
    CCacheTexture* held = pass->getTexture(F::SAM_TEXTURE);
    // A texture of another session's context (a session made again) is fetched anew.
    if (held != NULL && held->getCacheName() == CTexturePool::getTextureName(image->getImageName()) && !held->isChanged() &&
        held->isInCurrentGroup()) {
        return;
    }
    pass->setTexture(pool->getTexture(image->getImageName(), image->getPackageIndex()), F::SAM_TEXTURE);
}

void CRenderImageCacheData::flush(CRenderImage* image)
{
    // A new size needs no step of its own, since flushRenderData works out the rectangles on each
    // flush.
    m_bSize = false;
    if (hasExtraEffect(image)) {
        // Changing between material and effect sets m_bContent, because the new object's pass has
        // not been given the texture yet.
        if (m_material.getRaw() != NULL) {
            m_material.free();
            m_bContent = true;
        }
        if (m_effect.getRaw() == NULL) {
            m_effect = new CRDEffect;
            if (m_effect.getRaw() != NULL) {
                // The effect's program takes an alpha value, and the effect carries the world
                // matrix; this is how the group's opacity, scale and turn reach the image.
                m_effect->setPass(CRenderPassFactory::createRenderPass(CProgramFactory::PT_IMAGE_ALPHA).getRaw());
            }
            m_bContent = true;
        }
    } else {
        if (m_effect.getRaw() != NULL) {
            m_effect.free();
            m_bContent = true;
        }
        if (m_material.getRaw() == NULL) {
            m_material = new CRDMaterial;
            if (m_material.getRaw() != NULL) {
                m_material->setPass(CRenderPassFactory::createRenderPass(CProgramFactory::PT_TEXTURE).getRaw());
            }
            m_bContent = true;
        }
    }
    CRenderObject* object = getRenderData();
    // Texture work is skipped unless the content changed. The branch after it lets new stream
    // pixels through even when m_bContent is not set.
    if (m_bContent && object != NULL) {
        settleTexture(image, object->getPass());
        m_bContent = false;
    } else if (object != NULL && image->getImageStream() != NULL && image->isImageStreamDirty()) {
        settleTexture(image, object->getPass());
    }
    flushRenderData(image);
    m_bMerge = false;
}

void CRenderImageCacheData::flushRenderData(CRenderImage* image)
{
    // Copied first, ahead of the early returns, so isEmpty knows the background even when there is
    // no picture.
    m_uiBackground = image->getBackgroundColor();
    CRDMaterial* material = m_material.getRaw();
    CRDEffect* effect = m_effect.getRaw();
    CRenderData* object = material != NULL ? static_cast<CRenderData*>(material) : effect;
    if (object == NULL) {
        return;
    }
    CCacheTexture* texture = object->getPass() != NULL ? object->getPass()->getTexture(F::SAM_TEXTURE) : NULL;
    // Zeroes position and UV, so the object does not keep the rectangle of an earlier picture.
    if (texture == NULL) {
        object->setPosition(0, 0, 0, 0);
        object->setUV(0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    CRectangle box(image->getX(), image->getY(), image->getWidth(), image->getHeight());
    // Offsets count in this layout alone. They move the box itself, so the clipping below moves
    // with the picture.
    if (image->getLayout() == CRenderImage::LAYOUT_NATURAL) {
        box.setX(box.getX() + image->getOffsetX());
        box.setY(box.getY() + image->getOffsetY());
    }
    const CRectangle& source = image->getSourceRect();
    // A source rectangle with zero width or height means the whole texture.
    bool useSource = source.getWidth() != 0 && source.getHeight() != 0;
    int imageW = useSource ? toInt(source.getWidth()) : toInt(texture->getWidth());
    int imageH = useSource ? toInt(source.getHeight()) : toInt(texture->getHeight());
    CRectangle dest = CLayoutMisc::calcDestRect(box.getX(), box.getY(), toInt(box.getWidth()), toInt(box.getHeight()),
                                                imageW, imageH, image->getLayout());
    // The destination can reach beyond the box; only the shared part is shown, and its fraction
    // cuts the texture to match.
    CRectangle visible = box.intersect(dest);
    if (visible.isEmpty()) {
        object->setPosition(0, 0, 0, 0);
        object->setUV(0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    CRectangleF f = visibleFraction(visible, dest);
    CRectangleF uv = f;
    if (useSource) {
        float tw = static_cast<float>(texture->getWidth());
        float th = static_cast<float>(texture->getHeight());
        float sx = static_cast<float>(source.getX());
        float sy = static_cast<float>(source.getY());
        float sw = static_cast<float>(source.getWidth());
        float sh = static_cast<float>(source.getHeight());
        // Maps the fraction into the source part of the texture. With texture width 200, source x
        // 50 and width 100, f.x 0.25 and f.width 0.5, u is 75 / 200 = 0.375 and the right edge 125
        // / 200 = 0.625, so the width is 0.25.
        float u = (sx + f.getX() * sw) / tw;
        float v = (sy + f.getY() * sh) / th;
        uv.set(u, v, (sx + sw * (f.getX() + f.getWidth())) / tw - u, (sy + sh * (f.getY() + f.getHeight())) / th - v);
    }
    object->setPosition(visible);
    object->setUV(uv);
    // The cast below relies on flush, which keeps an effect only when hasExtraEffect has found a
    // group as parent.
    if (effect != NULL && object == effect) {
        const CRenderGroup* group = static_cast<const CRenderGroup*>(image->getParent());
        // Opacity is capped at 255 before it becomes a fraction: 51 gives 0.2 and 300 gives 1.0.
        effect->getPass()->setParam(F::UNI_ALPHA, static_cast<float>(group->getOpacity() > 255 ? 255 : group->getOpacity()) / 255.0f);
        // Starts from the present flag, so an image once shown in perspective stays so after its
        // turn returns to 0.
        bool perspective = effect->isPerspective();
        C3DMatrix4* world = groupTransform(group, perspective);
        effect->setWorldMatrix(world);
        effect->setPerspective(perspective);
    }
}

// --- canvas ---

CRenderCanvasCacheData::CRenderCanvasCacheData() : CGLCacheData(SIZE_AND_CONTENT)
{
    m_effect = new CRDEffect;
    if (m_effect.getRaw() != NULL) {
        m_effect->setPass(CRenderPassFactory::createRenderPass(CProgramFactory::PT_TEXTURE).getRaw());
    }
}

bool CRenderCanvasCacheData::isEmpty(CRenderCanvas*) const
{
    return m_effect.getRaw() == NULL || m_effect->getPass() == NULL || m_effect->getPass()->getTexture(F::SAM_TEXTURE) == NULL;
}

// The size step must come before the content step, which draws into the bitmap made there. The
// bitmap keeps earlier strokes between flushes, and the texture is its uploaded copy.
void CRenderCanvasCacheData::flush(CRenderCanvas* canvas)
{
    CRenderPass* pass = m_effect.getRaw() != NULL ? m_effect->getPass() : NULL;
    if (m_bSize) {
        m_bitmap.destroyDIB();
        m_bitmap.createDIB(canvas->getWidth(), canvas->getHeight(), 0u);
        m_texture = CTexturePool::getInstance()->getTexture(&m_bitmap, CCacheTexture::FORMAT_RGBA);
        if (pass != NULL) {
            pass->setTexture(m_texture.getRaw(), F::SAM_TEXTURE);
        }
        m_bSize = false;
    }
    if (m_bContent) {
        // The clear comes before the pending elements, as it would otherwise wipe what they have
        // just drawn.
        if (canvas->needClear()) {
            m_bitmap.setColor(0u);
            canvas->resetClear();
        }
        for (unsigned int e = 0; e < canvas->getElementCount(); ++e) {
            CRenderCanvasElement* element = canvas->getElement(e);
            // Elements already drawn are in the bitmap's pixels, so only the pending ones are
            // added.
            if (element == NULL || !element->isPending()) {
                continue;
            }
            if (element->getType() == CRenderCanvasElement::TYPE_POLYLINE) {
                const Array2<CPoint>& points = element->getPoints();
                // Writing p + 1 on the left avoids count - 1, which would wrap for an empty list.
                // Three points give two lines, and a single point gives none.
                for (unsigned int p = 0; p + 1 < points.getCount(); ++p) {
                    CPoint a = points.getItem(p);
                    CPoint b = points.getItem(p + 1);
                    m_bitmap.drawLine(a.x, a.y, b.x, b.y, element->getColor(), element->isDashed());
                }
            } else if (element->getType() == CRenderCanvasElement::TYPE_SECTOR) {
                m_bitmap.fillSolidFan(element->getCenterX(), element->getCenterY(), element->getRadius(),
                                      element->getStartAngle(), element->getEndAngle(), element->getColor());
            }
            element->setPending(false);
        }
        // One upload of the whole bitmap follows the loop, however many elements were drawn.
        if (m_texture.getRaw() != NULL && !m_bitmap.isEmpty()) {
            m_texture->fillTexture(m_bitmap.getData());
        }
        m_bContent = false;
    }
    flushRenderData(canvas);
    m_bMerge = false;
}

// Takes the position afresh on each flush, so a canvas that merely moved needs no redrawing.
// Without a texture the rectangle is set to zero.
void CRenderCanvasCacheData::flushRenderData(CRenderCanvas* canvas)
{
    if (m_effect.getRaw() == NULL) {
        return;
    }
    if (!isEmpty(canvas)) {
        m_effect->setPosition(canvas->getX(), canvas->getY(), canvas->getWidth(), canvas->getHeight());
        m_effect->setUV(0.0f, 0.0f, 1.0f, 1.0f);
    } else {
        m_effect->setPosition(0, 0, 0, 0);
        m_effect->setUV(0.0f, 0.0f, 0.0f, 0.0f);
    }
}

// --- group ---

CRenderGroupCacheData::CRenderGroupCacheData()
    : CGLCacheData(SIZE_ONLY), m_bCacheValid(false), m_bTransformOnTarget(false)
{
    m_bFilter = true;
    m_result = new CRDEffect;
    if (m_result.getRaw() != NULL) {
        m_result->setPass(CRenderPassFactory::createRenderPass(CProgramFactory::PT_TEXTURE_ALPHA).getRaw());
    }
}

// Prepares the group's off-screen renderer: made on first use, later just given the group's
// present rectangle. The group data keeps ownership of the pointer returned.
C2DRenderer* CRenderGroupCacheData::flushRenderer(CRenderGroup* group)
{
    if (m_renderer.getRaw() == NULL) {
        m_renderer = new C2DRenderer(group->getX(), group->getY(), group->getWidth(), group->getHeight(), true);
    } else {
        m_renderer->flushData(group->getX(), group->getY(), group->getWidth(), group->getHeight());
    }
    if (m_renderer.getRaw() == NULL) {
        return NULL;
    }
    // Content that is kept and still valid leaves both the picture and the render data in place;
    // otherwise the render data is emptied to be filled again.
    if (!(group->isKeepContent() && m_bCacheValid)) {
        // A target renders only when it holds objects: new content that draws nothing must not
        // leave the last picture behind.
        if (m_bContent) {
            m_renderer->clearRenderBuffer();
        }
        m_renderer->clearRenderData();
    }
    m_renderer->setBufferDirty();
    return m_renderer.getRaw();
}

// Refreshes how the group is shown, such as position, opacity and transform, from a picture that
// already exists, without touching the render data of its children.
void CRenderGroupCacheData::littleFlush(CRenderGroup* group)
{
    // The picture of the last pass; filters that did not run then (an empty group) keep older ones.
    if (m_shown.getRaw() != NULL) {
        flushRenderData(group, m_shown.getRaw());
        return;
    }
    C2DRenderer* shown = m_renderer.getRaw();
    // Searches from the last filter back, as later filters hold the further worked picture. The
    // test lowers i before the body runs, so three filters give 2, 1, 0 and the unsigned index
    // cannot wrap inside the loop. With no filter output, the group's own renderer stays chosen.
    for (unsigned int i = m_filters.getCount(); i-- > 0;) {
        CBaseFilter* filter = m_filters.getItem(i).getRaw();
        if (filter != NULL && filter->getRenderer() != NULL) {
            shown = filter->getRenderer();
            break;
        }
    }
    flushRenderData(group, shown);
}

void CRenderGroupCacheData::flushRenderData(CRenderGroup* group, C2DRenderer* renderer)
{
    // The effect that shows the group, made now when it could not be made before.
    if (m_result.getRaw() == NULL) {
        m_result = new CRDEffect;
    }
    if (m_result.getRaw() != NULL && m_result->getPass() == NULL) {
        m_result->setPass(CRenderPassFactory::createRenderPass(CProgramFactory::PT_TEXTURE_ALPHA).getRaw());
    }
    CRDEffect* result = m_result.getRaw();
    // The renderer can be null here when littleFlush runs before anything has been rendered; the
    // result then keeps its earlier values.
    if (group == NULL || result == NULL || renderer == NULL || result->getPass() == NULL) {
        return;
    }
    renderer->setBufferDirty();
    CRenderPass* pass = result->getPass();
    pass->setTexture(renderer->getRTColorBuffer(), F::SAM_TEXTURE);
    pass->setParam(F::UNI_ALPHA, static_cast<float>(group->getOpacity() > 255 ? 255 : group->getOpacity()) / 255.0f);
    // Size comes from the target and not from the group, so the texture is shown at its own size
    // from the group's corner.
    CTextureTarget* target = renderer->getRenderTarget();
    unsigned int w = target != NULL ? target->getWidth() : 0;
    unsigned int h = target != NULL ? target->getHeight() : 0;
    result->setPosition(group->getX(), group->getY(), w, h);
    // Target textures hold screen rows bottom-up.
    result->setUV(0.0f, 1.0f, 1.0f, -1.0f);
    // Unlike the flag for an image, this starts at false; the earlier value is joined in at the
    // end.
    bool perspective = false;
    // With this flag a default matrix replaces the group's own, so scale and turn are not applied
    // at this step.
    if (m_bTransformOnTarget) {
        result->setWorldMatrix(new C3DMatrix4);
    } else {
        result->setWorldMatrix(groupTransform(group, perspective));
    }
    // A turn about x or y once seen keeps the perspective projection.
    result->setPerspective(perspective || result->isPerspective());
}

} // namespace Tavrel
