// The GL engine when an allocation fails: a session that cannot be made is NULL and one that
// cannot be set up stays uninitialised until asked again; a mesh that cannot be built is NULL
// and cached nowhere; a frame draws what it can and the next one is whole; nothing is left.
#include <memory>
#include <vector>

#include "glrender/CRenderMeshPool.h"
#include "platform/framework/resource/CFontParser.h"
#include "tests/glrender/engine/GLEngineFixture.h"
#include "tests/support/FailEach.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

class GLNullPathsTest : public GLEngineTest {};

TEST_F(GLNullPathsTest, ASessionIsNullOrUninitialisedUntilAskedAgain)
{
    unsigned int uninitialised = 0;
    unsigned int failures = failEachAllocation([&](unsigned int n) {
        // Declared first so that it ends last, after the session made in this run has been
        // destroyed.
        MemoryScope scope;
        tagScreenContext context;
        context.uiWidth = 16;
        context.uiHeight = 8;
        IRenderSession* s;
        bool ready = false;
        {
            // The fault lives only in this block, so the retries below run with memory available
            // again.
            FailNth fault(n);
            s = engine()->getRenderSession(5);
            if (s != NULL) {
                ready = s->initialize(&context);
            }
        }
        if (s == NULL) {
            s = engine()->getRenderSession(5);
            ASSERT_NE(s, nullptr) << "made when asked again";
        }
        // A session that was NULL at first also arrives here, since ready stayed false; one whose
        // set-up failed is initialised a second time on the same object.
        if (!ready) {
            ++uninitialised;
            EXPECT_TRUE(s->initialize(&context)) << "set up when asked again";
        }
        unsigned int w = 0;
        unsigned int h = 0;
        s->getWindowSize(&w, &h);
        EXPECT_EQ(w, 16u);
        EXPECT_EQ(h, 8u);
        // Session 5 must go before the next run, or getRenderSession would find it already there
        // and the next fault would not meet its creation.
        engine()->destroyRenderSession(5);
    });
    EXPECT_GE(failures, 2u);
    EXPECT_GE(uninitialised, 1u) << "some failure falls in the session's set-up";
}

TEST_F(GLNullPathsTest, AMeshThatCannotBeMadeIsNullAndCachedNowhere)
{
    IRenderSession* s = session(16, 8);
    ASSERT_NE(s, nullptr);
    s->beginDraw(); // the session's context current for the uploads
    CRenderMeshPool* pool = CRenderMeshPool::getInstance();
    // Starting from an empty pool makes the request below build its mesh instead of finding one.
    pool->clear();
    unsigned int failures = failEachAllocation([&](unsigned int n) {
        MemoryScope scope;
        {
            ObjectPtr<CCacheRenderMesh> mesh;
            {
                FailNth fault(n);
                mesh = pool->getRectangleMesh(6, 4, true);
            }
            // Counted before the retry, which fills the cache itself and would hide what the
            // failed request left behind.
            unsigned int cached = pool->getCache().getLevelOne().getCount();
            if (mesh.getRaw() == NULL) {
                EXPECT_EQ(cached, 0u) << "a mesh that could not be made is not cached";
            } else {
                // Zero is allowed here: the mesh may have been made while the allocation for its
                // cache entry failed, and the caller still gets it.
                EXPECT_LE(cached, 1u);
            }
            ObjectPtr<CCacheRenderMesh> again = pool->getRectangleMesh(6, 4, true);
            ASSERT_NE(again.getRaw(), nullptr);
            EXPECT_EQ(pool->getCache().getLevelOne().getCount(), 1u);
            // The same pointer twice shows the second request was answered from the cache; a
            // rebuilt mesh would be another object.
            EXPECT_EQ(pool->getRectangleMesh(6, 4, true).getRaw(), again.getRaw()) << "held by the cache";
        }
        // Runs after the block's own references are gone and before the memory scope ends, so a
        // mesh kept by the pool does not outlive the run.
        pool->clear();
    });
    s->endDraw(String(), 0, 0, false);
    EXPECT_GE(failures, 2u) << "the CPU mesh and the uploaded one";
}


// A root with a group at opacity 160 (drawn off screen) holding a text; the items are this
// scene's, deleted children first. (A picture or canvas whose texture cannot be had draws
// nothing until its content or size changes: their own test below.)
struct Scene {
    // Owns each item in order of creation. A parent has to exist before its children can be added
    // to it, so it always stands before them.
    std::vector<std::unique_ptr<CRenderItem>> items;
    CRenderGroup* root = NULL;
    template <class T>
    T* add(CRenderGroup* parent, int x, int y, unsigned int w, unsigned int h)
    {
        T* item = new T;
        item->setPosition(x, y);
        item->setSize(w, h);
        items.emplace_back(item);
        if (parent != NULL) {
            parent->addChild(item);
        }
        return item;
    }
    ~Scene()
    {
        // Popping from the back deletes children before their parents; the order in which a vector
        // destroys its elements by itself is not specified.
        while (!items.empty()) {
            items.pop_back();
        }
    }
    Scene()
    {
        root = add<CRenderGroup>(NULL, 0, 0, 48, 24);
        CRenderGroup* faded = add<CRenderGroup>(root, 2, 1, 20, 18);
        faded->setOpacity(160);
        CRenderText* label = add<CRenderText>(faded, 0, 0, 20, 16);
        label->setText(L"BA");
        label->setFontName(kGLTestFont);
        label->setFontSize(16);
        label->setColor(0xFFFF8000u);
    }
};

