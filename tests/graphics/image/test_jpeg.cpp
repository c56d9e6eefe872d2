// CImgJPEG: gray and colour files in both channel orders, refused and broken files, and the writer's
// round trip and failures (an error manager turns every libjpeg error into a false answer).
#include <gtest/gtest.h>

#include <cstdlib>

#include "graphics/image/CImgJPEG.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/io/CFile.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/graphics/image/ImageFixtures.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// Checks the JPEG codec against solid-colour pictures, where the expected value of a pixel is
// known without a reference decoder. The reader tests build a file with makeJpeg and decode it,
// either from memory through decodeBytes, where the name is only a label, or from a ScratchFolder
// file by passing NULL and 0 for the bytes. The writer tests encode pixels to disk and decode or
// inspect the outcome. The channel order and alpha handling come from process-wide settings that a
// DralkSettings object holds for its scope, so it has to exist before the decode it governs.
Decoded decodeBytes(const Bytes& b) { return decodeWith<CImgJPEG>(L"test.jpg", b); }

// Repeats one pixel's samples w * h times without row padding. The length of sample must match the
// component count given to makeJpeg: solid(8, 8, {220, 30, 40}) gives 64 * 3 = 192 bytes.
Bytes solid(unsigned int w, unsigned int h, std::initializer_list<unsigned char> sample)
{
    Bytes out;
    for (unsigned int i = 0; i < w * h; ++i) {
        out.insert(out.end(), sample.begin(), sample.end());
    }
    return out;
}

// JPEG is lossy, so colours are compared with a slack of 3 per channel: for 220, anything from 217
// to 223 passes.
bool near(int a, int b) { return std::abs(a - b) <= 3; }

} // namespace

TEST(JpegReaderTest, GrayAndColourInBothFormats)
{
    ImagingScope scope;
    Bytes gray = makeJpeg(8, 8, 1, solid(8, 8, {90}));
    Bytes red = makeJpeg(8, 8, 3, solid(8, 8, {220, 30, 40}));
    ScratchFolder folder;
    ASSERT_TRUE(writeFile(folder.path("red.jpg"), red));
    for (Dralk::EDIBFormat format : {Dralk::DIB_FORMAT_RGBA, Dralk::DIB_FORMAT_BGRA}) {
        // JPEG carries no alpha and the reader fills in 255, so asking for premultiplied output
        // does not change the expected colours.
        DralkSettings settings(format, true);
        Decoded g = decodeBytes(gray);
        // An ASSERT, because the pixel reads that follow need a decoded picture.
        ASSERT_EQ(8u, g.info.width);
        EXPECT_EQ(format, g.info.format);
        EXPECT_TRUE(near(90, g.bytesAt(3, 3)[0]));
        // Compared exactly, not with near: a single gray sample is copied to the three colour
        // bytes, so they cannot differ among themselves whatever the codec lost.
        EXPECT_EQ(g.bytesAt(3, 3)[0], g.bytesAt(3, 3)[1]);
        EXPECT_EQ(g.bytesAt(3, 3)[0], g.bytesAt(3, 3)[2]);
        EXPECT_EQ(255, g.bytesAt(3, 3)[3]);
        Decoded c(CImgJPEG::getInstance()->decode(folder.wpath("red.jpg").c_str(), NULL, 0));
        ASSERT_EQ(8u, c.info.height);
        const unsigned char* p = c.bytesAt(5, 2);
        // Red and blue swap places between the two formats while green stays at byte 1, so only
        // these two are picked by format. For BGRA, red is p[2] and blue is p[0].
        int r = format == Dralk::DIB_FORMAT_RGBA ? p[0] : p[2];
        int b = format == Dralk::DIB_FORMAT_RGBA ? p[2] : p[0];
        EXPECT_TRUE(near(220, r)) << r;
        EXPECT_TRUE(near(30, p[1])) << int(p[1]);
        EXPECT_TRUE(near(40, b)) << b;
        EXPECT_EQ(255, p[3]);
    }
}

