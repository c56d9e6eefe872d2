// CCacheGlyph and the glyph cache: bitmaps and metrics as FreeType renders them, the style order
// (sheared, then emboldened), 8-bit coverage from a mono bitmap font, eviction, capacity 0, freeing
// and reloading with their traces, and FreeType outliving the pool while glyphs are held.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/font/CCacheGlyph.h"
#include "graphics/font/CFontFace.h"
#include "graphics/font/CFontPool.h"
#include "platform/framework/resource/CKernelTrace.h"
#include "tests/graphics/font/FontFixtures.h"

#include FT_OUTLINE_H

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// Glyphs obtained through CFontFace::getGlyph are compared with the same characters rendered from
// this file by a separate FreeType library, so kSans has to resolve to this very font. The cache
// tests look at level one of the face's cache and count live CCacheGlyph objects to see what was
// evicted or kept. getGlyph hands out plain pointers, so a test that needs a glyph beyond later
// requests holds it in an ObjectPtr.
const char* const kSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The same glyph rendered by FreeType directly, style applied in the given order.
struct Reference {
    // The zero defaults remain when FreeType or the font file cannot be opened, and the comparison
    // with a real glyph then fails instead of passing by chance.
    unsigned int width = 0, rows = 0;
    int left = 0, top = 0;
    long advance = 0;
    std::vector<unsigned char> pixels;
};

// Opens and closes its own library and face on each call, so no state is shared with the pool
// under test. Bit 0 of style emboldens and bit 1 shears; emboldenFirst matters only for style 3,
// where both apply.
Reference renderReference(wchar_t c, unsigned int size, unsigned int style, bool emboldenFirst)
{
    Reference ref;
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0) {
        return ref;
    }
    if (FT_New_Face(library, kSansFile, 0, &face) == 0) {
        // Sizes are in 1/64 point. Width 0 means the same as the height and resolution 0 means 72
        // dpi, where a point is a pixel: size 32 is passed as 2048 and gives 32 pixels per em.
        FT_Set_Char_Size(face, 0, size * 64, 0, 0);
        FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_DEFAULT);
        // Values are 16.16 fixed point: 0x10000 is 1 and 0x4CCC is about 0.3, so a point 10 pixels
        // above the baseline moves 3 pixels to the right while its height stays.
        FT_Matrix shear = {0x10000, 0x4CCC, 0, 0x10000};
        if (emboldenFirst && (style & 1)) {
            // The strength is in 1/64 pixel, so 64 thickens the outline by one pixel.
            FT_Outline_Embolden(&face->glyph->outline, 64);
        }
        if (style & 2) {
            FT_Outline_Transform(&face->glyph->outline, &shear);
        }
        if (!emboldenFirst && (style & 1)) {
            FT_Outline_Embolden(&face->glyph->outline, 64);
        }
        // Rendering turns the outline into a bitmap, so both style steps have to come before it.
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
        const FT_Bitmap& b = face->glyph->bitmap;
        ref.width = b.width;
        ref.rows = b.rows;
        ref.left = face->glyph->bitmap_left;
        ref.top = face->glyph->bitmap_top;
        ref.advance = face->glyph->metrics.horiAdvance;
        for (unsigned int y = 0; y < b.rows; ++y) {
            // Copies width bytes but steps by pitch, which drops any padding and gives the same
            // tight layout as pixelsOf.
            ref.pixels.insert(ref.pixels.end(), b.buffer + y * b.pitch, b.buffer + y * b.pitch + b.width);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return ref;
}

// Reads the buffer as one block of rows * width bytes, which is right only while pitch equals
// width; the first glyph test checks that. A freed bitmap gives an empty vector.
std::vector<unsigned char> pixelsOf(const CCacheGlyph* glyph)
{
    const FT_Bitmap& b = glyph->m_bitmap;
    if (b.buffer == NULL) {
        return std::vector<unsigned char>();
    }
    return std::vector<unsigned char>(b.buffer, b.buffer + static_cast<size_t>(b.rows) * b.width);
}

typedef FontTest GlyphTest;

