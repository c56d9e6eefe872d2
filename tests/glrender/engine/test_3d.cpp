// The 3D side without pixels: the pass chosen for each sub-entity content, the mirror's reflection,
// where the three add operations put items, the depth target across flushes, and the targets a 3D
// viewport inserts with bloom on and off.
#include "tests/glrender/engine/GLEngineFixture.h"

#include <cmath>
#include <initializer_list>

#include "glrender/C2DRenderer.h"
#include "glrender/CRD3DRenderer.h"
#include "glrender/CRenderMeshPool.h"
#include "glrender/CRender3DViewportCacheData.h"
#include "glrender/CRenderPipeline.h"
#include "glrender/PyrostGlobals.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// Checks 3D drawing through counts, object identity and bounds instead of pictures. Some tests
// hand items or a viewport straight to the renderer, the viewport cache or the pipeline and look
// at the lists, targets and GL calls that result. Others ask the shared mesh pool for a shape
// twice, expecting one mesh, and then with a single parameter changed, expecting another. Except
// for the pass table, which needs no engine, each test opens a session before it touches the pool
// or the pipeline.
typedef CProgramFactory F;

class ThreeDTest : public GLEngineTest {};

// The pass depends on the arguments alone, so this needs no fixture. In each row lit is the result
// with both last arguments true, fragment the one with only the first of them true, and unlit the
// one with only the second true.
TEST(ThreeDPassTest, PassForEachSubEntityContent)
{
    struct tagCase {
        const char* name;
        bool wire, document, texture;
        unsigned int colour, selected;
        int lit, fragment, unlit;
    };
    // The rows also fix the precedence: wire wins over its opaque colour, and document wins
    // although texture is set too. For plain colours only the alpha byte counts: 0x01000000 as
    // selected colour is enough for a pass, while 0x00FFFFFF twice gives -1, no pass, when unlit.
    // The lit passes are chosen even then.
    const tagCase cases[] = {
        {"wire", true, false, false, 0xFF000000, 0, F::PT_3D_COLOR, F::PT_3D_COLOR, F::PT_3D_COLOR},
        {"document", false, true, true, 0, 0, F::PT_3D_FRAGMENT_TEXTURE_DYNAMIC_LIGHT, F::PT_3D_VERTEX_TEXTURE_DYNAMIC_LIGHT,
         F::PT_3D_TEXTURE_DYNAMIC},
        {"texture", false, false, true, 0, 0, F::PT_3D_FRAGMENT_TEXTURE_LIGHT, F::PT_3D_VERTEX_TEXTURE_LIGHT, F::PT_3D_TEXTURE},
        {"colour", false, false, false, 0x80FFFFFF, 0, F::PT_3D_FRAGMENT_LIGHT, F::RPT_3D_VERTEX_LIGHT, F::PT_3D_COLOR},
        {"selected colour", false, false, false, 0, 0x01000000, F::PT_3D_FRAGMENT_LIGHT, F::RPT_3D_VERTEX_LIGHT, F::PT_3D_COLOR},
        {"clear colours", false, false, false, 0x00FFFFFF, 0x00FFFFFF, F::PT_3D_FRAGMENT_LIGHT, F::RPT_3D_VERTEX_LIGHT, -1},
    };
    for (const tagCase& c : cases) {
        EXPECT_EQ(CRenderPipeline::choose3DPass(c.wire, c.document, c.texture, c.colour, c.selected, true, true), c.lit) << c.name;
        EXPECT_EQ(CRenderPipeline::choose3DPass(c.wire, c.document, c.texture, c.colour, c.selected, true, false), c.fragment)
            << c.name;
        EXPECT_EQ(CRenderPipeline::choose3DPass(c.wire, c.document, c.texture, c.colour, c.selected, false, true), c.unlit)
            << c.name;
    }
}

