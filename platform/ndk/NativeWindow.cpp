// ANativeWindow: a reference-counted window with a back buffer handed out by lock and a front
// buffer that unlockAndPost fills and readers copy.
#include "platform/ndk/android/native_window.h"

#include <errno.h>
#include <string.h>

#include <atomic>
#include <mutex>
#include <new>
#include <vector>

#include "platform/ndk/NdkStub.h"

// Stands in for a screen surface with two pixel buffers in memory. A renderer calls
// ANativeWindow_lock, draws through the returned pointer and calls ANativeWindow_unlockAndPost,
// which copies the back buffer to the front one; readWindowPixels copies the front buffer out. The
// mutex is held only inside each call, so the locked flag is what marks the window as being drawn
// between the two. ANativeWindow_setBuffersGeometry changes size and format and discards both
// buffers.
struct ANativeWindow {
    ANativeWindow(int32_t w, int32_t h, int32_t f)
        : refs(1), naturalWidth(w), naturalHeight(h), width(w), height(h), format(f), locked(false), posts(0)
    {
    }

    std::atomic<int> refs;
    std::mutex lock; // guards every field below
    // The size given at creation, kept so that a geometry of 0 x 0 can restore it after an
    // override.
    const int32_t naturalWidth;
    const int32_t naturalHeight;
    int32_t width;
    int32_t height;
    int32_t format;
    // True from a successful ANativeWindow_lock until the post; the back buffer must not be
    // resized meanwhile, as the renderer holds a pointer into it.
    bool locked;
    unsigned int posts;
    std::vector<uint8_t> back;
    std::vector<uint8_t> front;
};

namespace {

size_t bytesPerPixel(int32_t format)
{
    // RGBX takes 4 bytes like RGBA, since its unused channel still has its place.
    return format == WINDOW_FORMAT_RGB_565 ? 2 : 4;
}

bool knownFormat(int32_t format)
{
    return format == WINDOW_FORMAT_RGBA_8888 || format == WINDOW_FORMAT_RGBX_8888 || format == WINDOW_FORMAT_RGB_565;
}

} // namespace

extern "C" {

void ANativeWindow_acquire(ANativeWindow* window)
{
    if (window != NULL) {
        window->refs.fetch_add(1, std::memory_order_relaxed);
    }
}

void ANativeWindow_release(ANativeWindow* window)
{
    // The previous count is returned, so 1 marks the last reference, and the window is deleted by
    // whichever thread drops it.
    if (window != NULL && window->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete window;
    }
}

int32_t ANativeWindow_getWidth(ANativeWindow* window)
{
    if (window == NULL) {
        return -EINVAL;
    }
    std::lock_guard<std::mutex> guard(window->lock);
    return window->width;
}

int32_t ANativeWindow_getHeight(ANativeWindow* window)
{
    if (window == NULL) {
        return -EINVAL;
    }
    std::lock_guard<std::mutex> guard(window->lock);
    return window->height;
}

int32_t ANativeWindow_getFormat(ANativeWindow* window)
{
    if (window == NULL) {
        return -EINVAL;
    }
    std::lock_guard<std::mutex> guard(window->lock);
    return window->format;
}

int32_t ANativeWindow_setBuffersGeometry(ANativeWindow* window, int32_t width, int32_t height, int32_t format)
{
    // One size without the other is refused: 640 x 0 gives -EINVAL, while 0 x 0 goes on to the
    // natural size.
    if (window == NULL || width < 0 || height < 0 || (width == 0) != (height == 0)) {
        return -EINVAL;
    }
    if (format != 0 && !knownFormat(format)) {
        return -EINVAL;
    }
    std::lock_guard<std::mutex> guard(window->lock);
    // Clearing the back buffer now would leave the renderer's pointer dangling.
    if (window->locked) {
        return -EBUSY;
    }
    window->width = width != 0 ? width : window->naturalWidth;
    window->height = height != 0 ? height : window->naturalHeight;
    if (format != 0) {
        window->format = format;
    }
    // Old pixels do not fit the new layout. Readers get an empty buffer until the next post, while
    // the post count carries on.
    window->back.clear();
    window->front.clear();
    return 0;
}

int32_t ANativeWindow_lock(ANativeWindow* window, ANativeWindow_Buffer* outBuffer, ARect* inOutDirtyBounds)
{
    if (window == NULL || outBuffer == NULL) {
        return -EINVAL;
    }
    std::lock_guard<std::mutex> guard(window->lock);
    if (window->locked) {
        return -EBUSY;
    }
    // Each factor is widened before multiplying, so the product is not computed in 32-bit int. A
    // 640 x 480 RGB_565 window needs 640 * 480 * 2 = 614400 bytes.
    size_t size = size_t(window->width) * size_t(window->height) * bytesPerPixel(window->format);
    // Allocates on the first lock and after a geometry change, filled with zeros. Otherwise the
    // previous frame's pixels are still there for the renderer to draw over.
    if (window->back.size() != size) {
        window->back.assign(size, 0);
    }
    window->locked = true;
    memset(outBuffer, 0, sizeof(*outBuffer));
    outBuffer->width = window->width;
    outBuffer->height = window->height;
    // Rows have no padding, so the stride equals the width; in RGBA at width 640, the second row
    // starts at byte 2560.
    outBuffer->stride = window->width;
    outBuffer->format = window->format;
    outBuffer->bits = window->back.empty() ? NULL : window->back.data();
    // The rectangle passed in is not read: the whole window is reported as needing a redraw.
    if (inOutDirtyBounds != NULL) {
        inOutDirtyBounds->left = 0;
        inOutDirtyBounds->top = 0;
        inOutDirtyBounds->right = window->width;
        inOutDirtyBounds->bottom = window->height;
    }
    return 0;
}

int32_t ANativeWindow_unlockAndPost(ANativeWindow* window)
{
    if (window == NULL) {
        return -EINVAL;
    }
    std::lock_guard<std::mutex> guard(window->lock);
    // A post without a matching lock is refused, so the front buffer and the post count change
    // only after a lock.
    if (!window->locked) {
        return -EINVAL;
    }
    window->locked = false;
    // A copy and not a swap, so the back buffer keeps its contents for the next lock.
    window->front = window->back;
    ++window->posts;
    return 0;
}

} // extern "C"

namespace Tavrel {
namespace ndk {

ANativeWindow* createNativeWindow(int32_t width, int32_t height, int32_t format)
{
    if (width <= 0 || height <= 0) {
        return NULL;
    }
    if (format == 0) {
        format = WINDOW_FORMAT_RGBA_8888;
    }
    if (!knownFormat(format)) {
        return NULL;
    }
    // No pixels are allocated yet; both buffers stay empty until the first lock and the first
    // post.
    return new (std::nothrow) ANativeWindow(width, height, format);
}

std::vector<uint8_t> readWindowPixels(ANativeWindow* window)
{
    if (window == NULL) {
        return std::vector<uint8_t>();
    }
    std::lock_guard<std::mutex> guard(window->lock);
    // The copy is made under the lock, so the caller gets one complete frame that later posts do
    // not change.
    return window->front;
}

unsigned int getWindowPostCount(ANativeWindow* window)
{
    if (window == NULL) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(window->lock);
    return window->posts;
}

} // namespace ndk
} // namespace Tavrel
