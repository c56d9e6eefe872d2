// The codecs and the image pool when an allocation fails: a decode gives an empty image or the
// whole one, an encode fails without leaving a file under the name, and the pool gives no image
// or the right one; nothing is left behind.
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <functional>
#include <string>

#include "graphics/image/CImageParser.h"
#include "graphics/image/CImagePool.h"
#include "graphics/image/CImgBMP.h"
#include "graphics/image/CImgJPEG.h"
#include "graphics/image/CImgPNG.h"
#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/io/CFile.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/graphics/image/ImageFixtures.h"
#include "tests/support/FailEach.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// A 3 x 2 picture that is not symmetric, as R, G, B, A samples.
Bytes samples()
{
    // Pixel 0 is (0, 200, 0, 255) and pixel 5 is (200, 50, 35, 255), so the values stay within a
    // byte. No two pixels are alike, so a flipped row, a mirrored column or swapped channels would
    // show. Full alpha keeps premultiplication from changing them.
    Bytes out;
    for (unsigned int i = 0; i < 6; ++i) {
        out.insert(out.end(), {static_cast<unsigned char>(40 * i), static_cast<unsigned char>(200 - 30 * i),
                               static_cast<unsigned char>(7 * i), 255});
    }
    return out;
}

// Bytes 0..2 of each pixel of a 3 x 2 RGB sample block, for libjpeg.
Bytes rgb(const Bytes& rgba)
{
    Bytes out;
    // Steps over whole four-byte pixels, so the input length must be a multiple of 4. The 24 bytes
    // of samples() become 18.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        out.insert(out.end(), rgba.begin() + long(i), rgba.begin() + long(i) + 3);
    }
    return out;
}

// Size and format are compared before the bytes, so the length computed from a is valid for b too.
// Two images without data do not count as the same, which keeps a pair of failed decodes from
// passing.
bool sameImage(const CImageParser::tagImageInfo& a, const CImageParser::tagImageInfo& b)
{
    return a.width == b.width && a.height == b.height && a.format == b.format && a.data != NULL && b.data != NULL &&
           std::memcmp(a.data, b.data, size_t(a.width) * a.height * 4) == 0;
}

// The format is not looked at, since an empty result may still carry one.
bool isEmpty(const CImageParser::tagImageInfo& image)
{
    return image.width == 0 && image.height == 0 && image.data == NULL;
}

} // namespace

