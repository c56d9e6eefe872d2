// Effects and viewports on the GPU, read back after endDraw: the colour ripple, the arc progress bar
// up to its value (coloured and textured), the image blend's order and alphas, a user shader, an
// effect whose type changes, the transparent cut-out, copy viewports on the screen and in a group's
// pass, viewports without content and viewports whose content changes.
#include "tests/glrender/engine/GLEngineFixture.h"

#include <cstdlib>
#include <functional>
#include <string>

#include "glrender/CCacheProgram.h"
#include "glrender/CEffectCacheData.h"
#include "platform/framework/render/CRenderUserShader.h"
#include "platform/framework/resource/CShaderParser.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// Each test builds a small tree of groups, effects and viewports on a session, has frame() draw it
// and return the picture, and probes single pixels of it as ARGB words. Blended or shaded pixels
// are mostly compared channel by channel within a tolerance, while pixels that must stay clear are
// compared exactly with 0. Tests that look behind the picture fetch the item's cache data after
// frame() and check its render objects, target size or uniforms. Probes sit just inside and just
// outside an edge where possible, so a shift, a swap of x and y or a wrong drawing order changes a
// result.
bool near(uint32_t actual, uint32_t expected, int tolerance)
{
    // The channels are compared one by one, blue first and alpha last, because a difference of
    // whole words would weigh red far more than blue. With a tolerance of 3, 0xFF7E0081 matches
    // 0xFF800080: red is 2 off and blue is 1 off.
    for (int shift = 0; shift < 32; shift += 8) {
        // The channels become int so that the difference can be negative; in unsigned arithmetic
        // 0x7F - 0x80 would wrap round.
        int a = int((actual >> shift) & 0xFF);
        int e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            return false;
        }
    }
    return true;
}

// Pixel source for writePicture. It ignores the position, so a 4 x 4 picture gives the same colour
// however it is stretched or filtered, and the probes need not care which texel they hit.
uint32_t solidRed(unsigned int, unsigned int)
{
    return 0xFFFF0000u;
}

uint32_t solidBlue(unsigned int, unsigned int)
{
    return 0xFF0000FFu;
}

uint32_t solidGreen(unsigned int, unsigned int)
{
    return 0xFF00FF00u;
}

// Red alone tells the waver's sheet from its surroundings, as neither the blue group nor a cleared
// pixel has any.
unsigned int red(uint32_t argb)
{
    return (argb >> 16) & 0xFF;
}

// A half ring from 9 o'clock over the top to 3 o'clock, radius 14, 4 thick, about (16, 16), at 50 %.
CRenderEffect::tagArcProgressBar halfRing()
{
    // The bar colour and the texture are left for the caller to set.
    CRenderEffect::tagArcProgressBar arc;
    arc.iCenterX = 16;
    arc.iCenterY = 16;
    // The radius is the outer edge: the probes in the tests lie 11.5 and about 13.7 from the
    // centre and both count as on the ring, which fits a band from 10 to 14.
    arc.uiRadius = 14;
    arc.uiThickness = 4;
    arc.fStartAngle = 180.0f;
    arc.fEndAngle = 360.0f;
    arc.iMinimum = 0;
    arc.iMaximum = 100;
    arc.bClockwise = true;
    // Half of 0 to 100 ends the coloured part at 180 + 180 * 50 / 100 = 270 degrees, the top of
    // the ring, so only the left quarter is coloured.
    arc.iValue = 50;
    return arc;
}

// A 16 x 16 grid, 40 x 40 wide, showing the picture.
CRenderViewport::tagWaver waverOf(const std::string& picture)
{
    CRenderViewport::tagWaver record;
    record.strImageName = String::convertFromMBCS(picture.c_str());
    record.uiColumns = 16;
    record.uiRows = 16;
    // The tests expect a sheet of this width to reach the sides of their 32 x 32 views; the test
    // with a narrower sheet lowers it to 4.
    record.uiWidth = 40;
    record.uiHeight = 40;
    return record;
}

class EffectsTest : public GLEngineTest {
protected:
    // The effect joins its parent at once but has no content yet; the caller gives it a record
    // before calling frame(). Its position counts from the parent's corner, and children added
    // later are drawn over earlier ones, so backgrounds are created first.
    CRenderEffect* effect(CRenderGroup* parent, int x, int y, unsigned int w, unsigned int h)
    {
        CRenderEffect* e = make<CRenderEffect>();
        e->setPosition(x, y);
        e->setSize(w, h);
        parent->addChild(e);
        return e;
    }
    CRenderViewport* viewport(CRenderGroup* parent, int x, int y, unsigned int w, unsigned int h)
    {
        CRenderViewport* v = make<CRenderViewport>();
        v->setPosition(x, y);
        v->setSize(w, h);
        parent->addChild(v);
        return v;
    }
};

