// 3D surfaces drawn by the GL engine through the host's render side: a 2D document (and an image
// file) shown as the texture of a rectangle the right way up, unlit and lit; and a mirror floor that
// shows a reflected cube only when both switches are on, fading the copy with its distance from the
// plane.
#include "tests/glrender/frames/Frames3DFixture.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/framework/config/CConfigParser.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

const char* const GL = "libPyrost.so";
const float kPi = 3.14159265f;

// Which channels of a pixel stand out: bit 0 red, 1 green, 2 blue, each above half the brightest
// one; 0 for a dark pixel.
unsigned int tint(const RgbaImage& image, unsigned int x, unsigned int y)
{
    const uint8_t* p = image.at(x, y);
    unsigned int top = std::max(p[0], std::max(p[1], p[2]));
    if (top < 40) {
        return 0;
    }
    unsigned int bits = 0;
    for (int c = 0; c < 3; ++c) {
        bits |= p[c] * 2 > top ? 1u << c : 0u;
    }
    return bits;
}

class Frames3DSurfacesTest : public Frames3DTest {
protected:
    void SetUp() override
    {
        Frames3DTest::SetUp();
        m_render = CConfigParser::getInstance()->getRenderInfo();
    }
    void TearDown() override
    {
        CConfigParser::getInstance()->getRenderInfo() = m_render;
        Frames3DTest::TearDown();
    }
    RenderInfo m_render;
};

enum { RED = 1, GREEN = 2, BLUE = 4, YELLOW = 3 };

// Quarters of a 32 x 32 picture, top row first: red | green over blue | yellow.
uint32_t quarters(unsigned int x, unsigned int y)
{
    return y < 16 ? (x < 16 ? 0xFFFF0000u : 0xFF00FF00u) : (x < 16 ? 0xFF0000FFu : 0xFFFFFF00u);
}

TEST_F(Frames3DSurfacesTest, TexturesShowTheirQuartersWhereTheyLie)
{
    struct tagCase {
        const char* name;
        bool document, lit, perFragment;
    };
    const tagCase cases[] = {
        {"document, unlit", true, false, false},
        {"document, lit per vertex", true, true, false},
        {"document, lit per fragment", true, true, true},
        // An image file goes through the other texture programs, which do not turn t.
        {"image file, unlit", false, false, false},
    };
    const std::string picture = file("quarters.png");
    ASSERT_TRUE(writePicture(picture, 32, 32, quarters));
    for (const tagCase& c : cases) {
        CConfigParser::getInstance()->getRenderInfo().perPixelLighting = c.perFragment;
        CRender3DScene* scene = NULL;
        CRenderGroup* root = stage(scene);
        CRender3DEntity* board = rectangle(scene, 4.0f, 4.0f, C3DMatrix4(), 0xFFFFFFFF);
        CRender3DSubEntity* sub = board->getSubEntities().getItem(0);
        if (c.document) {
            // The same quarters as a 2D tree.
            CRenderGroup* document = group(0, 0, 32, 32, NULL, 0);
            for (unsigned int y = 0; y < 32; y += 16) {
                for (unsigned int x = 0; x < 32; x += 16) {
                    group(static_cast<int>(x), static_cast<int>(y), 16, 16, document, quarters(x, y));
                }
            }
            sub->setDocument(document);
        } else {
            sub->setTexture(String::convertFromMBCS(picture.c_str()), -1);
        }
        sub->setLighting(c.lit);
        sub->setPerFragment(c.perFragment);
        sub->setMaterial(0xFF000000, 0xFFFFFFFF, 0xFF000000, 0);
        CRender3DLight* light = make<CRender3DLight>();
        light->setDirection(C3DVector3(0.0f, 0.0f, 1.0f));
        scene->addLight(light);

        RgbaImage out = drawWith(GL, root, 64, 64);
        ASSERT_EQ(out.width, 64u) << c.name;
        // The rectangle's upper left quarter shows the picture's upper left, and so on.
        const struct {
            float x, y;
            unsigned int tint;
        } corners[] = {{-1.0f, 1.0f, RED}, {1.0f, 1.0f, GREEN}, {-1.0f, -1.0f, BLUE}, {1.0f, -1.0f, YELLOW}};
        for (const auto& q : corners) {
            unsigned int x = 0;
            unsigned int y = 0;
            project(scene, C3DVector3(q.x, q.y, 0.0f), x, y);
            EXPECT_EQ(tint(out, x, y), q.tint) << c.name << " at (" << q.x << ", " << q.y << ") pixel " << x << ", " << y;
        }
    }
}

