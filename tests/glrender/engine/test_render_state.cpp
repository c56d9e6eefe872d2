// Render state and passes: the blend state each pass type draws with, the blend calls that reach
// GL (counted through the call wrappers) when a state repeats, the saved-blend stack, a pass's
// textures by sampler, and how a user shader's bool, int and float values are read.
#include "tests/glrender/engine/GLEngineFixture.h"

#include "glrender/CRenderState.h"
#include "glrender/CTexturePool.h"
#include "glrender/PyrostGlobals.h"
#include "platform/framework/resource/CShaderParser.h"

#include <vector>

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// Blend factors GL is expected to have outside the passes and inside a pass without a blend of its
// own. They suit premultiplied colours: result = source + destination * (1 - source alpha).
const GLenum kBaseSource = GL_ONE;
const GLenum kBaseDestination = GL_ONE_MINUS_SRC_ALPHA;

// Numbers of GL calls, not GL state. The wrappers' counters only go up, so a test takes one
// reading before the work and compares the difference.
struct tagBlendCalls {
    unsigned long long enable;
    unsigned long long disable;
    unsigned long long func;
};

// Lets one EXPECT_EQ check all three counts, so an unexpected extra call of one kind fails even
// when the other two match.
bool operator==(const tagBlendCalls& a, const tagBlendCalls& b)
{
    return a.enable == b.enable && a.disable == b.disable && a.func == b.func;
}

// GoogleTest finds this by the argument's namespace, so it has to stay in the same namespace as
// tagBlendCalls; without it a failure would print raw bytes.
std::ostream& operator<<(std::ostream& out, const tagBlendCalls& c)
{
    return out << "{enable " << c.enable << ", disable " << c.disable << ", func " << c.func << "}";
}

// The blend as GL has it.
struct tagGLBlend {
    bool enabled;
    GLint source;
    GLint destination;
};

// Asks GL itself rather than CRenderState, so a state object that believes a blend is set when GL
// has another one is caught. Only the RGB factors are read; the alpha factors are not compared.
tagGLBlend glBlend()
{
    tagGLBlend b;
    b.enabled = glIsEnabled(GL_BLEND) == GL_TRUE;
    glGetIntegerv(GL_BLEND_SRC_RGB, &b.source);
    glGetIntegerv(GL_BLEND_DST_RGB, &b.destination);
    return b;
}

class RenderStateTest : public GLEngineTest {
protected:
    tagBlendCalls blendCalls()
    {
        // The order here must follow the members of tagBlendCalls: enable, disable, func. The
        // expected triples in the tables below are written in the same order.
        return {hooks().glCalls[PYROST_GL_Enable], hooks().glCalls[PYROST_GL_Disable], hooks().glCalls[PYROST_GL_BlendFunc]};
    }
    // Calls made after the reading passed in. The subtraction is unsigned, so that reading must be
    // the earlier one.
    tagBlendCalls blendCallsSince(const tagBlendCalls& before)
    {
        tagBlendCalls now = blendCalls();
        return {now.enable - before.enable, now.disable - before.disable, now.func - before.func};
    }
    // A new object on each call, so two calls with the same arguments give states that are equal
    // in value but differ in address. The repeat test relies on this to tell the two kinds of
    // sameness apart.
    static ObjectPtr<CStateBlend> blend(bool enabled, GLenum source, GLenum destination)
    {
        ObjectPtr<CStateBlend> b(new CStateBlend);
        b->enableBlend(enabled);
        b->setBlendFunc(source, destination);
        return b;
    }
    // Uses EXPECT, so a mismatch is reported with its place and the caller's loop goes on to the
    // remaining cases.
    static void expectGLBlend(bool enabled, GLenum source, GLenum destination, const std::string& where)
    {
        tagGLBlend gl = glBlend();
        EXPECT_EQ(gl.enabled, enabled) << where;
        EXPECT_EQ(gl.source, GLint(source)) << where;
        EXPECT_EQ(gl.destination, GLint(destination)) << where;
    }
};

