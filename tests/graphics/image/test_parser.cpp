// CImageParser: the decode order (package entry, name type, platform decoder), the platform decoder's
// conversion and bounds, encoding by the name's type, and the type of a name.
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/image/CImageParser.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/io/CFile.h"
#include "platform/framework/resource/CImageDecoder.h"
#include "platform/framework/resource/CImagePackager.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/graphics/image/ImageFixtures.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// A platform decoder that answers one B, G, R, A pixel per call and counts its calls.
struct FakeDecoder {
    // Starts the count at zero for each new fake, then installs the process-wide handler. The
    // lambda captures the size and colour by value and does not use the object itself.
    FakeDecoder(unsigned int w, unsigned int h, uint32_t bgra)
    {
        calls = 0;
        CImageDecoder::setHandler([w, h, bgra](const String&, unsigned int& width, unsigned int& height,
                                               unsigned char*& data) {
            ++calls;
            // Reports the requested size even though only four bytes follow, which lets a test
            // claim an enormous picture without allocating one.
            width = w;
            height = h;
            // The handler keeps no pointer to the block, so releasing it is up to the code that
            // asked for the picture.
            data = static_cast<unsigned char*>(Memory::malloc(4));  // a single pixel of data
            if (data != NULL) {
                memcpy(data, &bgra, 4);
            }
            return data != NULL;
        });
    }
    // An empty handler removes the fake, so that it does not answer in later tests.
    ~FakeDecoder() { CImageDecoder::setHandler(CImageDecoder::Handler()); }
    // Static so that the handler can count without a pointer to the object. Only one fake should
    // be alive at a time, as they share this counter and the handler.
    static int calls;
};
int FakeDecoder::calls = 0;

// Registers an entry for the length of a scope. The size is given as 1 x 1 whatever the bytes
// contain; the 2 x 2 JPEG used below still decodes to width 2, so the decoded size comes from the
// file.
struct PackageEntry {
    PackageEntry(int i, int type, const Bytes& bytes) : index(i)
    {
        CImagePackager::registerImage(index, type, 1, 1, bytes.data(), static_cast<unsigned int>(bytes.size()));
    }
    ~PackageEntry() { CImagePackager::unregisterImage(index); }
    int index;
};

} // namespace

TEST(ImageTypeTest, ByExtensionInAnyCase)
{
    // The answers are 1 for BMP, 2 for PNG, 3 for JPEG under either extension, and 0 for a name
    // with no known type.
    EXPECT_EQ(1, CImagePackager::getImageType(L"a/b.bmp"));
    EXPECT_EQ(1, CImagePackager::getImageType(L"B.BMP"));
    EXPECT_EQ(2, CImagePackager::getImageType(L"x.Png"));
    EXPECT_EQ(3, CImagePackager::getImageType(L"x.jpg"));
    EXPECT_EQ(3, CImagePackager::getImageType(L"x.JPEG"));
    EXPECT_EQ(0, CImagePackager::getImageType(L"x.gif"));
    // Without a dot this is a bare name and not an extension, so it has no type.
    EXPECT_EQ(0, CImagePackager::getImageType(L"png"));
    EXPECT_EQ(0, CImagePackager::getImageType(L""));
    // Index -1 has no entry; the tests below pass it to decode by name alone.
    EXPECT_EQ(NULL, CImagePackager::getImage(-1));
    EXPECT_EQ(CImagePackager::getInstance(), CImagePackager::getInstance());
}

TEST(ImageParserTest, PackageEntryFirstAndItsResultStands)
{
    ImagingScope scope;
    DralkSettings settings(Dralk::DIB_FORMAT_RGBA, false);
    // The fake answers with a colour that none of the files contain, so a pixel also tells which
    // decoder produced it.
    FakeDecoder decoder(1, 1, word(3, 2, 1, 255));
    Bytes png = makePng(1, 1, PNG_COLOR_TYPE_RGB, 8, {10, 20, 30});
    {
        // The entry's type decides, not the name's.
        PackageEntry entry(5, CImagePackager::IMAGE_TYPE_PNG, png);
        Decoded d(CImageParser::decode(L"named.bmp", 5));
        ASSERT_NE(nullptr, d.info.data);
        // The PNG has no alpha channel, so 255 is filled in.
        EXPECT_EQ(word(10, 20, 30, 255), d.at(0, 0));
    }
    {
        // A broken entry gives an empty result: no other decoder is tried.
        PackageEntry entry(6, CImagePackager::IMAGE_TYPE_BMP, png);
        Decoded d(CImageParser::decode(L"whatever.xyz", 6));
        EXPECT_EQ(nullptr, d.info.data);
        // The name has no known type and the fake would have answered it, so a count of zero shows
        // that decoding stopped at the broken entry. The count also covers the block before.
        EXPECT_EQ(0, FakeDecoder::calls);
    }
    {
        Bytes jpeg = makeJpeg(2, 2, 1, Bytes(4, 77));
        PackageEntry entry(7, CImagePackager::IMAGE_TYPE_JPEG, jpeg);
        Decoded d(CImageParser::decode(L"not-a-file.jpg", 7));  // read from the entry's bytes
        ASSERT_NE(nullptr, d.info.data);
        EXPECT_EQ(2u, d.info.width);
    }
}