TEST_F(EffectsTest, ColourRippleFillsItsCircleOverARoundedBackground)
{
    IRenderSession* s = session(24, 24);
    CRenderGroup* root = group(0, 0, 24, 24);
    CRenderEffect* e = effect(root, 2, 2, 20, 20);
    CRenderEffect::tagColorRipple ripple;
    ripple.uiBackgroundColor = 0xFF000000;
    ripple.uiRippleColor = 0xFF00FF00;
    ripple.uiCornerRadiusX = 6;
    ripple.uiCornerRadiusY = 6;
    ripple.uiRippleRadius = 3;
    // Off the diagonal, so that a swap of x and y shows.
    ripple.touchPoint = CPoint(5, 14);
    e->setColorRipple(ripple);
    RgbaImage out = frame(s, root);
    // The touch point counts from the effect's corner: (5, 14) + (2, 2) is (7, 16). With x and y
    // swapped the circle would lie about (16, 7), which is therefore expected to show the
    // background.
    EXPECT_TRUE(near(argb(out, 7, 16), 0xFF00FF00u, 2)) << std::hex << argb(out, 7, 16);
    EXPECT_TRUE(near(argb(out, 16, 7), 0xFF000000u, 2)) << std::hex << argb(out, 16, 7);
    // The middle of the effect is about 6.4 pixels from the touch point, well outside the radius
    // of 3.
    EXPECT_TRUE(near(argb(out, 12, 12), 0xFF000000u, 2)) << std::hex << argb(out, 12, 12);
    // Outside the rounded corners.
    EXPECT_EQ(argb(out, 2, 2), 0u);
    EXPECT_EQ(argb(out, 21, 21), 0u);
}

TEST_F(EffectsTest, ArcProgressBarIsColouredUpToItsValue)
{
    IRenderSession* s = session(40, 40);
    CRenderGroup* root = group(0, 0, 40, 40);
    CRenderEffect* bar = effect(root, 4, 4, 32, 32);
    CRenderEffect::tagArcProgressBar arc = halfRing();
    arc.uiBarColor = 0xFF00FF00;
    bar->setArcProgressBar(arc);
    RgbaImage half = frame(s, root);
    // Left end (x 4 + 16 - 12, y 20): coloured; top (20, 4 + 4): the value's edge; right end: not.
    EXPECT_TRUE(near(argb(half, 8, 19), 0xFF00FF00u, 2)) << std::hex << argb(half, 8, 19);
    // This pixel lies on the ring just left of the top, at about 246 degrees, so it comes before
    // the value's end at 270.
    EXPECT_TRUE(near(argb(half, 14, 7), 0xFF00FF00u, 2)) << std::hex << argb(half, 14, 7);
    // The mirror image of the first probe is on the ring too, but past the value. The next probe
    // is the centre, inside the hole.
    EXPECT_EQ(argb(half, 31, 19), 0u);
    EXPECT_EQ(argb(half, 20, 20), 0u);

    // The same effect is drawn again with the value at its maximum. The right end was clear in the
    // first frame, so it turns green only if a new record reaches an effect that has already been
    // drawn.
    arc.iValue = 100;
    bar->setArcProgressBar(arc);
    RgbaImage full = frame(s, root);
    EXPECT_TRUE(near(argb(full, 31, 19), 0xFF00FF00u, 2)) << std::hex << argb(full, 31, 19);
}

TEST_F(EffectsTest, TexturedArcProgressBarShowsItsTextureUpToItsValue)
{
    // The test stops here if the file cannot be written, since without the texture the pixel
    // checks below would say nothing about the bar.
    ASSERT_TRUE(writePicture(picture("green.png"), 4, 4, solidGreen));
    IRenderSession* s = session(40, 40);
    CRenderGroup* root = group(0, 0, 40, 40);
    CRenderEffect* bar = effect(root, 4, 4, 32, 32);
    // The bar colour adds nothing, so only the texture shows.
    CRenderEffect::tagArcProgressBar arc = halfRing();
    arc.uiBarColor = 0;
    arc.strTextureName = String::convertFromMBCS(picture("green.png").c_str());
    bar->setArcProgressBar(arc);
    RgbaImage out = frame(s, root);
    EXPECT_TRUE(near(argb(out, 8, 19), 0xFF00FF00u, 2)) << std::hex << argb(out, 8, 19);
    EXPECT_EQ(argb(out, 31, 19), 0u);
}

