// A steady frame of a scene with a glowing text, a water ripple and a 3D viewport with bloom sends
// GL nothing again (no texture, no index, no vertex that did not move) and renders only the
// targets that must; after a change of the text, its glow or place, the bloom's blur or a touch on
// the water, the picture is that of the same scene drawn from scratch.
#include "tests/glrender/engine/GLEngineFixture.h"

#include "glrender/CFilterWaterRipple.h"
#include "glrender/CItemCacheData.h"
#include "platform/framework/resource/CFontParser.h"
#include "platform/framework/thread/CTime.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// Off-screen targets a steady frame renders besides the screen: the pond's own picture and the
// ripple's, which follow the group's children. The 3D viewport's scene, emissive and three blur
// targets keep their pictures.
const unsigned long long kSteadyTargets = 2;

// What tells one look of the scene from another.
struct tagLook {
    const wchar_t* text = L"BAB";
    unsigned int glow = 0xFFFF8000;
    int textX = 4;
    float blur = 6.0f;
};

struct tagScene {
    CRenderGroup* root = NULL;
    CRenderText* text = NULL;
    CRenderGroup* pond = NULL;
    CRenderFltWaterRipple* ripple = NULL;
    CRender3DScene* world = NULL;
};

struct tagUploads {
    unsigned long long textures, indices, vertices, targets;
};

class SteadyFrameTest : public GLEngineTest {
protected:
    void SetUp() override
    {
        GLEngineTest::SetUp();
        ASSERT_TRUE(writeGLTestFont(m_fonts.file("test.bdf")));
        ASSERT_TRUE(CFontParser::getInstance()->addFont(kGLTestFont, String::convertFromMBCS(m_fonts.file("test.bdf").c_str()), 0, L""));
    }
    void TearDown() override
    {
        CFontParser::getInstance()->removeFont(kGLTestFont);
        GLEngineTest::TearDown();
    }

    // 128 x 72: the glowing text top left, the pond (a group with stripes under a water ripple)
    // top right, a black cube glowing green in a 3D viewport with bloom below.
    tagScene build(const tagLook& look)
    {
        tagScene s;
        s.root = group(0, 0, 128, 72);
        s.root->setBackgroundColor(0xFF101820);
        s.text = make<CRenderText>();
        s.text->setSize(60, 24);
        s.text->setFontName(kGLTestFont);
        s.text->setFontSize(16);
        s.text->setColor(0xFFFFFFFF);
        s.root->addChild(s.text);
        s.pond = group(72, 4, 52, 28, s.root);
        s.pond->setBackgroundColor(0xFF2E4057);
        for (int x = 0; x < 52; x += 8) {
            group(x, 0, 4, 28, s.pond)->setBackgroundColor(0xFFE0E0E0);
        }
        s.ripple = make<CRenderFltWaterRipple>();
        s.ripple->setDropRadius(3);
        s.pond->addFilter(s.ripple);

        CRender3DCamera* camera = make<CRender3DCamera>();
        C3DMatrix4 view;
        view.makeLookAt(C3DVector3(0.0f, 0.0f, 6.0f), C3DVector3(0.0f, 0.0f, 0.0f), C3DVector3(0.0f, 1.0f, 0.0f));
        C3DMatrix4 projection;
        projection.makePerspective(3.14159265f / 3.0f, 1.0f, 1.0f, 100.0f);
        camera->setViewMatrix(view);
        camera->setProjectionMatrix(projection);
        camera->setViewportSize(32, 32);
        s.world = make<CRender3DScene>();
        s.world->setCamera(camera);
        s.world->setRootGroup(make<CRender3DGroup>());
        s.world->addLight(make<CRender3DLight>());
        s.world->setBloomIntensity(2.0f);
        CRender3DEntity* cube = make<CRender3DEntity>();
        cube->setScene(s.world);
        cube->setShapeKind(2);
        CRender3DEntity::tagCubeParam size;
        size.fWidth = size.fHeight = size.fDepth = 1.5f;
        cube->setCubeParam(size);
        CRender3DSubEntity* part = make<CRender3DSubEntity>();
        part->setColor(0xFF000000);
        part->setMaterial(0xFF000000, 0xFF000000, 0xFF000000, 0xFF00FF00);
        part->setLighting(true);
        cube->addSubEntity(part);
        s.world->getRootGroup()->addChild(cube);
        CRender3DViewport* viewport = make<CRender3DViewport>();
        viewport->setPosition(8, 36);
        viewport->setSize(32, 32);
        viewport->setScene(s.world);
        s.root->addChild(viewport);
        apply(s, look);
        return s;
    }
    static void apply(tagScene& s, const tagLook& look)
    {
        if (s.text->getText() != String(look.text)) {
            s.text->setText(look.text);
        }
        if (s.text->getGlowColor() != look.glow) {
            s.text->setGlowColor(look.glow);
        }
        if (s.text->getX() != look.textX) {
            s.text->setPosition(look.textX, 4);
        }
        s.world->setEmissiveBlurSize(look.blur);
    }
    tagUploads uploads() const
    {
        const tagPyrostGLHooks& h = Tavrel::gl::hooks();
        return {h.textureBytes, h.indexBytes, h.vertexBytes, h.glCalls[PYROST_GL_BindFramebuffer]};
    }
    // A frame, and what it sent.
    RgbaImage frame(IRenderSession* s, CRenderGroup* root, tagUploads& sent)
    {
        tagUploads before = uploads();
        RgbaImage out = GLEngineTest::frame(s, root);
        tagUploads after = uploads();
        sent = {after.textures - before.textures, after.indices - before.indices, after.vertices - before.vertices,
                after.targets - before.targets};
        return out;
    }
    // The first pixel where two frames differ, or "" when they do not.
    static std::string difference(const RgbaImage& a, const RgbaImage& b)
    {
        if (a.width != b.width || a.height != b.height || a.width == 0) {
            return "no frame of the same size";
        }
        for (unsigned int y = 0; y < a.height; ++y) {
            for (unsigned int x = 0; x < a.width; ++x) {
                uint32_t p = argb(a, x, y);
                uint32_t q = argb(b, x, y);
                if (p != q) {
                    char text[80];
                    std::snprintf(text, sizeof(text), "at %u,%u: %08X, drawn from scratch %08X", x, y, p, q);
                    return text;
                }
            }
        }
        return "";
    }

