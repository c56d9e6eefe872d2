// CKernelTrace: the event recorder behind emitEvent.
#include "platform/framework/resource/CKernelTrace.h"

#include <atomic>
#include <mutex>

namespace Tavrel {

namespace {

// Collects events in a shared list while recording is on. startRecording empties the list before
// it sets the flag, emitEvent appends, and stopRecording clears the flag and hands the list over.
struct TraceState {
    std::mutex lock;
    std::atomic<bool> recording{false};
    std::vector<CKernelTrace::tagEvent> events;
};

TraceState& traceState()
{
    static TraceState* s = new TraceState;
    return *s;
}

} // namespace

void CKernelTrace::emitEvent(unsigned int tag, uintptr_t value)
{
    TraceState& s = traceState();
    // A first test without the lock keeps the call cheap while recording is off. The flag is
    // tested again under the lock, since stopRecording may have run in between.
    if (!s.recording.load(std::memory_order_relaxed)) {
        return;
    }
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.recording.load(std::memory_order_relaxed)) {
        s.events.push_back(tagEvent{tag, value});
    }
}

void CKernelTrace::startRecording()
{
    TraceState& s = traceState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.events.clear();
    s.recording.store(true);
}

std::vector<CKernelTrace::tagEvent> CKernelTrace::stopRecording()
{
    TraceState& s = traceState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.recording.store(false);
    std::vector<tagEvent> out;
    // The swap leaves the shared list empty, so getRecorded returns nothing after a stop.
    out.swap(s.events);
    return out;
}

std::vector<CKernelTrace::tagEvent> CKernelTrace::getRecorded()
{
    TraceState& s = traceState();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.events;
}

} // namespace Tavrel