TEST_F(EffectsTest, UserShaderEffectDrawsItsRectangleThroughTheShader)
{
    // This number ties the pieces together: the source is registered, the pooled program released
    // and the user shader pointed at it under the same value.
    const unsigned int number = 12;
    IRenderSession* s = session(16, 16);
    CResShader* shader = new CResShader(
        L"attribute vec2 a_position; uniform mat4 u_world; uniform mat4 u_projection;"
        L" void main() { gl_Position = u_projection * u_world * vec4(a_position, -240.0, 1.0); }",
        L"precision mediump float; uniform vec4 u_tint; void main() { gl_FragColor = u_tint; }");
    // The names have to match the source text exactly, as attributes and uniforms are looked up by
    // name.
    shader->addAttribute(L"a_position");
    shader->addUniform(L"u_world", CRenderUserShader::tagUniformData::TYPE_MAT4);
    shader->addUniform(L"u_projection", CRenderUserShader::tagUniformData::TYPE_MAT4);
    shader->addUniform(L"u_tint", CRenderUserShader::tagUniformData::TYPE_VEC4);
    CShaderParser::getInstance()->setShader(number, shader);
    // A program pooled earlier under this number would have been built from other source.
    // Releasing it once the new source is registered, and before frame(), makes the draw use the
    // shader above.
    CProgramPool::getInstance()->releaseProgram(number);

    CRenderUserShader* user = make<CRenderUserShader>();
    user->setShaderNumber(number);
    // Adds one uniform record to the user shader. A failed ASSERT in here leaves only the lambda:
    // the failure is recorded, but the test body carries on.
    auto uniform = [user](const wchar_t* name, unsigned int type, unsigned int usage, const wchar_t* value) {
        CRenderUserShader::tagUniformData* data = new CRenderUserShader::tagUniformData;
        data->strName = name;
        data->uiValueType = type;
        data->uiUsage = usage;
        data->strValue = value;
        ASSERT_TRUE(user->addUniformData(data));
    };
    typedef CRenderUserShader::tagUniformData U;
    // The shader names its matrices; the tint is a plain value.
    uniform(L"u_world", U::TYPE_MAT4, U::USAGE_WORLD_MATRIX, L"");
    uniform(L"u_projection", U::TYPE_MAT4, U::USAGE_PROJECTION, L"");
    // The four parts are red, green, blue and alpha, which gives the opaque green expected below.
    // The matrices have an empty value because their usage says where they come from.
    uniform(L"u_tint", U::TYPE_VEC4, U::USAGE_VALUE, L"0|1|0|1");

    CRenderGroup* root = group(0, 0, 16, 16);
    CRenderEffect* e = effect(root, 4, 6, 6, 4);
    e->setUserShader(user);
    RgbaImage out = frame(s, root);
    // The effect covers columns 4 to 9 and rows 6 to 9. The two green probes are its first and
    // last pixels; the clear ones lie one step to the left, to the right and below. The tint is
    // constant and its channels are 0 or 1, so no tolerance is needed.
    EXPECT_EQ(argb(out, 4, 6), 0xFF00FF00u);
    EXPECT_EQ(argb(out, 9, 9), 0xFF00FF00u);
    EXPECT_EQ(argb(out, 3, 7), 0u);
    EXPECT_EQ(argb(out, 10, 7), 0u);
    EXPECT_EQ(argb(out, 5, 10), 0u);
    // The parser is shared by the whole process, so the entry is taken out again and later tests
    // do not find this shader under the number.
    CShaderParser::getInstance()->setShader(number, NULL);
}

TEST_F(EffectsTest, ImageBlendDrawsTheSecondImageThenTheFirstAtTheirAlphas)
{
    ASSERT_TRUE(writePicture(picture("red.png"), 4, 4, solidRed));
    ASSERT_TRUE(writePicture(picture("blue.png"), 4, 4, solidBlue));
    IRenderSession* s = session(8, 8);
    CRenderGroup* root = group(0, 0, 8, 8);
    CRenderEffect* blend = effect(root, 0, 0, 8, 8);
    // The order shows in the result: blue is opaque, so drawn last it would hide the red. Drawn
    // first, it keeps half its strength under the red, giving about 0x80 in both channels at full
    // alpha.
    CRenderEffect::tagImageBlend record;
    record.first.strName = String::convertFromMBCS(picture("red.png").c_str());
    record.first.uiAlphaPercent = 50;
    record.second.strName = String::convertFromMBCS(picture("blue.png").c_str());
    record.second.uiAlphaPercent = 100;
    blend->setImageBlend(record);
    RgbaImage out = frame(s, root);
    // Half red over opaque blue.
    EXPECT_TRUE(near(argb(out, 4, 4), 0xFF800080u, 3)) << std::hex << argb(out, 4, 4);
}