// Each input fails at a different point: a readable file with an unsupported component count,
// bytes with no JPEG signature, a valid start that breaks off, and a file that cannot be opened.
// The same empty answer is expected for them.
TEST(JpegReaderTest, RefusedAndBrokenFilesGiveAnEmptyResult)
{
    ImagingScope scope;
    DralkSettings settings(Dralk::DIB_FORMAT_RGBA, true);
    Bytes cmyk = makeJpeg(4, 4, 4, solid(4, 4, {10, 20, 30, 40}));
    Bytes good = makeJpeg(16, 16, 3, solid(16, 16, {1, 2, 3}));
    Bytes notJpeg(100, 'z');
    // One quantisation table alone holds 64 entries, so 30 bytes end before any picture data can
    // begin.
    Bytes headerOnly(good.begin(), good.begin() + 30);
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {{"four components", cmyk}, {"not a JPEG", notJpeg}, {"cut inside the header", headerOnly}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d = decodeBytes(c.file);
        EXPECT_EQ(nullptr, d.info.data);
        EXPECT_EQ(0u, d.info.width);
    }
    Decoded missing(CImgJPEG::getInstance()->decode(L"/nonexistent-folder/x.jpg", NULL, 0));
    EXPECT_EQ(nullptr, missing.info.data);
}

TEST(JpegWriterTest, RoundTripWithinTheCodecsTolerance)
{
    ImagingScope scope;
    ScratchFolder folder;
    for (Dralk::EDIBFormat format : {Dralk::DIB_FORMAT_RGBA, Dralk::DIB_FORMAT_BGRA}) {
        DralkSettings settings(format, true);
        const unsigned int w = 16, h = 8;
        // The same colour in either order, red 200, green 60, blue 20, laid out as the current
        // format wants it in memory.
        std::vector<uint32_t> pixels(w * h, format == Dralk::DIB_FORMAT_RGBA ? word(200, 60, 20, 255)
                                                                             : word(20, 60, 200, 255));
        CImageParser::tagImageInfo image = {w, h, format, reinterpret_cast<unsigned char*>(pixels.data())};
        // Both passes use the name rt.jpg, so the second encode also has to replace an existing
        // file.
        ASSERT_TRUE(CImgJPEG::getInstance()->encode(image, folder.wpath("rt.jpg").c_str()));
        Decoded d(CImgJPEG::getInstance()->decode(folder.wpath("rt.jpg").c_str(), NULL, 0));
        ASSERT_EQ(w, d.info.width);
        ASSERT_EQ(h, d.info.height);
        const unsigned char* original = reinterpret_cast<const unsigned char*>(&pixels[0]);
        // Input and output share one format, so bytes can be compared by position without sorting
        // out red and blue. Alpha is left out because the file does not store it. As the picture
        // is one colour, pixel 0 can stand for the pixel at (7, 4).
        for (int b = 0; b < 3; ++b) {
            EXPECT_TRUE(near(original[b], d.bytesAt(7, 4)[b])) << b << ": " << int(d.bytesAt(7, 4)[b]);
        }
    }
}

// Reaching the lines after each failed encode is part of the test: libjpeg's default error handler
// ends the process instead of returning.
TEST(JpegWriterTest, FailuresAreReportedAndDoNotEndTheProcess)
{
    uint32_t pixels[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
    CImageParser::tagImageInfo image = {2, 2, Dralk::DIB_FORMAT_RGBA, reinterpret_cast<unsigned char*>(pixels)};
    ScratchFolder folder;
    CLog::startCapture();
    EXPECT_FALSE(CImgJPEG::getInstance()->encode(image, L"/nonexistent-folder/x.jpg"));
    CFile::failWrite(1); // disk full: libjpeg's write error
    EXPECT_FALSE(CImgJPEG::getInstance()->encode(image, folder.wpath("full.jpg").c_str()));
    // The write fault is global state, so it is cleared before anything else writes a file.
    CFile::failWrite(0);
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    // The log is searched for the two expected lines, so neither their order nor additional lines
    // matter.
    bool open = false, write = false;
    for (const auto& line : lines) {
        open = open || (line.tag == L"RenderEngine" && line.text == L"CImgJPEG::encode: Fail to open file: /nonexistent-folder/x.jpg");
        write = write || (line.tag == L"RenderEngine" && line.text == L"CImgJPEG::encode: Fail to write file: " + folder.wpath("full.jpg"));
    }
    EXPECT_TRUE(open);
    EXPECT_TRUE(write);
    // A format the writer refuses. The buffer is valid and the path is an ordinary one, which
    // leaves the format as the reason for the false answer.
    CImageParser::tagImageInfo gray = {2, 2, Dralk::DIB_FORMAT_GRAY_ALPHA, reinterpret_cast<unsigned char*>(pixels)};
    EXPECT_FALSE(CImgJPEG::getInstance()->encode(gray, L"/tmp/never-written.jpg"));
}