TEST_F(ThreeDTest, MirrorReflectsThroughItsPlaneAndItemsLandByTheirFlags)
{
    session(8, 8);
    CRD3DRenderer renderer(16, 16, false);
    EXPECT_FLOAT_EQ(renderer.getAttenuationDistance(), 100.0f);
    C3DMatrix4 world;
    world.makeTrans(0.0f, -5.0f, 0.0f);
    renderer.updateReflectInfo(30.0f, world, C3DVector3(0.0f, 1.0f, 0.0f));
    // A point (1, 2, 3) mirrored through y = -5.
    C3DVector3 p = C3DVector3(1.0f, 2.0f, 3.0f) * renderer.getReflectionMatrix();
    // The plane lies at y = -5 with its normal up, so the distance is 2 + 5 = 7. Going back twice
    // that along the normal gives 2 - 14 = -12, with x and z unchanged.
    float d = renderer.getMirrorPlane().getDistance(C3DVector3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(d, 7.0f);
    C3DVector3 mirrored = C3DVector3(1.0f, 2.0f, 3.0f) - renderer.getMirrorPlane().getNormal() * (2.0f * d);
    EXPECT_FLOAT_EQ(mirrored.x, 1.0f);
    EXPECT_FLOAT_EQ(mirrored.y, -12.0f);
    EXPECT_FLOAT_EQ(mirrored.z, 3.0f);
    EXPECT_FLOAT_EQ(p.y, -2.0f);
    EXPECT_FLOAT_EQ(renderer.getAttenuationDistance(), 30.0f);

    ObjectPtr<C3DRenderItem> plain(new C3DRenderItem);
    ObjectPtr<C3DRenderItem> mirrorPart(new C3DRenderItem);
    mirrorPart->m_bHasMirror = true;
    ObjectPtr<C3DRenderItem> mirror(new C3DRenderItem);
    mirror->m_bMirror = true;
    ObjectPtr<C3DRenderItem> copy(new C3DRenderItem);
    copy->m_bReflection = true;
    // Every item is offered to all three operations, so the sorting is theirs and not the
    // caller's. An operation that took whatever it was given would end with a count of 4.
    for (C3DRenderItem* item : {plain.getRaw(), mirrorPart.getRaw(), mirror.getRaw(), copy.getRaw()}) {
        renderer.addRenderItem(item);
        renderer.addReflectionRenderItem(item);
        renderer.addAcceptReflectionItem(item);
    }
    // NULL has to be ignored by each operation; an entry made for it would raise one of the counts
    // below.
    renderer.addRenderItem(NULL);
    renderer.addReflectionRenderItem(NULL);
    renderer.addAcceptReflectionItem(NULL);
    // Each item in one list: the mirror and the mirror entity's part among the accepting items,
    // the copy among the reflections, the plain item alone among the items.
    EXPECT_EQ(renderer.getRenderItemCount(), 1u);
    EXPECT_EQ(renderer.getRenderItem(0), plain.getRaw());
    EXPECT_EQ(renderer.getAcceptReflectionItemCount(), 2u);
    EXPECT_EQ(renderer.getAcceptReflectionItem(0), mirrorPart.getRaw());
    EXPECT_EQ(renderer.getAcceptReflectionItem(1), mirror.getRaw());
    EXPECT_EQ(renderer.getReflectionItemCount(), 1u);

    CTextureTarget* depth = renderer.getDepthTarget();
    ASSERT_NE(depth, nullptr);
    // The renderer was made for 16 x 16, so this flush finds its size unchanged and has to keep
    // the target. In the next one a change of the width alone is enough to replace it.
    renderer.flushData(16, 16);
    EXPECT_EQ(renderer.getDepthTarget(), depth);
    renderer.flushData(32, 16);
    EXPECT_NE(renderer.getDepthTarget(), depth);
    EXPECT_EQ(renderer.getDepthTarget()->getWidth(), 32u);
}

TEST_F(ThreeDTest, ReflectionCopiesAreDrawnOnlyWithAMirrorOrInTheEmissivePass)
{
    struct tagCase {
        const char* name;
        bool emissive;
        bool mirror;          // an accepting item present
        bool pass;            // the ordinary item has its pass
        unsigned int draws;   // the ordinary item, the copy, the mirror
        unsigned int fronts;  // front-face changes around the copies
    };
    // The first and third rows add the same two items, and only the emissive renderer draws the
    // copy as well: 1 draw against 2. The mirror row adds the third item and draws 1 + 1 + 1. In
    // the last row the ordinary item has lost its pass and nothing accepts the copy, which leaves
    // 0.
    const tagCase cases[] = {
        {"no mirror", false, false, true, 1, 0},
        {"mirror", false, true, true, 3, 2},
        {"emissive, no mirror", true, false, true, 2, 2},
        {"item without a pass", false, false, false, 0, 0},
    };
    session(8, 8);
    CCacheRenderMesh* cube = CRenderMeshPool::getInstance()->get3DSolidCube(1.0f, 1.0f, 1.0f, false, NULL);
    ASSERT_NE(cube, nullptr);
    // With a single index buffer each drawn item costs one DrawElements call, which is what lets
    // the draws column count items.
    ASSERT_EQ(cube->getIndexBufferCount(), 1u);
    for (const tagCase& c : cases) {
        // Renderer, target and items are new for each row, so that nothing added for an earlier
        // row is drawn and counted again.
        ObjectPtr<C2DRenderer> target(new C2DRenderer(0, 0, 16, 16, true));
        ObjectPtr<CRD3DRenderer> renderer(new CRD3DRenderer(16, 16, c.emissive));
        ObjectPtr<C3DRenderItem> items[3];
        for (int i = 0; i < 3; ++i) {
            items[i] = new C3DRenderItem;
            items[i]->setRenderMesh(cube, 0);
            items[i]->m_pass = CRenderPassFactory::createRenderPass(F::PT_3D_COLOR);
        }
        if (!c.pass) {
            items[0]->m_pass = NULL;
        }
        items[1]->m_bReflection = true;
        items[2]->m_bMirror = true;
        items[2]->m_bHasMirror = true;
        // The mirror is the third item and joins only where the row asks for it. As in the
        // renderer's own add operations, the flags set above decide which list takes each item.
        for (int i = 0; i < (c.mirror ? 3 : 2); ++i) {
            renderer->addRenderItem(items[i].getRaw());
            renderer->addReflectionRenderItem(items[i].getRaw());
            renderer->addAcceptReflectionItem(items[i].getRaw());
        }
        target->addRenderData(renderer.getRaw());
        // The hook counters keep running from row to row, so only the difference across render()
        // belongs to this row.
        unsigned long long draws = hooks().glCalls[PYROST_GL_DrawElements];
        unsigned long long fronts = hooks().glCalls[PYROST_GL_FrontFace];
        target->render();
        EXPECT_EQ(hooks().glCalls[PYROST_GL_DrawElements] - draws, c.draws) << c.name;
        // The depth target's bind sets the front face once; the copies turn it and back.
        EXPECT_EQ(hooks().glCalls[PYROST_GL_FrontFace] - fronts, 1 + c.fronts) << c.name;
    }
}

TEST_F(ThreeDTest, BloomInsertsTheEmissiveChainOnlyAboveTheThreshold)
{
    struct tagCase {
        float intensity;
        bool bloom;
        unsigned int inserted;  // off-screen targets before the current one
    };
    // An intensity of 0.00005 is above zero and still counts as no bloom, leaving the scene target
    // as the only one inserted. At 0.5 there are five: the scene target, the emissive target and
    // three for the blur.
    const tagCase cases[] = {{0.00005f, false, 1}, {0.5f, true, 5}};
    IRenderSession* s = session(32, 32);
    for (const tagCase& c : cases) {
        CRender3DCamera* camera = make<CRender3DCamera>();
        camera->setViewportSize(32, 32);
        CRender3DScene* scene = make<CRender3DScene>();
        scene->setCamera(camera);
        scene->setRootGroup(make<CRender3DGroup>());
        scene->setBloomIntensity(c.intensity);
        scene->setEmissiveBlurSize(4.0f);
        CRender3DViewport* viewport = make<CRender3DViewport>();
        viewport->setSize(32, 32);
        viewport->setScene(scene);
        // The frame has to be open before the flush, because the data inserts its targets ahead of
        // the one being drawn to. That current target is the extra 1 in the expected count, so the
        // rows give 2 and 6.
        s->beginDraw();
        CRenderPipeline* pipeline = g_pRenderPipleline;
        ASSERT_NE(pipeline, nullptr);
        CRender3DViewportCacheData data;
        data.flush(viewport, pipeline, pipeline->getRenderers());
        EXPECT_EQ(data.isBloom(), c.bloom) << c.intensity;
        EXPECT_EQ(pipeline->getRenderers().getCount(), c.inserted + 1) << c.intensity;
        EXPECT_EQ(pipeline->getRenderers().getItem(0).getRaw(), data.getSceneTarget());
        if (c.bloom) {
            EXPECT_EQ(pipeline->getRenderers().getItem(1).getRaw(), data.getEmissiveTarget());
            // The blur targets are half the emissive size.
            EXPECT_EQ(pipeline->getRenderers().getItem(2)->getWidth(), 16u);
        }
        // Moved without a size or content change: the result is placed again, nothing redrawn,
        // the bloom not blurred again.
        viewport->setPosition(4, 4);
        // An unchanged count after the next flush shows that no target was queued for redrawing,
        // while the result's bounds must already follow the new position.
        unsigned int before = pipeline->getRenderers().getCount();
        data.flush(viewport, pipeline, pipeline->getRenderers());
        EXPECT_EQ(data.getResult()->getBounds().getX(), 4);
        EXPECT_EQ(pipeline->getRenderers().getCount(), before) << c.intensity;
        // Another blur size blurs the kept emissive picture again: the three blur targets.
        scene->setEmissiveBlurSize(5.0f);
        data.flush(viewport, pipeline, pipeline->getRenderers());
        // Only the blur is repeated, so the scene and emissive targets are not inserted again.
        // Without bloom there is no emissive picture to blur, and a new blur size adds nothing.
        EXPECT_EQ(pipeline->getRenderers().getCount() - before, c.bloom ? 3u : 0u) << c.intensity;
        // Closing the frame here matters for the next row, whose count is expected to start again
        // from the current target alone.
        s->endDraw(String(), 0, 0, false);
    }
    // A viewport whose scene has no camera counts as empty for its group.
    CRender3DViewport* bare = make<CRender3DViewport>();
    bare->setScene(make<CRender3DScene>());
    CRender3DViewportCacheData data;
    EXPECT_TRUE(data.isEmpty(bare));
}

} // namespace

