// CCacheGlyph: rendering one glyph into an 8-bit coverage bitmap and freeing it again.
#include "graphics/font/CCacheGlyph.h"

#include <cstring>

#include FT_OUTLINE_H
#include FT_BITMAP_H

#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/resource/CKernelTrace.h"

namespace Tavrel {

namespace {
const unsigned int kTraceBitmapLoaded = 12;
const unsigned int kTraceBitmapFreed = 13;
} // namespace

CCacheGlyph::CCacheGlyph(CFontFace* face, wchar_t character, unsigned int style)
    : m_face(face), m_cCharacter(character), m_uiStyle(style)
{
    // The empty bitmap must be in place before loadBitmap, which takes a non-NULL buffer for a
    // loaded glyph and returns. The zeroed metrics are what readers see when loading fails early.
    FT_Bitmap_Init(&m_bitmap);
    std::memset(&m_metrics, 0, sizeof(m_metrics));
    loadBitmap();
}

CCacheGlyph::~CCacheGlyph()
{
    // The buffer goes first: freeing it needs the FreeType library, which is reached through
    // m_face.
    freeBitmap();
    m_face.free();
}

void CCacheGlyph::loadBitmap()
{
    if (m_bitmap.buffer != NULL) {
        return;
    }
    CFontFace* face = m_face.getRaw();
    FT_Face ftFace = face != NULL ? face->getFace() : NULL;
    FT_Library library = face != NULL ? face->getLibrary() : NULL;
    if (ftFace == NULL || library == NULL) {
        return;
    }
    const RenderInfo& render = CConfigParser::getInstance()->getRenderInfo();
    // The cast through unsigned int keeps a negative wchar_t from being sign-extended into a wider
    // FT_ULong. A character the font lacks gives index 0, which loads the font's missing-glyph
    // shape rather than failing.
    FT_UInt index = FT_Get_Char_Index(ftFace, static_cast<FT_ULong>(static_cast<unsigned int>(m_cCharacter)));
    if (FT_Load_Glyph(ftFace, index, render.noAutoHint ? FT_LOAD_NO_AUTOHINT : FT_LOAD_DEFAULT) != 0) {
        return;
    }
    FT_GlyphSlot slot = ftFace->glyph;
    // Shear and emboldening work on outlines only, so a glyph that comes as an embedded bitmap
    // looks the same in every style.
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Sheared first, emboldened second.
        if ((m_uiStyle & STYLE_ITALIC) != 0) {
            FT_Matrix shear;
            shear.xx = 0x10000;
            // Matrix entries are 16.16 fixed point: 0x4CCC is 19660, and 19660 / 65536 is just
            // under 0.3. A point 10 pixels above the baseline moves about 3 pixels to the right,
            // and one on the baseline stays put.
            shear.xy = 0x4CCC;  // x += 0.3 y
            shear.yx = 0;
            shear.yy = 0x10000;
            FT_Outline_Transform(&slot->outline, &shear);
        }
        if ((m_uiStyle & STYLE_BOLD) != 0) {
            // The strength is in 26.6 units, so 64 is one pixel whatever the size of the face.
            FT_Outline_Embolden(&slot->outline, 64);
        }
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        return;
    }
    // The slot belongs to the face and the next FT_Load_Glyph overwrites it, so the metrics are
    // copied. The advance keeps this value; size and bearings are replaced below once the coverage
    // is stored.
    m_metrics = slot->metrics;
    if (!storeCoverage(library, slot->bitmap)) {
        return;
    }
    // Taken from the rendered bitmap, so that they match the stored pixels, slant and boldness
    // included. A bitmap 9 pixels wide gives 576, and a left offset of -1 gives -64.
    m_metrics.width = static_cast<FT_Pos>(m_bitmap.width) * 64;
    m_metrics.height = static_cast<FT_Pos>(m_bitmap.rows) * 64;
    m_metrics.horiBearingX = static_cast<FT_Pos>(slot->bitmap_left) * 64;
    m_metrics.horiBearingY = static_cast<FT_Pos>(slot->bitmap_top) * 64;
    CKernelTrace::emitEvent(kTraceBitmapLoaded, reinterpret_cast<uintptr_t>(this));
}

bool CCacheGlyph::storeCoverage(FT_Library library, const FT_Bitmap& source)
{
    FT_Bitmap_Init(&m_bitmap);
    // A bitmap already in the stored form, 256 levels with no padding or upside-down rows, is
    // copied as it is.
    if (source.pixel_mode == FT_PIXEL_MODE_GRAY && source.num_grays == 256 &&
        source.pitch == static_cast<int>(source.width)) {
        if (FT_Bitmap_Copy(library, &source, &m_bitmap) != 0) {
            // Back to a NULL buffer, which loadBitmap reads as not loaded, so a later call tries
            // again.
            FT_Bitmap_Init(&m_bitmap);
            return false;
        }
        return true;
    }
    // Embedded mono or grey-level strikes and colour bitmaps: one byte a pixel, pitch = width,
    // then the levels spread over 0..255, so every reader can take width bytes a row as coverage.
    if (FT_Bitmap_Convert(library, &source, &m_bitmap, 1) != 0) {
        FT_Bitmap_Done(library, &m_bitmap);
        FT_Bitmap_Init(&m_bitmap);
        return false;
    }
    // The top level must become 255. With 2 levels, 1 becomes 255; with 16 levels, 7 becomes 7 *
    // 255 / 15 = 119 and 15 becomes 255.
    unsigned int levels = m_bitmap.num_grays;
    if (levels > 1 && levels != 256 && m_bitmap.buffer != NULL) {
        size_t bytes = static_cast<size_t>(m_bitmap.rows) * static_cast<size_t>(m_bitmap.pitch);
        for (size_t i = 0; i < bytes; ++i) {
            unsigned int value = m_bitmap.buffer[i];
            m_bitmap.buffer[i] = static_cast<unsigned char>(value >= levels - 1 ? 255 : value * 255 / (levels - 1));
        }
    }
    m_bitmap.num_grays = 256;
    m_bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    return true;
}

void CCacheGlyph::freeBitmap()
{
    if (m_bitmap.buffer != NULL) {
        CFontFace* face = m_face.getRaw();
        FT_Library library = face != NULL ? face->getLibrary() : NULL;
        // FT_Bitmap_Done clears the whole structure, so the copy brings width, rows and pitch
        // back; only the buffer is then set to NULL.
        FT_Bitmap kept = m_bitmap;
        if (library != NULL) {
            FT_Bitmap_Done(library, &m_bitmap);
        }
        m_bitmap = kept;
        m_bitmap.buffer = NULL;
    }
    // Sent on each call, even when no buffer was held, so these events can outnumber the loaded
    // ones.
    CKernelTrace::emitEvent(kTraceBitmapFreed, reinterpret_cast<uintptr_t>(this));
}

} // namespace Tavrel
