// Batching, the GPU caches and the programs: quads of one texture merged into one draw call, the
// out-of-memory purge and its retries, user-shader builds and their messages, the stream-texture
// key, gray-and-alpha pictures, and the built-in programs on llvmpipe.
#include "tests/glrender/engine/GLEngineFixture.h"

#include "glrender/CCacheProgram.h"
#include "glrender/CRenderState.h"
#include "glrender/CTexturePool.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/resource/CImagePackager.h"
#include "platform/framework/resource/CShaderParser.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// Checks how pictures, programs and packaged images are cached and batched, by rendering small
// trees or by asking the pools directly. Results are read from GL call counters, captured log
// lines, pool sizes and pixels. The hooks, the pools and the shader parser are shared and outlive
// a test, so failure setups are switched off again and shaders registered under fixed ids are
// removed at the end. A program stays cached under its id, so a test that registers a new shader
// text first releases the old program.
class CachesTest : public GLEngineTest {
protected:
    // Renders one complete frame and returns how far the glDrawElements counter moved. The pixels
    // are thrown away, so a caller that wants them has to render again.
    unsigned long long drawsOf(IRenderSession* s, CRenderGroup* root)
    {
        unsigned long long before = hooks().glCalls[PYROST_GL_DrawElements];
        frame(s, root);
        return hooks().glCalls[PYROST_GL_DrawElements] - before;
    }
};

TEST_F(CachesTest, ImagesSharingATextureMergeIntoOneDrawCall)
{
    ASSERT_TRUE(writeSolidPicture(picture("a.png"), 4, 4, 0xFFFF0000));
    IRenderSession* s = session(64, 16);
    CRenderGroup* same = group(0, 0, 64, 16);
    for (int i = 0; i < 8; ++i) {
        image(same, i * 8, 0, 4, 4, picture("a.png"), CRenderImage::LAYOUT_NATURAL);
    }
    // The pictures are 4 wide and 8 apart, so none overlaps another and merging them cannot change
    // the result.
    EXPECT_EQ(drawsOf(s, same), 1u);

    CRenderGroup* different = group(0, 0, 64, 16);
    for (int i = 0; i < 8; ++i) {
        std::string name = "p" + std::to_string(i) + ".png";
        // Each file gets its own name and colour, hence its own texture. The largest value, 7 * 30
        // = 210, still fits in the lowest byte.
        ASSERT_TRUE(writeSolidPicture(picture(name), 4, 4, 0xFF000000u | unsigned(i * 30)));
        image(different, i * 8, 0, 4, 4, picture(name), CRenderImage::LAYOUT_NATURAL);
    }
    EXPECT_EQ(drawsOf(s, different), 8u);
}

TEST_F(CachesTest, OverlapOrSomethingBetweenKeepsTheOrder)
{
    ASSERT_TRUE(writeSolidPicture(picture("a.png"), 4, 4, 0xFFFF0000));
    ASSERT_TRUE(writeSolidPicture(picture("b.png"), 4, 4, 0xFF0000FF));
    IRenderSession* s = session(16, 16);
    // a, then b over it, then a again over b: merging the last a into the first would put it under b.
    CRenderGroup* root = group(0, 0, 16, 16);
    image(root, 0, 0, 4, 4, picture("a.png"), CRenderImage::LAYOUT_NATURAL);
    image(root, 2, 0, 4, 4, picture("b.png"), CRenderImage::LAYOUT_NATURAL);
    image(root, 4, 0, 4, 4, picture("a.png"), CRenderImage::LAYOUT_NATURAL);
    // The counterpart of the merging test: the first and last picture share a texture, yet the
    // overlapping one between them keeps them in separate draws.
    EXPECT_EQ(drawsOf(s, root), 3u);
    RgbaImage out = frame(s, root);
    // Two overlaps prove the order. At x = 3 the first a (0 to 3) lies under b (2 to 5), so blue
    // wins; at x = 4 b lies under the second a (4 to 7), so red wins.
    EXPECT_EQ(argb(out, 3, 1), 0xFF0000FFu);
    EXPECT_EQ(argb(out, 4, 1), 0xFFFF0000u);
}

// One kind of GL allocation made to fail, with the log lines it has to produce.
struct tagOutOfMemoryCase {
    const char* name;
    int call;
    // Compared as a whole string: the texture and buffer warnings differ by the final full stop,
    // so they are not interchangeable.
    const wchar_t* warning;
    const wchar_t* error;
    // Pictures in the small cache once the second frame is done. It differs by case because a
    // texture fails during fetching and a buffer after it.
    unsigned int cachedAfter;
};

