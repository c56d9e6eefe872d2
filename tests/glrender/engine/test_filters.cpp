// Groups drawn off screen and run through their filters, read back after endDraw: mask, rectangle
// anti-aliasing, reflection with and without its gradient, glass with its overlay, colour ripple,
// two filters in a row; scale and rotation of the result; which records make no filter object;
// the switches that keep a group's picture, and a group whose children all go.
#include "tests/glrender/engine/GLEngineFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "glrender/CFilters.h"
#include "glrender/CItemCacheData.h"
#include "platform/framework/base/CLog.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

const uint32_t kRed = 0xFFFF0000u;
const uint32_t kBlue = 0xFF0000FFu;
const uint32_t kHalfBlue = 0x800000FFu;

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

unsigned int alpha(uint32_t argb)
{
    return argb >> 24;
}

// A colour with channels from 0 to 1, for the expected values of the programs' formulas.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
    Rgba() = default;
    Rgba(double r_, double g_, double b_, double a_) : r(r_), g(g_), b(b_), a(a_) {}
    explicit Rgba(uint32_t argb)
        : r(((argb >> 16) & 0xFF) / 255.0), g(((argb >> 8) & 0xFF) / 255.0), b((argb & 0xFF) / 255.0),
          a((argb >> 24) / 255.0)
    {
    }
    Rgba operator*(double f) const { return Rgba(r * f, g * f, b * f, a * f); }
    Rgba operator+(const Rgba& o) const { return Rgba(r + o.r, g + o.g, b + o.b, a + o.a); }
    Rgba premultiplied() const { return Rgba(r * a, g * a, b * a, a); }
    // Stored in an 8-bit target.
    uint32_t argb() const
    {
        auto channel = [](double v) { return uint32_t(std::lround(std::min(1.0, std::max(0.0, v)) * 255.0)); };
        return (channel(a) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
    }
};

// What a filter pass that blends by its source alpha leaves in its cleared target when its program
// gives c: colour and alpha both times c's alpha.
Rgba blendedOverClear(const Rgba& c)
{
    return Rgba(c.r * c.a, c.g * c.a, c.b * c.a, c.a * c.a);
}

// A picture as a target holds it, top row first, sampled as the GPU's linear filter does.
struct Picture {
    unsigned int w = 0, h = 0;
    std::vector<Rgba> pixels;
    Picture(unsigned int w_, unsigned int h_) : w(w_), h(h_), pixels(size_t(w_) * h_) {}
    Rgba& at(unsigned int x, unsigned int y) { return pixels[size_t(y) * w + x]; }
    // Clamped to the edge.
    Rgba edge(int x, int y) const
    {
        x = std::min(std::max(x, 0), int(w) - 1);
        y = std::min(std::max(y, 0), int(h) - 1);
        return pixels[size_t(y) * w + size_t(x)];
    }
    // (s, v) with v from the top edge; a vertical flip does not change the weights.
    Rgba sample(double s, double v) const
    {
        double fx = s * w - 0.5;
        double fy = v * h - 0.5;
        int x0 = int(std::floor(fx));
        int y0 = int(std::floor(fy));
        double ax = fx - x0;
        double ay = fy - y0;
        return edge(x0, y0) * ((1 - ax) * (1 - ay)) + edge(x0 + 1, y0) * (ax * (1 - ay)) +
               edge(x0, y0 + 1) * ((1 - ax) * ay) + edge(x0 + 1, y0 + 1) * (ax * ay);
    }
};

// One blur pass drawn over all of a w x h target from src, nine taps (ds, dv) apart, stored in
// 8 bits; the vertical pass blends by its source alpha.
Picture blurPass(const Picture& src, unsigned int w, unsigned int h, double ds, double dv, bool blendsBySourceAlpha)
{
    const double weights[9] = {0.05, 0.09, 0.12, 0.15, 0.16, 0.15, 0.12, 0.09, 0.05};
    Picture out(w, h);
    for (unsigned int y = 0; y < h; ++y) {
        for (unsigned int x = 0; x < w; ++x) {
            double s = (x + 0.5) / w;
            double v = (y + 0.5) / h;
            Rgba q = src.sample(s, v);
            Rgba c = q;
            if (q.a > 0.005) {
                Rgba sum;
                for (int k = -4; k <= 4; ++k) {
                    sum = sum + src.sample(s + k * ds, v + k * dv) * weights[k + 4];
                }
                c = Rgba(sum.r, sum.g, sum.b, q.a);
            }
            out.at(x, y) = Rgba((blendsBySourceAlpha ? blendedOverClear(c) : c).argb());
        }
    }
    return out;
}

