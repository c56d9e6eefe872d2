// Input events and the input queue: pending events behind a mutex, an eventfd that is
// readable while any are pending, and a record of finished results for the queue's owner.
#include "platform/ndk/android/input.h"

#include <errno.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <vector>

#include "platform/ndk/NdkStub.h"

// Carries input events from whoever creates them to a consumer that can sleep in a looper. A new
// event belongs to its creator until pushInputEvent gives it to a queue; AInputQueue_getEvent then
// passes it to the consumer, and AInputQueue_finishEvent frees it and records the result. The
// queue's eventfd follows the pending list, so a looper that watches it wakes when the list stops
// being empty. The pending list, the results and the looper pointer share the queue's mutex, and
// attaching or detaching calls into the looper with that mutex held.
struct AInputEvent {
    int32_t type;
    int32_t keyCode;
    int32_t action; // key action or motion action
    size_t pointerCount;
    Tavrel::ndk::tagPointer pointers[Tavrel::ndk::MAX_POINTERS];
};

// Owns the descriptor and the events still pending. An event already taken by AInputQueue_getEvent
// has left the list, so the destructor does not free it and its holder still has to finish it.
struct AInputQueue {
    explicit AInputQueue(int fd) : eventFd(fd), looper(NULL) {}
    ~AInputQueue()
    {
        for (size_t i = 0; i < pending.size(); ++i) {
            delete pending[i];
        }
        close(eventFd);
    }

    const int eventFd;
    std::mutex lock; // guards every field below
    std::condition_variable finishedChanged;
    std::deque<AInputEvent*> pending;
    // Nothing clears this list, so its size is the number of events finished since the queue was
    // created; waitForFinished relies on that.
    std::vector<int> finished;
    ALooper* looper; // acquired while attached
};

namespace {

AInputEvent* newEvent(int32_t type)
{
    // The empty parentheses zero every field, so a key event has a pointer count of 0 and a motion
    // event has key code 0.
    AInputEvent* event = new (std::nothrow) AInputEvent();
    if (event != NULL) {
        event->type = type;
    }
    return event;
}

// Called with the queue's lock held: the eventfd counts 1 exactly while events are pending.
void markPending(AInputQueue* queue)
{
    // An eventfd write adds to the counter. Callers write only when the list goes from empty to
    // one event, which takes the counter from 0 to 1 however many events follow.
    uint64_t one = 1;
    ssize_t written = write(queue->eventFd, &one, sizeof(one));
    (void)written;
}

void markEmpty(AInputQueue* queue)
{
    // Reading an eventfd made without semaphore mode takes the whole count and leaves 0, so the
    // descriptor stops being readable.
    uint64_t value;
    ssize_t got = read(queue->eventFd, &value, sizeof(value));
    (void)got;
}

void detachLocked(AInputQueue* queue)
{
    if (queue->looper != NULL) {
        // The descriptor is removed before the reference is dropped, because that release may
        // destroy the looper.
        ALooper_removeFd(queue->looper, queue->eventFd);
        ALooper_release(queue->looper);
        queue->looper = NULL;
    }
}

} // namespace

extern "C" {

int32_t AInputEvent_getType(const AInputEvent* event)
{
    // 0 is neither the key type (1) nor the motion type (2), so a NULL event matches neither.
    return event != NULL ? event->type : 0;
}

int32_t AKeyEvent_getAction(const AInputEvent* keyEvent)
{
    return keyEvent != NULL ? keyEvent->action : 0;
}

int32_t AKeyEvent_getKeyCode(const AInputEvent* keyEvent)
{
    return keyEvent != NULL ? keyEvent->keyCode : 0;
}

int32_t AMotionEvent_getAction(const AInputEvent* motionEvent)
{
    return motionEvent != NULL ? motionEvent->action : 0;
}

size_t AMotionEvent_getPointerCount(const AInputEvent* motionEvent)
{
    return motionEvent != NULL ? motionEvent->pointerCount : 0;
}

int32_t AMotionEvent_getPointerId(const AInputEvent* motionEvent, size_t pointerIndex)
{
    // Valid indices are 0 to pointerCount - 1: with two pointers, index 2 already gives -1. The
    // stored count never exceeds MAX_POINTERS, so this check also keeps the index inside the
    // array.
    if (motionEvent == NULL || pointerIndex >= motionEvent->pointerCount) {
        return -1;
    }
    return motionEvent->pointers[pointerIndex].id;
}

float AMotionEvent_getX(const AInputEvent* motionEvent, size_t pointerIndex)
{
    if (motionEvent == NULL || pointerIndex >= motionEvent->pointerCount) {
        return 0.0f;
    }
    return motionEvent->pointers[pointerIndex].x;
}

float AMotionEvent_getY(const AInputEvent* motionEvent, size_t pointerIndex)
{
    if (motionEvent == NULL || pointerIndex >= motionEvent->pointerCount) {
        return 0.0f;
    }
    return motionEvent->pointers[pointerIndex].y;
}

void AInputQueue_attachLooper(AInputQueue* queue, ALooper* looper, int ident, ALooper_callbackFunc callback,
                              void* data)
{
    if (queue == NULL || looper == NULL) {
        return;
    }
    std::lock_guard<std::mutex> guard(queue->lock);
    // The old attachment goes first, even when the looper is the same one; if the add below fails,
    // the queue is left unattached.
    detachLocked(queue);
    // The watch is level-triggered, so events that were pending before the attachment are reported
    // by the looper's next wait too.
    if (ALooper_addFd(looper, queue->eventFd, ident, ALOOPER_EVENT_INPUT, callback, data) == 1) {
        // Taken only on success and given back by detachLocked, so the looper outlives the
        // attachment even if its thread ends first.
        ALooper_acquire(looper);
        queue->looper = looper;
    }
}

void AInputQueue_detachLooper(AInputQueue* queue)
{
    if (queue == NULL) {
        return;
    }
    std::lock_guard<std::mutex> guard(queue->lock);
    detachLocked(queue);
}

int32_t AInputQueue_hasEvents(AInputQueue* queue)
{
    if (queue == NULL) {
        return -EINVAL;
    }
    std::lock_guard<std::mutex> guard(queue->lock);
    return queue->pending.empty() ? 0 : 1;
}

int32_t AInputQueue_getEvent(AInputQueue* queue, AInputEvent** outEvent)
{
    if (outEvent != NULL) {
        *outEvent = NULL;
    }
    if (queue == NULL || outEvent == NULL) {
        return -EINVAL;
    }
    std::lock_guard<std::mutex> guard(queue->lock);
    if (queue->pending.empty()) {
        return -EAGAIN;
    }
    *outEvent = queue->pending.front();
    // From here the caller owns the event and returns it through AInputQueue_finishEvent.
    queue->pending.pop_front();
    // With three events pending, the first two calls leave the descriptor readable and the third
    // resets it.
    if (queue->pending.empty()) {
        markEmpty(queue);
    }
    return 0;
}

int32_t AInputQueue_preDispatchEvent(AInputQueue*, AInputEvent*)
{
    return 0;
}

void AInputQueue_finishEvent(AInputQueue* queue, AInputEvent* event, int handled)
{
    // The event is freed even when the queue is NULL; only the record of the result is skipped
    // then.
    delete event;
    if (queue == NULL) {
        return;
    }
    {
        // The result is stored under the lock that waitForFinished holds while it checks the
        // count, so a waiter cannot miss it between its check and its sleep.
        std::lock_guard<std::mutex> guard(queue->lock);
        queue->finished.push_back(handled);
    }
    queue->finishedChanged.notify_all();
}

} // extern "C"

