// Groups: drawn directly when plain, else through a cached bitmap (opacity, scale, mask,
// reflection, the cache switches) that is kept across frames and drawn again when marked dirty.
#include "tests/softrender/drawing/QuilletFixture.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// Opaque colours are the same premultiplied or straight, so they can be compared with argbAt
// directly; translucent results go through atOpacity or are written out premultiplied.
const uint32_t kRed = 0xFFFF0000;
const uint32_t kBlue = 0xFF0000FF;
const uint32_t kGreen = 0xFF00FF00;

class GroupTest : public QuilletTest {
protected:
    // A 40 x 30 screen; a root holding a 10 x 10 group at (5, 5) with a blue 10 x 10 picture.
    void SetUp() override
    {
        // The base comes first: it prepares the engine that session() needs. The picture file is
        // written before an item names it.
        QuilletTest::SetUp();
        ASSERT_TRUE(writeSolidPicture(picture("blue.png"), 10, 10, kBlue));
        m_pSession = session(40, 30);
        m_pRoot = group(0, 0, 40, 30);
        m_pGroup = group(5, 5, 10, 10, m_pRoot);
        m_pPicture = image(m_pGroup, 0, 0, 10, 10, picture("blue.png"), CRenderImage::LAYOUT_NATURAL);
    }

    // Borrowed: the items are owned and deleted by QuilletTest, so this class needs no TearDown.
    // They stay NULL if the ASSERT in SetUp fails.
    IRenderSession* m_pSession = NULL;
    CRenderGroup* m_pRoot = NULL;
    CRenderGroup* m_pGroup = NULL;
    CRenderImage* m_pPicture = NULL;
};

// How the group is set up, and where its picture is seen.
struct tagGroupCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; what they need comes
    // through the group.
    void (*setUp)(CRenderGroup* group);
    bool cached;      // drawn through a bitmap
    // Premultiplied, as the pixel is read from the file.
    uint32_t inside;  // what the square shows (0: the group is hidden)
    unsigned int extent;  // the side of the square
};

class GroupPathTest : public GroupTest, public ::testing::WithParamInterface<tagGroupCase> {};

TEST_P(GroupPathTest, GroupIsDrawnByItsPath)
{
    const tagGroupCase& c = GetParam();
    c.setUp(m_pGroup);
    unsigned long long builds = counters().groupBitmapBuilds;
    RgbaImage frame = render(m_pSession, m_pRoot);
    // A hidden group is expected to cost no bitmap: OpacityZero is marked cached, but its colour
    // of 0 makes the expected number of builds 0. The counter runs on between tests, hence the
    // difference.
    EXPECT_EQ(counters().groupBitmapBuilds - builds, c.cached && c.inside != 0 ? 1u : 0u);
    EXPECT_EQ(argbAt(frame, 5, 5), c.inside);
    // The last pixel inside and the first one outside along the diagonal: (14, 14) and (15, 15)
    // for a side of 10, (24, 24) and (25, 25) for the scaled 20.
    EXPECT_EQ(argbAt(frame, 5 + c.extent - 1, 5 + c.extent - 1), c.inside);
    EXPECT_EQ(argbAt(frame, 5 + c.extent, 5 + c.extent), 0u);
    EXPECT_EQ(argbAt(frame, 4, 4), 0u);
}

