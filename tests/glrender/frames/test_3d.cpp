// 3D viewports drawn by the GL engine through the host's render side (so that the engine's depth
// switch is on): a lit cube, brighter on the side facing the light, in front of a cube drawn after
// it; and the emissive bloom, which lights the pixels around a glowing part only when it is on.
#include "tests/glrender/frames/Frames3DFixture.h"

#include <cmath>

using namespace Tavrel;
using namespace TavrelTest;

namespace {

const char* const GL = "libPyrost.so";

TEST_F(Frames3DTest, LitCubeIsBrighterTowardsTheLightAndHidesWhatLiesBehind)
{
    CRender3DScene* scene = NULL;
    CRenderGroup* root = stage(scene);
    // Turned by 45 degrees about y: the left and the right face both face the camera.
    C3DMatrix4 turn;
    turn.rotateY(3.14159265f / 4.0f);
    cube(scene, 2.0f, turn, 0xFFFF0000, true);
    // A bigger blue cube behind it, drawn after it.
    C3DMatrix4 behind;
    behind.makeTrans(0.0f, 0.0f, -4.0f);
    cube(scene, 6.0f, behind, 0xFF0000FF, false);
    CRender3DLight* light = make<CRender3DLight>();
    light->setType(CRender3DLight::TYPE_PARALLEL);
    light->setDirection(C3DVector3(1.0f, 0.0f, 0.3f));
    scene->addLight(light);

    RgbaImage out = drawWith(GL, root, 64, 64);
    ASSERT_EQ(out.width, 64u);
    // Depth: the red cube's middle stays red though the blue one was drawn later.
    EXPECT_GT(red(out, 32, 32), 40u);
    EXPECT_LT(blue(out, 32, 32), 10u);
    // The blue cube shows around the red one, unlit in its colour.
    EXPECT_GT(blue(out, 32, 12), 200u);
    // The right face (towards +x, the light) is brighter than the left one.
    unsigned int left = red(out, 24, 32);
    unsigned int right = red(out, 40, 32);
    EXPECT_GT(right, left + 40) << "left " << left << " right " << right;
}

TEST_F(Frames3DTest, EachOfTheFirstFourLightsReachesTheProgram)
{
    // Lights towards the left face, and at slot `right` one towards the right face; a fifth
    // light is not uploaded.
    struct tagCase {
        unsigned int lights;
        int right;  // -1: none
        bool rightLit;
    };
    const tagCase cases[] = {{1, -1, false}, {2, 1, true}, {4, 3, true}, {5, 4, false}};
    for (const tagCase& c : cases) {
        CRender3DScene* scene = NULL;
        CRenderGroup* root = stage(scene);
        C3DMatrix4 turn;
        turn.rotateY(3.14159265f / 4.0f);
        cube(scene, 2.0f, turn, 0xFFFF0000, true);
        for (unsigned int i = 0; i < c.lights; ++i) {
            CRender3DLight* light = make<CRender3DLight>();
            light->setDirection(static_cast<int>(i) == c.right ? C3DVector3(1.0f, 0.0f, 0.3f) : C3DVector3(-1.0f, 0.0f, 0.3f));
            scene->addLight(light);
        }
        RgbaImage out = drawWith(GL, root, 64, 64);
        ASSERT_EQ(out.width, 64u);
        EXPECT_GT(red(out, 24, 32), 150u) << c.lights << " lights";
        if (c.rightLit) {
            EXPECT_GT(red(out, 40, 32), 150u) << c.lights << " lights, slot " << c.right;
        } else {
            EXPECT_LT(red(out, 40, 32), 40u) << c.lights << " lights";
        }
    }
}

TEST_F(Frames3DTest, BloomLightsTheSurroundOfAGlowingPartOnlyWhenOn)
{
    unsigned int around[2] = {0, 0};
    for (int on = 0; on < 2; ++on) {
        CRender3DScene* scene = NULL;
        CRenderGroup* root = stage(scene);
        CRender3DEntity* glow = cube(scene, 1.0f, C3DMatrix4(), 0xFF000000, true);
        // Black but emissive green.
        CRender3DSubEntity* sub = glow->getSubEntities().getItem(0);
        sub->setMaterial(0xFF000000, 0xFF000000, 0xFF000000, 0xFF00FF00);
        CRender3DLight* light = make<CRender3DLight>();
        scene->addLight(light);
        // 0.00005 is below the bloom threshold: off.
        scene->setBloomIntensity(on ? 2.0f : 0.00005f);
        scene->setEmissiveBlurSize(on ? 6.0f : 6.0f);
        RgbaImage out = drawWith(GL, root, 64, 64);
        ASSERT_EQ(out.width, 64u);
        // The cube itself glows in both.
        EXPECT_GT(out.at(32, 32)[1], 200u) << "bloom " << on;
        around[on] = out.at(32, 24)[1];
    }
    EXPECT_LT(around[0], 5u);
    EXPECT_GT(around[1], around[0] + 10) << around[1];
}

} // namespace

