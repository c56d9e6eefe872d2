// The 2D renderer: its batching (which submitted quads end up in one material, and so how many
// draw calls and uploads a frame makes, with nothing that overlaps drawn out of order), the life of
// an off-screen target, and the renderer's transform.
#include "tests/glrender/engine/GLEngineFixture.h"

#include "glrender/C2DRenderer.h"
#include "glrender/CRenderMeshPool.h"
#include "glrender/CTexturePool.h"

#include "platform/framework/geometry/C3DVector4.h"

#include <vector>

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// Buffer uploads of one quad object's draw at a new place of the dynamic mesh: its vertices. The
// indices of as many quads as a draw had before are there already.
const unsigned long long kUploadsPerQuadDraw = 1;
// Quads drawn once before the cases: more than any case draws at once, and room enough for the
// vertices of all of them, so that the dynamic mesh grows in none.
const unsigned int kWarmQuads = 128;

// One submission: a material ('M'), a ready-made mesh ('G'), a flat effect ('E') or an effect
// drawn in perspective ('P'), 4 x 4 pixels at (x, y) unless w is given. Materials draw with the
// pass type and one of three textures (0: none).
struct tagSubmit {
    char kind;
    int x;
    unsigned int texture = 1;
    unsigned int type = CProgramFactory::PT_TEXTURE;
    int y = 0;
    unsigned int w = 4;
};

class BatchingTest : public GLEngineTest {
protected:
    void SetUp() override
    {
        GLEngineTest::SetUp();
        session(64, 16);
        const unsigned char pixels[4 * 4] = {0};
        for (ObjectPtr<CCacheTexture>& texture : m_textures) {
            texture = new CCacheTexture;
            texture->createTexture(2, 2, pixels, CCacheTexture::FORMAT_RGBA);
        }
    }
    void TearDown() override
    {
        for (ObjectPtr<CCacheTexture>& texture : m_textures) {
            texture.free();
        }
        GLEngineTest::TearDown();
    }

    ObjectPtr<CRenderObject> make(const tagSubmit& s)
    {
        CRectangle rect(s.x, s.y, s.w, 4);
        if (s.kind == 'G') {
            CRDGeometry* geometry = new CRDGeometry;
            ObjectPtr<CRenderObject> held(geometry);
            geometry->setPass(CRenderPassFactory::createRenderPass(CProgramFactory::PT_COLOR).getRaw());
            geometry->setRenderMesh(CRenderMeshPool::getInstance()->getRectangleMesh(s.w, 4, false).getRaw());
            return held;
        }
        if (s.kind == 'E' || s.kind == 'P') {
            CRDEffect* effect = new CRDEffect;
            ObjectPtr<CRenderObject> held(effect);
            effect->setPass(CRenderPassFactory::createRenderPass(CProgramFactory::PT_COLOR).getRaw());
            effect->setVertexKind(0);
            effect->setPosition(rect);
            effect->setPerspective(s.kind == 'P');
            return held;
        }
        CRDMaterial* material = new CRDMaterial;
        ObjectPtr<CRenderObject> held(material);
        ObjectPtr<CRenderPass> pass = CRenderPassFactory::createRenderPass(static_cast<CProgramFactory::EProgramType>(s.type));
        if (s.texture > 0) {
            pass->setTexture(m_textures[s.texture - 1].getRaw(), CProgramFactory::SAM_TEXTURE);
        }
        material->setPass(pass.getRaw());
        material->addDataItem(rect, CRectangleF(0, 0, 1, 1), 0xFFFFFFFF);
        return held;
    }

    ObjectPtr<CCacheTexture> m_textures[3];
};

