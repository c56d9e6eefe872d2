// The 3D scene walk without pixels: which parts the emissive pass keeps and the material it gives
// them, the pass and alpha of each part, the light slots handed to the lighting programs, and the
// renderers and effects a scene drawn straight into the current target adds for its bloom.
#include "tests/glrender/engine/GLEngineFixture.h"

#include "glrender/C2DRenderer.h"
#include "glrender/CRD3DRenderer.h"
#include "glrender/CRenderMeshPool.h"
#include "glrender/CRenderPipeline.h"
#include "glrender/PyrostGlobals.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// The tests build small scenes in memory, have the global pipeline walk them, and then read back
// the queued render items, passes and uniform values. Four of the five tests hand the walk a
// CRD3DRenderer of their own; the bloom test goes through the session between beginDraw and
// endDraw and inspects the pipeline's list of renderers. A session is opened before the pipeline
// is used. The lighting switch and the mesh cache capacity live in the shared configuration, not
// in the scene, so a test that depends on one sets it before drawing.
typedef CProgramFactory F;

// Helpers that build a scene from the top down: scene() supplies the root group that entity()
// falls back on, and part() hangs a sub-entity on an entity. Parts come out as render items in the
// order they were added, which is why the tests can address an item by its index.
class ThreeDSceneTest : public GLEngineTest {
protected:
    // A scene with a 32 x 32 camera and an empty root group.
    CRender3DScene* scene(unsigned int w = 32, unsigned int h = 32)
    {
        CRender3DCamera* camera = make<CRender3DCamera>();
        // The viewport size is the camera's own and need not match the renderer's or the
        // session's. The bloom test relies on this, with widths of 0 and 20 in a session 32 wide.
        camera->setViewportSize(w, h);
        CRender3DScene* s = make<CRender3DScene>();
        s->setCamera(camera);
        s->setRootGroup(make<CRender3DGroup>());
        return s;
    }
    // An entity of the kind in the group (the root when NULL).
    CRender3DEntity* entity(CRender3DScene* s, int kind, CRender3DGroup* parent = NULL)
    {
        CRender3DEntity* e = make<CRender3DEntity>();
        e->setScene(s);
        e->setShapeKind(kind);
        // Quad corners and line points are set whatever the kind, so that one helper serves the
        // whole table of kinds in the emissive test. Cube and rectangle sizes are left to the
        // caller.
        CRender3DEntity::tagQuadParam quad;
        quad.vCorners[1] = C3DVector3(1, 0, 0);
        quad.vCorners[2] = C3DVector3(1, 1, 0);
        quad.vCorners[3] = C3DVector3(0, 1, 0);
        e->setQuadParam(quad);
        CRender3DEntity::tagLineParam line;
        // Six floats make two points of three coordinates, (0, 0, 0) and (1, 1, 0).
        for (float v : {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f}) {
            line.afPoints.addItem(v);
        }
        e->set3DLineParam(line);
        (parent != NULL ? parent : s->getRootGroup())->addChild(e);
        return e;
    }
    CRender3DSubEntity* part(CRender3DEntity* e, bool lighting)
    {
        CRender3DSubEntity* sub = make<CRender3DSubEntity>();
        sub->setLighting(lighting);
        e->addSubEntity(sub);
        return sub;
    }
    // Looks up a float uniform and checks its length before handing out the array, so a caller may
    // loop up to count without reading past the end. It returns NULL when the pass or the uniform
    // is missing or the length differs. The failure is already recorded by then, and callers only
    // have to skip their loop.
    static const float* floats(const CRenderPass* pass, const char* name, unsigned int count)
    {
        const CRenderPass::tagUniformValue* value = pass != NULL ? pass->findUniform(name) : NULL;
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void. The explicit NULL test below therefore has to do the stopping.
        EXPECT_NE(value, nullptr) << name;
        if (value == NULL) {
            return NULL;
        }
        EXPECT_EQ(value->value.getCount(), count) << name;
        return value->value.getCount() == count ? value->value.getFloatArray() : NULL;
    }
};