// Left half opaque green, right half clear.
uint32_t leftGreen(unsigned int x, unsigned int)
{
    return x < 4 ? 0xFF00FF00u : 0x0000FF00u;
}

class FiltersTest : public GLEngineTest {
protected:
    // A w x h group at (x, y) under root: top half red, bottom half blue.
    CRenderGroup* twoTone(CRenderGroup* root, int x, int y, unsigned int w, unsigned int h)
    {
        CRenderGroup* g = group(x, y, w, h, root);
        group(0, 0, w, h / 2, g)->setBackgroundColor(kRed);
        group(0, int(h / 2), w, h - h / 2, g)->setBackgroundColor(kBlue);
        return g;
    }
    CRenderGroupCacheData* dataOf(CRenderGroup* g) { return dynamic_cast<CRenderGroupCacheData*>(g->getCacheData()); }
    // A w x h group at (x, y) whose picture is symmetric in neither axis: the two rightmost columns
    // clear, the rest opaque red above the middle row and the colour bottom (straight) below it.
    CRenderGroup* unevenGroup(CRenderGroup* root, int x, int y, unsigned int w, unsigned int h,
                              uint32_t bottom = kHalfBlue)
    {
        CRenderGroup* g = group(x, y, w, h, root);
        group(0, 0, w - 2, h / 2, g)->setBackgroundColor(kRed);
        group(0, int(h / 2), w - 2, h - h / 2, g)->setBackgroundColor(bottom);
        return g;
    }
    // The pixel (x, y) of that picture as the group's pass holds it (premultiplied).
    static uint32_t unevenPixel(unsigned int x, unsigned int y, unsigned int w, unsigned int h,
                                uint32_t bottom = kHalfBlue)
    {
        if (x >= w - 2) {
            return 0;
        }
        return y < h / 2 ? kRed : Rgba(bottom).premultiplied().argb();
    }
    // Every pixel of the w x h box at (x0, y0) of a frame against expected(x, y) in box
    // coordinates, each channel within one step of the GPU's rounding.
    void expectPicture(const RgbaImage& out, unsigned int x0, unsigned int y0, unsigned int w, unsigned int h,
                       const std::function<uint32_t(unsigned int, unsigned int)>& expected, const std::string& name = "")
    {
        unsigned int wrong = 0;
        for (unsigned int y = 0; y < h; ++y) {
            for (unsigned int x = 0; x < w; ++x) {
                uint32_t actual = argb(out, x0 + x, y0 + y);
                uint32_t want = expected(x, y);
                if (!near(actual, want, 1) && ++wrong <= 4) {
                    ADD_FAILURE() << name << " pixel " << x << "," << y << ": " << std::hex << actual << " instead of "
                                  << want;
                }
            }
        }
        EXPECT_EQ(wrong, 0u) << name;
    }
};

// Mask alpha that differs at every pixel of a picture up to 10 x 11, so a flip or a transposition
// shows.
uint8_t maskAlpha(unsigned int x, unsigned int y)
{
    return uint8_t(15 + 20 * x + 6 * y);
}

uint32_t gradedMask(unsigned int x, unsigned int y)
{
    // The colour is not read; only the alpha cuts.
    return (uint32_t(maskAlpha(x, y)) << 24) | 0x123456u;
}

TEST_F(FiltersTest, MaskCutsTheGroupByTheMaskImage)
{
    const unsigned int w = 10;
    const unsigned int h = 6;
    ASSERT_TRUE(writePicture(picture("mask.png"), w, h, gradedMask));
    IRenderSession* s = session(16, 12);
    CRenderGroup* root = group(0, 0, 16, 12);
    CRenderGroup* g = unevenGroup(root, 3, 2, w, h);
    CRenderFltMask* mask = make<CRenderFltMask>();
    mask->setImage(String::convertFromMBCS(picture("mask.png").c_str()), -1);
    g->addFilter(mask);
    RgbaImage out = frame(s, root);
    // The picture's colour with the mask's alpha, where the picture is not clear.
    expectPicture(out, 3, 2, w, h, [&](unsigned int x, unsigned int y) {
        Rgba t(unevenPixel(x, y, w, h));
        return blendedOverClear(Rgba(t.r, t.g, t.b, t.a == 0 ? 0.0 : maskAlpha(x, y) / 255.0)).argb();
    });
}