namespace {

TEST_F(ThreeDTest, BloomSwitchedOnOrOffLaterIsFollowedWithoutAChangeReported)
{
    IRenderSession* s = session(32, 32);
    CRender3DCamera* camera = make<CRender3DCamera>();
    camera->setViewportSize(32, 32);
    CRender3DScene* scene = make<CRender3DScene>();
    scene->setCamera(camera);
    scene->setRootGroup(make<CRender3DGroup>());
    CRender3DViewport* viewport = make<CRender3DViewport>();
    viewport->setSize(32, 32);
    viewport->setScene(scene);
    // One data object serves all three frames, so the second and third flush meet the state the
    // earlier ones left behind, which is what this test is about.
    CRender3DViewportCacheData data;
    s->beginDraw();
    data.flush(viewport, g_pRenderPipleline, g_pRenderPipleline->getRenderers());
    s->endDraw(String(), 0, 0, false);
    // No intensity has been set yet, so the scene's default has to mean no bloom for the later
    // switch to prove anything.
    EXPECT_EQ(data.getEmissiveTarget(), nullptr);
    // No size or content change reported: the bloom chain is made and the scene drawn into it.
    scene->setBloomIntensity(1.0f);
    scene->setEmissiveBlurSize(2.0f);
    s->beginDraw();
    data.flush(viewport, g_pRenderPipleline, g_pRenderPipleline->getRenderers());
    ASSERT_NE(data.getEmissiveTarget(), nullptr);
    // One object in the target shows that it was filled in the same flush that made it, and not
    // left empty until the next change.
    EXPECT_EQ(data.getEmissiveTarget()->getRenderObjectSize(), 1u);
    EXPECT_EQ(g_pRenderPipleline->getRenderers().getItem(1).getRaw(), data.getEmissiveTarget());
    s->endDraw(String(), 0, 0, false);
    // This pass is kept and read again after the last flush, so switching bloom off has to reach
    // the same pass object: its enable value goes from 1 to 0.
    CRenderPass* result = data.getResult()->getPass();
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result->findUniform(F::UNI_3D_ENABLE_EMISSIVE_EFFECT), nullptr);
    EXPECT_EQ(result->findUniform(F::UNI_3D_ENABLE_EMISSIVE_EFFECT)->value.getInt(), 1);
    // Off again, still without a change reported: no bloom target, and the result adds none.
    scene->setBloomIntensity(0.0f);
    s->beginDraw();
    data.flush(viewport, g_pRenderPipleline, g_pRenderPipleline->getRenderers());
    EXPECT_FALSE(data.isBloom());
    // The whole list is searched, since a leftover target could stand at any position. The check
    // holds whether the data drops its emissive target or keeps it without using it.
    for (unsigned int i = 0; i < g_pRenderPipleline->getRenderers().getCount(); ++i) {
        EXPECT_NE(g_pRenderPipleline->getRenderers().getItem(i).getRaw(), data.getEmissiveTarget()) << i;
    }
    s->endDraw(String(), 0, 0, false);
    EXPECT_EQ(result->findUniform(F::UNI_3D_ENABLE_EMISSIVE_EFFECT)->value.getInt(), 0);
    EXPECT_FLOAT_EQ(result->findUniform(F::UNI_3D_BLOOM_INTENSITY)->value.getFloat(), 0.0f);
}

} // namespace

