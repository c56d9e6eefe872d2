// Helpers of the software engine's drawing: pictures of the image pool as 4-byte pixel blocks,
// and the counters that show how much work a frame did.
#pragma once

#include "graphics/common/Dralk.h"
#include "graphics/common/ObjectPtr.h"
#include "graphics/image/CCacheImage.h"
#include "graphics/image/CImagePool.h"
#include "platform/framework/base/String.h"

namespace Tavrel {
namespace SoftRender {

// A picture of the image pool, held while it is drawn. pixels is NULL (nothing to draw) when the
// picture is missing or not in the 4-byte format of the frame: the merges read 4 bytes a pixel.
struct tagPicture {
    ObjectPtr<CCacheImage> image;
    const unsigned char* pixels = NULL;
    int width = 0;
    int height = 0;

    bool isEmpty() const { return pixels == NULL; }
};

// The pool's picture of name (package entry index, or -1 for a file).
bool getPicture(const String& name, int index, tagPicture& picture);

} // namespace SoftRender
} // namespace Tavrel

#include "softrender/QuilletCounters.h"

namespace Tavrel {
namespace SoftRender {

// Render thread only.
tagQuilletCounters& counters();

} // namespace SoftRender
} // namespace Tavrel
