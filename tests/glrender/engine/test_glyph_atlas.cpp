// The glyph atlases: which cell size a glyph goes to, the character key field by field, the atlas
// side from its setting, where each cell lies, a full atlas starting over, atlases per session and
// an out-of-memory purge while an atlas makes its texture. Glyphs are made without a face: their
// bitmap sizes are set by hand and no coverage is uploaded.
#include "tests/glrender/engine/GLEngineFixture.h"

#include "glrender/CTexturePool.h"
#include "graphics/font/CCacheGlyph.h"
#include "platform/framework/base/CLog.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

class AtlasTest : public GLEngineTest {
protected:
    // Atlases made from now on use these settings.
    void settings(unsigned int side, unsigned int capacity)
    {
        RenderInfo& info = CConfigParser::getInstance()->getRenderInfo();
        info.glyphAtlasSize = side;
        info.glyphCacheCapacity = capacity;
        CTexturePool::getInstance()->clear();
    }
    ObjectPtr<CCacheGlyph> glyph(wchar_t character, unsigned int width, unsigned int rows, unsigned int style = 0)
    {
        ObjectPtr<CCacheGlyph> made(new CCacheGlyph(NULL, character, style));
        made->m_bitmap.width = width;
        made->m_bitmap.rows = rows;
        return made;
    }
    CCacheCharacter* cell(const ObjectPtr<CCacheGlyph>& g, unsigned int size, const wchar_t* font = L"Sans")
    {
        return CTexturePool::getInstance()->getTexture(String(font), size, g.getRaw());
    }
    // The texel a character's cell starts at.
    static unsigned int texelX(const CCacheCharacter* c) { return unsigned(c->getTextureRect().getX() * c->getTexture()->getWidth()); }
    static unsigned int texelY(const CCacheCharacter* c) { return unsigned(c->getTextureRect().getY() * c->getTexture()->getWidth()); }
};

enum ECarrier { BY_ROWS, BY_WIDTH, BY_SIZE };

TEST_F(AtlasTest, EachGlyphSizeGoesToItsCellOnBothSidesOfEveryBoundary)
{
    session(8, 8);
    // m (the largest of rows, width and font size) and the cell it needs; 0: no atlas, a texture
    // of its own whose side is the power of two at or above m.
    struct tagRow {
        unsigned int m;
        unsigned int cell;
        unsigned int ownSide;
    };
    std::vector<tagRow> rows = {{1, 16, 0}, {8, 16, 0}, {9, 16, 0}};
    for (unsigned int c = 16; c <= 256; c += 8) {
        rows.push_back({c, c, 0});
        rows.push_back({c + 1, c < 256 ? c + 8 : 0u, c < 256 ? 0u : 512u});
    }
    rows.push_back({300, 0, 512});
    rows.push_back({512, 0, 512});
    rows.push_back({513, 0, 1024});
    for (ECarrier carrier : {BY_ROWS, BY_WIDTH, BY_SIZE}) {
        for (const tagRow& r : rows) {
            settings(1024, 100000);
            unsigned int w = carrier == BY_WIDTH ? r.m : 1;
            unsigned int h = carrier == BY_ROWS ? r.m : 1;
            unsigned int size = carrier == BY_SIZE ? r.m : 1;
            ObjectPtr<CCacheGlyph> a = glyph(L'a', w, h);
            ObjectPtr<CCacheGlyph> b = glyph(L'b', w, h);
            ObjectPtr<CCacheCharacter> first(cell(a, size));
            ObjectPtr<CCacheCharacter> second(cell(b, size));
            ASSERT_NE(first.getRaw(), nullptr) << carrier << " m " << r.m;
            ASSERT_NE(second.getRaw(), nullptr) << carrier << " m " << r.m;
            ASSERT_NE(second->getTexture(), nullptr) << carrier << " m " << r.m;
            if (r.cell != 0) {
                // Cells run along the row: the second character starts one cell to the right.
                EXPECT_EQ(second->getTexture(), first->getTexture()) << carrier << " m " << r.m;
                EXPECT_EQ(second->getTexture()->getWidth(), 1024u) << carrier << " m " << r.m;
                EXPECT_EQ(texelX(second.getRaw()), r.cell) << carrier << " m " << r.m;
                EXPECT_EQ(texelY(second.getRaw()), 0u) << carrier << " m " << r.m;
            } else {
                EXPECT_NE(second->getTexture(), first->getTexture()) << carrier << " m " << r.m;
                EXPECT_EQ(second->getTexture()->getWidth(), r.ownSide) << carrier << " m " << r.m;
                EXPECT_EQ(second->getTexture()->getHeight(), r.ownSide) << carrier << " m " << r.m;
                EXPECT_EQ(texelX(second.getRaw()), 0u) << carrier << " m " << r.m;
            }
            EXPECT_FLOAT_EQ(second->getTextureRect().getWidth(), float(w) / float(second->getTexture()->getWidth()));
            EXPECT_FLOAT_EQ(second->getTextureRect().getHeight(), float(h) / float(second->getTexture()->getWidth()));
        }
    }
    // A 12-pixel glyph of size 12, and a 17 x 20 glyph of size 18.
    settings(1024, 100000);
    ObjectPtr<CCacheCharacter> twelve(cell(glyph(L'x', 12, 12), 12));
    ObjectPtr<CCacheCharacter> next(cell(glyph(L'y', 12, 12), 12));
    EXPECT_EQ(texelX(next.getRaw()), 16u);
    ObjectPtr<CCacheCharacter> wide(cell(glyph(L'x', 17, 20), 18));
    ObjectPtr<CCacheCharacter> wide2(cell(glyph(L'y', 17, 20), 18));
    EXPECT_EQ(texelX(wide2.getRaw()), 24u);
    EXPECT_EQ(CTexturePool::getInstance()->getAtlasCount(), 2u);
}