TEST_F(FiltersTest, RecordsThatMakeNoFilterLeaveTheGroupUnfiltered)
{
    struct tagOddFilter : CRenderBaseFilter {
        tagOddFilter() : CRenderBaseFilter(7) {}
    };
    IRenderSession* s = session(16, 16);
    CRenderGroup* root = group(0, 0, 16, 16);
    CRenderGroup* g = twoTone(root, 4, 4, 8, 8);
    CRenderFltMask* missing = make<CRenderFltMask>();
    missing->setImage(L"/nonexistent/mask.png", -1);
    CRenderFltRectAntiAliasing* noMargin = make<CRenderFltRectAntiAliasing>();
    CRenderFltReflection* noHeight = make<CRenderFltReflection>();
    tagOddFilter* odd = make<tagOddFilter>();
    g->addFilter(missing);
    g->addFilter(noMargin);
    g->addFilter(noHeight);
    g->addFilter(odd);
    CLog::startCapture();
    CLog::ELevel level = CLog::getLevel();
    CLog::setLevel(CLog::LEVEL_DEBUG);
    RgbaImage out = frame(s, root);
    CLog::setLevel(level);
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    ASSERT_NE(dataOf(g), nullptr);
    EXPECT_EQ(dataOf(g)->getFilterCount(), 0u);
    EXPECT_TRUE(near(argb(out, 5, 5), kRed, 2));
    EXPECT_TRUE(near(argb(out, 10, 10), kBlue, 2));
    unsigned int maskWarnings = 0;
    std::vector<std::wstring> errors;
    for (const CLog::tagEntry& line : lines) {
        maskWarnings += line.text == L"CFilterMask::fromRenderFilter: Mask image is unavailable." ? 1 : 0;
        if (line.text.find(L"generateFilter") != std::wstring::npos) {
            errors.push_back(line.text);
        }
    }
    EXPECT_EQ(maskWarnings, 1u);
    // The mask, the margin of 0 and the height of 0 are logged; the unknown type is not.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], L"CRenderGroupCacheData::generateFilter: 2 filter error. index = 0.");
    EXPECT_EQ(errors[1], L"CRenderGroupCacheData::generateFilter: 3 filter error. index = 1.");
    EXPECT_EQ(errors[2], L"CRenderGroupCacheData::generateFilter: 4 filter error. index = 2.");
}

TEST_F(FiltersTest, RectAntiAliasingFadesTheMarginRows)
{
    struct {
        unsigned int w, h, margin;
    } cases[] = {
        {10, 6, 2},  // wider than high
        {6, 10, 4},  // higher than wide
        {12, 5, 1},
    };
    for (const auto& c : cases) {
        IRenderSession* s = session(16, 16);
        CRenderGroup* root = group(0, 0, 16, 16);
        CRenderGroup* g = unevenGroup(root, 3, 2, c.w, c.h);
        CRenderFltRectAntiAliasing* aa = make<CRenderFltRectAntiAliasing>();
        aa->setMargin(c.margin);
        g->addFilter(aa);
        RgbaImage out = frame(s, root);
        // The rows' alphas fade over the margin at the top and at the bottom; the colour stays.
        expectPicture(out, 3, 2, c.w, c.h, [&](unsigned int x, unsigned int y) {
            Rgba p(unevenPixel(x, y, c.w, c.h));
            double m = double(c.margin) / c.h;
            double t = 1.0 - (y + 0.5) / c.h;
            if (t < m) {
                p.a = p.a / m * t;
            } else if (t > 1.0 - m) {
                p.a = p.a / m * (1.0 - t);
            }
            return blendedOverClear(p).argb();
        }, std::to_string(c.w) + "x" + std::to_string(c.h) + " margin " + std::to_string(c.margin));
    }
}