// Follows the order for a name without a package entry: the codec for its extension first, and the
// platform decoder only when that codec fails or the name has no known type.
TEST(ImageParserTest, NameTypeThenThePlatformDecoder)
{
    ImagingScope scope;
    ScratchFolder folder;
    ASSERT_TRUE(writeFile(folder.path("a.png"), makePng(1, 1, PNG_COLOR_TYPE_RGB, 8, {10, 20, 30})));
    // The extension selects the PNG codec, but forty equal bytes have no PNG signature, so the
    // codec has to fail.
    ASSERT_TRUE(writeFile(folder.path("broken.png"), Bytes(40, 'q')));
    for (bool premul : {false, true}) {
        DralkSettings settings(Dralk::DIB_FORMAT_RGBA, premul);
        // A new fake in each pass sets the count back to zero, which the expected 0 and 1 below
        // rely on.
        FakeDecoder decoder(1, 1, word(200, 100, 50, 128));  // B G R A
        Decoded byType(CImageParser::decode(folder.wpath("a.png").c_str(), -1));
        ASSERT_NE(nullptr, byType.info.data);
        EXPECT_EQ(0, FakeDecoder::calls);

        // The PNG codec fails: the platform decoder's B, G, R, A becomes R, G, B, A here.
        Decoded fallback(CImageParser::decode(folder.wpath("broken.png").c_str(), -1));
        ASSERT_NE(nullptr, fallback.info.data);
        EXPECT_EQ(1, FakeDecoder::calls);
        // The pixel is blue 200, green 100, red 50, alpha 128. Reordered it reads 50, 100, 200;
        // premultiplied, each colour is scaled by 128 / 255, giving 25, 50 and 100, with alpha
        // unchanged.
        EXPECT_EQ(premul ? word(25, 50, 100, 128) : word(50, 100, 200, 128), fallback.at(0, 0));
    }
    {
        DralkSettings settings(Dralk::DIB_FORMAT_BGRA, false);
        FakeDecoder decoder(1, 1, word(200, 100, 50, 128));
        Decoded kept(CImageParser::decode(L"unknown.xyz", -1));
        // The output format already matches the decoder's order and premultiplication is off, so
        // the four bytes must come through unchanged.
        EXPECT_EQ(word(200, 100, 50, 128), kept.at(0, 0));
    }
}

TEST(ImageParserTest, PlatformDecoderSizesAreBounded)
{
    ImagingScope scope;
    // 100000 * 100000 pixels of four bytes are 40,000,000,000 bytes, more than 32 bits can
    // express. The block behind them has only four, so the size must be refused before the pixels
    // are read.
    FakeDecoder decoder(100000, 100000, 0);
    Decoded d(CImageParser::decodeByImageDecoder(L"huge.xyz"));
    EXPECT_EQ(nullptr, d.info.data);
    // The decoder did answer, so the empty result comes from the size check and not from a missing
    // handler.
    EXPECT_EQ(1, FakeDecoder::calls);
}

TEST(ImageParserTest, UnsupportedNamesAreLoggedUnlessEmpty)
{
    ImagingScope scope;
    CLog::startCapture();
    // No fake is installed here, so nothing can supply a picture for an unknown extension.
    Decoded a(CImageParser::decode(L"file.gif", -1));
    Decoded b(CImageParser::decode(L"", -1));
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    // One line for two decodes: the empty name is turned down silently. An ASSERT, because
    // lines[0] is read next.
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(L"RenderEngine", lines[0].tag);
    EXPECT_EQ(L"Not supported image file format: file.gif", lines[0].text);
    // Even an empty result carries the format currently set.
    EXPECT_EQ(Dralk::s_eDIBFormat, a.info.format);
}

// What a writer leaves in its folder: the names there, sorted.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no particular order, so the names are sorted to make the comparison
    // stable.
    std::sort(names.begin(), names.end());
    return names;
}