// Compares three things for each built-in type: the blend the pass object holds, what GL has
// between beginPass and endPass, and what GL has afterwards. Passes run one after another in one
// session, so a pass that failed to restore the base would also upset the cases after it.
TEST_F(RenderStateTest, EveryPassTypeDrawsWithItsBlendAndRestoresTheBase)
{
    session(8, 8);
    ASSERT_NE(g_pRenderState, nullptr);
    struct tagPassBlend {
        unsigned int type;
        // When this is false the two factors are not read, so the zeros put in by the first loop
        // are only filler.
        bool own;  // a blend state of its own
        GLenum source;
        GLenum destination;
    };
    std::vector<tagPassBlend> cases;
    // Starts with every type as having no blend and then overwrites the exceptions. A new program
    // type is therefore tested as having none until it is given an entry below.
    for (unsigned int type = 0; type < CProgramFactory::PT_COUNT; ++type) {
        cases.push_back({type, false, 0, 0});
    }
    // The index in the table is the type number, so PT_COUNT has to stay above the highest type
    // written here and in the line for type 27.
    for (unsigned int type : {18u, 19u, 20u, 21u}) {
        cases[type] = {type, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    }
    // GL_ONE with GL_ZERO writes the source and drops what was there: result = source * 1 +
    // destination * 0. Blending still counts as enabled for this pass.
    cases[27] = {27, true, GL_ONE, GL_ZERO};
    for (const tagPassBlend& c : cases) {
        std::string name = "type " + std::to_string(c.type);
        ObjectPtr<CRenderPass> pass = CRenderPassFactory::createRenderPass(static_cast<CProgramFactory::EProgramType>(c.type));
        ASSERT_NE(pass.getRaw(), nullptr) << name;
        EXPECT_EQ(pass->getType(), c.type) << name;
        EXPECT_NE(pass->getProgram(), nullptr) << name;
        CStateBlend* own = pass->getBlend();
        // Has to be an ASSERT: a missing blend would make the checks below skip silently, and the
        // comparison of GL's state would then report a confusing second failure.
        ASSERT_EQ(own != NULL, c.own) << name;
        if (own != NULL) {
            EXPECT_TRUE(own->isEnabled()) << name;
            EXPECT_EQ(own->getSource(), c.source) << name;
            EXPECT_EQ(own->getDestination(), c.destination) << name;
        }
        // What GL blends with while the pass draws, and after it.
        pass->beginPass();
        if (c.own) {
            expectGLBlend(true, c.source, c.destination, name + " in the pass");
        } else {
            expectGLBlend(true, kBaseSource, kBaseDestination, name + " in the pass");
        }
        // The pass must be ended before the next case begins, as the base is compared right after
        // it and the next pass saves whatever is current.
        pass->endPass();
        expectGLBlend(true, kBaseSource, kBaseDestination, name + " after the pass");
    }
    // Beyond the built-in types: neither program nor blend. A user shader pass has no blend.
    for (unsigned int type : {29u, 30u, 1000u}) {
        // A number outside the enumeration still yields a pass object, so callers cannot use a
        // null pass to detect an unknown type; they have to look at its program.
        ObjectPtr<CRenderPass> pass = CRenderPassFactory::createRenderPass(static_cast<CProgramFactory::EProgramType>(type));
        ASSERT_NE(pass.getRaw(), nullptr) << type;
        EXPECT_EQ(pass->getProgram(), nullptr) << type;
        EXPECT_EQ(pass->getBlend(), nullptr) << type;
    }
    // Without the cast to EProgramType the argument is taken as a user shader's number. The
    // resulting pass reports PT_USER_SHADER as its type, not the 3 passed in.
    ObjectPtr<CRenderPass> user = CRenderPassFactory::createRenderPass(3u);
    ASSERT_NE(user.getRaw(), nullptr);
    EXPECT_EQ(user->getType(), unsigned(CProgramFactory::PT_USER_SHADER));
    EXPECT_EQ(user->getBlend(), nullptr);
}

// Each case puts one state in place, sets another and counts only the calls of the second step.
// Enable or disable and the factor call are decided separately: going from on to off with equal
// factors costs one disable and no factor call.
TEST_F(RenderStateTest, RepeatedBlendStateSkipsTheGLCallsOfWhatIsUnchanged)
{
    session(8, 8);
    struct tagState {
        bool enabled;
        GLenum source;
        GLenum destination;
    };
    const tagState on = {true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    const tagState off = {false, GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    struct tagCase {
        const char* name;
        // When false, the CRenderState has no current blend, so both the switch and the factors
        // must be sent whatever GL happens to hold.
        bool hasCurrent;
        tagState current;
        tagState next;
        bool sameObject;  // next is the current object itself
        // Sends the switch and the factors even when nothing differs, which is why the forced
        // cases expect two calls, also for the same object.
        bool force;
        tagBlendCalls calls;
    } cases[] = {
        {"first state, on", false, {}, on, false, false, {1, 0, 1}},
        {"first state, off", false, {}, off, false, false, {0, 1, 1}},
        {"the same object", true, on, on, true, false, {0, 0, 0}},
        {"an equal object", true, on, on, false, false, {0, 0, 0}},
        {"an equal object, off", true, off, off, false, false, {0, 0, 0}},
        {"switched off only", true, on, off, false, false, {0, 1, 0}},
        {"switched on only", true, off, on, false, false, {1, 0, 0}},
        {"source only", true, on, {true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, false, false, {0, 0, 1}},
        {"destination only", true, on, {true, GL_ONE, GL_ZERO}, false, false, {0, 0, 1}},
        {"factors swapped", true, {true, GL_ONE, GL_ZERO}, {true, GL_ZERO, GL_ONE}, false, false, {0, 0, 1}},
        {"switch and factors", true, on, {false, GL_SRC_ALPHA, GL_ZERO}, false, false, {0, 1, 1}},
        {"forced, equal", true, on, on, false, true, {1, 0, 1}},
        {"forced, the same object", true, off, off, true, true, {0, 1, 1}},
    };
    // The CRenderState is new for each case, but GL keeps the blend the previous case left. The
    // expected counts hold only because the decision is made from the state object's own record.
    for (const tagCase& c : cases) {
        CRenderState state;
        ObjectPtr<CStateBlend> current;
        if (c.hasCurrent) {
            current = blend(c.current.enabled, c.current.source, c.current.destination);
            // Forced, so that GL really has the current state before the measured step. If this
            // call were skipped, a later saving of calls could leave GL with the previous case's
            // factors.
            state.setBlendState(current.getRaw(), true);
        }
        // Either the very same pointer or another object built from the next values. With equal
        // values in another object no call is expected either, so the comparison is by value and
        // not by address.
        ObjectPtr<CStateBlend> next =
            c.sameObject ? current : blend(c.next.enabled, c.next.source, c.next.destination);
        // Read after the set-up above, so the forced calls that put the current state in place are
        // not counted.
        tagBlendCalls before = blendCalls();
        state.setBlendState(next.getRaw(), c.force);
        EXPECT_EQ(blendCallsSince(before), c.calls) << c.name;
        // The new object becomes current even when no GL call was needed. An equal object
        // therefore still replaces the earlier one in the record.
        EXPECT_EQ(state.getCurrentBlend(), next.getRaw()) << c.name;
        // Shows that the calls left out were really unnecessary: GL must end with the requested
        // state in every case, not just with the right number of calls.
        expectGLBlend(c.next.enabled, c.next.source, c.next.destination, c.name);
    }
    // NULL changes nothing; after clear() every call is made again.
    CRenderState state;
    ObjectPtr<CStateBlend> first = blend(true, GL_SRC_ALPHA, GL_ZERO);
    state.setBlendState(first.getRaw(), false);
    tagBlendCalls before = blendCalls();
    // The force flag is set on purpose: even a forced NULL neither calls GL nor drops the current
    // blend.
    state.setBlendState(NULL, true);
    EXPECT_EQ(blendCallsSince(before), (tagBlendCalls{0, 0, 0}));
    EXPECT_EQ(state.getCurrentBlend(), first.getRaw());
    state.clear();
    EXPECT_EQ(state.getCurrentBlend(), nullptr);
    // Equal to the state GL still has, as clear() forgets the record without touching the test's
    // factors. The enable and the factor call are expected all the same, because with no record
    // nothing can be skipped.
    ObjectPtr<CStateBlend> equal = blend(true, GL_SRC_ALPHA, GL_ZERO);
    before = blendCalls();
    state.setBlendState(equal.getRaw(), false);
    EXPECT_EQ(blendCallsSince(before), (tagBlendCalls{1, 0, 1}));
}

// Runs begin and end sequences on the session's shared render state. All blends involved are
// enabled, so switching between them needs factor calls only, and the enable and disable counts
// stay at zero.
TEST_F(RenderStateTest, PassesWithABlendOfTheirOwnChangeItAndRestoreIt)
{
    session(8, 8);
    ASSERT_NE(g_pRenderState, nullptr);
    // Each step begins (a type) or ends (-1) a pass; the calls are those of the whole sequence.
    struct tagCase {
        const char* name;
        // For example {19, 27, -1, -1} begins 19, begins 27 inside it, ends 27, then ends 19. The
        // factors change at each of the four steps, which gives four factor calls. With 18 and 19
        // the factors are equal, so only the outer begin and the outer end call GL: two.
        std::vector<int> steps;
        tagBlendCalls calls;
    } cases[] = {
        {"two passes without a blend", {0, -1, 0, -1}, {0, 0, 0}},
        {"a blending pass between", {0, -1, 19, -1, 0, -1}, {0, 0, 2}},
        {"replacing pass", {27, -1}, {0, 0, 2}},
        {"two blending passes in turn", {19, -1, 20, -1}, {0, 0, 4}},
        // The inner pass restores the outer one's blend, not the base.
        {"nested", {19, 27, -1, -1}, {0, 0, 4}},
        {"nested, same factors", {18, 19, -1, -1}, {0, 0, 2}},
    };
    for (const tagCase& c : cases) {
        // Read anew for each case from the shared state. Since every sequence must return to it, a
        // case that left another blend behind would fail at its own last check.
        CStateBlend* base = g_pRenderState->getCurrentBlend();
        ASSERT_NE(base, nullptr) << c.name;
        // Used as a stack and also as the owner: the references keep the begun passes, and the
        // blends compared below, alive until they are ended.
        std::vector<ObjectPtr<CRenderPass>> open;
        tagBlendCalls before = blendCalls();
        for (int step : c.steps) {
            if (step >= 0) {
                ObjectPtr<CRenderPass> pass =
                    CRenderPassFactory::createRenderPass(static_cast<CProgramFactory::EProgramType>(step));
                ASSERT_NE(pass.getRaw(), nullptr) << c.name;
                pass->beginPass();
                open.push_back(pass);
            } else {
                ASSERT_FALSE(open.empty()) << c.name;
                // Ends the pass begun last. The saved blends form a stack, so ending an outer pass
                // first would restore the wrong one.
                open.back()->endPass();
                open.pop_back();
            }
            // GL blends as the innermost open pass with a blend says, else as the base.
            CStateBlend* expected = base;
            // Goes from the outermost pass to the innermost, so the last blend found wins. A pass
            // without one leaves the value of the pass around it in place.
            for (const ObjectPtr<CRenderPass>& p : open) {
                expected = p->getBlend() != NULL ? p->getBlend() : expected;
            }
            expectGLBlend(expected->isEnabled(), expected->getSource(), expected->getDestination(),
                          std::string(c.name) + " after step " + std::to_string(step));
        }
        EXPECT_EQ(blendCallsSince(before), c.calls) << c.name;
        // Compares addresses, so restoring an equal copy would not do: the very object that was
        // current before the sequence has to come back.
        EXPECT_EQ(g_pRenderState->getCurrentBlend(), base) << c.name;
    }
    // A pop with nothing pushed keeps the current blend and calls nothing.
    CStateBlend* base = g_pRenderState->getCurrentBlend();
    tagBlendCalls before = blendCalls();
    // All passes have been ended by now, so the saved stack is empty.
    g_pRenderState->popBlendState();
    EXPECT_EQ(blendCallsSince(before), (tagBlendCalls{0, 0, 0}));
    EXPECT_EQ(g_pRenderState->getCurrentBlend(), base);
}

// Follows one sampler through set, replace and remove, and uses reference counts to show that the
// pass holds its texture while it is set and lets go of it afterwards.
TEST_F(RenderStateTest, PassHoldsOneTexturePerSamplerAndNullRemovesIt)
{
    session(8, 8);
    // One RGBA pixel, four bytes, is exactly what the 1 by 1 textures below read.
    const unsigned char pixels[4] = {0};
    ObjectPtr<CCacheTexture> first(new CCacheTexture);
    ObjectPtr<CCacheTexture> second(new CCacheTexture);
    first->createTexture(1, 1, pixels, CCacheTexture::FORMAT_RGBA);
    second->createTexture(1, 1, pixels, CCacheTexture::FORMAT_RGBA);
    // The count while the pass does not hold the texture. Later checks compare with it instead of
    // a fixed number; it serves for the second texture too, as both were made by the same steps.
    const int alone = first->getRefCount();
    ObjectPtr<CRenderPass> pass = CRenderPassFactory::createRenderPass(CProgramFactory::PT_TEXTURE);
    // Has to be this pointer throughout the test, since the pass finds samplers by address.
    const char* sampler = CProgramFactory::SAM_TEXTURE;

    pass->setTexture(first.getRaw(), sampler);
    EXPECT_EQ(pass->getTexture(sampler), first.getRaw());
    ASSERT_NE(pass->findUniform(sampler), nullptr);
    EXPECT_EQ(pass->findUniform(sampler)->type, CCacheProgram::UNIFORM_TEXTURE);
    EXPECT_GT(first->getRefCount(), alone);
    // Another pointer to the same characters is another sampler.
    char copy[] = "s_texture";
    EXPECT_EQ(pass->getTexture(copy), nullptr);

    // Replacing releases the first texture.
    pass->setTexture(second.getRaw(), sampler);
    EXPECT_EQ(pass->getTexture(sampler), second.getRaw());
    EXPECT_EQ(first->getRefCount(), alone);
    EXPECT_EQ(pass->findUniform(sampler)->type, CCacheProgram::UNIFORM_TEXTURE);

    // NULL removes both the texture and the sampler's uniform record.
    pass->setTexture(NULL, sampler);
    EXPECT_EQ(pass->getTexture(sampler), nullptr);
    EXPECT_EQ(pass->findUniform(sampler), nullptr);
    EXPECT_EQ(second->getRefCount(), alone);
}

// Registers a small user shader under one fixed number, makes a pass from it, sends a text through
// flushUniformValue and reads the stored record back from the pass. Nothing is drawn; the tests
// look only at the parsed values.
class UserUniformTest : public GLEngineTest {
protected:
    static const unsigned int kShader = 14;

    void TearDown() override
    {
        // The parser is a singleton and outlives the test, so the entry is set back to NULL before
        // the rest of the fixture is torn down.
        CShaderParser::getInstance()->setShader(kShader, NULL);
        GLEngineTest::TearDown();
    }
    // A user-shader pass whose program declares u_value, and the key its values are stored under.
    ObjectPtr<CRenderPass> userPass(unsigned int valueType, unsigned int count, const char** key)
    {
        // The GLSL text does not mention u_value. It is known to the program only through
        // addUniform, which is enough for the key lookup below to succeed.
        CResShader* shader = new CResShader(L"attribute vec2 a_position; void main() { gl_Position = vec4(a_position, 0.0, 1.0); }",
                                            L"precision mediump float; void main() { gl_FragColor = vec4(1.0); }");
        shader->addUniform(L"u_value", valueType, count);
        CShaderParser::getInstance()->setShader(kShader, shader);
        // Callers use the same number again with other value types. The pool has to drop the
        // program made for an earlier case, or the new pass could get one that still carries the
        // old declaration.
        CProgramPool::getInstance()->releaseProgram(kShader);
        ObjectPtr<CRenderPass> pass = CRenderPassFactory::createRenderPass(kShader);
        *key = pass.getRaw() != NULL && pass->getProgram() != NULL ? pass->getProgram()->findUniformByString(L"u_value", false) : NULL;
        return pass;
    }
    // The type and count given here should match those passed to userPass, as the same uniform is
    // described twice: once in the shader and once in this data.
    static void flush(CRenderPass* pass, unsigned int valueType, unsigned int count, const String& text)
    {
        CRenderUserShader::tagUniformData data;
        data.strName = L"u_value";
        data.uiValueType = valueType;
        data.uiUsage = CRenderUserShader::tagUniformData::USAGE_VALUE;
        data.uiCount = count;
        data.strValue = text;
        CRenderUserPass::flushUniformValue(&data, pass);
    }
};

// Reads the same texts once as bool and once as int, since the two differ. "yes" gives 1 as bool
// but 0 as int, while "0.5" gives 0 both ways because its whole part is 0.
TEST_F(UserUniformTest, BoolIsTrueForTrueOrAnyNonZeroNumber)
{
    session(8, 8);
    struct {
        const wchar_t* text;
        int asBool;
        int asInt;
    } cases[] = {
        {L"true", 1, 0},  {L"TRUE", 1, 0},   {L"True", 1, 0}, {L"false", 0, 0}, {L"0", 0, 0},
        {L"1", 1, 1},     {L"5", 1, 5},      {L"-3", 1, -3},  {L"0x10", 1, 16}, {L"2.5", 1, 2},
        {L"0.5", 0, 0},   {L"yes", 1, 0},    {L"abc", 0, 0},  {L"00", 0, 0},
    };
    // All texts in one value each way: a bool array and an int array of as many elements.
    String text;
    // Joins the texts with a bar between elements, giving "true|TRUE|True|false|..." and no bar at
    // the front. Element i of the parsed array then belongs to case i.
    for (const auto& c : cases) {
        text = text.isEmpty() ? String(c.text) : text + L"|" + c.text;
    }
    const unsigned int n = sizeof(cases) / sizeof(cases[0]);
    // Both types end in an integer array with the same uniform code, so only the parsing of each
    // element tells them apart.
    const struct {
        unsigned int valueType;
        bool isBool;
    } handlers[] = {{CRenderUserShader::tagUniformData::TYPE_BOOL, true}, {CRenderUserShader::tagUniformData::TYPE_INT, false}};
    for (const auto& h : handlers) {
        const char* key = NULL;
        ObjectPtr<CRenderPass> pass = userPass(h.valueType, n, &key);
        ASSERT_NE(key, nullptr);
        flush(pass.getRaw(), h.valueType, n, text);
        const CRenderPass::tagUniformValue* value = pass->findUniform(key);
        ASSERT_NE(value, nullptr) << h.valueType;
        EXPECT_EQ(value->type, CCacheProgram::UNIFORM_1IV) << h.valueType;
        // Stops before the loop below, which would otherwise read past the end of a shorter array.
        ASSERT_EQ(value->value.getCount(), n) << h.valueType;
        const int* ints = value->value.getIntArray();
        ASSERT_NE(ints, nullptr) << h.valueType;
        for (unsigned int i = 0; i < n; ++i) {
            EXPECT_EQ(ints[i], h.isBool ? cases[i].asBool : cases[i].asInt)
                << (h.isBool ? "bool " : "int ") << std::string(cases[i].text, cases[i].text + wcslen(cases[i].text));
        }
    }
}

// Each row sends the same three-element text and checks the number of stored values, the uniform
// code and which of the two array kinds holds them.
TEST_F(UserUniformTest, EachValueTypeGoesToItsHandlerWithItsCountAndCode)
{
    session(8, 8);
    // "2.5|true|-1" read by the bool handler gives 1, 1, 1; by the int handler 2, 0, -1; by the float
    // handler 2.5, 0, -1. Missing values are 0.
    typedef CCacheProgram C;
    struct {
        unsigned int valueType;
        unsigned int count;
        // For scalars and vectors this is count times components: type 6 with a count of 2 stores
        // 2 * 3 = 6 integers. The matrix types store 4, 9 or 16 values here with the same count of
        // 2.
        unsigned int values;
        C::EUniformType code;
        char handler;  // b, i or f
    } cases[] = {
        {1, 2, 2, C::UNIFORM_1IV, 'b'},     {5, 2, 4, C::UNIFORM_2IV, 'b'},   {6, 2, 6, C::UNIFORM_3IV, 'b'},
        {7, 2, 8, C::UNIFORM_4IV, 'b'},     {2, 2, 2, C::UNIFORM_1IV, 'i'},   {8, 2, 4, C::UNIFORM_2IV, 'i'},
        {9, 2, 6, C::UNIFORM_3IV, 'i'},     {10, 2, 8, C::UNIFORM_4IV, 'i'},  {4, 2, 2, C::UNIFORM_1FV, 'f'},
        {11, 2, 4, C::UNIFORM_2FV, 'f'},    {12, 2, 6, C::UNIFORM_3FV, 'f'},  {13, 2, 8, C::UNIFORM_4FV, 'f'},
        {14, 2, 4, C::UNIFORM_MATRIX2, 'f'}, {15, 2, 9, C::UNIFORM_MATRIX3, 'f'}, {16, 2, 16, C::UNIFORM_MATRIX4, 'f'},
    };
    // What each handler makes of the three elements. "true" is 1 only for the bool handler; the
    // int and float handlers read it as 0.
    const int bools[] = {1, 1, 1};
    const int ints[] = {2, 0, -1};
    const float floats[] = {2.5f, 0.0f, -1.0f};
    for (const auto& c : cases) {
        const char* key = NULL;
        ObjectPtr<CRenderPass> pass = userPass(c.valueType, c.count, &key);
        ASSERT_NE(key, nullptr) << c.valueType;
        flush(pass.getRaw(), c.valueType, c.count, L"2.5|true|-1");
        const CRenderPass::tagUniformValue* value = pass->findUniform(key);
        ASSERT_NE(value, nullptr) << c.valueType;
        EXPECT_EQ(value->type, c.code) << c.valueType;
        ASSERT_EQ(value->value.getCount(), c.values) << c.valueType;
        for (unsigned int i = 0; i < c.values; ++i) {
            if (c.handler == 'f') {
                ASSERT_NE(value->value.getFloatArray(), nullptr) << c.valueType;
                // The text has three elements, so the rest must be filled with zeros. With type 13
                // the eight floats are 2.5, 0, -1 and then five zeros.
                EXPECT_FLOAT_EQ(value->value.getFloatArray()[i], i < 3 ? floats[i] : 0.0f) << c.valueType << " " << i;
            } else {
                ASSERT_NE(value->value.getIntArray(), nullptr) << c.valueType;
                int expected = i < 3 ? (c.handler == 'b' ? bools[i] : ints[i]) : 0;
                EXPECT_EQ(value->value.getIntArray()[i], expected) << c.valueType << " " << i;
            }
        }
    }
    // Value types without a handler store nothing.
    for (unsigned int valueType : {0u, 3u, 18u}) {
        // The key exists even for these types, because the program still declares the uniform. A
        // null record further down therefore means that the flush stored nothing, not that the
        // lookup failed.
        const char* key = NULL;
        ObjectPtr<CRenderPass> pass = userPass(valueType, 1, &key);
        ASSERT_NE(key, nullptr) << valueType;
        flush(pass.getRaw(), valueType, 1, L"1");
        EXPECT_EQ(pass->findUniform(key), nullptr) << valueType;
    }
}

} // namespace
