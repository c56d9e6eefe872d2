// ALooper over epoll with an eventfd for wake-ups; one looper per thread, kept by the thread
// and by acquired references.
#include "platform/ndk/android/looper.h"

#include <errno.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <new>

// Lets a thread sleep until one of its watched descriptors is ready, a timeout passes or another
// thread wakes it. ALooper_addFd and ALooper_removeFd keep the request map and the epoll set in
// step under the mutex. ALooper_pollOnce first hands out responses left from an earlier wait, then
// calls pollInner, which runs callbacks itself and queues the other ready descriptors. Each
// request has a serial number, so that a result from a removed or replaced request can be told
// from one for the current request. ALooper_prepare must have run on a thread before it can poll.
struct ALooper {
    struct tagRequest {
        int fd;
        int ident;
        int events;
        ALooper_callbackFunc callback;
        void* data;
        unsigned long long serial;
    };
    // Holds a copy of the request, so it stays readable after the map entry is erased or replaced;
    // isCurrent compares the copy's serial with the map.
    struct tagResponse {
        tagRequest request;
        int events;
    };

    ALooper(bool allowNonCallbacks, int epollFd, int wakeFd)
        : refs(1), allowNonCallbacks(allowNonCallbacks), epollFd(epollFd), wakeFd(wakeFd), nextSerial(1)
    {
    }
    ~ALooper()
    {
        close(epollFd);
        close(wakeFd);
    }

    // Starts at 1 for the reference kept by the creating thread.
    std::atomic<int> refs;
    const bool allowNonCallbacks;
    const int epollFd;
    const int wakeFd;

    // The descriptors and allowNonCallbacks are const and need no lock.
    std::mutex lock; // guards requests and nextSerial
    std::map<int, tagRequest> requests;
    // Grows with each successful ALooper_addFd, so a descriptor that is removed and added again
    // gets a different serial.
    unsigned long long nextSerial;

    // Ready descriptors without a callback not yet returned; only the looper's thread uses it.
    std::deque<tagResponse> responses;
};