TEST_F(EffectsTest, EffectWhoseTypeChangesRemakesItsObjects)
{
    ASSERT_TRUE(writePicture(picture("red.png"), 4, 4, solidRed));
    IRenderSession* s = session(8, 8);
    CRenderGroup* root = group(0, 0, 8, 8);
    CRenderEffect* e = effect(root, 0, 0, 8, 8);
    CRenderEffect::tagColorRipple ripple;
    // Both colours are the same because this step is only about the number of objects: a ripple
    // needs one.
    ripple.uiBackgroundColor = 0xFF0000FF;
    ripple.uiRippleColor = 0xFF0000FF;
    e->setColorRipple(ripple);
    frame(s, root);
    // The pointer is kept across the change of type below, so the later checks also rely on the
    // effect keeping this one cache data object and remaking only what it holds.
    CRenderEffectCacheData* data = dynamic_cast<CRenderEffectCacheData*>(e->getCacheData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getRenderObjects().getCount(), 1u);

    CRenderEffect::tagImageBlend record;
    record.first.strName = String::convertFromMBCS(picture("red.png").c_str());
    record.second.strName = String::convertFromMBCS(picture("red.png").c_str());
    e->setImageBlend(record);
    RgbaImage out = frame(s, root);
    // An image blend has one object for each of its two images, so the count shows that the
    // ripple's object has been replaced rather than kept or added to.
    EXPECT_EQ(data->getRenderObjects().getCount(), 2u);
    EXPECT_TRUE(near(argb(out, 4, 4), 0xFFFF0000u, 2)) << std::hex << argb(out, 4, 4);

    e->clearContent();
    RgbaImage none = frame(s, root);
    EXPECT_EQ(argb(none, 4, 4), 0u);
    // The data is flushed directly with the effect that has lost its content, and must then report
    // itself empty.
    data->flush(e);
    EXPECT_TRUE(data->isEmpty(e));
}

TEST_F(EffectsTest, TransparentViewportPunchesAHoleThroughWhatLiesBeneath)
{
    IRenderSession* s = session(16, 16);
    CRenderGroup* root = group(0, 0, 16, 16);
    group(0, 0, 16, 16, root)->setBackgroundColor(0xFFFF0000);
    CRenderViewport* hole = make<CRenderViewport>();
    hole->setPosition(4, 4);
    hole->setSize(4, 4);
    hole->setCutOut();
    root->addChild(hole);
    RgbaImage out = frame(s, root);
    // The hole covers pixels 4 to 7 both ways. Exactly 0 is expected, alpha included: drawing a
    // transparent colour with normal blending would leave the red as it was, so the viewport has
    // to overwrite what lies beneath.
    EXPECT_EQ(argb(out, 5, 5), 0u);
    EXPECT_EQ(argb(out, 7, 7), 0u);
    EXPECT_TRUE(near(argb(out, 3, 3), 0xFFFF0000u, 1));
    EXPECT_TRUE(near(argb(out, 8, 8), 0xFFFF0000u, 1));
}

TEST_F(EffectsTest, ViewportsThatDrawNothing)
{
    IRenderSession* s = session(16, 16);
    CRenderGroup* root = group(0, 0, 16, 16);
    group(0, 0, 16, 16, root)->setBackgroundColor(0xFF0000FF);
    // A copy on the screen has no parent renderer to copy from; a viewport without content is empty.
    CRenderViewport* copy = make<CRenderViewport>();
    copy->setPosition(2, 2);
    copy->setSize(4, 4);
    copy->setCopyBeneath();
    root->addChild(copy);
    CRenderViewport* none = make<CRenderViewport>();
    none->setPosition(8, 8);
    none->setSize(4, 4);
    root->addChild(none);
    RgbaImage out = frame(s, root);
    EXPECT_TRUE(near(argb(out, 3, 3), 0xFF0000FFu, 1));
    EXPECT_TRUE(near(argb(out, 9, 9), 0xFF0000FFu, 1));
    // Emptiness is asked of a fresh object that has drawn nothing, so the answer rests on the
    // viewport's content alone. The copy counts as having content even though it leaves no trace
    // on the screen.
    CRenderViewportCacheData probe;
    EXPECT_FALSE(probe.isEmpty(copy));
    EXPECT_TRUE(probe.isEmpty(none));
}