TEST_F(AtlasTest, NoSizeOrNoGlyphGivesNoCharacter)
{
    session(8, 8);
    settings(1024, 100);
    EXPECT_EQ(cell(glyph(L'a', 4, 4), 0), nullptr);
    EXPECT_EQ(CTexturePool::getInstance()->getTexture(String(L"Sans"), 12u, static_cast<CCacheGlyph*>(NULL)), nullptr);
    EXPECT_EQ(CTexturePool::getInstance()->getAtlasCount(), 0u);
}

TEST_F(AtlasTest, CharactersDifferingInOneKeyFieldTakeTwoCells)
{
    session(8, 8);
    settings(1024, 1000);
    // Font size 24 keeps every variant in the 24 atlas, whatever its bitmap size.
    const unsigned int size = 24;
    ObjectPtr<CCacheCharacter> base(cell(glyph(L'A', 10, 12, 0), size, L"F1"));
    ASSERT_NE(base.getRaw(), nullptr);
    EXPECT_EQ(cell(glyph(L'A', 10, 12, 0), size, L"F1"), base.getRaw());
    const struct {
        const char* name;
        wchar_t character;
        unsigned int width, rows, style;
        const wchar_t* font;
    } variants[] = {
        {"character", L'B', 10, 12, 0, L"F1"},
        {"bitmap width", L'A', 11, 12, 0, L"F1"},
        {"bitmap rows", L'A', 10, 13, 0, L"F1"},
        {"bold", L'A', 10, 12, CCacheGlyph::STYLE_BOLD, L"F1"},
        {"italic", L'A', 10, 12, CCacheGlyph::STYLE_ITALIC, L"F1"},
        {"font name", L'A', 10, 12, 0, L"F2"},
    };
    std::vector<ObjectPtr<CCacheCharacter>> held;
    for (const auto& v : variants) {
        ObjectPtr<CCacheCharacter> other(cell(glyph(v.character, v.width, v.rows, v.style), size, v.font));
        ASSERT_NE(other.getRaw(), nullptr) << v.name;
        EXPECT_NE(other.getRaw(), base.getRaw()) << v.name;
        EXPECT_NE(texelX(other.getRaw()), texelX(base.getRaw())) << v.name;
        held.push_back(other);
    }
    // Each is found again under its own key.
    for (size_t i = 0; i < held.size(); ++i) {
        const auto& v = variants[i];
        EXPECT_EQ(cell(glyph(v.character, v.width, v.rows, v.style), size, v.font), held[i].getRaw()) << v.name;
    }
    EXPECT_EQ(cell(glyph(L'A', 10, 12, 0), size, L"F1"), base.getRaw());
    EXPECT_EQ(CTexturePool::getInstance()->getAtlasCount(), 1u);
}

TEST_F(AtlasTest, ManyKeysMadeInAnyOrderAreEachFoundAgain)
{
    session(8, 8);
    settings(1024, 1000);
    // Keys that differ in every field, in an order that is not the key order, so the map's
    // ordering of each field is used.
    struct tagKey {
        wchar_t character;
        unsigned int width, rows, style;
        const wchar_t* font;
    };
    std::vector<tagKey> keys;
    const wchar_t* fonts[] = {L"Zeta", L"Alpha", L"Mid"};
    for (int i = 0; i < 60; ++i) {
        keys.push_back({wchar_t(L'z' - i % 5), unsigned(9 - i % 3), unsigned(4 + (i * 7) % 4), unsigned((i / 3) % 4), fonts[(i / 12) % 3]});
    }
    std::vector<ObjectPtr<CCacheCharacter>> made;
    for (const tagKey& k : keys) {
        made.push_back(ObjectPtr<CCacheCharacter>(cell(glyph(k.character, k.width, k.rows, k.style), 16, k.font)));
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        const tagKey& k = keys[i];
        EXPECT_EQ(cell(glyph(k.character, k.width, k.rows, k.style), 16, k.font), made[i].getRaw()) << i;
    }
}

