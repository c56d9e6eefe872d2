// The software engine when an allocation fails during a frame: the frame draws what it can, the
// next frame is whole, and once the items and caches are gone nothing is left.
#include <memory>
#include <vector>

#include "tests/softrender/drawing/QuilletFixture.h"
#include "tests/support/FailEach.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

class QuilletNullPathsTest : public QuilletTest {
protected:
    // A root with a cached group (opacity) holding a text, a picture scaled up and a canvas line;
    // the items are this scene's, deleted children first.
    struct Scene {
        std::vector<std::unique_ptr<CRenderItem>> items;
        CRenderGroup* root = NULL;
        ~Scene()
        {
            while (!items.empty()) {
                items.pop_back();
            }
        }
        template <class T>
        T* add(CRenderGroup* parent, int x, int y, unsigned int w, unsigned int h)
        {
            T* item = new T;
            item->setPosition(x, y);
            item->setSize(w, h);
            items.emplace_back(item);
            if (parent != NULL) {
                EXPECT_TRUE(parent->addChild(item));
            }
            return item;
        }
    };
    void build(Scene& scene)
    {
        scene.root = scene.add<CRenderGroup>(NULL, 0, 0, 48, 24);
        CRenderGroup* faded = scene.add<CRenderGroup>(scene.root, 2, 1, 20, 18);
        faded->setOpacity(160);
        CRenderText* label = scene.add<CRenderText>(faded, 0, 0, 20, 16);
        label->setText(L"BA");
        label->setFontName(kTestFont);
        label->setFontSize(16);
        label->setColor(0xFFFF8000u);
        // Outside the cached groups: a picture the pool cannot give looks the same as a missing
        // one, and a cached group keeps its bitmap without it.
        CRenderImage* photo = scene.add<CRenderImage>(scene.root, 30, 2, 12, 9);
        photo->setImage(String::convertFromMBCS(picture("photo.png").c_str()), -1);
        photo->setLayout(CRenderImage::LAYOUT_FILL);
        CRenderCanvas* canvas = scene.add<CRenderCanvas>(scene.root, 24, 14, 20, 8);
        Array2<CPoint> points;
        points.addItem(CPoint(0, 0));
        points.addItem(CPoint(17, 6));
        EXPECT_TRUE(canvas->addPolyline(points, 0xFF00C0FFu, false));
    }
};

uint32_t photoPixel(unsigned int x, unsigned int y) { return 0xFF000000u | (x * 60) << 16 | (y * 80) << 8 | 0x20; }

TEST_F(QuilletNullPathsTest, AFrameWithoutMemoryDrawsWhatItCanAndTheNextIsWhole)
{
    ASSERT_TRUE(writePicture(picture("photo.png"), 4, 3, photoPixel));
    IRenderSession* s = session(48, 24);
    RgbaImage whole;
    {
        Scene scene;
        build(scene);
        whole = render(s, scene.root);
        ASSERT_EQ(whole.width, 48u);
    }
    engine()->releaseCacheData();
    unsigned int failures = failEachAllocation([&](unsigned int n) {
        MemoryScope scope;
        {
            Scene scene;
            build(scene);
            {
                FailNth fault(n);
                drawFrame(s, scene.root, "");
            }
            RgbaImage next = render(s, scene.root);
            ASSERT_EQ(next.width, whole.width);
            ASSERT_EQ(next.height, whole.height);
            for (unsigned int y = 0; y < whole.height; ++y) {
                for (unsigned int x = 0; x < whole.width; ++x) {
                    ASSERT_EQ(argbAt(next, x, y), argbAt(whole, x, y)) << "at " << x << "," << y;
                }
            }
        }
        engine()->releaseCacheData();
    });
    EXPECT_GE(failures, 5u) << "the cache data, bitmaps, picture, glyphs and layout at least";
}

} // namespace
