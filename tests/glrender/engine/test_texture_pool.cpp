// The texture pool: the big-image threshold on both sides, the render-target free list (its
// context rule, exact matches, oldest first, its limit) and exactly what an out-of-memory purge
// clears and what it leaves.
#include "tests/glrender/engine/GLEngineFixture.h"

#include "glrender/CCacheProgram.h"
#include "glrender/CFrameBuffer.h"
#include "glrender/CRenderMeshPool.h"
#include "glrender/CTexturePool.h"
#include "graphics/font/CCacheGlyph.h"
#include "platform/framework/base/CLog.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// Drives the shared CTexturePool through live render sessions and checks it from outside: which
// cache a key lies in, the lengths of its lists, its byte count and the identity of the textures
// it hands back. The pool is one object for the whole process, so tests that depend on its limits
// call settings() to empty and reload it, after a session has given them a GL context. Textures
// are told apart by raw pointer; this works because the tests hold an ObjectPtr to them, which
// keeps an address from being used again. The out-of-memory case is forced through the GL hooks,
// which make one chosen call fail.
class TexturePoolTest : public GLEngineTest {
protected:
    // The pool takes the settings again.
    void settings(unsigned int imageCapacity, unsigned int bigWidth = 800, unsigned int bigHeight = 480, unsigned int bigCapacity = 10)
    {
        // Taken by reference, so the writes below land in the shared configuration and stay there
        // until the next call of settings().
        RenderInfo& info = CConfigParser::getInstance()->getRenderInfo();
        info.imageCacheCapacity = imageCapacity;
        info.bigImageWidth = bigWidth;
        info.bigImageHeight = bigHeight;
        info.bigImageCacheCapacity = bigCapacity;
        // Emptying comes before the new limits, so that no entry sorted under the former threshold
        // is left for a later lookup to find.
        CTexturePool::getInstance()->clear();
        CTexturePool::getInstance()->initialize();
    }
    // The context made current here is the one the pool's next getTexture() compares a listed
    // texture with. The cast is unchecked: the session must be a CImpRenderSession.
    static void makeCurrent(IRenderSession* s) { static_cast<CImpRenderSession*>(s)->getPipeline().changeCurrentContext(); }
    static bool cachedIn(CTexturePool::TextureCache& cache, const String& key)
    {
        // Asks the levels directly and not through the pool, whose getTexture() would make a
        // missing texture. Both levels count, since an entry may have been moved down to the
        // second.
        return cache.getLevelOne().getValueByKey(key).getRaw() != NULL || cache.getLevelTwo().getValueByKey(key).getRaw() != NULL;
    }
};

// With the settings 8 x 4 the threshold is 8 x 4 x 4 = 128 bytes, and reaching it is enough: 32 x
// 1 has 128 bytes and is big, 31 x 1 has 124 and is small, and 9 x 3 is small with 108 although it
// is wider than the setting.
TEST_F(TexturePoolTest, AnImageOfTheThresholdsSizeIsBigAndOneTexelLessIsSmall)
{
    session(8, 8);
    // The threshold is width x height x 4 bytes of the settings; what counts is an image's bytes.
    const struct {
        unsigned int bigWidth, bigHeight, width, height;
        bool big;
    } cases[] = {
        {800, 480, 800, 480, true},
        {800, 480, 799, 480, false},
        {8, 4, 8, 4, true},
        {8, 4, 7, 4, false},
        {8, 4, 8, 3, false},
        // Taller than wide, or wider than the setting, with the same or fewer bytes.
        {8, 4, 4, 8, true},
        {8, 4, 32, 1, true},
        {8, 4, 31, 1, false},
        {8, 4, 9, 3, false},
        {8, 4, 64, 64, true},
    };
    for (const auto& c : cases) {
        settings(10, c.bigWidth, c.bigHeight, 10);
        std::vector<unsigned char> pixels(size_t(c.width) * c.height * 4, 0x80);
        CRenderImage* item = make<CRenderImage>();
        item->setImageStream(&pixels[0], c.width, c.height);
        CCacheTexture* texture = CTexturePool::getInstance()->getTexture(item);
        ASSERT_NE(texture, nullptr) << c.width << "x" << c.height;
        String key = CTexturePool::getTextureName(item);
        // Each cache is asked, so an image stored in both or in neither fails as well as one
        // stored in the wrong one.
        EXPECT_EQ(cachedIn(CTexturePool::getInstance()->getBigCache(), key), c.big) << c.width << "x" << c.height;
        EXPECT_EQ(cachedIn(CTexturePool::getInstance()->getSmallCache(), key), !c.big) << c.width << "x" << c.height;
        // Detached while the pixels still exist, so nothing depends on whether the item kept the
        // pointer.
        item->setImageStream(NULL, 0, 0);
    }
    // Named pictures take the same road.
    ASSERT_TRUE(writeSolidPicture(picture("big.png"), 8, 4, 0xFF102030));
    ASSERT_TRUE(writeSolidPicture(picture("small.png"), 7, 4, 0xFF102030));
    // The threshold is 128 bytes again: big.png has exactly that, small.png has 7 x 4 x 4 = 112.
    settings(10, 8, 4, 10);
    for (const char* name : {"big.png", "small.png"}) {
        String key = String::convertFromMBCS(picture(name).c_str());
        ASSERT_NE(CTexturePool::getInstance()->getTexture(key, 0), nullptr) << name;
        bool big = std::string(name) == "big.png";
        EXPECT_EQ(cachedIn(CTexturePool::getInstance()->getBigCache(), key), big) << name;
        EXPECT_EQ(cachedIn(CTexturePool::getInstance()->getSmallCache(), key), !big) << name;
    }
    // The big ones can be dropped alone.
    CTexturePool::getInstance()->clearBigImgTexture();
    EXPECT_FALSE(cachedIn(CTexturePool::getInstance()->getBigCache(), String::convertFromMBCS(picture("big.png").c_str())));
    EXPECT_TRUE(cachedIn(CTexturePool::getInstance()->getSmallCache(), String::convertFromMBCS(picture("small.png").c_str())));
}