// Saves over an existing file while a write fails partway. The old content must survive, and the
// folder must hold that one name and nothing else.
TEST(ImageParserTest, AFailedWriteLeavesTheOldFileAndNoTemporaryOne)
{
    // Noise: every writer needs more than one write for it.
    std::vector<uint32_t> pixels(200 * 200);
    for (unsigned int i = 0; i < pixels.size(); ++i) {
        // The unsigned product wraps at 32 bits; its upper 24 bits become the colour under full
        // alpha. For i = 1 it is 0x9E3779B1, which gives the pixel 0xFF9E3779. Such values
        // compress badly, so the output stays large.
        pixels[i] = 0xFF000000u | (i * 2654435761u >> 8);
    }
    CImageParser::tagImageInfo image = {200, 200, Dralk::DIB_FORMAT_RGBA, reinterpret_cast<unsigned char*>(pixels.data())};
    for (const char* name : {"a.bmp", "a.png", "a.jpg"}) {
        // The first write (the header) and a later one (inside the pixels).
        for (unsigned int nth : {1u, 2u}) {
            SCOPED_TRACE(std::string(name) + " write " + std::to_string(nth));
            ScratchFolder folder;
            ASSERT_TRUE(writeFile(folder.path(name), Bytes{'o', 'l', 'd'}));
            CLog::startCapture();
            // Armed only after the old file is in place, so that the count starts with the
            // encoder's own writes.
            CFile::failWrite(nth);
            EXPECT_FALSE(CImageParser::encode(image, folder.wpath(name).c_str()));
            // Cleared at once, so that the fault cannot reach the next pass or another test.
            CFile::failWrite(0);
            // The captured lines are dropped; capturing only keeps the expected error messages out
            // of the test output.
            CLog::stopCapture();
            EXPECT_EQ((Bytes{'o', 'l', 'd'}), readFile(folder.path(name)));
            // A leftover temporary file would appear as a second name.
            EXPECT_EQ(std::vector<std::string>{name},
                      namesIn(std::filesystem::path(folder.path(name)).parent_path().string()));
        }
    }
}

// The name to be written is already a symbolic link to another file. Opening it for writing would
// follow the link and overwrite the target, so the writer has to put a new file in place of the
// link.
TEST(ImageParserTest, AWriteReplacesALinkAndNeverWritesThroughIt)
{
    uint32_t pixels[4] = {0xFF102030u, 0xFF102030u, 0xFF102030u, 0xFF102030u};
    CImageParser::tagImageInfo image = {2, 2, Dralk::DIB_FORMAT_RGBA, reinterpret_cast<unsigned char*>(pixels)};
    // The first byte of each file type's signature, enough to show that a picture of the right
    // type now stands under the name.
    const struct {
        const char* name;
        unsigned char first;
    } cases[] = {{"a.bmp", 'B'}, {"a.png", 0x89}, {"a.jpg", 0xFF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        ASSERT_TRUE(writeFile(folder.path("precious.txt"), Bytes{'k', 'e', 'e', 'p'}));
        ASSERT_EQ(0, symlink(folder.path("precious.txt").c_str(), folder.path(c.name).c_str()));
        ASSERT_TRUE(CImageParser::encode(image, folder.wpath(c.name).c_str()));
        EXPECT_EQ((Bytes{'k', 'e', 'e', 'p'}), readFile(folder.path("precious.txt")));
        EXPECT_FALSE(std::filesystem::is_symlink(folder.path(c.name)));
        EXPECT_EQ(c.first, readFile(folder.path(c.name))[0]);
    }
}

// The extension alone selects the writer, and the first byte of each file confirms the choice. An
// unknown extension is refused rather than given a default type.
TEST(ImageParserTest, EncodeChoosesTheWriterByTheName)
{
    ScratchFolder folder;
    uint32_t pixels[4] = {0xFF102030u, 0xFF102030u, 0xFF102030u, 0xFF102030u};
    CImageParser::tagImageInfo image = {2, 2, Dralk::DIB_FORMAT_RGBA, reinterpret_cast<unsigned char*>(pixels)};
    EXPECT_TRUE(CImageParser::encode(image, folder.wpath("a.bmp").c_str()));
    EXPECT_TRUE(CImageParser::encode(image, folder.wpath("a.png").c_str()));
    EXPECT_TRUE(CImageParser::encode(image, folder.wpath("a.jpeg").c_str()));
    EXPECT_FALSE(CImageParser::encode(image, folder.wpath("a.gif").c_str()));
    EXPECT_EQ('B', readFile(folder.path("a.bmp"))[0]);
    EXPECT_EQ(0x89, readFile(folder.path("a.png"))[0]);
    EXPECT_EQ(0xFF, readFile(folder.path("a.jpeg"))[0]);
    // The name and size are acceptable here, so the missing pixel pointer is what makes the encode
    // fail.
    CImageParser::tagImageInfo noData = {2, 2, Dralk::DIB_FORMAT_RGBA, NULL};
    EXPECT_FALSE(CImageParser::encode(noData, folder.wpath("b.bmp").c_str()));
}
