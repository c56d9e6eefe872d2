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
