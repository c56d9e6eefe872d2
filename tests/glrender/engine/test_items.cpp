// Single items on the GPU, read back after endDraw: images at each layout, a translucent image
// blended over a background, a group at partial opacity through its off-screen pass, a scaled
// root group with and without a pass, a text line from the glyph atlas, and an image from its own
// pixel stream or a source rectangle.
#include "tests/glrender/engine/GLEngineFixture.h"

#include <cstdlib>

#include "platform/framework/resource/CFontParser.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// Left half red, right half blue.
uint32_t halves(unsigned int x, unsigned int)
{
    return x < 2 ? 0xFFFF0000u : 0xFF0000FFu;
}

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

class ItemsTest : public GLEngineTest {};

struct tagLayoutCase {
    const char* name;
    CRenderImage::ELayout layout;
    // Pixels of a 4 x 2 picture in a 16 x 8 box at (0, 0), and what they read.
    struct {
        unsigned int x, y;
        uint32_t argb;
    } probes[4];
};

TEST_F(ItemsTest, ImageAtEachLayout)
{
    ASSERT_TRUE(writePicture(picture("halves.png"), 4, 2, halves));
    const tagLayoutCase cases[] = {
        // natural size at the offset (2, 1): 4 x 2 pixels, the rest empty
        {"natural", CRenderImage::LAYOUT_NATURAL, {{2, 1, 0xFFFF0000}, {5, 2, 0xFF0000FF}, {6, 1, 0}, {2, 3, 0}}},
        // fit: 16 x 8 keeps the aspect exactly (probes away from the filtered seam at x = 8)
        {"fit", CRenderImage::LAYOUT_FIT, {{0, 0, 0xFFFF0000}, {5, 7, 0xFFFF0000}, {10, 0, 0xFF0000FF}, {15, 7, 0xFF0000FF}}},
        // fill: the whole box
        {"fill", CRenderImage::LAYOUT_FILL, {{0, 3, 0xFFFF0000}, {15, 4, 0xFF0000FF}, {1, 7, 0xFFFF0000}, {14, 0, 0xFF0000FF}}},
    };
    IRenderSession* s = session(16, 8);
    for (const tagLayoutCase& c : cases) {
        CRenderGroup* root = group(0, 0, 16, 8);
        CRenderImage* i = image(root, 0, 0, 16, 8, picture("halves.png"), c.layout);
        i->setOffset(2, 1);
        RgbaImage out = frame(s, root);
        for (const auto& p : c.probes) {
            EXPECT_TRUE(near(argb(out, p.x, p.y), p.argb, 8))
                << c.name << " at " << p.x << "," << p.y << ": " << std::hex << argb(out, p.x, p.y);
        }
    }
}

TEST_F(ItemsTest, TranslucentImageBlendsOverItsBackground)
{
    // Straight (255, 255, 255) at alpha 128 over opaque blue: premultiplied source over.
    ASSERT_TRUE(writeSolidPicture(picture("white50.png"), 4, 4, 0x80FFFFFF));
    IRenderSession* s = session(8, 8);
    CRenderGroup* root = group(0, 0, 8, 8);
    root->setBackgroundColor(0xFF0000FF);
    image(root, 0, 0, 4, 4, picture("white50.png"), CRenderImage::LAYOUT_NATURAL);
    RgbaImage out = frame(s, root);
    // 128 + 255 * 127 / 255 = 255 blue; 128 red and green.
    EXPECT_TRUE(near(argb(out, 1, 1), 0xFF8080FF, 2)) << std::hex << argb(out, 1, 1);
    EXPECT_EQ(argb(out, 6, 6), 0xFF0000FFu);
}

TEST_F(ItemsTest, GroupAtPartialOpacityIsDrawnOnceThroughItsPass)
{
    IRenderSession* s = session(16, 16);
    CRenderGroup* root = group(0, 0, 16, 16);
    CRenderGroup* faded = group(2, 2, 8, 8, root);
    faded->setOpacity(128);
    // Two overlapping opaque children: the group's picture is faded as a whole, so the overlap
    // does not show through.
    CRenderGroup* a = group(0, 0, 6, 6, faded);
    a->setBackgroundColor(0xFFFF0000);
    CRenderGroup* b = group(2, 2, 6, 6, faded);
    b->setBackgroundColor(0xFF00FF00);
    RgbaImage out = frame(s, root);
    EXPECT_TRUE(near(argb(out, 3, 3), 0x80800000, 2)) << std::hex << argb(out, 3, 3);
    EXPECT_TRUE(near(argb(out, 5, 5), 0x80008000, 2)) << std::hex << argb(out, 5, 5);
    EXPECT_EQ(argb(out, 1, 1), 0u);
    EXPECT_EQ(argb(out, 11, 11), 0u);
}