TEST_F(EffectsTest, CopyViewportInAGroupPassTakesWhatLiesBeneath)
{
    IRenderSession* s = session(16, 16);
    CRenderGroup* root = group(0, 0, 16, 16);
    group(0, 0, 4, 4, root)->setBackgroundColor(0xFFFF0000);
    // A lens drawn through a pass of its own at twice the size: the copy shows the red square
    // beneath it enlarged.
    CRenderGroup* lens = group(0, 0, 8, 8, root);
    lens->setScale(2.0f, 2.0f);
    // The copy is 4 x 4 in the lens and covers 0 to 7 on the screen after scaling. Pixel (6, 6)
    // comes from (3, 3), the last red pixel; copied without enlargement it would lie outside the
    // red square and stay clear.
    viewport(lens, 0, 0, 4, 4)->setCopyBeneath();
    RgbaImage out = frame(s, root);
    EXPECT_TRUE(near(argb(out, 1, 1), 0xFFFF0000u, 2)) << std::hex << argb(out, 1, 1);
    EXPECT_TRUE(near(argb(out, 6, 6), 0xFFFF0000u, 2)) << std::hex << argb(out, 6, 6);
    EXPECT_EQ(argb(out, 9, 9), 0u);
}

TEST_F(EffectsTest, ViewportWhoseContentChangesDrawsItsNewContent)
{
    ASSERT_TRUE(writePicture(picture("red.png"), 4, 4, solidRed));
    IRenderSession* s = session(32, 32);
    CRenderGroup* root = group(0, 0, 32, 32);
    group(0, 0, 32, 32, root)->setBackgroundColor(0xFF0000FF);
    CRenderViewport* view = viewport(root, 0, 0, 32, 32);
    CRenderViewport::tagWaver wide = waverOf(picture("red.png"));
    // A sheet a tenth as wide leaves the sides of the view to what lies beneath.
    CRenderViewport::tagWaver narrow = wide;
    narrow.uiWidth = 4;
    // The steps run in order on one view, each starting from what the step before left in its
    // cache data. The waver has to replace the cut-out's objects, and the narrower sheet has to
    // replace the wide one.
    struct {
        const char* name;
        std::function<void()> change;
        bool middle;  // the sheet's red in the middle of the view
        bool side;    // and near its left side
    } steps[] = {
        {"cut-out", [&] { view->setCutOut(); }, false, false},
        {"waver after the cut-out", [&] { view->setWaver(wide); }, true, true},
        {"narrower sheet", [&] { view->setWaver(narrow); }, true, false},
    };
    for (const auto& step : steps) {
        step.change();
        RgbaImage out = frame(s, root);
        uint32_t middle = argb(out, 16, 16);
        uint32_t side = argb(out, 2, 16);
        // The sheet shows its image dimmed by the water's reflectance (about a tenth seen head-on,
        // changing with the waves over time).
        EXPECT_EQ(red(middle) > 8, step.middle) << step.name << ": " << std::hex << middle;
        // Neither the blue group nor a cleared pixel has any red, so a low threshold is enough to
        // detect the sheet while its brightness varies.
        EXPECT_EQ(red(side) > 8, step.side) << step.name << ": " << std::hex << side;
        if (!step.middle) {
            // The cut-out clears the blue beneath.
            EXPECT_EQ(middle, 0u) << step.name;
        }
        // This holds only for the narrower sheet. The sides must show the blue group unchanged, so
        // the uncovered part of the waver's picture has to be transparent and the earlier cut-out
        // must no longer clear anything.
        if (!step.side && step.middle) {
            EXPECT_TRUE(near(side, 0xFF0000FFu, 1)) << step.name << ": " << std::hex << side;
        }
    }
}