TEST_F(FiltersTest, ReflectionMirrorsTheBottomRowsBelowTheGap)
{
    IRenderSession* s = session(16, 24);
    CRenderGroup* root = group(0, 0, 16, 24);
    CRenderGroup* g = twoTone(root, 4, 2, 8, 8);
    CRenderFltReflection* reflection = make<CRenderFltReflection>();
    reflection->setReflectionHeight(6);
    reflection->setGap(2);
    g->addFilter(reflection);
    RgbaImage out = frame(s, root);
    // The group upright, the gap clear, then its rows from the bottom up: four blue, two red.
    EXPECT_TRUE(near(argb(out, 6, 2), kRed, 2)) << std::hex << argb(out, 6, 2);
    EXPECT_TRUE(near(argb(out, 6, 9), kBlue, 2));
    EXPECT_EQ(argb(out, 6, 10), 0u);
    EXPECT_EQ(argb(out, 6, 11), 0u);
    EXPECT_TRUE(near(argb(out, 6, 12), kBlue, 2)) << std::hex << argb(out, 6, 12);
    EXPECT_TRUE(near(argb(out, 6, 15), kBlue, 2)) << std::hex << argb(out, 6, 15);
    EXPECT_TRUE(near(argb(out, 6, 16), kRed, 2)) << std::hex << argb(out, 6, 16);
    EXPECT_TRUE(near(argb(out, 6, 17), kRed, 2)) << std::hex << argb(out, 6, 17);
    EXPECT_EQ(argb(out, 6, 18), 0u);
}

// Green whose alpha differs at every pixel of a 10 x 4 picture.
uint32_t gradedGreen(unsigned int x, unsigned int y)
{
    return (uint32_t(30 + 20 * x + 9 * y) << 24) | 0x00FF00u;
}

TEST_F(FiltersTest, ReflectionGradientFadesTheStrip)
{
    const unsigned int w = 10;
    const unsigned int h = 6;
    const unsigned int height = 4;
    const unsigned int gap = 2;
    ASSERT_TRUE(writePicture(picture("gradient.png"), w, height, gradedGreen));
    enum EGradient { NONE, PROGRAM, PICTURE };
    const struct {
        const char* name;
        EGradient gradient;
    } cases[] = {
        {"no gradient", NONE},
        // The program takes the strip's alpha from the gradient stretched over it.
        {"program", PROGRAM},
        // Else the gradient picture is drawn over the strip.
        {"picture over the strip", PICTURE},
    };
    for (const auto& c : cases) {
        IRenderSession* s = session(16, 16);
        CRenderGroup* root = group(0, 0, 16, 16);
        CRenderGroup* g = unevenGroup(root, 3, 2, w, h, kBlue);
        CRenderFltReflection* reflection = make<CRenderFltReflection>();
        reflection->setReflectionHeight(height);
        reflection->setGap(gap);
        if (c.gradient != NONE) {
            reflection->setImage(String::convertFromMBCS(picture("gradient.png").c_str()), -1);
        }
        reflection->setProgram(c.gradient == PROGRAM);
        g->addFilter(reflection);
        RgbaImage out = frame(s, root);
        // The group upright, the gap clear, the strip its rows from the bottom up, nothing below.
        expectPicture(out, 3, 2, w, h + gap + height + 1, [&](unsigned int x, unsigned int y) {
            if (y < h) {
                return unevenPixel(x, y, w, h, kBlue);
            }
            if (y < h + gap || y >= h + gap + height) {
                return 0u;
            }
            unsigned int row = y - h - gap;
            Rgba strip(unevenPixel(x, h - 1 - row, w, h, kBlue));
            Rgba fade(gradedGreen(x, row));
            if (c.gradient == PROGRAM) {
                return blendedOverClear(Rgba(strip.r, strip.g, strip.b, fade.a)).argb();
            }
            if (c.gradient == PICTURE) {
                return (fade.premultiplied() + strip * (1.0 - fade.a)).argb();
            }
            return strip.argb();
        }, c.name);
    }
}

