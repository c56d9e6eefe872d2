/* Input events (keys and multi-touch motion) and the input queue that delivers them to a
 * looper. Part of the NDK stand-in; tests and the host build events with NdkStub.h. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "platform/ndk/android/looper.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AInputEvent AInputEvent;
typedef struct AInputQueue AInputQueue;

enum {
    AINPUT_EVENT_TYPE_KEY = 1,
    AINPUT_EVENT_TYPE_MOTION = 2
};

enum {
    AKEY_EVENT_ACTION_DOWN = 0,
    AKEY_EVENT_ACTION_UP = 1,
    AKEY_EVENT_ACTION_MULTIPLE = 2
};

enum {
    AMOTION_EVENT_ACTION_MASK = 0xff,
    AMOTION_EVENT_ACTION_POINTER_INDEX_MASK = 0xff00,
    AMOTION_EVENT_ACTION_DOWN = 0,
    AMOTION_EVENT_ACTION_UP = 1,
    AMOTION_EVENT_ACTION_MOVE = 2,
    AMOTION_EVENT_ACTION_CANCEL = 3,
    AMOTION_EVENT_ACTION_OUTSIDE = 4,
    AMOTION_EVENT_ACTION_POINTER_DOWN = 5,
    AMOTION_EVENT_ACTION_POINTER_UP = 6
};

enum {
    AMOTION_EVENT_ACTION_POINTER_INDEX_SHIFT = 8
};

int32_t AInputEvent_getType(const AInputEvent* event);

int32_t AKeyEvent_getAction(const AInputEvent* keyEvent);
int32_t AKeyEvent_getKeyCode(const AInputEvent* keyEvent);

/* The action with the pointer index in bits 8 to 15. */
int32_t AMotionEvent_getAction(const AInputEvent* motionEvent);
size_t AMotionEvent_getPointerCount(const AInputEvent* motionEvent);
/* -1 for an index past the pointer count. */
int32_t AMotionEvent_getPointerId(const AInputEvent* motionEvent, size_t pointerIndex);
/* 0 for an index past the pointer count. */
float AMotionEvent_getX(const AInputEvent* motionEvent, size_t pointerIndex);
float AMotionEvent_getY(const AInputEvent* motionEvent, size_t pointerIndex);

/* The queue's descriptor is readable while events are pending. */
void AInputQueue_attachLooper(AInputQueue* queue, ALooper* looper, int ident, ALooper_callbackFunc callback,
                              void* data);
void AInputQueue_detachLooper(AInputQueue* queue);
/* 1 when events are pending, 0 when not, a negative value on error. */
int32_t AInputQueue_hasEvents(AInputQueue* queue);
/* Takes the oldest pending event: >= 0 when one was taken, < 0 when none is pending. */
int32_t AInputQueue_getEvent(AInputQueue* queue, AInputEvent** outEvent);
/* 0: the application dispatches the event itself (always so here). */
int32_t AInputQueue_preDispatchEvent(AInputQueue* queue, AInputEvent* event);
/* Records handled for the queue's owner and frees the event. */
void AInputQueue_finishEvent(AInputQueue* queue, AInputEvent* event, int handled);

#ifdef __cplusplus
}
#endif