TEST_F(EffectsTest, WaverTargetFollowsTheViewportSize)
{
    ASSERT_TRUE(writePicture(picture("red.png"), 4, 4, solidRed));
    IRenderSession* s = session(32, 32);
    CRenderGroup* root = group(0, 0, 32, 32);
    CRenderViewport* view = viewport(root, 0, 0, 32, 32);
    CRenderViewport::tagWaver record = waverOf(picture("red.png"));
    view->setWaver(record);
    // The second size is not square, so a target with width and height swapped would fail. Both
    // sizes go through the same view, which makes the second round a check of resizing rather than
    // of first creation.
    const unsigned int sizes[][2] = {{32, 32}, {16, 24}};
    for (const auto& size : sizes) {
        view->setSize(size[0], size[1]);
        frame(s, root);
        // The cache data and its target are fetched again after each frame, since a change of size
        // may replace the target.
        CRenderViewportCacheData* data = dynamic_cast<CRenderViewportCacheData*>(view->getCacheData());
        ASSERT_NE(data, nullptr);
        ASSERT_NE(data->getWaverRenderer(), nullptr);
        const CTextureTarget* target = data->getWaverRenderer()->getRenderTarget();
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->getWidth(), size[0]);
        EXPECT_EQ(target->getHeight(), size[1]);
    }
}

TEST_F(EffectsTest, WaverHandsEveryWaveToItsProgram)
{
    ASSERT_TRUE(writePicture(picture("red.png"), 4, 4, solidRed));
    IRenderSession* s = session(32, 32);
    CRenderGroup* root = group(0, 0, 32, 32);
    CRenderViewport* view = viewport(root, 0, 0, 32, 32);
    CRenderViewport::tagWaver record = waverOf(picture("red.png"));
    view->setWaver(record);
    frame(s, root);
    CRenderViewportCacheData* data = dynamic_cast<CRenderViewportCacheData*>(view->getCacheData());
    ASSERT_NE(data, nullptr);
    const CRenderPass* pass = data->getWaverPass();
    ASSERT_NE(pass, nullptr);
    // Five waves: five frequencies, amplitudes and phases, and five (x, y) directions.
    const CRenderViewportCacheData::tagWaveStruct waves;
    // The expected values come from a default-constructed wave struct, so the test follows its
    // defaults instead of repeating them. Directions are stored as pairs, so five of them make 10
    // floats.
    const struct {
        const char* name;
        unsigned int scalars;
        const float* values;
    } arrays[] = {{CProgramFactory::UNI_EFFECT_WAVE_FREQ, 5, waves.fFreq},
                  {CProgramFactory::UNI_EFFECT_WAVE_AMP, 5, waves.fAmp},
                  {CProgramFactory::UNI_EFFECT_WAVE_PHASE, 5, waves.fPhase},
                  {CProgramFactory::UNI_EFFECT_WAVE_DIR, 10, waves.vDir}};
    for (const auto& a : arrays) {
        const CRenderPass::tagUniformValue* value = pass->findUniform(a.name);
        ASSERT_NE(value, nullptr) << a.name;
        // The count is asserted before the loop because the loop indexes the uniform's floats up
        // to that count.
        ASSERT_EQ(value->value.getCount(), a.scalars) << a.name;
        for (unsigned int i = 0; i < a.scalars; ++i) {
            EXPECT_FLOAT_EQ(value->value.getFloatArray()[i], a.values[i]) << a.name << " " << i;
        }
    }
}

TEST_F(EffectsTest, WaverRendersOffScreenBeforeTheTargetThatShowsIt)
{
    ASSERT_TRUE(writePicture(picture("red.png"), 4, 4, solidRed));
    IRenderSession* s = session(32, 32);
    CRenderGroup* root = group(0, 0, 32, 32);
    CRenderViewport* waver = make<CRenderViewport>();
    waver->setPosition(0, 0);
    waver->setSize(32, 32);
    CRenderViewport::tagWaver record = waverOf(picture("red.png"));
    waver->setWaver(record);
    root->addChild(waver);
    // A single frame is drawn on purpose: the sheet can show in it only if its off-screen target
    // was rendered before the session's own target sampled it.
    RgbaImage out = frame(s, root);
    CRenderViewportCacheData* data = dynamic_cast<CRenderViewportCacheData*>(waver->getCacheData());
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->getWaverRenderer(), nullptr);
    // The off-screen renderer holds the sheet and nothing else.
    EXPECT_EQ(data->getWaverRenderer()->getRenderObjectSize(), 1u);
    // The sheet fills the middle of the view with the image, dimmed by the water's reflectance.
    uint32_t middle = argb(out, 16, 16);
    EXPECT_GT((middle >> 16) & 0xFF, 8u) << std::hex << middle;
    // There is no group beneath in this test and the picture is pure red, so any green or blue
    // would have come from somewhere else.
    EXPECT_EQ(middle & 0xFFFF, 0u) << std::hex << middle;
}

} // namespace
