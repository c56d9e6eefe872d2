/* ALooper: a per-thread event loop over file descriptors (epoll), with a wake-up from any
 * thread. Part of the NDK stand-in that the window library and the host build on. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ALooper ALooper;

enum {
    ALOOPER_PREPARE_ALLOW_NON_CALLBACKS = 1 << 0
};

enum {
    ALOOPER_POLL_WAKE = -1,
    ALOOPER_POLL_CALLBACK = -2,
    ALOOPER_POLL_TIMEOUT = -3,
    ALOOPER_POLL_ERROR = -4
};

enum {
    ALOOPER_EVENT_INPUT = 1 << 0,
    ALOOPER_EVENT_OUTPUT = 1 << 1,
    ALOOPER_EVENT_ERROR = 1 << 2,
    ALOOPER_EVENT_HANGUP = 1 << 3,
    ALOOPER_EVENT_INVALID = 1 << 4
};

/* Returns 0 to stop watching the descriptor, 1 to keep it. */
typedef int (*ALooper_callbackFunc)(int fd, int events, void* data);

/* The calling thread's looper, NULL when it has none. */
ALooper* ALooper_forThread(void);
/* The calling thread's looper, created on first use; it lives while the thread or an acquired
 * reference holds it. NULL when it cannot be created. */
ALooper* ALooper_prepare(int opts);
void ALooper_acquire(ALooper* looper);
void ALooper_release(ALooper* looper);

/* Waits on the calling thread's looper. Returns the ident of a ready descriptor that has no
 * callback (and its fd, events and data), or one of the ALOOPER_POLL_ values.
 * timeoutMillis < 0 waits without limit, 0 does not wait. */
int ALooper_pollOnce(int timeoutMillis, int* outFd, int* outEvents, void** outData);
/* As ALooper_pollOnce, but runs callbacks until something else happens. */
int ALooper_pollAll(int timeoutMillis, int* outFd, int* outEvents, void** outData);

/* Makes the looper's current or next poll return ALOOPER_POLL_WAKE. Any thread. */
void ALooper_wake(ALooper* looper);

/* Watches fd (replacing an earlier request for it). With a NULL callback the poll returns
 * ident (which must be >= 0, and the looper must allow non-callbacks). 1 on success, -1 on
 * error. Any thread. */
int ALooper_addFd(ALooper* looper, int fd, int ident, int events, ALooper_callbackFunc callback, void* data);
/* 1 when the request was removed, 0 when there was none, -1 on error. Any thread. */
int ALooper_removeFd(ALooper* looper, int fd);

#ifdef __cplusplus
}
#endif
