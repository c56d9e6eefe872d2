// CImgPNG: which images are taken (8-bit RGBA, RGB, gray and alpha) and how they are converted, damaged
// and short data, and the writer's round trips and failures.
#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/image/CImgPNG.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/io/CFile.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/graphics/image/ImageFixtures.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// Runs the CImgPNG decoder on bytes in memory. The name L"test.png" is passed along with them, and
// the pixels come from b, so no file of that name has to exist.
Decoded decodeBytes(const Bytes& b) { return decodeWith<CImgPNG>(L"test.png", b); }

// Succeeds when at least one captured line has the tag RenderEngine and exactly this text. The
// comparison is not a substring search, so a changed message fails the test, while extra lines and
// their order do not matter.
bool logged(const std::vector<CLog::tagEntry>& lines, const std::wstring& text)
{
    for (const auto& line : lines) {
        if (line.tag == L"RenderEngine" && line.text == text) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(PngReaderTest, ColourImagesInBothFormatsAndPremultiplication)
{
    // Declared first and therefore destroyed last, after the settings and the decoded images of
    // the loop below.
    ImagingScope scope;
    Bytes rgba = makePng(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {200, 100, 50, 128, 1, 2, 3, 255});
    Bytes rgb = makePng(1, 1, PNG_COLOR_TYPE_RGB, 8, {10, 20, 30});
    struct Case {
        Dralk::EDIBFormat format;
        bool premul;
        uint32_t first;
        uint32_t rgbPixel;
    };
    // The expected words follow from the first RGBA pixel, 200, 100, 50 with alpha 128.
    // Premultiplying uses the factor 128 + (128 >> 7) = 129, so 200 * 129 >> 8 = 100, 100 * 129 >>
    // 8 = 50 and 50 * 129 >> 8 = 25. BGRA swaps the first and third byte in either mode. The RGB
    // pixel gains alpha 255, which is why premultiplying leaves its colour unchanged.
    const Case cases[] = {
        {Dralk::DIB_FORMAT_RGBA, false, word(200, 100, 50, 128), word(10, 20, 30, 255)},
        {Dralk::DIB_FORMAT_BGRA, false, word(50, 100, 200, 128), word(30, 20, 10, 255)},
        {Dralk::DIB_FORMAT_RGBA, true, word(100, 50, 25, 128), word(10, 20, 30, 255)},
        {Dralk::DIB_FORMAT_BGRA, true, word(25, 50, 100, 128), word(30, 20, 10, 255)},
    };
    for (const Case& c : cases) {
        // The output format and premultiplication are settings, not arguments of the decoder, so
        // they must be in place before either image is decoded.
        DralkSettings settings(c.format, c.premul);
        Decoded a = decodeBytes(rgba);
        ASSERT_EQ(2u, a.info.width);
        EXPECT_EQ(c.format, a.info.format);
        EXPECT_EQ(c.first, a.at(0, 0));
        // The fourth argument of word() lands in the top byte, so this reads the second pixel's
        // alpha alone. It must stay 255 in all four modes.
        EXPECT_EQ(0xFFu, a.at(1, 0) >> 24);
        Decoded b = decodeBytes(rgb);
        ASSERT_NE(nullptr, b.info.data);
        EXPECT_EQ(c.rgbPixel, b.at(0, 0));
    }
}

TEST(PngReaderTest, WideRowsConvertEveryPixelTheSameWay)
{
    // 13 is not a multiple of 4 or 8, so a conversion that works on blocks of pixels also has to
    // get the tail of each row right. Three rows show that a tail does not spill into the next
    // row.
    const unsigned int w = 13, h = 3;
    Bytes rgba, rgb, ga;
    for (unsigned int i = 0; i < w * h; ++i) {
        // The casts wrap modulo 256, for example pixel 5 gets alpha 5 * 53 % 256 = 9. As 53 is
        // odd, the 39 pixels all have different alphas, from fully transparent at pixel 0 to
        // values on both sides of 128, where the premultiplying factor changes.
        rgba.insert(rgba.end(), {static_cast<unsigned char>(i * 7), static_cast<unsigned char>(i * 13),
                                 static_cast<unsigned char>(i * 29), static_cast<unsigned char>(i * 53 % 256)});
        rgb.insert(rgb.end(), {static_cast<unsigned char>(i * 3), static_cast<unsigned char>(i * 5),
                               static_cast<unsigned char>(i * 11)});
        ga.insert(ga.end(), {static_cast<unsigned char>(i * 17), static_cast<unsigned char>(i * 31 % 256)});
    }
    Bytes rgbaFile = makePng(w, h, PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba);
    Bytes rgbFile = makePng(w, h, PNG_COLOR_TYPE_RGB, 8, rgb);
    Bytes gaFile = makePng(w, h, PNG_COLOR_TYPE_GRAY_ALPHA, 8, ga);
    // The three files are encoded once and decoded under all four settings, so any difference
    // between passes comes from the conversion and not from the input.
    for (Dralk::EDIBFormat format : {Dralk::DIB_FORMAT_RGBA, Dralk::DIB_FORMAT_BGRA}) {
        for (bool premul : {false, true}) {
            DralkSettings settings(format, premul);
            Decoded a = decodeBytes(rgbaFile);
            Decoded b = decodeBytes(rgbFile);
            Decoded g = decodeBytes(gaFile);
            ASSERT_NE(nullptr, a.info.data);
            ASSERT_NE(nullptr, b.info.data);
            ASSERT_NE(nullptr, g.info.data);
            for (unsigned int i = 0; i < w * h; ++i) {
                const unsigned char* p = &rgba[i * 4];
                // k stretches alpha from 0..255 to 0..256 so that a shift by 8 can replace a
                // division by 255. Alpha 0 stays 0 and clears the colour, 127 stays 127, 128
                // becomes 129, and 255 becomes 256, which returns an opaque colour exactly.
                unsigned int al = p[3], k = al + (al >> 7);
                unsigned int r = premul ? (p[0] * k) >> 8 : p[0], gr = premul ? (p[1] * k) >> 8 : p[1],
                             bl = premul ? (p[2] * k) >> 8 : p[2];
                uint32_t expected = format == Dralk::DIB_FORMAT_RGBA ? word(r, gr, bl, al) : word(bl, gr, r, al);
                // An ASSERT stops at the first wrong pixel and prints its index. An EXPECT here
                // could report the same conversion error up to 39 times for each setting.
                ASSERT_EQ(expected, a.at(i % w, i / w)) << i;
                const unsigned char* q = &rgb[i * 3];
                uint32_t opaque = format == Dralk::DIB_FORMAT_RGBA ? word(q[0], q[1], q[2], 255) : word(q[2], q[1], q[0], 255);
                ASSERT_EQ(opaque, b.at(i % w, i / w)) << i;
                unsigned int ga0 = ga[i * 2], ga1 = ga[i * 2 + 1];
                // Gray and alpha are read straight from the buffer at two bytes a pixel. Indexing
                // by i * 2 across row ends also requires that rows follow each other without
                // padding.
                ASSERT_EQ(premul ? (ga0 * (ga1 + (ga1 >> 7))) >> 8 : ga0, g.info.data[i * 2]) << i;
                ASSERT_EQ(ga1, g.info.data[i * 2 + 1]) << i;
            }
        }
    }
}

// The settings ask for BGRA, yet the result must report DIB_FORMAT_GRAY_ALPHA: this kind of image
// ignores the chosen channel order but still obeys the premultiply flag. Callers that need four
// bytes have to expand it themselves.
TEST(PngReaderTest, GrayWithAlphaStaysTwoBytesAPixel)
{
    Bytes ga = makePng(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {200, 128, 50, 255});
    for (bool premul : {false, true}) {
        DralkSettings settings(Dralk::DIB_FORMAT_BGRA, premul);
        Decoded d = decodeBytes(ga);
        ASSERT_NE(nullptr, d.info.data);
        EXPECT_EQ(Dralk::DIB_FORMAT_GRAY_ALPHA, d.info.format);
        // With premultiplication 200 * 129 >> 8 gives 100. The second pixel has alpha 255 and so
        // factor 256, which is why its gray of 50 is expected in both passes.
        EXPECT_EQ(premul ? (200 * 129) >> 8 : 200, d.info.data[0]);
        EXPECT_EQ(128, d.info.data[1]);
        EXPECT_EQ(50, d.info.data[2]);
        EXPECT_EQ(255, d.info.data[3]);
    }
}

TEST(PngReaderTest, ExpandsPalettesAndRefusesOtherImages)
{
    ImagingScope scope;
    DralkSettings settings(Dralk::DIB_FORMAT_RGBA, false);
    // A palette image is expanded to RGB.
    Bytes palette;
    {
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
        png_infop info = png_create_info_struct(png);
        // No error callback was given, so libpng reports a write error by jumping back here with a
        // nonzero value. The assertion then ends the test instead of letting the program abort.
        ASSERT_EQ(0, setjmp(png_jmpbuf(png)));
        // The write callback appends each piece to the vector passed as the io pointer. The flush
        // callback does nothing because nothing is buffered, but it must be supplied: given NULL,
        // libpng may use its default flush, which treats the io pointer as a FILE.
        png_set_write_fn(png, &palette, [](png_structp p, png_bytep d, png_size_t n) {
            Bytes* out = static_cast<Bytes*>(png_get_io_ptr(p));
            out->insert(out->end(), d, d + n);
        }, [](png_structp) {});
        png_color colours[2] = {{255, 0, 0}, {0, 0, 255}};
        png_set_IHDR(png, info, 2, 1, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, colours, 2);
        png_write_info(png, info);
        // The row holds palette indexes in reverse order, 1 then 0, so blue must come out before
        // red. A decoder that returned the palette entries in order, or the raw indexes, would
        // fail the checks below.
        unsigned char row[2] = {1, 0};
        png_write_row(png, row);
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
    }
    Decoded p = decodeBytes(palette);
    ASSERT_NE(nullptr, p.info.data);
    EXPECT_EQ(word(0, 0, 255, 255), p.at(0, 0));
    EXPECT_EQ(word(255, 0, 0, 255), p.at(1, 0));

    Bytes tiny = makePng(1, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3});
    struct Case {
        const char* name;
        Bytes file;
    };
    // Eight bytes of 9 make one RGBA pixel with two bytes a channel. The cut at 20 bytes falls
    // inside the IHDR chunk, since the 8-byte signature and the 25-byte chunk together need 33.
    const Case cases[] = {
        {"gray without alpha", makePng(1, 1, PNG_COLOR_TYPE_GRAY, 8, {7})},
        {"16-bit channels", makePng(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, Bytes(8, 9))},
        {"not a PNG", Bytes(64, 'x')},
        {"shorter than its header", Bytes(tiny.begin(), tiny.begin() + 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d = decodeBytes(c.file);
        EXPECT_EQ(nullptr, d.info.data);
        // A refused image must report width 0 as well as no data, so that a size already read from
        // the header does not reach the caller without pixels behind it.
        EXPECT_EQ(0u, d.info.width);
    }
}

TEST(PngReaderTest, DamagedAndShortDataGiveAnEmptyResult)
{
    ImagingScope scope;
    DralkSettings settings(Dralk::DIB_FORMAT_RGBA, true);
    Bytes samples(16 * 16 * 4);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<unsigned char>(i * 7);
    }
    Bytes good = makePng(16, 16, PNG_COLOR_TYPE_RGB_ALPHA, 8, samples);
    // The front half keeps the signature and the header, so decoding starts normally and runs out
    // of input part way through.
    Bytes shortData(good.begin(), good.begin() + good.size() / 2);
    // Capturing brackets this single decode, so the message checked below can come from no other
    // image in the test.
    CLog::startCapture();
    Decoded s = decodeBytes(shortData);
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    EXPECT_EQ(nullptr, s.info.data);
    EXPECT_TRUE(logged(lines, L"::readDataFromInputStream: 2"));

    Bytes damaged = good;
    // Starting at 40 keeps the signature and IHDR, which end at byte 33, and the last 20 bytes are
    // also spared. The decoder therefore accepts the header and meets the damage further in.
    for (size_t i = 40; i < damaged.size() - 20; i += 3) {
        damaged[i] ^= 0x5A;
    }
    Decoded d = decodeBytes(damaged);
    EXPECT_EQ(nullptr, d.info.data);

    // A huge size in the header is refused before libpng allocates its rows.
    Bytes huge = good;
    // PNG sizes are big-endian, so 00 01 00 00 is 65536. At four bytes a pixel the image would
    // need 2^34 bytes, a product that becomes 0 in 32-bit arithmetic, so a size check done in 32
    // bits would let it pass.
    huge[16] = 0x00; huge[17] = 0x01; huge[18] = 0x00; huge[19] = 0x00;  // width 65536
    huge[20] = 0x00; huge[21] = 0x01; huge[22] = 0x00; huge[23] = 0x00;  // height 65536
    // The CRC covers the chunk type and its 13 data bytes, 17 bytes from offset 12, and is stored
    // big-endian at 29 to 32. With a stale CRC libpng would reject the chunk for that reason and
    // the size limit would go untested.
    unsigned long crc = crc32(0L, huge.data() + 12, 17);  // a valid chunk: only the size is wrong
    huge[29] = static_cast<unsigned char>(crc >> 24);
    huge[30] = static_cast<unsigned char>(crc >> 16);
    huge[31] = static_cast<unsigned char>(crc >> 8);
    huge[32] = static_cast<unsigned char>(crc);
    Decoded h = decodeBytes(huge);
    EXPECT_EQ(nullptr, h.info.data);

    // The undamaged file still decodes after the three failures. This shows that the refusals came
    // from the edits to its copies and that a failed decode leaves nothing behind that spoils the
    // next one.
    Decoded whole = decodeBytes(good);
    ASSERT_NE(nullptr, whole.info.data);
    EXPECT_EQ(16u, whole.info.height);
}

TEST(PngWriterTest, RoundTripsInBothFormatsFromFiles)
{
    ImagingScope scope;
    ScratchFolder folder;
    for (Dralk::EDIBFormat format : {Dralk::DIB_FORMAT_RGBA, Dralk::DIB_FORMAT_BGRA}) {
        // Premultiplication is off because it loses information: the pixel 1, 2, 3 with alpha 4
        // would become 0, 0, 0 and could not be compared byte for byte.
        DralkSettings settings(format, false);
        uint32_t pixels[6] = {word(1, 2, 3, 4), word(200, 100, 50, 255), word(0, 0, 0, 0),
                              word(9, 8, 7, 6), word(255, 255, 255, 255), word(10, 20, 30, 40)};
        CImageParser::tagImageInfo image = {3, 2, format, reinterpret_cast<unsigned char*>(pixels)};
        ASSERT_TRUE(CImgPNG::getInstance()->encode(image, folder.wpath("rt.png").c_str()));
        // With NULL and length 0 for the bytes, decode reads the file named by the path, the one
        // just written.
        Decoded d(CImgPNG::getInstance()->decode(folder.wpath("rt.png").c_str(), NULL, 0));
        ASSERT_EQ(3u, d.info.width);
        ASSERT_EQ(2u, d.info.height);
        EXPECT_EQ(format, d.info.format);
        EXPECT_EQ(0, memcmp(pixels, d.info.data, sizeof(pixels)));
    }
}

TEST(PngWriterTest, WritesAtTheFastestLevelWithTheUpFilterAndKeepsThePixels)
{
    ImagingScope scope;
    ScratchFolder folder;
    const unsigned int w = 37;
    const unsigned int h = 23;
    // Gradients, a flat band and noise: content on which a filter search would mix the filters.
    std::vector<uint32_t> pixels(w * h);
    // A fixed seed gives the same noise on every run. The unsigned multiplication wraps by
    // definition, and bits 16 to 23 are used because the low bits of such a generator repeat
    // quickly.
    unsigned int seed = 12345;
    for (unsigned int y = 0; y < h; ++y) {
        for (unsigned int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            unsigned int noise = (seed >> 16) & 0xFF;
            // Rows 0 to 7 hold the gradient, 8 to 11 the flat band and 12 to 22 the noise. The
            // largest gradient values are 36 * 7 = 252 and 7 * 11 = 77, so no channel overflows
            // its byte.
            pixels[y * w + x] = y < 8 ? word(x * 7, y * 11, 200, 255) : y < 12 ? word(40, 40, 40, 128)
                                                                       : word(noise, noise ^ x, y, noise | 1);
        }
    }
    DralkSettings settings(Dralk::DIB_FORMAT_BGRA, false);
    CImageParser::tagImageInfo image = {w, h, Dralk::DIB_FORMAT_BGRA, reinterpret_cast<unsigned char*>(pixels.data())};
    ASSERT_TRUE(CImgPNG::getInstance()->encode(image, folder.wpath("fast.png").c_str()));

    Decoded d(CImgPNG::getInstance()->decode(folder.wpath("fast.png").c_str(), NULL, 0));
    ASSERT_EQ(w, d.info.width);
    ASSERT_EQ(h, d.info.height);
    EXPECT_EQ(0, memcmp(pixels.data(), d.info.data, pixels.size() * 4));

    // The IDAT chunks' zlib stream: its header's level field, and each row's filter byte.
    std::ifstream in(folder.path("fast.png"), std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string stream;
    // Chunks start after the 8-byte signature. Each has a 4-byte big-endian length, a 4-byte type,
    // the data and a 4-byte CRC, so the next one begins 12 + length further on. All IDAT data is
    // joined because the chunks are slices of one zlib stream.
    for (size_t at = 8; at + 12 <= file.size();) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(file.data() + at);
        size_t length = (size_t(p[0]) << 24) | (size_t(p[1]) << 16) | (size_t(p[2]) << 8) | p[3];
        if (file.compare(at + 4, 4, "IDAT") == 0) {
            stream.append(file, at + 8, length);
        }
        at += 12 + length;
    }
    ASSERT_GE(stream.size(), 2u);
    // The top two bits of the second zlib header byte name the compression level, 0 being the
    // fastest. A header of 78 01 gives 0, while 78 9C gives 2.
    EXPECT_EQ(0, static_cast<unsigned char>(stream[1]) >> 6) << "the zlib header names a slower level";
    // Each unpacked row is one filter byte followed by w * 4 sample bytes, here 149 bytes, or 3427
    // for 23 rows. The buffer has exactly that size, so a longer stream fails in uncompress and a
    // shorter one fails the size check after it.
    std::vector<unsigned char> rows(h * (1 + w * 4));
    uLongf size = static_cast<uLongf>(rows.size());
    ASSERT_EQ(Z_OK, uncompress(rows.data(), &size, reinterpret_cast<const Bytef*>(stream.data()),
                               static_cast<uLong>(stream.size())));
    ASSERT_EQ(rows.size(), size);
    for (unsigned int y = 0; y < h; ++y) {
        // Row 0 is included: PNG treats the row above the first as zeros, so the Up filter is
        // valid there too.
        EXPECT_EQ(PNG_FILTER_VALUE_UP, rows[y * (1 + w * 4)]) << "row " << y;
    }
}

TEST(PngWriterTest, FailuresAreReported)
{
    uint32_t pixels[4] = {0, 0, 0, 0};
    CImageParser::tagImageInfo image = {2, 2, Dralk::DIB_FORMAT_RGBA, reinterpret_cast<unsigned char*>(pixels)};
    ScratchFolder folder;
    CLog::startCapture();
    EXPECT_FALSE(CImgPNG::getInstance()->encode(image, L"/nonexistent-folder/x.png"));
    // The simulated write error stays confined to the next encode. It is switched off again before
    // the long path is tried, so that failure can only be due to the length.
    CFile::failWrite(1); // disk full
    EXPECT_FALSE(CImgPNG::getInstance()->encode(image, folder.wpath("full.png").c_str()));
    CFile::failWrite(0);
    // The path is 5 + 2000 + 4 = 2009 characters long. The log must later repeat it in full, not
    // cut to a buffer.
    std::wstring longName = L"/tmp/" + std::wstring(2000, L'a') + L".png";
    EXPECT_FALSE(CImgPNG::getInstance()->encode(image, longName.c_str()));
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    EXPECT_TRUE(logged(lines, L"CImgPNG::encode: Fail to open file: /nonexistent-folder/x.png"));
    EXPECT_TRUE(logged(lines, L"CImgPNG::encode: Fail to write file: " + folder.wpath("full.png")));
    EXPECT_TRUE(logged(lines, L"CImgPNG::encode: path too long: " + longName));
    // The writer takes four-byte pixels, so an image the reader itself may return as gray and
    // alpha is refused. Capturing has already stopped, and only the return value is checked.
    CImageParser::tagImageInfo gray = {2, 2, Dralk::DIB_FORMAT_GRAY_ALPHA, reinterpret_cast<unsigned char*>(pixels)};
    EXPECT_FALSE(CImgPNG::getInstance()->encode(gray, L"/tmp/never-written.png"));
}

TEST(PngReaderTest, LongPathsAreRefusedNotCut)
{
    // A name that fits once cut to the buffer would open another file.
    ScratchFolder folder;
    std::string name = std::string(1100, 'b');
    std::wstring longName = folder.wpath(name + ".png");
    Decoded d(CImgPNG::getInstance()->decode(longName.c_str(), NULL, 0));
    EXPECT_EQ(nullptr, d.info.data);
}