// Two cases are easy to misread. CacheRequestOnly is still drawn directly, since the request takes
// effect only together with setCache. NullFilter goes through a bitmap although there is no filter
// to run, and its picture has to come out unchanged.
INSTANTIATE_TEST_SUITE_P(
    Paths, GroupPathTest,
    ::testing::Values(tagGroupCase{"Plain", [](CRenderGroup*) {}, false, kBlue, 10},
                      tagGroupCase{"OpacityZero", [](CRenderGroup* g) { g->setOpacity(0); }, true, 0u, 10},
                      // Half transparent: 0x80 of blue, alpha 0x80.
                      tagGroupCase{"PartialOpacity", [](CRenderGroup* g) { g->setOpacity(128); }, true, 0x80000080u,
                                   10},
                      tagGroupCase{"PartialOpacityScaled",
                                   [](CRenderGroup* g) {
                                       // Opacity and scale share one bitmap: a single build is
                                       // expected, and both are applied when it is merged.
                                       g->setOpacity(128);
                                       g->setScale(2.0f, 2.0f);
                                   },
                                   true, 0x80000080u, 20},
                      tagGroupCase{"Layer", [](CRenderGroup* g) { g->setLayer(true); }, true, kBlue, 10},
                      tagGroupCase{"NestedLayer", [](CRenderGroup* g) { g->setNestedLayer(true); }, true, kBlue, 10},
                      tagGroupCase{"CacheRequestOnly", [](CRenderGroup* g) { g->setCacheRequest(true); }, false,
                                   kBlue, 10},
                      tagGroupCase{"Cache",
                                   [](CRenderGroup* g) {
                                       g->setCacheRequest(true);
                                       g->setCache(true);
                                   },
                                   true, kBlue, 10},
                      tagGroupCase{"ScaledTwice", [](CRenderGroup* g) { g->setScale(2.0f, 2.0f); }, true, kBlue, 20},
                      tagGroupCase{"NullFilter", [](CRenderGroup* g) { g->addFilter(NULL); }, true, kBlue, 10}),
    [](const ::testing::TestParamInfo<tagGroupCase>& info) { return std::string(info.param.name); });

TEST_F(GroupTest, PlainGroupFillsItsBackgroundUnderItsChildren)
{
    // Twice as wide as its picture, so columns 15 to 24 show the bare background beside the blue
    // of columns 5 to 14.
    m_pGroup->setSize(20, 10);
    m_pGroup->setBackgroundColor(kRed);
    RgbaImage frame = render(m_pSession, m_pRoot);
    EXPECT_EQ(argbAt(frame, 5, 5), kBlue);
    EXPECT_EQ(argbAt(frame, 15, 5), kRed);
    EXPECT_EQ(argbAt(frame, 24, 14), kRed);
    EXPECT_EQ(argbAt(frame, 25, 14), 0u);
}

TEST_F(GroupTest, MaskKeepsOnlyWhatTheMaskCovers)
{
    // Opaque on the left half, transparent on the right.
    ASSERT_TRUE(writePicture(picture("mask.png"), 10, 10, [](unsigned int x, unsigned int) -> uint32_t {
        // Both halves are white and differ in alpha alone, so a mask that used the colour would
        // keep the right half as well.
        return x < 5 ? 0xFFFFFFFF : 0x00FFFFFF;
    }));
    CRenderFltMask* mask = make<CRenderFltMask>();
    mask->setImage(String::convertFromMBCS(picture("mask.png").c_str()), -1);
    m_pGroup->addFilter(mask);
    RgbaImage frame = render(m_pSession, m_pRoot);
    // The group starts at x = 5: mask column 4, the last opaque one, is screen column 9, and
    // column 5 is screen column 10.
    EXPECT_EQ(argbAt(frame, 5, 5), kBlue);
    EXPECT_EQ(argbAt(frame, 9, 14), kBlue);
    EXPECT_EQ(argbAt(frame, 10, 5), 0u);
    EXPECT_EQ(argbAt(frame, 14, 14), 0u);
}

TEST_F(GroupTest, MaskWithoutItsPictureLeavesTheGroupUnmasked)
{
    CRenderFltMask* mask = make<CRenderFltMask>();
    // The file is not written by this test, so the load fails. The filter is then skipped;
    // treating a missing mask as fully transparent would make the group vanish.
    mask->setImage(String::convertFromMBCS(picture("missing.png").c_str()), -1);
    m_pGroup->addFilter(mask);
    RgbaImage frame = render(m_pSession, m_pRoot);
    EXPECT_EQ(argbAt(frame, 5, 5), kBlue);
    EXPECT_EQ(argbAt(frame, 14, 14), kBlue);
}