TEST_F(CachesTest, OutOfMemoryClearsTheTexturePoolAndRetriesAtMostFiveTimes)
{
    const tagOutOfMemoryCase cases[] = {
        {"texture", PYROST_GL_TexImage2D, L"GLERROR Out of Memory, trying to free cached texture data",
         L"CCacheTexture::createTexture: GLERROR Out of Memory CCacheTexture generate", 2},
        {"buffer", PYROST_GL_BufferData, L"GLERROR Out of Memory, trying to free cached texture data.",
         L"CVertexBuffer::ensureBufferSize: GLERROR Out of Memory glBufferData", 0},
    };
    ASSERT_TRUE(writeSolidPicture(picture("kept.png"), 4, 4, 0xFFFF0000));
    ASSERT_TRUE(writeSolidPicture(picture("new.png"), 8, 8, 0xFF00FF00));
    for (const tagOutOfMemoryCase& c : cases) {
        IRenderSession* s = session(32, 32);
        CRenderGroup* first = group(0, 0, 32, 32);
        image(first, 0, 0, 4, 4, picture("kept.png"), CRenderImage::LAYOUT_NATURAL);
        // This first frame puts one picture in the cache and gives the vertex buffer its starting
        // size, so that the second frame has something to purge and to outgrow.
        frame(s, first);
        CTexturePool::TextureCache& cache = CTexturePool::getInstance()->getSmallCache();
        unsigned int cachedBefore = cache.getLevelOne().getCount();
        ASSERT_EQ(cachedBefore, 1u) << c.name;
        // A picture loaded from a file is cached under its path.
        String keptKey = String::convertFromMBCS(picture("kept.png").c_str());
        // Held, so that no later texture can take its address.
        ObjectPtr<CCacheTexture> keptBefore = cache.getLevelOne().getValueByKey(keptKey);
        ASSERT_NE(keptBefore.getRaw(), nullptr) << c.name;

        // A bigger frame: the vertex buffer grows, the new picture is uploaded.
        CRenderGroup* second = group(0, 0, 32, 32);
        for (int i = 0; i < 6; ++i) {
            image(second, i * 5, 10, 4, 4, i % 2 == 0 ? picture("new.png") : picture("kept.png"), CRenderImage::LAYOUT_NATURAL);
        }
        second->getChild(0)->setPosition(0, 20);
        // Taken after the first frame, so its uploads are not counted as attempts of the failing
        // one.
        unsigned long long calls = hooks().glCalls[c.call];
        hooks().glFailCall = c.call;
        hooks().glFailError = GL_OUT_OF_MEMORY;
        // The first try and the five retries of one allocation fail; later ones succeed.
        hooks().glFailTimes = 6;
        CLog::startCapture();
        frame(s, second);
        std::vector<CLog::tagEntry> lines = CLog::stopCapture();
        // Saved before the reset below. Zero means the six planned failures were used up, so the
        // retry loop ran to its end.
        unsigned int remaining = hooks().glFailTimes;
        hooks().glFailCall = -1;
        hooks().glFailTimes = 0;
        hooks().glPendingError = 0;

        unsigned int warnings = 0;
        unsigned int errors = 0;
        for (const CLog::tagEntry& line : lines) {
            warnings += line.text == c.warning ? 1 : 0;
            errors += line.text == c.error ? 1 : 0;
        }
        // One warning for the first failure, when the pool is purged, then one error for each of
        // the five failed retries: 1 + 5 = 6 attempts.
        EXPECT_EQ(warnings, 1u) << c.name;
        EXPECT_EQ(errors, 5u) << c.name;
        EXPECT_EQ(remaining, 0u) << c.name;
        // A lower bound, because allocations that succeed later in the frame move the same
        // counter.
        EXPECT_GE(hooks().glCalls[c.call] - calls, 6u) << c.name;
        // The purge emptied the pool: the first frame's texture is cached no more. A texture upload
        // runs out while the frame's items fetch theirs, so the two pictures are cached again, the
        // kept one as a new upload; a buffer runs out at render, after every fetch.
        EXPECT_EQ(cache.getLevelOne().getCount(), c.cachedAfter) << c.name;
        EXPECT_EQ(cache.getLevelTwo().getCount(), 0u) << c.name;
        // Either nothing is cached under the key (the buffer case) or a newly made texture is; the
        // object from before the purge must not come back.
        EXPECT_NE(cache.getLevelOne().getValueByKey(keptKey).getRaw(), keptBefore.getRaw()) << c.name;
        // The next case asserts that exactly one picture is cached, so the two left by the texture
        // case must be gone by then.
        engine()->destroyRenderSession(0);
    }
}