    GLScratch m_fonts;
};

TEST_F(SteadyFrameTest, NothingIsSentAgainAndAChangeIsDrawnAsFromScratch)
{
    IRenderSession* s = session(128, 72);
    tagLook look;
    tagScene scene = build(look);
    tagUploads sent;
    frame(s, scene.root, sent);
    // The first frame made the glow, uploaded the grid and the quads, and blurred the bloom.
    EXPECT_GT(sent.textures, 0u);
    EXPECT_GT(sent.indices, 0u);
    EXPECT_GT(sent.vertices, 0u);
    EXPECT_GT(sent.targets, 1 + kSteadyTargets + 5);
    RgbaImage first = frame(s, scene.root, sent);

    struct tagStep {
        const char* name;
        std::function<void(tagLook&)> change;
        bool newTexture;  // the glow band made again
    } steps[] = {
        {"nothing changed", [](tagLook&) {}, false},
        {"a longer text", [](tagLook& l) { l.text = L"BABB"; }, true},
        {"another glow colour", [](tagLook& l) { l.glow = 0xC000C0FF; }, true},
        {"the text moved", [](tagLook& l) { l.textX = 9; }, false},
        {"a wider blur", [](tagLook& l) { l.blur = 3.0f; }, false},
        {"the glow switched off", [](tagLook& l) { l.glow = 0; }, false},
    };
    RgbaImage previous = first;
    for (const tagStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(look);
        apply(scene, look);
        RgbaImage changed = frame(s, scene.root, sent);
        EXPECT_EQ(sent.textures > 0, step.newTexture);
        // Then steady: nothing at all is sent, and the kept pictures are shown as they were.
        RgbaImage steady = frame(s, scene.root, sent);
        EXPECT_EQ(sent.textures, 0u);
        EXPECT_EQ(sent.indices, 0u);
        EXPECT_EQ(sent.vertices, 0u);
        EXPECT_EQ(sent.targets, 1 + kSteadyTargets);
        EXPECT_EQ(difference(steady, changed), "");
        // The same look drawn from scratch in a tree of its own.
        tagScene fresh = build(look);
        RgbaImage reference = frame(s, fresh.root, sent);
        EXPECT_EQ(difference(changed, reference), "");
        // A change shows.
        EXPECT_NE(difference(changed, previous) != "", std::string(step.name) == "nothing changed");
        previous = changed;
    }
}

TEST_F(SteadyFrameTest, WaterSendsTheGridsCoordinatesOnlyWhileTheyMove)
{
    IRenderSession* s = session(128, 72);
    tagScene scene = build(tagLook());
    tagUploads sent;
    frame(s, scene.root, sent);
    RgbaImage still = frame(s, scene.root, sent);
    ASSERT_EQ(sent.vertices, 0u);
    // The grid: 80 x 48 vertices of position and texture coordinates.
    const unsigned long long grid = 80ull * 48ull * 5ull * sizeof(float);
    scene.ripple->setCursor(CCursor(1, 90, 14, 0, 0, 0, CTime::getTickCount()));
    RgbaImage touched = frame(s, scene.root, sent);
    EXPECT_EQ(sent.vertices, grid);
    EXPECT_EQ(sent.indices, 0u);
    EXPECT_EQ(sent.textures, 0u);
    scene.ripple->clearCursors();
    // The waves go on spreading without a touch: sent again each frame.
    RgbaImage spreading = frame(s, scene.root, sent);
    EXPECT_EQ(sent.vertices, grid);
    EXPECT_EQ(sent.indices, 0u);
    EXPECT_NE(difference(spreading, touched), "");
    // Flat water again: the grid's own coordinates are sent once, and the pond is as it was.
    CRenderGroupCacheData* data = dynamic_cast<CRenderGroupCacheData*>(scene.pond->getCacheData());
    ASSERT_NE(data, nullptr);
    CFilterWaterRipple* filter = dynamic_cast<CFilterWaterRipple*>(data->getFilter(0));
    ASSERT_NE(filter, nullptr);
    filter->initRipple();
    RgbaImage flat = frame(s, scene.root, sent);
    EXPECT_EQ(sent.vertices, grid);
    EXPECT_EQ(difference(flat, still), "");
    frame(s, scene.root, sent);
    EXPECT_EQ(sent.vertices, 0u);
}

} // namespace
