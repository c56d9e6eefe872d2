// CImageParser: decodes an image name (or an entry of the framework's image package) into a pixel
// block of the library's format, and encodes pixel blocks to BMP, PNG or JPEG files by the name's type.
#pragma once

#include "graphics/common/Dralk.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CImageParser {
public:
    // A decoded image, passed by value. data comes from Memory::malloc without a class name and
    // belongs to whoever receives the record. Formats 0 and 1: width * height * 4 bytes; format 2:
    // width * height * 2 (gray, alpha).
    struct tagImageInfo {
        unsigned int width;
        unsigned int height;
        Dralk::EDIBFormat format;
        unsigned char* data;
    };

    // Images are outside input: a decode whose width * height * 4 exceeds this is refused.
    static constexpr unsigned long long MAX_IMAGE_BYTES = 256ull << 20;
    // The bound the decoders apply: MAX_IMAGE_BYTES unless set lower.
    static unsigned long long s_ullMaxImageBytes;
    // Path buffer of the codecs that open files themselves; longer names are refused.
    static constexpr unsigned int MAX_PATH_BYTES = 1024;

    // The package entry of index if there is one, else by the name's type, else the platform
    // decoder. A failure gives width 0, height 0, the current format and no data.
    static tagImageInfo decode(const String& name, int index);
    // False for an image without data or size, a format-2 image, an unknown type or a failed write.
    static bool encode(const tagImageInfo& image, const String& name);
    static tagImageInfo decodeByImageDecoder(const String& name);

    // The record of a failed decode.
    static tagImageInfo emptyImage();

private:
    CImageParser();
};

} // namespace Tavrel
