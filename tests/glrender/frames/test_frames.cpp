// Both engines draw the same trees through the host's render side and their frames agree; the
// glyphs of a text line sit where the software engine puts them; the demo screen's frames on the
// GPU; and the simulator tool's snapshot of a GL frame, sent from the engine's frame end.
#include "tests/glrender/frames/FramesFixture.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "apps/tavrel-sim/CDemoScreen.h"
#include "host/render/CHostRender.h"
#include "host/touch/CHostTouch.h"
#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "tests/integration/render/RenderFixtures.h"
#include "tools/simtool/SimLink.h"
#include "window/CScreenTouchServer.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

const char* const GL = "libPyrost.so";
const char* const SOFT = "libQuillet.so";

uint32_t gradient(unsigned int x, unsigned int y)
{
    return 0xFF000000u | ((x * 32) << 16) | ((y * 32) << 8) | 0x40;
}

uint32_t translucent(unsigned int x, unsigned int)
{
    return (x < 4 ? 0x80000000u : 0xFF000000u) | 0x00FFC040u;
}

std::string mediaFolder()
{
    const char* source = getenv("TAVREL_SOURCE_DIR");
    return std::string(source != NULL ? source : ".") + "/apps/tavrel-sim/config/media";
}

struct tagTree {
    const char* name;
    unsigned int tolerance;
    std::function<CRenderGroup*(FramesTest&)> build;
};

class EngineFramesTest : public FramesTest {
public:
    using FramesTest::group;
    using FramesTest::image;
    using FramesTest::text;
    using FramesTest::file;
};

TEST_F(EngineFramesTest, BothEnginesDrawSmallTreesAlike)
{
    ASSERT_TRUE(writePicture(file("gradient.png"), 8, 8, gradient));
    ASSERT_TRUE(writePicture(file("translucent.png"), 8, 8, translucent));
    EngineFramesTest& t = *this;
    const tagTree trees[] = {
        {"nested backgrounds", 0,
         [&](FramesTest&) {
             CRenderGroup* root = t.group(0, 0, 64, 48, NULL, 0xFF101820);
             CRenderGroup* a = t.group(4, 4, 40, 30, root, 0xFF2040C0);
             t.group(10, 6, 12, 12, a, 0xFFE0E0E0);
             t.group(50, 30, 20, 30, root, 0xFF30A050);
             return root;
         }},
        // Blending rounds once per channel in each engine.
        {"images at natural size", 2,
         [&](FramesTest&) {
             CRenderGroup* root = t.group(0, 0, 64, 48, NULL, 0xFF000000);
             t.image(root, 2, 2, 8, 8, t.file("gradient.png"), CRenderImage::LAYOUT_NATURAL);
             // Cut by its box.
             t.image(root, 20, 2, 5, 6, t.file("gradient.png"), CRenderImage::LAYOUT_NATURAL);
             t.image(root, 40, 10, 8, 8, t.file("translucent.png"), CRenderImage::LAYOUT_NATURAL);
             return root;
         }},
        {"scaled images", 40,
         [&](FramesTest&) {
             CRenderGroup* root = t.group(0, 0, 64, 48, NULL, 0xFF000000);
             t.image(root, 0, 0, 32, 16, t.file("gradient.png"), CRenderImage::LAYOUT_FIT);
             t.image(root, 32, 16, 32, 32, t.file("gradient.png"), CRenderImage::LAYOUT_FILL);
             return root;
         }},
        // A faded group draws its picture once, at its opacity (overlapping children do not show
        // through each other).
        {"group at opacity 128", 2,
         [&](FramesTest&) {
             CRenderGroup* root = t.group(0, 0, 64, 48, NULL, 0xFF2040C0);
             CRenderGroup* faded = t.group(8, 8, 40, 30, root);
             faded->setOpacity(128);
             t.group(0, 0, 24, 20, faded, 0xFFFF0000);
             t.group(12, 8, 24, 20, faded, 0xFF00FF00);
             return root;
         }},
        // A group wrapping one image fades it on the image's own quad, without a pass.
        {"image wrapper at opacity 128", 2,
         [&](FramesTest&) {
             CRenderGroup* root = t.group(0, 0, 32, 32, NULL, 0xFFFFFFFF);
             CRenderGroup* wrapper = t.group(4, 4, 8, 8, root);
             wrapper->setOpacity(128);
             t.image(wrapper, 0, 0, 8, 8, t.file("gradient.png"), CRenderImage::LAYOUT_NATURAL);
             return root;
         }},
        {"faded group of a picture and a text", 8,
         [&](FramesTest&) {
             CRenderGroup* root = t.group(0, 0, 96, 48, NULL, 0xFF000000);
             CRenderGroup* faded = t.group(4, 4, 88, 40, root, 0xFF404040);
             faded->setOpacity(200);
             t.image(faded, 2, 2, 8, 8, t.file("gradient.png"), CRenderImage::LAYOUT_NATURAL);
             t.text(faded, 14, 2, 70, 20, L"Tavrel", 14, 0xFFFFFFFF);
             return root;
         }},
        {"text lines", 8,
         [&](FramesTest&) {
             CRenderGroup* root = t.group(0, 0, 96, 48, NULL, 0xFF202830);
             t.text(root, 2, 2, 92, 20, L"Tavrel 1", 14, 0xFFFFFFFF);
             CRenderText* right = t.text(root, 2, 24, 92, 20, L"radio", 12, 0xFFFFC040);
             right->setHorizontalLayout(CRenderText::HORIZONTAL_RIGHT);
             return root;
         }},
    };
    for (const tagTree& tree : trees) {
        CRenderGroup* root = tree.build(*this);
        unsigned int w = root->getWidth();
        unsigned int h = root->getHeight();
        RgbaImage gl = drawWith(GL, root, w, h);
        RgbaImage soft = drawWith(SOFT, root, w, h);
        EXPECT_TRUE(framesAgree(gl, soft, tree.tolerance, std::string("engines-") + tree.name));
    }
}