TEST_F(GroupTest, MaskFromAGrayAndAlphaPictureIsWidenedFirst)
{
    // Two bytes a pixel in the file: read as four it would run past the picture.
    ASSERT_TRUE(writeGrayAlphaPicture(picture("gray.png"), 10, 10, 200, 0));
    // The file holds 10 * 10 * 2 = 200 bytes of pixels where a four-byte reading would take 400.
    // The group disappears because the picture's alpha is 0; its grey of 200 does not count as
    // coverage.
    CRenderFltMask* mask = make<CRenderFltMask>();
    mask->setImage(String::convertFromMBCS(picture("gray.png").c_str()), -1);
    m_pGroup->addFilter(mask);
    RgbaImage frame = render(m_pSession, m_pRoot);
    EXPECT_EQ(argbAt(frame, 5, 5), 0u);
    EXPECT_EQ(argbAt(frame, 14, 14), 0u);
}

// Rows of the group's picture numbered by their green byte.
uint32_t rowPixel(unsigned int, unsigned int y)
{
    // Row 9 has green 90, and the value fits its byte up to row 25. Neighbouring rows differ by
    // 10, so a reflection shifted by one row fails the exact comparison.
    return 0xFF000000u | ((y * 10) << 8);
}

TEST_F(GroupTest, ReflectionAddsTheBottomRowsFlippedBelowTheGroup)
{
    ASSERT_TRUE(writePicture(picture("rows.png"), 10, 10, rowPixel));
    // Replaces the blue picture of SetUp on the same item, so the group and its position stay as
    // they are.
    m_pPicture->setImage(String::convertFromMBCS(picture("rows.png").c_str()), -1);
    CRenderFltReflection* reflection = make<CRenderFltReflection>();
    reflection->setReflectionHeight(4);
    m_pGroup->addFilter(reflection);
    RgbaImage frame = render(m_pSession, m_pRoot);
    for (unsigned int row = 0; row < 10; ++row) {
        // The group's own ten rows, screen rows 5 to 14, must come through the bitmap untouched
        // before the reflection is looked at.
        EXPECT_EQ(argbAt(frame, 7, 5 + row), rowPixel(0, row)) << row;
    }
    // Rows 10..13 of the merged group are rows 9, 8, 7, 6.
    for (unsigned int k = 0; k < 4; ++k) {
        // Row 15 + k mirrors row 9 - k: k = 0 gives green 90 again and k = 3 gives green 60.
        EXPECT_EQ(argbAt(frame, 7, 15 + k), rowPixel(0, 9 - k)) << k;
    }
    // The first row below the reflection of 4, still empty.
    EXPECT_EQ(argbAt(frame, 7, 19), 0u);
}

TEST_F(GroupTest, ReflectionTallerThanTheGroupMirrorsItWhole)
{
    ASSERT_TRUE(writePicture(picture("rows.png"), 10, 10, rowPixel));
    m_pPicture->setImage(String::convertFromMBCS(picture("rows.png").c_str()), -1);
    CRenderFltReflection* reflection = make<CRenderFltReflection>();
    // More than the group's 10 rows can supply, so the height is cut to 10: the mirror fills rows
    // 15 to 24, from source row 9 back to row 0. Row 25 is still on the 30-row screen, so the
    // empty pixel read there shows the end of the reflection and not of the frame.
    reflection->setReflectionHeight(40);
    m_pGroup->addFilter(reflection);
    RgbaImage frame = render(m_pSession, m_pRoot);
    EXPECT_EQ(argbAt(frame, 7, 15), rowPixel(0, 9));
    EXPECT_EQ(argbAt(frame, 7, 24), rowPixel(0, 0));
    EXPECT_EQ(argbAt(frame, 7, 25), 0u);
}