TEST_F(BatchingTest, DrawsForEachMergeRule)
{
    const unsigned int apart = CProgramFactory::PT_IMAGE_ALPHA;
    struct tagCase {
        const char* name;
        std::vector<tagSubmit> submits;
        // The renderer's objects in order: a material's item count, 0 for another object.
        std::vector<unsigned int> objects;
        unsigned long long draws;
        unsigned long long uploads;
    } cases[] = {
        {"one texture, apart", {{'M', 0}, {'M', 8}}, {2}, 1, 1 * kUploadsPerQuadDraw},
        {"one texture, edges touching", {{'M', 0}, {'M', 4}}, {2}, 1, 1 * kUploadsPerQuadDraw},
        {"one texture, below, edges touching", {{'M', 0}, {'M', 0, 1, 0, 4}}, {2}, 1, 1 * kUploadsPerQuadDraw},
        {"one texture, a column overlapping", {{'M', 0}, {'M', 3}}, {1, 1}, 2, 2 * kUploadsPerQuadDraw},
        {"one texture, a row overlapping", {{'M', 0}, {'M', 0, 1, 0, 3}}, {1, 1}, 2, 2 * kUploadsPerQuadDraw},
        {"two textures", {{'M', 0}, {'M', 8, 2}}, {1, 1}, 2, 2 * kUploadsPerQuadDraw},
        {"two pass types, one texture", {{'M', 0}, {'M', 8, 1, apart}}, {1, 1}, 2, 2 * kUploadsPerQuadDraw},
        {"no texture on both", {{'M', 0, 0}, {'M', 8, 0}}, {2}, 1, 1 * kUploadsPerQuadDraw},
        {"a texture against none", {{'M', 0, 1}, {'M', 8, 0}}, {1, 1}, 2, 2 * kUploadsPerQuadDraw},
        {"many apart", {{'M', 0}, {'M', 8}, {'M', 16}, {'M', 24}, {'M', 32}}, {5}, 1, 1 * kUploadsPerQuadDraw},
        // A mesh between them stops the walk back, even far from both.
        {"a mesh between", {{'M', 0}, {'G', 40}, {'M', 8}}, {1, 0, 1}, 3, 2 * kUploadsPerQuadDraw},
        {"a mesh further back", {{'M', 0}, {'G', 40}, {'M', 16, 2}, {'M', 8}}, {1, 0, 1, 1}, 4, 3 * kUploadsPerQuadDraw},
        {"an effect in perspective between", {{'M', 0}, {'P', 40}, {'M', 8}}, {1, 0, 1}, 3, 3 * kUploadsPerQuadDraw},
        // A flat effect is passed over unless it lies under the new quad.
        {"a flat effect between, apart", {{'M', 0}, {'E', 40}, {'M', 8}}, {2, 0}, 2, 2 * kUploadsPerQuadDraw},
        {"a flat effect between, under the new quad", {{'M', 0}, {'E', 8}, {'M', 10}}, {1, 0, 1}, 3, 3 * kUploadsPerQuadDraw},
        // The quads go back to the first compatible material when nothing after it overlaps them.
        {"a candidate far back", {{'M', 0}, {'M', 10, 2}, {'M', 20, 1, apart}, {'M', 30}}, {2, 1, 1}, 3, 3 * kUploadsPerQuadDraw},
        {"a candidate far back, the last overlapping", {{'M', 0}, {'M', 20, 2}, {'M', 22}}, {1, 1, 1}, 3, 3 * kUploadsPerQuadDraw},
        {"a candidate far back, one between overlapping", {{'M', 0}, {'M', 20, 2}, {'M', 40, 3}, {'M', 22}}, {1, 1, 1, 1}, 4, 4 * kUploadsPerQuadDraw},
        // The nearest compatible material is the candidate; the older one is not tried.
        {"the nearest candidate", {{'M', 0}, {'M', 2}, {'M', 20}}, {1, 2}, 2, 2 * kUploadsPerQuadDraw},
        // The batching tests bounds: a quad in the gap of a merged material overlaps it.
        {"in the gap of a merged material", {{'M', 0}, {'M', 40}, {'M', 20}}, {2, 1}, 2, 2 * kUploadsPerQuadDraw},
        {"in the gap of a merged material between", {{'M', 0}, {'M', 20, 2}, {'M', 40, 2}, {'M', 30}}, {1, 2, 1}, 3, 3 * kUploadsPerQuadDraw},
    };
    {
        C2DRenderer warm(0, 0, 64, 16, false);
        std::vector<ObjectPtr<CRenderObject>> quads;
        for (unsigned int i = 0; i < kWarmQuads; ++i) {
            quads.push_back(make({'M', int(8 * i)}));
            warm.addRenderData(quads.back().getRaw());
        }
        ASSERT_EQ(warm.getRenderObjectSize(), 1u);
        warm.render();
    }
    for (const tagCase& c : cases) {
        C2DRenderer renderer(0, 0, 64, 16, false);
        std::vector<ObjectPtr<CRenderObject>> submitted;
        for (const tagSubmit& s : c.submits) {
            submitted.push_back(make(s));
            ASSERT_NE(submitted.back().getRaw(), nullptr) << c.name;
            renderer.addRenderData(submitted.back().getRaw());
        }
        EXPECT_EQ(renderer.getRenderObjectSize(), c.objects.size()) << c.name;
        if (renderer.getRenderObjectSize() != c.objects.size()) {
            continue;
        }
        for (unsigned int i = 0; i < c.objects.size(); ++i) {
            CRenderObject* object = renderer.getRenderObject(i);
            ASSERT_NE(object, nullptr) << c.name;
            unsigned int items = object->getType() == CRenderObject::TYPE_MATERIAL
                                     ? static_cast<CRDMaterial*>(object)->getItems().getCount()
                                     : 0;
            EXPECT_EQ(items, c.objects[i]) << c.name << ", object " << i;
        }
        unsigned long long draws = hooks().glCalls[PYROST_GL_DrawElements];
        unsigned long long uploads = hooks().glCalls[PYROST_GL_BufferSubData];
        unsigned long long indexBytes = hooks().indexBytes;
        renderer.render();
        EXPECT_EQ(hooks().glCalls[PYROST_GL_DrawElements] - draws, c.draws) << c.name;
        EXPECT_EQ(hooks().glCalls[PYROST_GL_BufferSubData] - uploads, c.uploads) << c.name;
        EXPECT_EQ(hooks().indexBytes, indexBytes) << c.name;
    }
}