TEST_F(AtlasTest, AtlasSideFollowsItsSettingAtTheEdges)
{
    session(8, 8);
    const struct {
        unsigned int setting, side;
    } cases[] = {{0, 256}, {300, 256}, {511, 256}, {512, 512}, {700, 512}, {1023, 512}, {1024, 1024}, {2000, 1024}, {0xFFFFFFFFu, 1024}};
    for (const auto& c : cases) {
        settings(c.setting, 100);
        ObjectPtr<CCacheCharacter> one(cell(glyph(L'a', 8, 8), 16));
        ASSERT_NE(one.getRaw(), nullptr) << c.setting;
        EXPECT_EQ(one->getTexture()->getWidth(), c.side) << c.setting;
        EXPECT_EQ(one->getTexture()->getHeight(), c.side) << c.setting;
        EXPECT_EQ(one->getTexture()->getFormat(), CCacheTexture::FORMAT_ALPHA) << c.setting;
    }
}

TEST_F(AtlasTest, CellsAndTexturesOfAnAtlasFollowSideCellAndCapacity)
{
    session(8, 8);
    const struct {
        unsigned int side, cell, capacity;
        unsigned int cellsPerTexture, textures;
    } cases[] = {
        {512, 32, 500, 256, 2},
        {512, 32, 256, 256, 1},
        {512, 32, 257, 256, 2},
        {512, 32, 1, 256, 1},
        {256, 24, 100, 100, 1},
        {256, 24, 101, 100, 2},
        {256, 256, 3, 1, 3},
        {1024, 16, 4096, 4096, 1},
        {1024, 16, 4097, 4096, 2},
        // No capacity, or no cell below 257: no atlas.
        {512, 32, 0, 0, 0},
        {512, 257, 100, 0, 0},
    };
    for (const auto& c : cases) {
        settings(c.side, c.capacity);
        ObjectPtr<CTextMap> atlas(new CTextMap(c.cell));
        EXPECT_EQ(atlas->getAtlasSide(), c.side) << c.side << " " << c.cell << " " << c.capacity;
        EXPECT_EQ(atlas->getCellSize(), c.textures == 0 ? 0u : c.cell) << c.side << " " << c.cell << " " << c.capacity;
        EXPECT_EQ(atlas->getCellsPerTexture(), c.cellsPerTexture) << c.side << " " << c.cell << " " << c.capacity;
        EXPECT_EQ(atlas->getTextureCount(), c.textures) << c.side << " " << c.cell << " " << c.capacity;
    }
}

TEST_F(AtlasTest, CellsFillRowByRowAndAFullAtlasStartsOver)
{
    session(8, 8);
    // Side 512, cells of 32: 16 x 16 cells a texture; capacity 500 allows 2 textures.
    settings(512, 500);
    std::vector<ObjectPtr<CCacheGlyph>> glyphs;
    std::vector<ObjectPtr<CCacheCharacter>> held;
    for (unsigned int i = 0; i < 512; ++i) {
        glyphs.push_back(glyph(wchar_t(0x4E00 + i), 20, 30));
        held.push_back(ObjectPtr<CCacheCharacter>(cell(glyphs.back(), 32)));
        ASSERT_NE(held.back().getRaw(), nullptr) << i;
        unsigned int index = i % 256;
        EXPECT_EQ(texelX(held.back().getRaw()), 32 * (index % 16)) << i;
        EXPECT_EQ(texelY(held.back().getRaw()), 32 * (index / 16)) << i;
    }
    // Cell 37 lies at column 5, row 2.
    EXPECT_FLOAT_EQ(held[37]->getTextureRect().getX(), 160.0f / 512.0f);
    EXPECT_FLOAT_EQ(held[37]->getTextureRect().getY(), 64.0f / 512.0f);
    EXPECT_FLOAT_EQ(held[37]->getTextureRect().getWidth(), 20.0f / 512.0f);
    EXPECT_FLOAT_EQ(held[37]->getTextureRect().getHeight(), 30.0f / 512.0f);
    // The first 256 share one texture, the next 256 another.
    EXPECT_EQ(held[255]->getTexture(), held[0]->getTexture());
    EXPECT_NE(held[256]->getTexture(), held[0]->getTexture());
    EXPECT_EQ(held[511]->getTexture(), held[256]->getTexture());
    // Every one is still found: nothing started over yet.
    EXPECT_EQ(cell(glyphs[0], 32), held[0].getRaw());
    EXPECT_EQ(cell(glyphs[511], 32), held[511].getRaw());

    // The 513th distinct character clears the atlas and starts a fresh texture at cell 0.
    unsigned long long uploads = hooks().glCalls[PYROST_GL_TexImage2D];
    ObjectPtr<CCacheCharacter> over(cell(glyph(L'#', 20, 30), 32));
    ASSERT_NE(over.getRaw(), nullptr);
    EXPECT_EQ(hooks().glCalls[PYROST_GL_TexImage2D] - uploads, 1u);
    EXPECT_EQ(texelX(over.getRaw()), 0u);
    EXPECT_EQ(texelY(over.getRaw()), 0u);
    EXPECT_NE(over->getTexture(), held[0]->getTexture());
    EXPECT_NE(over->getTexture(), held[256]->getTexture());
    // Characters held elsewhere keep their textures and stay drawable; the atlas forgot them.
    EXPECT_NE(held[0]->getTexture()->getTextureID(), 0u);
    EXPECT_NE(held[511]->getTexture()->getTextureID(), 0u);
    EXPECT_NE(cell(glyphs[0], 32), held[0].getRaw());
}