TEST_F(FiltersTest, ReflectionThenMaskCoversTheGroupAndItsReflection)
{
    const unsigned int w = 10;
    const unsigned int h = 6;
    const unsigned int height = 4;
    const unsigned int gap = 1;
    // The mask has the size of the reflection's output.
    ASSERT_TRUE(writePicture(picture("mask.png"), w, h + gap + height, gradedMask));
    IRenderSession* s = session(16, 16);
    CRenderGroup* root = group(0, 0, 16, 16);
    CRenderGroup* g = unevenGroup(root, 4, 2, w, h, kBlue);
    CRenderFltReflection* reflection = make<CRenderFltReflection>();
    reflection->setReflectionHeight(height);
    reflection->setGap(gap);
    CRenderFltMask* mask = make<CRenderFltMask>();
    mask->setImage(String::convertFromMBCS(picture("mask.png").c_str()), -1);
    g->addFilter(reflection);
    g->addFilter(mask);
    RgbaImage out = frame(s, root);
    expectPicture(out, 4, 2, w, h + gap + height, [&](unsigned int x, unsigned int y) {
        uint32_t reflected = 0;
        if (y < h) {
            reflected = unevenPixel(x, y, w, h, kBlue);
        } else if (y >= h + gap) {
            reflected = unevenPixel(x, h - 1 - (y - h - gap), w, h, kBlue);
        }
        Rgba r(reflected);
        return blendedOverClear(Rgba(r.r, r.g, r.b, r.a == 0 ? 0.0 : maskAlpha(x, y) / 255.0)).argb();
    });
}

TEST_F(FiltersTest, GlassBlursAcrossTheSeamAtHalfWidth)
{
    IRenderSession* s = session(24, 16);
    CRenderGroup* root = group(0, 0, 24, 16);
    // Odd width: the half-size renderer is 7 wide.
    CRenderGroup* g = group(2, 2, 15, 8, root);
    group(0, 0, 7, 8, g)->setBackgroundColor(kRed);
    group(7, 0, 8, 8, g)->setBackgroundColor(kBlue);
    CRenderFltGlass* glass = make<CRenderFltGlass>();
    glass->setBlurStrength(20);
    g->addFilter(glass);
    RgbaImage out = frame(s, root);
    ASSERT_NE(dataOf(g), nullptr);
    ASSERT_EQ(dataOf(g)->getFilterCount(), 1u);
    CFilterGlass* filter = dynamic_cast<CFilterGlass*>(dataOf(g)->getFilter(0));
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->getHalfRenderer(), nullptr);
    ASSERT_NE(filter->getHalfRenderer()->getRenderTarget(), nullptr);
    EXPECT_EQ(filter->getHalfRenderer()->getRenderTarget()->getWidth(), 7u);
    EXPECT_EQ(filter->getHalfRenderer()->getRenderTarget()->getHeight(), 4u);
    // At the seam both colours mix; the group stays opaque and in its box.
    uint32_t seam = argb(out, 9, 5);
    EXPECT_GT((seam >> 16) & 0xFF, 20u) << std::hex << seam;
    EXPECT_GT(seam & 0xFF, 20u) << std::hex << seam;
    EXPECT_EQ(alpha(seam), 255u);
    EXPECT_EQ(argb(out, 20, 5), 0u);
}

TEST_F(FiltersTest, GlassBlursAcrossAtHalfSizeThenDownAtFullSize)
{
    const unsigned int w = 16;
    const unsigned int h = 8;
    IRenderSession* s = session(24, 16);
    CRenderGroup* root = group(0, 0, 24, 16);
    CRenderGroup* g = unevenGroup(root, 3, 2, w, h, kBlue);
    CRenderFltGlass* glass = make<CRenderFltGlass>();
    // A blur of 2: taps two pixels apart across the group, one pixel of the half size down.
    glass->setBlurStrength(10);
    g->addFilter(glass);
    RgbaImage out = frame(s, root);
    Picture source(w, h);
    for (unsigned int y = 0; y < h; ++y) {
        for (unsigned int x = 0; x < w; ++x) {
            source.at(x, y) = Rgba(unevenPixel(x, y, w, h, kBlue));
        }
    }
    const double blur = 10 * 0.2;
    Picture across = blurPass(source, w / 2, h / 2, blur / w, 0.0, false);
    Picture down = blurPass(across, w, h, 0.0, blur / h, true);
    expectPicture(out, 3, 2, w, h, [&](unsigned int x, unsigned int y) { return down.at(x, y).argb(); });
}

