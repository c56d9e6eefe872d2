/* The native-activity glue record: the activity side (host or test driver) fills the command
 * pipe, the pending window and input queue; the window library's input thread takes them over
 * under the record's mutex and broadcasts the condition after each change. */
#pragma once

#include <pthread.h>
#include <stddef.h>
#include <stdint.h>

#include "platform/ndk/android/configuration.h"
#include "platform/ndk/android/input.h"
#include "platform/ndk/android/looper.h"
#include "platform/ndk/android/native_activity.h"
#include "platform/ndk/android/native_window.h"

#ifdef __cplusplus
extern "C" {
#endif

struct android_app;

/* The data of a looper descriptor: process is called with the record when it is ready. */
struct android_poll_source {
    int32_t id;
    struct android_app* app;
    void (*process)(struct android_app* app, struct android_poll_source* source);
};

struct android_app {
    void* userData;
    void (*onAppCmd)(struct android_app* app, int32_t cmd);
    int32_t (*onInputEvent)(struct android_app* app, AInputEvent* event);

    ANativeActivity* activity;
    AConfiguration* config;

    void* savedState; /* malloc'ed; freed by free_saved_state */
    size_t savedStateSize;

    ALooper* looper;
    AInputQueue* inputQueue;
    ANativeWindow* window;
    int activityState;
    int destroyRequested;

    pthread_mutex_t mutex;
    pthread_cond_t cond;

    int msgread;
    int msgwrite;

    struct android_poll_source cmdPollSource;
    struct android_poll_source inputPollSource;

    int running;
    int stateSaved;
    int destroyed;

    AInputQueue* pendingInputQueue;
    ANativeWindow* pendingWindow;
};

enum {
    LOOPER_ID_MAIN = 1,
    LOOPER_ID_INPUT = 2,
    LOOPER_ID_USER = 3
};

enum {
    APP_CMD_INPUT_CHANGED = 0,
    APP_CMD_INIT_WINDOW = 1,
    APP_CMD_TERM_WINDOW = 2,
    APP_CMD_WINDOW_RESIZED = 3,
    APP_CMD_WINDOW_REDRAW_NEEDED = 4,
    APP_CMD_CONTENT_RECT_CHANGED = 5,
    APP_CMD_GAINED_FOCUS = 6,
    APP_CMD_LOST_FOCUS = 7,
    APP_CMD_CONFIG_CHANGED = 8,
    APP_CMD_LOW_MEMORY = 9,
    APP_CMD_START = 10,
    APP_CMD_RESUME = 11,
    APP_CMD_SAVE_STATE = 12,
    APP_CMD_PAUSE = 13,
    APP_CMD_STOP = 14,
    APP_CMD_DESTROY = 15
};

#ifdef __cplusplus
}
#endif
