// What the benchmarks of the service road share: a counter of the events a logic or proxy
// raises, the host's settings for a benchmark, and the floor's plain std::function queue.
#pragma once

#include <deque>
#include <functional>
#include <utility>

#include "host/CHost.h"
#include "platform/framework/service/IEventListener.h"

namespace TavrelBench {

struct tagEventCounter : Tavrel::IEventListener {
    void onDispatchEvent(Tavrel::Object*, unsigned int, Tavrel::Object*) override { ++events; }
    unsigned long long events = 0;
};

// The host's default settings with its out folder.
inline Tavrel::CHost::tagSettings benchSettings(const wchar_t* outFolder)
{
    Tavrel::CHost::tagSettings settings;
    settings.strOutFolder = outFolder;
    return settings;
}

// The floor's queue: one closure a hop.
typedef std::deque<std::function<void()>> StdQueue;

// Runs what is queued, and what that queues, until the queue is empty.
inline void runStdQueue(StdQueue& queue)
{
    while (!queue.empty()) {
        std::function<void()> item = std::move(queue.front());
        queue.pop_front();
        item();
    }
}

} // namespace TavrelBench
