// Images (layouts 0 to 2, cached bitmaps rebuilt when dirty, gray-and-alpha pictures), canvases
// (polylines drawn, sectors not) and viewports (cut-out, copy of what lies beneath).
#include "platform/framework/resource/CImagePackager.h"
#include "tests/softrender/drawing/QuilletFixture.h"

#include <fstream>
#include <iterator>

using namespace Tavrel;
using namespace TavrelTest;

namespace {

const uint32_t kRed = 0xFFFF0000;
const uint32_t kGreen = 0xFF00FF00;
const uint32_t kBlue = 0xFF0000FF;

// The edges are inclusive, so a 4 x 2 picture at (5, 5) is written {5, 5, 8, 6}.
struct tagRect {
    int x0, y0, x1, y1;  // inclusive; x1 < x0 for none
};

// Every pixel of the frame is colour inside rect and transparent outside.
::testing::AssertionResult onlyInside(const RgbaImage& frame, const tagRect& rect, uint32_t colour)
{
    // The scan stops at the first wrong pixel and reports its place and both values in
    // hexadecimal.
    for (unsigned int y = 0; y < frame.height; ++y) {
        for (unsigned int x = 0; x < frame.width; ++x) {
            // The coordinates are cast to int because an empty rectangle has an x1 of -1. In an
            // unsigned comparison that would become the largest value, and every pixel would count
            // as inside.
            bool in = int(x) >= rect.x0 && int(x) <= rect.x1 && int(y) >= rect.y0 && int(y) <= rect.y1;
            // Outside the rectangle the whole value must be 0, so a pixel with zero alpha but some
            // colour left in it fails too.
            uint32_t want = in ? colour : 0u;
            if (argbAt(frame, x, y) != want) {
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << std::hex
                                                     << argbAt(frame, x, y) << ", expected " << want;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

class ItemTest : public QuilletTest {
protected:
    void SetUp() override
    {
        QuilletTest::SetUp();
        // Both pictures are 4 x 2 and differ only in colour, so a test can swap them and tell from
        // the frame which one was drawn. A failed assertion here keeps the test body from running.
        ASSERT_TRUE(writeSolidPicture(picture("red.png"), 4, 2, kRed));
        ASSERT_TRUE(writeSolidPicture(picture("green.png"), 4, 2, kGreen));
        m_pSession = session(24, 20);
        m_pRoot = group(0, 0, 24, 20);
    }

    IRenderSession* m_pSession = NULL;
    CRenderGroup* m_pRoot = NULL;
};

// The layout is held as an int and cast in the test, so that a case can pass 3, which lies beyond
// the layouts 0 to 2.
struct tagLayoutCase {
    const char* name;
    int layout;
    int offsetX, offsetY;
    tagRect red;
};

class ImageLayoutTest : public ItemTest, public ::testing::WithParamInterface<tagLayoutCase> {};

TEST_P(ImageLayoutTest, PictureIsPlacedByTheLayout)
{
    const tagLayoutCase& c = GetParam();
    // A 4 x 2 red picture in an 8 x 8 item at (4, 4).
    CRenderImage* item =
        image(m_pRoot, 4, 4, 8, 8, picture("red.png"), static_cast<CRenderImage::ELayout>(c.layout));
    item->setOffset(c.offsetX, c.offsetY);
    EXPECT_TRUE(onlyInside(render(m_pSession, m_pRoot), c.red, kRed));
}

// The item covers 4..11 both ways. Offset (6, -1) puts the picture at x 10..13, y 3..4, of which
// the box keeps x 10..11 and y 4. Fitting scales by min(8/4, 8/2) = 2 to 8 x 4 and centres it,
// leaving (8 - 4) / 2 = 2 rows above, hence y 6..9. Filling stretches to 8 x 8 and ignores the
// aspect.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ImageLayoutTest,
    ::testing::Values(tagLayoutCase{"NaturalAtOffset", 0, 1, 1, {5, 5, 8, 6}},
                      tagLayoutCase{"NaturalClippedToTheBox", 0, 6, -1, {10, 4, 11, 4}},
                      tagLayoutCase{"FitKeepsTheAspect", 1, 0, 0, {4, 6, 11, 9}},
                      tagLayoutCase{"FillTakesTheBox", 2, 0, 0, {4, 4, 11, 11}},
                      tagLayoutCase{"UnknownDrawsNothing", 3, 0, 0, {0, 0, -1, -1}}),
    [](const ::testing::TestParamInfo<tagLayoutCase>& info) { return std::string(info.param.name); });

TEST_F(ItemTest, FittedBitmapIsKeptAndRebuiltWhenThePictureChanges)
{
    CRenderImage* item = image(m_pRoot, 4, 4, 8, 8, picture("red.png"), CRenderImage::LAYOUT_FILL);
    // The tests compare differences from this starting value, because the counter may already have
    // counted other work.
    unsigned long long builds = counters().imageBitmapBuilds;
    EXPECT_TRUE(onlyInside(render(m_pSession, m_pRoot), {4, 4, 11, 11}, kRed));
    // The same frame is expected without another build: the count below covers both renders and is
    // still 1.
    EXPECT_TRUE(onlyInside(render(m_pSession, m_pRoot), {4, 4, 11, 11}, kRed));
    EXPECT_EQ(counters().imageBitmapBuilds - builds, 1u);
    item->setImage(String::convertFromMBCS(picture("green.png").c_str()), -1);
    EXPECT_TRUE(onlyInside(render(m_pSession, m_pRoot), {4, 4, 11, 11}, kGreen));
    EXPECT_EQ(counters().imageBitmapBuilds - builds, 2u);
    // A new size makes the fitted bitmap stale just as a new picture does: 6 x 6 at (4, 4) ends at
    // 9, and the count goes up once more.
    item->setSize(6, 6);
    EXPECT_TRUE(onlyInside(render(m_pSession, m_pRoot), {4, 4, 9, 9}, kGreen));
    EXPECT_EQ(counters().imageBitmapBuilds - builds, 3u);
}

TEST_F(ItemTest, MissingPictureDrawsOnlyTheBackground)
{
    // The background does not depend on the picture, so the whole 4 x 4 item, (2, 2) to (5, 5), is
    // blue although nothing could be loaded.
    CRenderImage* item = image(m_pRoot, 2, 2, 4, 4, picture("missing.png"), CRenderImage::LAYOUT_FILL);
    item->setBackgroundColor(kBlue);
    EXPECT_TRUE(onlyInside(render(m_pSession, m_pRoot), {2, 2, 5, 5}, kBlue));
}

struct tagGrayCase {
    const char* name;
    uint8_t gray, alpha;
    uint32_t pixel;  // premultiplied, as the frame holds it
};

class GrayPictureTest : public ItemTest, public ::testing::WithParamInterface<tagGrayCase> {};

TEST_P(GrayPictureTest, GrayAndAlphaPictureIsDrawnAsFourBytePixels)
{
    const tagGrayCase& c = GetParam();
    ASSERT_TRUE(writeGrayAlphaPicture(picture("gray.png"), 6, 3, c.gray, c.alpha));
    // At its natural size the 6 x 3 picture covers x 1..6 and y 1..3, so (7, 1) and (1, 4) below
    // are the first pixels past its right and bottom edges.
    image(m_pRoot, 1, 1, 10, 10, picture("gray.png"), CRenderImage::LAYOUT_NATURAL);
    // Doubled to 12 x 6, this one covers x 12..23 and y 1..6 and is checked at opposite corners.
    // The two items do not overlap, since blending one half-transparent picture over the other
    // would change the expected value.
    CRenderImage* scaled = image(m_pRoot, 12, 1, 12, 6, picture("gray.png"), CRenderImage::LAYOUT_FILL);
    (void)scaled;
    RgbaImage frame = render(m_pSession, m_pRoot);
    EXPECT_EQ(argbAt(frame, 1, 1), c.pixel);
    EXPECT_EQ(argbAt(frame, 6, 3), c.pixel);
    EXPECT_EQ(argbAt(frame, 7, 1), 0u);
    EXPECT_EQ(argbAt(frame, 1, 4), 0u);
    EXPECT_EQ(argbAt(frame, 12, 1), c.pixel);
    EXPECT_EQ(argbAt(frame, 23, 6), c.pixel);
}

// Premultiplying scales the gray by the alpha: 200 * 128 / 255 is about 100, or 0x64, in each
// colour byte under an alpha of 0x80. With alpha 255 the gray stays 200, or 0xC8.
INSTANTIATE_TEST_SUITE_P(Pictures, GrayPictureTest,
                         ::testing::Values(tagGrayCase{"Opaque", 200, 255, 0xFFC8C8C8},
                                           tagGrayCase{"HalfTransparent", 200, 128, 0x80646464}),
                         [](const ::testing::TestParamInfo<tagGrayCase>& info) { return std::string(info.param.name); });

TEST_F(ItemTest, PackageEntryIsDrawnAndImageDrawnOnItsOwn)
{
    std::ifstream in(picture("green.png"), std::ios::binary);
    // The extra parentheses round the first argument are needed: without them the line would
    // declare a function instead of a vector.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    // The bytes stay alive until after the entry is unregistered, so the entry cannot outlast its
    // data.
    ASSERT_TRUE(CImagePackager::registerImage(3, CImagePackager::IMAGE_TYPE_PNG, 4, 2, bytes.data(),
                                              static_cast<unsigned int>(bytes.size())));
    CRenderImage* item = make<CRenderImage>();
    item->setPosition(2, 3);
    item->setSize(4, 2);
    item->setImage(L"packaged", 3);
    // The item has no parent and is drawn directly between beginDraw and endDraw, so its own
    // position is its place in the frame: 4 x 2 at (2, 3) ends at (5, 4).
    m_pSession->beginDraw();
    m_pSession->drawImage(item);
    m_pSession->endDraw(String::convertFromMBCS(scratch().file("pkg.png").c_str()), 0, 0, false);
    // Unregistering comes before the next assertion, because a failed ASSERT leaves the test at
    // once and entry 3 would stay registered for later tests.
    CImagePackager::unregisterImage(3);
    RgbaImage frame;
    ASSERT_TRUE(readPng(scratch().file("pkg.png"), frame));
    EXPECT_TRUE(onlyInside(frame, {2, 3, 5, 4}, kGreen));
}

// --- canvases

TEST_F(ItemTest, CanvasDrawsPolylinesAndNotSectors)
{
    CRenderCanvas* canvas = make<CRenderCanvas>();
    canvas->setPosition(3, 2);
    canvas->setSize(16, 16);
    ASSERT_TRUE(m_pRoot->addChild(canvas));
    Array2<CPoint> points;
    points.addItem(CPoint(0, 0));
    // Points are relative to the canvas: with the canvas at (3, 2), the line from x 0 to 10
    // appears at x 3..13 of row 2.
    points.addItem(CPoint(10, 0));
    ASSERT_TRUE(canvas->addPolyline(points, kRed, false));
    // The canvas accepts the sector, yet none of it may show: a single blue pixel fails the check
    // below, which wants everything outside the red line transparent.
    ASSERT_TRUE(canvas->addSector(8, 8, 6, 0.0f, 6.28f, kBlue));
    EXPECT_TRUE(onlyInside(render(m_pSession, m_pRoot), {3, 2, 13, 2}, kRed));
}

TEST_F(ItemTest, CanvasIsPaintedOnceAndAgainWhenItsElementsChange)
{
    CRenderCanvas* canvas = make<CRenderCanvas>();
    canvas->setPosition(0, 0);
    canvas->setSize(16, 16);
    ASSERT_TRUE(m_pRoot->addChild(canvas));
    Array2<CPoint> points;
    points.addItem(CPoint(2, 0));
    points.addItem(CPoint(2, 5));
    ASSERT_TRUE(canvas->addPolyline(points, kGreen, false));
    unsigned long long builds = counters().canvasBitmapBuilds;
    EXPECT_TRUE(onlyInside(render(m_pSession, m_pRoot), {2, 0, 2, 4}, kGreen));
    // This frame's pixels are not looked at; the render is there to show that an unchanged canvas
    // adds no build.
    render(m_pSession, m_pRoot);
    EXPECT_EQ(counters().canvasBitmapBuilds - builds, 1u);
    // Clearing and adding are two changes but lead to one build, since the count is taken after
    // the next render. A remnant of the old line at x 2 would fail the check of the whole frame.
    canvas->clearElements();
    Array2<CPoint> other;
    other.addItem(CPoint(4, 4));
    other.addItem(CPoint(8, 4));
    ASSERT_TRUE(canvas->addPolyline(other, kGreen, false));
    EXPECT_TRUE(onlyInside(render(m_pSession, m_pRoot), {4, 4, 8, 4}, kGreen));
    EXPECT_EQ(counters().canvasBitmapBuilds - builds, 2u);
    canvas->clearElements();
    // With an empty rectangle the colour argument is not used: the entire frame must be
    // transparent once the canvas has no elements.
    EXPECT_TRUE(onlyInside(render(m_pSession, m_pRoot), {0, 0, -1, -1}, 0u));
}

// --- viewports

class ViewportTest : public QuilletTest {
protected:
    // A 40 x 30 screen: red on the left half, green on the right, a black row at y = 14; then a
    // wrapper at (10, 5) holding a 20 x 10 viewport.
    void SetUp() override
    {
        QuilletTest::SetUp();
        m_pSession = session(40, 30);
        m_pRoot = group(0, 0, 40, 30);
        group(0, 0, 20, 30, m_pRoot)->setBackgroundColor(kRed);
        group(20, 0, 20, 30, m_pRoot)->setBackgroundColor(kGreen);
        // Added after the two halves, the black row lies over both. It is also the last row of the
        // viewport, which covers x 10..29 and y 5..14, and so marks the bottom edge of a copy.
        group(0, 14, 40, 1, m_pRoot)->setBackgroundColor(0xFF000000);
        m_pWrapper = group(10, 5, 20, 10, m_pRoot);
        m_pViewport = make<CRenderViewport>();
        m_pViewport->setSize(20, 10);
        ASSERT_TRUE(m_pWrapper->addChild(m_pViewport));
        // The viewport tests act on the wrapper's scale, opacity and filters, so the group must
        // count as a wrapper once it holds the viewport.
        ASSERT_TRUE(m_pWrapper->isRenderViewportWrapper());
    }

    IRenderSession* m_pSession = NULL;
    CRenderGroup* m_pRoot = NULL;
    CRenderGroup* m_pWrapper = NULL;
    CRenderViewport* m_pViewport = NULL;
};

TEST_F(ViewportTest, CutOutClearsItsRectangleScaledByTheWrapper)
{
    // The cleared area is x 10..29 and y 5..14. The pixels at x 9 and 30 and in row 15 lie just
    // outside it and must keep their colours.
    m_pViewport->setCutOut();
    RgbaImage frame = render(m_pSession, m_pRoot);
    EXPECT_EQ(argbAt(frame, 10, 5), 0u);
    EXPECT_EQ(argbAt(frame, 29, 13), 0u);
    EXPECT_EQ(argbAt(frame, 9, 5), kRed);
    EXPECT_EQ(argbAt(frame, 30, 5), kGreen);
    EXPECT_EQ(argbAt(frame, 10, 15), kRed);

    // The 20 x 10 rectangle grows to 30 x 20 from the same corner, so it ends at (39, 24). The
    // factors differ so that swapping them would show: 40 x 15 would leave row 24 untouched.
    m_pWrapper->setScale(1.5f, 2.0f);
    RgbaImage scaled = render(m_pSession, m_pRoot);
    EXPECT_EQ(argbAt(scaled, 39, 24), 0u);
    EXPECT_EQ(argbAt(scaled, 39, 25), kGreen);
}

TEST_F(ViewportTest, CopyBeneathIsMergedBackScaled)
{
    m_pViewport->setCopyBeneath();
    m_pWrapper->setScale(2.0f, 2.0f);
    RgbaImage frame = render(m_pSession, m_pRoot);
    // The copy of (10, 5, 20, 10) doubled from (10, 5): red up to x 29, green from 30.
    EXPECT_EQ(argbAt(frame, 25, 8), kRed);
    // Halving the distance from (10, 5) gives the source: x 27 is 17 / 2 = 8 columns into the
    // copy, which is screen column 18, still red. Without the scaled copy this pixel would be
    // green.
    EXPECT_EQ(argbAt(frame, 27, 8), kRed);
    EXPECT_EQ(argbAt(frame, 32, 8), kGreen);
    EXPECT_EQ(argbAt(frame, 5, 8), kRed);
}

TEST_F(ViewportTest, CopyBeneathGoesThroughTheWrappersFilters)
{
    m_pViewport->setCopyBeneath();
    CRenderFltReflection* reflection = make<CRenderFltReflection>();
    reflection->setReflectionHeight(3);
    m_pWrapper->addFilter(reflection);
    RgbaImage frame = render(m_pSession, m_pRoot);
    // The copy's bottom row (the black row 14) is mirrored to row 15 below it.
    EXPECT_EQ(argbAt(frame, 12, 14), 0xFF000000u);
    EXPECT_EQ(argbAt(frame, 12, 15), 0xFF000000u);
    // The three reflected rows 15, 16 and 17 show rows 14, 13 and 12, so the black row appears
    // just once below the copy. Row 18 is past the reflection.
    EXPECT_EQ(argbAt(frame, 12, 16), kRed);
    EXPECT_EQ(argbAt(frame, 25, 17), kGreen);
    EXPECT_EQ(argbAt(frame, 12, 18), kRed);
}

TEST_F(ViewportTest, CopyBeneathWithTheWrapperTransparentDrawsNothing)
{
    m_pViewport->setCopyBeneath();
    m_pWrapper->setScale(2.0f, 2.0f);
    m_pWrapper->setOpacity(0);
    RgbaImage frame = render(m_pSession, m_pRoot);
    // Were the doubled copy merged, this pixel would be red, as in the scaled test above; green
    // means the screen was left as it was.
    EXPECT_EQ(argbAt(frame, 25, 8), kGreen);
}

TEST_F(ViewportTest, CopyBeneathPartlyOffScreenStaysInPlace)
{
    m_pViewport->setCopyBeneath();
    m_pViewport->setSize(30, 10);
    m_pWrapper->setSize(30, 10);
    // The wrapper now spans x -5..24, of which only 0..24 is on the screen. Putting the clipped
    // copy back at -5 would move the border between red and green from x 20 to 15 and turn (17,
    // 12) green.
    m_pWrapper->setPosition(-5, 10);
    CRenderFltReflection* reflection = make<CRenderFltReflection>();
    reflection->setReflectionHeight(6);
    m_pWrapper->addFilter(reflection);
    RgbaImage frame = render(m_pSession, m_pRoot);
    // The copy holds x 0..24 of rows 10..19: it goes back at x 0, so the red and green halves stay
    // where they were; the reflection below mirrors rows 19..14 (the black row to row 25).
    EXPECT_EQ(argbAt(frame, 17, 12), kRed);
    EXPECT_EQ(argbAt(frame, 22, 12), kGreen);
    EXPECT_EQ(argbAt(frame, 0, 14), 0xFF000000u);
    EXPECT_EQ(argbAt(frame, 17, 22), kRed);
    // Below row 19, row r shows row 39 - r: row 25 shows the black row 14, and row 24 shows the
    // red row 15.
    EXPECT_EQ(argbAt(frame, 0, 25), 0xFF000000u);
    EXPECT_EQ(argbAt(frame, 0, 24), kRed);
}

TEST_F(ViewportTest, ViewportWithoutContentDrawsNothing)
{
    // Neither setCutOut nor setCopyBeneath was called, so both pixels, which lie inside the
    // viewport's rectangle, keep the colours beneath it.
    RgbaImage frame = render(m_pSession, m_pRoot);
    EXPECT_EQ(argbAt(frame, 10, 5), kRed);
    EXPECT_EQ(argbAt(frame, 25, 5), kGreen);
}

} // namespace
