// 3D viewports drawn by the GL engine through the host's render side (so that the engine's depth
// switch is on): a lit cube, brighter on the side facing the light, in front of a cube drawn after
// it; and the emissive bloom, which lights the pixels around a glowing part only when it is on.
#include "tests/glrender/frames/FramesFixture.h"

#include <cmath>

using namespace Tavrel;
using namespace TavrelTest;

namespace {

const char* const GL = "libPyrost.so";

class Frames3DTest : public FramesTest {
protected:
    // A 64 x 64 viewport on a black root, its camera on the z axis looking at the origin.
    CRenderGroup* stage(CRender3DScene*& scene)
    {
        CRenderGroup* root = group(0, 0, 64, 64, NULL, 0xFF000000);
        CRender3DCamera* camera = make<CRender3DCamera>();
        C3DMatrix4 view;
        view.makeLookAt(C3DVector3(0.0f, 0.0f, 6.0f), C3DVector3(0.0f, 0.0f, 0.0f), C3DVector3(0.0f, 1.0f, 0.0f));
        C3DMatrix4 projection;
        projection.makePerspective(3.14159265f / 3.0f, 1.0f, 1.0f, 100.0f);
        camera->setViewMatrix(view);
        camera->setProjectionMatrix(projection);
        camera->setViewportSize(64, 64);
        scene = make<CRender3DScene>();
        scene->setCamera(camera);
        scene->setRootGroup(make<CRender3DGroup>());
        CRender3DViewport* viewport = make<CRender3DViewport>();
        viewport->setPosition(0, 0);
        viewport->setSize(64, 64);
        viewport->setScene(scene);
        root->addChild(viewport);
        return root;
    }
    CRender3DEntity* cube(CRender3DScene* scene, float size, const C3DMatrix4& world, unsigned int diffuse, bool lit)
    {
        CRender3DEntity* entity = make<CRender3DEntity>();
        entity->setScene(scene);
        entity->setShapeKind(2);
        CRender3DEntity::tagCubeParam param;
        param.fWidth = param.fHeight = param.fDepth = size;
        entity->setCubeParam(param);
        entity->setWorldMatrix(world);
        CRender3DSubEntity* sub = make<CRender3DSubEntity>();
        sub->setColor(diffuse);
        sub->setMaterial(0xFF000000, diffuse, 0xFF000000, 0);
        sub->setLighting(lit);
        entity->addSubEntity(sub);
        scene->getRootGroup()->addChild(entity);
        return entity;
    }
    static unsigned int red(const RgbaImage& image, unsigned int x, unsigned int y) { return image.at(x, y)[0]; }
    static unsigned int blue(const RgbaImage& image, unsigned int x, unsigned int y) { return image.at(x, y)[2]; }
};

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