namespace {

// Gives the five shapes one signature for the loop below. The solid kinds 6 and 7 ignore value,
// the frame quad and triangle take it as line width, and kind 12 takes corners[0].x as its width
// and value as its height. Any kind not listed, such as 14, is a frame triangle.
CCacheRenderMesh* flatShape(int kind, const C3DVector3* corners, float value)
{
    CRenderMeshPool* pool = CRenderMeshPool::getInstance();
    switch (kind) {
    case 6:
        return pool->get3DSolidQuad(corners, NULL);
    case 7:
        return pool->get3DSolidTriangle(corners, NULL);
    case 12:
        return pool->get3DFrameRectangle(corners[0].x, value, NULL);
    case 13:
        return pool->get3DFrameQuad(corners, value, NULL);
    default:
        return pool->get3DFrameTriangle(corners, value, NULL);
    }
}

} // namespace

TEST_F(ThreeDTest, FlatShapesAreCachedOnEveryParameter)
{
    session(8, 8);
    // The second number tells how many corners are varied. Kind 12 has one so that its width gets
    // changed, although the other two coordinates of that corner mean nothing to it.
    const struct {
        int kind;
        unsigned int corners;
    } kinds[] = {{6, 4}, {7, 3}, {12, 1}, {13, 4}, {14, 3}};
    for (const auto& k : kinds) {
        C3DVector3 corners[4] = {C3DVector3(1, 0, 0), C3DVector3(2, 0, 0), C3DVector3(2, 1, 0), C3DVector3(1, 1, 0)};
        if (k.corners == 3) {
            corners[2] = C3DVector3(1.5f, 1, 0);
        }
        // Held, so that the cache's evictions cannot free it and hand its address to another.
        ObjectPtr<CCacheRenderMesh> held(flatShape(k.kind, corners, 0.5f));
        CCacheRenderMesh* first = held.getRaw();
        ASSERT_NE(first, nullptr) << k.kind;
        EXPECT_EQ(flatShape(k.kind, corners, 0.5f), first) << k.kind;
        // A change in the last digit of any coordinate, or of the second value, is another mesh.
        for (unsigned int i = 0; i < k.corners * 3; ++i) {
            C3DVector3 moved[4] = {corners[0], corners[1], corners[2], corners[3]};
            // Corner i / 3, coordinate i % 3: i = 5 is the z of the second corner. This relies on
            // x, y and z lying next to each other in the vector. The step goes to the next float
            // towards 10, and as all coordinates are below 10 it is upward and as small as
            // possible, so a key compared with a tolerance would fail.
            float* p = &moved[i / 3].x + i % 3;
            *p = std::nextafter(*p, 10.0f);
            CCacheRenderMesh* other = flatShape(k.kind, moved, 0.5f);
            // Only i = 0 changes the rectangle's width. The y and z of the corner never reach the
            // pool, so the same mesh has to come back.
            if (k.kind == 12 && i != 0) {
                EXPECT_EQ(other, first) << "kind 12 reads only the width here";
                continue;
            }
            EXPECT_NE(other, first) << "kind " << k.kind << " coordinate " << i;
        }
        // The solid kinds have no second value. For kind 12 this step changes the height, for 13
        // and 14 the line width.
        if (k.kind >= 12) {
            CCacheRenderMesh* wider = flatShape(k.kind, corners, std::nextafter(0.5f, 1.0f));
            EXPECT_NE(wider, first) << k.kind;
        }
        // Read after the mesh with the next larger width was made, so that a width written into a
        // shared mesh would show. Kind 12 is left out because its value is a height.
        if (k.kind >= 13) {
            EXPECT_FLOAT_EQ(first->getLineWidth(), 0.5f) << k.kind;
        }
    }
}

