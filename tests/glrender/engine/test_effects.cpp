// Effects and viewports on the GPU, read back after endDraw: the arc progress bar up to its value,
// the image blend's order and alphas, an effect whose type changes, the transparent cut-out, a copy
// viewport on the screen and viewports without content.
#include "tests/glrender/engine/GLEngineFixture.h"

#include <cstdlib>

#include "glrender/CEffectCacheData.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

bool near(uint32_t actual, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        int a = int((actual >> shift) & 0xFF);
        int e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            return false;
        }
    }
    return true;
}

uint32_t solidRed(unsigned int, unsigned int)
{
    return 0xFFFF0000u;
}

uint32_t solidBlue(unsigned int, unsigned int)
{
    return 0xFF0000FFu;
}

class EffectsTest : public GLEngineTest {
protected:
    CRenderEffect* effect(CRenderGroup* parent, int x, int y, unsigned int w, unsigned int h)
    {
        CRenderEffect* e = make<CRenderEffect>();
        e->setPosition(x, y);
        e->setSize(w, h);
        parent->addChild(e);
        return e;
    }
};

TEST_F(EffectsTest, ArcProgressBarIsColouredUpToItsValue)
{
    IRenderSession* s = session(40, 40);
    CRenderGroup* root = group(0, 0, 40, 40);
    CRenderEffect* bar = effect(root, 4, 4, 32, 32);
    // A half ring from 9 o'clock over the top to 3 o'clock, radius 14, 4 thick, about (16, 16).
    CRenderEffect::tagArcProgressBar arc;
    arc.iCenterX = 16;
    arc.iCenterY = 16;
    arc.uiRadius = 14;
    arc.uiThickness = 4;
    arc.fStartAngle = 180.0f;
    arc.fEndAngle = 360.0f;
    arc.iMinimum = 0;
    arc.iMaximum = 100;
    arc.bClockwise = true;
    arc.iValue = 50;
    arc.uiBarColor = 0xFF00FF00;
    bar->setArcProgressBar(arc);
    RgbaImage half = frame(s, root);
    // Left end (x 4 + 16 - 12, y 20): coloured; top (20, 4 + 4): the value's edge; right end: not.
    EXPECT_TRUE(near(argb(half, 8, 19), 0xFF00FF00u, 2)) << std::hex << argb(half, 8, 19);
    EXPECT_TRUE(near(argb(half, 14, 7), 0xFF00FF00u, 2)) << std::hex << argb(half, 14, 7);
    EXPECT_EQ(argb(half, 31, 19), 0u);
    EXPECT_EQ(argb(half, 20, 20), 0u);

    arc.iValue = 100;
    bar->setArcProgressBar(arc);
    RgbaImage full = frame(s, root);
    EXPECT_TRUE(near(argb(full, 31, 19), 0xFF00FF00u, 2)) << std::hex << argb(full, 31, 19);
}

TEST_F(EffectsTest, ImageBlendDrawsTheSecondImageThenTheFirstAtTheirAlphas)
{
    ASSERT_TRUE(writePicture(picture("red.png"), 4, 4, solidRed));
    ASSERT_TRUE(writePicture(picture("blue.png"), 4, 4, solidBlue));
    IRenderSession* s = session(8, 8);
    CRenderGroup* root = group(0, 0, 8, 8);
    CRenderEffect* blend = effect(root, 0, 0, 8, 8);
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
    ripple.uiBackgroundColor = 0xFF0000FF;
    ripple.uiRippleColor = 0xFF0000FF;
    e->setColorRipple(ripple);
    frame(s, root);
    CRenderEffectCacheData* data = dynamic_cast<CRenderEffectCacheData*>(e->getCacheData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getRenderObjects().getCount(), 1u);

    CRenderEffect::tagImageBlend record;
    record.first.strName = String::convertFromMBCS(picture("red.png").c_str());
    record.second.strName = String::convertFromMBCS(picture("red.png").c_str());
    e->setImageBlend(record);
    RgbaImage out = frame(s, root);
    EXPECT_EQ(data->getRenderObjects().getCount(), 2u);
    EXPECT_TRUE(near(argb(out, 4, 4), 0xFFFF0000u, 2)) << std::hex << argb(out, 4, 4);

    e->clearContent();
    RgbaImage none = frame(s, root);
    EXPECT_EQ(argb(none, 4, 4), 0u);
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
    CRenderViewportCacheData probe;
    EXPECT_FALSE(probe.isEmpty(copy));
    EXPECT_TRUE(probe.isEmpty(none));
}

TEST_F(EffectsTest, WaverRendersOffScreenBeforeTheTargetThatShowsIt)
{
    ASSERT_TRUE(writePicture(picture("red.png"), 4, 4, solidRed));
    IRenderSession* s = session(32, 32);
    CRenderGroup* root = group(0, 0, 32, 32);
    CRenderViewport* waver = make<CRenderViewport>();
    waver->setPosition(0, 0);
    waver->setSize(32, 32);
    CRenderViewport::tagWaver record;
    record.strImageName = String::convertFromMBCS(picture("red.png").c_str());
    record.uiColumns = 16;
    record.uiRows = 16;
    record.uiWidth = 40;
    record.uiHeight = 40;
    waver->setWaver(record);
    root->addChild(waver);
    RgbaImage out = frame(s, root);
    CRenderViewportCacheData* data = dynamic_cast<CRenderViewportCacheData*>(waver->getCacheData());
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->getWaverRenderer(), nullptr);
    EXPECT_EQ(data->getWaverRenderer()->getRenderObjectSize(), 1u);
    // The sheet fills the middle of the view with the image.
    uint32_t middle = argb(out, 16, 16);
    EXPECT_GT((middle >> 16) & 0xFF, 64u) << std::hex << middle;
    EXPECT_EQ(middle & 0xFFFF, 0u) << std::hex << middle;
}

} // namespace