TEST_F(CachesTest, TextureThatGLCouldNotStoreCountsNoBytes)
{
    session(8, 8);
    CTexturePool* pool = CTexturePool::getInstance();
    const struct {
        const char* name;
        GLenum error;
        unsigned int failures;
        // Whether the texture's 8 * 4 pixels of 4 bytes, 128 bytes in total, are added to the
        // pool's size. A retry that succeeds counts them once; a failed upload adds 0.
        bool counted;
    } cases[] = {
        {"stored", GL_NO_ERROR, 0, true},
        {"stored on a retry", GL_OUT_OF_MEMORY, 3, true},
        {"out of memory on every retry", GL_OUT_OF_MEMORY, 6, false},
        {"another error", GL_INVALID_VALUE, 1, false},
    };
    for (const auto& c : cases) {
        unsigned int before = pool->getGPUMemorySize();
        // -1 matches no call, so the first row runs without a planned failure.
        hooks().glFailCall = c.failures > 0 ? PYROST_GL_TexImage2D : -1;
        hooks().glFailError = c.error;
        hooks().glFailTimes = c.failures;
        CLog::startCapture();
        {
            ObjectPtr<CCacheTexture> texture = pool->getTexture(8, 4, CCacheTexture::FORMAT_RGBA);
            // A failed upload still hands back an object, so a caller cannot use a null check to
            // learn that GL has no storage for it.
            ASSERT_NE(texture.getRaw(), nullptr) << c.name;
            EXPECT_EQ(pool->getGPUMemorySize() - before, c.counted ? 8u * 4u * 4u : 0u) << c.name;
        }
        CLog::stopCapture();
        hooks().glFailCall = -1;
        hooks().glFailTimes = 0;
        hooks().glPendingError = 0;
        // Deleting it takes away what it added, and no more.
        EXPECT_EQ(pool->getGPUMemorySize(), before) << c.name;
    }
}

struct tagShaderCase {
    const char* name;
    // False registers NULL under the id, which is how the lookup is made to fail.
    bool registered;
    const wchar_t* vertex;
    const wchar_t* fragment;
    bool ok;
    const wchar_t* message;  // NULL: the driver's log, not empty
};

TEST_F(CachesTest, CompileShaderProgramGivesItsMessagesAndKeepsNothing)
{
    const wchar_t* vs = L"attribute vec2 a_position; void main() { gl_Position = vec4(a_position, 0.0, 1.0); }";
    const wchar_t* fs = L"precision mediump float; void main() { gl_FragColor = vec4(1.0); }";
    // The first two rows have fixed messages and need no compiler. The bad ones are GLSL errors,
    // an undeclared name and an int assigned to a vec4, so their text depends on the driver and is
    // checked just for being present.
    const tagShaderCase cases[] = {
        {"unknown", false, NULL, NULL, false, L"Can not find this shader.\n"},
        {"empty", true, L"", fs, false, L"Shader content is empty.\n"},
        {"bad vertex", true, L"void main() { oops }", fs, false, NULL},
        {"bad fragment", true, vs, L"void main() { gl_FragColor = 1; }", false, NULL},
        {"good", true, vs, fs, true, L"Create Program Success.\n"},
    };
    session(8, 8);
    for (const tagShaderCase& c : cases) {
        CShaderParser::getInstance()->setShader(7, c.registered ? new CResShader(c.vertex, c.fragment) : NULL);
        // Live object counts, not call counts: a build may create programs and shaders as long as
        // it deletes them, and that holds for a successful one too.
        long programs = hooks().livePrograms;
        long shaders = hooks().liveShaders;
        String message;
        EXPECT_EQ(engine()->compileShaderProgram(7, message), c.ok) << c.name;
        if (c.message != NULL) {
            EXPECT_EQ(message, String(c.message)) << c.name;
        } else {
            EXPECT_FALSE(message.isEmpty()) << c.name;
        }
        EXPECT_EQ(hooks().livePrograms, programs) << c.name;
        EXPECT_EQ(hooks().liveShaders, shaders) << c.name;
    }
    // Removes the last registered shader, so that id 7 is unknown again for whatever runs next.
    CShaderParser::getInstance()->setShader(7, NULL);
}