TEST_F(TexturePoolTest, ARenderTargetTextureIsHandedOnlyToTheContextThatMadeIt)
{
    // The order matters: the second pass switches the engine to multiple sessions and the loop
    // does not switch it back, so the plain mode has to run first.
    for (bool shared : {false, true}) {
        if (shared) {
            engine()->setForMultipleSession();
        }
        IRenderSession* a = session(16, 16, 1);
        IRenderSession* b = session(16, 16, 2);
        // Capacity 25 gives a free list of two, just enough for one texture of each context. With
        // room for one, B's would be pushed out by A's and there would be nothing to pass over.
        settings(25);
        CTexturePool* pool = CTexturePool::getInstance();
        // B's texture is released first (the oldest), then A's.
        makeCurrent(b);
        // This reference, like keepA below, keeps the texture alive throughout, so a new texture
        // cannot get the same address and pass for it.
        ObjectPtr<CCacheTexture> keepB(pool->getTexture(16, 16, CCacheTexture::FORMAT_RGBA));
        CCacheTexture* ofB = keepB.getRaw();
        pool->releaseTextureToPool(ofB);
        makeCurrent(a);
        ObjectPtr<CCacheTexture> keepA(pool->getTexture(16, 16, CCacheTexture::FORMAT_RGBA));
        CCacheTexture* ofA = keepA.getRaw();
        pool->releaseTextureToPool(ofA);
        ASSERT_EQ(pool->getFreeListCount(), 2u) << shared;
        // A passes over B's older texture and takes its own.
        EXPECT_EQ(pool->getTexture(16, 16, CCacheTexture::FORMAT_RGBA).getRaw(), ofA) << shared;
        // With only B's listed, A gets a new one.
        ObjectPtr<CCacheTexture> fresh = pool->getTexture(16, 16, CCacheTexture::FORMAT_RGBA);
        EXPECT_NE(fresh.getRaw(), ofB) << shared;
        EXPECT_TRUE(fresh->isInCurrentContext()) << shared;
        // B's texture is still listed: being refused to A neither removes nor destroys it, and B
        // takes it below.
        EXPECT_EQ(pool->getFreeListCount(), 1u) << shared;
        makeCurrent(b);
        EXPECT_EQ(pool->getTexture(16, 16, CCacheTexture::FORMAT_RGBA).getRaw(), ofB) << shared;
        EXPECT_EQ(pool->getFreeListCount(), 0u) << shared;
        // The references go before the sessions do, so that these textures do not outlive the
        // contexts that made them.
        keepA.free();
        keepB.free();
        fresh.free();
        engine()->destroyRenderSession(1);
        engine()->destroyRenderSession(2);
    }
}

