// CImgBMP: the reader's header checks, row order and padding, palettes and conversions, its bounds on
// outside input, and the writer's header and round trips.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "graphics/image/CImgBMP.h"
#include "platform/framework/io/CFile.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/graphics/image/ImageFixtures.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// The reader is fed BMP bytes built field by field, and the writer's files are checked byte by
// byte and then read back. Output format and premultiplication come from DralkSettings, so those
// are set before decoding, and expected pixels are given as four bytes in memory order. Where an
// ImagingScope is used it is declared first: it is then destroyed last, after the decoded images
// have released their pixels, and its leak check sees a finished test.
Decoded decodeBytes(const Bytes& b) { return decodeWith<CImgBMP>(L"test.bmp", b); }

// 24-bit rows of width 3: 9 bytes of B, G, R and 3 bytes of padding.
Bytes rows24(std::initializer_list<std::initializer_list<unsigned int>> rows)
{
    Bytes out;
    for (const auto& row : rows) {
        for (unsigned int v : row) {
            out.push_back(static_cast<unsigned char>(v));
        }
        // Rows start at multiples of 12, so filling to the next multiple pads the current one: 9
        // bytes get 3 more. The filler 0xEE appears in no expected pixel, so reading padding as
        // colour would show.
        while (out.size() % 12 != 0) {
            out.push_back(0xEE);
        }
    }
    return out;
}

} // namespace

TEST(BmpReaderTest, TwentyFourBitRowsArePaddedAndBottomUp)
{
    ImagingScope scope;
    DralkSettings settings(Dralk::DIB_FORMAT_RGBA, true);
    // Stored bottom row first.
    Bytes stored = rows24({{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}});
    Bytes file = makeBmp(3, 2, 24, 54, Bytes(), stored);
    Decoded up = decodeBytes(file);
    ASSERT_EQ(3u, up.info.width);
    ASSERT_EQ(2u, up.info.height);
    EXPECT_EQ(Dralk::DIB_FORMAT_RGBA, up.info.format);
    EXPECT_EQ(word(12, 11, 10, 255), up.at(0, 0));  // top row = last stored row, R G B A
    // The bottom right pixel is the last of the first stored row: B, G, R of 7, 8, 9 come out as
    // 9, 8, 7 with an opaque alpha.
    EXPECT_EQ(word(9, 8, 7, 255), up.at(2, 1));

    // A negative height stores the rows top-down: the same rows give the image upside down.
    Decoded down = decodeBytes(makeBmp(3, -2, 24, 54, Bytes(), stored));
    // The sign only tells the row order; the decoded height is positive.
    ASSERT_EQ(2u, down.info.height);
    EXPECT_EQ(up.at(0, 0), down.at(0, 1));
    EXPECT_EQ(up.at(2, 1), down.at(2, 0));
}

TEST(BmpReaderTest, ThirtyTwoBitInBothFormatsAndPremultiplication)
{
    Bytes stored = {100, 50, 200, 128};  // B G R A
    struct Case {
        Dralk::EDIBFormat format;
        bool premul;
        uint32_t expected;
    };
    // Premultiplying uses the factor a + (a >> 7), here 128 + 1 = 129, and drops the fraction: 200
    // becomes 25800 >> 8 = 100, 50 becomes 25 and 100 becomes 50. Alpha itself stays 128.
    const Case cases[] = {
        {Dralk::DIB_FORMAT_RGBA, false, word(200, 50, 100, 128)},
        {Dralk::DIB_FORMAT_BGRA, false, word(100, 50, 200, 128)},
        {Dralk::DIB_FORMAT_RGBA, true, word((200 * 129) >> 8, (50 * 129) >> 8, (100 * 129) >> 8, 128)},
        {Dralk::DIB_FORMAT_BGRA, true, word((100 * 129) >> 8, (50 * 129) >> 8, (200 * 129) >> 8, 128)},
    };
    for (const Case& c : cases) {
        DralkSettings settings(c.format, c.premul);
        Decoded d = decodeBytes(makeBmp(1, 1, 32, 54, Bytes(), stored));
        ASSERT_NE(nullptr, d.info.data);
        EXPECT_EQ(c.format, d.info.format);
        EXPECT_EQ(c.expected, d.at(0, 0));
    }
}