TEST_F(ThreeDTest, FlatShapeKindsSetTheEntitysMeshAndBox)
{
    session(8, 8);
    CRenderPipeline* pipeline = g_pRenderPipleline;
    ASSERT_NE(pipeline, nullptr);
    CRender3DEntity::tagQuadParam quad;
    quad.vCorners[0] = C3DVector3(0, 0, 0);
    quad.vCorners[1] = C3DVector3(2, 0, 0);
    quad.vCorners[2] = C3DVector3(2, 1, 0);
    quad.vCorners[3] = C3DVector3(0, 1, 0);
    quad.fLineWidth = 0.5f;
    CRender3DEntity::tagTriangleParam triangle;
    triangle.vCorners[0] = C3DVector3(0, 0, 0);
    triangle.vCorners[1] = C3DVector3(3, 0, 0);
    triangle.vCorners[2] = C3DVector3(0, 2, 0);
    triangle.fLineWidth = 0.5f;
    CRender3DEntity::tagRectangleParam rectangle;
    rectangle.fWidth = 4.0f;
    rectangle.fHeight = 6.0f;
    // Shapes centred on the origin reach half their size: the 4 x 6 rectangle of kind 12 gives 2
    // and 3, the 2 x 4 prism 1 and 2. Shapes given by points reach their largest coordinates: the
    // triangle of kind 7 gives 3 and 2, the line of kind 16 gives 3 and 4.
    const struct {
        int kind;
        float maxX, maxY;
    } cases[] = {{3, 1.0f, 2.0f}, {6, 2.0f, 1.0f}, {7, 3.0f, 2.0f}, {10, 1.0f, 2.0f}, {8, 2.0f, 1.0f}, {12, 2.0f, 3.0f}, {13, 2.0f, 1.0f}, {15, 2.0f, 1.0f}, {16, 3.0f, 4.0f}, {17, 4.0f, 5.0f}, {18, 2.0f, 1.0f}};
    CRender3DEntity::tagEllipseParam ellipse;
    // Only this radius is set, and the ellipse keeps its defaults for the rest. A change of those
    // defaults would therefore change the expected boxes.
    ellipse.fRadiusX = 2.0f;
    CRender3DEntity::tagAABBBoxParam box;
    box.vMaximum = C3DVector3(4.0f, 5.0f, 1.0f);
    CRender3DEntity::tagLineParam line;
    for (float v : {0.0f, 0.0f, 0.0f, 3.0f, 4.0f, 0.0f}) {
        line.afPoints.addItem(v);
    }
    // A 90 degree view of aspect 2 at length 1: half sizes 2 and 1.
    CRender3DEntity::tagCameraParam camera;
    // Half of 90 degrees has the tangent 1, so at length 1 the half height is 1, and the aspect of
    // 2 makes the half width 2.
    camera.fFieldOfView = 90.0f;
    camera.fAspect = 2.0f;
    CRender3DEntity::tagPrismParam prism;
    prism.uiSides = 4;
    prism.uiWidth = 2;
    prism.uiHeight = 4;
    prism.uiDepth = 6;
    for (const auto& c : cases) {
        // Each entity receives the parameters of all the shapes, so the kind alone selects which
        // are used. Reading the wrong ones shows up as a box of another size in most rows.
        CRender3DEntity* entity = make<CRender3DEntity>();
        entity->setShapeKind(c.kind);
        entity->setQuadParam(quad);
        entity->setTriangleParam(triangle);
        entity->setRectangleParam(rectangle);
        entity->setPrismParam(prism);
        entity->setEllipseParam(ellipse);
        entity->set3DAABBBoxParam(box);
        entity->set3DLineParam(line);
        entity->set3DCameraParam(camera);
        CRD3DRenderer renderer(16, 16, false);
        pipeline->draw3DEntity(entity, &renderer, true, 1.0f);
        // The box and the camera have no mesh for ray tests.
        EXPECT_EQ(entity->getMesh() != nullptr, c.kind != 17 && c.kind != 18) << c.kind;
        EXPECT_NEAR(entity->getAABBMaximum().x, c.maxX, 1e-5f) << c.kind;
        EXPECT_NEAR(entity->getAABBMaximum().y, c.maxY, 1e-5f) << c.kind;
    }
    // A degenerate triangle draws nothing and leaves no mesh.
    CRender3DEntity* flat = make<CRender3DEntity>();
    // No triangle parameters are set here, so the entity keeps the default corners, and these are
    // the degenerate case.
    flat->setShapeKind(14);
    CRD3DRenderer renderer(16, 16, false);
    pipeline->draw3DEntity(flat, &renderer, true, 1.0f);
    EXPECT_EQ(flat->getMesh(), nullptr);
}