TEST_F(FiltersTest, GlassOverlayLiesOverTheBlurredPicture)
{
    ASSERT_TRUE(writePicture(picture("overlay.png"), 8, 8, leftGreen));
    IRenderSession* s = session(16, 16);
    CRenderGroup* root = group(0, 0, 16, 16);
    CRenderGroup* g = twoTone(root, 4, 4, 8, 8);
    CRenderFltGlass* glass = make<CRenderFltGlass>();
    glass->setBlurStrength(10);
    glass->setImage(String::convertFromMBCS(picture("overlay.png").c_str()), -1);
    g->addFilter(glass);
    RgbaImage out = frame(s, root);
    EXPECT_TRUE(near(argb(out, 5, 5), 0xFF00FF00u, 2)) << std::hex << argb(out, 5, 5);
    EXPECT_TRUE(near(argb(out, 5, 10), 0xFF00FF00u, 2)) << std::hex << argb(out, 5, 10);
    // Where the overlay is clear, the blurred group: red above, blue below.
    uint32_t top = argb(out, 10, 5);
    uint32_t bottom = argb(out, 10, 10);
    EXPECT_GT((top >> 16) & 0xFF, 128u) << std::hex << top;
    EXPECT_EQ((top >> 8) & 0xFF, 0u) << std::hex << top;
    EXPECT_GT(bottom & 0xFF, 128u) << std::hex << bottom;
    EXPECT_EQ((bottom >> 8) & 0xFF, 0u) << std::hex << bottom;
}

TEST_F(FiltersTest, ColourRippleOnPaintsItsCircleAndOffLeavesTheGroup)
{
    IRenderSession* s = session(24, 24);
    CRenderGroup* root = group(0, 0, 24, 24);
    CRenderGroup* g = group(0, 0, 20, 20, root);
    group(0, 0, 20, 20, g)->setBackgroundColor(kBlue);
    CRenderFltColorRipple* ripple = make<CRenderFltColorRipple>();
    ripple->setColor(0xFF00FF00);
    ripple->setRadius(4);
    ripple->setTouchPoint(CPoint(5, 5));
    g->addFilter(ripple);

    RgbaImage off = frame(s, root);
    EXPECT_TRUE(near(argb(off, 5, 5), kBlue, 2)) << std::hex << argb(off, 5, 5);

    ripple->setOn(true);
    RgbaImage on = frame(s, root);
    EXPECT_TRUE(near(argb(on, 5, 5), 0xFF00FF00u, 2)) << std::hex << argb(on, 5, 5);
    EXPECT_TRUE(near(argb(on, 15, 15), kBlue, 2)) << std::hex << argb(on, 15, 15);
}

TEST_F(FiltersTest, ColourRippleLaysItsColourOverTheCircle)
{
    const unsigned int w = 20;
    const unsigned int h = 12;
    const struct {
        const char* name;
        uint32_t colour;
        int x, y;
        unsigned int radius;
    } cases[] = {
        // Over both colours and the clear columns.
        {"half yellow", 0x80FFFF00u, 15, 4, 4},
        // A clear colour shows the picture only within the circle.
        {"clear colour", 0x00000000u, 5, 7, 3},
    };
    for (const auto& c : cases) {
        IRenderSession* s = session(24, 18);
        CRenderGroup* root = group(0, 0, 24, 18);
        CRenderGroup* g = unevenGroup(root, 2, 3, w, h, kBlue);
        CRenderFltColorRipple* ripple = make<CRenderFltColorRipple>();
        ripple->setOn(true);
        ripple->setColor(c.colour);
        ripple->setRadius(c.radius);
        ripple->setTouchPoint(CPoint(c.x, c.y));
        g->addFilter(ripple);
        RgbaImage out = frame(s, root);
        expectPicture(out, 2, 3, w, h, [&](unsigned int x, unsigned int y) {
            Rgba t(unevenPixel(x, y, w, h, kBlue));
            // The pixel's place as the program sees it, over a width and height one less.
            double px = (x + 0.5) / w * (w - 1);
            double py = (y + 0.5) / h * (h - 1);
            double inside = std::hypot(px - c.x, py - c.y) <= c.radius ? 1.0 : 0.0;
            Rgba colour(c.colour);
            if (colour.a <= 0.001) {
                t.a *= inside;
                return t.premultiplied().argb();
            }
            colour.a *= inside;
            Rgba b = t.premultiplied();
            Rgba o = colour.premultiplied();
            return Rgba(b.r * (1 - o.a) + o.r, b.g * (1 - o.a) + o.g, b.b * (1 - o.a) + o.b, b.a).argb();
        }, c.name);
    }
}