TEST(BmpReaderTest, WideRowsConvertEveryPixelTheSameWay)
{
    // 11 pixels a row: the four-at-a-time conversion and its tail.
    Bytes stored32, stored24;
    // Makes 33 pixels, three rows of 11. The products wrap at 256, which spreads the values of
    // each channel, alpha included.
    for (int i = 0; i < 11 * 3; ++i) {
        stored32.insert(stored32.end(), {static_cast<unsigned char>(i * 7), static_cast<unsigned char>(i * 13),
                                         static_cast<unsigned char>(i * 29), static_cast<unsigned char>(i * 41 % 256)});
        stored24.insert(stored24.end(), {static_cast<unsigned char>(i * 3), static_cast<unsigned char>(i * 5),
                                         static_cast<unsigned char>(i * 11)});
    }
    stored24.resize(12 * 3 * 3, 0);  // rows of 33 bytes padded to 36
    // Spreads the packed rows to their padded places, last row first: row 2 moves from byte 66 to
    // 72, row 1 from 33 to 36. Starting with row 1 would overwrite the beginning of row 2, and
    // each row is copied from its end because its old and new places overlap.
    for (size_t row = 3; row-- > 0;) {
        std::copy_backward(stored24.begin() + row * 33, stored24.begin() + row * 33 + 33, stored24.begin() + row * 36 + 33);
    }
    for (Dralk::EDIBFormat format : {Dralk::DIB_FORMAT_RGBA, Dralk::DIB_FORMAT_BGRA}) {
        for (bool premul : {false, true}) {
            DralkSettings settings(format, premul);
            // With height -3 the rows are stored top-down, so pixel i of the input is found at
            // column i % 11 and row i / 11.
            Decoded d32 = decodeBytes(makeBmp(11, -3, 32, 54, Bytes(), stored32));
            Decoded d24 = decodeBytes(makeBmp(11, -3, 24, 54, Bytes(), stored24));
            ASSERT_NE(nullptr, d32.info.data);
            ASSERT_NE(nullptr, d24.info.data);
            for (unsigned int i = 0; i < 33; ++i) {
                const unsigned char* p = &stored32[i * 4];
                // The factor maps alpha 255 to 256 and 0 to 0, so after the shift by 8 an opaque
                // colour is unchanged and a transparent one becomes 0.
                unsigned int a = p[3], k = a + (a >> 7);
                unsigned int b = premul ? (p[0] * k) >> 8 : p[0], g = premul ? (p[1] * k) >> 8 : p[1],
                             r = premul ? (p[2] * k) >> 8 : p[2];
                uint32_t expected = format == Dralk::DIB_FORMAT_RGBA ? word(r, g, b, a) : word(b, g, r, a);
                ASSERT_EQ(expected, d32.at(i % 11, i / 11)) << i;
                // The 24-bit rows are 36 bytes apart, padding included: pixel 12 is column 1 of
                // row 1 and starts at byte 39.
                const unsigned char* q = &stored24[(i / 11) * 36 + (i % 11) * 3];
                // Without an alpha channel the pixels are opaque, so the expected value is the
                // same with and without premultiplication.
                uint32_t opaque = format == Dralk::DIB_FORMAT_RGBA ? word(q[2], q[1], q[0], 255) : word(q[0], q[1], q[2], 255);
                ASSERT_EQ(opaque, d24.at(i % 11, i / 11)) << i;
            }
        }
    }
}

TEST(BmpReaderTest, PaletteEntriesAndIndicesOutsideThePalette)
{
    DralkSettings settings(Dralk::DIB_FORMAT_RGBA, true);
    Bytes palette = {1, 2, 3, 0, 40, 50, 60, 0};  // two entries, B G R reserved
    Bytes stored = {0, 1, 200, 2};                 // one row of 4 indices
    // The header's colour count is left at 0, so the palette size can only follow from the pixel
    // offset: (62 - 54) / 4 = 2 entries.
    Decoded d = decodeBytes(makeBmp(4, 1, 8, 54 + 8, palette, stored));
    ASSERT_NE(nullptr, d.info.data);
    EXPECT_EQ(word(3, 2, 1, 255), d.at(0, 0));
    EXPECT_EQ(word(60, 50, 40, 255), d.at(1, 0));
    EXPECT_EQ(word(0, 0, 0, 255), d.at(2, 0));  // index 200 of 2 entries: opaque black
    EXPECT_EQ(word(0, 0, 0, 255), d.at(3, 0));  // the first index past the end, not the pixel bytes after it
}