TEST_F(AtlasTest, WithoutCapacityEveryCharacterGetsATextureOfItsOwn)
{
    session(8, 8);
    settings(1024, 0);
    ObjectPtr<CCacheGlyph> a = glyph(L'a', 14, 20);
    ObjectPtr<CCacheCharacter> first(cell(a, 18));
    ObjectPtr<CCacheCharacter> again(cell(a, 18));
    ASSERT_NE(first.getRaw(), nullptr);
    ASSERT_NE(again.getRaw(), nullptr);
    EXPECT_NE(first.getRaw(), again.getRaw());
    EXPECT_NE(first->getTexture(), again->getTexture());
    EXPECT_EQ(first->getTexture()->getWidth(), 32u);
    EXPECT_FLOAT_EQ(first->getTextureRect().getWidth(), 14.0f / 32.0f);
    EXPECT_FLOAT_EQ(first->getTextureRect().getHeight(), 20.0f / 32.0f);
}

TEST_F(AtlasTest, EachSessionHasAtlasesOfItsOwn)
{
    IRenderSession* a = session(8, 8, 1);
    IRenderSession* b = session(8, 8, 2);
    settings(1024, 100);
    ObjectPtr<CCacheGlyph> g = glyph(L'a', 8, 8);
    static_cast<CImpRenderSession*>(a)->getPipeline().changeCurrentContext();
    ObjectPtr<CCacheCharacter> inA(cell(g, 16));
    static_cast<CImpRenderSession*>(b)->getPipeline().changeCurrentContext();
    ObjectPtr<CCacheCharacter> inB(cell(g, 16));
    ASSERT_NE(inA.getRaw(), nullptr);
    ASSERT_NE(inB.getRaw(), nullptr);
    EXPECT_NE(inA->getTexture(), inB->getTexture());
    EXPECT_TRUE(inB->getTexture()->isInCurrentContext());
    EXPECT_EQ(CTexturePool::getInstance()->getAtlasCount(), 2u);
    static_cast<CImpRenderSession*>(a)->getPipeline().changeCurrentContext();
    EXPECT_EQ(cell(g, 16), inA.getRaw());
}

TEST_F(AtlasTest, AnAtlasOutlivesThePurgeOfItsOwnTextureAndStaysInUse)
{
    session(8, 8);
    settings(1024, 100);
    // The atlas texture's upload runs out of memory once: the pool is purged while the atlas
    // makes it.
    hooks().glFailCall = PYROST_GL_TexImage2D;
    hooks().glFailError = GL_OUT_OF_MEMORY;
    hooks().glFailTimes = 1;
    CLog::startCapture();
    ObjectPtr<CCacheGlyph> a = glyph(L'a', 8, 8);
    ObjectPtr<CCacheCharacter> first(cell(a, 16));
    CLog::stopCapture();
    hooks().glFailCall = -1;
    ASSERT_NE(first.getRaw(), nullptr);
    ASSERT_NE(first->getTexture(), nullptr);
    EXPECT_NE(first->getTexture()->getTextureID(), 0u);
    // The atlas goes on serving its cell size: the same character again, the next in the next cell.
    EXPECT_EQ(cell(a, 16), first.getRaw());
    ObjectPtr<CCacheCharacter> second(cell(glyph(L'b', 8, 8), 16));
    ASSERT_NE(second.getRaw(), nullptr);
    EXPECT_EQ(second->getTexture(), first->getTexture());
    EXPECT_EQ(texelX(second.getRaw()), 16u);
    EXPECT_EQ(CTexturePool::getInstance()->getAtlasCount(), 1u);
}

} // namespace
