/* ANativeWindow: the screen's window of the NDK stand-in, with a size, a pixel format and a
 * pixel buffer that a renderer fills (lock, unlockAndPost) and tests read back (NdkStub.h). */
#pragma once

#include <stdint.h>

#include "platform/ndk/android/rect.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ANativeWindow ANativeWindow;

enum {
    WINDOW_FORMAT_RGBA_8888 = 1,
    WINDOW_FORMAT_RGBX_8888 = 2,
    WINDOW_FORMAT_RGB_565 = 4
};

typedef struct ANativeWindow_Buffer {
    int32_t width;
    int32_t height;
    int32_t stride; /* pixels per row */
    int32_t format;
    void* bits;
    uint32_t reserved[6];
} ANativeWindow_Buffer;

void ANativeWindow_acquire(ANativeWindow* window);
/* Frees the window when the last reference goes. */
void ANativeWindow_release(ANativeWindow* window);

int32_t ANativeWindow_getWidth(ANativeWindow* window);
int32_t ANativeWindow_getHeight(ANativeWindow* window);
int32_t ANativeWindow_getFormat(ANativeWindow* window);

/* Width and height 0 keep the window's own size; format 0 keeps the format. Both sizes must
 * be 0 or both positive. 0 on success, a negative errno value on bad arguments. */
int32_t ANativeWindow_setBuffersGeometry(ANativeWindow* window, int32_t width, int32_t height, int32_t format);

/* Hands out the back buffer for drawing (inOutDirtyBounds, when given, becomes the whole
 * window). 0 on success; -EBUSY while it is locked already. */
int32_t ANativeWindow_lock(ANativeWindow* window, ANativeWindow_Buffer* outBuffer, ARect* inOutDirtyBounds);
/* Shows the back buffer: it is copied to the front buffer that readers see. */
int32_t ANativeWindow_unlockAndPost(ANativeWindow* window);

#ifdef __cplusplus
}
#endif
