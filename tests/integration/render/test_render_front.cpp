// The render front with the software engine plug-in: loading by an absolute path, the screens'
// sessions, frames, and the shutdown order (every item's cache data released before the engine).
#include <string>

#include <gtest/gtest.h>

#include "platform/framework/base/CLog.h"
#include "platform/framework/io/CFile.h"
#include "platform/framework/render/CRenderEngine.h"
#include "platform/framework/resource/CFontParser.h"
#include "platform/framework/render/IRenderEngine.h"
#include "platform/framework/render/IRenderSession.h"
#include "platform/framework/render/RenderTree.h"
#include "tests/integration/render/RenderFixtures.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;
using TavrelTest::Bitmap;
using TavrelTest::ScratchFolder;

namespace {

// The checked pixels reach x = 24 and y = 24, so the screen must stay larger than that in both
// directions.
const unsigned int W = 64;
const unsigned int H = 48;

// SetUp() makes the front and TearDown() deletes it, so each test begins with a front that has no
// engine and no screens, whatever the test before it left behind.
class RenderFront : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, but TearDown() still runs.
        ASSERT_FALSE(TavrelTest::binaryFolder().empty()) << "no build folder";
        // Singletons made on first use stay for the process: make them before the tests count.
        CRenderEngine::getInstance();
        CFontParser::getInstance();
    }
    void TearDown() override { CRenderEngine::deleteInstance(); }

    // Only the size is filled in; the other fields stay as tagScreenContext's own construction
    // leaves them.
    static tagScreenContext screen(unsigned int w, unsigned int h)
    {
        tagScreenContext context;
        context.uiWidth = w;
        context.uiHeight = h;
        return context;
    }

    // Loads Quillet and adds screen 0.
    static bool start(CRenderEngine* front)
    {
        // The order matters: a front without an engine refuses addScreen(), and && keeps the
        // screen from being tried when the load failed.
        return front->initialize(TavrelTest::pluginPath("libQuillet.so")) && front->addScreen(0, screen(W, H));
    }
};