TEST_F(FiltersTest, EmptyGroupMakesNoFilterObject)
{
    IRenderSession* s = session(16, 16);
    CRenderGroup* root = group(0, 0, 16, 16);
    CRenderGroup* g = group(4, 4, 8, 8, root);
    // A child that draws nothing (a text without text has no objects).
    group(0, 0, 8, 8, g);
    CRenderFltGlass* glass = make<CRenderFltGlass>();
    g->addFilter(glass);
    frame(s, root);
    ASSERT_NE(dataOf(g), nullptr);
    EXPECT_EQ(dataOf(g)->getFilterCount(), 0u);
    // An effect child keeps it from counting as empty.
    CRenderEffect* effect = make<CRenderEffect>();
    effect->setSize(4, 4);
    g->addChild(effect);
    EXPECT_FALSE(CRenderGroupCacheData::checkRenderGroupIsEmpty(g));
}

struct tagTransformCase {
    const char* name;
    float scale;
    float angle;
    // Probes of a 4 x 4 group at (6, 6) with its pivot at its centre, in a 16 x 16 frame.
    struct {
        unsigned int x, y;
        bool red;
    } probes[4];
};

TEST_F(FiltersTest, GroupScaleAndRotationTurnTheResultAboutThePivot)
{
    const float pi = 3.14159265f;
    const tagTransformCase cases[] = {
        // twice the size: 4..11
        {"scale 2", 2.0f, 0.0f, {{4, 4, true}, {11, 11, true}, {3, 8, false}, {12, 8, false}}},
        // half the size: 7..8
        {"scale 0.5", 0.5f, 0.0f, {{7, 7, true}, {8, 8, true}, {6, 6, false}, {9, 9, false}}},
        // a half turn moves the red left half (x 6..7) to the right half (x 8..9)
        {"half turn", 1.0f, pi, {{8, 6, true}, {9, 9, true}, {6, 6, false}, {7, 9, false}}},
    };
    IRenderSession* s = session(16, 16);
    for (const tagTransformCase& c : cases) {
        CRenderGroup* root = group(0, 0, 16, 16);
        CRenderGroup* outer = group(0, 0, 16, 16, root);
        CRenderGroup* g = group(6, 6, 4, 4, outer);
        // Turned groups show a red left half, scaled ones are all red.
        group(0, 0, c.angle != 0.0f ? 2 : 4, 4, g)->setBackgroundColor(kRed);
        g->setPivotOffset(2, 2);
        g->setScale(c.scale, c.scale);
        g->setRotation(c.angle, CRenderGroup::AXIS_Z);
        RgbaImage out = frame(s, root);
        for (const auto& p : c.probes) {
            uint32_t pixel = argb(out, p.x, p.y);
            if (p.red) {
                EXPECT_TRUE(near(pixel, kRed, 8)) << c.name << " at " << p.x << "," << p.y << ": " << std::hex << pixel;
            } else {
                EXPECT_EQ(pixel, 0u) << c.name << " at " << p.x << "," << p.y;
            }
        }
    }
}

TEST_F(FiltersTest, FilteredGroupIsReusedUntilAFilterRecordChanges)
{
    IRenderSession* s = session(16, 16);
    CRenderGroup* root = group(0, 0, 16, 16);
    CRenderGroup* g = twoTone(root, 4, 4, 8, 8);
    g->setCacheRequest(true);
    g->setCache(true);
    CRenderFltRectAntiAliasing* aa = make<CRenderFltRectAntiAliasing>();
    aa->setMargin(2);
    g->addFilter(aa);
    frame(s, root);
    frame(s, root);
    ASSERT_NE(dataOf(g), nullptr);
    EXPECT_TRUE(dataOf(g)->canUseCacheData());
    aa->setMargin(3);
    EXPECT_FALSE(dataOf(g)->canUseCacheData());
    RgbaImage out = frame(s, root);
    EXPECT_TRUE(dataOf(g)->canUseCacheData());
    EXPECT_TRUE(near(argb(out, 6, 8), kBlue, 2));
}

