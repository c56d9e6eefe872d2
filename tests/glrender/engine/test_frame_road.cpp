// The frame road on Mesa's headless EGL: a session's pbuffer cleared to transparent black, solid
// rectangles drawn and read back from frame buffer 0 after endDraw, rows top first.
#include "tests/glrender/engine/GLEngineFixture.h"

#include <fstream>
#include <sstream>

#include "platform/framework/io/CFile.h"
#include "glrender/CRenderMeshPool.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

class FrameRoadTest : public GLEngineTest {
protected:
    // The render-mesh cache holds at most capacity shapes from now on.
    void meshCacheCapacity(unsigned int capacity)
    {
        CConfigParser::getInstance()->getRenderInfo().meshCacheCapacity = capacity;
        CRenderMeshPool::getInstance()->clear();
        CRenderMeshPool::getInstance()->initialize();
    }
    RgbaImage screenshot(IRenderSession* s, unsigned int w, unsigned int h)
    {
        RgbaImage image;
        const unsigned char* pixels = s->takeScreenShot();
        if (pixels != NULL) {
            image.width = w;
            image.height = h;
            image.rgba.assign(pixels, pixels + size_t(w) * h * 4);
        }
        return image;
    }
};

TEST_F(FrameRoadTest, EmptyFrameIsTransparentBlack)
{
    IRenderSession* s = session(32, 16);
    RgbaImage image = frame(s, NULL);
    ASSERT_EQ(image.width, 32u);
    ASSERT_EQ(image.height, 16u);
    for (unsigned int y = 0; y < 16; y += 5) {
        for (unsigned int x = 0; x < 32; x += 7) {
            EXPECT_EQ(argb(image, x, y), 0u) << x << "," << y;
        }
    }
}

TEST_F(FrameRoadTest, SolidRectangleCoversExactlyItsBox)
{
    IRenderSession* s = session(40, 30);
    s->beginDraw();
    s->fillRectangle(5, 3, 10, 6, 0xFF2040C0);
    s->endDraw(String(), 0, 0, true);
    RgbaImage image;
    image.width = 40;
    image.height = 30;
    const unsigned char* pixels = s->takeScreenShot();
    ASSERT_NE(pixels, nullptr);
    image.rgba.assign(pixels, pixels + 40 * 30 * 4);
    struct {
        unsigned int x, y;
        uint32_t expected;
    } cases[] = {{5, 3, 0xFF2040C0}, {14, 8, 0xFF2040C0}, {4, 3, 0}, {15, 3, 0}, {5, 2, 0}, {5, 9, 0}, {10, 5, 0xFF2040C0}};
    for (const auto& c : cases) {
        EXPECT_EQ(argb(image, c.x, c.y), c.expected) << c.x << "," << c.y;
    }
}