TEST_F(GroupTest, ReflectionGradientIsMergedOverTheReflection)
{
    ASSERT_TRUE(writePicture(picture("rows.png"), 10, 10, rowPixel));
    m_pPicture->setImage(String::convertFromMBCS(picture("rows.png").c_str()), -1);
    // Two rows high against a reflection of four, to show that the gradient keeps its own height
    // and is not stretched. Being opaque, it hides what lies under it.
    ASSERT_TRUE(writeSolidPicture(picture("fade.png"), 10, 2, kRed));
    CRenderFltReflection* reflection = make<CRenderFltReflection>();
    reflection->setReflectionHeight(4);
    reflection->setImage(String::convertFromMBCS(picture("fade.png").c_str()), -1);
    m_pGroup->addFilter(reflection);
    RgbaImage frame = render(m_pSession, m_pRoot);
    // The gradient covers the reflection's first two rows only, and not the group itself.
    EXPECT_EQ(argbAt(frame, 7, 14), rowPixel(0, 9));
    EXPECT_EQ(argbAt(frame, 7, 15), kRed);
    EXPECT_EQ(argbAt(frame, 7, 16), kRed);
    // The third row of the reflection, 9 - 2 = 7, shows again below the gradient.
    EXPECT_EQ(argbAt(frame, 7, 17), rowPixel(0, 7));
}

TEST_F(GroupTest, FiltersOfAGroupHoldingOnlyACachedGroupAreApplied)
{
    // outer (mask) > inner (opacity 200, cached) > picture: the inner group's merge counts as drawn.
    CRenderGroup* outer = group(20, 5, 10, 10, m_pRoot);
    CRenderGroup* inner = group(0, 0, 10, 10, outer);
    // Any partial opacity sends the inner group through its own bitmap, so the outer group has no
    // directly drawn picture of its own. If merging that bitmap did not count as content, the mask
    // would be skipped and (29, 14) would show blue.
    inner->setOpacity(200);
    image(inner, 0, 0, 10, 10, picture("blue.png"), CRenderImage::LAYOUT_NATURAL);
    ASSERT_TRUE(writePicture(picture("mask.png"), 10, 10, [](unsigned int x, unsigned int) -> uint32_t {
        return x < 5 ? 0xFFFFFFFF : 0x00FFFFFF;
    }));
    CRenderFltMask* mask = make<CRenderFltMask>();
    mask->setImage(String::convertFromMBCS(picture("mask.png").c_str()), -1);
    outer->addFilter(mask);
    RgbaImage frame = render(m_pSession, m_pRoot);
    // Inside the mask: blue at 200 is 0xC80000C8, so both the inner opacity and the outer mask
    // have been applied.
    EXPECT_EQ(argbAt(frame, 20, 5), atOpacity(kBlue, 200));
    EXPECT_EQ(argbAt(frame, 29, 14), 0u);
}

TEST_F(GroupTest, CachedBitmapIsKeptAcrossFramesAndRebuiltWhenDirty)
{
    // Just below opaque, which is enough to take the bitmap path; the merged blue is 0xFE0000FE.
    m_pGroup->setOpacity(254);
    ASSERT_TRUE(writeSolidPicture(picture("green.png"), 10, 10, kGreen));
    // Read once for the whole test: the expected differences below add up over its frames, from 1
    // to 2.
    unsigned long long builds = counters().groupBitmapBuilds;
    EXPECT_EQ(argbAt(render(m_pSession, m_pRoot), 5, 5), atOpacity(kBlue, 254));
    EXPECT_EQ(argbAt(render(m_pSession, m_pRoot), 5, 5), atOpacity(kBlue, 254));
    EXPECT_EQ(argbAt(render(m_pSession, m_pRoot), 5, 5), atOpacity(kBlue, 254));
    // Three frames, one build: the second and third merged the kept bitmap.
    EXPECT_EQ(counters().groupBitmapBuilds - builds, 1u);

    // Merge changes (position, opacity) reuse the bitmap.
    m_pGroup->setPosition(6, 5);
    // Opacity belongs to the merge and not to the bitmap. The bitmap holds the picture at full
    // strength, so going from 254 to 200 needs no new drawing and the result is not dimmed twice.
    m_pGroup->setOpacity(200);
    EXPECT_EQ(argbAt(render(m_pSession, m_pRoot), 6, 5), atOpacity(kBlue, 200));
    EXPECT_EQ(counters().groupBitmapBuilds - builds, 1u);

    // A child's content change marks the group's bitmap dirty: it is drawn again, not left cleared.
    m_pPicture->setImage(String::convertFromMBCS(picture("green.png").c_str()), -1);
    RgbaImage changed = render(m_pSession, m_pRoot);
    EXPECT_EQ(argbAt(changed, 6, 5), atOpacity(kGreen, 200));
    // The group now starts at (6, 5), so this is its last pixel; a bitmap redrawn just in part
    // would fail here.
    EXPECT_EQ(argbAt(changed, 15, 14), atOpacity(kGreen, 200));
    EXPECT_EQ(counters().groupBitmapBuilds - builds, 2u);
    render(m_pSession, m_pRoot);
    // The build clears the dirty mark: a further frame without a change leaves the count at 2.
    EXPECT_EQ(counters().groupBitmapBuilds - builds, 2u);
}