TEST_F(CachesTest, FailedProgramBuildLogsItsInfoLogAndStaysEmpty)
{
    session(8, 8);
    CShaderParser::getInstance()->setShader(3, new CResShader(L"void main() { oops }", L"void main() {}"));
    CLog::startCapture();
    CCacheProgram* program = CProgramPool::getInstance()->getUserProgram(3);
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    ASSERT_NE(program, nullptr);
    // A failed build is told by program name 0, not by a null pointer.
    EXPECT_EQ(program->getProgramName(), 0u);
    bool compileLine = false;
    bool linkLine = false;
    for (const CLog::tagEntry& line : lines) {
        // rfind with position 0 is a prefix test. The prefix is 30 characters long, so a size
        // above 30 means that the driver's log text follows it.
        compileLine = compileLine || (line.text.rfind(L"CCacheProgram::compileShader: ", 0) == 0 && line.text.size() > 30);
        linkLine = linkLine || line.text.rfind(L"CCacheProgram::linkProgram: ", 0) == 0;
    }
    EXPECT_TRUE(compileLine);
    // A failed compile does not stop the build: linking is still tried and logs a line of its own.
    EXPECT_TRUE(linkLine);
    // Cached as it is: the same failed program again, without a new build.
    unsigned long long compiles = hooks().glCalls[PYROST_GL_CompileShader];
    EXPECT_EQ(CProgramPool::getInstance()->getUserProgram(3), program);
    EXPECT_EQ(hooks().glCalls[PYROST_GL_CompileShader], compiles);
    CShaderParser::getInstance()->setShader(3, NULL);
}

TEST_F(CachesTest, UserShaderNamesBeyondTheirSlotsRefuseTheShader)
{
    session(8, 8);
    struct {
        const char* name;
        unsigned int uniforms;
        unsigned int samplers;
        bool built;
    } cases[] = {{"100 uniforms, 8 samplers", 100, 8, true}, {"101 uniforms", 101, 0, false}, {"9 samplers", 0, 9, false}};
    // The middle of the table is the limit itself: 100 uniforms and 8 samplers pass together, and
    // one more of either refuses the program.
    for (const auto& c : cases) {
        // The text is valid GLSL and declares none of the names added below, so a refusal comes
        // from the number of registered names and not from the compiler.
        CResShader* shader = new CResShader(L"attribute vec2 a_position; void main() { gl_Position = vec4(a_position, 0.0, 1.0); }",
                                            L"precision mediump float; void main() { gl_FragColor = vec4(1.0); }");
        for (unsigned int i = 0; i < c.uniforms; ++i) {
            // u_0 is an array of three, the rest are single. That makes 102 elements under 100
            // names and still builds, so the limit counts names.
            shader->addUniform(String::format(L"u_%u", i), 4, i == 0 ? 3 : 1);
        }
        for (unsigned int i = 0; i < c.samplers; ++i) {
            shader->addUniform(String::format(L"s_%u", i), CResShader::tagUniform::TYPE_SAMPLER);
        }
        CShaderParser::getInstance()->setShader(9, shader);
        // Programs are cached by id, even failed ones. Without this the pool could return the
        // program of the row before.
        CProgramPool::getInstance()->releaseProgram(9);
        CLog::startCapture();
        CCacheProgram* program = CProgramPool::getInstance()->getUserProgram(9);
        std::vector<CLog::tagEntry> lines = CLog::stopCapture();
        ASSERT_NE(program, nullptr) << c.name;
        EXPECT_EQ(program->getProgramName() != 0, c.built) << c.name;
        // A refusal has to leave a log line, and a good build has to leave none.
        EXPECT_EQ(lines.empty(), c.built) << c.name;
        if (c.built) {
            // An array uniform is named by its element 0; a sampler by its own index.
            const char* array = program->findUniformByString(L"u_0", false);
            ASSERT_NE(array, nullptr);
            EXPECT_STREQ(array, "u_0[0]");
            // The flag picks the table to search, samplers for true and plain uniforms for false,
            // so the same name is found here and missed in the next check.
            EXPECT_STREQ(program->findUniformByString(L"s_7", true), "s_7");
            EXPECT_EQ(program->findUniformByString(L"s_7", false), nullptr);
        }
    }
    CShaderParser::getInstance()->setShader(9, NULL);
}