TEST_F(ThreeDTest, PrismsAreCachedOnEveryParameter)
{
    session(8, 8);
    CRenderMeshPool* pool = CRenderMeshPool::getInstance();
    // Both meshes are held to the end of the test, because the comparisons are by address and a
    // freed mesh could pass its address on to a new one.
    ObjectPtr<CCacheRenderMesh> solid(pool->get3DSolidPrism(5, 2, 3, 4, false, NULL));
    ObjectPtr<CCacheRenderMesh> frame(pool->get3DFramePrism(5, 2, 3, 4, NULL));
    ASSERT_NE(solid.getRaw(), nullptr);
    ASSERT_NE(frame.getRaw(), nullptr);
    EXPECT_EQ(pool->get3DSolidPrism(5, 2, 3, 4, false, NULL), solid.getRaw());
    EXPECT_EQ(pool->get3DFramePrism(5, 2, 3, 4, NULL), frame.getRaw());
    // Each row differs from 5, 2, 3, 4 in one place, so a key that left out that parameter would
    // return the held mesh. Solid and frame are checked separately, since each has its own
    // request.
    const unsigned int changed[4][4] = {{6, 2, 3, 4}, {5, 3, 3, 4}, {5, 2, 4, 4}, {5, 2, 3, 5}};
    for (const auto& c : changed) {
        EXPECT_NE(pool->get3DSolidPrism(c[0], c[1], c[2], c[3], false, NULL), solid.getRaw()) << c[0] << c[1] << c[2] << c[3];
        EXPECT_NE(pool->get3DFramePrism(c[0], c[1], c[2], c[3], NULL), frame.getRaw()) << c[0] << c[1] << c[2] << c[3];
    }
    // The flag is a parameter of the solid prism only, so the frame has no matching check.
    EXPECT_NE(pool->get3DSolidPrism(5, 2, 3, 4, true, NULL), solid.getRaw());

    ObjectPtr<CCacheRenderMesh> sphere(pool->get3DFrameSphere(8, 1.0f, NULL));
    ASSERT_NE(sphere.getRaw(), nullptr);
    EXPECT_EQ(pool->get3DFrameSphere(8, 1.0f, NULL), sphere.getRaw());
    EXPECT_NE(pool->get3DFrameSphere(9, 1.0f, NULL), sphere.getRaw());
    // The radius is moved by a single float step, so a key that rounded it would find the old
    // sphere.
    EXPECT_NE(pool->get3DFrameSphere(8, std::nextafter(1.0f, 2.0f), NULL), sphere.getRaw());
}

