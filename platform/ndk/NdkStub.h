// What the NDK stand-in offers beyond the NDK's own calls, for tests, the host and the GL
// engine: building events and queues, feeding a queue, making windows and reading them back.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "platform/ndk/android/configuration.h"
#include "platform/ndk/android/input.h"
#include "platform/ndk/android/native_window.h"

namespace Tavrel {
namespace ndk {

// Pointers of a motion event beyond this count are dropped.
const size_t MAX_POINTERS = 16;

struct tagPointer {
    int32_t id;
    float x;
    float y;
};

// Events are owned by whoever holds them until pushed into a queue (the queue then owns them
// and AInputQueue_finishEvent frees them). NULL when memory runs out.
AInputEvent* createKeyEvent(int32_t keyCode, int32_t action);
// action carries the pointer index in bits 8 to 15 for pointer-down and pointer-up.
AInputEvent* createMotionEvent(int32_t action, const tagPointer* pointers, size_t count);
// An event of any other type (neither key nor motion).
AInputEvent* createInputEvent(int32_t type);
void deleteInputEvent(AInputEvent* event);

// A queue whose descriptor is readable while events are pending. NULL on failure.
AInputQueue* createInputQueue();
// Detaches it from its looper and frees pending events.
void deleteInputQueue(AInputQueue* queue);
// Appends the event (the queue owns it from here on; on failure it is freed) and wakes the
// attached looper. Any thread.
bool pushInputEvent(AInputQueue* queue, AInputEvent* event);
// The handled values given to AInputQueue_finishEvent, oldest first.
std::vector<int> getFinishedResults(AInputQueue* queue);
// Waits until at least count events were finished; false after timeoutMs of real time.
bool waitForFinished(AInputQueue* queue, size_t count, unsigned int timeoutMs);

// A window of width x height pixels (format WINDOW_FORMAT_RGBA_8888 when 0), reference count 1.
ANativeWindow* createNativeWindow(int32_t width, int32_t height, int32_t format);
// The front buffer (what was last posted), row by row without padding; empty when nothing
// was posted yet.
std::vector<uint8_t> readWindowPixels(ANativeWindow* window);
unsigned int getWindowPostCount(ANativeWindow* window);

// How often AConfiguration_fromAssetManager refreshed the record.
unsigned int getConfigurationRefreshCount(AConfiguration* config);

} // namespace ndk
} // namespace Tavrel