TEST_F(CachesTest, VectorParamsNamedByTextReachTheirUniforms)
{
    session(8, 8);
    // The fragment shader uses each component of the three uniforms; one that did not affect the
    // result could be dropped by the GLSL compiler and would have no location to read back.
    CResShader* shader = new CResShader(L"attribute vec2 a_position; void main() { gl_Position = vec4(a_position, 0.0, 1.0); }",
                                        L"precision mediump float; uniform vec2 u_pair; uniform vec3 u_three; uniform vec4 u_four;"
                                        L" void main() { gl_FragColor = vec4(u_pair, u_three.x + u_three.y + u_three.z, 0.0) + u_four; }");
    shader->addUniform(L"u_pair", 11);
    shader->addUniform(L"u_three", 12);
    shader->addUniform(L"u_four", 13);
    CShaderParser::getInstance()->setShader(12, shader);
    // Makes the pool build from the text just registered instead of returning a program cached
    // under this id.
    CProgramPool::getInstance()->releaseProgram(12);
    {
        ObjectPtr<CRenderPass> pass = CRenderPassFactory::createRenderPass(12u);
        ASSERT_NE(pass.getRaw(), nullptr);
        CCacheProgram* program = pass->getProgram();
        ASSERT_NE(program, nullptr);
        ASSERT_NE(program->getProgramName(), 0u);
        // Setting by text exercises the name lookup. The distinct values, one of them negative,
        // would show a swapped or missing component.
        pass->setParam(String(L"u_pair"), 1.5f, -2.0f);
        pass->setParam(String(L"u_three"), C3DVector3(3.0f, 4.0f, 5.0f));
        pass->setParam(String(L"u_four"), C3DVector4(6.0f, 7.0f, 8.0f, 9.0f));
        struct {
            const wchar_t* name;
            CCacheProgram::EUniformType type;
            unsigned int count;
            float values[4];
        } cases[] = {
            {L"u_pair", CCacheProgram::UNIFORM_2F, 2, {1.5f, -2.0f}},
            {L"u_three", CCacheProgram::UNIFORM_3F, 3, {3.0f, 4.0f, 5.0f}},
            {L"u_four", CCacheProgram::UNIFORM_4F, 4, {6.0f, 7.0f, 8.0f, 9.0f}},
        };
        // This is where the stored parameters are sent to GL, so the read-back below has to come
        // after it.
        pass->beginPass();
        for (const auto& c : cases) {
            // Uniforms are matched by pointer, so the program's own string has to be fetched
            // first; the wide literal in the table could not serve as a key.
            const char* key = program->findUniformByString(c.name, false);
            ASSERT_NE(key, nullptr);
            const CRenderPass::tagUniformValue* value = pass->findUniform(key);
            ASSERT_NE(value, nullptr) << key;
            EXPECT_EQ(value->type, c.type) << key;
            // Asserted, not just expected, because the loop below indexes the value array up to
            // this count.
            ASSERT_EQ(value->value.getCount(), c.count) << key;
            // What the program holds after the pass set its uniforms.
            float read[4] = {0, 0, 0, 0};
            glGetUniformfv(program->getProgramName(), program->getLocation(key), read);
            for (unsigned int i = 0; i < c.count; ++i) {
                // Two places are compared for each component: the value the pass keeps, then the
                // value GL reports. A failure in the second alone points at the upload.
                EXPECT_FLOAT_EQ(value->value.getFloatArray()[i], c.values[i]) << key << " " << i;
                EXPECT_FLOAT_EQ(read[i], c.values[i]) << key << " " << i;
            }
        }
        pass->endPass();
    }
    CShaderParser::getInstance()->setShader(12, NULL);
}

