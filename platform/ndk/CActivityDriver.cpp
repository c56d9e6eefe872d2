// CActivityDriver: the glue's activity callbacks as plain calls, each wait bounded by a
// time-out on the record's condition (monotonic clock).
#include "platform/ndk/CActivityDriver.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

namespace Tavrel {

namespace {

// Turns a time-out into an absolute monotonic time, the form pthread_cond_timedwait expects. For
// 1500 ms at 700000000 ns, one second is added and the nanoseconds reach 1200000000, so another
// second is carried and 200000000 remain. Both parts are below one second, so one carry is enough.
struct timespec deadlineAfter(unsigned int timeoutMs)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    ts.tv_sec += timeoutMs / 1000;
    ts.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
    if (ts.tv_nsec >= 1000000000L) {
        ts.tv_sec += 1;
        ts.tv_nsec -= 1000000000L;
    }
    return ts;
}

} // namespace

CActivityDriver::CActivityDriver(ProcessFunc processCmd) : m_bValid(false)
{
    memset(&m_app, 0, sizeof(m_app));
    memset(&m_activity, 0, sizeof(m_activity));
    // 0 is a valid descriptor, so -1 marks an end that is not open; the destructor closes only
    // ends that are 0 or above.
    m_app.msgread = -1;
    m_app.msgwrite = -1;

    pthread_mutex_init(&m_app.mutex, NULL);
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    // The condition must use the same clock as deadlineAfter. By default it would compare the
    // deadline with the real-time clock, and the time-outs would be wrong.
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    pthread_cond_init(&m_app.cond, &attr);
    pthread_condattr_destroy(&attr);

    m_app.activity = &m_activity;
    m_app.config = AConfiguration_new();
    m_app.cmdPollSource.id = LOOPER_ID_MAIN;
    m_app.cmdPollSource.app = &m_app;
    m_app.cmdPollSource.process = processCmd;
    m_app.inputPollSource.id = LOOPER_ID_INPUT;
    m_app.inputPollSource.app = &m_app;
    m_app.inputPollSource.process = &CActivityDriver::processInput;

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) == 0) {
        m_app.msgread = fds[0];
        m_app.msgwrite = fds[1];
        // Valid only with both the pipe and the configuration; running follows this flag.
        m_bValid = m_app.config != NULL;
    }
    m_app.running = m_bValid ? 1 : 0;
}

// The input thread must have finished with the record by now, since its pipe, mutex and condition
// go away here.
CActivityDriver::~CActivityDriver()
{
    if (m_app.msgread >= 0) {
        close(m_app.msgread);
    }
    if (m_app.msgwrite >= 0) {
        close(m_app.msgwrite);
    }
    free(m_app.savedState);
    AConfiguration_delete(m_app.config);
    pthread_cond_destroy(&m_app.cond);
    pthread_mutex_destroy(&m_app.mutex);
}

void CActivityDriver::processInput(android_app* app, android_poll_source*)
{
    AInputEvent* event = NULL;
    while (AInputQueue_getEvent(app->inputQueue, &event) >= 0) {
        // An event taken by pre-dispatch must not be finished here, so the loop goes on to the
        // next one.
        if (AInputQueue_preDispatchEvent(app->inputQueue, event)) {
            continue;
        }
        // Without a handler the event is still finished, as not handled (0), so the queue does not
        // keep waiting for it.
        int32_t handled = app->onInputEvent != NULL ? app->onInputEvent(app, event) : 0;
        AInputQueue_finishEvent(app->inputQueue, event, handled);
    }
}

// The caller holds the record's mutex, so a field change and its command form one step. A write
// interrupted by a signal is tried again.
bool CActivityDriver::writeCommandLocked(int8_t cmd)
{
    ssize_t written;
    do {
        written = write(m_app.msgwrite, &cmd, 1);
    } while (written < 0 && errno == EINTR);
    return written == 1;
}

bool CActivityDriver::writeCommand(int8_t cmd)
{
    pthread_mutex_lock(&m_app.mutex);
    bool ok = writeCommandLocked(cmd);
    pthread_mutex_unlock(&m_app.mutex);
    return ok;
}