TEST_F(BatchingTest, CopyTakesWhatCannotMergeAndWhatLiesUnderTheArea)
{
    struct tagCase {
        const char* name;
        std::vector<tagSubmit> target;  // already in the renderer that copies
        std::vector<tagSubmit> source;
        CRectangle area;
        // The source's objects copied, by index, in order.
        std::vector<unsigned int> copied;
    } cases[] = {
        {"a material under the area", {}, {{'M', 0}}, CRectangle(2, 1, 4, 4), {0}},
        {"a material beside the area", {}, {{'M', 0}}, CRectangle(8, 0, 4, 4), {}},
        {"a material below the area", {}, {{'M', 0}}, CRectangle(0, 6, 4, 4), {}},
        {"edges touching", {}, {{'M', 0}}, CRectangle(4, 0, 4, 4), {}},
        // Each object's bounds count: the gap between a merged material's quads is under it.
        {"the gap of a merged material", {}, {{'M', 0}, {'M', 40}}, CRectangle(20, 0, 4, 4), {0}},
        {"a mesh anywhere", {}, {{'G', 40}}, CRectangle(0, 8, 4, 4), {0}},
        {"an effect in perspective anywhere", {}, {{'P', 40}}, CRectangle(0, 8, 4, 4), {0}},
        {"a flat effect beside the area", {}, {{'E', 40}}, CRectangle(0, 8, 4, 4), {}},
        {"a flat effect under the area", {}, {{'E', 40}}, CRectangle(42, 2, 4, 4), {0}},
        {"in order, only what is taken",
         {},
         {{'M', 0}, {'E', 20}, {'M', 40, 2}, {'G', 0}, {'M', 50, 3}},
         CRectangle(38, 0, 14, 4),
         {2, 3, 4}},
        // Nothing merges into what the renderer holds, though it could.
        {"no merge into the renderer's own", {{'M', 0}}, {{'M', 8}}, CRectangle(0, 0, 64, 16), {0}},
    };
    for (const tagCase& c : cases) {
        C2DRenderer source(0, 0, 64, 16, false);
        C2DRenderer renderer(0, 0, 64, 16, false);
        std::vector<ObjectPtr<CRenderObject>> submitted;
        for (const tagSubmit& s : c.target) {
            submitted.push_back(make(s));
            renderer.addRenderData(submitted.back().getRaw());
        }
        for (const tagSubmit& s : c.source) {
            submitted.push_back(make(s));
            source.addRenderData(submitted.back().getRaw());
        }
        unsigned int own = renderer.getRenderObjectSize();
        ASSERT_EQ(own, c.target.size()) << c.name;
        renderer.copyfrom(&source, c.area);
        ASSERT_EQ(renderer.getRenderObjectSize(), own + c.copied.size()) << c.name;
        for (unsigned int i = 0; i < c.copied.size(); ++i) {
            CRenderObject* original = source.getRenderObject(c.copied[i]);
            CRenderObject* copy = renderer.getRenderObject(own + i);
            ASSERT_NE(original, nullptr) << c.name;
            ASSERT_NE(copy, nullptr) << c.name;
            EXPECT_EQ(copy->getType(), original->getType()) << c.name << ", object " << i;
            EXPECT_EQ(copy->getPass(), original->getPass()) << c.name << ", object " << i;
            if (original->getType() == CRenderObject::TYPE_MATERIAL) {
                // A material is copied with all its quads, so the source may refill its own.
                EXPECT_NE(copy, original) << c.name << ", object " << i;
                EXPECT_EQ(static_cast<CRDMaterial*>(copy)->getItems().getCount(),
                          static_cast<CRDMaterial*>(original)->getItems().getCount())
                    << c.name << ", object " << i;
            } else {
                EXPECT_EQ(copy, original) << c.name << ", object " << i;
            }
        }
    }
}