TEST_F(TexturePoolTest, TheFreeListMatchesExactlyOldestFirstUpToATenthOfTheCapacity)
{
    session(16, 16);
    CTexturePool* pool = CTexturePool::getInstance();
    // The limit is a tenth of the image cache capacity, rounded down.
    const struct {
        unsigned int capacity, kept;
    } limits[] = {{9, 0}, {10, 1}, {25, 2}, {29, 2}, {30, 3}};
    for (const auto& c : limits) {
        settings(c.capacity);
        // All four are made before the first is released; otherwise the pool would hand a released
        // one straight back for the next request of the same size. Holding them here also keeps
        // those pushed off the list alive for the comparison.
        std::vector<ObjectPtr<CCacheTexture>> made;
        for (unsigned int i = 0; i < 4; ++i) {
            made.push_back(pool->getTexture(8, 8, CCacheTexture::FORMAT_RGBA));
        }
        for (const ObjectPtr<CCacheTexture>& t : made) {
            pool->releaseTextureToPool(t.getRaw());
        }
        EXPECT_EQ(pool->getFreeListCount(), c.kept) << c.capacity;
        // The newest stay, and come back oldest first.
        for (unsigned int i = 0; i < c.kept; ++i) {
            // At capacity 25 two are kept: the list goes from 0,1 to 1,2 to 2,3 as the later ones
            // arrive. So i = 0 expects made[4 - 2 + 0], the third made, and i = 1 the fourth. At
            // capacity 9 nothing is kept and the loop does not run.
            EXPECT_EQ(pool->getTexture(8, 8, CCacheTexture::FORMAT_RGBA).getRaw(), made[4 - c.kept + i].getRaw()) << c.capacity << " " << i;
        }
        EXPECT_EQ(pool->getFreeListCount(), 0u) << c.capacity;
    }
    // Only the exact size and format match.
    settings(30);
    ObjectPtr<CCacheTexture> listed = pool->getTexture(256, 256, CCacheTexture::FORMAT_RGBA);
    pool->releaseTextureToPool(listed.getRaw());
    const struct {
        unsigned int w, h;
        CCacheTexture::ETextureFormat format;
    } others[] = {{256, 255, CCacheTexture::FORMAT_RGBA}, {255, 256, CCacheTexture::FORMAT_RGBA}, {256, 256, CCacheTexture::FORMAT_DEPTH}};
    // The first two requests would fit inside the listed 256 x 256 texture, so a rule of "large
    // enough" would fail here; the third differs in its format alone.
    for (const auto& o : others) {
        ObjectPtr<CCacheTexture> got = pool->getTexture(o.w, o.h, o.format);
        EXPECT_NE(got.getRaw(), listed.getRaw()) << o.w << "x" << o.h << " " << o.format;
        EXPECT_EQ(got->getWidth(), o.w);
        EXPECT_EQ(got->getHeight(), o.h);
        EXPECT_EQ(got->getFormat(), o.format);
    }
    EXPECT_EQ(pool->getFreeListCount(), 1u);
    EXPECT_EQ(pool->getTexture(256, 256, CCacheTexture::FORMAT_RGBA).getRaw(), listed.getRaw());
    // Releasing NULL adds no entry: the list was emptied by the line before and must still be
    // empty.
    pool->releaseTextureToPool(NULL);
    EXPECT_EQ(pool->getFreeListCount(), 0u);
}

