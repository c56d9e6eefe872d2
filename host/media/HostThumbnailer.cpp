// The host's thumbnail conversion on Dralk.
#include "host/media/HostThumbnailer.h"

#include "graphics/bitmap/CDIB.h"
#include "graphics/image/CImageParser.h"
#include "graphics/image/CImgJPEG.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/resource/CImagePackager.h"

namespace Tavrel {

// Registers a conversion routine with the image packager, which then turns an image file into a
// small JPEG. The conversion decodes the source, brings gray-and-alpha pixels to four bytes, works
// out a size that fits the box, scales into a separate bitmap and encodes that. The decoded pixel
// block belongs to the conversion, which releases it on each way out once decoding has been tried.
void HostThumbnailer::install()
{
    CImagePackager::setConvertImageHook(&HostThumbnailer::convert);
}

namespace {

// Gray-and-alpha pixels widened to four bytes (g, g, g, a), in place of the decoded block.
bool widenGrayAlpha(CImageParser::tagImageInfo& image)
{
    // Widened before multiplying, so a large image does not wrap at 32 bits and get too small a
    // block.
    unsigned long long pixels = static_cast<unsigned long long>(image.width) * image.height;
    unsigned char* wide = static_cast<unsigned char*>(Memory::malloc(static_cast<size_t>(pixels * 4)));
    // The image keeps its old block on this path, and the caller releases it.
    if (wide == NULL) {
        return false;
    }
    for (unsigned long long i = 0; i < pixels; ++i) {
        unsigned char g = image.data[i * 2];
        unsigned char a = image.data[i * 2 + 1];
        // Adding 127 before the division rounds to nearest: gray 200 at alpha 128 gives (25600 +
        // 127) / 255 = 100.
        unsigned char c = Dralk::s_bPreAlphaMultiplication ? static_cast<unsigned char>((g * a + 127) / 255) : g;
        wide[i * 4] = c;
        wide[i * 4 + 1] = c;
        wide[i * 4 + 2] = c;
        wide[i * 4 + 3] = a;
    }
    // Released only now, since the loop reads from it until the last pixel.
    Memory::free(image.data);
    image.data = wide;
    image.format = Dralk::s_eDIBFormat;
    return true;
}

} // namespace

bool HostThumbnailer::convert(const String& src, const String& dst, unsigned int width, unsigned int height)
{
    if (src.isEmpty() || dst.isEmpty() || width == 0 || height == 0) {
        return false;
    }
    CImageParser::tagImageInfo image = CImageParser::decode(src, -1);
    if (image.data == NULL || image.width == 0 || image.height == 0) {
        Memory::free(image.data);
        return false;
    }
    if (image.format == Dralk::DIB_FORMAT_GRAY_ALPHA && !widenGrayAlpha(image)) {
        Memory::free(image.data);
        return false;
    }
    // Fit the box, never enlarge, at least one pixel a side.
    double scale = static_cast<double>(width) / image.width;
    // The smaller ratio wins so that both sides fit: 800 x 600 into 200 x 100 gives 0.25 and
    // 0.167, hence 133 x 100.
    double scaleY = static_cast<double>(height) / image.height;
    if (scaleY < scale) {
        scale = scaleY;
    }
    if (scale > 1.0) {
        scale = 1.0;
    }
    unsigned int w = static_cast<unsigned int>(image.width * scale + 0.5);
    unsigned int h = static_cast<unsigned int>(image.height * scale + 0.5);
    // A very flat image can round to nothing: 4000 x 2 into 100 x 100 scales by 0.025, and the
    // height 0.05 + 0.5 truncates to 0.
    w = w == 0 ? 1 : w;
    h = h == 0 ? 1 : h;

    CDIB thumbnail;
    thumbnail.createDIB(w, h, 0u);
    // createDIB's outcome is read from the bitmap itself; an empty one means there is nothing to
    // draw into.
    if (thumbnail.isEmpty()) {
        Memory::free(image.data);
        return false;
    }
    thumbnail.merge32DIB(0, 0, static_cast<int>(w), static_cast<int>(h), image.data, static_cast<int>(image.width),
                         static_cast<int>(image.height), 255, CDIB::STRETCH_FILL);
    Memory::free(image.data);

    // A JPEG whatever dst is called; the encoder writes a temporary file beside it and renames it.
    CImageParser::tagImageInfo out = {w, h, Dralk::s_eDIBFormat, thumbnail.getData()};
    // The pixels in out still belong to thumbnail, which has to live until the encoder returns.
    return CImgJPEG::getInstance()->encode(out, dst);
}

} // namespace Tavrel