TEST_F(FiltersTest, SwitchesDecideWhetherAChangedChildIsDrawnAgain)
{
    struct {
        const char* name;
        void (*set)(CRenderGroup*);
        uint32_t shown;  // after the child turned from red to blue
    } cases[] = {
        {"keep result", [](CRenderGroup* g) { g->setKeepResult(true); }, kRed},
        {"keep content", [](CRenderGroup* g) { g->setKeepContent(true); }, kRed},
        {"cache", [](CRenderGroup* g) { g->setCacheRequest(true); g->setCache(true); }, kBlue},
    };
    for (const auto& c : cases) {
        IRenderSession* s = session(16, 16);
        CRenderGroup* root = group(0, 0, 16, 16);
        CRenderGroup* g = group(4, 4, 8, 8, root);
        c.set(g);
        CRenderGroup* child = group(0, 0, 8, 8, g);
        child->setBackgroundColor(kRed);
        RgbaImage first = frame(s, root);
        EXPECT_TRUE(near(argb(first, 8, 8), kRed, 2)) << c.name;
        RgbaImage again = frame(s, root);
        EXPECT_TRUE(near(argb(again, 8, 8), kRed, 2)) << c.name;
        child->setBackgroundColor(kBlue);
        RgbaImage changed = frame(s, root);
        EXPECT_TRUE(near(argb(changed, 8, 8), c.shown, 2)) << c.name << ": " << std::hex << argb(changed, 8, 8);
    }
}

TEST_F(FiltersTest, GroupWhoseChildrenAllGoShowsNothing)
{
    struct {
        const char* name;
        std::function<void(CRenderGroup*)> set;
    } cases[] = {
        {"half transparent", [](CRenderGroup* g) { g->setOpacity(128); }},
        // Drawn again for the change, then shown from its cache.
        {"cached, with a glass",
         [this](CRenderGroup* g) {
             g->setCacheRequest(true);
             g->setCache(true);
             g->addFilter(make<CRenderFltGlass>());
         }},
    };
    for (const auto& c : cases) {
        IRenderSession* s = session(16, 16);
        CRenderGroup* root = group(0, 0, 16, 16);
        CRenderGroup* g = group(4, 4, 8, 8, root);
        c.set(g);
        CRenderGroup* child = group(0, 0, 8, 8, g);
        child->setBackgroundColor(kRed);
        RgbaImage before = frame(s, root);
        EXPECT_NE(argb(before, 8, 8), 0u) << c.name;
        ASSERT_TRUE(g->removeChild(child));
        for (int i = 0; i < 2; ++i) {
            RgbaImage after = frame(s, root);
            EXPECT_EQ(argb(after, 8, 8), 0u) << c.name << ", frame " << i << ": " << std::hex << argb(after, 8, 8);
        }
    }
}

} // namespace

namespace {

TEST_F(FiltersTest, FilterRendererFollowsTheSizeOfThePictureItTakes)
{
    session(8, 8);
    CRenderGroup* g = group(0, 0, 8, 8);
    CRenderFltRectAntiAliasing* record = make<CRenderFltRectAntiAliasing>();
    record->setMargin(1);
    ObjectPtr<CFilterRectAntiAliasing> filter(new CFilterRectAntiAliasing);
    ASSERT_TRUE(filter->fromRenderFilter(g, record));
    const unsigned int widths[] = {8, 16, 4};
    for (unsigned int w : widths) {
        RendererList renderers;
        renderers.addLast(ObjectPtr<C2DRenderer>(new C2DRenderer(0, 0, w, 8, true)));
        filter->flush(renderers);
        ASSERT_EQ(renderers.getCount(), 2u);
        ASSERT_NE(filter->getRenderer()->getRenderTarget(), nullptr);
        EXPECT_EQ(filter->getRenderer()->getRenderTarget()->getWidth(), w);
        EXPECT_FALSE(filter->isDirty());
    }
}

} // namespace
