// CImgBMP: the library's own BMP reader (8, 24 and 32 bits, bottom-up or top-down) and writer
// (32 bits, top-down).
#pragma once

#include "graphics/image/CImageParser.h"
#include "platform/framework/base/Memory.h"

namespace Tavrel {

class CImgBMP {
public:
    static CImgBMP* getInstance();
    // Does nothing when it was never created.
    static void deleteInstance();

    virtual ~CImgBMP() {}

    // From data (len bytes), or from the file of that name when data is NULL.
    CImageParser::tagImageInfo decode(const String& name, const unsigned char* data, unsigned int len);
    bool encode(const CImageParser::tagImageInfo& image, const String& name);

    TAVREL_DECLARE_ALLOCATOR("CImgBMP")

private:
    CImgBMP() {}
    static CImgBMP* s_pInstance;
};

} // namespace Tavrel
