// CActivityDriver: the activity side of the native-activity glue, for the host and tests. It
// owns an android_app record (command pipe, mutex, condition, activity, configuration, both
// poll sources) and hands commands, the window and the input queue to the input thread as
// the glue's activity callbacks do.
#pragma once

#include <stdint.h>

#include <functional>

#include "platform/ndk/android_native_app_glue.h"

namespace Tavrel {

// Threads: every member may be called from any thread but the input thread that runs the
// record's looper (the waiting members would wait for themselves there). Every wait is bounded.
class CActivityDriver {
public:
    typedef void (*ProcessFunc)(android_app* app, android_poll_source* source);

    // processCmd becomes the command poll source's routine (ident LOOPER_ID_MAIN); the input
    // poll source (ident LOOPER_ID_INPUT) gets processInput.
    explicit CActivityDriver(ProcessFunc processCmd);
    // Closes the pipe and frees the record's own parts (not the windows or queues handed over).
    ~CActivityDriver();
    CActivityDriver(const CActivityDriver&) = delete;
    CActivityDriver& operator=(const CActivityDriver&) = delete;

    // False when the pipe or the record could not be set up.
    bool isValid() const { return m_bValid; }
    android_app* getApp() { return &m_app; }

    // The glue's input processing: each pending event goes to the record's onInputEvent and
    // is finished with its result.
    static void processInput(android_app* app, android_poll_source* source);

    // Writes one command byte to the pipe; false when it cannot be written.
    bool writeCommand(int8_t cmd);

    // Makes window the pending window: APP_CMD_TERM_WINDOW first when one was pending, then
    // APP_CMD_INIT_WINDOW when window is not NULL. Does not wait (the pipe keeps the commands
    // until the input thread runs).
    bool postWindow(ANativeWindow* window);
    // postWindow, then waits until the record's window is the pending one.
    bool setWindow(ANativeWindow* window, unsigned int timeoutMs);
    // Makes queue the pending input queue and writes APP_CMD_INPUT_CHANGED; no wait.
    bool postInputQueue(AInputQueue* queue);
    // postInputQueue, then waits until the record's input queue is the pending one.
    bool setInputQueue(AInputQueue* queue, unsigned int timeoutMs);
    // Writes APP_CMD_START, _RESUME, _PAUSE or _STOP and waits until the record's activity
    // state is that command.
    bool setActivityState(int8_t cmd, unsigned int timeoutMs);
    // Writes APP_CMD_SAVE_STATE and waits until the record says the state was saved.
    bool saveState(unsigned int timeoutMs);
    // A copy of size bytes becomes the record's saved state (replacing an earlier one).
    bool setSavedState(const void* data, size_t size);
    // Writes APP_CMD_DESTROY.
    bool requestDestroy();

    // Waits, under the record's mutex, until condition holds; false after timeoutMs.
    bool waitUntil(const std::function<bool(const android_app&)>& condition, unsigned int timeoutMs);
    // Reads a field set under the record's mutex.
    template <typename F>
    auto read(F reader) -> decltype(reader(*static_cast<const android_app*>(0)))
    {
        pthread_mutex_lock(&m_app.mutex);
        auto value = reader(m_app);
        pthread_mutex_unlock(&m_app.mutex);
        return value;
    }

private:
    bool writeCommandLocked(int8_t cmd);

    android_app m_app;
    ANativeActivity m_activity;
    bool m_bValid;
};

} // namespace Tavrel
