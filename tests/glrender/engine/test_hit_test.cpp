// subEntityHitTest: the part of an entity a ray meets, through the mesh the entity keeps while its
// scene is drawn with the hit-test switch on; -1 when it keeps none.
#include "tests/glrender/engine/GLEngineFixture.h"

#include "glrender/CRD3DRenderer.h"
#include "glrender/CRenderPipeline.h"
#include "glrender/PyrostGlobals.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

class HitTest : public GLEngineTest {
protected:
    // A scene with one cube of one part per face (+z, -z, +x, -x, +y, -y), moved away from the
    // origin: rays are given in the cube's own coordinates.
    CRender3DEntity* cubeScene(CRender3DScene*& scene)
    {
        CRender3DCamera* camera = make<CRender3DCamera>();
        camera->setViewportSize(16, 16);
        scene = make<CRender3DScene>();
        scene->setCamera(camera);
        scene->setRootGroup(make<CRender3DGroup>());
        CRender3DEntity* entity = make<CRender3DEntity>();
        entity->setScene(scene);
        entity->setShapeKind(2);
        CRender3DEntity::tagCubeParam cube;
        cube.fWidth = cube.fHeight = cube.fDepth = 2.0f;
        cube.bFaces = true;
        entity->setCubeParam(cube);
        C3DMatrix4 world;
        world.makeTrans(10.0f, 0.0f, -3.0f);
        entity->setWorldMatrix(world);
        for (int i = 0; i < 6; ++i) {
            entity->addSubEntity(make<CRender3DSubEntity>());
        }
        scene->getRootGroup()->addChild(entity);
        return entity;
    }
    void draw(CRender3DScene* scene)
    {
        CRD3DRenderer renderer(16, 16, false);
        g_pRenderPipleline->draw3DScene(scene, &renderer);
    }
};

TEST_F(HitTest, PicksThePartOnlyWhileTheSceneKeepsHitTestMeshes)
{
    session(16, 16);
    ASSERT_NE(g_pRenderPipleline, nullptr);
    CRender3DScene* scene = NULL;
    CRender3DEntity* entity = cubeScene(scene);
    C3DRay fromRight(C3DVector3(4.0f, 0.5f, 0.25f), C3DVector3(-1.0f, 0.0f, 0.0f));
    C3DRay fromTop(C3DVector3(0.1f, 3.0f, -0.6f), C3DVector3(0.0f, -1.0f, 0.0f));
    C3DRay beside(C3DVector3(4.0f, 1.5f, 0.0f), C3DVector3(-1.0f, 0.0f, 0.0f));
    C3DVector3 hit;

    // Never drawn: nothing kept.
    EXPECT_EQ(engine()->subEntityHitTest(entity, fromRight, hit), -1);

    scene->setHitTest(true);
    draw(scene);
    EXPECT_EQ(engine()->subEntityHitTest(entity, fromRight, hit), 2);
    EXPECT_NEAR(hit.x, 1.0f, 1e-5f);
    EXPECT_NEAR(hit.y, 0.5f, 1e-5f);
    EXPECT_NEAR(hit.z, 0.25f, 1e-5f);
    EXPECT_EQ(engine()->subEntityHitTest(entity, fromTop, hit), 4);
    EXPECT_NEAR(hit.y, 1.0f, 1e-5f);
    hit = C3DVector3(7.0f, 7.0f, 7.0f);
    EXPECT_EQ(engine()->subEntityHitTest(entity, beside, hit), -1);
    EXPECT_EQ(hit, C3DVector3(7.0f, 7.0f, 7.0f));

    // Drawn again with the switch off: the kept mesh goes.
    scene->setHitTest(false);
    draw(scene);
    EXPECT_EQ(entity->getMesh(), nullptr);
    EXPECT_EQ(engine()->subEntityHitTest(entity, fromRight, hit), -1);
    EXPECT_EQ(engine()->subEntityHitTest(NULL, fromRight, hit), -1);
}

TEST_F(HitTest, AKeptObjectThatIsNotAMeshIsNeverHit)
{
    session(16, 16);
    CRender3DEntity* entity = make<CRender3DEntity>();
    ObjectPtr<CacheObject> other(new CacheObject);
    entity->setMesh(other.getRaw());
    C3DRay ray(C3DVector3(0.0f, 0.0f, 5.0f), C3DVector3(0.0f, 0.0f, -1.0f));
    C3DVector3 hit;
    EXPECT_EQ(engine()->subEntityHitTest(entity, ray, hit), -1);
    entity->setMesh(NULL);
}

} // namespace
