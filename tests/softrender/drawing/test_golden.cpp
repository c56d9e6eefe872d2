// A small screen of every item kind, compared with golden pictures (full size and shrunk at
// endDraw) within a per-pixel tolerance; a mismatch writes the actual and a diff picture.
#include <cmath>
#include <cstdlib>

#include "tests/softrender/drawing/QuilletFixture.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// The root of the source tree comes from TAVREL_SOURCE_DIR. Unset or empty, it falls back to the
// working directory, so the binary then has to be started from the source root.
std::string golden(const std::string& name)
{
    const char* source = std::getenv("TAVREL_SOURCE_DIR");
    std::string root = source != NULL && source[0] != '\0' ? source : ".";
    return root + "/tests/data/softrender/" + name;
}

uint32_t gradientPixel(unsigned int x, unsigned int y)
{
    // Red follows x and green follows y. The 16 x 10 picture peaks at 15 * 16 = 240 and 9 * 24 =
    // 216; from y = 11 on the green (264) would spill into the red byte.
    return 0xFF000000u | ((x * 16) << 16) | ((y * 24) << 8) | 0x60;
}

// Opaque in a disc of radius 10 around (12, 12), fading out beyond.
uint32_t discPixel(unsigned int x, unsigned int y)
{
    double d = std::sqrt((x - 12.0) * (x - 12.0) + (y - 12.0) * (y - 12.0));
    // Full alpha up to distance 8, none from 12 on, linear between. At (22, 12) the distance is
    // 10, so alpha is 255 * 2 / 4 = 127.5, cut to 127. The soft edge makes the golden picture
    // cover partial mask values too.
    double a = d <= 8.0 ? 255.0 : (d >= 12.0 ? 0.0 : 255.0 * (12.0 - d) / 4.0);
    return (uint32_t(a) << 24) | 0xFFFFFF;
}

// Transparent at the top, half-covering white at the bottom.
uint32_t fadePixel(unsigned int, unsigned int y)
{
    // Alpha grows by 16 a row, from 0 to 112 on the last of the 8 rows, over a constant colour.
    // From row 16 on the shift would push the alpha out of the 32 bits.
    return (uint32_t(y * 16) << 24) | 0x202020;
}

class GoldenTest : public QuilletTest {
protected:
    // 96 x 64: a grey screen, a fitted picture, a glowing text, a dashed canvas, a masked group
    // with a reflection, a scaled group and a cut-out.
    CRenderGroup* buildScene()
    {
        // EXPECT and not ASSERT: a googletest ASSERT returns without a value, which a function
        // returning a pointer does not allow. A failed write is recorded and the scene is built
        // anyway.
        EXPECT_TRUE(writePicture(picture("gradient.png"), 16, 10, gradientPixel));
        EXPECT_TRUE(writePicture(picture("disc.png"), 24, 24, discPixel));
        EXPECT_TRUE(writePicture(picture("fade.png"), 24, 8, fadePixel));
        CRenderGroup* root = group(0, 0, 96, 64);
        root->setBackgroundColor(0xFF404850);
        image(root, 2, 2, 30, 20, picture("gradient.png"), CRenderImage::LAYOUT_FIT);
        CRenderText* label = text(root, 2, 26, 40, 16, L"BAB", 0xFFFFE080);
        label->setGlowColor(0x80FF4000);
        CRenderCanvas* canvas = make<CRenderCanvas>();
        canvas->setPosition(2, 46);
        canvas->setSize(40, 16);
        root->addChild(canvas);
        // Points are relative to the canvas and use its whole 40 x 16: y = 15 is the last row and
        // x = 39 the last column.
        Array2<CPoint> zigzag;
        zigzag.addItem(CPoint(0, 15));
        zigzag.addItem(CPoint(10, 0));
        zigzag.addItem(CPoint(20, 15));
        zigzag.addItem(CPoint(39, 4));
        canvas->addPolyline(zigzag, 0xFF40FF40, true);
        CRenderGroup* badge = group(48, 2, 24, 24, root);
        badge->setBackgroundColor(0xFF2060E0);
        text(badge, 4, 4, 16, 16, L"B", 0xFFFFFFFF);
        // The disc has the badge's own size of 24 x 24, so it rounds off the whole square,
        // background and letter together.
        CRenderFltMask* mask = make<CRenderFltMask>();
        mask->setImage(String::convertFromMBCS(picture("disc.png").c_str()), -1);
        badge->addFilter(mask);
        CRenderFltReflection* reflection = make<CRenderFltReflection>();
        // The reflection goes below the badge, which ends at row 25: it takes rows 26 to 33. The
        // fade picture is 24 x 8, the same size as that strip.
        reflection->setReflectionHeight(8);
        reflection->setImage(String::convertFromMBCS(picture("fade.png").c_str()), -1);
        badge->addFilter(reflection);
        CRenderGroup* zoom = group(76, 2, 8, 10, root);
        // Scaling keeps the top left corner, so the 8 x 10 group covers columns 76 to 91 and rows
        // 2 to 21 and stays within the 96-pixel screen.
        zoom->setScale(2.0f, 2.0f);
        image(zoom, 0, 0, 8, 10, picture("gradient.png"), CRenderImage::LAYOUT_NATURAL);
        // Lies over columns 60 to 89 and rows 44 to 59, where there is just the root's background,
        // so the cut-out overlaps no other item.
        CRenderGroup* hole = group(60, 44, 30, 16, root);
        CRenderViewport* cut = make<CRenderViewport>();
        cut->setSize(30, 16);
        cut->setCutOut();
        hole->addChild(cut);
        return root;
    }
};

