// Loading a 1000-contact phone book page by page through the whole road: the phone book's page
// requests through its proxy, the framework's queue and the simulated phone (dlopen'ed), whose
// generated pages come back as answers and are copied into the list's slots; beside the floor of
// the service road: a std::function queue making the same 50 round trips with the same heap
// contacts, copied into slots the same way.
#include <benchmark/benchmark.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/connect/bluetoothphone/CLogicBaseBTPhone.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "bench/ServiceRoadBench.h"
#include "host/CHost.h"

namespace {

using namespace Tavrel;
using namespace TavrelBench;

const unsigned int CONTACTS = 1000;
const unsigned int PAGE = 20;

void BM_PhoneBook_Load1000(benchmark::State& state)
{
    CLog::setLevel(CLog::LEVEL_WARNING);
    CTime::useManualClock(0); // the simulated services' busy waits take no real time
    CHost host;
    if (!host.startUp(benchSettings(L"/tmp/tavrel-bench-bluetooth"))) {
        state.SkipWithError("the host did not start (is libMimsey.so beside the host library?)");
        CTime::useSystemClock();
        return;
    }
    CMessageQueue* queue = CMessageQueue::getInstance();
    queue->runUntilIdle();
    CLogicBaseBTPhone* phone = CLogicBaseBTPhone::getInstance();
    CAbstSvcBaseBTPhone* proxy = CAbstSvcBaseBTPhone::getInstance();
    CPhoneBookManager& book = phone->m_phoneBookManager;
    for (auto _ : state) {
        // The phone book synchronised with 1000 rows, as the settings service reports it.
        proxy->dispatchSignal(1022, new CData_SIG_phoneBookSyncComplete(CONTACTS));
        queue->runUntilIdle();
        for (unsigned int start = 0; start < CONTACTS; start += PAGE) {
            book.requestPhoneContact(start, PAGE);
            queue->runUntilIdle();
        }
    }
    if (book.getPhoneContactRealSize() != CONTACTS) {
        state.SkipWithError("the phone book did not load whole");
    }
    host.shutDown();
    CTime::useSystemClock();
    state.SetItemsProcessed(state.iterations() * CONTACTS);
    state.SetLabel("ours");
}
BENCHMARK(BM_PhoneBook_Load1000)->Unit(benchmark::kMillisecond);

// The floor: per page, a heap request queued and run, a service closure that builds the 20
// contacts (name, five fields, one number) on the heap and queues the answer, whose rows are deep
// copied into the list's slots and freed.
void BM_StdQueue_Load1000(benchmark::State& state)
{
    struct tagContact {
        unsigned int id;
        std::wstring name;
        std::map<std::wstring, std::wstring> fields;
        std::vector<std::pair<std::wstring, std::wstring>> numbers;
    };
    struct tagPage {
        unsigned int start;
        std::vector<std::unique_ptr<tagContact>> rows;
    };
    StdQueue queue;
    std::vector<std::unique_ptr<tagContact>> slots;
    auto service = [&queue, &slots](unsigned int start, unsigned int count) {
        tagPage* page = new tagPage{start, {}};
        for (unsigned int i = start; i < start + count && i < CONTACTS; ++i) {
            std::unique_ptr<tagContact> c(new tagContact());
            c->id = start;
            c->name = L"Sampleton" + std::to_wstring(i);
            c->fields[L"gongshi"] = L"Sample Works Ltd";
            c->fields[L"zhiwei"] = L"developer";
            c->fields[L"address"] = L"1 Sample Road, Sample City";
            c->fields[L"birthday"] = L"2016.01.16";
            c->fields[L"other"] = L"guys";
            c->numbers.emplace_back(c->name, L"1550000000" + std::to_wstring(i));
            page->rows.push_back(std::move(c));
        }
        queue.push_back([page, &slots] {
            for (size_t i = 0; i < page->rows.size(); ++i) {
                slots[page->start + i].reset(new tagContact(*page->rows[i]));
            }
            delete page;
        });
    };
    for (auto _ : state) {
        slots.clear();
        slots.resize(CONTACTS);
        for (unsigned int start = 0; start < CONTACTS; start += PAGE) {
            unsigned int* request = new unsigned int(start);
            queue.push_back([request, &service] {
                service(*request, PAGE);
                delete request;
            });
            runStdQueue(queue);
        }
    }
    if (!slots.back()) {
        state.SkipWithError("the list did not load whole");
    }
    state.SetItemsProcessed(state.iterations() * CONTACTS);
    state.SetLabel("floor");
}
BENCHMARK(BM_StdQueue_Load1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