// A change made to an already cached group, and whether it costs a new bitmap.
struct tagNotifyCase {
    const char* name;
    void (*change)(CRenderGroup* group);
    bool rebuilt;
};

class GroupNotifyTest : public GroupTest, public ::testing::WithParamInterface<tagNotifyCase> {};

TEST_P(GroupNotifyTest, NotificationsDecideWhetherTheBitmapIsDrawnAgain)
{
    m_pGroup->setOpacity(200);
    // Builds the bitmap before the counter is read, so a build counted afterwards is due to the
    // change under test.
    render(m_pSession, m_pRoot);
    unsigned long long builds = counters().groupBitmapBuilds;
    GetParam().change(m_pGroup);
    RgbaImage frame = render(m_pSession, m_pRoot);
    EXPECT_EQ(counters().groupBitmapBuilds - builds, GetParam().rebuilt ? 1u : 0u);
    // The colour is the same for all the cases, since the picture is opaque and keeps its place: a
    // larger group or a black background lies beside or under it.
    EXPECT_EQ(argbAt(frame, 5, 5), atOpacity(kBlue, 200));
}

// What alters the pixels inside the bitmap (size, content, children, background) forces a new one;
// what matters when it is merged does not. The Scale case sets 1, so the group keeps its place on
// the screen.
INSTANTIATE_TEST_SUITE_P(
    Notifications, GroupNotifyTest,
    ::testing::Values(tagNotifyCase{"Size", [](CRenderGroup* g) { g->setSize(12, 12); }, true},
                      tagNotifyCase{"Content", [](CRenderGroup* g) { g->notifyContentChanged(); }, true},
                      tagNotifyCase{"Children", [](CRenderGroup* g) { g->notifyChildrenChanged(); }, true},
                      tagNotifyCase{"Background", [](CRenderGroup* g) { g->setBackgroundColor(0xFF000000); }, true},
                      tagNotifyCase{"Merge", [](CRenderGroup* g) { g->notifyMergeChanged(); }, false},
                      tagNotifyCase{"Scale", [](CRenderGroup* g) { g->setScale(1.0f, 1.0f); }, false}),
    [](const ::testing::TestParamInfo<tagNotifyCase>& info) { return std::string(info.param.name); });

TEST_F(GroupTest, ChildrenOfACachedGroupAreDrawnRelativeToIt)
{
    // With the root off the origin, an offset counted twice or left out inside the bitmap would
    // move the picture visibly.
    m_pRoot->setPosition(3, 2);
    m_pGroup->setOpacity(200);
    m_pPicture->setPosition(2, 1);
    RgbaImage frame = render(m_pSession, m_pRoot);
    // root (3, 2) + group (5, 5) + picture (2, 1); the picture is clipped to the group's 10 x 10.
    EXPECT_EQ(argbAt(frame, 10, 8), atOpacity(kBlue, 200));
    // The group's last pixel: 3 + 5 + 9 = 17 and 2 + 5 + 9 = 16. Unclipped, the picture would run
    // on to (19, 17), so the empty (18, 16) below proves the clipping.
    EXPECT_EQ(argbAt(frame, 17, 16), atOpacity(kBlue, 200));
    // Within the group but left of the picture: the bitmap is transparent where no child draws.
    EXPECT_EQ(argbAt(frame, 9, 8), 0u);
    EXPECT_EQ(argbAt(frame, 18, 16), 0u);
}

} // namespace
