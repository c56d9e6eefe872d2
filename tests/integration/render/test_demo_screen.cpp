// The host's demo screen: the tree it builds, its updates, its ownership, and its frames drawn by
// the software engine through the host's render side.
#include <string>

#include <gtest/gtest.h>

#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/io/CPath.h"
#include "platform/framework/render/CRenderEngine.h"
#include "platform/framework/render/RenderTree.h"
#include "platform/framework/resource/CFontParser.h"
#include "apps/tavrel-sim/CDemoScreen.h"
#include "host/render/CHostRender.h"
#include "tests/integration/render/RenderFixtures.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;
using TavrelTest::Bitmap;

namespace {

// Without TAVREL_SOURCE_DIR the path starts at ".", so the test then has to run from the source
// root. Only a missing variable triggers that: one set to an empty value gives a path that begins
// with "/apps".
String mediaFolder()
{
    const char* source = getenv("TAVREL_SOURCE_DIR");
    std::string folder = std::string(source != NULL ? source : ".") + "/apps/tavrel-sim/config/media";
    return String::convertFromMBCS(folder.c_str());
}

// Walks the filters by index and stops at the first match. Null entries are skipped, and a group
// without filters gives false.
bool hasFilter(const CRenderGroup* group, int type)
{
    for (unsigned int i = 0; i < group->getFilterCount(); ++i) {
        if (group->getFilter(i) != NULL && group->getFilter(i)->getType() == type) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(DemoScreen, BuildsTheHeadUnitScreen)
{
    // Declared before the screen, so it is destroyed after it and covers the screen's destructor
    // too.
    TavrelTest::MemoryScope scope;
    CDemoScreen screen;
    EXPECT_EQ(nullptr, screen.getRoot());
    screen.update(L"radio", L"00:00:01", 0);  // nothing before build
    ASSERT_TRUE(screen.build(L"/media"));
    // A second build on a built screen is refused; everything below reads the tree of the first
    // one.
    EXPECT_FALSE(screen.build(L"/media"));

    CRenderGroup* root = screen.getRoot();
    EXPECT_EQ(CDemoScreen::WIDTH, root->getWidth());
    EXPECT_EQ(CDemoScreen::HEIGHT, root->getHeight());
    EXPECT_EQ(nullptr, root->getParent());
    // Top-level parts in drawing order.
    const CRenderItem* parts[] = {screen.getStatusBar(), screen.getMediaTile(), screen.getTitle(),
                                  screen.getArabicTitle(), screen.getCover(), screen.getButtonRow(),
                                  screen.getGlassPanel(), screen.getGauge(), screen.getCarView()};
    // Fatal on a mismatch, because the loop fetches children by index. A new top-level part needs
    // an entry in the array, in its drawing position, and a change to both nines.
    ASSERT_EQ(9u, root->getChildCount());
    for (unsigned int i = 0; i < 9; ++i) {
        EXPECT_EQ(parts[i], root->getChild(i)) << i;
        // Every part lies on the screen.
        EXPECT_LE(parts[i]->getX() + int(parts[i]->getWidth()), int(CDemoScreen::WIDTH)) << i;
        // The size is cast to int before the sum; added as unsigned, a negative position would
        // wrap to a huge value.
        EXPECT_LE(parts[i]->getY() + int(parts[i]->getHeight()), int(CDemoScreen::HEIGHT)) << i;
    }

    EXPECT_EQ(screen.getStatusBar(), screen.getStateText()->getParent());
    EXPECT_EQ(screen.getStatusBar(), screen.getClockText()->getParent());
    EXPECT_EQ(CRenderText::HORIZONTAL_RIGHT, screen.getClockText()->getHorizontalLayout());

    EXPECT_EQ(screen.getMediaTile(), screen.getMediaImage()->getParent());
    EXPECT_EQ(String(L"/media/cover.png"), screen.getMediaImage()->getImageName());
    EXPECT_EQ(-1, screen.getMediaImage()->getPackageIndex());
    EXPECT_EQ(CRenderImage::LAYOUT_FIT, screen.getMediaImage()->getLayout());
    EXPECT_EQ(screen.getMediaTile(), screen.getProgress()->getParent());

    EXPECT_EQ(String(L"Now Playing"), screen.getTitle()->getText());
    EXPECT_EQ(CRenderText::BIDI_MODE_RTL, screen.getArabicTitle()->getBiDiMode());
    EXPECT_EQ(0x064Au, unsigned(screen.getArabicTitle()->getText().getAt(0)));

    // The masked cover: a group wrapping one image, with the mask as its only filter.
    CRenderGroup* cover = screen.getCover();
    EXPECT_TRUE(cover->isRenderImageWrapper());
    // Fatal, because filter 0 is dereferenced on the next line.
    ASSERT_EQ(1u, cover->getFilterCount());
    EXPECT_EQ(CRenderBaseFilter::TYPE_MASK, cover->getFilter(0)->getType());
    EXPECT_EQ(String(L"/media/mask.png"), screen.getCoverMask()->getImageName());
    EXPECT_EQ(cover, screen.getCoverMask()->getGroup());

    // The button row: cached, with a faded reflection, three buttons, the first highlighted.
    CRenderGroup* row = screen.getButtonRow();
    // The request for a cache and the cache itself are separate states, and the row must report
    // both.
    EXPECT_TRUE(row->isCacheRequest() && row->isCache());
    EXPECT_TRUE(hasFilter(row, CRenderBaseFilter::TYPE_REFLECTION));
    EXPECT_EQ(24u, screen.getReflection()->getReflectionHeight());
    EXPECT_EQ(String(L"/media/fade.png"), screen.getReflection()->getImageName());
    ASSERT_EQ(CDemoScreen::BUTTON_COUNT, row->getChildCount());
    EXPECT_EQ(CDemoScreen::BUTTON_HIGHLIGHT_COLOR, screen.getButton(0)->getBackgroundColor());
    EXPECT_EQ(CDemoScreen::BUTTON_COLOR, screen.getButton(1)->getBackgroundColor());
    // BUTTON_COUNT is one past the last valid index, and the getter answers it with null.
    EXPECT_EQ(nullptr, screen.getButton(CDemoScreen::BUTTON_COUNT));

    // The GL-only parts: a glass panel, the gauge following the progress, a lit car, and the media
    // tile's water ripple that a touch drives.
    EXPECT_TRUE(hasFilter(screen.getGlassPanel(), CRenderBaseFilter::TYPE_GLASS));
    ASSERT_NE(nullptr, screen.getGauge()->getArcProgressBar());
    // The only update so far came before the build and did nothing, so 1 is the value that build()
    // itself leaves.
    EXPECT_EQ(1, screen.getGauge()->getArcProgressBar()->iValue);
    ASSERT_NE(nullptr, screen.getCarView()->getScene());
    EXPECT_EQ(6u, screen.getCarView()->getScene()->getRootGroup()->getChildren().getCount());
    EXPECT_EQ(1u, screen.getCarView()->getScene()->getLights().getCount());
    EXPECT_TRUE(hasFilter(screen.getMediaTile(), CRenderBaseFilter::TYPE_WATER_RIPPLE));
    screen.touch(120, 240, true);
    ASSERT_EQ(1u, screen.getRipple()->getCursorCnt());
    EXPECT_EQ(120, screen.getRipple()->getCursorByIndex(0).getX());
    // The release comes at another point than the press, yet the cursor must go: it is not looked
    // up by position.
    screen.touch(0, 0, false);
    EXPECT_EQ(0u, screen.getRipple()->getCursorCnt());
}

TEST(DemoScreen, UpdateShowsTheStateTheClockAndTheNextButton)
{
    TavrelTest::MemoryScope scope;
    CDemoScreen screen;
    ASSERT_TRUE(screen.build(L"/media"));
    struct tagCase {
        const wchar_t* state;
        const wchar_t* shown;
        unsigned int frame;
        unsigned int highlighted;
    };
    // The frame number picks the button and wraps round: frames 0, 1 and 2 highlight buttons 0, 1
    // and 2, and frame 3 comes back to 0. The third case checks the text shown in place of an
    // empty state.
    const tagCase cases[] = {
        {L"radio", L"radio", 0, 0}, {L"media", L"media", 1, 1}, {L"", L"(no state)", 2, 2}, {L"radio", L"radio", 3, 0}};
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.frame);
        String clock = String::format(L"00:00:%02u", c.frame);
        screen.update(c.state, clock, c.frame);
        EXPECT_EQ(String(c.shown), screen.getStateText()->getText());
        EXPECT_EQ(clock, screen.getClockText()->getText());
        EXPECT_EQ(c.highlighted, screen.getHighlightedButton());
        // Checks the whole row and not just the new button, so a highlight left over from the
        // previous frame fails: at frame 1, button 0 must be back to BUTTON_COLOR.
        for (unsigned int i = 0; i < CDemoScreen::BUTTON_COUNT; ++i) {
            EXPECT_EQ(i == c.highlighted ? CDemoScreen::BUTTON_HIGHLIGHT_COLOR : CDemoScreen::BUTTON_COLOR,
                      screen.getButton(i)->getBackgroundColor());
        }
        // Still one element after each of the four updates, so an update must not add to the bar's
        // elements.
        EXPECT_EQ(1u, screen.getProgress()->getElementCount());
    }
}

// Five classes with three positions each give 15 rounds. Each round has its own scope and screen,
// and one allocation of the named class is made to fail during build().
TEST(DemoScreen, AFailedBuildLeavesNothingBehind)
{
    const char* classes[] = {"CRenderGroup", "CRenderText", "CRenderImage", "CRenderFltMask", "CRenderCanvas"};
    unsigned int failed = 0;
    for (const char* name : classes) {
        for (unsigned int nth = 1; nth <= 3; ++nth) {
            SCOPED_TRACE(std::string(name) + " #" + std::to_string(nth));
            TavrelTest::MemoryScope scope;
            CDemoScreen screen;
            // Armed only after the screen is constructed, so that the failure falls inside
            // build().
            Memory::failAllocation(nth, name);
            bool built = screen.build(L"/media");
            // Disarmed whether or not the build failed. A failure still pending would otherwise
            // hit the retry below or a later round.
            Memory::failAllocation(0);
            // A class made fewer than nth times builds anyway.
            if (!built) {
                ++failed;
                EXPECT_EQ(nullptr, screen.getRoot());
                // A failed build must leave the same object ready for another try, unlike a
                // successful one, after which build() returns false.
                EXPECT_TRUE(screen.build(L"/media"));
            }
            EXPECT_NE(nullptr, screen.getRoot());
        }
    }
    // Guards the test itself: if a class name no longer matched any allocation, its rounds would
    // build normally and check nothing. At least 10 of the 15 must really fail.
    EXPECT_GE(failed, 10u);
}

class DemoScreenFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body.
        ASSERT_FALSE(TavrelTest::binaryFolder().empty()) << "no build folder";
        // Creates the font parser singleton before the body opens its MemoryScope, so that its
        // allocations fall outside the scope.
        CFontParser::getInstance();
    }
    // Also runs when an ASSERT leaves the body early, before the body's own deleteInstance() call.
    void TearDown() override { CRenderEngine::deleteInstance(); }
};