TEST_F(FrameRoadTest, PrimitivesDrawOutlinesOnTheirPixels)
{
    IRenderSession* s = session(24, 24);
    s->beginDraw();
    s->drawRectangle(2, 3, 6, 4, 0xFFFFFFFF, false);
    s->drawLine(12, 10, 20, 10, 0xFF00FF00, false);
    s->drawCircle(16, 18, 3, 0xFF0000FF, false);
    // Alpha 0 or no size draws nothing.
    s->drawRectangle(0, 20, 4, 4, 0x00FFFFFF, false);
    s->fillRectangle(0, 20, 0, 4, 0xFFFFFFFF);
    s->endDraw(String(), 0, 0, true);
    RgbaImage image;
    image.width = 24;
    image.height = 24;
    const unsigned char* pixels = s->takeScreenShot();
    ASSERT_NE(pixels, nullptr);
    image.rgba.assign(pixels, pixels + 24 * 24 * 4);
    struct {
        unsigned int x, y;
        uint32_t expected;
    } cases[] = {
        // The rectangle's outline covers x 2..7 and y 3..6, its inside stays empty.
        {2, 3, 0xFFFFFFFF}, {7, 3, 0xFFFFFFFF}, {7, 6, 0xFFFFFFFF}, {2, 6, 0xFFFFFFFF}, {4, 3, 0xFFFFFFFF},
        {4, 5, 0}, {8, 3, 0}, {2, 7, 0},
        // The line's row.
        {12, 10, 0xFF00FF00}, {16, 10, 0xFF00FF00}, {16, 11, 0}, {16, 9, 0},
        // The circle's rightmost pixel, its centre empty.
        {19, 18, 0xFF0000FF}, {16, 18, 0},
        {1, 21, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(argb(image, c.x, c.y), c.expected) << c.x << "," << c.y;
    }
}

TEST_F(FrameRoadTest, EveryPrimitiveOfAFrameIsDrawnWhateverTheMeshCacheHolds)
{
    // 30 distinct lines outnumber the default cache of 10: shapes are evicted inside the frame.
    IRenderSession* s = session(64, 40);
    for (unsigned int capacity : {10u, 1u, 0u}) {
        meshCacheCapacity(capacity);
        s->beginDraw();
        for (int i = 0; i < 30; ++i) {
            s->drawLine(2 * i + 1, 5, 2 * i + 1, 34, 0xFFFFFFFF, false);
        }
        s->endDraw(String(), 0, 0, true);
        RgbaImage image = screenshot(s, 64, 40);
        ASSERT_FALSE(image.empty()) << capacity;
        for (unsigned int i = 0; i < 30; ++i) {
            for (unsigned int y : {5u, 20u, 34u}) {
                EXPECT_EQ(argb(image, 2 * i + 1, y), 0xFFFFFFFFu) << "capacity " << capacity << ", line " << i << ", row " << y;
            }
            EXPECT_EQ(argb(image, 2 * i, 20), 0u) << "capacity " << capacity << ", between lines at " << i;
        }
        EXPECT_EQ(argb(image, 1, 4), 0u) << capacity;
        EXPECT_EQ(argb(image, 1, 35), 0u) << capacity;
    }
}

TEST_F(FrameRoadTest, WithoutAMeshCacheEachPrimitiveDrawsItsOwnShape)
{
    meshCacheCapacity(0);
    IRenderSession* s = session(32, 24);
    s->beginDraw();
    // The quad refills the per-frame mesh between the line's submission and its draw.
    s->fillRectangle(2, 2, 8, 8, 0xFFFF0000);
    s->drawLine(16, 20, 28, 20, 0xFF00FF00, false);
    s->drawRectangle(14, 3, 6, 5, 0xFF0000FF, false);
    s->endDraw(String(), 0, 0, true);
    RgbaImage image = screenshot(s, 32, 24);
    ASSERT_FALSE(image.empty());
    struct {
        unsigned int x, y;
        uint32_t expected;
    } cases[] = {
        // The red rectangle, filled.
        {2, 2, 0xFFFF0000}, {5, 5, 0xFFFF0000}, {9, 9, 0xFFFF0000},
        // The green line's row and nothing above or below it.
        {16, 20, 0xFF00FF00}, {28, 20, 0xFF00FF00}, {22, 19, 0}, {22, 21, 0},
        // The blue outline, its inside empty.
        {14, 3, 0xFF0000FF}, {19, 7, 0xFF0000FF}, {16, 5, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(argb(image, c.x, c.y), c.expected) << c.x << "," << c.y;
    }
}

TEST_F(FrameRoadTest, ReadBackOnlyWhenAskedFor)
{
    IRenderSession* s = session(16, 16);
    unsigned long long before = hooks().glCalls[PYROST_GL_ReadPixels];
    s->beginDraw();
    s->fillRectangle(0, 0, 4, 4, 0xFFFFFFFF);
    s->endDraw(String(), 0, 0, false);
    EXPECT_EQ(hooks().glCalls[PYROST_GL_ReadPixels], before);
    s->beginDraw();
    s->endDraw(String(), 0, 0, true);
    EXPECT_EQ(hooks().glCalls[PYROST_GL_ReadPixels], before + 1);
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_F(FrameRoadTest, EndDrawReportsAFrameFileItCouldNotWrite)
{
    IRenderSession* s = session(16, 16);
    std::string file = picture("frame.png");
    String path = String::convertFromMBCS(file.c_str());
    s->beginDraw();
    s->fillRectangle(0, 0, 4, 4, 0xFFFFFFFF);
    ASSERT_TRUE(s->endDraw(path, 0, 0, false));
    std::string written = fileBytes(file);
    ASSERT_FALSE(written.empty());

    // A full disk: false, and the last frame stays whole under its name.
    s->beginDraw();
    s->fillRectangle(0, 0, 8, 8, 0xFF00FF00);
    CFile::failWrite(1);
    EXPECT_FALSE(s->endDraw(path, 0, 0, false));
    CFile::failWrite(0);
    EXPECT_EQ(written, fileBytes(file));

    s->beginDraw();
    EXPECT_FALSE(s->endDraw(String::convertFromMBCS(picture("no-folder/frame.png").c_str()), 0, 0, false));
    s->beginDraw();
    EXPECT_TRUE(s->endDraw(String(), 0, 0, false)); // nothing asked for
}

} // namespace
