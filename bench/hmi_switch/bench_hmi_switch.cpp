// HMI state switches per second through the whole road: the HMI-state logic drops one state and
// enters another, each asks the audio and layer logics, whose calls go through the proxies, the
// framework's queue and the simulated services (the plug-in loaded by the host) and come back as
// events; beside a plain std::function queue making the same hops with the same heap records.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <deque>
#include <fstream>
#include <functional>
#include <string>

#include "features/control/hmistate/CLogicBaseHMIState.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/service/CMessageQueue.h"
#include "bench/ServiceRoadBench.h"
#include "host/CHost.h"

namespace {

using namespace Tavrel;
using namespace TavrelBench;

const char* const FOLDER = "/tmp/tavrel-bench-hmi-switch";

// Two states that drop each other, each with a source and a layer of its own.
const char* const CONFIG = "[LAYER_CONTROLLER]\n"
                           "layer_01={id=10, name=radio, X=0, Y=0, width=800, height=480, zorder=1}\n"
                           "layer_02={id=11, name=media, X=0, Y=0, width=800, height=480, zorder=1}\n"
                           "[HMISTATE]\n"
                           "state_01={id=1, name=radio, audio=1, layer=10, reqorder=1}\n"
                           "state_02={id=2, name=media, audio=2, layer=11, reqorder=0}\n"
                           "[HMISTATE_RELATION]\nstate_order=1,2\nrow_1=0,3\nrow_2=3,0\n";

struct tagResults : IEventListener {
    void onDispatchEvent(Object*, unsigned int id, Object*) override
    {
        succeeded += id == CLogicBaseHMIState::EVENT_SWITCH_SUCCEEDED ? 1 : 0;
    }
    unsigned long long succeeded = 0;
};

// One iteration: one switch ([leave and drop], [enter]): 4 calls (a source and a layer
// released, a source and a layer requested) and 7 answers, then event 1.
void BM_Road_Switch(benchmark::State& state)
{
    CLog::setLevel(CLog::LEVEL_WARNING);
    std::string command = std::string("mkdir -p ") + FOLDER;
    if (system(command.c_str()) != 0) {
        state.SkipWithError("cannot create the bench folder");
        return;
    }
    std::ofstream(std::string(FOLDER) + "/logic.ini", std::ios::trunc) << CONFIG;
    CHost::tagSettings settings;
    settings.strConfigFolder = String::convertFromMBCS(FOLDER);
    settings.strOutFolder = String::convertFromMBCS(FOLDER);
    CHost host;
    if (!host.startUp(settings)) {
        state.SkipWithError("the host did not start (is libMimsey.so beside the host library?)");
        return;
    }
    CMessageQueue* queue = CMessageQueue::getInstance();
    queue->runUntilIdle();
    CLogicBaseHMIState* logic = CLogicBaseHMIState::getInstance();
    logic->enterState(1, NULL);
    queue->runUntilIdle();
    tagResults results;
    logic->addEventListener(&results);
    unsigned int next = 2;
    for (auto _ : state) {
        logic->enterState(next, NULL);
        queue->runUntilIdle();
        next = 3 - next;
    }
    if (results.succeeded != static_cast<unsigned long long>(state.iterations()) || logic->isSwitching()) {
        state.SkipWithError("a switch did not end with event 1");
    }
    logic->removeEventListener(&results);
    host.shutDown();
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("ours; goal <= 5");
}
BENCHMARK(BM_Road_Switch);

// The floor: the same 4 calls and 7 answers through one std::function queue, each call's
// argument and each answer a heap record, each answer delivered to one listener and freed,
// and the switch counted when its last answer is in.
void BM_StdQueue_Switch(benchmark::State& state)
{
    struct tagRecord {
        unsigned int value;
        unsigned int requestId;
    };
    StdQueue queue;
    unsigned int nextRequest = 0;
    unsigned int answersIn = 0;
    unsigned long long switches = 0;
    std::function<void(tagRecord*)> listener = [&](tagRecord* answer) {
        if (answer->value != 0 && ++answersIn == 7) {
            ++switches;
        }
    };
    auto answer = [&](unsigned int value, unsigned int caller) {
        tagRecord* record = new tagRecord{value, caller};
        queue.push_back([&, record] {
            listener(record);
            delete record;
        });
    };
    // The services: a source release answers twice, a source request three times, a layer once.
    const unsigned int answerCounts[4] = {2, 1, 3, 1};
    std::function<void(const tagRecord&, unsigned int, unsigned int)> service =
        [&](const tagRecord& args, unsigned int caller, unsigned int kind) {
            for (unsigned int i = 0; i < answerCounts[kind]; ++i) {
                answer(args.value, caller);
            }
        };
    for (auto _ : state) {
        answersIn = 0;
        for (unsigned int kind = 0; kind < 4; ++kind) {
            tagRecord* args = new tagRecord{kind + 1, 0};
            unsigned int id = ++nextRequest;
            queue.push_back([&, args, id, kind] {
                service(*args, id, kind);
                delete args;
            });
        }
        runStdQueue(queue);
    }
    if (switches != static_cast<unsigned long long>(state.iterations())) {
        state.SkipWithError("a switch did not get its answers");
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("floor");
}
BENCHMARK(BM_StdQueue_Switch);

} // namespace

BENCHMARK_MAIN();
