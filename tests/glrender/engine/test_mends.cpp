// What the engine does where the plain reading would fault: cache data that outlive their
// session and the engine, glyphs too big for an atlas cell, user uniform counts beyond the scratch
// arrays, and which groups need a pass of their own.
#include "tests/glrender/engine/GLEngineFixture.h"

#include "glrender/CRenderState.h"
#include "glrender/CTexturePool.h"
#include "platform/framework/render/CRenderCacheData.h"
#include "platform/framework/resource/CFontParser.h"
#include "platform/framework/resource/CShaderParser.h"

#include <functional>

using namespace Tavrel;
using namespace TavrelTest;

namespace {

class MendsTest : public GLEngineTest {};

TEST_F(MendsTest, CacheDataOutlivingTheirSessionAreReleasedSafely)
{
    ASSERT_TRUE(writeSolidPicture(picture("p.png"), 4, 4, 0xFF336699));
    CRenderGroup* root = group(0, 0, 16, 16);
    image(root, 0, 0, 4, 4, picture("p.png"), CRenderImage::LAYOUT_NATURAL);
    CRenderGroup* faded = group(4, 4, 8, 8, root);
    faded->setOpacity(90);
    group(0, 0, 4, 4, faded)->setBackgroundColor(0xFFFFFFFF);
    IRenderSession* s = session(16, 16);
    frame(s, root);
    // The session (and its context) goes first; the tree's cache data still hold its textures.
    engine()->destroyRenderSession(0);
    EXPECT_EQ(hooks().liveContexts, 0);
    unsigned long long deletes = hooks().glCalls[PYROST_GL_DeleteTextures];
    EXPECT_GT(CRenderCacheSlot::releaseAll(), 0u);
    // Their names died with the context: nothing is deleted in another (or no) context.
    EXPECT_EQ(hooks().glCalls[PYROST_GL_DeleteTextures], deletes);
    // A session made again draws the tree anew.
    RgbaImage out = frame(session(16, 16), root);
    EXPECT_EQ(argb(out, 1, 1), 0xFF336699u);
}

TEST_F(MendsTest, EngineDeletedWithALiveSessionTearsItDownFirst)
{
    IRenderSession* s = session(16, 16);
    s->beginDraw();
    s->fillRectangle(0, 0, 4, 4, 0xFFFFFFFF);
    s->endDraw(String(), 0, 0, false);
    // The fixture's scope checks that no pool is made again by a late teardown.
    EXPECT_EQ(hooks().liveContexts, 1);
}

TEST_F(MendsTest, GlyphsTooBigForACellAreMadeOncePerLayout)
{
    // Capacity 0: no atlas, every glyph a texture of its own.
    CConfigParser::getInstance()->getRenderInfo().glyphCacheCapacity = 0;
    GLScratch fonts;
    ASSERT_TRUE(writeGLTestFont(fonts.file("test.bdf")));
    ASSERT_TRUE(CFontParser::getInstance()->addFont(kGLTestFont, String::convertFromMBCS(fonts.file("test.bdf").c_str()), 0, L""));
    IRenderSession* s = session(40, 20);
    CRenderGroup* root = group(0, 0, 40, 20);
    CRenderText* text = make<CRenderText>();
    text->setSize(40, 20);
    text->setFontName(kGLTestFont);
    text->setFontSize(16);
    text->setColor(0xFFFFFFFF);
    text->setText(L"BAB");
    root->addChild(text);
    RgbaImage first = frame(s, root);
    EXPECT_EQ(argb(first, 1, 5), 0xFFFFFFFFu);
    long textures = hooks().liveTextures;
    unsigned long long uploads = hooks().glCalls[PYROST_GL_TexImage2D];
    for (int i = 0; i < 3; ++i) {
        frame(s, root);
    }
    EXPECT_EQ(hooks().liveTextures, textures);
    EXPECT_EQ(hooks().glCalls[PYROST_GL_TexImage2D], uploads);
    // A new layout makes new ones and lets the old ones go.
    text->setText(L"AB");
    frame(s, root);
    EXPECT_LE(hooks().liveTextures, textures);
    CFontParser::getInstance()->removeFont(kGLTestFont);
}

TEST_F(MendsTest, UserUniformCountsStayWithinTheScratchArrays)
{
    session(8, 8);
    struct {
        const char* name;
        unsigned int valueType;
        unsigned int usage;
        unsigned int count;
        const wchar_t* values;
        unsigned int floats;  // passed
        CCacheProgram::EUniformType code;
    } cases[] = {
        {"float, 300", 4, 0, 300, L"1|2|3", 256, CCacheProgram::UNIFORM_1FV},
        {"vec4, 100", 13, 0, 100, L"1", 256, CCacheProgram::UNIFORM_4FV},
        {"colours, 3 each, 100", 12, 12, 100, L"0xFF102030", 255, CCacheProgram::UNIFORM_3FV},
        {"colours, 4 each, 2 given 1", 13, 12, 2, L"0xFF102030", 8, CCacheProgram::UNIFORM_4FV},
    };
    for (const auto& c : cases) {
        ObjectPtr<CRenderPass> pass(new CRenderPass(CProgramFactory::PT_USER_SHADER));
        CRenderUserShader::tagUniformData data;
        data.strName = L"u_values";
        data.uiValueType = c.valueType;
        data.uiUsage = c.usage;
        data.uiCount = c.count;
        data.strValue = c.values;
        // The name resolves through a user program that declares it.
        CResShader* shader = new CResShader(L"attribute vec2 a_position; void main() { gl_Position = vec4(a_position, 0.0, 1.0); }",
                                            L"precision mediump float; void main() { gl_FragColor = vec4(1.0); }");
        shader->addUniform(L"u_values", c.valueType, c.count);
        CShaderParser::getInstance()->setShader(11, shader);
        CProgramPool::getInstance()->releaseProgram(11);
        pass->setProgram(CProgramPool::getInstance()->getUserProgram(11));
        CRenderUserPass::flushUniformValue(&data, pass.getRaw());
        const char* key = pass->getProgram()->findUniformByString(L"u_values", false);
        ASSERT_NE(key, nullptr) << c.name;
        const CRenderPass::tagUniformValue* value = pass->findUniform(key);
        ASSERT_NE(value, nullptr) << c.name;
        EXPECT_EQ(value->value.getCount(), c.floats) << c.name;
        EXPECT_EQ(value->type, c.code) << c.name;
        if (c.usage == 12 && c.valueType == 13) {
            // The missing colour is zero.
            EXPECT_FLOAT_EQ(value->value.getFloatArray()[3], 1.0f) << c.name;
            EXPECT_FLOAT_EQ(value->value.getFloatArray()[7], 0.0f) << c.name;
        }
    }
    CShaderParser::getInstance()->setShader(11, NULL);
}

TEST_F(MendsTest, WhichGroupsNeedAPassOfTheirOwn)
{
    IRenderSession* s = session(32, 32);
    CRenderPipeline& pipeline = static_cast<CImpRenderSession*>(s)->getPipeline();
    struct {
        const char* name;
        std::function<CRenderGroup*()> build;
        bool drawnFirst;  // the first thing of the frame (a root's transform goes to the screen)
        bool pass;
    } cases[] = {
        {"root scaled, drawn first", [&] { CRenderGroup* g = group(0, 0, 8, 8); g->setScale(1.5f, 1.5f); return g; }, true, false},
        {"root scaled, after another item", [&] { CRenderGroup* g = group(0, 0, 8, 8); g->setScale(1.5f, 1.5f); return g; }, false, true},
        {"plain group at opacity 128",
         [&] { CRenderGroup* p = group(0, 0, 8, 8); CRenderGroup* g = group(0, 0, 8, 8, p); g->setOpacity(128); return g; }, false, true},
        {"image wrapper at opacity 128",
         [&] {
             CRenderGroup* p = group(0, 0, 8, 8);
             CRenderGroup* g = group(0, 0, 8, 8, p);
             g->setOpacity(128);
             image(g, 0, 0, 4, 4, picture("none.png"), CRenderImage::LAYOUT_NATURAL);
             return g;
         },
         false, false},
        {"nested layer inside a group",
         [&] { CRenderGroup* p = group(0, 0, 8, 8); CRenderGroup* g = group(0, 0, 8, 8, p); g->setNestedLayer(true); return g; }, false, true},
        {"nested layer as a root", [&] { CRenderGroup* g = group(0, 0, 8, 8); g->setNestedLayer(true); return g; }, true, false},
        {"cache request and cache", [&] { CRenderGroup* g = group(0, 0, 8, 8); g->setCacheRequest(true); g->setCache(true); return g; }, true, true},
    };
    for (const auto& c : cases) {
        CRenderGroup* g = c.build();
        s->beginDraw();
        if (!c.drawnFirst) {
            s->fillRectangle(0, 0, 1, 1, 0xFFFFFFFF);
        }
        EXPECT_EQ(pipeline.isExtraPassNeeded(g), c.pass) << c.name;
        s->endDraw(String(), 0, 0, false);
    }
}

} // namespace