TEST_F(GlyphTest, BitmapAndMetricsAreFreeTypesWithTheBitmapSizes)
{
    CFontFace* face = pool()->getFontFace(kSans, 32);
    ASSERT_NE(nullptr, face);
    // Covers a plain capital, two letters that reach below the baseline, and Arabic and Hebrew
    // characters, among them a ligature with a code of its own.
    const wchar_t chars[] = {L'A', L'g', L'j', 0x0627, 0x05D0, 0xFEFB};
    for (wchar_t c : chars) {
        CCacheGlyph* glyph = face->getGlyph(c, 0);
        ASSERT_NE(nullptr, glyph);
        Reference ref = renderReference(c, 32, 0, false);
        const FT_Bitmap& b = glyph->m_bitmap;
        EXPECT_EQ(ref.width, b.width) << int(c);
        EXPECT_EQ(ref.rows, b.rows) << int(c);
        EXPECT_EQ(static_cast<int>(b.width), b.pitch) << int(c);
        EXPECT_EQ(FT_PIXEL_MODE_GRAY, b.pixel_mode);
        // Size and bearings are expected from the finished bitmap, in 1/64 pixel: a bitmap 20
        // pixels wide has a metric width of 1280. The advance below is FreeType's own value
        // instead.
        EXPECT_EQ(static_cast<FT_Pos>(b.width) * 64, glyph->m_metrics.width) << int(c);
        EXPECT_EQ(static_cast<FT_Pos>(b.rows) * 64, glyph->m_metrics.height) << int(c);
        EXPECT_EQ(ref.left * 64, glyph->m_metrics.horiBearingX) << int(c);
        EXPECT_EQ(ref.top * 64, glyph->m_metrics.horiBearingY) << int(c);
        EXPECT_EQ(ref.advance, glyph->m_metrics.horiAdvance) << int(c);
        EXPECT_EQ(ref.pixels, pixelsOf(glyph)) << int(c);
        EXPECT_EQ(c, glyph->getCharacter());
        EXPECT_EQ(face, glyph->getFontFace());
    }
}

TEST_F(GlyphTest, StylesAreShearedFirstAndEmboldenedSecond)
{
    CFontFace* face = pool()->getFontFace(kSans, 32);
    ASSERT_NE(nullptr, face);
    const unsigned int plainWidth = face->getGlyph(L'H', 0)->m_bitmap.width;
    for (unsigned int style = 0; style < 4; ++style) {
        CCacheGlyph* glyph = face->getGlyph(L'H', style);
        ASSERT_NE(nullptr, glyph);
        Reference ref = renderReference(L'H', 32, style, false);
        EXPECT_EQ(ref.width, glyph->m_bitmap.width) << style;
        EXPECT_EQ(ref.pixels, pixelsOf(glyph)) << style;
        if (style != 0) {
            // Shearing and emboldening each widen the letter, so a style that was silently ignored
            // would be caught here.
            EXPECT_GT(glyph->m_bitmap.width, plainWidth) << style;
        }
    }
    // The other order gives another picture, so the comparison above tells the two apart.
    EXPECT_NE(renderReference(L'H', 32, 3, true).pixels, pixelsOf(face->getGlyph(L'H', 3)));
}

TEST_F(GlyphTest, MissingCharacterLoadsTheEmptyGlyphAndIsCached)
{
    CFontFace* face = pool()->getFontFace(kSans, 20);
    ASSERT_NE(nullptr, face);
    // Precondition of the test: the font must have no glyph for this character, or the missing
    // glyph would not be exercised.
    ASSERT_EQ(0u, FT_Get_Char_Index(face->getFace(), 0x10FFFD));
    CCacheGlyph* glyph = face->getGlyph(0x10FFFD, 0);
    ASSERT_NE(nullptr, glyph);
    EXPECT_NE(nullptr, glyph->m_bitmap.buffer);
    EXPECT_GT(glyph->m_metrics.horiAdvance, 0);
    // The entry is kept under the character asked for, not under glyph index 0, so a second
    // request is a hit and the cache still counts one.
    EXPECT_EQ(glyph, face->getGlyph(0x10FFFD, 0));
    EXPECT_EQ(1u, face->getGlyphCache().getLevelOne().getCount());
}