// Fills every store of the pool, makes one allocation run out of memory, and compares the pool and
// its neighbours with what was noted before.
TEST_F(TexturePoolTest, OutOfMemoryPurgesTheImageCachesAtlasesAndFreeListAndNothingElse)
{
    session(16, 16);
    // One entry a cache level: the first of each cache was evicted to the second level while held.
    settings(10, 2, 2, 1);
    CTexturePool* pool = CTexturePool::getInstance();
    // The settings gave the small cache a capacity of 10, so it is cut to 1 by hand; the big cache
    // already has 1 from the settings.
    pool->getSmallCache().setCapacity(1);
    // 64 bytes, enough for the largest image below (4 x 4); the smaller ones read the start of the
    // same buffer.
    std::vector<unsigned char> pixels(4 * 4 * 4, 0x40);
    CRenderImage* first = make<CRenderImage>();
    CRenderImage* second = make<CRenderImage>();
    CRenderImage* bigFirst = make<CRenderImage>();
    CRenderImage* bigSecond = make<CRenderImage>();
    // The threshold is 2 x 2 x 4 = 16 bytes. The first two images have 4 and 8 and go to the small
    // cache, the other two have 64 and 32 and go to the big one.
    first->setImageStream(&pixels[0], 1, 1);
    second->setImageStream(&pixels[0], 1, 2);
    bigFirst->setImageStream(&pixels[0], 4, 4);
    bigSecond->setImageStream(&pixels[0], 4, 2);
    ObjectPtr<CCacheTexture> heldFirst(pool->getTexture(first));
    ASSERT_NE(pool->getTexture(second), nullptr);
    ObjectPtr<CCacheTexture> heldBig(pool->getTexture(bigFirst));
    ASSERT_NE(pool->getTexture(bigSecond), nullptr);
    ASSERT_EQ(pool->getSmallCache().getLevelOne().getCount(), 1u);
    ASSERT_EQ(pool->getSmallCache().getLevelTwo().getCount(), 1u);
    ASSERT_EQ(pool->getBigCache().getLevelOne().getCount(), 1u);
    ASSERT_EQ(pool->getBigCache().getLevelTwo().getCount(), 1u);
    // A glyph in an atlas, and a render target on the free list (capacity 10: limit 1).
    ObjectPtr<CCacheGlyph> glyph(new CCacheGlyph(NULL, L'a', 0));
    // The glyph is built without a font, so its bitmap gets a size by hand before the pool is
    // asked to place it in an atlas.
    glyph->m_bitmap.width = 8;
    glyph->m_bitmap.rows = 8;
    ObjectPtr<CCacheCharacter> character(pool->getTexture(String(L"Sans"), 16u, glyph.getRaw()));
    ASSERT_NE(character.getRaw(), nullptr);
    // The temporary reference lasts to the end of the statement, so the texture is on the list
    // before that reference goes.
    pool->releaseTextureToPool(pool->getTexture(32, 32, CCacheTexture::FORMAT_RGBA).getRaw());
    ASSERT_EQ(pool->getFreeListCount(), 1u);
    ASSERT_EQ(pool->getAtlasCount(), 1u);
    // What the purge must leave: programs, meshes and frame buffers.
    CCacheProgram* program = CProgramPool::getInstance()->getProgram(0u);
    ASSERT_NE(program, nullptr);
    // Counts and pointers are noted now, as the baseline for the comparisons after the purge.
    unsigned int programs = CProgramPool::getInstance()->getCache().getLevelOne().getCount();
    CCacheRenderMesh* mesh = CRenderMeshPool::getInstance()->getRectangleMesh(10, 10, false);
    ASSERT_NE(mesh, nullptr);
    unsigned int meshes = CRenderMeshPool::getInstance()->getCache().getLevelOne().getCount();
    GLuint frameBuffer = CFrameBufferManager::getInstance()->getFrameBufferID();
    long frameBuffers = hooks().liveFramebuffers;

    // Armed only after the setup, so that its uploads are not hit. The failure happens once, which
    // lets the retry after the purge succeed.
    hooks().glFailCall = PYROST_GL_TexImage2D;
    hooks().glFailError = GL_OUT_OF_MEMORY;
    hooks().glFailTimes = 1;
    CLog::startCapture();
    // The free list holds only a 32 x 32 texture, so this size cannot be served from it and the
    // pool must allocate, which reaches the failing call.
    ObjectPtr<CCacheTexture> made = pool->getTexture(64, 64, CCacheTexture::FORMAT_RGBA);
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    // Disarmed before the first ASSERT, which would leave the function at once and keep the hook
    // set.
    hooks().glFailCall = -1;
    // A single line also shows that the retry reported no second failure.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, L"GLERROR Out of Memory, trying to free cached texture data");

    EXPECT_EQ(pool->getSmallCache().getLevelOne().getCount(), 0u);
    EXPECT_EQ(pool->getSmallCache().getLevelTwo().getCount(), 0u);
    EXPECT_EQ(pool->getBigCache().getLevelOne().getCount(), 0u);
    EXPECT_EQ(pool->getBigCache().getLevelTwo().getCount(), 0u);
    EXPECT_EQ(pool->getAtlasCount(), 0u);
    EXPECT_EQ(pool->getFreeListCount(), 0u);
    // The retry stored the new texture; what items hold lives on.
    EXPECT_NE(made->getTextureID(), 0u);
    EXPECT_EQ(made->getByteSize(), 64u * 64u * 4u);
    EXPECT_NE(heldFirst->getTextureID(), 0u);
    EXPECT_NE(heldBig->getTextureID(), 0u);
    EXPECT_NE(character->getTexture()->getTextureID(), 0u);
    // Another pool's objects are not touched.
    EXPECT_EQ(CProgramPool::getInstance()->getCache().getLevelOne().getCount(), programs);
    // The count is compared before this lookup, because a lookup could put a lost program back and
    // hide the loss. The same pointer then shows that the entry was not replaced; the mesh is
    // checked in the same order.
    EXPECT_EQ(CProgramPool::getInstance()->getProgram(0u), program);
    EXPECT_EQ(CRenderMeshPool::getInstance()->getCache().getLevelOne().getCount(), meshes);
    EXPECT_EQ(CRenderMeshPool::getInstance()->getRectangleMesh(10, 10, false), mesh);
    EXPECT_EQ(CFrameBufferManager::getInstance()->getFrameBufferID(), frameBuffer);
    EXPECT_EQ(hooks().liveFramebuffers, frameBuffers);
    first->setImageStream(NULL, 0, 0);
    second->setImageStream(NULL, 0, 0);
    bigFirst->setImageStream(NULL, 0, 0);
    bigSecond->setImageStream(NULL, 0, 0);
}

