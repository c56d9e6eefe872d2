// CFontFace: one FreeType face at one pixel size, with its bounded cache of rendered glyphs.
// Kept by the font pool; glyphs and laid-out texts hold references to it.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include "graphics/common/CachePool.h"
#include "graphics/common/ObjectPtr.h"
#include "graphics/font/CFontLibrary.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CCacheGlyph;

class CFontFace : public Object {
public:
    // A glyph's key: character, then style. Its own comparator.
    struct tagCacheGlyphKey {
        tagCacheGlyphKey() : character(0), style(0) {}
        tagCacheGlyphKey(wchar_t c, unsigned int s) : character(c), style(s) {}
        wchar_t character;
        unsigned int style;

        bool isEqual(const tagCacheGlyphKey& a, const tagCacheGlyphKey& b) const
        {
            return a.character == b.character && a.style == b.style;
        }
        bool isLess(const tagCacheGlyphKey& a, const tagCacheGlyphKey& b) const
        {
            return a.character < b.character || (a.character == b.character && a.style < b.style);
        }
    };

    typedef CachePool<tagCacheGlyphKey, CCacheGlyph, tagCacheGlyphKey> GlyphCache;

    // Longest font file path, in bytes of its multibyte form with the terminator.
    static const unsigned int MAX_PATH_BYTES = 512;

    // Opens the registered font of name at size pixels with the pool's library; getFace() stays
    // NULL when that fails.
    CFontFace(const String& name, unsigned int size);
    virtual ~CFontFace();

    // Borrowed: the cache holds it. NULL without a face. A glyph whose loading failed is kept
    // too (its buffer stays NULL). With a cache capacity of 0 the face keeps only the latest
    // uncached glyph, until the next getGlyph or clear.
    CCacheGlyph* getGlyph(wchar_t character, unsigned int style);
    // 26.6 kerning between two glyph indices; 0 without kerning tables or for index 0.
    int getKerning(unsigned int leftIndex, unsigned int rightIndex);
    // Empties both levels of the glyph cache.
    void clear();

    FT_Face getFace() const { return m_face; }
    FT_Library getLibrary() const;
    const String& getName() const { return m_strName; }
    unsigned int getSize() const { return m_uiSize; }
    GlyphCache& getGlyphCache() { return m_glyphCache; }

    TAVREL_DECLARE_ALLOCATOR("CFontFace")

private:
    CFontFace(const CFontFace&);
    CFontFace& operator=(const CFontFace&);

    // The miss path of getGlyph, kept out of line so that a hit stays short.
    __attribute__((noinline)) CCacheGlyph* addGlyph(const tagCacheGlyphKey& key);

    ObjectPtr<CFontLibrary> m_library;  // outlives m_face
    FT_Face m_face;
    GlyphCache m_glyphCache;
    ObjectPtr<CCacheGlyph> m_lastGlyph;  // capacity 0 only
    String m_strName;
    unsigned int m_uiSize;
};

} // namespace Tavrel