TEST_F(DemoScreenFrames, AMissingEnginePlugInStartsNothing)
{
    TavrelTest::MemoryScope scope;
    CHostRender render;
    // Silences the log for the failure expected next. The check in between is an EXPECT, which
    // does not return, so the echo is switched on again even if it fails.
    CLog::setEcho(false);
    EXPECT_FALSE(render.startUp(String::convertFromMBCS(TavrelTest::binaryFolder().c_str()), L"libNoEngine.so",
                                CDemoScreen::WIDTH, CDemoScreen::HEIGHT));
    CLog::setEcho(true);
    EXPECT_FALSE(render.isStarted());
    CDemoScreen screen;
    // The tree is complete, so the refused frame below comes from the render side not being
    // started.
    ASSERT_TRUE(screen.build(mediaFolder()));
    EXPECT_FALSE(render.renderFrame(screen.getRoot(), String()));
    EXPECT_FALSE(CRenderEngine::getInstance()->isInitialized());
    // Must happen inside the body: TearDown runs only after the scope has been destroyed.
    CRenderEngine::deleteInstance();
}

TEST_F(DemoScreenFrames, TheSoftEngineDrawsFramesThatFollowTheState)
{
    TavrelTest::MemoryScope scope;
    TavrelTest::ScratchFolder folder;
    {
        // The inner block destroys the render side first and the screen second, both before the
        // engine is deleted below and before the scratch folder goes.
        CDemoScreen screen;
        ASSERT_TRUE(screen.build(mediaFolder()));
        CHostRender render;
        ASSERT_TRUE(render.startUp(String::convertFromMBCS(TavrelTest::binaryFolder().c_str()),
                                   CHostRender::SOFT_ENGINE_PLUGIN, CDemoScreen::WIDTH, CDemoScreen::HEIGHT));
        Bitmap frames[2];
        const wchar_t* states[2] = {L"radio", L"media"};
        for (unsigned int i = 0; i < 2; ++i) {
            String path = folder.file(i == 0 ? "frame1.bmp" : "frame2.bmp");
            // Passing i as the frame number highlights button 0 in the first picture and button 1
            // in the second.
            screen.update(states[i], i == 0 ? L"00:00:01" : L"00:00:02", i);
            ASSERT_TRUE(render.renderFrame(screen.getRoot(), path));
            ASSERT_TRUE(TavrelTest::readBmp(path, frames[i]));
            // Fatal, because pixel() does not check its coordinates and the samples below rely on
            // the full screen size.
            ASSERT_EQ(int(CDemoScreen::WIDTH), frames[i].width);
            ASSERT_EQ(int(CDemoScreen::HEIGHT), frames[i].height);
        }
        // The screen's background and the status bar.
        EXPECT_EQ(0xFF101820u, frames[0].pixel(600, 460));
        EXPECT_EQ(0xFF1E2A38u, frames[0].pixel(400, 2));
        // The first button is highlighted in frame 1, the second in frame 2 (the cached row is
        // drawn again when a button changes).
        const CRenderText* first = screen.getButton(0);
        // Button positions serve directly as frame coordinates in the samples below; the row's own
        // position is not added.
        const CRenderText* second = screen.getButton(1);
        EXPECT_EQ(CDemoScreen::BUTTON_HIGHLIGHT_COLOR, frames[0].pixel(first->getX() + 4, first->getY() + 4));
        EXPECT_EQ(CDemoScreen::BUTTON_COLOR, frames[1].pixel(first->getX() + 4, first->getY() + 4));
        EXPECT_EQ(CDemoScreen::BUTTON_HIGHLIGHT_COLOR, frames[1].pixel(second->getX() + 4, second->getY() + 4));
        // The reflection below the row is darker than the button above it.
        uint32_t reflected = frames[0].pixel(first->getX() + 4, first->getY() + int(first->getHeight()) + 4);
        // The sample lies 4 pixels below the button's bottom edge, within the 24-pixel reflection.
        // The button's own colour there would mean no fade, the background colour no reflection.
        EXPECT_NE(CDemoScreen::BUTTON_HIGHLIGHT_COLOR, reflected);
        EXPECT_NE(0xFF101820u, reflected);
        // The round mask leaves the cover's corner showing the background, its centre the cover.
        const CRenderGroup* cover = screen.getCover();
        EXPECT_EQ(0xFF101820u, frames[0].pixel(cover->getX() + 2, cover->getY() + 2));
        EXPECT_NE(0xFF101820u, frames[0].pixel(cover->getX() + 80, cover->getY() + 40));
        // The status bar shows another state and clock: the frames differ there.
        bool differs = false;
        // Scans only the top 40 rows, so a change elsewhere in the frame does not count, and both
        // loops end at the first difference.
        for (int y = 0; y < 40 && !differs; ++y) {
            for (int x = 0; x < int(CDemoScreen::WIDTH) && !differs; ++x) {
                differs = frames[0].pixel(x, y) != frames[1].pixel(x, y);
            }
        }
        EXPECT_TRUE(differs);
        render.shutDown();
        // Checked while the screen and its cached button row still exist, so the slots must be
        // released by shutDown() and not by the tree's destructor.
        EXPECT_EQ(0u, CRenderCacheSlot::getHeldCount());
    }
    CRenderEngine::deleteInstance();
}