TEST_F(ThreeDTest, EllipsesAreCachedOnEveryParameter)
{
    session(8, 8);
    CRenderMeshPool* pool = CRenderMeshPool::getInstance();
    ObjectPtr<CCacheRenderMesh> solid(pool->get3DSolidEllipse(8, 2.0f, 1.0f, 0.0f, 90.0f, false, NULL));
    ObjectPtr<CCacheRenderMesh> frame(pool->get3DFrameEllipse(8, 2.0f, 1.0f, 0.0f, 90.0f, 0.5f, NULL));
    ASSERT_NE(solid.getRaw(), nullptr);
    ASSERT_NE(frame.getRaw(), nullptr);
    EXPECT_EQ(pool->get3DSolidEllipse(8, 2.0f, 1.0f, 0.0f, 90.0f, false, NULL), solid.getRaw());
    EXPECT_EQ(pool->get3DFrameEllipse(8, 2.0f, 1.0f, 0.0f, 90.0f, 0.5f, NULL), frame.getRaw());
    EXPECT_FLOAT_EQ(frame->getLineWidth(), 0.5f);
    // The step must survive rounding to float. Near 2 neighbouring floats are about 2.4e-7 apart,
    // so 2 + 1e-6 is another number, but near 90 they are about 7.6e-6 apart and the same step
    // would be lost. That is why the end angle below uses 1e-5.
    const float tiny = 1e-6f;
    const struct {
        unsigned int segments;
        float rx, ry, start, end;
    } changed[] = {{9, 2, 1, 0, 90}, {8, 2 + tiny, 1, 0, 90}, {8, 2, 1 + tiny, 0, 90}, {8, 2, 1, tiny, 90}, {8, 2, 1, 0, 90 - 1e-5f}};
    for (const auto& c : changed) {
        EXPECT_NE(pool->get3DSolidEllipse(c.segments, c.rx, c.ry, c.start, c.end, false, NULL), solid.getRaw()) << c.segments;
        EXPECT_NE(pool->get3DFrameEllipse(c.segments, c.rx, c.ry, c.start, c.end, 0.5f, NULL), frame.getRaw()) << c.segments;
    }
    // These two parameters are not shared: the solid ellipse has a flag and no line width, the
    // frame a line width and no flag. Each is therefore changed on its own, outside the table.
    EXPECT_NE(pool->get3DSolidEllipse(8, 2.0f, 1.0f, 0.0f, 90.0f, true, NULL), solid.getRaw());
    EXPECT_NE(pool->get3DFrameEllipse(8, 2.0f, 1.0f, 0.0f, 90.0f, 0.75f, NULL), frame.getRaw());
}

TEST_F(ThreeDTest, AABBBoxesAreCachedOnEveryParameter)
{
    session(8, 8);
    CRenderMeshPool* pool = CRenderMeshPool::getInstance();
    const C3DVector3 lo(0, 0, 0);
    const C3DVector3 hi(1, 2, 3);
    ObjectPtr<CCacheRenderMesh> box(pool->get3DFrameAABBBox(lo, hi, 2.0f));
    ASSERT_NE(box.getRaw(), nullptr);
    EXPECT_EQ(pool->get3DFrameAABBBox(lo, hi, 2.0f), box.getRaw());
    EXPECT_FLOAT_EQ(box->getLineWidth(), 2.0f);
    EXPECT_FLOAT_EQ(box->getMaximum().z, 3.0f);
    // i / 3 picks the lower or upper corner and i % 3 the axis, so i = 4 moves the y of the upper
    // corner from 2 to the next float. The lower corner, moved up by one step from 0, stays below
    // the upper one, and the box remains valid.
    for (unsigned int i = 0; i < 6; ++i) {
        C3DVector3 ends[2] = {lo, hi};
        float* p = &ends[i / 3].x + i % 3;
        *p = std::nextafter(*p, 10.0f);
        EXPECT_NE(pool->get3DFrameAABBBox(ends[0], ends[1], 2.0f), box.getRaw()) << i;
    }
    EXPECT_NE(pool->get3DFrameAABBBox(lo, hi, 3.0f), box.getRaw());
}

namespace {

// Lets the line tests write a polyline as a plain list. The order is kept, and three floats in a
// row make one point.
Array2<float> floats(std::initializer_list<float> values)
{
    Array2<float> out;
    for (float v : values) {
        out.addItem(v);
    }
    return out;
}

} // namespace

