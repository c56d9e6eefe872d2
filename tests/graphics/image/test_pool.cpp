// CImagePool: hits without decoding, the normal and big caches by size, shrinking to the maximum
// size, gray-and-alpha conversion, eviction with its traces, capacity 0, and the warnings.
#include <gtest/gtest.h>

#include <png.h>

#include "graphics/image/CImagePool.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/resource/CImageDecoder.h"
#include "platform/framework/resource/CImagePackager.h"
#include "platform/framework/resource/CKernelTrace.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/graphics/image/ImageFixtures.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// A platform decoder that answers images of a size taken from the name ("w x h.raw") filled with one
// B, G, R, A pixel, counting its calls.
struct SizedDecoder {
    // Installs the handler for the whole process and restarts the count. Both are shared state, so
    // only one SizedDecoder should be alive at a time: a second would reset the count, and
    // whichever is destroyed first would remove the handler.
    SizedDecoder()
    {
        calls = 0;
        CImageDecoder::setHandler([](const String& name, unsigned int& w, unsigned int& h, unsigned char*& data) {
            // Counted before the name is parsed, so a lookup that fails still counts as one
            // decoding attempt.
            ++calls;
            // Reading "3x2.raw" gives 3 and 2 and ignores the rest of the name. A name such as
            // "none.raw" matches no number and is reported as undecodable.
            if (swscanf(name.getBuffer(), L"%ux%u", &w, &h) != 2) {
                return false;
            }
            // Widening w before multiplying keeps the byte count from wrapping in 32 bits. The
            // handler keeps no pointer to the buffer, so it belongs to the caller once true is
            // returned.
            data = static_cast<unsigned char*>(Memory::malloc(static_cast<size_t>(w) * h * 4));
            if (data == NULL) {
                return false;
            }
            for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
                uint32_t p = word(30, 20, 10, 255);
                // Copied with memcpy because data is a plain byte pointer, which avoids writing
                // through a cast pointer.
                memcpy(data + i * 4, &p, 4);
            }
            return true;
        });
    }
    // An empty handler is put back so that later tests do not receive these synthetic images.
    ~SizedDecoder() { CImageDecoder::setHandler(CImageDecoder::Handler()); }
    // Static because the handler captures nothing and has no object to reach, and so that tests
    // can read it without one.
    static int calls;
};
int SizedDecoder::calls = 0;

// The pool initialised from chosen settings, deleted (with the codecs) at the end.
class PoolFixture : public ::testing::Test {
protected:
    // The render settings are copied before any test changes them. Unless a test overrides it,
    // decoding gives premultiplied RGBA.
    PoolFixture() : m_settings(Dralk::DIB_FORMAT_RGBA, true), m_saved(CConfigParser::getInstance()->getRenderInfo())
    {
        createImagingSingletons();
    }
    // The singletons go first, while the settings they ran with are still in force.
    // getRenderInfo() returns a reference, so the assignment writes the saved values back.
    // m_settings ends after this body, as members are destroyed later.
    ~PoolFixture() override
    {
        Dralk::deleteInstance();
        CConfigParser::getInstance()->getRenderInfo() = m_saved;
    }
    // Fills in the configuration and only then initialises the pool, so the chosen limits are the
    // ones it works with. The big width and height act together as a byte threshold, bigW * bigH *
    // 4, not as separate limits on each side.
    CImagePool* pool(unsigned int capacity, unsigned int bigCapacity, unsigned int bigW, unsigned int bigH)
    {
        RenderInfo& info = CConfigParser::getInstance()->getRenderInfo();
        info.imageCacheCapacity = capacity;
        info.bigImageCacheCapacity = bigCapacity;
        info.bigImageWidth = bigW;
        info.bigImageHeight = bigH;
        CImagePool::getInstance()->initialize();
        return CImagePool::getInstance();
    }

    DralkSettings m_settings;
    RenderInfo m_saved;
};

} // namespace

TEST_F(PoolFixture, SecondLookUpHitsWithoutDecoding)
{
    ImagingScope scope;
    SizedDecoder decoder;
    CImagePool* p = pool(4, 4, 100, 100);
    CCacheImage* first = p->getImage(L"3x2.raw", -1);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(3u, first->getWidth());
    EXPECT_EQ(2u, first->getHeight());
    EXPECT_EQ(Dralk::DIB_FORMAT_RGBA, first->getFormat());
    EXPECT_TRUE(first->getCacheName() == L"3x2.raw");
    // The same pointer must come back, not an equal copy, and the call count of 1 confirms that
    // the second lookup never reached the decoder.
    EXPECT_EQ(first, p->getImage(L"3x2.raw", -1));
    EXPECT_EQ(1, SizedDecoder::calls);
    p->clear();
}

