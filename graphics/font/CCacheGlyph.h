// CCacheGlyph: one rendered glyph (character and style) of a face: an 8-bit coverage bitmap with
// pitch = width, and its metrics in 26.6 units. The layout measures with it; the engines draw it.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include "graphics/common/ObjectPtr.h"
#include "graphics/font/CFontFace.h"
#include "platform/framework/resource/CacheObject.h"

namespace Tavrel {

class CCacheGlyph : public CacheObject {
public:
    enum EStyle : unsigned int { STYLE_BOLD = 1, STYLE_ITALIC = 2 };

    // Holds the face and loads the bitmap at once.
    CCacheGlyph(CFontFace* face, wchar_t character, unsigned int style);
    virtual ~CCacheGlyph();

    // Renders the glyph unless a buffer is held. Whatever FreeType produces (mono, gray levels,
    // colour) is stored as 8-bit coverage, 0..255, one byte a pixel, pitch = width.
    void loadBitmap();
    // Frees the buffer, keeping the sizes; the glyph stays usable and loadBitmap brings it back.
    void freeBitmap();

    CFontFace* getFontFace() const { return m_face.getRaw(); }
    wchar_t getCharacter() const { return m_cCharacter; }
    unsigned int getStyle() const { return m_uiStyle; }
    const FT_Bitmap& getBitmap() const { return m_bitmap; }
    const FT_Glyph_Metrics& getMetrics() const { return m_metrics; }

    TAVREL_DECLARE_ALLOCATOR("CCacheGlyph")

    // Read directly by the layout and the engines; buffer is NULL until loaded and after freeBitmap.
    FT_Bitmap m_bitmap;
    FT_Glyph_Metrics m_metrics;

private:
    CCacheGlyph(const CCacheGlyph&);
    CCacheGlyph& operator=(const CCacheGlyph&);

    ObjectPtr<CFontFace> m_face;
    wchar_t m_cCharacter;
    unsigned int m_uiStyle;

    // The slot's bitmap as 8-bit coverage into m_bitmap. False when it cannot be converted.
    bool storeCoverage(FT_Library library, const FT_Bitmap& source);
};

} // namespace Tavrel