// Columns of a text line's picture that hold ink: where each run of inked columns starts.
std::vector<unsigned int> inkRuns(const RgbaImage& image, unsigned int background)
{
    std::vector<unsigned int> starts;
    bool inRun = false;
    for (unsigned int x = 0; x < image.width; ++x) {
        bool ink = false;
        for (unsigned int y = 0; y < image.height && !ink; ++y) {
            const uint8_t* p = image.at(x, y);
            uint32_t rgb = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
            ink = (rgb & 0xFFFFFF) != (background & 0xFFFFFF) && p[0] > 128;
        }
        if (ink && !inRun) {
            starts.push_back(x);
        }
        inRun = ink;
    }
    return starts;
}

TEST_F(EngineFramesTest, GlyphsOfATextLineSitWhereTheSoftwareEnginePutsThem)
{
    CRenderGroup* root = group(0, 0, 200, 30, NULL, 0xFF000000);
    text(root, 3, 4, 194, 24, L"Hi, Tavrel: 12 km/h", 16, 0xFFFFFFFF);
    RgbaImage gl = drawWith(GL, root, 200, 30);
    RgbaImage soft = drawWith(SOFT, root, 200, 30);
    std::vector<unsigned int> a = inkRuns(gl, 0xFF000000);
    std::vector<unsigned int> b = inkRuns(soft, 0xFF000000);
    ASSERT_GE(b.size(), 10u);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_LE(a[i] > b[i] ? a[i] - b[i] : b[i] - a[i], 1u) << "glyph run " << i;
    }
}

TEST_F(EngineFramesTest, RectangleAndTriangleOutlinesLightTheSoftwareEnginesPixels)
{
    // Corners on both sides of each shape, so that a shift of one pixel either way shows.
    auto outlines = [](IRenderSession* s) {
        s->drawRectangle(3, 2, 9, 6, 0xFFFFFFFF, false);
        s->drawTriangle(CPoint(16, 3), CPoint(27, 3), CPoint(16, 12), 0xFFFFFFFF, false);
        s->drawTriangle(CPoint(29, 14), CPoint(29, 22), CPoint(20, 22), 0xFF40C0FF, false);
    };
    RgbaImage gl = drawCallsWith(GL, outlines, 32, 24);
    RgbaImage soft = drawCallsWith(SOFT, outlines, 32, 24);
    ASSERT_FALSE(soft.empty());
    // The rectangle covers x 3..11 and y 2..7; the first triangle's legs lie on x 16 and y 3.
    EXPECT_EQ(soft.at(3, 2)[3], 255u);
    EXPECT_EQ(soft.at(11, 7)[3], 255u);
    EXPECT_EQ(soft.at(12, 2)[3], 0u);
    EXPECT_EQ(soft.at(16, 12)[3], 255u);
    EXPECT_TRUE(framesAgree(gl, soft, 0, "outlines"));
}

