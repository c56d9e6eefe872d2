// The host's thumbnail conversion for the framework's CImagePackager::convertImage: decode with
// Dralk, scale into the box with the aspect kept, write a JPEG. Installed at the host's start-up.
#pragma once

#include "platform/framework/base/String.h"

namespace Tavrel {

class HostThumbnailer {
public:
    // Installs convert as the packager's hook.
    static void install();
    // src decoded, scaled to fit width x height (never up), written as JPEG to dst (through a
    // temporary file beside it, created exclusively and renamed at the end). False on any
    // failure; dst is then untouched.
    static bool convert(const String& src, const String& dst, unsigned int width, unsigned int height);
};

} // namespace Tavrel
