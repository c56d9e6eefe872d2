// Single items on the GPU, read back after endDraw: images at each layout, a translucent image
// blended over a background, a group at partial opacity through its off-screen pass, a text line
// from the glyph atlas, and an image from its own pixel stream or a source rectangle.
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