// A cube above a half-transparent floor at y = -1, seen from above and in front.
struct tagMirrorScene {
    CRender3DScene* scene = NULL;
    CRender3DEntity* cube = NULL;
    CRender3DSubEntity* floor = NULL;
};

class MirrorTest : public Frames3DSurfacesTest {
protected:
    CRenderGroup* mirrorStage(tagMirrorScene& m)
    {
        CRenderGroup* root = stage(m.scene);
        C3DMatrix4 view;
        view.makeLookAt(C3DVector3(0.0f, 3.0f, 8.0f), C3DVector3(0.0f, -1.0f, 0.0f), C3DVector3(0.0f, 1.0f, 0.0f));
        m.scene->getCamera()->setViewMatrix(view);
        // The rectangle's +z turned to +y.
        C3DMatrix4 flat;
        flat.rotateX(-kPi / 2.0f);
        flat.setTranslation(C3DVector3(0.0f, -1.0f, 0.0f));
        CRender3DEntity* floor = rectangle(m.scene, 8.0f, 8.0f, flat, 0x80000040);
        m.floor = floor->getSubEntities().getItem(0);
        m.floor->setMirror(true);
        C3DMatrix4 above;
        above.makeTrans(0.0f, 0.5f, 0.0f);
        m.cube = cube(m.scene, 1.0f, above, 0xFFFF0000, false);
        m.cube->setReflected(true);
        return root;
    }
};

TEST_F(MirrorTest, FloorShowsTheReflectedCubeOnlyWithBothSwitches)
{
    struct tagCase {
        const char* name;
        bool mirror, reflected;
        float distance;
        unsigned int minimum, maximum;  // red where the copy falls
    };
    // The copy's point sampled lies 1.5 from the plane: factor 1 - 1.5 / distance, 0 beyond it.
    const tagCase cases[] = {
        {"both on", true, true, 100.0f, 100, 140},
        {"reflected off", true, false, 100.0f, 0, 5},
        {"mirror off", false, true, 100.0f, 0, 5},
        {"halfway faded", true, true, 3.0f, 45, 85},
        {"beyond the distance", true, true, 1.0f, 0, 5},
    };
    for (const tagCase& c : cases) {
        tagMirrorScene m;
        CRenderGroup* root = mirrorStage(m);
        m.floor->setMirror(c.mirror);
        m.floor->setMirrorDistance(c.distance);
        m.cube->setReflected(c.reflected);
        RgbaImage out = drawWith(GL, root, 64, 64);
        ASSERT_EQ(out.width, 64u) << c.name;
        unsigned int x = 0;
        unsigned int y = 0;
        // The middle of the copy's front face, mirrored from (0, 0.5, 0.5).
        project(m.scene, C3DVector3(0.0f, -2.5f, 0.5f), x, y);
        EXPECT_GE(red(out, x, y), c.minimum) << c.name << " pixel " << x << ", " << y;
        EXPECT_LE(red(out, x, y), c.maximum) << c.name << " pixel " << x << ", " << y;
        // The cube itself, and the floor beside the copy.
        project(m.scene, C3DVector3(0.0f, 1.0f, 0.0f), x, y);
        EXPECT_GT(red(out, x, y), 200u) << c.name;
        project(m.scene, C3DVector3(2.5f, -1.0f, 1.0f), x, y);
        EXPECT_LT(red(out, x, y), 5u) << c.name;
        EXPECT_GT(blue(out, x, y), 20u) << c.name;
    }
}

} // namespace