TEST_F(ThreeDSceneTest, EmissivePassKeepsOnlyLitSolidPartsOfABloomingLitScene)
{
    struct tagCase {
        const char* name;
        int kind;
        bool lighting;
        unsigned int lights;
        float intensity, blur;
        unsigned int items;
    };
    // The first row is the one that passes, and the others change a single value of it, so a
    // failing row names the rule that broke. The two values of 0.00005 are above zero on purpose:
    // a bloom that small must count as none, which a plain comparison with zero would miss.
    const tagCase cases[] = {
        {"solid cube", 2, true, 1, 1.0f, 2.0f, 1},
        {"frame cube", 9, true, 1, 1.0f, 2.0f, 0},
        {"frame quad", 13, true, 1, 1.0f, 2.0f, 1},
        {"frame line", 16, true, 1, 1.0f, 2.0f, 0},
        {"unlit part", 2, false, 1, 1.0f, 2.0f, 0},
        {"no light", 2, true, 0, 1.0f, 2.0f, 0},
        {"faint bloom", 2, true, 1, 0.00005f, 2.0f, 0},
        {"narrow blur", 2, true, 1, 1.0f, 0.00005f, 0},
    };
    session(8, 8);
    for (const tagCase& c : cases) {
        CRender3DScene* s = scene();
        for (unsigned int i = 0; i < c.lights; ++i) {
            s->addLight(make<CRender3DLight>());
        }
        s->setBloomIntensity(c.intensity);
        s->setEmissiveBlurSize(c.blur);
        part(entity(s, c.kind), c.lighting);
        // The last argument makes this an emissive renderer. A fresh one for each case lets the
        // item count start from nothing.
        CRD3DRenderer renderer(32, 32, true);
        g_pRenderPipleline->draw3DScene(s, &renderer);
        EXPECT_EQ(renderer.getRenderItemCount(), c.items) << c.name;
    }

    // In the emissive pass a part that does not glow is black; a glowing one keeps its material.
    CRender3DScene* s = scene();
    s->addLight(make<CRender3DLight>());
    s->setBloomIntensity(1.0f);
    s->setEmissiveBlurSize(2.0f);
    CRender3DEntity* e = entity(s, 2);
    CRender3DEntity::tagCubeParam faces;
    // With the faces switched on, the two parts of this cube give two items; the next test gets
    // four from four parts in the same way.
    faces.bFaces = true;
    e->setCubeParam(faces);
    // The fourth colour decides whether the part glows. Here its alpha is 0, so the part counts as
    // dark although its red, green and blue are full; the second part has an opaque green and
    // glows.
    part(e, true)->setMaterial(0xFF808080, 0xFFFF0000, 0xFFFFFFFF, 0x00FFFFFF);
    part(e, true)->setMaterial(0xFF808080, 0xFFFF0000, 0xFFFFFFFF, 0xFF00FF00);
    CRD3DRenderer renderer(32, 32, true);
    g_pRenderPipleline->draw3DScene(s, &renderer);
    ASSERT_EQ(renderer.getRenderItemCount(), 2u);
    // The rows follow the order of names below: ambient, diffuse, specular. A dark part keeps a
    // diffuse alpha of 1, so it is opaque black and not absent.
    const float dark[3][4] = {{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}};
    // Colours are packed with alpha in the top byte: 0xFF808080 becomes 128/255 three times with
    // alpha 1, and 0xFFFF0000 becomes (1, 0, 0, 1).
    const float kept[3][4] = {{128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1}, {1, 0, 0, 1}, {1, 1, 1, 1}};
    const char* const names[3] = {F::UNI_MATERIAL_AMBIENT_COLOR, F::UNI_MATERIAL_DIFFUSE_COLOR, F::UNI_MATERIAL_SPECULAR_COLOR};
    for (unsigned int i = 0; i < 2; ++i) {
        const CRenderPass* pass = renderer.getRenderItem(i)->m_pass.getRaw();
        for (int m = 0; m < 3; ++m) {
            const float* v = floats(pass, names[m], 4);
            for (int k = 0; v != NULL && k < 4; ++k) {
                EXPECT_NEAR(v[k], i == 0 ? dark[m][k] : kept[m][k], 1e-5f) << "part " << i << " " << names[m] << " " << k;
            }
        }
    }
}