TEST_F(GoldenTest, SceneMatchesItsGoldenPicture)
{
    IRenderSession* s = session(96, 64);
    RgbaImage frame = render(s, buildScene());
    EXPECT_TRUE(matchesGolden(frame, golden("scene.png"), 2));
}

TEST_F(GoldenTest, ShrunkSceneMatchesItsGoldenPicture)
{
    IRenderSession* s = session(96, 64);
    // The box of 48 x 40 allows ratios of 0.5 and 0.625; the smaller one wins and the file is 48 x
    // 32, not 48 x 40.
    drawFrame(s, buildScene(), "shrunk.png", 48, 40);
    RgbaImage frame;
    ASSERT_TRUE(readPng(scratch().file("shrunk.png"), frame));
    EXPECT_EQ(frame.width, 48u);
    EXPECT_EQ(frame.height, 32u);
    EXPECT_TRUE(matchesGolden(frame, golden("scene-shrunk.png"), 2));
}

} // namespace

namespace {

// One byte of one pixel moved by a signed amount; the case tables below write it as {x, y,
// channel, by}.
struct PixelChange {
    unsigned int x;
    unsigned int y;
    int channel; // 0 to 3: R, G, B, A
    int by;
};

// 4 x 3, every pixel (40, 80, 120, 200) but the changed ones.
RgbaImage comparisonPicture(const std::vector<PixelChange>& changes)
{
    RgbaImage image;
    image.width = 4;
    image.height = 3;
    for (unsigned int i = 0; i < 12; ++i) {
        image.rgba.insert(image.rgba.end(), {40, 80, 120, 200});
    }
    for (const PixelChange& change : changes) {
        uint8_t* p = image.at(change.x, change.y);
        // The sum is cut to a byte, so the amounts have to keep it within 0..255: alpha starts at
        // 200, and adding 56 would wrap it to 0.
        p[change.channel] = uint8_t(p[change.channel] + change.by);
    }
    return image;
}

} // namespace