TEST_F(ItemsTest, ScaledRootGroupIsScaledOnceWithOrWithoutAPass)
{
    // A root group at scale 2 about its corner, its 10 x 10 red child covering 0..19 however it
    // goes: its scale put on the screen (drawn first), on the screen with a faded pass (drawn
    // first at opacity 128: the pass must not scale it again), or on its pass's result (drawn
    // after another item, also when the result of a frame where it came first is shown again).
    struct tagCase {
        const char* name;
        unsigned int opacity;
        bool afterAFill;
        bool keptFromAFrameDrawnFirst;
        uint32_t colour;  // premultiplied, as read back
    } cases[] = {
        {"drawn first, no pass", 255, false, false, 0xFFFF0000u},
        {"drawn first at opacity 128, a pass", 128, false, false, 0x80800000u},
        {"after a fillRectangle, a pass", 255, true, false, 0xFFFF0000u},
        {"kept result shown after a fillRectangle", 255, true, true, 0xFFFF0000u},
    };
    IRenderSession* s = session(32, 32);
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRenderGroup* root = group(0, 0, 10, 10);
        root->setScale(2.0f, 2.0f);
        root->setOpacity(c.opacity);
        group(0, 0, 10, 10, root)->setBackgroundColor(0xFFFF0000u);
        if (c.keptFromAFrameDrawnFirst) {
            root->setKeepResult(true);
            frame(s, root);
        }
        RgbaImage out = frame(s, root, [&] {
            if (c.afterAFill) {
                s->fillRectangle(28, 28, 4, 4, 0xFF0000FFu);
            }
        });
        const unsigned int inside[][2] = {{0, 0}, {9, 9}, {15, 15}, {19, 0}, {0, 19}, {19, 19}};
        for (const auto& p : inside) {
            EXPECT_TRUE(near(argb(out, p[0], p[1]), c.colour, 2)) << p[0] << "," << p[1] << ": " << std::hex << argb(out, p[0], p[1]);
        }
        const unsigned int outside[][2] = {{20, 0}, {0, 20}, {20, 20}, {25, 10}};
        for (const auto& p : outside) {
            EXPECT_EQ(argb(out, p[0], p[1]), 0u) << p[0] << "," << p[1];
        }
    }
}

TEST_F(ItemsTest, TextLineFromTheGlyphAtlas)
{
    GLScratch fonts;
    ASSERT_TRUE(writeGLTestFont(fonts.file("test.bdf")));
    ASSERT_TRUE(CFontParser::getInstance()->addFont(kGLTestFont, String::convertFromMBCS(fonts.file("test.bdf").c_str()), 0, L""));
    IRenderSession* s = session(40, 20);
    CRenderGroup* root = group(0, 0, 40, 20);
    CRenderText* text = make<CRenderText>();
    text->setPosition(2, 1);
    text->setSize(36, 18);
    text->setFontName(kGLTestFont);
    text->setFontSize(16);
    text->setColor(0xFFFFFFFF);
    text->setText(L"BAB");
    root->addChild(text);
    RgbaImage out = frame(s, root);
    // 'B' is a solid 8 x 16 cell, 'A' its left column only; advances of 8.
    EXPECT_EQ(argb(out, 2, 5), 0xFFFFFFFFu);
    EXPECT_EQ(argb(out, 9, 10), 0xFFFFFFFFu);
    EXPECT_EQ(argb(out, 10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(argb(out, 12, 10), 0u);
    EXPECT_EQ(argb(out, 18, 10), 0xFFFFFFFFu);
    EXPECT_EQ(argb(out, 27, 10), 0u);
    CFontParser::getInstance()->removeFont(kGLTestFont);
}

TEST_F(ItemsTest, OwnPixelStreamAndSourceRectangle)
{
    IRenderSession* s = session(8, 4);
    CRenderGroup* root = group(0, 0, 8, 4);
    // RGBA bytes: a 4 x 1 stream red, green, blue, white.
    static const unsigned char stream[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    CRenderImage* own = make<CRenderImage>();
    own->setSize(4, 1);
    own->setImageStream(stream, 4, 1);
    own->setLayout(CRenderImage::LAYOUT_NATURAL);
    root->addChild(own);
    CRenderImage* part = make<CRenderImage>();
    part->setPosition(4, 2);
    part->setSize(2, 2);
    part->setImageStream(stream, 4, 1);
    // Texels 2 and 3 at their natural size: blue, white.
    part->setSourceRect(CRectangle(2, 0, 2, 1));
    part->setLayout(CRenderImage::LAYOUT_NATURAL);
    root->addChild(part);
    RgbaImage out = frame(s, root);
    EXPECT_EQ(argb(out, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(argb(out, 1, 0), 0xFF00FF00u);
    EXPECT_EQ(argb(out, 3, 0), 0xFFFFFFFFu);
    EXPECT_EQ(argb(out, 4, 2), 0xFF0000FFu);
    EXPECT_EQ(argb(out, 5, 2), 0xFFFFFFFFu);
    EXPECT_EQ(argb(out, 4, 3), 0u);
}

} // namespace