TEST_F(CachesTest, BuiltInProgramsLinkOnLlvmpipeAndNothingAbove28)
{
    session(8, 8);
    CLog::startCapture();
    for (unsigned int type = 0; type < CProgramFactory::PT_COUNT; ++type) {
        CCacheProgram* program = CProgramPool::getInstance()->getProgram(type);
        ASSERT_NE(program, nullptr) << type;
        EXPECT_NE(program->getProgramName(), 0u) << "program " << type;
    }
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    // A warning counts as a failure too: whatever the builds logged is reported with its text.
    for (const CLog::tagEntry& line : lines) {
        ADD_FAILURE() << std::string(line.text.begin(), line.text.end());
    }
    // PT_COUNT is one past the last valid type, so it has to give null instead of reading beyond
    // the table.
    EXPECT_EQ(CProgramFactory::createProgram(CProgramFactory::PT_COUNT), nullptr);
    // One vertex text serves the programs that share it.
    const unsigned int shared[] = {14, 15, 16, 19, 20, 21, 24};
    for (unsigned int type : shared) {
        EXPECT_EQ(CProgramFactory::getProgramInfo(type)->vertex, CProgramFactory::getProgramInfo(0)->vertex) << type;
    }
    // A uniform is known by the constant's pointer, not by its text.
    CCacheProgram* alpha = CProgramPool::getInstance()->getProgram(CProgramFactory::PT_IMAGE_ALPHA);
    // An array has an address of its own, while a plain literal with the same text might be merged
    // with the constant and make the lookup succeed by accident.
    char copy[] = "u_Alpha";
    EXPECT_GE(alpha->getLocation(CProgramFactory::UNI_ALPHA), 0);
    EXPECT_EQ(alpha->getLocation(copy), -1);
}

TEST_F(CachesTest, SamplersTakeTheLeastUsedUnitLowestFirstAndCountAgainAfterAClear)
{
    session(8, 8);
    CProgramPool* pool = CProgramPool::getInstance();
    // Every unit once, lowest first, before any twice; GL reporting fewer than 8 means 8. Each
    // clear forgets the counts and reads the units again.
    const struct {
        int reported;
        int units;
    } tables[] = {{4, 8}, {8, 8}, {16, 16}, {9, 9}};
    for (const auto& t : tables) {
        // The new limit is set after the clear and still takes effect, so the units are read when
        // a port is next taken, not during the clear.
        pool->clear();
        hooks().maxTextureUnits = t.reported;
        // After one full round the counts are equal again and the lowest unit wins the tie, so the
        // second round repeats 0, 1, 2 and so on.
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < t.units; ++i) {
                EXPECT_EQ(CCacheProgram::getTexturePort(), i) << t.reported << " round " << round;
            }
        }
    }
    // Programs take their units in sampler order from the same counts.
    pool->clear();
    hooks().maxTextureUnits = 8;
    const struct {
        unsigned int program;
        // Expected unit per sampler slot, -1 where the program has none. The rows depend on their
        // order: the mask takes 0 and 1, the colour program takes nothing, so the texture program
        // gets 2 and the text program 3.
        int units[3];
    } programs[] = {
        {CProgramFactory::PT_FILTER_MASK, {0, 1, -1}},
        {CProgramFactory::PT_COLOR, {-1, -1, -1}},
        {CProgramFactory::PT_TEXTURE, {2, -1, -1}},
        {CProgramFactory::PT_TEXT, {3, -1, -1}},
    };
    for (int round = 0; round < 2; ++round) {
        for (const auto& p : programs) {
            // Getting the program builds it on first request, and that is when its samplers claim
            // their units, so asking in another order would give other numbers.
            CCacheProgram* program = pool->getProgram(p.program);
            ASSERT_NE(program, nullptr) << p.program;
            const CProgramFactory::tagProgramInfo* info = CProgramFactory::getProgramInfo(p.program);
            for (unsigned int i = 0; i < 3; ++i) {
                EXPECT_EQ(program->getSamplerUnit(i), p.units[i]) << p.program << " sampler " << i << " round " << round;
                // Unused slots have no sampler name, so GL is asked just for those that exist.
                if (i < info->samplerCount) {
                    // The sampler uniform itself reads the unit.
                    GLint unit = -1;
                    glGetUniformiv(program->getProgramName(), glGetUniformLocation(program->getProgramName(), info->samplers[i]), &unit);
                    EXPECT_EQ(unit, p.units[i]) << p.program << " sampler " << i;
                    // For a sampler getLocation returns the texture unit, not the GL uniform
                    // location, so the result must not be passed to glUniform calls.
                    EXPECT_EQ(program->getLocation(info->samplers[i]), p.units[i]) << p.program << " sampler " << i;
                }
            }
        }
        // After a clear the programs are made again and counting starts over at unit 0.
        pool->clear();
    }
}