TEST_F(PoolFixture, ImagesOfTheBigSizeOrMoreGoToTheBigCache)
{
    ImagingScope scope;
    SizedDecoder decoder;
    // An image of exactly the threshold counts as big, as 4 * 4 * 4 = 64 does. The 5x3 image is
    // wider than 4 but has only 60 bytes, which shows that the area decides and not a single side.
    CImagePool* p = pool(4, 4, 4, 4);  // 64 bytes
    CCacheImage* big = p->getImage(L"4x4.raw", -1);
    CCacheImage* normal = p->getImage(L"5x3.raw", -1);  // 60 bytes
    ASSERT_NE(nullptr, big);
    ASSERT_NE(nullptr, normal);
    EXPECT_EQ(big, p->getBigCache().getLevelOne().getValueByKey(L"4x4.raw").getRaw());
    EXPECT_EQ(normal, p->getNormalCache().getLevelOne().getValueByKey(L"5x3.raw").getRaw());
    // Together with the two lookups above, a count of 1 shows that the big image was not also
    // stored in the normal cache.
    EXPECT_EQ(1u, p->getNormalCache().getLevelOne().getCount());
    p->clearBigImage();
    EXPECT_EQ(0u, p->getBigCache().getLevelOne().getCount());
    EXPECT_EQ(1u, p->getNormalCache().getLevelOne().getCount());
    p->deleteImage(L"5x3.raw");
    EXPECT_EQ(0u, p->getNormalCache().getLevelOne().getCount());
}

TEST_F(PoolFixture, OversizedImagesAreShrunkKeepingTheirAspectRatio)
{
    ImagingScope scope;
    SizedDecoder decoder;
    // The threshold of 10000 x 10000 keeps all four images in the normal cache, whose capacity of
    // 4 just holds them.
    CImagePool* p = pool(4, 4, 10000, 10000);
    Dralk::s_uiMaxImageWidth = 2048;
    Dralk::s_uiMaxImageHeight = 2048;
    CCacheImage* wide = p->getImage(L"4000x1000.raw", -1);
    ASSERT_NE(nullptr, wide);
    // The longer side sets the scale for both: 4000 / 2048 = 1.953, and 1000 / 1.953 = 512.
    EXPECT_EQ(2048u, wide->getWidth());
    EXPECT_EQ(512u, wide->getHeight());
    // The scaled pixels keep the colour (B, G, R 30, 20, 10 becomes R, G, B 10, 20, 30).
    uint32_t px;
    // Reads the pixel at column 700 of row 100, counting in rows of the new width 2048. Using the
    // old width here would point at another place.
    memcpy(&px, wide->getPixels() + (100 * 2048 + 700) * 4, 4);
    EXPECT_EQ(word(10, 20, 30, 255), px);
    CCacheImage* tall = p->getImage(L"10x5000.raw", -1);
    ASSERT_NE(nullptr, tall);
    EXPECT_EQ(4u, tall->getWidth());  // 10 / (5000 / 2048)
    EXPECT_EQ(2048u, tall->getHeight());
    CCacheImage* thin = p->getImage(L"5000x1.raw", -1);
    // The scale would make the height 1 * 2048 / 5000, which truncates to 0, and an image without
    // rows could not be drawn.
    ASSERT_NE(nullptr, thin);
    EXPECT_EQ(1u, thin->getHeight());  // a side of 0 becomes 1
    CCacheImage* small = p->getImage(L"100x100.raw", -1);
    ASSERT_NE(nullptr, small);
    EXPECT_EQ(100u, small->getWidth());
    p->clear();
}

TEST_F(PoolFixture, ShrinkingStraightColourDoesNotDarkenTranslucentPixels)
{
    ImagingScope scope;
    // Replaces the fixture's premultiplied RGBA for this test alone, because the case concerns
    // colour that has not been multiplied by alpha.
    DralkSettings straight(Dralk::DIB_FORMAT_BGRA, false);
    // Every name gets the same 8x8 image of one colour, so any correct averaging must return that
    // colour. Scaling that weighted it by alpha without dividing back would give about 200 * 100 /
    // 255 = 78 instead of 200.
    CImageDecoder::setHandler([](const String&, unsigned int& w, unsigned int& h, unsigned char*& data) {
        w = 8;
        h = 8;
        data = static_cast<unsigned char*>(Memory::malloc(8 * 8 * 4));
        for (int i = 0; i < 64; ++i) {
            uint32_t p = word(200, 200, 200, 100);
            memcpy(data + i * 4, &p, 4);
        }
        return true;
    });
    CImagePool* p = pool(4, 4, 100, 100);
    Dralk::s_uiMaxImageWidth = 4;
    Dralk::s_uiMaxImageHeight = 4;
    CCacheImage* image = p->getImage(L"translucent.raw", -1);
    // Removed before the first assertion on the image, since a failing ASSERT leaves the test at
    // once and the handler would stay installed.
    CImageDecoder::setHandler(CImageDecoder::Handler());
    ASSERT_NE(nullptr, image);
    ASSERT_EQ(4u, image->getWidth());
    uint32_t px;
    memcpy(&px, image->getPixels() + (1 * 4 + 1) * 4, 4);
    EXPECT_EQ(word(200, 200, 200, 100), px);
    p->clear();
}