TEST_F(GlyphTest, MonoBitmapFontBecomesEightBitCoverage)
{
    ScratchFolder folder;
    std::string path = folder.file("mono.bdf");
    ASSERT_TRUE(writeBdfFont(path, true));
    ASSERT_TRUE(CFontParser::getInstance()->addFont(L"Bitmap", String::convertFromMBCS(path.c_str()), 0, STRING_NULL));
    CFontFace* face = pool()->getFontFace(L"Bitmap", 16);
    ASSERT_NE(nullptr, face);
    CCacheGlyph* glyph = face->getGlyph(L'A', 0);
    ASSERT_NE(nullptr, glyph);
    const FT_Bitmap& b = glyph->m_bitmap;
    ASSERT_NE(nullptr, b.buffer);
    ASSERT_EQ(8u, b.width);
    ASSERT_EQ(16u, b.rows);
    // A mono bitmap packs eight pixels into a byte; the glyph must hold one byte a pixel, so a row
    // of 8 pixels takes 8 bytes.
    EXPECT_EQ(8, b.pitch);
    EXPECT_EQ(FT_PIXEL_MODE_GRAY, b.pixel_mode);
    EXPECT_EQ(256, b.num_grays);
    for (unsigned int y = 0; y < 16; ++y) {
        for (unsigned int x = 0; x < 8; ++x) {
            // Bit 7 is the leftmost pixel. Row 1 is 0x18, binary 00011000, so pixels 3 and 4 are
            // 255 and the rest of the row is 0.
            bool on = (bdfGlyphRows()[y] >> (7 - x)) & 1;
            EXPECT_EQ(on ? 255 : 0, b.buffer[y * 8 + x]) << x << "," << y;
        }
    }
    EXPECT_EQ(8 * 64, glyph->m_metrics.width);
    EXPECT_EQ(8 * 64, glyph->m_metrics.horiAdvance);
    // The box is 16 high and starts 4 below the baseline, so its top lies 12 pixels above it.
    EXPECT_EQ(12 * 64, glyph->m_metrics.horiBearingY);
    // Styles leave a bitmap glyph as it is.
    EXPECT_EQ(pixelsOf(glyph), pixelsOf(face->getGlyph(L'A', 3)));
}

TEST_F(GlyphTest, FullCacheEvictsTheLeastRecentlyUsed)
{
    render().glyphCacheCapacity = 3;
    CFontFace* face = pool()->getFontFace(kSans, 20);
    ASSERT_NE(nullptr, face);
    CFontFace::GlyphCache& cache = face->getGlyphCache();
    face->getGlyph(L'a', 0);
    face->getGlyph(L'b', 0);
    face->getGlyph(L'c', 0);
    face->getGlyph(L'd', 0);
    // Four glyphs went into three places, so a, the oldest, is gone from the cache, and the live
    // count below shows that it was destroyed too.
    EXPECT_EQ(3u, cache.getLevelOne().getCount());
    EXPECT_EQ(NULL, cache.getLevelOne().getValueByKey(CFontFace::tagCacheGlyphKey(L'a', 0)).getRaw());
    EXPECT_EQ(3, Memory::getLiveCount("CCacheGlyph"));

    // A hit renews b, so c is the oldest now.
    CCacheGlyph* b = face->getGlyph(L'b', 0);
    // From oldest to newest the order is now c, d, b, so adding e pushes out c and leaves b, which
    // order of insertion alone would have removed.
    face->getGlyph(L'e', 0);
    EXPECT_EQ(b, cache.getLevelOne().getValueByKey(CFontFace::tagCacheGlyphKey(L'b', 0)).getRaw());
    EXPECT_EQ(NULL, cache.getLevelOne().getValueByKey(CFontFace::tagCacheGlyphKey(L'c', 0)).getRaw());
    // Style is part of the key.
    EXPECT_NE(face->getGlyph(L'e', 0), face->getGlyph(L'e', 1));
}

TEST_F(GlyphTest, ZeroCapacityKeepsOnlyTheLatestGlyph)
{
    render().glyphCacheCapacity = 0;
    CFontFace* face = pool()->getFontFace(kSans, 20);
    ASSERT_NE(nullptr, face);
    CCacheGlyph* a = face->getGlyph(L'a', 0);
    ASSERT_NE(nullptr, a);
    EXPECT_GT(a->m_metrics.horiAdvance, 0);
    // Nothing enters the cache, yet one glyph stays alive: the face keeps the latest one, so the
    // pointer just returned remains usable until the next request.
    EXPECT_EQ(0u, face->getGlyphCache().getLevelOne().getCount());
    EXPECT_EQ(1, Memory::getLiveCount("CCacheGlyph"));
    {
        ObjectPtr<CCacheGlyph> held(face->getGlyph(L'b', 0));
        // The request for b replaced a as the latest glyph, and a was destroyed because nothing
        // else held it.
        EXPECT_EQ(1, Memory::getLiveCount("CCacheGlyph"));
        face->getGlyph(L'c', 0);
        // Here b lives through held and c as the latest glyph. When the block ends b goes, and
        // clear then drops c.
        EXPECT_EQ(2, Memory::getLiveCount("CCacheGlyph"));
    }
    face->clear();
    EXPECT_EQ(0, Memory::getLiveCount("CCacheGlyph"));
}