TEST_F(CachesTest, StreamTextureKeysKeepTheWholeAddressAndTheSize)
{
    CRenderImage* low = make<CRenderImage>();
    CRenderImage* high = make<CRenderImage>();
    // Fake addresses, never read: equal in their low 32 bits.
    low->setImageStream(reinterpret_cast<const unsigned char*>(uintptr_t(0x100000040)), 4, 1);
    high->setImageStream(reinterpret_cast<const unsigned char*>(uintptr_t(0x200000040)), 4, 1);
    // A key cut to 32 bits would be built from 0x40 for both, and one picture would be drawn with
    // the other's texture.
    EXPECT_NE(CTexturePool::getTextureName(low), CTexturePool::getTextureName(high));
    String before = CTexturePool::getTextureName(low);
    // Same address and same pixel count, 4 * 1 = 2 * 2, so only the separate width and height can
    // tell the two keys apart.
    low->setImageStream(reinterpret_cast<const unsigned char*>(uintptr_t(0x100000040)), 2, 2);
    EXPECT_NE(CTexturePool::getTextureName(low), before);
    // Takes the fake addresses out of the images again, so that nothing reads through them when
    // the images are used or destroyed later.
    low->setImageStream(NULL, 0, 0);
    high->setImageStream(NULL, 0, 0);
}

TEST_F(CachesTest, GrayAndAlphaPicturesAreExpandedBeforeUse)
{
    // Gray 200 and alpha 100 differ, so a channel read from the wrong byte shows up in the checks
    // below.
    ASSERT_TRUE(writeGrayAlphaPicture(picture("ga.png"), 3, 2, 200, 100));
    unsigned char* pixels = NULL;
    unsigned int w = 0;
    unsigned int h = 0;
    // The pixel block is allocated by the loader and belongs to the caller, who gives it back with
    // Memory::free.
    ASSERT_TRUE(engine()->loadImage(String::convertFromMBCS(picture("ga.png").c_str()), &pixels, &w, &h));
    ASSERT_EQ(w, 3u);
    ASSERT_EQ(h, 2u);
    // Four bytes a pixel: reading all of them is in bounds.
    for (unsigned int i = 0; i < w * h; ++i) {
        // The single gray value is repeated in the three colour bytes and alpha moves to the
        // fourth: 200, 200, 200, 100. The 3 x 2 picture therefore takes 24 bytes.
        EXPECT_EQ(pixels[i * 4], 200);
        EXPECT_EQ(pixels[i * 4 + 1], 200);
        EXPECT_EQ(pixels[i * 4 + 2], 200);
        EXPECT_EQ(pixels[i * 4 + 3], 100);
    }
    Memory::free(pixels);
    EXPECT_TRUE(engine()->convertImage(String::convertFromMBCS(picture("ga.png").c_str()),
                                       String::convertFromMBCS(picture("ga.bmp").c_str()), 6, 4));
}

} // namespace

TEST_F(CachesTest, ImageInfoByNameAndByPackageEntry)
{
    ASSERT_TRUE(writeSolidPicture(picture("seven.png"), 7, 3, 0xFF000000));
    // Starting at 9 shows that the call writes both results, since no expected value below is 9.
    unsigned int w = 9, h = 9;
    engine()->getImageInfo(String::convertFromMBCS(picture("seven.png").c_str()), &w, &h);
    EXPECT_EQ(w, 7u);
    EXPECT_EQ(h, 3u);
    // An empty name has to overwrite the 7 and 3 of the call before with zeros, so a caller never
    // keeps a stale size.
    engine()->getImageInfo(String(), &w, &h);
    EXPECT_EQ(w, 0u);
    EXPECT_EQ(h, 0u);

    unsigned char bytes[4] = {1, 2, 3, 4};
    // The four bytes are no real PNG, so 30 and 20 can only come from the size given at
    // registration, without decoding.
    ASSERT_TRUE(CImagePackager::registerImage(5, CImagePackager::IMAGE_TYPE_PNG, 30, 20, bytes, 4));
    engine()->getImageInfo(5, &w, &h);
    EXPECT_EQ(w, 30u);
    EXPECT_EQ(h, 20u);
    // The entry was registered with a local array, so it is removed before that array goes out of
    // scope; the next query also shows that an unknown id gives zeros.
    CImagePackager::unregisterImage(5);
    engine()->getImageInfo(5, &w, &h);
    EXPECT_EQ(w, 0u);
    EXPECT_EQ(h, 0u);
}
