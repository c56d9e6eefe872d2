// The service road's cost: a logic call through its proxy, the framework's queue, the simulated
// service loaded with dlopen, its response and the logic's event, beside a plain std::function
// queue making the same hops with the same heap records; and the host's start-up with the plug-in.
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <deque>
#include <functional>
#include <string>

#include "features/control/xxx/CLogicBaseXxx.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/service/CMessageQueue.h"
#include "bench/ServiceRoadBench.h"
#include "host/CHost.h"

namespace {

using namespace Tavrel;
using namespace TavrelBench;

const wchar_t* const OUT_FOLDER = L"/tmp/tavrel-bench-service-road";

// logic.funcB -> client object -> imp_funcB -> invoke -> queue -> onDispatchServiceMethod ->
// CImpSvcXxx::funcB -> dispatchMethodResponse -> queue -> proxy listeners -> logic event 0.
void BM_Road_RoundTrip(benchmark::State& state)
{
    CLog::setLevel(CLog::LEVEL_WARNING);
    CHost host;
    if (!host.startUp(benchSettings(OUT_FOLDER))) {
        state.SkipWithError("the host did not start (is libMimsey.so beside the host library?)");
        return;
    }
    CMessageQueue* queue = CMessageQueue::getInstance();
    queue->runUntilIdle();
    CLogicBaseXxx* logic = CLogicBaseXxx::getInstance();
    tagEventCounter counter;
    logic->addEventListener(&counter);
    CData_Xxx_ParamName param(7, L"seven");
    for (auto _ : state) {
        logic->funcB(param);
        queue->runUntilIdle();
    }
    if (counter.events != static_cast<unsigned long long>(state.iterations())) {
        state.SkipWithError("a round trip did not raise its event");
    }
    logic->removeEventListener(&counter);
    host.shutDown();
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("ours; goal <= 2.5");
}
BENCHMARK(BM_Road_RoundTrip);

// The floor: one std::function queue, a heap copy of the argument, a call closure, a heap
// response queued by the service, delivered to one listener and freed.
void BM_StdQueue_RoundTrip(benchmark::State& state)
{
    struct tagRecord {
        unsigned int value;
        std::wstring name;
        unsigned int requestId;
    };
    StdQueue queue;
    unsigned int nextRequest = 0;
    unsigned long long events = 0;
    unsigned int kept = 0;
    std::function<void(tagRecord*)> logicHears = [&](tagRecord* response) {
        if (response->requestId != 0) {
            ++events;
        }
    };
    std::function<void(const tagRecord&, unsigned int)> service = [&](const tagRecord&, unsigned int caller) {
        tagRecord* response = new tagRecord{0, std::wstring(), caller};
        queue.push_back([&, response] {
            logicHears(response);
            delete response;
        });
    };
    tagRecord param{7, L"seven", 0};
    for (auto _ : state) {
        tagRecord* record = new tagRecord(param);
        unsigned int id = ++nextRequest;
        queue.push_back([&, record, id] {
            service(*record, id);
            delete record;
        });
        kept = id;
        runStdQueue(queue);
    }
    benchmark::DoNotOptimize(kept);
    if (events != static_cast<unsigned long long>(state.iterations())) {
        state.SkipWithError("a round trip did not raise its event");
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("floor");
}
BENCHMARK(BM_StdQueue_RoundTrip);

// The host's whole start-up and shut-down with the plug-in: proxies, dlopen, adaptor, logics,
// connect, the availability events delivered, then the data saved and everything undone.
void BM_Host_StartUp(benchmark::State& state)
{
    CLog::setLevel(CLog::LEVEL_WARNING);
    for (auto _ : state) {
        CHost host;
        if (!host.startUp(benchSettings(OUT_FOLDER))) {
            state.SkipWithError("the host did not start");
            break;
        }
        CMessageQueue::getInstance()->runUntilIdle();
        host.shutDown();
    }
    state.SetLabel("ours");
}
BENCHMARK(BM_Host_StartUp)->Unit(benchmark::kMicrosecond);

// The floor of the start-up: loading and unloading the plug-in alone.
void BM_Dlopen_StartUp(benchmark::State& state)
{
    std::string path = CHost::getHostFolder().toUTF8() + "/libMimsey.so";
    for (auto _ : state) {
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == NULL) {
            state.SkipWithError("libMimsey.so did not load");
            break;
        }
        benchmark::DoNotOptimize(dlsym(handle, "getInstance"));
        dlclose(handle);
    }
    state.SetLabel("floor");
}
BENCHMARK(BM_Dlopen_StartUp)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