TEST(BmpReaderTest, RefusesWhatItCannotReadSafely)
{
    ImagingScope scope;
    DralkSettings settings(Dralk::DIB_FORMAT_RGBA, true);
    Bytes one24 = rows24({{1, 2, 3}});
    Bytes badMagic = makeBmp(1, 1, 24, 54, Bytes(), Bytes(4, 0));
    badMagic[1] = 'X';
    // The header promises two rows of 12 bytes, 24 in all, but only 12 follow.
    Bytes truncated = makeBmp(3, 2, 24, 54, Bytes(), one24);  // one row of two
    Bytes truncatedHeader = makeBmp(1, 1, 24, 54, Bytes(), Bytes(4, 0));
    // 40 bytes end inside the 54 byte header.
    truncatedHeader.resize(40);
    Bytes farOffset = makeBmp(1, 1, 24, 54, Bytes(), Bytes(4, 0));
    // The offset is patched afterwards because makeBmp would fill the file with zeros up to an
    // offset passed to it, and it would then no longer lie past the end.
    farOffset[10] = 0x88;  // bfOffBits 5000, past the end of the data
    farOffset[11] = 0x13;
    struct Case {
        const char* name;
        Bytes file;
    };
    // Each file breaks one rule. With bfOffBits 56 the palette has 2 bytes, less than one entry of
    // 4. INT_MIN is listed because a negative height has to be negated to get the row count, and
    // that value has no positive counterpart in an int.
    const Case cases[] = {
        {"B followed by X", badMagic},
        {"8 bits with bfOffBits 54 has no palette", makeBmp(1, 1, 8, 54, Bytes(), Bytes(4, 0))},
        {"8 bits with a palette of less than one entry", makeBmp(1, 1, 8, 56, Bytes(2, 0), Bytes(4, 0))},
        {"width 0", makeBmp(0, 1, 24, 54, Bytes(), Bytes(4, 0))},
        {"negative width", makeBmp(-3, 1, 24, 54, Bytes(), Bytes(12, 0))},
        {"height 0", makeBmp(1, 0, 24, 54, Bytes(), Bytes(4, 0))},
        {"height INT_MIN", makeBmp(1, INT_MIN, 24, 54, Bytes(), Bytes(4, 0))},
        {"16 bits", makeBmp(1, 1, 16, 54, Bytes(), Bytes(4, 0))},
        {"rows missing", truncated},
        {"pixel offset past the data", farOffset},
        {"header cut short", truncatedHeader},
        // 60000 x 60000 x 4 bytes is far above the maximum: refused before any allocation.
        {"too large", makeBmp(60000, 60000, 24, 54, Bytes(), Bytes(16, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d = decodeBytes(c.file);
        // A refusal is a null data pointer with both sizes 0, while the format still reports the
        // one configured.
        EXPECT_EQ(nullptr, d.info.data);
        EXPECT_EQ(0u, d.info.width);
        EXPECT_EQ(0u, d.info.height);
        EXPECT_EQ(Dralk::DIB_FORMAT_RGBA, d.info.format);
    }
    // The last row may leave out its padding.
    Bytes unpadded = makeBmp(1, 1, 24, 54, Bytes(), Bytes{1, 2, 3});
    Decoded d = decodeBytes(unpadded);
    EXPECT_NE(nullptr, d.info.data);
}

TEST(BmpReaderTest, ReadsFilesThroughTheFrameworkFile)
{
    ImagingScope scope;
    DralkSettings settings(Dralk::DIB_FORMAT_BGRA, false);
    ScratchFolder folder;
    Bytes file = makeBmp(3, 1, 24, 54, Bytes(), rows24({{1, 2, 3, 4, 5, 6, 7, 8, 9}}));
    file.resize(file.size() + 1000, 0x55);  // trailing bytes are not needed and not read
    ASSERT_TRUE(writeFile(folder.path("a.bmp"), file));
    // A NULL buffer of size 0 makes the codec open the name as a file instead of decoding bytes
    // from memory.
    Decoded d(CImgBMP::getInstance()->decode(folder.wpath("a.bmp").c_str(), NULL, 0));
    ASSERT_NE(nullptr, d.info.data);
    // In BGRA the stored bytes 7, 8, 9 keep their order; only the alpha is added.
    EXPECT_EQ(word(7, 8, 9, 255), d.at(2, 0));
    // 60 bytes leave 6 after the header, while the row needs 9 for its three pixels.
    Bytes shortFile(file.begin(), file.begin() + 60);
    ASSERT_TRUE(writeFile(folder.path("short.bmp"), shortFile));
    Decoded s(CImgBMP::getInstance()->decode(folder.wpath("short.bmp").c_str(), NULL, 0));
    EXPECT_EQ(nullptr, s.info.data);
    Decoded missing(CImgBMP::getInstance()->decode(folder.wpath("none.bmp").c_str(), NULL, 0));
    EXPECT_EQ(nullptr, missing.info.data);
}

TEST(BmpWriterTest, HeaderOfATwoByTwoImage)
{
    ScratchFolder folder;
    uint32_t pixels[4] = {word(1, 2, 3, 4), word(5, 6, 7, 8), word(9, 10, 11, 12), word(13, 14, 15, 16)};
    CImageParser::tagImageInfo image = {2, 2, Dralk::DIB_FORMAT_RGBA, reinterpret_cast<unsigned char*>(pixels)};
    ASSERT_TRUE(CImgBMP::getInstance()->encode(image, folder.wpath("out.bmp").c_str()));
    Bytes b = readFile(folder.path("out.bmp"));
    // 54 bytes of header and 2 * 2 * 4 = 16 of pixels, with no palette and no padding.
    ASSERT_EQ(70u, b.size());
    // The top byte is made unsigned before the shift, since as an int a value of 128 or more would
    // move into the sign bit.
    auto u32 = [&](size_t at) { return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<unsigned int>(b[at + 3]) << 24); };
    EXPECT_EQ('B', b[0]);
    EXPECT_EQ('M', b[1]);
    EXPECT_EQ(70u, u32(2));
    EXPECT_EQ(54u, u32(10));
    EXPECT_EQ(40u, u32(14));
    EXPECT_EQ(2u, u32(18));
    // A negative height: the writer stores the rows top-down, so the first pixel of the image is
    // also the first in the file.
    EXPECT_EQ(-2, static_cast<int>(u32(22)));
    EXPECT_EQ(1, b[26]);
    EXPECT_EQ(32, b[28]);
    // The size of the pixel data alone. The two fields after it are the horizontal and vertical
    // resolution.
    EXPECT_EQ(16u, u32(34));
    EXPECT_EQ(72u, u32(38));
    EXPECT_EQ(72u, u32(42));
    // Format 1 is written as B, G, R, A.
    EXPECT_EQ(3, b[54]);
    EXPECT_EQ(2, b[55]);
    EXPECT_EQ(1, b[56]);
    EXPECT_EQ(4, b[57]);
}

TEST(BmpWriterTest, RoundTripsInBothFormats)
{
    ImagingScope scope;
    ScratchFolder folder;
    for (Dralk::EDIBFormat format : {Dralk::DIB_FORMAT_RGBA, Dralk::DIB_FORMAT_BGRA}) {
        // Straight colour, so reading back does not premultiply twice.
        DralkSettings settings(format, false);
        uint32_t pixels[6] = {word(1, 2, 3, 4), word(200, 100, 50, 255), word(0, 0, 0, 0),
                              word(9, 8, 7, 6), word(255, 255, 255, 255), word(10, 20, 30, 40)};
        CImageParser::tagImageInfo image = {3, 2, format, reinterpret_cast<unsigned char*>(pixels)};
        ASSERT_TRUE(CImgBMP::getInstance()->encode(image, folder.wpath("rt.bmp").c_str()));
        Decoded d(CImgBMP::getInstance()->decode(folder.wpath("rt.bmp").c_str(), NULL, 0));
        ASSERT_EQ(3u, d.info.width);
        ASSERT_EQ(2u, d.info.height);
        // Compares all 24 bytes, alpha included. It works for both formats because the image is
        // encoded and decoded under the same one.
        EXPECT_EQ(0, memcmp(pixels, d.info.data, sizeof(pixels)));
    }
}

TEST(BmpWriterTest, FailuresAreReported)
{
    uint32_t pixels[4] = {0, 0, 0, 0};
    CImageParser::tagImageInfo image = {2, 2, Dralk::DIB_FORMAT_RGBA, reinterpret_cast<unsigned char*>(pixels)};
    ScratchFolder folder;
    EXPECT_FALSE(CImgBMP::getInstance()->encode(image, L"/nonexistent-folder/x.bmp"));
    CFile::failWrite(1); // disk full
    EXPECT_FALSE(CImgBMP::getInstance()->encode(image, folder.wpath("full.bmp").c_str()));
    // The forced failure is a static setting of CFile, so it is switched off before anything else
    // writes.
    CFile::failWrite(0);
    // A failed write must not leave a partial file under the requested name.
    EXPECT_FALSE(CFile::isExist(folder.wpath("full.bmp").c_str()));
    // Two more refusals that come from the image and not from the disk: a format of gray and
    // alpha, and a width of 0.
    CImageParser::tagImageInfo gray = {2, 2, Dralk::DIB_FORMAT_GRAY_ALPHA, reinterpret_cast<unsigned char*>(pixels)};
    EXPECT_FALSE(CImgBMP::getInstance()->encode(gray, folder.wpath("g.bmp").c_str()));
    CImageParser::tagImageInfo empty = {0, 2, Dralk::DIB_FORMAT_RGBA, reinterpret_cast<unsigned char*>(pixels)};
    EXPECT_FALSE(CImgBMP::getInstance()->encode(empty, folder.wpath("e.bmp").c_str()));
}
