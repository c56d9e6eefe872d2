// The software engine and its sessions as the framework sees them: sessions by id, start-up of the
// imaging library, the operations it does not provide, image information, text layout on request,
// the cache releases, and a teardown that leaves the render items' cache data usable.
#include "graphics/common/Dralk.h"
#include "graphics/font/CFontPool.h"
#include "graphics/image/CImagePool.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/geometry/C3DRay.h"
#include "platform/framework/geometry/C3DVector3.h"
#include "platform/framework/resource/CImagePackager.h"
#include "platform/framework/resource/CMeshPool.h"
#include "platform/framework/resource/CacheObject.h"

#include <sys/stat.h>

// The fixture's sources are shared with the drawing tests.
#include "tests/softrender/drawing/QuilletFixture.cpp"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// Tells whether a frame was written to disk. Any failure of stat counts as absent, not only a
// missing file.
bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

class EngineTest : public QuilletTest {};

TEST_F(EngineTest, SessionsAreMadeOnDemandAlsoBeforeInitialize)
{
    // Shutting the engine down first removes its sessions, so the live counts below start from
    // zero and the sessions are requested from an engine that is not initialised.
    engine()->unInitialize();
    IRenderSession* one = engine()->getRenderSession(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(engine()->getRenderSession(1), one);
    IRenderSession* two = engine()->getRenderSession(2);
    EXPECT_NE(two, one);
    // Three requests were made for two ids; a count of 2 shows that the repeated request for id 1
    // made no further object.
    EXPECT_EQ(Memory::getLiveCount("CImpRenderSession"), 2);
    // An id that was never requested is ignored and leaves the other sessions alone.
    engine()->destroyRenderSession(99);
    EXPECT_EQ(Memory::getLiveCount("CImpRenderSession"), 2);
    engine()->destroyRenderSession(2);
    EXPECT_EQ(Memory::getLiveCount("CImpRenderSession"), 1);
}

TEST_F(EngineTest, InitializeSetsPremultipliedBgraOnce)
{
    engine()->unInitialize();
    // Both settings are first given the opposite of the expected values, so the checks can pass
    // only if initialize wrote them.
    Dralk::s_eDIBFormat = Dralk::DIB_FORMAT_RGBA;
    Dralk::s_bPreAlphaMultiplication = false;
    ASSERT_TRUE(engine()->initialize());
    EXPECT_EQ(Dralk::s_eDIBFormat, Dralk::DIB_FORMAT_BGRA);
    EXPECT_TRUE(Dralk::s_bPreAlphaMultiplication);
    EXPECT_EQ(Dralk::s_uiMaxImageWidth, 0u);
    EXPECT_EQ(Dralk::s_uiMaxImageHeight, 0u);
    // A session made between the two initialize calls must survive the second, which reports
    // success without starting over.
    IRenderSession* s = engine()->getRenderSession(3);
    EXPECT_TRUE(engine()->initialize());
    EXPECT_EQ(engine()->getRenderSession(3), s);
}

TEST_F(EngineTest, UnInitializeDeletesTheSessions)
{
    IRenderSession* s = session(8, 8, 1);
    // Even with no root to draw, an initialised session writes its file. That makes the missing
    // after.bmp further down meaningful.
    drawFrame(s, NULL, "before.bmp");
    EXPECT_TRUE(exists(scratch().file("before.bmp")));
    engine()->unInitialize();
    EXPECT_EQ(Memory::getLiveCount("CImpRenderSession"), 0);
    ASSERT_TRUE(engine()->initialize());
    // A new session under the former id, not initialised: it draws and writes nothing.
    IRenderSession* again = engine()->getRenderSession(1);
    ASSERT_NE(again, nullptr);
    drawFrame(again, NULL, "after.bmp");
    EXPECT_FALSE(exists(scratch().file("after.bmp")));
    tagScreenContext context;
    context.uiWidth = 8;
    context.uiHeight = 8;
    ASSERT_TRUE(again->initialize(&context));
    // Initialising twice with a context is accepted. A NULL context is refused even now, and the
    // refusal does not undo the earlier set-up, as the frame written next shows.
    EXPECT_TRUE(again->initialize(&context));
    EXPECT_FALSE(again->initialize(NULL));
    drawFrame(again, NULL, "after.bmp");
    EXPECT_TRUE(exists(scratch().file("after.bmp")));
}

TEST_F(EngineTest, OperationsWithoutHardwareAnswerTheirEmptyValue)
{
    String message(L"kept");
    // The test's own address serves as a recognisable value that is never read through. Together
    // with the sizes 5 and 6 it shows that a refused loadImage leaves its output arguments
    // untouched.
    unsigned char* pixels = reinterpret_cast<unsigned char*>(this);
    unsigned int w = 5, h = 6;
    unsigned char block[16] = {0};
    C3DRay ray;
    C3DVector3 hit;
    EXPECT_FALSE(engine()->convertImage(L"a.png", L"b.png", 4, 4));
    EXPECT_FALSE(engine()->loadImage(L"a.png", &pixels, &w, &h));
    EXPECT_EQ(pixels, reinterpret_cast<unsigned char*>(this));
    EXPECT_EQ(w, 5u);
    EXPECT_EQ(h, 6u);
    EXPECT_FALSE(engine()->saveImage(block, 2, 2, L"a.png"));
    EXPECT_FALSE(engine()->mergeImage(block, 1, 1, block, 2, 2, 0, 0));
    EXPECT_EQ(engine()->subEntityHitTest(NULL, ray, hit), -1);
    EXPECT_FALSE(engine()->compileShaderProgram(1, message));
    EXPECT_FALSE(engine()->takeScreenShot(L"shot.png"));
    EXPECT_TRUE(engine()->isCanRun());
    EXPECT_EQ(engine()->getGPUMemorySize(), 0u);
    // Switching the depth test on has no effect, so the query still answers false.
    engine()->enableDepthTest();
    EXPECT_FALSE(engine()->isDepthTestEnabled());
    engine()->disableDepthTest();
    engine()->finishDrawing();
    engine()->releaseCacheProgram(1);

    IRenderSession* s = session(4, 4);
    EXPECT_EQ(s->takeScreenShot(), nullptr);
    // The sizes still hold 5 and 6 here, so the zeros come from this call. They are expected
    // although the session was made 4 x 4.
    s->getWindowSize(&w, &h);
    EXPECT_EQ(w, 0u);
    EXPECT_EQ(h, 0u);
    // Both outputs may be NULL. This call and the drawing calls below have no result to check;
    // coming back from them is the test.
    s->getWindowSize(NULL, NULL);
    int xs[1] = {0};
    unsigned int ws[1] = {1};
    s->drawSelectRectangle(NULL, 0, 0, 1, 1, 0xFFFFFFFF);
    s->drawSelectRectangles(NULL, xs, xs, ws, ws, 1, 0xFFFFFFFF);
    s->draw3DViewport(NULL);
    s->draw3DScene(NULL);
}

TEST_F(EngineTest, SingleSessionSwitchIsClearedForMultipleSessions)
{
    // The pointer leads to the plugin's own switch, which outlives this test, so the value is set
    // back to true at the end.
    bool* flag = QuilletPlugin::get().singleSession;
    ASSERT_NE(flag, nullptr);
    engine()->setForMultipleSession();
    EXPECT_FALSE(*flag);
    *flag = true;
}

TEST_F(EngineTest, ImageInfoByNameAndByPackageEntry)
{
    ASSERT_TRUE(writeSolidPicture(picture("seven.png"), 7, 3, 0xFF000000));
    unsigned int w = 9, h = 9;
    // An empty name overwrites both sizes with 0 and must not leave an entry in the image cache,
    // as the count below confirms.
    engine()->getImageInfo(String(), &w, &h);
    EXPECT_EQ(w, 0u);
    EXPECT_EQ(h, 0u);
    EXPECT_EQ(CImagePool::getInstance()->getNormalCache().getLevelOne().getCount(), 0u);

    engine()->getImageInfo(String::convertFromMBCS(picture("seven.png").c_str()), &w, &h);
    EXPECT_EQ(w, 7u);
    EXPECT_EQ(h, 3u);
    // The caller may ask for one dimension only; the width is left out here.
    engine()->getImageInfo(String::convertFromMBCS(picture("seven.png").c_str()), NULL, &h);
    EXPECT_EQ(h, 3u);

    // Capture surrounds the failing call alone, so the warning searched for below must come from
    // it.
    CLog::startCapture();
    engine()->getImageInfo(String::convertFromMBCS(picture("none.png").c_str()), &w, &h);
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    EXPECT_EQ(w, 0u);
    EXPECT_EQ(h, 0u);
    bool warned = false;
    for (const CLog::tagEntry& line : lines) {
        // A position of 0 means the text has to begin with this message; whatever follows it, and
        // other captured lines, are accepted.
        warned = warned || (line.tag == L"RenderEngine" && line.text.find(L"No image or fail to load it") == 0);
    }
    EXPECT_TRUE(warned);

    // Four bytes are too short even for the signature of a PNG, so the 30 x 20 reported below can
    // only be the size given at registration, not one found by decoding.
    unsigned char bytes[4] = {1, 2, 3, 4};
    ASSERT_TRUE(CImagePackager::registerImage(5, CImagePackager::IMAGE_TYPE_PNG, 30, 20, bytes, 4));
    engine()->getImageInfo(5, &w, &h);
    EXPECT_EQ(w, 30u);
    EXPECT_EQ(h, 20u);
    CImagePackager::unregisterImage(5);
    // Once the entry is gone the same id answers 0 x 0, replacing the 30 and 20 left from the call
    // before.
    engine()->getImageInfo(5, &w, &h);
    EXPECT_EQ(w, 0u);
    EXPECT_EQ(h, 0u);
}

TEST_F(EngineTest, TextLayoutOnRequestIsDoneOnceAndUsedByTheDrawing)
{
    CRenderText* t = text(NULL, 0, 0, 32, 16, L"BB", 0xFFFFFFFF);
    // A NULL text is accepted. The counter is read after this call, so the call plays no part in
    // the comparison.
    engine()->buildTextLayoutInfo(NULL);
    unsigned long long layouts = counters().textLayouts;
    engine()->buildTextLayoutInfo(t);
    EXPECT_EQ(t->getLayoutInfo().getLineHeight(), 16);
    EXPECT_EQ(t->getLayoutInfo().getWidth(), 16);
    EXPECT_NE(t->getCacheData(), nullptr);
    // The second request finds the layout already there. The count stays at 1 here and after
    // drawText below, so drawing uses the requested layout rather than making its own.
    engine()->buildTextLayoutInfo(t);
    EXPECT_EQ(counters().textLayouts - layouts, 1u);

    IRenderSession* s = session(32, 16);
    s->beginDraw();
    s->drawText(t);
    s->endDraw(String::convertFromMBCS(scratch().file("t.png").c_str()), 0, 0, false);
    EXPECT_EQ(counters().textLayouts - layouts, 1u);
    RgbaImage frame;
    ASSERT_TRUE(readPng(scratch().file("t.png"), frame));
    // Two glyphs 8 pixels wide fill x 0..15, so this is the last pixel of the second B, and x 16
    // is already transparent although the box is 32 wide.
    EXPECT_EQ(argbAt(frame, 15, 15), 0xFFFFFFFFu);
    EXPECT_EQ(argbAt(frame, 16, 15), 0u);
}

TEST_F(EngineTest, CacheReleasesEmptyThePools)
{
    ASSERT_TRUE(writeSolidPicture(picture("a.png"), 4, 4, 0xFF102030));
    // The pictures are identical but have different names, which gives two cache entries.
    ASSERT_TRUE(writeSolidPicture(picture("b.png"), 4, 4, 0xFF102030));
    unsigned int w, h;
    String a = String::convertFromMBCS(picture("a.png").c_str());
    String b = String::convertFromMBCS(picture("b.png").c_str());
    engine()->getImageInfo(a, &w, &h);
    engine()->getImageInfo(b, &w, &h);
    CImagePool::ImageCache& normal = CImagePool::getInstance()->getNormalCache();
    ASSERT_EQ(normal.getLevelOne().getCount(), 2u);
    // Releasing by name drops that one entry; the call without a name then empties the rest.
    engine()->releaseCacheImage(a);
    EXPECT_EQ(normal.getLevelOne().getCount(), 1u);
    engine()->releaseCacheImage();
    EXPECT_EQ(normal.getLevelOne().getCount(), 0u);

    // The image is loaded again and a text laid out so that both the image pool and the font pool
    // hold something for releaseCacheData to remove.
    engine()->getImageInfo(a, &w, &h);
    CRenderText* t = text(NULL, 0, 0, 32, 16, L"B", 0xFFFFFFFF);
    engine()->buildTextLayoutInfo(t);
    EXPECT_EQ(CFontPool::getInstance()->getFaceCount(), 1u);
    engine()->releaseCacheData();
    EXPECT_EQ(normal.getLevelOne().getCount(), 0u);
    EXPECT_EQ(CFontPool::getInstance()->getFaceCount(), 0u);
    engine()->releaseCacheBigImage();

    CMeshPool* meshes = CMeshPool::getInstance();
    ASSERT_TRUE(meshes->addMesh(L"one", new CacheObject));
    ASSERT_TRUE(meshes->addMesh(L"two", new CacheObject));
    // As with images, the named release must leave the other mesh in place, and the release
    // without a name removes what remains.
    engine()->releaseCacheMesh(L"one");
    EXPECT_EQ(meshes->getMesh(L"one"), nullptr);
    EXPECT_NE(meshes->getMesh(L"two"), nullptr);
    engine()->releaseCacheMesh();
    EXPECT_EQ(meshes->getCount(), 0u);

    // The laid-out text keeps its glyphs: it still draws after the font pool was emptied.
    IRenderSession* s = session(32, 16);
    s->beginDraw();
    s->drawText(t);
    s->endDraw(String::convertFromMBCS(scratch().file("t.png").c_str()), 0, 0, false);
    RgbaImage frame;
    ASSERT_TRUE(readPng(scratch().file("t.png"), frame));
    EXPECT_EQ(argbAt(frame, 0, 0), 0xFFFFFFFFu);
}

TEST_F(EngineTest, TeardownReleasesTheItemsCacheDataBeforeTheLibrary)
{
    // Text glyphs, a cached group bitmap and a fitted image bitmap in the items' cache data.
    ASSERT_TRUE(writeSolidPicture(picture("a.png"), 4, 4, 0xFF102030));
    IRenderSession* s = session(40, 20);
    CRenderGroup* root = group(0, 0, 40, 20);
    CRenderGroup* cached = group(0, 0, 40, 20, root);
    // An opacity below full gives the group a bitmap of its own, which is part of the cache data
    // checked after the shutdown.
    cached->setOpacity(100);
    CRenderText* label = text(cached, 0, 0, 32, 16, L"BAB", 0xFFFFFFFF);
    CRenderImage* fitted = image(root, 30, 0, 8, 8, picture("a.png"), CRenderImage::LAYOUT_FIT);
    drawFrame(s, root, "one.png");
    ASSERT_NE(cached->getCacheData(), nullptr);
    // Making sure that glyphs exist at this point gives the zero count after unInitialize its
    // meaning.
    ASSERT_GT(Memory::getLiveCount("CCacheGlyph"), 0);
    // The items are still there; the engine lets go of what it attached to them.
    engine()->unInitialize();
    EXPECT_EQ(cached->getCacheData(), nullptr);
    EXPECT_EQ(label->getCacheData(), nullptr);
    EXPECT_EQ(fitted->getCacheData(), nullptr);
    EXPECT_EQ(Memory::getLiveCount("CCacheData"), 0);
    EXPECT_EQ(Memory::getLiveCount("CCacheGlyph"), 0);
    EXPECT_EQ(Memory::getLiveCount("CFontFace"), 0);

    // Drawn again by a fresh start, then the engine deleted while the items live on.
    ASSERT_TRUE(engine()->initialize());
    // The shutdown also deleted the sessions, so a new one is requested. The same items draw
    // correctly again, which shows that their released cache data is rebuilt on demand.
    RgbaImage frame = render(session(40, 20), root);
    EXPECT_EQ(argbAt(frame, 0, 0), atOpacity(0xFFFFFFFFu, 100));
    // This time the engine object itself goes while the items remain. They must be left without
    // cache data, or they would still hold glyphs and bitmaps of an engine that no longer exists.
    deleteEngine();
    EXPECT_EQ(cached->getCacheData(), nullptr);
    EXPECT_EQ(Memory::getLiveCount("CImpRenderEngine"), 0);
    EXPECT_EQ(Memory::getLiveCount("CFontPool"), 0);
    EXPECT_EQ(Memory::getLiveCount("CCacheGlyph"), 0);
}

TEST_F(EngineTest, CacheDataReleasedByTheFrontIsMadeAgain)
{
    IRenderSession* s = session(40, 20);
    CRenderGroup* root = group(0, 0, 40, 20);
    CRenderGroup* cached = group(0, 0, 40, 20, root);
    cached->setOpacity(100);
    text(cached, 0, 0, 32, 16, L"B", 0xFFFF0000);
    drawFrame(s, root, "one.png");
    // The release goes through the cache slots directly, without the engine being told. A result
    // above 0 shows there was data to release; the next render has to notice the loss and make it
    // anew.
    EXPECT_GT(CRenderCacheSlot::releaseAll(), 0u);
    EXPECT_EQ(cached->getCacheData(), nullptr);
    RgbaImage frame = render(s, root);
    EXPECT_EQ(argbAt(frame, 0, 0), atOpacity(0xFFFF0000u, 100));
    EXPECT_NE(cached->getCacheData(), nullptr);
}

TEST_F(EngineTest, SessionThatCannotBeAllocatedIsNullAndLogged)
{
    // The two names stand for two stages. If the session itself cannot be allocated, nothing was
    // made; if the map's node fails, the session already exists and must be deleted again, which
    // the live count of 0 checks.
    for (const char* name : {"CImpRenderSession", "Map::tagNode"}) {
        CLog::startCapture();
        Memory::failAllocation(1, name);
        EXPECT_EQ(engine()->getRenderSession(4), nullptr) << name;
        // The fault is disarmed before anything else is done, so that it cannot strike a later
        // allocation.
        Memory::failAllocation(0);
        std::vector<CLog::tagEntry> lines = CLog::stopCapture();
        ASSERT_EQ(lines.size(), 1u) << name;
        EXPECT_EQ(lines[0].level, CLog::LEVEL_ERROR);
        EXPECT_EQ(Memory::getLiveCount("CImpRenderSession"), 0) << name;
    }
    // The same id works after both failures, so neither left a half-made entry behind.
    EXPECT_NE(engine()->getRenderSession(4), nullptr);
}

// The parameter is the name of the class whose first allocation fails during the frame.
class DrawAllocationTest : public QuilletTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DrawAllocationTest, FrameWithoutMemoryDrawsLessAndTheNextOneIsWhole)
{
    ASSERT_TRUE(writeSolidPicture(picture("a.png"), 4, 4, 0xFF102030));
    IRenderSession* s = session(40, 20);
    CRenderGroup* root = group(0, 0, 40, 20);
    CRenderGroup* cached = group(0, 0, 20, 20, root);
    cached->setOpacity(100);
    text(cached, 0, 0, 16, 16, L"B", 0xFFFFFFFF);
    // The picture lies in the root at x 30..37, outside the cached group, so the two final checks
    // cover the group's bitmap and the fitted image separately.
    image(root, 30, 0, 8, 8, picture("a.png"), CRenderImage::LAYOUT_FILL);
    Memory::failAllocation(1, GetParam());
    // The frame drawn under the fault is thrown away, as its content depends on which allocation
    // failed. What matters is that the render returns and leaves nothing behind that spoils the
    // next frame.
    render(s, root);
    Memory::failAllocation(0);
    RgbaImage frame = render(s, root);
    EXPECT_EQ(argbAt(frame, 0, 0), atOpacity(0xFFFFFFFFu, 100));
    EXPECT_EQ(argbAt(frame, 37, 7), 0xFF102030u);
}

// The class names double as test names, which GoogleTest limits to letters, digits and
// underscores, so a name such as Map::tagNode would not work here.
INSTANTIATE_TEST_SUITE_P(Classes, DrawAllocationTest, ::testing::Values("CCacheData", "CDIB"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
