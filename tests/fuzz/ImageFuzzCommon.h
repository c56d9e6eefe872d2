// The body of the image decoders' libFuzzer targets: Decoder::decode on any bytes in both pixel
// orders and premultiplication settings, checking the result record and reading every output byte it claims.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/common/Dralk.h"
#include "graphics/image/CImageParser.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"

namespace TavrelFuzz {

inline void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

template <typename Decoder>
void decodeOnce(const wchar_t* name, const uint8_t* data, size_t size, Tavrel::Dralk::EDIBFormat format, bool premul)
{
    using Tavrel::CImageParser;
    using Tavrel::Dralk;
    Dralk::s_eDIBFormat = format;
    Dralk::s_bPreAlphaMultiplication = premul;
    CImageParser::tagImageInfo image = Decoder::getInstance()->decode(name, data, static_cast<unsigned int>(size));
    if (image.data == NULL) {
        check(image.width == 0 && image.height == 0 && image.format == format);
        return;
    }
    check(image.width >= 1 && image.height >= 1);
    unsigned long long bytesPerPixel = image.format == Dralk::DIB_FORMAT_GRAY_ALPHA ? 2 : 4;
    unsigned long long bytes = static_cast<unsigned long long>(image.width) * image.height * bytesPerPixel;
    check(bytes <= CImageParser::s_ullMaxImageBytes);
    check(image.format == Dralk::DIB_FORMAT_GRAY_ALPHA || image.format == format);
    unsigned int sum = 0;
    for (unsigned long long i = 0; i < bytes; ++i) {
        sum += image.data[i];
    }
    // Premultiplied colour never exceeds its alpha.
    if (premul && bytesPerPixel == 4) {
        for (unsigned long long i = 0; i < bytes; i += 4) {
            check(image.data[i] <= image.data[i + 3] && image.data[i + 1] <= image.data[i + 3] &&
                  image.data[i + 2] <= image.data[i + 3]);
        }
    }
    (void)sum;
    Tavrel::Memory::free(image.data);
}

// Decodes above this are refused: a header that claims a large image then costs microseconds,
// not a full decode, and the refusal path is fuzzed too.
const unsigned long long kFuzzMaxImageBytes = 256ull << 10; // 65 536 pixels

// LLVMFuzzerInitialize: no log echo while fuzzing, and the small decode bound.
inline int initialize()
{
    Tavrel::CLog::setEcho(false);
    Tavrel::CImageParser::s_ullMaxImageBytes = kFuzzMaxImageBytes;
    return 0;
}

// LLVMFuzzerTestOneInput: inputs from 1 byte to 4 MiB, decoded as name.
template <typename Decoder>
int testOneInput(const wchar_t* name, const uint8_t* data, size_t size)
{
    if (size == 0 || size > (4u << 20)) {
        return 0;
    }
    decodeOnce<Decoder>(name, data, size, Tavrel::Dralk::DIB_FORMAT_BGRA, true);
    decodeOnce<Decoder>(name, data, size, Tavrel::Dralk::DIB_FORMAT_RGBA, false);
    return 0;
}

} // namespace TavrelFuzz