TEST_F(BatchingTest, MaterialsAreKeptAsCopiesTheirOwnersMayRefill)
{
    C2DRenderer renderer(0, 0, 64, 16, false);
    ObjectPtr<CRenderObject> first = make({'M', 0});
    ObjectPtr<CRenderObject> second = make({'M', 8});
    renderer.addRenderData(first.getRaw());
    renderer.addRenderData(second.getRaw());
    ASSERT_EQ(renderer.getRenderObjectSize(), 1u);
    CRDMaterial* kept = static_cast<CRDMaterial*>(renderer.getRenderObject(0));
    EXPECT_NE(kept, first.getRaw());
    // The copy shares the pass.
    EXPECT_EQ(kept->getPass(), first->getPass());
    // The owners refill theirs for the next frame; what was submitted stays.
    CRDMaterial* owner = static_cast<CRDMaterial*>(first.getRaw());
    EXPECT_EQ(owner->getItems().getCount(), 1u);
    owner->clearItems();
    owner->addDataItem(CRectangle(30, 0, 4, 4), CRectangleF(0, 0, 1, 1), 0);
    ASSERT_EQ(kept->getItems().getCount(), 2u);
    EXPECT_EQ(kept->getItems().getItem(0).rect.getX(), 0);
    EXPECT_EQ(kept->getItems().getItem(1).rect.getX(), 8);
}