TEST_F(TexturePoolTest, EachFormatCountsItsBytesATexel)
{
    session(8, 8);
    CTexturePool* pool = CTexturePool::getInstance();
    // Format codes are passed as plain numbers so that 3 and 0 can be tried too: they count no
    // bytes, yet a texture ID is still made. For the 5 x 3 texture code 1 counts 60 bytes and code
    // 2 counts 45.
    const struct {
        unsigned int code, bytes;
    } formats[] = {{1, 4}, {2, 3}, {4, 2}, {8, 2}, {16, 1}, {32, 1}, {64, 2}, {128, 2}, {3, 0}, {0, 0}};
    for (const auto& f : formats) {
        unsigned int before = pool->getGPUMemorySize();
        {
            // Lives in a block of its own, so that its destructor has run when the pool's total is
            // compared with the value from before.
            CCacheTexture texture;
            texture.createTexture(5, 3, NULL, static_cast<CCacheTexture::ETextureFormat>(f.code));
            EXPECT_NE(texture.getTextureID(), 0u) << f.code;
            EXPECT_EQ(texture.getByteSize(), 5u * 3u * f.bytes) << f.code;
            EXPECT_EQ(pool->getGPUMemorySize() - before, 5u * 3u * f.bytes) << f.code;
        }
        EXPECT_EQ(pool->getGPUMemorySize(), before) << f.code;
    }
    // An alpha texture leaves rows unpadded for every later upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The alignment was set to 4 just before because the formats made in the loop may have changed
    // it already; the 1 read below can then only come from this texture. The setting belongs to
    // the context and not to the texture, which is why it lasts.
    CCacheTexture alpha;
    alpha.createTexture(3, 3, NULL, CCacheTexture::FORMAT_ALPHA);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 1);
}

TEST_F(TexturePoolTest, ReleasingByNameFindsTheTextureOnEitherLevelOfEitherCache)
{
    session(8, 8);
    CTexturePool* pool = CTexturePool::getInstance();
    const struct {
        const char* name;
        bool big;
        bool levelTwo;
    } places[] = {{"small, level one", false, false}, {"small, level two", false, true}, {"big, level one", true, false}, {"big, level two", true, true}};
    for (const auto& p : places) {
        // Empties both caches, so that the entries of the previous pass cannot be found in this
        // one.
        settings(10);
        ObjectPtr<CCacheTexture> texture(new CCacheTexture);
        texture->createTexture(2, 2, NULL, CCacheTexture::FORMAT_RGBA);
        // Put straight into the chosen level, past the pool's sorting by size: a 2 x 2 texture has
        // 16 bytes and would not reach the big cache by itself.
        CTexturePool::TextureCache& cache = p.big ? pool->getBigCache() : pool->getSmallCache();
        (p.levelTwo ? cache.getLevelTwo() : cache.getLevelOne()).addItem(String(L"pic.png"), texture);
        // It never gets any storage; only its presence in the cache and its changed mark are
        // looked at.
        ObjectPtr<CCacheTexture> other(new CCacheTexture);
        pool->getSmallCache().getLevelOne().addItem(String(L"other.png"), other);
        pool->releaseTexture(String(L"pic.png"));
        // The texture outlives its removal because it is held here, and the changed mark is how a
        // holder can tell that the pool has let go of it.
        EXPECT_TRUE(texture->isChanged()) << p.name;
        EXPECT_FALSE(cachedIn(pool->getSmallCache(), String(L"pic.png"))) << p.name;
        EXPECT_FALSE(cachedIn(pool->getBigCache(), String(L"pic.png"))) << p.name;
        // Nothing else goes.
        EXPECT_FALSE(other->isChanged()) << p.name;
        EXPECT_TRUE(cachedIn(pool->getSmallCache(), String(L"other.png"))) << p.name;
    }
    // An unknown name changes nothing.
    pool->releaseTexture(String(L"nothing.png"));
    // This is the entry of the last pass, whose own reference ended with the loop.
    EXPECT_TRUE(cachedIn(pool->getSmallCache(), String(L"other.png")));
}

} // namespace