namespace {

TEST_F(Frames3DTest, LineAndCameraFramesLightTheirLinesAndNothingElse)
{
    // The stage's camera: 60 degrees high from z = 6, so a point (x, y, z) lands at pixel
    // 32 + 32 * x / ((6 - z) * tan(30 degrees)), rows downwards.
    auto project = [](float x, float y, float z, float& px, float& py) {
        float scale = 32.0f / ((6.0f - z) * std::tan(3.14159265f / 6.0f));
        px = 32.0f + x * scale;
        py = 32.0f - y * scale;
    };
    // A white unlit frame entity of the kind on the stage.
    auto frame = [this](CRender3DScene* scene, int kind) {
        CRender3DEntity* entity = make<CRender3DEntity>();
        entity->setScene(scene);
        entity->setShapeKind(kind);
        CRender3DSubEntity* sub = make<CRender3DSubEntity>();
        sub->setColor(0xFFFFFFFF);
        sub->setLighting(false);
        entity->addSubEntity(sub);
        scene->getRootGroup()->addChild(entity);
        return entity;
    };
    auto lit = [](const RgbaImage& image, unsigned int x, unsigned int y) { return image.at(x, y)[0] > 128; };
    // Whether a pixel near (x, y) is lit.
    auto litNear = [&](const RgbaImage& image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (lit(image, static_cast<unsigned int>(x + dx), static_cast<unsigned int>(y + dy))) {
                    return true;
                }
            }
        }
        return false;
    };

    // The lower and the right edge of a square in the z = 0 plane; closed adds the diagonal back.
    const float corners[3][3] = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}};
    for (bool closed : {false, true}) {
        CRender3DScene* scene = NULL;
        CRenderGroup* root = stage(scene);
        CRender3DEntity::tagLineParam param;
        for (const auto& c : corners) {
            param.afPoints.addItem(c[0]);
            param.afPoints.addItem(c[1]);
            param.afPoints.addItem(c[2]);
        }
        param.bClosed = closed;
        frame(scene, 16)->set3DLineParam(param);
        RgbaImage out = drawWith(GL, root, 64, 64);
        ASSERT_EQ(out.width, 64u);
        // Every lit pixel lies on a segment drawn.
        std::vector<std::pair<C3DVector3, C3DVector3>> drawn;
        for (unsigned int i = 0; i < (closed ? 3u : 2u); ++i) {
            const float* a = corners[i];
            const float* b = corners[(i + 1) % 3];
            C3DVector3 pa, pb;
            project(a[0], a[1], a[2], pa.x, pa.y);
            project(b[0], b[1], b[2], pb.x, pb.y);
            drawn.push_back(std::make_pair(pa, pb));
            // The middle of each segment is lit.
            EXPECT_TRUE(litNear(out, static_cast<int>((pa.x + pb.x) / 2), static_cast<int>((pa.y + pb.y) / 2)))
                << "closed " << closed << " segment " << i;
        }
        unsigned int litCount = 0;
        for (unsigned int y = 0; y < 64; ++y) {
            for (unsigned int x = 0; x < 64; ++x) {
                if (!lit(out, x, y)) {
                    continue;
                }
                ++litCount;
                C3DVector3 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f);
                float nearest = 1e9f;
                for (const auto& s : drawn) {
                    C3DVector3 d = s.second - s.first;
                    float t = std::fmax(0.0f, std::fmin(1.0f, (p - s.first).dot(d) / d.dot(d)));
                    C3DVector3 off = p - (s.first + d * t);
                    nearest = std::fmin(nearest, std::sqrt(off.dot(off)));
                }
                EXPECT_LT(nearest, 1.5f) << "closed " << closed << " pixel " << x << ", " << y;
            }
        }
        EXPECT_GT(litCount, 0u);
        // The diagonal passes through the middle only when closed.
        EXPECT_EQ(litNear(out, 32, 32), closed);
    }

    // A camera 90 degrees high, square, 2 long: its rectangle at z = -2 with half sizes 2.
    for (bool up : {false, true}) {
        CRender3DScene* scene = NULL;
        CRenderGroup* root = stage(scene);
        CRender3DEntity::tagCameraParam param;
        param.fFieldOfView = 90.0f;
        param.fAspect = 1.0f;
        param.fLength = 2.0f;
        param.bUpMark = up;
        frame(scene, 18)->set3DCameraParam(param);
        RgbaImage out = drawWith(GL, root, 64, 64);
        ASSERT_EQ(out.width, 64u);
        float x, y;
        // The apex, a line from it to a corner, the top and the right edge.
        const float onLines[4][3] = {{0, 0, 0}, {1, 1, -1}, {0, 2, -2}, {2, 0, -2}};
        for (const auto& p : onLines) {
            project(p[0], p[1], p[2], x, y);
            EXPECT_TRUE(litNear(out, static_cast<int>(x), static_cast<int>(y))) << "up " << up << " at " << p[0] << " " << p[1] << " " << p[2];
        }
        // Inside the rectangle off the diagonals, and outside it.
        const float offLines[2][3] = {{0, 1, -2}, {3, -3, 0}};
        for (const auto& p : offLines) {
            project(p[0], p[1], p[2], x, y);
            EXPECT_FALSE(litNear(out, static_cast<int>(x), static_cast<int>(y))) << "up " << up << " at " << p[0] << " " << p[1];
        }
        // The up mark's tip, one above the top edge.
        project(0, 3, -2, x, y);
        EXPECT_EQ(litNear(out, static_cast<int>(x), static_cast<int>(y)), up);
    }
}

} // namespace
