// CCacheImage: a decoded image's pixels and its creation and destruction traces.
#include "graphics/image/CCacheImage.h"

#include <cstdint>

#include "platform/framework/base/Memory.h"
#include "platform/framework/resource/CKernelTrace.h"

namespace Tavrel {

namespace {
const unsigned int kTraceImageCreated = 10;
const unsigned int kTraceImageDestroyed = 11;
} // namespace

// The buffer is not copied, so the caller must not free it afterwards. Its length is not kept
// either: readers work it out from width, height and format, with two bytes a pixel for gray and
// alpha and four otherwise.
CCacheImage::CCacheImage(unsigned int width, unsigned int height, Dralk::EDIBFormat format, unsigned char* pixels)
    : m_uiWidth(width), m_uiHeight(height), m_eFormat(format), m_pPixels(pixels)
{
    CKernelTrace::emitEvent(kTraceImageCreated, reinterpret_cast<uintptr_t>(this));
}

CCacheImage::~CCacheImage()
{
    CKernelTrace::emitEvent(kTraceImageDestroyed, reinterpret_cast<uintptr_t>(this));
    Memory::free(m_pPixels);
    m_pPixels = NULL;
}

} // namespace Tavrel
