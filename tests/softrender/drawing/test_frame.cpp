// The frame of a session: its size, the written file by type and bounds, the 180-degree root
// rotation, and the memory a run of frames leaves behind.
#include <sys/stat.h>

#include "graphics/image/CImageParser.h"
#include "platform/framework/base/Memory.h"
#include "tests/softrender/drawing/QuilletFixture.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// Follows stat: a folder counts as existing too, and a stat that fails for whatever reason reads
// as "not there".
bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

class FrameTest : public QuilletTest {};

TEST_F(FrameTest, EmptyFrameToBmpIsTransparentAtScreenSize)
{
    IRenderSession* s = session(64, 40);
    drawFrame(s, NULL, "empty.bmp");
    RgbaImage image;
    int storedHeight = 0;
    ASSERT_TRUE(readBmp(scratch().file("empty.bmp"), image, &storedHeight));
    EXPECT_EQ(image.width, 64u);
    EXPECT_EQ(image.height, 40u);
    // A negative height in a BMP header means the rows are stored top row first, so 40 rows come
    // back as -40.
    EXPECT_EQ(storedHeight, -40);
    for (uint8_t byte : image.rgba) {
        // ASSERT rather than EXPECT: the loop covers 64 * 40 * 4 = 10240 bytes, and one stray byte
        // ends the test instead of flooding the log.
        ASSERT_EQ(byte, 0);
    }
}

// One screen size, the bounds handed to endDraw and the size expected in the file. A bound of 0
// lifts the limit altogether: with w = 0 and h = 20 the picture still comes out at 80 x 48.
struct tagSizeCase {
    const char* name;
    unsigned int screenW, screenH;
    unsigned int w, h;  // endDraw bounds
    unsigned int expectW, expectH;
};

class FrameSizeTest : public QuilletTest, public ::testing::WithParamInterface<tagSizeCase> {};

TEST_P(FrameSizeTest, WrittenPictureKeepsTheFramesAspect)
{
    const tagSizeCase& c = GetParam();
    IRenderSession* s = session(c.screenW, c.screenH);
    CRenderGroup* root = group(0, 0, c.screenW, c.screenH);
    root->setBackgroundColor(0xFF2040C0);
    drawFrame(s, root, "sized.png", c.w, c.h);
    RgbaImage image;
    ASSERT_TRUE(readPng(scratch().file("sized.png"), image));
    EXPECT_EQ(image.width, c.expectW);
    EXPECT_EQ(image.height, c.expectH);
    // Shrunk or not, the picture is the whole frame: opaque background everywhere.
    EXPECT_EQ(argbAt(image, 0, 0), 0xFF2040C0u);
    // The far corner is read at the decoded size; a shrink that left its last column or row
    // uncovered would show here as a blended or transparent pixel.
    EXPECT_EQ(argbAt(image, image.width - 1, image.height - 1), 0xFF2040C0u);
}

// The smaller of the two ratios decides, and a frame is not enlarged. WideBox: 50 / 480 is below
// 100 / 800, so the width is 800 * 50 / 480 = 83.3, cut to 83. TallBox: 100 / 800 wins and the
// height is 480 / 8 = 60. OneSideSmaller: the width alone halves the frame to 40 x 24, although
// the height bound of 480 is far larger.
INSTANTIATE_TEST_SUITE_P(
    Bounds, FrameSizeTest,
    ::testing::Values(tagSizeCase{"Unbounded", 80, 48, 0, 0, 80, 48}, tagSizeCase{"ZeroWidth", 80, 48, 0, 20, 80, 48},
                      tagSizeCase{"Larger", 80, 48, 160, 96, 80, 48},
                      tagSizeCase{"WideBox", 800, 480, 100, 50, 83, 50},
                      tagSizeCase{"TallBox", 800, 480, 100, 100, 100, 60},
                      tagSizeCase{"OneSideSmaller", 80, 48, 40, 480, 40, 24}),
    [](const ::testing::TestParamInfo<tagSizeCase>& info) { return std::string(info.param.name); });

struct tagTypeCase {
    const char* file;
    bool written;
};

class FrameTypeTest : public QuilletTest, public ::testing::WithParamInterface<tagTypeCase> {};