TEST_F(ThreeDTest, LinesAreCachedOnEveryFloatAndTheirWidth)
{
    session(8, 8);
    CRenderMeshPool* pool = CRenderMeshPool::getInstance();
    // Three points, (0, 0, 0), (1, 2, 3) and (4, 0, 0), so the largest x is 4 and comes from the
    // last one.
    const Array2<float> points = floats({0, 0, 0, 1, 2, 3, 4, 0, 0});
    ObjectPtr<CCacheRenderMesh> open(pool->get3DFrameLine(points, 2.0f, false, NULL));
    ASSERT_NE(open.getRaw(), nullptr);
    EXPECT_EQ(pool->get3DFrameLine(points, 2.0f, false, NULL), open.getRaw());
    EXPECT_FLOAT_EQ(open->getLineWidth(), 2.0f);
    EXPECT_FLOAT_EQ(open->getMaximum().x, 4.0f);
    // Same float count, sum and first point, another polyline.
    const Array2<float> other = floats({0, 0, 0, 4, 2, 0, 1, 0, 3});
    // Both lists hold 9 floats that add up to 10, so a key made from the count and the total would
    // return the first mesh here.
    ObjectPtr<CCacheRenderMesh> second(pool->get3DFrameLine(other, 2.0f, false, NULL));
    ASSERT_NE(second.getRaw(), nullptr);
    EXPECT_NE(second.getRaw(), open.getRaw());
    EXPECT_FLOAT_EQ(second->getMaximum().z, 3.0f);
    for (unsigned int i = 0; i < points.getCount(); ++i) {
        Array2<float> nudged;
        for (unsigned int j = 0; j < points.getCount(); ++j) {
            // Exactly one float differs from the original in each round, so a key that skipped any
            // position would return the open mesh for that i.
            nudged.addItem(j == i ? std::nextafter(points.getItem(j), 10.0f) : points.getItem(j));
        }
        EXPECT_NE(pool->get3DFrameLine(nudged, 2.0f, false, NULL), open.getRaw()) << i;
    }
    EXPECT_NE(pool->get3DFrameLine(points, 2.0f, true, NULL), open.getRaw());
    // Two entities of one polyline with other widths draw two meshes, each of its own width.
    ObjectPtr<CCacheRenderMesh> wide(pool->get3DFrameLine(points, 3.0f, false, NULL));
    EXPECT_NE(wide.getRaw(), open.getRaw());
    // Read again now that the mesh of width 3 exists: the width must belong to the mesh and not be
    // overwritten by a later request for the same points.
    EXPECT_FLOAT_EQ(open->getLineWidth(), 2.0f);
    EXPECT_FLOAT_EQ(wide->getLineWidth(), 3.0f);

    // Fewer than 6 floats: nothing, and nothing cached.
    unsigned int cached = pool->getCache().getLevelOne().getCount();
    ObjectPtr<CCacheMesh> hit;
    // Five floats are one short of a second point. The count taken before shows that the refused
    // request leaves no entry behind, and hit shows that nothing is handed out through the last
    // argument either.
    EXPECT_EQ(pool->get3DFrameLine(floats({0, 0, 0, 1, 1}), 2.0f, false, &hit), nullptr);
    EXPECT_EQ(hit.getRaw(), nullptr);
    EXPECT_EQ(pool->getCache().getLevelOne().getCount(), cached);
}

TEST_F(ThreeDTest, CamerasAreCachedOnEveryParameter)
{
    session(8, 8);
    CRenderMeshPool* pool = CRenderMeshPool::getInstance();
    ObjectPtr<CCacheRenderMesh> camera(pool->get3DFrameCamera(60.0f, 1.5f, 2.0f, false, 1.5f));
    ASSERT_NE(camera.getRaw(), nullptr);
    EXPECT_EQ(pool->get3DFrameCamera(60.0f, 1.5f, 2.0f, false, 1.5f), camera.getRaw());
    EXPECT_FLOAT_EQ(camera->getLineWidth(), 1.5f);
    EXPECT_FLOAT_EQ(camera->getMinimum().z, -2.0f);
    // Each row changes one of the five parameters and repeats the others. The angle, aspect and
    // length move by one float step, so the key has to hold their exact values.
    const struct {
        float fov, aspect, length;
        bool up;
        float width;
    } changed[] = {{std::nextafter(60.0f, 90.0f), 1.5f, 2.0f, false, 1.5f},
                   {60.0f, std::nextafter(1.5f, 2.0f), 2.0f, false, 1.5f},
                   {60.0f, 1.5f, std::nextafter(2.0f, 3.0f), false, 1.5f},
                   {60.0f, 1.5f, 2.0f, true, 1.5f},
                   {60.0f, 1.5f, 2.0f, false, 2.5f}};
    for (const auto& c : changed) {
        EXPECT_NE(pool->get3DFrameCamera(c.fov, c.aspect, c.length, c.up, c.width), camera.getRaw())
            << c.fov << " " << c.aspect << " " << c.length << " " << c.up << " " << c.width;
    }
    // The last row asked for the same camera with width 2.5, which must not have changed the width
    // of the held mesh.
    EXPECT_FLOAT_EQ(camera->getLineWidth(), 1.5f);
    // Half of 180 degrees is 90, where the tangent has no finite value, so there is no frame to
    // build and the pool has to return NULL.
    EXPECT_EQ(pool->get3DFrameCamera(180.0f, 1.5f, 2.0f, false, 1.5f), nullptr);
}
