// CImgJPEG: JPEG reading and writing through libjpeg (gray and RGB images, quality 80).
#pragma once

#include "graphics/image/CImageParser.h"
#include "platform/framework/base/Memory.h"

namespace Tavrel {

class CImgJPEG {
public:
    static CImgJPEG* getInstance();
    // Does nothing when it was never created.
    static void deleteInstance();

    virtual ~CImgJPEG() {}

    // From data (len bytes), or from the file of that name when data is NULL.
    CImageParser::tagImageInfo decode(const String& name, const unsigned char* data, unsigned int len);
    bool encode(const CImageParser::tagImageInfo& image, const String& name);

    TAVREL_DECLARE_ALLOCATOR("CImgJPEG")

private:
    CImgJPEG() {}
    static CImgJPEG* s_pInstance;
};

} // namespace Tavrel