TEST_F(EngineFramesTest, DemoScreenOnTheGPUMatchesTheSoftwareFrames)
{
    CDemoScreen screen;
    ASSERT_TRUE(screen.build(String::convertFromMBCS(mediaFolder().c_str())));
    screen.update(L"radio", L"00:00:01", 0);
    RgbaImage gl = drawWith(GL, screen.getRoot(), CDemoScreen::WIDTH, CDemoScreen::HEIGHT);
    RgbaImage soft = drawWith(SOFT, screen.getRoot(), CDemoScreen::WIDTH, CDemoScreen::HEIGHT);
    ASSERT_EQ(gl.width, CDemoScreen::WIDTH);
    ASSERT_EQ(gl.height, CDemoScreen::HEIGHT);
    // The glass panel, the gauge and the car are drawn by the GL engine alone: left out of the
    // comparison, and checked to be drawn.
    const CRenderItem* glOnly[] = {screen.getGlassPanel(), screen.getGauge(), screen.getCarView()};
    struct {
        int x, y, w, h;
    } skipped[3];
    for (int i = 0; i < 3; ++i) {
        skipped[i] = {glOnly[i]->getX(), glOnly[i]->getY(), int(glOnly[i]->getWidth()), int(glOnly[i]->getHeight())};
        unsigned int differing = 0;
        for (int y = skipped[i].y; y < skipped[i].y + skipped[i].h; ++y) {
            for (int x = skipped[i].x; x < skipped[i].x + skipped[i].w; ++x) {
                differing += std::memcmp(gl.at(unsigned(x), unsigned(y)), soft.at(unsigned(x), unsigned(y)), 4) != 0 ? 1 : 0;
            }
        }
        EXPECT_GT(differing, 100u) << "GL-only part " << i;
    }
    for (const auto& s : skipped) {
        for (int y = s.y; y < s.y + s.h && y < int(gl.height); ++y) {
            for (int x = s.x; x < s.x + s.w && x < int(gl.width); ++x) {
                for (int c = 0; c < 4; ++c) {
                    gl.at(unsigned(x), unsigned(y))[c] = soft.at(unsigned(x), unsigned(y))[c];
                }
            }
        }
    }
    // The scaled cover's hard edges are filtered half a texel apart by the two engines.
    EXPECT_TRUE(framesAgree(gl, soft, 64, "demo-screen"));
}

TEST_F(EngineFramesTest, SimulatorSnapshotOfAGLFrameReachesTheTool)
{
    const unsigned int waitMs = 10000;
    CConfigParser::getInstance()->resetDefaults();
    CTime::useManualClock(1000);
    CMessageQueue::getInstance()->clear();
    simtool::SimLinkServer tool;
    ASSERT_TRUE(tool.listen(0));
    // The touch server takes the link's port when it is made: made again for this test (and once
    // more at its end, as the fixture had it).
    CScreenTouchServer::deleteInstance(0);
    struct tagRemake {
        ~tagRemake() { CScreenTouchServer::getInstance(0); }
    } remake;
    CConfigParser::getInstance()->getInputInfo().simulatorLinkPort = tool.port();
    CHostTouch touch;
    CHostTouch::tagSettings settings;
    settings.uiWidth = 32;
    settings.uiHeight = 16;
    settings.bSimulation = true;
    ASSERT_TRUE(touch.startUp(settings));
    ASSERT_TRUE(tool.accept(int(waitMs)));
    {
        CRenderGroup* root = group(0, 0, 32, 16, NULL, 0xFF2040C0);
        group(0, 0, 8, 4, root, 0xFFFF0000);
        CHostRender render;
        ASSERT_TRUE(render.startUp(String::convertFromMBCS(binaryFolder().c_str()), CHostRender::GL_ENGINE_PLUGIN, 32, 16));
        // A frame before the request sends nothing.
        ASSERT_TRUE(render.renderFrame(root, String()));
        ASSERT_TRUE(tool.sendCommand(simtool::CMD_SNAPSHOT_REQUEST));
        CScreenTouchServer::CSimulationClient* client = CScreenTouchServer::getInstance(0)->m_pSimulationClient.load();
        ASSERT_NE(client, nullptr);
        auto start = std::chrono::steady_clock::now();
        while (!client->m_bSnapshotRequested.load() &&
               std::chrono::steady_clock::now() - start < std::chrono::milliseconds(waitMs)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(client->m_bSnapshotRequested.load());
        ASSERT_TRUE(render.renderFrame(root, String()));
        EXPECT_FALSE(client->m_bSnapshotRequested.load());
        ASSERT_TRUE(tool.waitForBlocks(1, int(waitMs)));
        render.shutDown();
    }
    touch.shutDown();
    ASSERT_EQ(tool.parser.blocks.size(), 1u);
    const simtool::Block& block = tool.parser.blocks[0];
    EXPECT_EQ(block.type, simtool::DATA_SNAPSHOT);
    EXPECT_TRUE(block.complete());
    EXPECT_EQ(block.width, 32u);
    EXPECT_EQ(block.height, 16u);
    ASSERT_EQ(block.data.size(), 32u * 16u * 4u);
    // RGBA, top row first: red in the top-left corner, blue elsewhere.
    EXPECT_EQ(block.data[0], 255);
    EXPECT_EQ(block.data[2], 0);
    const uint8_t* last = &block.data[(15 * 32 + 31) * 4];
    EXPECT_EQ(last[0], 0x20);
    EXPECT_EQ(last[2], 0xC0);
    EXPECT_EQ(last[3], 255);
    CMessageQueue::getInstance()->clear();
    CTime::useSystemClock();
    CConfigParser::getInstance()->resetDefaults();
}

} // namespace