bool CActivityDriver::postWindow(ANativeWindow* window)
{
    pthread_mutex_lock(&m_app.mutex);
    bool ok = true;
    // Replacing window A by B writes TERM then INIT; passing NULL writes only TERM. The lock is
    // held throughout, so commands from two callers do not interleave.
    if (m_app.pendingWindow != NULL) {
        ok = writeCommandLocked(APP_CMD_TERM_WINDOW);
    }
    m_app.pendingWindow = window;
    if (window != NULL) {
        // The write stands left of the && so that INIT is sent even when TERM failed; the result
        // still reports the failure.
        ok = writeCommandLocked(APP_CMD_INIT_WINDOW) && ok;
    }
    pthread_mutex_unlock(&m_app.mutex);
    return ok;
}

bool CActivityDriver::setWindow(ANativeWindow* window, unsigned int timeoutMs)
{
    // The target is whatever window is pending at each check, so a later postWindow from another
    // thread changes what this call waits for.
    return postWindow(window)
        && waitUntil([](const android_app& app) { return app.window == app.pendingWindow; }, timeoutMs);
}

bool CActivityDriver::postInputQueue(AInputQueue* queue)
{
    pthread_mutex_lock(&m_app.mutex);
    m_app.pendingInputQueue = queue;
    bool ok = writeCommandLocked(APP_CMD_INPUT_CHANGED);
    pthread_mutex_unlock(&m_app.mutex);
    return ok;
}

bool CActivityDriver::setInputQueue(AInputQueue* queue, unsigned int timeoutMs)
{
    return postInputQueue(queue)
        && waitUntil([](const android_app& app) { return app.inputQueue == app.pendingInputQueue; }, timeoutMs);
}

bool CActivityDriver::setActivityState(int8_t cmd, unsigned int timeoutMs)
{
    if (cmd != APP_CMD_START && cmd != APP_CMD_RESUME && cmd != APP_CMD_PAUSE && cmd != APP_CMD_STOP) {
        return false;
    }
    return writeCommand(cmd)
        && waitUntil([cmd](const android_app& app) { return app.activityState == cmd; }, timeoutMs);
}

bool CActivityDriver::saveState(unsigned int timeoutMs)
{
    pthread_mutex_lock(&m_app.mutex);
    // Cleared under the same lock as the command, so the flag left by an earlier save cannot end
    // this wait.
    m_app.stateSaved = 0;
    bool ok = writeCommandLocked(APP_CMD_SAVE_STATE);
    pthread_mutex_unlock(&m_app.mutex);
    return ok && waitUntil([](const android_app& app) { return app.stateSaved != 0; }, timeoutMs);
}

bool CActivityDriver::setSavedState(const void* data, size_t size)
{
    void* copy = NULL;
    // With size 0 the data is not read and the saved state becomes NULL.
    if (size > 0) {
        copy = malloc(size);
        if (copy == NULL) {
            return false;
        }
        memcpy(copy, data, size);
    }
    // The copy is made before the lock is taken, so a failed allocation leaves the old state in
    // place. Pointer and size change together under the lock.
    pthread_mutex_lock(&m_app.mutex);
    free(m_app.savedState);
    m_app.savedState = copy;
    m_app.savedStateSize = size;
    pthread_mutex_unlock(&m_app.mutex);
    return true;
}

bool CActivityDriver::requestDestroy()
{
    return writeCommand(APP_CMD_DESTROY);
}

// The condition runs with the mutex held, so it must not call members that lock it, such as read
// or writeCommand.
bool CActivityDriver::waitUntil(const std::function<bool(const android_app&)>& condition, unsigned int timeoutMs)
{
    // Computed once, so wake-ups that do not meet the condition do not lengthen the wait.
    struct timespec deadline = deadlineAfter(timeoutMs);
    pthread_mutex_lock(&m_app.mutex);
    bool met = condition(m_app);
    while (!met) {
        int rc = pthread_cond_timedwait(&m_app.cond, &m_app.mutex, &deadline);
        // Tested again before the time-out is looked at, so a condition met right at the deadline
        // still counts as true.
        met = condition(m_app);
        if (rc == ETIMEDOUT) {
            break;
        }
    }
    pthread_mutex_unlock(&m_app.mutex);
    return met;
}

} // namespace Tavrel