TEST_F(GlyphTest, FreedBitmapKeepsItsSizeAndReloads)
{
    CFontFace* face = pool()->getFontFace(kSans, 24);
    ASSERT_NE(nullptr, face);
    // Recording has to start before getGlyph, because the first load is one of the expected
    // events.
    CKernelTrace::startRecording();
    CCacheGlyph* glyph = face->getGlyph(L'W', 0);
    ASSERT_NE(nullptr, glyph);
    std::vector<unsigned char> before = pixelsOf(glyph);
    unsigned int width = glyph->m_bitmap.width;
    unsigned int rows = glyph->m_bitmap.rows;
    glyph->freeBitmap();
    EXPECT_EQ(NULL, glyph->m_bitmap.buffer);
    // Only the pixels go; width and rows stay readable while the buffer is NULL.
    EXPECT_EQ(width, glyph->m_bitmap.width);
    EXPECT_EQ(rows, glyph->m_bitmap.rows);
    // Repeating the free, and the load below, must do no harm: the pixels still have to equal the
    // first ones.
    glyph->freeBitmap();
    glyph->loadBitmap();
    glyph->loadBitmap();
    EXPECT_EQ(before, pixelsOf(glyph));
    std::vector<CKernelTrace::tagEvent> events = CKernelTrace::stopRecording();
    const uintptr_t address = reinterpret_cast<uintptr_t>(glyph);
    const unsigned int tags[] = {12, 13, 13, 12};
    // The load in getGlyph and the four calls above make five operations but four events, so one
    // repeated call leaves no trace. The order of the tags is compared as well.
    ASSERT_EQ(4u, events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(tags[i], events[i].tag) << i;
        EXPECT_EQ(address, events[i].value) << i;
    }
}

// A laid-out text keeps its glyphs after the pool is emptied and FreeType released: the library
// goes only with the last of them.
TEST_F(GlyphTest, FreeTypeOutlivesThePoolWhileGlyphsAreHeld)
{
    CFontFace* face = pool()->getFontFace(kSans, 24);
    ASSERT_NE(nullptr, face);
    ObjectPtr<CCacheGlyph> a(face->getGlyph(L'a', 0));
    ObjectPtr<CCacheGlyph> b(face->getGlyph(L'b', 2));
    std::vector<unsigned char> pixels = pixelsOf(a);
    pool()->unInitialize();
    EXPECT_EQ(NULL, pool()->getLibrary());
    // The pool has let go of its library and faces, but the two held glyphs keep their common face
    // alive, and through it the old library.
    EXPECT_EQ(1, Memory::getLiveCount("CFontLibrary"));
    EXPECT_EQ(1, Memory::getLiveCount("CFontFace"));
    EXPECT_EQ(pixels, pixelsOf(a));
    EXPECT_NE(nullptr, a->getFontFace()->getFace());

    // A new start makes a library of its own; the old glyphs still free and reload on theirs.
    pool()->initialize();
    // One library belongs to the restarted pool, the other to the face of the held glyphs.
    EXPECT_EQ(2, Memory::getLiveCount("CFontLibrary"));
    a->freeBitmap();
    a->loadBitmap();
    EXPECT_EQ(pixels, pixelsOf(a));
    a.free();
    // Releasing a changes nothing yet, since b still holds the same face. Only after b goes do the
    // face and the old library follow, which leaves the pool's new one.
    EXPECT_EQ(2, Memory::getLiveCount("CFontLibrary"));
    b.free();
    EXPECT_EQ(0, Memory::getLiveCount("CFontFace"));
    EXPECT_EQ(1, Memory::getLiveCount("CFontLibrary"));
}

} // namespace