// Decodes once without a fault for reference, then repeats the decode with the nth allocation
// failing, for one n after another. A partly filled image is never an accepted outcome.
TEST(ImageNullPaths, ADecodeGivesAnEmptyImageOrTheWholeOne)
{
    // Done before a fault is armed, so that creating the singletons is not among the allocations
    // made to fail.
    createImagingSingletons();
    DralkSettings settings(Dralk::DIB_FORMAT_RGBA, true);
    ScratchFolder folder;
    const Bytes png = makePng(3, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, samples());
    const Bytes jpeg = makeJpeg(3, 2, 3, rgb(samples()));
    const Bytes picture = samples();
    Bytes bmpRows;
    for (unsigned int row = 0; row < 2; ++row) { // bottom-up, B, G, R, A
        for (unsigned int x = 0; x < 3; ++x) {
            // Output row 0 takes picture row 1, that is pixels 3, 4, 5, and output row 1 takes
            // pixels 0, 1, 2. A row is 3 * 4 = 12 bytes, already a multiple of four, so it needs
            // no padding.
            const unsigned char* p = &picture[((1 - row) * 3 + x) * 4];
            bmpRows.insert(bmpRows.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    const Bytes bmp = makeBmp(3, 2, 32, 54, Bytes(), bmpRows);
    ASSERT_TRUE(writeFile(folder.path("a.png"), png));
    ASSERT_TRUE(writeFile(folder.path("a.jpg"), jpeg));
    ASSERT_TRUE(writeFile(folder.path("a.bmp"), bmp));
    const std::wstring pngPath = folder.wpath("a.png");
    const std::wstring jpegPath = folder.wpath("a.jpg");
    const std::wstring bmpPath = folder.wpath("a.bmp");
    // The decode is kept as a callable because it has to run afresh for each failing allocation.
    // The lambdas capture by reference, so the byte blocks and paths above must outlive the table.
    struct tagCase {
        const char* name;
        std::function<CImageParser::tagImageInfo()> decode;
    };
    // Decoding by bytes calls the codec directly, with the name as a label. Decoding by name goes
    // through CImageParser, where index -1 selects no package entry, and so also covers the
    // allocations of file reading.
    const tagCase cases[] = {
        {"BMP bytes", [&] { return CImgBMP::getInstance()->decode(L"a.bmp", bmp.data(), unsigned(bmp.size())); }},
        {"BMP file by name", [&] { return CImageParser::decode(bmpPath.c_str(), -1); }},
        {"PNG bytes", [&] { return CImgPNG::getInstance()->decode(L"a.png", png.data(), unsigned(png.size())); }},
        {"PNG file by name", [&] { return CImageParser::decode(pngPath.c_str(), -1); }},
        {"JPEG file by name", [&] { return CImageParser::decode(jpegPath.c_str(), -1); }},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded whole(c.decode());
        ASSERT_EQ(whole.info.width, 3u);
        ASSERT_EQ(whole.info.height, 2u);
        unsigned int failures = failEachAllocation([&](unsigned int n) {
            // The order of declarations matters: locals are destroyed in reverse, so image is gone
            // before the MemoryScope ends.
            MemoryScope scope;
            FailNth fault(n);
            Decoded image(c.decode());
            // Stops the fault before the checks, so that their own work cannot trip it, and tells
            // whether the nth allocation was really made to fail.
            bool failed = fault.stop();
            if (failed) {
                EXPECT_TRUE(isEmpty(image.info)) << image.info.width << "x" << image.info.height;
            } else {
                EXPECT_TRUE(sameImage(image.info, whole.info));
            }
        });
        // With no failure at all the loop would have compared only good decodes and proved
        // nothing.
        EXPECT_GE(failures, 1u) << "at least the pixel block";
    }
}

// The same scheme for writing: a fault-free encode gives the reference bytes, and each later run
// must either reproduce them or leave no file.
TEST(ImageNullPaths, AnEncodeThatCannotAllocateFailsAndLeavesNoFile)
{
    createImagingSingletons();
    DralkSettings settings(Dralk::DIB_FORMAT_RGBA, false);
    ScratchFolder folder;
    Bytes pixels = samples();
    CImageParser::tagImageInfo image = {3, 2, Dralk::DIB_FORMAT_RGBA, pixels.data()};
    for (const char* name : {"out.bmp", "out.png", "out.jpg"}) {
        SCOPED_TRACE(name);
        const std::wstring path = folder.wpath(name);
        ASSERT_TRUE(CImageParser::encode(image, path.c_str()));
        const Bytes whole = readFile(folder.path(name));
        ASSERT_FALSE(whole.empty());
        // Removes the reference file; otherwise the check that a failed encode leaves nothing
        // would find this one.
        ASSERT_TRUE(CFile::deleteFile(path.c_str()));
        unsigned int failures = failEachAllocation([&](unsigned int n) {
            MemoryScope scope;
            FailNth fault(n);
            bool written = CImageParser::encode(image, path.c_str());
            bool failed = fault.stop();
            // Checked both ways: an encode may not report success after a failed allocation, nor
            // fail when none failed.
            EXPECT_EQ(written, !failed);
            if (written) {
                EXPECT_EQ(readFile(folder.path(name)), whole);
                // Clears the name for the next n, so that a file seen there can only come from
                // that run.
                EXPECT_TRUE(CFile::deleteFile(path.c_str()));
            } else {
                EXPECT_FALSE(CFile::isExist(path.c_str())) << "nothing half-written under the name";
            }
        });
        EXPECT_GE(failures, 1u);
    }
}

// Each run asks the pool for the picture under a fault, then twice more with memory available, to
// show that a failure left no bad entry that would block or spoil later requests.
TEST(ImageNullPaths, ThePoolGivesNoImageOrTheRightOneAndKeepsNothingOfAFailure)
{
    createImagingSingletons();
    DralkSettings settings(Dralk::DIB_FORMAT_RGBA, true);
    // A copy of the settings, while info on the next line refers to the live ones. The changes
    // below therefore affect the whole process until the copy is written back.
    RenderInfo saved = CConfigParser::getInstance()->getRenderInfo();
    RenderInfo& info = CConfigParser::getInstance()->getRenderInfo();
    info.imageCacheCapacity = 4;
    info.bigImageCacheCapacity = 2;
    info.bigImageWidth = 100;
    info.bigImageHeight = 100;
    CImagePool* pool = CImagePool::getInstance();
    // Called after the settings are changed so that the pool works with them, and once more at the
    // end after they are restored.
    pool->initialize();
    ScratchFolder folder;
    ASSERT_TRUE(writeFile(folder.path("p.png"), makePng(3, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, samples())));
    const String path = folder.wpath("p.png").c_str();
    Decoded whole(CImageParser::decode(path, -1));
    ASSERT_EQ(whole.info.width, 3u);
    unsigned int failures = failEachAllocation([&](unsigned int n) {
        MemoryScope scope;
        CCacheImage* image;
        bool failed;
        {
            // The inner block limits the fault to this one getImage call; the requests further
            // down must succeed.
            FailNth fault(n);
            image = pool->getImage(path, -1);
            failed = fault.stop();
        }
        // Holds in one direction only: no image requires a failed allocation, but a failed
        // allocation may still yield an image, which then has to be the right one.
        EXPECT_TRUE(image != NULL || failed);
        if (image != NULL) {
            EXPECT_EQ(image->getWidth(), 3u);
            EXPECT_EQ(image->getHeight(), 2u);
            EXPECT_EQ(std::memcmp(image->getPixels(), whole.info.data, 3 * 2 * 4), 0);
        }
        // With memory the name is decoded and kept.
        CCacheImage* again = pool->getImage(path, -1);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(std::memcmp(again->getPixels(), whole.info.data, 3 * 2 * 4), 0);
        // The same pointer as the call before shows that the picture came from the cache and was
        // not decoded again.
        EXPECT_EQ(pool->getImage(path, -1), again) << "held by the pool";
        // Empties the pool before the MemoryScope ends and before the next n. A picture still
        // cached would be returned without a decode, and the next fault would have nothing to hit.
        pool->clear();
    });
    EXPECT_GE(failures, 3u) << "the pixels, the image and its cache entry";
    pool->clear();
    CConfigParser::getInstance()->getRenderInfo() = saved;
    CImagePool::getInstance()->initialize();
}
