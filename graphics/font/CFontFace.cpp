// CFontFace: opening a registered font at a pixel size, the glyph cache and kerning.
#include "graphics/font/CFontFace.h"

#include "graphics/font/CCacheGlyph.h"
#include "graphics/font/CFontPool.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/resource/CFontParser.h"

namespace Tavrel {

namespace {

// A percent scale of 0 or 100 is unscaled.
bool isUnscaled(unsigned int percent)
{
    return percent == 0 || percent == 100;
}

// scale * size * 64 truncated, kept inside FreeType's 26.6 range.
FT_F26Dot6 scaledCharSize(unsigned int percent, unsigned int size)
{
    double scale = isUnscaled(percent) ? 1.0 : percent / 100.0;
    double value = scale * size * 64.0;
    if (value >= 2147483647.0) {
        return 0x7FFFFFFF;
    }
    return static_cast<FT_F26Dot6>(static_cast<unsigned int>(value));
}

} // namespace

CFontFace::CFontFace(const String& name, unsigned int size)
    : m_library(CFontPool::getInstance()->getLibraryHolder()), m_face(NULL), m_strName(name), m_uiSize(size)
{
    const RenderInfo& render = CConfigParser::getInstance()->getRenderInfo();
    m_glyphCache.setCapacity(render.glyphCacheCapacity);
    m_glyphCache.setTwoLevel(false);

    FT_Library library = getLibrary();
    if (library == NULL) {
        return;
    }
    const CFontParser::tagFontInfo* info = CFontParser::getInstance()->getFontByName(name);
    if (info == NULL) {
        return;
    }
    // A path that does not fit is refused, never cut: a cut path may name another file.
    char path[MAX_PATH_BYTES];
    if (!info->path.convertToMBCS(path, sizeof(path))) {
        CLog::error2(L"RenderEngine", L"CFontFace::CFontFace: Font file path too long: %ls", info->path.getBuffer());
        return;
    }
    FT_Face face = NULL;
    if (FT_New_Face(library, path, info->faceIndex, &face) != 0 || face == NULL) {
        CLog::error2(L"RenderEngine", L"CFontFace::CFontFace: Fail to load font library file: %ls",
                     info->path.getBuffer());
        return;
    }
    FT_Error error;
    if (isUnscaled(render.fontWidthScale) && isUnscaled(render.fontHeightScale)) {
        error = FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size) * 64, 0, 0);
    } else {
        error = FT_Set_Char_Size(face, scaledCharSize(render.fontWidthScale, size),
                                 scaledCharSize(render.fontHeightScale, size), 0, 0);
    }
    if (error != 0) {
        CLog::error2(L"RenderEngine", L"CFontFace::CFontFace: Fail to set size %u of font file: %ls", size,
                     info->path.getBuffer());
        FT_Done_Face(face);
        return;
    }
    m_face = face;
}

CFontFace::~CFontFace()
{
    // Every glyph holds the face, so none is cached any more.
    m_lastGlyph.free();
    m_glyphCache.getLevelOne().clear();
    m_glyphCache.getLevelTwo().clear();
    if (m_face != NULL) {
        FT_Done_Face(m_face);
        m_face = NULL;
    }
    m_library.free();
}

FT_Library CFontFace::getLibrary() const
{
    CFontLibrary* library = m_library.getRaw();
    return library != NULL ? library->getLibrary() : NULL;
}

CCacheGlyph* CFontFace::getGlyph(wchar_t character, unsigned int style)
{
    if (m_face == NULL) {
        return NULL;
    }
    tagCacheGlyphKey key(character, style);
    // The hit path of getCacheObject (two-level is off here) without copying the reference.
    CCacheGlyph* cached = m_glyphCache.getLevelOne().getValueByKey(key).getRaw();
    if (cached != NULL) {
        cached->addUseCount();
        return cached;
    }
    return addGlyph(key);
}

CCacheGlyph* CFontFace::addGlyph(const tagCacheGlyphKey& key)
{
    CCacheGlyph* glyph = new CCacheGlyph(this, key.character, key.style);
    if (glyph == NULL) {
        return NULL;
    }
    ObjectPtr<CCacheGlyph> held(glyph);
    if (m_glyphCache.getCapacity() != 0) {
        m_glyphCache.addCacheObject(key, glyph);
    }
    // The borrowed pointer must stay valid after return: when the cache keeps nothing (capacity
    // 0, or the entry could not be stored), the face keeps this glyph until the next one.
    if (m_glyphCache.getLevelOne().getValueByKey(key).getRaw() != glyph) {
        m_lastGlyph = held;
    }
    return glyph;
}

int CFontFace::getKerning(unsigned int leftIndex, unsigned int rightIndex)
{
    if (m_face == NULL || !FT_HAS_KERNING(m_face) || leftIndex == 0 || rightIndex == 0) {
        return 0;
    }
    FT_Vector delta;
    if (FT_Get_Kerning(m_face, leftIndex, rightIndex, FT_KERNING_DEFAULT, &delta) != 0) {
        return 0;
    }
    return static_cast<int>(delta.x);
}

void CFontFace::clear()
{
    // The glyphs released here may hold the last references to this face.
    ObjectPtr<CFontFace> self(this);
    m_lastGlyph.free();
    m_glyphCache.getLevelOne().clear();
    m_glyphCache.getLevelTwo().clear();
}

} // namespace Tavrel
