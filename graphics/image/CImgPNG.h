// CImgPNG: PNG reading and writing through libpng (8-bit RGBA, RGB and gray-and-alpha images).
#pragma once

#include "graphics/image/CImageParser.h"
#include "platform/framework/base/Memory.h"

namespace Tavrel {

class CImgPNG {
public:
    static CImgPNG* getInstance();
    // Does nothing when it was never created.
    static void deleteInstance();

    virtual ~CImgPNG() {}

    // From data (len bytes), or from the file of that name when data is NULL.
    CImageParser::tagImageInfo decode(const String& name, const unsigned char* data, unsigned int len);
    bool encode(const CImageParser::tagImageInfo& image, const String& name);

    TAVREL_DECLARE_ALLOCATOR("CImgPNG")

private:
    CImgPNG() {}
    static CImgPNG* s_pInstance;
};

} // namespace Tavrel