// Errors logged under the render side's tag.
bool loggedError(const std::vector<CLog::tagEntry>& lines, const wchar_t* text)
{
    // Level, tag and text must match in the same line, so an error from another part, or the right
    // text at a lower level, does not count. The text may stand anywhere in the line.
    for (const CLog::tagEntry& line : lines) {
        if (line.level == CLog::LEVEL_ERROR && line.tag == L"RenderEngine" && line.text.find(text) != std::wstring::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST_F(RenderFront, RefusesPathsThatAreNotAnEngineAndLoadsNothing)
{
    struct tagCase {
        const char* name;
        String path;
        const wchar_t* logged;
    };
    // The logged text tells which check refused the path. The first three fail on the form of the
    // path alone, the fourth when the file is loaded, and the last one after that, when the
    // library is asked for its engine.
    const tagCase cases[] = {
        {"empty", String(), L"must be absolute"},
        {"bare name searched by the loader", L"libQuillet.so", L"must be absolute"},
        {"relative", L"bin/libQuillet.so", L"must be absolute"},
        {"missing file", TavrelTest::pluginPath("libNoSuchEngine.so"), L"cannot load"},
        {"a library without getInstance", TavrelTest::pluginPath("libHestra.so"), L"gives no render engine"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All five cases use the same front, since it is deleted only in TearDown(). A refused
        // path must therefore leave nothing behind that would change the next case.
        CRenderEngine* front = CRenderEngine::getInstance();
        // The error is expected, so echo is off for the call and comes back on before the checks.
        CLog::setEcho(false);
        CLog::startCapture();
        EXPECT_FALSE(front->initialize(c.path));
        std::vector<CLog::tagEntry> lines = CLog::stopCapture();
        CLog::setEcho(true);
        EXPECT_TRUE(loggedError(lines, c.logged));
        EXPECT_FALSE(front->isInitialized());
        EXPECT_EQ(NULL, front->getEngine());
        EXPECT_FALSE(front->addScreen(0, screen(W, H)));
        EXPECT_FALSE(front->drawFrame(0, NULL, String()));
    }
}

TEST_F(RenderFront, LoadsTheSoftEngineAndDrawsAFrameIntoAFile)
{
    // Declared first and so destroyed last, after the folder and the render items. The engine has
    // to be released inside the test as well, because TearDown() runs only after this scope has
    // ended.
    TavrelTest::MemoryScope scope;
    ScratchFolder folder;
    CRenderEngine* front = CRenderEngine::getInstance();
    ASSERT_TRUE(start(front));
    EXPECT_TRUE(front->isInitialized());
    EXPECT_FALSE(front->initialize(TavrelTest::pluginPath("libQuillet.so")));  // one engine at a time
    // Sessions are looked up by screen number, and start() added number 0 only.
    ASSERT_NE(nullptr, front->getSession(0));
    EXPECT_EQ(nullptr, front->getSession(1));
    EXPECT_FALSE(front->isDepthTestEnabled());

    CRenderGroup root;
    root.setSize(W, H);
    root.setBackgroundColor(0xFF0000FF);
    CRenderGroup box;
    // The box covers 8 to 23 in both directions, as 8 + 16 = 24 is already outside. Pixel (8, 8)
    // is thus its first pixel and (24, 24) the first one past its corner, which would catch a box
    // drawn one pixel too large.
    box.setPosition(8, 8);
    box.setSize(16, 16);
    box.setBackgroundColor(0xFF00FF00);
    root.addChild(&box);

    String path = folder.file("frame.bmp");
    ASSERT_TRUE(front->drawFrame(0, &root, path));
    Bitmap frame;
    ASSERT_TRUE(TavrelTest::readBmp(path, frame));
    EXPECT_EQ(int(W), frame.width);
    EXPECT_EQ(int(H), frame.height);
    EXPECT_EQ(0xFF0000FFu, frame.pixel(0, 0));
    EXPECT_EQ(0xFF00FF00u, frame.pixel(8, 8));
    EXPECT_EQ(0xFF0000FFu, frame.pixel(24, 24));

    EXPECT_FALSE(front->drawFrame(7, &root, path));  // no such screen
    // Removing the screen ends its session at once, while the engine is still loaded;
    // unInitialize() is a separate step.
    front->removeScreen(0);
    EXPECT_EQ(nullptr, front->getSession(0));
    EXPECT_EQ(0u, front->getScreenCount());
    front->unInitialize();
    EXPECT_FALSE(front->isInitialized());
}

TEST_F(RenderFront, AFrameTheEngineCouldNotWriteIsAFailure)
{
    TavrelTest::MemoryScope scope;
    ScratchFolder folder;
    CRenderEngine* front = CRenderEngine::getInstance();
    ASSERT_TRUE(start(front));
    {
        // The block destroys the group before unInitialize(), so here the item goes first and the
        // engine second. ShutdownReleasesEveryItemsCacheDataBeforeTheEngineGoes covers the
        // opposite order.
        CRenderGroup root;
        root.setSize(W, H);
        root.setBackgroundColor(0xFF0000FF);
        String path = folder.file("frame.bmp");
        // This good frame in 0xFF0000FF is the one that must survive the failed writes below.
        ASSERT_TRUE(front->drawFrame(0, &root, path));
        Bitmap before;
        ASSERT_TRUE(TavrelTest::readBmp(path, before));

        // A full disk at the first write and inside the pixels: the last frame stays whole.
        root.setBackgroundColor(0xFF00FF00);
        for (unsigned int nth : {1u, 2u}) {
            SCOPED_TRACE(nth);
            CLog::setEcho(false);
            CLog::startCapture();
            // Makes the nth write fail; the call with 0 after the frame ends this, so that later
            // writes go through again.
            CFile::failWrite(nth);
            EXPECT_FALSE(front->drawFrame(0, &root, path));
            CFile::failWrite(0);
            std::vector<CLog::tagEntry> lines = CLog::stopCapture();
            CLog::setEcho(true);
            EXPECT_TRUE(loggedError(lines, L"was not written to"));
            Bitmap after;
            ASSERT_TRUE(TavrelTest::readBmp(path, after));
            // The group is now 0xFF00FF00, so the old colour here shows that the new frame did not
            // replace the file, and readBmp() shows that the file is still readable.
            EXPECT_EQ(0xFF0000FFu, after.pixel(0, 0));
        }
        CLog::setEcho(false);
        EXPECT_FALSE(front->drawFrame(0, &root, folder.file("no-folder/frame.bmp")));
        CLog::setEcho(true);
        // With an empty path the frame is drawn but not written, which counts as success. It also
        // shows that the failures before it do not stop later frames.
        EXPECT_TRUE(front->drawFrame(0, &root, String())); // nothing asked for
    }
    front->unInitialize();
}

TEST_F(RenderFront, ShutdownReleasesEveryItemsCacheDataBeforeTheEngineGoes)
{
    TavrelTest::MemoryScope scope;
    ScratchFolder folder;
    CRenderEngine* front = CRenderEngine::getInstance();
    ASSERT_TRUE(start(front));

    // A cached group (opacity) with a laid-out text: its glyphs hold the engine's font faces.
    CRenderGroup* root = new CRenderGroup();
    // The items are on the heap so that the test decides when they die, which must be after
    // unInitialize().
    CRenderGroup* cached = new CRenderGroup();
    CRenderText* text = new CRenderText();
    root->setSize(W, H);
    cached->setSize(W, 24);
    // The opacity alone gives this group its cache data; setCacheRequest() and setCache() are not
    // called here.
    cached->setOpacity(200);
    text->setSize(W, 24);
    text->setText(L"Hello");
    text->setFontName(L"DejaVu Sans");
    text->setFontSize(14);
    text->setColor(0xFFFFFFFF);
    root->addChild(cached);
    cached->addChild(text);
    // Drawing fills the caches, so no file is needed.
    ASSERT_TRUE(front->drawFrame(0, root, String()));
    EXPECT_NE(nullptr, cached->getCacheData());
    EXPECT_NE(nullptr, text->getCacheData());
    // One slot is held by the group and one by the text. It is a lower bound because other items
    // may hold slots too.
    EXPECT_GE(CRenderCacheSlot::getHeldCount(), 2u);

    front->unInitialize();
    // The count covers every slot, not only those of the two items checked below.
    EXPECT_EQ(0u, CRenderCacheSlot::getHeldCount());
    EXPECT_EQ(nullptr, cached->getCacheData());
    EXPECT_EQ(nullptr, text->getCacheData());
    // The items outlive the engine and are freed afterwards without touching it.
    delete root;
    // Groups do not own their children: root is already deleted, and each item still needs its own
    // delete.
    delete cached;
    delete text;
}

TEST_F(RenderFront, ACachedGroupIsDrawnAgainWhenAChildChanges)
{
    TavrelTest::MemoryScope scope;
    ScratchFolder folder;
    CRenderEngine* front = CRenderEngine::getInstance();
    ASSERT_TRUE(start(front));
    {
        CRenderGroup root;
        // The root has no background, so a pixel that no child covers reads 0x00000000.
        root.setSize(W, H);
        CRenderGroup row;  // drawn through its cached bitmap
        row.setSize(32, 16);
        row.setCacheRequest(true);
        // The cache is asked for explicitly here, without an opacity.
        row.setCache(true);
        CRenderText button;  // an empty text draws its background only
        button.setSize(16, 16);
        button.setBackgroundColor(0xFF404040);
        root.addChild(&row);
        row.addChild(&button);

        struct tagStep {
            const char* name;
            std::function<void()> change;
            uint32_t atButton;  // pixel (4, 4)
            uint32_t beside;    // pixel (20, 4)
        };
        // Lives outside the steps because row keeps a pointer to it from the step that adds it
        // until the step that removes it.
        CRenderText second;
        second.setPosition(16, 0);
        second.setSize(16, 16);
        second.setBackgroundColor(0xFF00FF00);
        // Each step builds on the state the one before it left, so the order is fixed. After the
        // position step, for example, the button covers x from 16 to 31, so (4, 4) is empty and
        // (20, 4) has the red set one step earlier.
        const tagStep steps[] = {
            {"first frame", [] {}, 0xFF404040u, 0x00000000u},
            {"unchanged", [] {}, 0xFF404040u, 0x00000000u},
            {"a child's background", [&] { button.setBackgroundColor(0xFFFF0000); }, 0xFFFF0000u, 0x00000000u},
            {"a child's position", [&] { button.setPosition(16, 0); }, 0x00000000u, 0xFFFF0000u},
            {"a child added", [&] { button.setPosition(0, 0); row.addChild(&second); }, 0xFFFF0000u, 0xFF00FF00u},
            {"a child removed", [&] { row.removeChild(&second); }, 0xFFFF0000u, 0x00000000u},
        };
        String path = folder.file("row.bmp");
        for (const tagStep& step : steps) {
            SCOPED_TRACE(step.name);
            // No step marks the row as changed. The change to the child must by itself make the
            // cached bitmap out of date, or the frame would show the old picture.
            step.change();
            ASSERT_TRUE(front->drawFrame(0, &root, path));
            Bitmap frame;
            ASSERT_TRUE(TavrelTest::readBmp(path, frame));
            EXPECT_EQ(step.atButton, frame.pixel(4, 4));
            EXPECT_EQ(step.beside, frame.pixel(20, 4));
        }
    }
    front->unInitialize();
}