TEST_P(FrameTypeTest, FileIsWrittenByItsType)
{
    IRenderSession* s = session(32, 24);
    CRenderGroup* root = group(0, 0, 32, 24);
    root->setBackgroundColor(0xFF10C020);
    drawFrame(s, root, GetParam().file);
    std::string path = scratch().file(GetParam().file);
    // The existence check comes first for both outcomes; a type that is not written has nothing to
    // decode, so its case ends here.
    ASSERT_EQ(exists(path), GetParam().written);
    if (!GetParam().written) {
        return;
    }
    // The decoder takes the three formats alike and hands back its own pixel buffer, which this
    // test has to release.
    CImageParser::tagImageInfo decoded = CImageParser::decode(String::convertFromMBCS(path.c_str()), -1);
    ASSERT_NE(decoded.data, nullptr);
    EXPECT_EQ(decoded.width, 32u);
    EXPECT_EQ(decoded.height, 24u);
    // B, G, R, A (the engine's format); JPEG within its loss.
    EXPECT_NEAR(decoded.data[0], 0x20, 6);
    // The background 0xFF10C020 has red 0x10, green 0xC0 and blue 0x20, so byte 1 is the green and
    // byte 2 the red.
    EXPECT_NEAR(decoded.data[1], 0xC0, 6);
    EXPECT_NEAR(decoded.data[2], 0x10, 6);
    // The checks on the pixels are EXPECTs, which do not leave the function, so a wrong colour
    // still reaches this release.
    Memory::free(decoded.data);
}

// The extension is matched without regard to case (f.JPEG is written), and an unknown or absent
// one gives no file. The cases go by index, as a file name with a dot is not a valid googletest
// name.
INSTANTIATE_TEST_SUITE_P(Types, FrameTypeTest,
                         ::testing::Values(tagTypeCase{"f.bmp", true}, tagTypeCase{"f.png", true},
                                           tagTypeCase{"f.jpg", true}, tagTypeCase{"f.JPEG", true},
                                           tagTypeCase{"f.gif", false}, tagTypeCase{"f", false}));

TEST_F(FrameTest, EmptyPathWritesNothingAndUninitialisedSessionDrawsNothing)
{
    IRenderSession* s = session(16, 16);
    // The plug-in stays loaded between tests, so its counter may already hold earlier frames; the
    // test compares with this reading and not with zero.
    unsigned long long written = counters().framesWritten;
    drawFrame(s, group(0, 0, 16, 16), "");
    EXPECT_EQ(counters().framesWritten, written);
    // Fetched straight from the engine, not through session(), which would initialise it. The
    // engine still returns a session for the id, and drawing on it must pass without a file.
    IRenderSession* idle = engine()->getRenderSession(7);
    ASSERT_NE(idle, nullptr);
    drawFrame(idle, NULL, "idle.png");
    EXPECT_FALSE(exists(scratch().file("idle.png")));
}

// A red block at the top left of a 20 x 10 screen, rotated about the given axis.
struct tagRotationCase {
    const char* name;
    float angle;
    CRenderGroup::ERotationAxis axis;
    // Whether the block is expected at the opposite corner.
    bool turned;
};

class RotationTest : public QuilletTest, public ::testing::WithParamInterface<tagRotationCase> {};

TEST_P(RotationTest, RootTurnedByPiAboutZIsWrittenUpsideDown)
{
    const tagRotationCase& c = GetParam();
    IRenderSession* s = session(20, 10);
    CRenderGroup* root = group(0, 0, 20, 10);
    root->setRotation(c.angle, c.axis);
    CRenderGroup* block = group(0, 0, 4, 2, root);
    block->setBackgroundColor(0xFFFF0000);
    RgbaImage image = render(s, root);
    ASSERT_EQ(image.width, 20u);
    uint32_t red = 0xFFFF0000;
    // A half turn sends pixel (x, y) to (19 - x, 9 - y). The block covers columns 0..3 and rows
    // 0..1, so it lands on columns 16..19 and rows 8..9; (15, 9) is the first pixel beside it.
    if (c.turned) {
        EXPECT_EQ(argbAt(image, 19, 9), red);
        EXPECT_EQ(argbAt(image, 16, 8), red);
        EXPECT_EQ(argbAt(image, 15, 9), 0u);
        EXPECT_EQ(argbAt(image, 0, 0), 0u);
    } else {
        EXPECT_EQ(argbAt(image, 0, 0), red);
        EXPECT_EQ(argbAt(image, 3, 1), red);
        EXPECT_EQ(argbAt(image, 19, 9), 0u);
    }
}