TEST_F(PoolFixture, GrayAndAlphaBecomesFourBytes)
{
    ImagingScope scope;
    ScratchFolder folder;
    // A real PNG file is used because this conversion begins with the two-byte pixels that the PNG
    // codec returns. No platform decoder is installed here.
    ASSERT_TRUE(writeFile(folder.path("ga.png"), makePng(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {200, 128, 50, 255})));
    CImagePool* p = pool(4, 4, 100, 100);
    CCacheImage* image = p->getImage(folder.wpath("ga.png").c_str(), -1);
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(Dralk::DIB_FORMAT_RGBA, image->getFormat());
    uint32_t px[2];
    memcpy(px, image->getPixels(), 8);
    // Alpha 128 gives the factor 129, so g is 100. The pool copies that gray into three channels
    // and must not multiply by alpha again, which would give 50.
    unsigned int g = (200 * 129) >> 8;  // premultiplied by the codec
    EXPECT_EQ(word(g, g, g, 128), px[0]);
    EXPECT_EQ(word(50, 50, 50, 255), px[1]);
    p->clear();
}

TEST_F(PoolFixture, EvictionAndItsTraces)
{
    ImagingScope scope;
    SizedDecoder decoder;
    CImagePool* p = pool(2, 2, 100, 100);
    // Tag 10 marks the creation of an image and 11 its destruction, with the object's address as
    // the value. The repeated lookup of 1x1 is a hit and adds no event, hence four events for
    // three images.
    CKernelTrace::startRecording();
    CCacheImage* a = p->getImage(L"1x1.raw", -1);
    CCacheImage* b = p->getImage(L"1x2.raw", -1);
    p->getImage(L"1x1.raw", -1);  // A is used again: B is now the least recently used
    CCacheImage* c = p->getImage(L"1x3.raw", -1);
    std::vector<CKernelTrace::tagEvent> events = CKernelTrace::stopRecording();
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(a, p->getNormalCache().getLevelOne().getValueByKey(L"1x1.raw").getRaw());
    EXPECT_EQ(NULL, p->getNormalCache().getLevelOne().getValueByKey(L"1x2.raw").getRaw());
    EXPECT_EQ(0u, p->getNormalCache().getLevelTwo().getCount());  // nobody else held B
    ASSERT_EQ(4u, events.size());
    EXPECT_EQ(10u, events[0].tag);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a), events[0].value);
    EXPECT_EQ(10u, events[1].tag);
    EXPECT_EQ(10u, events[2].tag);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(c), events[2].value);
    EXPECT_EQ(11u, events[3].tag);  // B destroyed when C's entry makes room
    // B no longer exists at this point. Its pointer serves only as a number to compare and must
    // not be dereferenced.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b), events[3].value);

    // An evicted image that an engine still holds stays findable in level two.
    ObjectPtr<CCacheImage> held(p->getImage(L"1x1.raw", -1));
    p->getImage(L"1x4.raw", -1);
    p->getImage(L"1x5.raw", -1);
    EXPECT_EQ(held.getRaw(), p->getNormalCache().getLevelTwo().getValueByKey(L"1x1.raw").getRaw());
    // The count is taken just before the lookup, so an unchanged value shows that A came back from
    // level two without being decoded again.
    int calls = SizedDecoder::calls;
    EXPECT_EQ(held.getRaw(), p->getImage(L"1x1.raw", -1));
    EXPECT_EQ(calls, SizedDecoder::calls);
    // The extra reference is dropped before clear(), so that A does not outlive the pool's own
    // entries.
    held.free();
    p->clear();
}