namespace Tavrel {
namespace ndk {

AInputEvent* createKeyEvent(int32_t keyCode, int32_t action)
{
    AInputEvent* event = newEvent(AINPUT_EVENT_TYPE_KEY);
    if (event != NULL) {
        event->keyCode = keyCode;
        event->action = action;
    }
    return event;
}

AInputEvent* createMotionEvent(int32_t action, const tagPointer* pointers, size_t count)
{
    AInputEvent* event = newEvent(AINPUT_EVENT_TYPE_MOTION);
    if (event != NULL) {
        event->action = action;
        // Given 20 pointers the event keeps the first 16, given 3 it keeps 3, and a NULL array
        // counts as 0 whatever count says.
        event->pointerCount = pointers != NULL ? (count < MAX_POINTERS ? count : MAX_POINTERS) : 0;
        for (size_t i = 0; i < event->pointerCount; ++i) {
            event->pointers[i] = pointers[i];
        }
    }
    return event;
}

AInputEvent* createInputEvent(int32_t type)
{
    return newEvent(type);
}

void deleteInputEvent(AInputEvent* event)
{
    delete event;
}

AInputQueue* createInputQueue()
{
    // Non-blocking, so that a read of an empty counter returns at once instead of hanging with the
    // queue's lock held.
    int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) {
        return NULL;
    }
    AInputQueue* queue = new (std::nothrow) AInputQueue(fd);
    if (queue == NULL) {
        // No queue exists to own the descriptor, so it is closed here.
        close(fd);
    }
    return queue;
}

void deleteInputQueue(AInputQueue* queue)
{
    if (queue == NULL) {
        return;
    }
    {
        // The inner scope ends the lock before the delete, since the mutex is destroyed with the
        // queue. Detaching also has to precede the destructor, which closes the descriptor the
        // looper is watching.
        std::lock_guard<std::mutex> guard(queue->lock);
        detachLocked(queue);
    }
    delete queue;
}

bool pushInputEvent(AInputQueue* queue, AInputEvent* event)
{
    if (queue == NULL || event == NULL) {
        delete event;
        return false;
    }
    std::lock_guard<std::mutex> guard(queue->lock);
    // Read before the push, as afterwards the list is never empty and the change from empty could
    // not be seen.
    bool wasEmpty = queue->pending.empty();
    queue->pending.push_back(event);
    if (wasEmpty) {
        markPending(queue);
    }
    return true;
}

std::vector<int> getFinishedResults(AInputQueue* queue)
{
    if (queue == NULL) {
        return std::vector<int>();
    }
    std::lock_guard<std::mutex> guard(queue->lock);
    return queue->finished;
}

bool waitForFinished(AInputQueue* queue, size_t count, unsigned int timeoutMs)
{
    if (queue == NULL) {
        return false;
    }
    std::unique_lock<std::mutex> guard(queue->lock);
    // The condition is checked before sleeping and after each wake-up, so a count already reached
    // returns true at once and a count of 0 never waits.
    return queue->finishedChanged.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                           [queue, count] { return queue->finished.size() >= count; });
}

} // namespace ndk
} // namespace Tavrel