// The turn is expected for plus pi about Z and for none of the other cases. Minus pi would look
// the same on paper, yet its frame stays upright, as do a quarter turn and half turns about X or
// Y.
INSTANTIATE_TEST_SUITE_P(
    Axes, RotationTest,
    ::testing::Values(tagRotationCase{"PiAboutZ", 3.14159265f, CRenderGroup::AXIS_Z, true},
                      tagRotationCase{"PiAboutX", 3.14159265f, CRenderGroup::AXIS_X, false},
                      tagRotationCase{"PiAboutY", 3.14159265f, CRenderGroup::AXIS_Y, false},
                      tagRotationCase{"HalfPiAboutZ", 1.5707963f, CRenderGroup::AXIS_Z, false},
                      tagRotationCase{"MinusPiAboutZ", -3.14159265f, CRenderGroup::AXIS_Z, false}),
    [](const ::testing::TestParamInfo<tagRotationCase>& info) { return std::string(info.param.name); });

TEST_F(FrameTest, RotationIsForgottenWhenALaterRootIsNotTurned)
{
    IRenderSession* s = session(20, 10);
    CRenderGroup* root = group(0, 0, 20, 10);
    CRenderGroup* block = group(0, 0, 4, 2, root);
    block->setBackgroundColor(0xFFFF0000);
    root->setRotation(3.14159265f, CRenderGroup::AXIS_Z);
    RgbaImage turned = render(s, root);
    EXPECT_EQ(argbAt(turned, 19, 9), 0xFFFF0000u);
    // Same session, same root: the turn is taken from the root of the frame being drawn, so a flag
    // left over from the first frame would put the block at (19, 9) again.
    root->setRotation(0.0f, CRenderGroup::AXIS_Z);
    RgbaImage upright = render(s, root);
    EXPECT_EQ(argbAt(upright, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(argbAt(upright, 19, 9), 0u);
}

TEST_F(FrameTest, PrimitivesDrawOnTheFrame)
{
    IRenderSession* s = session(20, 20);
    // The primitives go straight to the session, without a render tree, and have to lie between
    // beginDraw and endDraw.
    s->beginDraw();
    s->fillRectangle(2, 2, 3, 3, 0xFF00FF00);
    // The end point belongs to the line: x = 9 is checked below.
    s->drawLine(0, 10, 9, 10, 0xFF0000FF, false);
    // Outline only: a 4 x 4 rectangle from (12, 12) has its last row at 15, and (13, 13) inside it
    // stays transparent.
    s->drawRectangle(12, 12, 4, 4, 0xFFFF0000, false);
    s->endDraw(String::convertFromMBCS(scratch().file("p.png").c_str()), 0, 0, false);
    RgbaImage image;
    ASSERT_TRUE(readPng(scratch().file("p.png"), image));
    EXPECT_EQ(argbAt(image, 3, 3), 0xFF00FF00u);
    EXPECT_EQ(argbAt(image, 9, 10), 0xFF0000FFu);
    EXPECT_EQ(argbAt(image, 12, 15), 0xFFFF0000u);
    EXPECT_EQ(argbAt(image, 13, 13), 0u);
}

TEST_F(FrameTest, RunOfFramesReturnsLiveCountsToTheirStart)
{
    IRenderSession* s = session(48, 32);
    CRenderGroup* root = group(0, 0, 48, 32);
    ASSERT_TRUE(writeSolidPicture(picture("pic.png"), 6, 4, 0xFF336699));
    image(root, 2, 2, 12, 12, picture("pic.png"), CRenderImage::LAYOUT_FIT);
    CRenderGroup* cached = group(20, 4, 20, 20, root);
    cached->setOpacity(200);
    text(cached, 0, 0, 20, 16, L"BAB", 0xFFFFFFFF);
    // A warm-up frame before the counts are taken. The cached group's bitmap is built on the first
    // draw and then kept, so counting from before it would report that as growth.
    render(s, root);
    std::map<std::string, long> before = Memory::getLiveCounts();
    for (int i = 0; i < 5; ++i) {
        render(s, root);
    }
    // The maps are compared key by key, so a kind of object that grows is not hidden by another
    // that shrinks.
    EXPECT_EQ(Memory::getLiveCounts(), before);
}

} // namespace
