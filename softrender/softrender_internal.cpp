// The software engine's drawing helpers: pictures of the image pool, the work counters.
#include "softrender/softrender_internal.h"

namespace Tavrel {
namespace SoftRender {

tagQuilletCounters& counters()
{
    static tagQuilletCounters totals = {0, 0, 0, 0, 0};
    return totals;
}

bool getPicture(const String& name, int index, tagPicture& picture)
{
    picture = tagPicture();
    CImagePool* pool = CImagePool::getInstance();
    CCacheImage* image = pool != NULL ? pool->getImage(name, index) : NULL;
    if (image == NULL || image->getPixels() == NULL || image->getWidth() == 0 || image->getHeight() == 0) {
        return false;
    }
    picture.image = image;
    // The pool hands out the frame's 4-byte format (it widens gray-and-alpha pictures); a
    // picture in any other layout is not drawn rather than read as 4 bytes a pixel.
    if (image->getFormat() != Dralk::s_eDIBFormat) {
        return false;
    }
    picture.pixels = image->getPixels();
    picture.width = static_cast<int>(image->getWidth());
    picture.height = static_cast<int>(image->getHeight());
    return true;
}

} // namespace SoftRender
} // namespace Tavrel
