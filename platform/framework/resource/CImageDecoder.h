// CImageDecoder: the platform's image decoder, the image parser's last resort. There is no platform
// decoder here: decoding fails unless a test installs a handler.
#pragma once

#include <functional>

#include "platform/framework/base/String.h"

namespace Tavrel {

class CImageDecoder {
public:
    static CImageDecoder* getInstance();

    // Width, height and w * h * 4 bytes B, G, R, A; false (outputs 0 / NULL) when the image cannot
    // be decoded. The data goes back through freeData.
    bool decode(const String& name, unsigned int& width, unsigned int& height, unsigned char*& data);
    void freeData(unsigned char* data);

    // --- test seam: the handler allocates its data with Memory::malloc; an empty handler restores
    // the default (always fails).
    typedef std::function<bool(const String& name, unsigned int& width, unsigned int& height,
                               unsigned char*& data)> Handler;
    static void setHandler(const Handler& handler);

private:
    CImageDecoder() {}
};

} // namespace Tavrel