TEST_F(BatchingTest, OffScreenTargetIsKeptWhileItsSizeIsAndClearedOnlyToDraw)
{
    C2DRenderer renderer(0, 0, 8, 4, true);
    ObjectPtr<CRenderObject> quad = make({'M', 0});
    struct tagStep {
        const char* name;
        char action;  // f: flushData to the area, r: render, a: add a quad
        int x, y;
        unsigned int w, h;
        bool newTarget;
        unsigned long long clears;
    } steps[] = {
        {"same area", 'f', 0, 0, 8, 4, false, 0},
        {"moved, same size", 'f', 3, 2, 8, 4, false, 0},
        {"nothing to render", 'r', 0, 0, 0, 0, false, 0},
        {"width and height swapped", 'f', 3, 2, 4, 8, true, 1},
        {"same again", 'f', 3, 2, 4, 8, false, 0},
        {"narrower", 'f', 3, 2, 3, 8, true, 1},
        {"lower", 'f', 3, 2, 3, 7, true, 1},
        {"a quad to draw", 'a', 0, 0, 0, 0, false, 0},
        {"rendered", 'r', 0, 0, 0, 0, false, 1},
    };
    for (const tagStep& step : steps) {
        CTextureTarget* before = renderer.getRenderTarget();
        ASSERT_NE(before, nullptr) << step.name;
        unsigned long long clears = hooks().glCalls[PYROST_GL_Clear];
        unsigned long long binds = hooks().glCalls[PYROST_GL_BindFramebuffer];
        if (step.action == 'f') {
            renderer.flushData(step.x, step.y, step.w, step.h);
        } else if (step.action == 'a') {
            renderer.addRenderData(quad.getRaw());
        } else {
            renderer.render();
        }
        CTextureTarget* after = renderer.getRenderTarget();
        ASSERT_NE(after, nullptr) << step.name;
        EXPECT_EQ(after != before, step.newTarget) << step.name;
        if (step.action == 'f') {
            EXPECT_EQ(after->getWidth(), step.w) << step.name;
            EXPECT_EQ(after->getHeight(), step.h) << step.name;
        }
        EXPECT_EQ(hooks().glCalls[PYROST_GL_Clear] - clears, step.clears) << step.name;
        // A target is bound exactly when it is cleared.
        EXPECT_EQ(hooks().glCalls[PYROST_GL_BindFramebuffer] - binds, step.clears) << step.name;
    }
}

TEST_F(BatchingTest, TransformMovesTheQuadsBeforeTheyAreProjected)
{
    const unsigned int w = 64;
    const unsigned int h = 16;
    C2DRenderer renderer(0, 0, w, h, false);
    C3DMatrix4* plain = renderer.getProjectionMatrix(false);
    ASSERT_NE(plain, nullptr);
    ObjectPtr<C3DMatrix4> move(new C3DMatrix4);
    move->makeTrans(8.0f, 4.0f, 0.0f);
    renderer.setTransformMtx(move.getRaw());
    EXPECT_NE(renderer.getProjectionMatrix(false), plain);

    CRDMaterial* material = new CRDMaterial;
    ObjectPtr<CRenderObject> held(material);
    ObjectPtr<CRenderPass> pass = CRenderPassFactory::createRenderPass(CProgramFactory::PT_COLOR);
    pass->setParam(CProgramFactory::UNI_COLOR, C3DVector4(1.0f, 1.0f, 1.0f, 1.0f));
    material->setPass(pass.getRaw());
    material->setVertexKind(0);
    material->addDataItem(CRectangle(0, 0, 4, 2), CRectangleF(), 0);
    renderer.addRenderData(material);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.render();
    std::vector<unsigned char> pixels(w * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Rows from the top; GL reads them from the bottom.
    auto lit = [&](unsigned int x, unsigned int y) { return pixels[((h - 1 - y) * w + x) * 4 + 3] != 0; };
    const struct {
        unsigned int x, y;
        bool lit;
    } cases[] = {
        {8, 4, true}, {11, 5, true}, {7, 4, false}, {12, 4, false}, {8, 3, false}, {8, 6, false}, {0, 0, false}, {4, 8, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lit(c.x, c.y), c.lit) << c.x << "," << c.y;
    }
    // Without the transform the renderer's own projection again.
    renderer.setTransformMtx(NULL);
    EXPECT_EQ(renderer.getProjectionMatrix(false), plain);
}

} // namespace