TEST(PixelDiffTest, CountsThePixelsOffByMoreThanTheToleranceAndMarksThem)
{
    // off counts pixels beyond the tolerance, while worst is the largest difference even when
    // nothing is off: blue 120 against 123 at tolerance 3 gives off 0, worst 3; 124 gives off 1,
    // worst 4. The first pixel is sought row by row: (3, 0), off by 6, comes before (0, 1), off by
    // 9, though it is listed second.
    struct Case {
        const char* name;
        std::vector<PixelChange> changes;
        unsigned int tolerance;
        unsigned long long off;
        unsigned int worst;
        unsigned int firstX;
        unsigned int firstY;
    } cases[] = {
        {"the same", {}, 0, 0, 0, 0, 0},
        {"at the tolerance", {{2, 1, 2, 3}}, 3, 0, 3, 0, 0},
        {"one beyond", {{2, 1, 2, 4}}, 3, 1, 4, 2, 1},
        {"below the reference", {{2, 1, 0, -4}}, 3, 1, 4, 2, 1},
        {"alpha counts", {{0, 2, 3, 5}}, 4, 1, 5, 0, 2},
        {"the first row by row", {{0, 1, 1, 9}, {3, 0, 1, 6}}, 5, 2, 9, 3, 0},
        {"within beside beyond", {{1, 1, 0, 2}, {3, 2, 2, -7}}, 2, 1, 7, 3, 2},
    };
    const RgbaImage reference = comparisonPicture({});
    for (const Case& c : cases) {
        PixelDiff diff = diffPixels(comparisonPicture(c.changes), reference, c.tolerance);
        EXPECT_EQ(c.off, diff.off) << c.name;
        EXPECT_EQ(c.worst, diff.worst) << c.name;
        // With nothing off there is no first pixel, and the zeros in those cases are mere fillers.
        if (c.off > 0) {
            EXPECT_EQ(c.firstX, diff.firstX) << c.name;
            EXPECT_EQ(c.firstY, diff.firstY) << c.name;
        }
        ASSERT_EQ(reference.width, diff.picture.width) << c.name;
        ASSERT_EQ(reference.height, diff.picture.height) << c.name;
        // Red where off; elsewhere the reference at a quarter, opaque.
        unsigned long long red = 0;
        for (unsigned int y = 0; y < 3; ++y) {
            for (unsigned int x = 0; x < 4; ++x) {
                uint32_t pixel = argbAt(diff.picture, x, y);
                red += pixel == 0xFFFF0000u ? 1 : 0;
                // 0xFF0A141E is the reference (40, 80, 120) divided by four: 10, 20, 30. Its alpha
                // of 200 is replaced by 255.
                EXPECT_TRUE(pixel == 0xFFFF0000u || pixel == 0xFF0A141Eu) << c.name << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(c.off, red) << c.name;
    }
}

TEST(GoldenComparisonTest, AMismatchNamesItsPixelsAndWritesTheDiffPicture)
{
    const char* update = std::getenv("TAVREL_UPDATE_GOLDEN");
    // In that mode the mismatch provoked below would be taken over as the new golden picture, and
    // the expected failure would not come.
    if (update != NULL && std::string(update) == "1") {
        GTEST_SKIP() << "TAVREL_UPDATE_GOLDEN=1 rewrites golden pictures instead of comparing";
    }
    Scratch scratch("tavrel-golden");
    ASSERT_FALSE(scratch.path().empty());
    const std::string goldenPath = scratch.file("comparison.png");
    // The golden picture is made here in the scratch folder, so the test does not depend on those
    // in the source tree.
    ASSERT_TRUE(writePng(goldenPath, comparisonPicture({})));
    EXPECT_TRUE(matchesGolden(comparisonPicture({{2, 1, 2, 3}}), goldenPath, 3));

    ::testing::AssertionResult result = matchesGolden(comparisonPicture({{2, 1, 2, 4}}), goldenPath, 3);
    EXPECT_FALSE(result);
    // Pins the wording that people read in a failed run: blue 124 against 120 at tolerance 3 is
    // one pixel, worst 4, at (2, 1).
    EXPECT_NE(std::string::npos, std::string(result.message()).find("1 pixels off by more than 3 (worst 4, first at 2,1)"))
        << result.message();
    RgbaImage diff;
    // The diff picture takes the golden file's name with .diff before the extension.
    ASSERT_TRUE(readPng(goldenDiffFolder() + "/comparison.diff.png", diff));
    EXPECT_EQ(0xFFFF0000u, argbAt(diff, 2, 1));
    EXPECT_EQ(0xFF0A141Eu, argbAt(diff, 1, 2));

    // 3 x 4 holds the same 12 pixels as 4 x 3, so the buffer still fits, and at tolerance 255 no
    // byte can be off. That leaves the size check as the one thing that can refuse it.
    RgbaImage wider = comparisonPicture({});
    wider.width = 3;
    wider.height = 4;
    EXPECT_FALSE(matchesGolden(wider, goldenPath, 255)) << "a picture of another size never matches";
}
