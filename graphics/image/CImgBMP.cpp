// CImgBMP: BMP files are outside input, so every read is bounded by the bytes at hand, sizes are
// computed in 64 bits and palette indices are bounded by the palette.
#include "graphics/image/CImgBMP.h"

#include <algorithm>
#include <cstring>

#include "graphics/image/image_internal.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/io/CFile.h"

namespace Tavrel {

// Reads BMP data into a top-down block of four-byte pixels and writes such blocks back as 32-bit
// files. Both reading paths meet in decodeBytes: memory goes there directly, while a file first
// has its header parsed to learn how many bytes are worth loading. parseHeader turns the raw
// fields into a BmpLayout, and the pixel loop relies on the limits checked there and at the top of
// decodeBytes. For writing, encode checks that the sizes fit the format's 32-bit fields before
// writeBmp casts to them.
CImgBMP* CImgBMP::s_pInstance = NULL;

namespace {

const unsigned int kHeaderBytes = 54;  // file header (14) and information header (40)

inline unsigned int readU16(const unsigned char* p) { return p[0] | (p[1] << 8); }
inline unsigned int readU32(const unsigned char* p)
{
    return static_cast<unsigned int>(p[0]) | (static_cast<unsigned int>(p[1]) << 8) |
           (static_cast<unsigned int>(p[2]) << 16) | (static_cast<unsigned int>(p[3]) << 24);
}
inline void writeU16(unsigned char* p, unsigned int v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void writeU32(unsigned char* p, unsigned int v)
{
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

// The header fields the reader uses, checked.
struct BmpLayout {
    // Distance of the pixel data from the start of the file, as the header states it.
    unsigned long long offBits;
    unsigned long long width;
    unsigned long long height;
    bool topDown;
    unsigned int bitCount;
    // Length of a stored row with its padding to a multiple of four bytes.
    unsigned long long rowBytes;
    // Entries available for 8-bit images, 1 to 256; 0 for the other bit counts, which use no
    // palette.
    unsigned int paletteEntries;
    // Bytes from the start of the file that the pixel data needs.
    unsigned long long neededBytes;
};

void refuse(const String& name, const wchar_t* why)
{
    CLog::warning2(L"RenderEngine", L"CImgBMP::decode: %ls: %ls", why, name.getBuffer());
}

// Needs kHeaderBytes readable bytes at h, which both callers make sure of. out is complete only
// when the result is true. Data without the BM mark is turned down without a warning, the other
// refusals are logged.
bool parseHeader(const unsigned char* h, const String& name, BmpLayout& out)
{
    if (h[0] != 'B' || h[1] != 'M') {
        return false;
    }
    out.offBits = readU32(h + 10);
    // Both sizes are signed 32-bit values in the file. Held in 64 bits, even a height of
    // -2147483648 can be negated below without overflow.
    long long width = static_cast<int>(readU32(h + 18));
    long long height = static_cast<int>(readU32(h + 22));
    out.bitCount = readU16(h + 28);
    if (width <= 0 || height == 0) {
        refuse(name, L"bad size");
        return false;
    }
    if (out.bitCount != 8 && out.bitCount != 24 && out.bitCount != 32) {
        refuse(name, L"unsupported bit count");
        return false;
    }
    out.width = static_cast<unsigned long long>(width);
    out.topDown = height < 0;
    out.height = static_cast<unsigned long long>(height < 0 ? -height : height);
    // Checked before the row and total sizes are computed from these values, and before a caller
    // allocates anything.
    if (!ImageInternal::sizeAllowed(out.width, out.height)) {
        refuse(name, L"image too large");
        return false;
    }
    // Rounds the bits of a row up to whole 32-bit words. For 3 pixels of 24 bits: 72 + 31 = 103,
    // shifted down by 5 is 3 words, so 12 bytes.
    out.rowBytes = ((out.width * out.bitCount + 31) >> 5) * 4;
    out.paletteEntries = 0;
    unsigned long long dataStart = out.offBits;
    if (out.bitCount == 8) {
        if (out.offBits <= kHeaderBytes) {
            refuse(name, L"no palette");
            return false;
        }
        // The palette fills the gap between the headers and the pixels, four bytes an entry: an
        // offset of 1078 gives 1024 / 4 = 256. A larger gap is capped, since an 8-bit index cannot
        // go beyond 255.
        out.paletteEntries = static_cast<unsigned int>(std::min<unsigned long long>((out.offBits - kHeaderBytes) / 4, 256));
        if (out.paletteEntries == 0) {
            refuse(name, L"no palette");
            return false;
        }
    }
    // The last row need not carry its padding.
    unsigned long long lastRow = (out.width * out.bitCount + 7) / 8;
    // For 3 x 2 pixels of 24 bits at offset 54 this is 54 + 12 + 9 = 75, although a fully padded
    // file has 78 bytes.
    out.neededBytes = dataStart + out.rowBytes * (out.height - 1) + lastRow;
    return true;
}

CImageParser::tagImageInfo decodeBytes(const String& name, const unsigned char* data, unsigned long long len)
{
    CImageParser::tagImageInfo result = CImageParser::emptyImage();
    if (data == NULL || len < kHeaderBytes) {
        return result;
    }
    BmpLayout layout;
    if (!parseHeader(data, name, layout)) {
        return result;
    }
    // The row reads and palette look-ups below have no bounds checks against len of their own;
    // they depend on this test.
    if (layout.neededBytes > len || kHeaderBytes + layout.paletteEntries * 4ull > len) {
        refuse(name, L"truncated data");
        return result;
    }
    size_t width = static_cast<size_t>(layout.width);
    size_t height = static_cast<size_t>(layout.height);
    unsigned char* pixels = static_cast<unsigned char*>(Memory::malloc(width * height * 4));
    if (pixels == NULL) {
        return result;
    }
    bool rgba = ImageInternal::outputFormat() == Dralk::DIB_FORMAT_RGBA;
    bool premul = Dralk::s_bPreAlphaMultiplication;
    const unsigned char* palette = data + kHeaderBytes;
    for (size_t i = 0; i < height; ++i) {
        // Output rows run top-down. In a bottom-up file of height 3, output row 0 is taken from
        // stored row 2.
        size_t stored = layout.topDown ? i : height - 1 - i;
        const unsigned char* src = data + layout.offBits + stored * layout.rowBytes;
        unsigned char* out = pixels + i * width * 4;
        switch (layout.bitCount) {
        case 24:
            ImageInternal::expandRow24(out, src, static_cast<unsigned int>(width), false, rgba);
            break;
        case 32:
            // Only this depth carries alpha, so only here does the premultiplication setting
            // matter; the other cases write an alpha of 255.
            ImageInternal::convertRow32(out, src, static_cast<unsigned int>(width), false, rgba, premul);
            break;
        default:
            for (size_t x = 0; x < width; ++x, out += 4) {
                unsigned int index = src[x];
                if (index < layout.paletteEntries) {
                    const unsigned char* e = palette + index * 4;
                    // Palette entries are stored blue, green, red, while putPixel takes red first.
                    ImageInternal::putPixel(out, e[2], e[1], e[0], 255, rgba, false);
                } else {
                    // An index outside the palette is opaque black.
                    ImageInternal::putPixel(out, 0, 0, 0, 255, rgba, false);
                }
            }
            break;
        }
    }
    result.width = static_cast<unsigned int>(width);
    result.height = static_cast<unsigned int>(height);
    result.format = ImageInternal::outputFormat();
    result.data = pixels;
    return result;
}

} // namespace

CImgBMP* CImgBMP::getInstance()
{
    if (s_pInstance == NULL) {
        s_pInstance = new CImgBMP;
    }
    return s_pInstance;
}

void CImgBMP::deleteInstance()
{
    delete s_pInstance;
    s_pInstance = NULL;
}

CImageParser::tagImageInfo CImgBMP::decode(const String& name, const unsigned char* data, unsigned int len)
{
    if (data != NULL) {
        return decodeBytes(name, data, len);
    }
    CImageParser::tagImageInfo result = CImageParser::emptyImage();
    CFile file;
    if (!file.open(name, true)) {
        return result;
    }
    long long fileSize = file.getFileSize64();
    unsigned char header[kHeaderBytes];
    // The header is read on its own, so that a bad or oversized image is refused before a buffer
    // is allocated for it.
    if (fileSize < kHeaderBytes || !file.readData(header, kHeaderBytes)) {
        return result;
    }
    BmpLayout layout;
    if (!parseHeader(header, name, layout)) {
        return result;
    }
    // Only what the pixels need is read, never more than the file holds.
    unsigned long long want = std::max<unsigned long long>(layout.neededBytes, kHeaderBytes + layout.paletteEntries * 4ull);
    // If the file is shorter than want, the shorter length goes on to decodeBytes, which reports
    // truncated data.
    unsigned long long total = std::min<unsigned long long>(want, static_cast<unsigned long long>(fileSize));
    // The read call below takes a 32-bit count.
    if (total > 0xFFFFFFFFull) {
        refuse(name, L"image too large");
        return result;
    }
    unsigned char* buffer = static_cast<unsigned char*>(Memory::malloc(static_cast<size_t>(total)));
    if (buffer == NULL) {
        return result;
    }
    // The file position is already past the header, so the bytes in hand are copied and reading
    // goes on behind them.
    memcpy(buffer, header, kHeaderBytes);
    if (file.readData(buffer + kHeaderBytes, static_cast<unsigned int>(total - kHeaderBytes))) {
        result = decodeBytes(name, buffer, total);
    }
    // The decoded pixels are in a block of their own, so the file buffer can go on success and
    // failure alike.
    Memory::free(buffer);
    return result;
}

namespace {

// The whole file: headers, then the rows top-down as B, G, R, A.
bool writeBmp(CFile& file, const CImageParser::tagImageInfo& image)
{
    // encode has already made sure that this plus the header fits 32 bits, so the casts below lose
    // nothing.
    unsigned long long imageBytes = static_cast<unsigned long long>(image.width) * image.height * 4;
    unsigned char header[kHeaderBytes];
    // Fields not set below stay 0, among them the compression field, where 0 means plain
    // uncompressed pixels.
    memset(header, 0, sizeof(header));
    header[0] = 'B';
    header[1] = 'M';
    writeU32(header + 2, static_cast<unsigned int>(imageBytes + kHeaderBytes));
    writeU32(header + 10, kHeaderBytes);
    writeU32(header + 14, 40);
    writeU32(header + 18, image.width);
    // A height of 2 is stored as 0xFFFFFFFE, which parseHeader reads back as -2 and takes as
    // top-down.
    writeU32(header + 22, static_cast<unsigned int>(-static_cast<int>(image.height)));  // rows top-down
    writeU16(header + 26, 1);
    writeU16(header + 28, 32);
    writeU32(header + 34, static_cast<unsigned int>(imageBytes));
    writeU32(header + 38, 72);
    writeU32(header + 42, 72);
    bool ok = file.writeData(header, kHeaderBytes);
    size_t rowBytes = static_cast<size_t>(image.width) * 4;
    if (ok && image.format == Dralk::DIB_FORMAT_BGRA) {
        // The block already has the byte order of the file, and four-byte pixels need no row
        // padding, so one write is enough.
        ok = file.writeData(image.data, static_cast<unsigned int>(imageBytes));
    } else if (ok) {
        // RGBA pixels go through a one-row buffer with red and blue exchanged, which leaves the
        // caller's image untouched.
        unsigned char* row = static_cast<unsigned char*>(Memory::malloc(rowBytes));
        ok = row != NULL;
        for (unsigned int y = 0; ok && y < image.height; ++y) {
            const unsigned char* src = image.data + y * rowBytes;
            for (size_t x = 0; x < rowBytes; x += 4) {
                row[x] = src[x + 2];
                row[x + 1] = src[x + 1];
                row[x + 2] = src[x];
                row[x + 3] = src[x + 3];
            }
            ok = file.writeData(row, static_cast<unsigned int>(rowBytes));
        }
        Memory::free(row);
    }
    return ok;
}

} // namespace

bool CImgBMP::encode(const CImageParser::tagImageInfo& image, const String& name)
{
    // The width and height fields are signed, hence the limit of 0x7FFFFFFF for either side.
    if (image.data == NULL || image.width == 0 || image.height == 0 || image.format == Dralk::DIB_FORMAT_GRAY_ALPHA ||
        image.width > 0x7FFFFFFFu || image.height > 0x7FFFFFFFu) {
        return false;
    }
    unsigned long long imageBytes = static_cast<unsigned long long>(image.width) * image.height * 4;
    // The header's file size has 32 bits: 32768 x 32768 pixels need 4294967296 bytes and are
    // refused.
    if (imageBytes + kHeaderBytes > 0xFFFFFFFFull) {
        return false;
    }
    return ImageInternal::writeImageFile(name, image, &writeBmp, L"CImgBMP::encode");
}

} // namespace Tavrel