namespace {

// The thread's looper; the reference it holds goes when the thread ends.
struct tagThreadLooper {
    ALooper* pLooper = NULL;
    ~tagThreadLooper()
    {
        if (pLooper != NULL) {
            ALooper_release(pLooper);
        }
    }
};

// Because each thread has its own copy, the poll functions take no looper argument and cannot wait
// on another thread's looper.
thread_local tagThreadLooper t_looper;

uint32_t toEpollEvents(int events)
{
    // Only input and output are translated: epoll reports errors and hang-ups whether or not they
    // were asked for.
    uint32_t out = 0;
    if (events & ALOOPER_EVENT_INPUT) {
        out |= EPOLLIN;
    }
    if (events & ALOOPER_EVENT_OUTPUT) {
        out |= EPOLLOUT;
    }
    return out;
}

int fromEpollEvents(uint32_t events)
{
    // Several flags can come together: EPOLLIN with EPOLLHUP gives 1 | 8 = 9.
    int out = 0;
    if (events & EPOLLIN) {
        out |= ALOOPER_EVENT_INPUT;
    }
    if (events & EPOLLOUT) {
        out |= ALOOPER_EVENT_OUTPUT;
    }
    if (events & EPOLLERR) {
        out |= ALOOPER_EVENT_ERROR;
    }
    if (events & EPOLLHUP) {
        out |= ALOOPER_EVENT_HANGUP;
    }
    return out;
}

long long nowMs()
{
    struct timespec ts;
    // The monotonic clock is not moved by changes to the wall clock, so deadlines built on it
    // hold. For example, 12 s and 345678901 ns give 12345.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void drainWake(ALooper* looper)
{
    uint64_t value;
    // The first read resets the counter however many wakes it holds, and the next fails because
    // the descriptor is non-blocking, which ends the loop.
    while (read(looper->wakeFd, &value, sizeof(value)) == static_cast<ssize_t>(sizeof(value))) {
    }
}

// True while the request that produced a response is still the one registered for its fd.
bool isCurrent(ALooper* looper, const ALooper::tagRequest& request)
{
    std::lock_guard<std::mutex> guard(looper->lock);
    std::map<int, ALooper::tagRequest>::const_iterator it = looper->requests.find(request.fd);
    // Comparing the descriptor alone is not enough, since the same number may have been registered
    // again with other data.
    return it != looper->requests.end() && it->second.serial == request.serial;
}

// One epoll wait: queues ready descriptors without callbacks, runs callbacks.
int pollInner(ALooper* looper, int timeoutMillis)
{
    // Limits one wait, not the number of watched descriptors; those beyond 16 stay ready and come
    // with a later wait.
    const int maxEvents = 16;
    struct epoll_event events[maxEvents];
    int count = epoll_wait(looper->epollFd, events, maxEvents, timeoutMillis);
    if (count < 0) {
        // An interrupted wait is reported as a wake, so the caller gets control back instead of an
        // error.
        return errno == EINTR ? ALOOPER_POLL_WAKE : ALOOPER_POLL_ERROR;
    }
    if (count == 0) {
        return ALOOPER_POLL_TIMEOUT;
    }
    // Stays 0 when the wait brought neither a wake nor a callback, which tells ALooper_pollOnce to
    // look at the responses or wait again.
    int result = 0;
    // Callbacks are collected under the lock and run after it is released. The mutex is not
    // recursive, so a callback could not otherwise add or remove descriptors on this looper.
    std::deque<ALooper::tagResponse> callbacks;
    {
        std::lock_guard<std::mutex> guard(looper->lock);
        for (int i = 0; i < count; ++i) {
            int fd = events[i].data.fd;
            if (fd == looper->wakeFd) {
                drainWake(looper);
                result = ALOOPER_POLL_WAKE;
                continue;
            }
            std::map<int, ALooper::tagRequest>::iterator it = looper->requests.find(fd);
            if (it == looper->requests.end()) {
                continue; // removed since the wait began
            }
            ALooper::tagResponse response = {it->second, fromEpollEvents(events[i].events)};
            if (it->second.callback != NULL) {
                callbacks.push_back(response);
            } else {
                looper->responses.push_back(response);
            }
        }
    }
    for (size_t i = 0; i < callbacks.size(); ++i) {
        const ALooper::tagRequest& request = callbacks[i].request;
        if (request.callback(request.fd, callbacks[i].events, request.data) == 0) {
            std::lock_guard<std::mutex> guard(looper->lock);
            std::map<int, ALooper::tagRequest>::iterator it = looper->requests.find(request.fd);
            // The callback may have registered its descriptor anew before returning 0. If serial 5
            // was dispatched and the map now holds serial 6, the new request stays.
            if (it != looper->requests.end() && it->second.serial == request.serial) {
                epoll_ctl(looper->epollFd, EPOLL_CTL_DEL, request.fd, NULL);
                looper->requests.erase(it);
            }
        }
        result = ALOOPER_POLL_CALLBACK;
    }
    return result;
}

} // namespace

extern "C" {

ALooper* ALooper_forThread(void)
{
    return t_looper.pLooper;
}

ALooper* ALooper_prepare(int opts)
{
    // An existing looper is returned as it is, and opts has no effect on it.
    if (t_looper.pLooper != NULL) {
        return t_looper.pLooper;
    }
    int epollFd = epoll_create1(EPOLL_CLOEXEC);
    if (epollFd < 0) {
        return NULL;
    }
    int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd < 0) {
        close(epollFd);
        return NULL;
    }
    struct epoll_event event = {};
    event.events = EPOLLIN;
    event.data.fd = wakeFd;
    // The wake descriptor is in the epoll set but not in the request map, so pollInner recognises
    // it by number before it searches the map.
    if (epoll_ctl(epollFd, EPOLL_CTL_ADD, wakeFd, &event) != 0) {
        close(wakeFd);
        close(epollFd);
        return NULL;
    }
    ALooper* looper = new (std::nothrow)
        ALooper((opts & ALOOPER_PREPARE_ALLOW_NON_CALLBACKS) != 0, epollFd, wakeFd);
    if (looper == NULL) {
        close(wakeFd);
        close(epollFd);
        return NULL;
    }
    // The thread's holder takes over the initial reference and releases it when the thread ends;
    // the caller receives no reference of its own.
    t_looper.pLooper = looper;
    return looper;
}

void ALooper_acquire(ALooper* looper)
{
    if (looper != NULL) {
        looper->refs.fetch_add(1, std::memory_order_relaxed);
    }
}

void ALooper_release(ALooper* looper)
{
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    // The acquire-release order makes other threads' earlier use of the looper visible before it
    // is deleted.
    if (looper != NULL && looper->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete looper;
    }
}

int ALooper_pollOnce(int timeoutMillis, int* outFd, int* outEvents, void** outData)
{
    ALooper* looper = t_looper.pLooper;
    if (looper == NULL) {
        return ALOOPER_POLL_ERROR;
    }
    int result = 0;
    for (;;) {
        // Responses come before any wait. If two descriptors without callbacks became ready
        // together, one call returns the first and the next call returns the second without
        // sleeping.
        if (!looper->responses.empty()) {
            ALooper::tagResponse response = looper->responses.front();
            looper->responses.pop_front();
            if (!isCurrent(looper, response.request)) {
                continue; // removed or replaced after it became ready
            }
            if (outFd != NULL) {
                *outFd = response.request.fd;
            }
            if (outEvents != NULL) {
                *outEvents = response.events;
            }
            if (outData != NULL) {
                *outData = response.request.data;
            }
            return response.request.ident;
        }
        // Checked after the responses, so descriptors queued by the same wait are handed out
        // first. The outputs are cleared because no descriptor belongs to these results.
        if (result != 0) {
            if (outFd != NULL) {
                *outFd = 0;
            }
            if (outEvents != NULL) {
                *outEvents = 0;
            }
            if (outData != NULL) {
                *outData = NULL;
            }
            return result;
        }
        result = pollInner(looper, timeoutMillis);
    }
}

int ALooper_pollAll(int timeoutMillis, int* outFd, int* outEvents, void** outData)
{
    // A timeout of 0 or below means the same on each round, so no deadline is needed.
    if (timeoutMillis <= 0) {
        int result;
        do {
            result = ALooper_pollOnce(timeoutMillis, outFd, outEvents, outData);
        } while (result == ALOOPER_POLL_CALLBACK);
        return result;
    }
    long long deadline = nowMs() + timeoutMillis;
    for (;;) {
        int result = ALooper_pollOnce(timeoutMillis, outFd, outEvents, outData);
        if (result != ALOOPER_POLL_CALLBACK) {
            return result;
        }
        // Callbacks use up the caller's time: with a timeout of 100 ms and a callback finishing
        // after 30, the next wait gets 70.
        long long left = deadline - nowMs();
        if (left <= 0) {
            return ALOOPER_POLL_TIMEOUT;
        }
        timeoutMillis = static_cast<int>(left);
    }
}

void ALooper_wake(ALooper* looper)
{
    if (looper == NULL) {
        return;
    }
    uint64_t one = 1;
    ssize_t written = write(looper->wakeFd, &one, sizeof(one));
    (void)written; // a full counter already wakes the poll
}

int ALooper_addFd(ALooper* looper, int fd, int ident, int events, ALooper_callbackFunc callback, void* data)
{
    if (looper == NULL || fd < 0) {
        return -1;
    }
    // Without a callback, the ident is what the poll returns, and a negative one could be mistaken
    // for an ALOOPER_POLL_ value.
    if (callback == NULL) {
        if (!looper->allowNonCallbacks || ident < 0) {
            return -1;
        }
    } else {
        ident = ALOOPER_POLL_CALLBACK;
    }
    std::lock_guard<std::mutex> guard(looper->lock);
    struct epoll_event event = {};
    event.events = toEpollEvents(events);
    event.data.fd = fd;
    // epoll refuses to add a descriptor it already has and to modify one it lacks, so the map
    // decides which operation is used.
    bool present = looper->requests.find(fd) != looper->requests.end();
    if (epoll_ctl(looper->epollFd, present ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &event) != 0) {
        return -1;
    }
    // Recorded only after epoll accepted the change, so a failed call leaves the earlier request
    // and its serial in place.
    ALooper::tagRequest request = {fd, ident, events, callback, data, looper->nextSerial++};
    looper->requests[fd] = request;
    return 1;
}

int ALooper_removeFd(ALooper* looper, int fd)
{
    if (looper == NULL) {
        return -1;
    }
    std::lock_guard<std::mutex> guard(looper->lock);
    std::map<int, ALooper::tagRequest>::iterator it = looper->requests.find(fd);
    if (it == looper->requests.end()) {
        return 0;
    }
    epoll_ctl(looper->epollFd, EPOLL_CTL_DEL, fd, NULL);
    looper->requests.erase(it);
    return 1;
}

} // extern "C"