TEST_F(ThreeDSceneTest, EachPartGetsThePassOfItsSwitchesAndTheAlphaOfItsTree)
{
    struct tagCase {
        bool perPixel;
        unsigned int lights;
        int passes[3];  // unlit coloured, lit, lit per fragment
    };
    // The second row shows the fallback: with the per-pixel switch off, a part that asks for
    // fragment lighting gets the vertex-light pass. In the third row there is no light, so even
    // the parts with lighting on use the plain colour pass.
    const tagCase cases[] = {
        {true, 1, {F::PT_3D_COLOR, F::RPT_3D_VERTEX_LIGHT, F::PT_3D_FRAGMENT_LIGHT}},
        {false, 1, {F::PT_3D_COLOR, F::RPT_3D_VERTEX_LIGHT, F::RPT_3D_VERTEX_LIGHT}},
        {true, 0, {F::PT_3D_COLOR, F::PT_3D_COLOR, F::PT_3D_COLOR}},
    };
    session(8, 8);
    for (const tagCase& c : cases) {
        // Written for every case, so that no case inherits the value of the one before it.
        CConfigParser::getInstance()->getRenderInfo().perPixelLighting = c.perPixel;
        CRender3DScene* s = scene();
        for (unsigned int i = 0; i < c.lights; ++i) {
            s->addLight(make<CRender3DLight>());
        }
        // Alpha 102 on the root, 128 on a group inside it and on the entity in that group.
        s->getRootGroup()->setAlpha(102);
        CRender3DGroup* inner = make<CRender3DGroup>();
        inner->setAlpha(128);
        s->getRootGroup()->addChild(inner);
        CRender3DEntity* e = entity(s, 2, inner);
        e->setAlpha(128);
        CRender3DEntity::tagCubeParam faces;
        faces.bFaces = true;
        e->setCubeParam(faces);
        part(e, false)->setColor(0xFF00FF00);
        part(e, true)->setColor(0xFF00FF00);
        // Asking for fragment lighting takes both flags here: lighting through part() and
        // setPerFragment on top of it.
        CRender3DSubEntity* fragment = part(e, true);
        fragment->setColor(0xFF00FF00);
        fragment->setPerFragment(true);
        // Unlit and both colours clear: no pass, but still an item.
        part(e, false)->setColor(0x00FFFFFF);
        CRD3DRenderer renderer(32, 32, false);
        g_pRenderPipleline->draw3DScene(s, &renderer);
        ASSERT_EQ(renderer.getRenderItemCount(), 4u) << c.perPixel << c.lights;
        EXPECT_EQ(renderer.getRenderItem(3)->m_pass.getRaw(), nullptr);
        // Only the first three items are looked into, since the fourth has no pass to read.
        for (unsigned int i = 0; i < 3; ++i) {
            const CRenderPass* pass = renderer.getRenderItem(i)->m_pass.getRaw();
            ASSERT_NE(pass, nullptr) << i;
            EXPECT_EQ(static_cast<int>(pass->getType()), c.passes[i]) << "perPixel " << c.perPixel << " lights " << c.lights << " part " << i;
            // The colour goes to the unlit colour program only.
            EXPECT_EQ(pass->findUniform(F::UNI_COLOR) != NULL, c.passes[i] == F::PT_3D_COLOR) << i;
            ASSERT_NE(pass->findUniform(F::UNI_ALPHA), nullptr) << i;
            // The alphas multiply down the tree: 102/255 = 0.4 for the root, then 128/255 for the
            // inner group and again for the entity, about 0.1008 in all. The tolerance is tight
            // enough to catch rounding to a byte on the way: 102 * 128 / 255 = 51.2 cut to 51
            // would end near 0.1004.
            EXPECT_NEAR(pass->findUniform(F::UNI_ALPHA)->value.getFloat(), 0.4f * (128.0f / 255.0f) * (128.0f / 255.0f), 1e-5f) << i;
        }
    }
}

