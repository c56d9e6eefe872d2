// Helpers of the codecs and the image pool: the 4-byte output format, the size bound for outside
// input, native paths, and the per-pixel conversion into the library's format.
#pragma once

#include <cstring>

#include "graphics/common/Dralk.h"
#include "graphics/image/CImageParser.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CFile;

namespace ImageInternal {

// The 4-byte format decoders write: RGBA for format 1, BGRA otherwise.
inline Dralk::EDIBFormat outputFormat()
{
    return Dralk::s_eDIBFormat == Dralk::DIB_FORMAT_RGBA ? Dralk::DIB_FORMAT_RGBA : Dralk::DIB_FORMAT_BGRA;
}

// Both sides at least 1 and width * height * 4 (in 64 bits) within the decoders' bound.
inline bool sizeAllowed(unsigned long long width, unsigned long long height)
{
    return width >= 1 && height >= 1 && width <= 0xFFFFFFFFull && height <= 0xFFFFFFFFull &&
           width * height * 4ull <= CImageParser::s_ullMaxImageBytes;
}

// c * (a + (a >> 7)) >> 8
inline unsigned char premultiply(unsigned int c, unsigned int a)
{
    return static_cast<unsigned char>((c * (a + (a >> 7))) >> 8);
}

// Writes one pixel in the output format, premultiplied when asked.
inline void putPixel(unsigned char* out, unsigned int r, unsigned int g, unsigned int b, unsigned int a, bool rgba,
                     bool premul)
{
    if (premul && a != 255) {
        r = premultiply(r, a);
        g = premultiply(g, a);
        b = premultiply(b, a);
    }
    out[0] = static_cast<unsigned char>(rgba ? r : b);
    out[1] = static_cast<unsigned char>(g);
    out[2] = static_cast<unsigned char>(rgba ? b : r);
    out[3] = static_cast<unsigned char>(a);
}

// Converts count 4-byte pixels into the output format, premultiplied when asked; in may equal out.
// sourceRGBA: the input is R, G, B, A (else B, G, R, A).
void convertRow32(unsigned char* out, const unsigned char* in, unsigned int count, bool sourceRGBA, bool rgbaOut,
                  bool premul);

// Widens count 3-byte pixels (R, G, B when sourceRGB, else B, G, R) to opaque output pixels. out may
// equal in: the row is written from its end.
void expandRow24(unsigned char* out, const unsigned char* in, unsigned int count, bool sourceRGB, bool rgbaOut);

// The name as a UTF-8 path in buffer (MAX_PATH_BYTES); false, logged with the caller's name, when
// it does not fit: a cut path could name another file.
bool toNativePath(const String& name, char* buffer, const wchar_t* caller);

// Writes an image file: write encodes image into a temporary file beside name (created
// exclusively, never through a link), which is renamed onto name once it is complete. On any
// failure the temporary file is removed and name is left as it was. Logged as
// "<caller>: Fail to open file: NAME" or "<caller>: Fail to write file: NAME".
typedef bool (*ImageWriter)(CFile& file, const CImageParser::tagImageInfo& image);
bool writeImageFile(const String& name, const CImageParser::tagImageInfo& image, ImageWriter write,
                    const wchar_t* caller);

// Expands a format-2 image (gray, alpha; gray already premultiplied when that is on) into
// width * height * 4 bytes of the output format. NULL when the block cannot be allocated.
unsigned char* expandGrayAlpha(const unsigned char* data, unsigned int width, unsigned int height);

} // namespace ImageInternal
} // namespace Tavrel