TEST_F(PoolFixture, CapacityZeroStillHandsOutAValidImage)
{
    ImagingScope scope;
    SizedDecoder decoder;
    CImagePool* p = pool(0, 0, 100, 100);
    CCacheImage* a = p->getImage(L"2x2.raw", -1);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(2u, a->getWidth());  // still alive: the pool keeps it until the next one
    // This call replaces a as the image kept by the pool, so a must not be used afterwards. The
    // live count of 1 confirms that the first image is gone and only the second remains.
    CCacheImage* b = p->getImage(L"3x3.raw", -1);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(3u, b->getHeight());
    EXPECT_EQ(1L, Memory::getLiveCount("CCacheImage"));
    p->clear();
    EXPECT_EQ(0L, Memory::getLiveCount("CCacheImage"));
}

TEST_F(PoolFixture, WarningsForImagesThatCannotBeLoaded)
{
    ImagingScope scope;
    CImagePool* p = pool(4, 4, 100, 100);
    CLog::startCapture();
    // An empty name means that no image was asked for, so it returns nothing and logs nothing,
    // unlike a name that cannot be found.
    EXPECT_EQ(nullptr, p->getImage(L"", -1));
    std::vector<CLog::tagEntry> none = CLog::stopCapture();
    EXPECT_TRUE(none.empty());
    CLog::startCapture();
    EXPECT_EQ(nullptr, p->getImage(L"missing.png", -1));
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    // One failed lookup gives two lines in a fixed order: first that the format is not supported,
    // then the general warning that names the image.
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(L"Not supported image file format: missing.png", lines[0].text);
    EXPECT_EQ(L"RenderEngine", lines[1].tag);
    EXPECT_EQ(L"No image or fail to load it: missing.png", lines[1].text);
}

TEST_F(PoolFixture, FailedAllocationsGiveNoImage)
{
    ImagingScope scope;
    SizedDecoder decoder;
    CImagePool* p = pool(4, 4, 100, 100);
    // The failure is aimed at the CCacheImage object, so decoding itself can succeed. The second
    // request for the same name must work, which shows that the failed attempt left no entry in
    // the cache.
    Memory::failAllocation(1, "CCacheImage");
    EXPECT_EQ(nullptr, p->getImage(L"2x2.raw", -1));
    Memory::failAllocation(0);
    EXPECT_NE(nullptr, p->getImage(L"2x2.raw", -1));
    p->clear();
}

TEST_F(PoolFixture, ImageSizesByNameAndByPackageEntry)
{
    ImagingScope scope;
    SizedDecoder decoder;
    CImagePool* p = pool(4, 4, 100, 100);
    struct Case {
        const char* label;
        const wchar_t* name;
        unsigned int w;
        unsigned int h;
    };
    const Case cases[] = {
        {"decoded on a miss", L"3x2.raw", 3, 2},
        {"a cached hit", L"3x2.raw", 3, 2},
        {"no name", L"", 0, 0},
        {"undecodable", L"none.raw", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Starting from 9 makes a result of 0 meaningful: it proves that the outputs are written
        // on failure and not just left alone.
        unsigned int w = 9, h = 9;
        CImagePool::getImageSize(c.name, &w, &h);
        EXPECT_EQ(c.w, w);
        EXPECT_EQ(c.h, h);
    }
    // The four cases decode twice, once for the first 3x2 and once for the undecodable name. The
    // second 3x2 is answered from the cache.
    EXPECT_EQ(2, SizedDecoder::calls);  // the empty name is not looked up
    unsigned int h = 9;
    // Either output may be NULL when the caller needs one side only. The checks on package entries
    // below rely on the same rule.
    CImagePool::getImageSize(L"5x4.raw", NULL, &h);
    EXPECT_EQ(4u, h);

    unsigned char bytes[4] = {1, 2, 3, 4};
    // The four bytes are no PNG, so 30 x 20 can only come from the size given at registration.
    // Asking for the size of a package entry does not need its pixels.
    ASSERT_TRUE(CImagePackager::registerImage(5, CImagePackager::IMAGE_TYPE_PNG, 30, 20, bytes, 4));
    unsigned int w = 9;
    h = 9;
    CImagePool::getPackageImageSize(5, &w, &h);
    EXPECT_EQ(30u, w);
    EXPECT_EQ(20u, h);
    CImagePool::getPackageImageSize(5, &w, NULL);
    EXPECT_EQ(30u, w);
    // After the entry is removed its number is unknown, and both outputs must be set to 0 instead
    // of keeping the 30 and 20 from before.
    CImagePackager::unregisterImage(5);
    CImagePool::getPackageImageSize(5, &w, &h);
    EXPECT_EQ(0u, w);
    EXPECT_EQ(0u, h);
    p->clear();
}