TEST_F(GLNullPathsTest, AFrameWithoutMemoryDrawsWhatItCanAndTheNextIsWhole)
{
    GLScratch fonts;
    ASSERT_TRUE(writeGLTestFont(fonts.file("test.bdf")));
    ASSERT_TRUE(CFontParser::getInstance()->addFont(kGLTestFont, String::convertFromMBCS(fonts.file("test.bdf").c_str()), 0, L""));
    // Small atlases (256 cells of 16 pixels), so that the sweep over the atlas's cell list is short.
    CConfigParser::getInstance()->getRenderInfo().glyphAtlasSize = 256;
    IRenderSession* s = session(48, 24);
    RgbaImage whole;
    {
        // The reference frame, drawn without a fault. Its scene ends with this block, before the
        // caches are released, and only the pixels are kept for comparison.
        Scene scene;
        whole = frame(s, scene.root);
        ASSERT_EQ(whole.width, 48u);
        // Pixel (3, 2) is (1, 1) inside the faded group at (2, 1), within the first letter, so an
        // empty reference cannot pass for a whole one.
        ASSERT_NE(argb(whole, 3, 2), 0u);
    }
    // Released here and after each run, so that every faulted frame has to make its cached data
    // anew and the fault can fall anywhere in that work.
    engine()->releaseCacheData();
    unsigned int failures = failEachAllocation([&](unsigned int n) {
        MemoryScope scope;
        {
            Scene scene;
            {
                FailNth fault(n);
                // The three calls are made directly so that only the drawing is under the fault,
                // not the reading back of pixels that frame adds.
                s->beginDraw();
                s->drawGroup(scene.root);
                s->endDraw(String(), 0, 0, false);
            }
            // The same scene is drawn again, not a fresh one: whatever the faulted frame left half
            // made in its items must not spoil this frame.
            RgbaImage next = frame(s, scene.root);
            ASSERT_EQ(next.width, whole.width);
            for (unsigned int y = 0; y < whole.height; ++y) {
                for (unsigned int x = 0; x < whole.width; ++x) {
                    ASSERT_EQ(argb(next, x, y), argb(whole, x, y)) << "at " << x << "," << y;
                }
            }
        }
        engine()->releaseCacheData();
    });
    EXPECT_GE(failures, 10u);
    CFontParser::getInstance()->removeFont(kGLTestFont);
}

// Each pixel of the 4 x 3 picture has its own colour, so a shifted picture shows. The largest
// products, 180 and 160, fit their channels; (1, 1) gives 0xFF3C5020.
uint32_t photoPixel(unsigned int x, unsigned int y) { return 0xFF000000u | (x * 60) << 16 | (y * 80) << 8 | 0x20; }

TEST_F(GLNullPathsTest, APictureOrCanvasWithoutItsTextureDrawsOnlyItsBackground)
{
    ASSERT_TRUE(writePicture(picture("photo.png"), 4, 3, photoPixel));
    IRenderSession* s = session(16, 8);
    CRenderGroup* root = group(0, 0, 16, 8);
    CRenderImage* photo = image(root, 2, 1, 4, 3, picture("photo.png"), CRenderImage::LAYOUT_NATURAL);
    photo->setBackgroundColor(0xFF102030u);
    CRenderCanvas* canvas = make<CRenderCanvas>();
    canvas->setPosition(8, 2);
    canvas->setSize(6, 4);
    Array2<CPoint> points;
    // With the canvas at (8, 2), this line lies on row 3 of the screen from x = 8 to 13, which is
    // why (10, 3) is probed below.
    points.addItem(CPoint(0, 1));
    points.addItem(CPoint(5, 1));
    canvas->addPolyline(points, 0xFF00C0FFu, false);
    root->addChild(canvas);
    for (unsigned int nth : {1u, 2u}) { // the picture's texture, then the canvas's
        SCOPED_TRACE(nth);
        // Both items are made to ask for their textures again in each round; otherwise the second
        // round would reuse the first one's results and the count of texture allocations would not
        // match nth.
        photo->notifyContentChanged();
        canvas->notifySizeChanged();
        canvas->clearElements();
        canvas->addPolyline(points, 0xFF00C0FFu, false);
        RgbaImage first;
        {
            // The class name limits the count to CCacheTexture objects. The photo was added to the
            // root before the canvas, so its texture is number 1 and the canvas's number 2.
            FailNth fault(nth, "CCacheTexture");
            first = frame(s, root);
            ASSERT_TRUE(fault.stop());
        }
        RgbaImage second = frame(s, root);
        if (nth == 1) {
            EXPECT_EQ(argb(first, 3, 2), 0xFF102030u) << "the background, no picture";
            // The second frame has memory but no change was notified, so the failed picture is not
            // tried again and the background stays.
            EXPECT_EQ(argb(second, 3, 2), 0xFF102030u) << "nothing asks for the texture again";
            EXPECT_EQ(argb(first, 10, 3), 0xFF00C0FFu);
        } else {
            // The picture's texture came first and was made, so (3, 2) on the screen shows its
            // pixel (1, 1), the picture being placed at (2, 1).
            EXPECT_EQ(argb(first, 3, 2), photoPixel(1, 1));
            EXPECT_EQ(argb(first, 10, 3), 0u) << "a canvas without its texture draws nothing";
            EXPECT_EQ(argb(second, 10, 3), 0u);
        }
    }
    photo->notifyContentChanged();
    RgbaImage after = frame(s, root);
    EXPECT_EQ(argb(after, 3, 2), photoPixel(1, 1)) << "a content change asks for the texture again";
    // The picture's far corner, (3, 2) in its own coordinates, shows that the whole of it is back.
    EXPECT_EQ(argb(after, 5, 3), photoPixel(3, 2));
}

} // namespace