TEST_F(ThreeDSceneTest, TheFirstFourLightsFillTheSlotsByType)
{
    session(8, 8);
    CRender3DScene* s = scene();
    CRender3DLight* point = make<CRender3DLight>();
    point->setType(CRender3DLight::TYPE_POINT);
    point->setPosition(C3DVector3(1, 2, 3));
    // A decoy: a point light must not pass on its direction, so no 9 may turn up in the expected
    // arrays. The parallel light below has the same decoy in its position.
    point->setDirection(C3DVector3(9, 9, 9));
    point->setAttenuation(0.5f, 0.25f, 0.125f, 40.0f);
    point->setDiffuseColor(0xFFFF0000);
    point->setSpecularColor(0x800000FF);
    // No type is set, so this also pins the default: the slot is expected to report a parallel
    // light.
    CRender3DLight* parallel = make<CRender3DLight>();
    parallel->setPosition(C3DVector3(9, 9, 9));
    parallel->setDirection(C3DVector3(0, 1, 0));
    parallel->setAttenuation(0.5f, 0.25f, 0.125f, 40.0f);
    CRender3DLight* other = make<CRender3DLight>();
    // Neither a point nor a parallel light. It must still use up its slot, switched off, and not
    // let the next light move up into it.
    other->setType(7);
    CRender3DLight* fifth = make<CRender3DLight>();
    fifth->setDirection(C3DVector3(5, 5, 5));
    // The same parallel light is added twice and takes slots 1 and 3, so a repeated light is not
    // dropped. That fills the four slots, and the fifth light, with its direction of 5, must leave
    // no trace.
    for (CRender3DLight* light : {point, parallel, other, parallel, fifth}) {
        s->addLight(light);
    }
    part(entity(s, 2), true);
    CRD3DRenderer renderer(32, 32, false);
    g_pRenderPipleline->draw3DScene(s, &renderer);
    ASSERT_EQ(renderer.getRenderItemCount(), 1u);
    const CRenderPass* pass = renderer.getRenderItem(0)->m_pass.getRaw();
    ASSERT_NE(pass, nullptr);

    const int on[4] = {1, 1, 0, 1};
    // The unused slot 2 holds type 0, the same value as the point light in slot 0, so only the
    // switch array tells the two apart.
    const int type[4] = {0, 1, 0, 1};
    const CRenderPass::tagUniformValue* onValue = pass->findUniform(F::UNI_LIGHT_SWITCH);
    const CRenderPass::tagUniformValue* typeValue = pass->findUniform(F::UNI_LIGHT_TYPE);
    ASSERT_NE(onValue, nullptr);
    ASSERT_NE(typeValue, nullptr);
    ASSERT_EQ(onValue->value.getCount(), 4u);
    ASSERT_EQ(typeValue->value.getCount(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(onValue->value.getIntArray()[i], on[i]) << i;
        EXPECT_EQ(typeValue->value.getIntArray()[i], type[i]) << i;
    }
    // A point light gives its position and attenuation, a parallel one its direction and none;
    // the slot of a light of another type stays zero.
    const float dirPos[12] = {1, 2, 3, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    // Four values to a slot, where the direction or position array has three. The parallel light
    // was given the same attenuation as the point light, yet its slots must hold zeros.
    const float attenuation[16] = {0.5f, 0.25f, 0.125f, 40.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The parallel light's colours were never set, so slots 1 and 3 show the defaults: opaque
    // white for diffuse here, and zeros for specular below.
    const float diffuse[16] = {1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1};
    const float specular[16] = {0, 0, 1, 128.0f / 255.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const struct {
        const char* name;
        const float* expected;
        unsigned int count;
    } arrays[] = {{F::UNI_LIGHT_DIR_POS, dirPos, 12},
                  {F::UNI_LIGHT_ATTENUATION, attenuation, 16},
                  {F::UNI_LIGHT_DIFFUSE_COLOR, diffuse, 16},
                  {F::UNI_LIGHT_SPECULAR_COLOR, specular, 16}};
    for (const auto& a : arrays) {
        const float* v = floats(pass, a.name, a.count);
        for (unsigned int k = 0; v != NULL && k < a.count; ++k) {
            EXPECT_NEAR(v[k], a.expected[k], 1e-5f) << a.name << " " << k;
        }
    }
}

TEST_F(ThreeDSceneTest, SceneDrawnIntoTheTargetAddsItsBloomChainBeforeIt)
{
    IRenderSession* screenSession = session(32, 32);
    // A camera of width 0 draws nothing and adds no bloom.
    screenSession->beginDraw();
    CRenderPipeline* pipeline = g_pRenderPipleline;
    ASSERT_NE(pipeline, nullptr);
    // The renderer for the current target is the last in the list.
    C2DRenderer* screen = pipeline->getRenderers().getLast().getRaw();
    ASSERT_NE(screen, nullptr);
    screenSession->draw3DScene(scene(0, 20));
    EXPECT_EQ(pipeline->getRenderers().getCount(), 1u);
    EXPECT_EQ(screen->getRenderObjectSize(), 0u);
    screenSession->endDraw(String(), 0, 0, false);

    // Intensity 3 and blur 8 on a 20 x 12 viewport.
    CRender3DScene* s = scene(20, 12);
    // The scene has no lights and no parts. The two bloom values alone are enough to bring in the
    // chain.
    s->setBloomIntensity(3.0f);
    s->setEmissiveBlurSize(8.0f);
    screenSession->beginDraw();
    // Fetched again after the second beginDraw, so that nothing depends on the pointer from the
    // first frame still being the target.
    screen = pipeline->getRenderers().getLast().getRaw();
    screenSession->draw3DScene(s);
    List2<ObjectPtr<C2DRenderer>>& renderers = pipeline->getRenderers();
    // Three off-screen renderers plus the target. The vertical blur has no renderer of its own, as
    // it is drawn straight into the target.
    ASSERT_EQ(renderers.getCount(), 4u);
    EXPECT_EQ(renderers.getLast().getRaw(), screen);
    // The emissive scene, the down-sample and the horizontal blur, in that order.
    const unsigned int sizes[3][2] = {{20, 12}, {10, 6}, {10, 6}};
    for (unsigned int i = 0; i < 3; ++i) {
        C2DRenderer* r = renderers.getItem(i).getRaw();
        EXPECT_TRUE(r->isOffscreen()) << i;
        EXPECT_EQ(r->getWidth(), sizes[i][0]) << i;
        EXPECT_EQ(r->getHeight(), sizes[i][1]) << i;
        ASSERT_EQ(r->getRenderObjectSize(), 1u) << i;
    }
    CRD3DRenderer* emissive = dynamic_cast<CRD3DRenderer*>(renderers.getItem(0)->getRenderObject(0));
    ASSERT_NE(emissive, nullptr);
    EXPECT_TRUE(emissive->isEmissive());
    // The target: the scene, then the vertical blur added over it.
    ASSERT_EQ(screen->getRenderObjectSize(), 2u);
    CRD3DRenderer* drawn = dynamic_cast<CRD3DRenderer*>(screen->getRenderObject(0));
    ASSERT_NE(drawn, nullptr);
    EXPECT_FALSE(drawn->isEmissive());
    // What one effect of the chain should look like. The fields from offsetX to alpha are compared
    // only when blur is set, so the zeros in the down-sample's row are fillers.
    struct tagStep {
        CRenderObject* object;
        C2DRenderer* from;
        unsigned int type, w, h;
        float offsetX, offsetY, intensity, alpha;
        bool blur;
    };
    // The blur offset is the blur size divided by the full viewport, 8 / 20 = 0.4 across and 8 /
    // 12 = 0.667 down, and not by the halved target, which would give 0.8 across. The intensity of
    // 3 appears only in the last step; the horizontal blur uses 1, as otherwise the bloom would be
    // scaled twice.
    const tagStep steps[3] = {
        {renderers.getItem(1)->getRenderObject(0), renderers.getItem(0).getRaw(), F::PT_3D_EMISSIVE_DOWN_FILTER, 10, 6, 0, 0, 0, 0, false},
        {renderers.getItem(2)->getRenderObject(0), renderers.getItem(1).getRaw(), F::PT_3D_EMISSIVE_BLUR, 10, 6, 8.0f / 20.0f, 0, 1, 1, true},
        {screen->getRenderObject(1), renderers.getItem(2).getRaw(), F::PT_3D_EMISSIVE_BLUR, 20, 12, 0, 8.0f / 12.0f, 3, 0, true},
    };
    for (int i = 0; i < 3; ++i) {
        CRDEffect* effect = dynamic_cast<CRDEffect*>(steps[i].object);
        ASSERT_NE(effect, nullptr) << i;
        EXPECT_EQ(effect->getBounds().getWidth(), steps[i].w) << i;
        EXPECT_EQ(effect->getBounds().getHeight(), steps[i].h) << i;
        // Turned upside down: the targets' pictures are bottom row first.
        EXPECT_FLOAT_EQ(effect->getUV().getY(), 1.0f) << i;
        EXPECT_FLOAT_EQ(effect->getUV().getHeight(), -1.0f) << i;
        CRenderPass* pass = effect->getPass();
        ASSERT_NE(pass, nullptr) << i;
        EXPECT_EQ(pass->getType(), steps[i].type) << i;
        // Links the chain: each step samples the colour buffer of the renderer before it, which is
        // why the order in the list matters.
        EXPECT_EQ(pass->getTexture(F::SAM_TEXTURE), steps[i].from->getRTColorBuffer()) << i;
        if (steps[i].blur) {
            const float* offsets = floats(pass, F::UNI_3D_EMISSIVE_BLUR_SIZE, 2);
            if (offsets != NULL) {
                EXPECT_FLOAT_EQ(offsets[0], steps[i].offsetX) << i;
                EXPECT_FLOAT_EQ(offsets[1], steps[i].offsetY) << i;
            }
            ASSERT_NE(pass->findUniform(F::UNI_3D_BLOOM_INTENSITY), nullptr) << i;
            EXPECT_FLOAT_EQ(pass->findUniform(F::UNI_3D_BLOOM_INTENSITY)->value.getFloat(), steps[i].intensity) << i;
            ASSERT_NE(pass->findUniform(F::UNI_ALPHA), nullptr) << i;
            EXPECT_FLOAT_EQ(pass->findUniform(F::UNI_ALPHA)->value.getFloat(), steps[i].alpha) << i;
        }
    }
    // The frame is closed only after the checks, which look at what was queued while it is still
    // open.
    screenSession->endDraw(String(), 0, 0, false);
}

TEST_F(ThreeDSceneTest, WithoutAMeshCacheEachEntityKeepsItsOwnMesh)
{
    CConfigParser::getInstance()->getRenderInfo().meshCacheCapacity = 0;
    // The pool is emptied and initialised after the capacity has been set to 0, so that it starts
    // again under the new setting and holds nothing from earlier use.
    CRenderMeshPool::getInstance()->clear();
    CRenderMeshPool::getInstance()->initialize();
    session(8, 8);
    CRender3DScene* s = scene();
    CRender3DEntity* cube = entity(s, 2);
    CRender3DEntity::tagCubeParam size;
    size.fWidth = size.fHeight = size.fDepth = 2.0f;
    cube->setCubeParam(size);
    part(cube, false)->setColor(0xFFFF0000);
    CRender3DEntity* flat = entity(s, 5);
    CRender3DEntity::tagRectangleParam rectangle;
    rectangle.fWidth = 4.0f;
    rectangle.fHeight = 1.0f;
    flat->setRectangleParam(rectangle);
    part(flat, false)->setColor(0xFF0000FF);
    CRD3DRenderer renderer(32, 32, false);
    g_pRenderPipleline->draw3DScene(s, &renderer);
    ASSERT_EQ(renderer.getRenderItemCount(), 2u);
    // Both meshes are fetched after the whole scene has been walked. If the two entities shared
    // one mesh that is refilled, the cube's item would show the rectangle's bounds by now.
    CCacheRenderMesh* meshes[2] = {renderer.getRenderItem(0)->getRenderMesh(), renderer.getRenderItem(1)->getRenderMesh()};
    ASSERT_NE(meshes[0], nullptr);
    ASSERT_NE(meshes[1], nullptr);
    EXPECT_NE(meshes[0], meshes[1]);
    // A 2D quad refilling the per-frame mesh leaves both alone.
    EXPECT_NE(meshes[0], CRenderMeshPool::getInstance()->getDynamicMesh());
    EXPECT_NE(meshes[1], CRenderMeshPool::getInstance()->getDynamicMesh());
    // Shapes are centred on the origin, so the maximum is half the size: 2 / 2 = 1 for the cube, 4
    // / 2 = 2 and 1 / 2 = 0.5 for the rectangle.
    EXPECT_FLOAT_EQ(meshes[0]->getMaximum().x, 1.0f);
    EXPECT_FLOAT_EQ(meshes[0]->getMaximum().z, 1.0f);
    EXPECT_FLOAT_EQ(meshes[1]->getMaximum().x, 2.0f);
    EXPECT_FLOAT_EQ(meshes[1]->getMaximum().y, 0.5f);
    // A cube needs more vertex data than a flat rectangle, so this checks the contents of the two
    // buffers as well as the recorded bounds.
    EXPECT_GT(meshes[0]->getVertexBuffer().getUsedSize(), meshes[1]->getVertexBuffer().getUsedSize());
}

} // namespace
