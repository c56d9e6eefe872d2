// The cluster's cost: one 100 ms tick of the simulated cluster (every notifier advanced, the
// total info built, queued, fanned out by the logic to its managers) beside the service road's
// floor; and one full drive-information update through the logic beside a plain C++
// queue doing the same comparisons, copies and events with the same heap records.
#include <benchmark/benchmark.h>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "features/control/cluster/CLogicBaseCluster.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CLogicParser.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "bench/ServiceRoadBench.h"
#include "host/CHost.h"

namespace {

using namespace Tavrel;
using namespace TavrelBench;

const wchar_t* const OUT_FOLDER = L"/tmp/tavrel-bench-cluster";

// One tick on the manual clock: the provider's seven notifiers, the total-info record, its
// dispatch and the logic's fan-out with every manager listening.
void BM_Cluster_Tick(benchmark::State& state)
{
    CLog::setLevel(CLog::LEVEL_WARNING);
    CLogicParser::getInstance()->loadUserItemsFromText(L"[MIMSEY_CLUSTER]\nauto_simulate_cluster=true\n");
    CTime::useManualClock(0);
    CHost host;
    if (!host.startUp(benchSettings(OUT_FOLDER))) {
        state.SkipWithError("the host did not start (is libMimsey.so beside the host library?)");
        CTime::useSystemClock();
        return;
    }
    CMessageQueue* queue = CMessageQueue::getInstance();
    queue->runUntilIdle();
    tagEventCounter signals; // one total info per tick on the proxy
    CAbstSvcBaseCluster::getInstance()->addEventListener(&signals);
    for (auto _ : state) {
        queue->advance(100);
    }
    if (signals.events != static_cast<unsigned long long>(state.iterations())) {
        state.SkipWithError("a tick sent no total info");
    }
    CAbstSvcBaseCluster::getInstance()->removeEventListener(&signals);
    host.shutDown();
    CTime::useSystemClock();
    CLogicParser::getInstance()->clearUserItems();
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("ours");
}
BENCHMARK(BM_Cluster_Tick);

// The tick's floor, the service road's: one std::function queue hop per tick with a heap record
// delivered to one listener and freed (far less work than a tick; its ratio is marked a floor).
void BM_StdQueue_Tick(benchmark::State& state)
{
    struct tagRecord {
        unsigned int value;
        unsigned int requestId;
    };
    StdQueue queue;
    unsigned long long events = 0;
    for (auto _ : state) {
        tagRecord* record = new tagRecord{7, 1};
        queue.push_back([&events, record] {
            events += record->requestId;
            delete record;
        });
        runStdQueue(queue);
    }
    benchmark::DoNotOptimize(events);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("floor");
}
BENCHMARK(BM_StdQueue_Tick);

// The eight drive-information parts of iteration i: every value differs from the last one's.
CData_Sig_Cluster_totalInfo* driveInfo(unsigned int i)
{
    float f = static_cast<float>(i % 1000);
    CData_Sig_Cluster_totalInfo* total = new CData_Sig_Cluster_totalInfo();
    CData_Cluster_TemperatureInfo temperature;
    temperature.m_fTemperature1 = f;
    total->m_pTemperatureInfo = new CData_Sig_Cluster_temperatureInfo(temperature);
    CData_Cluster_CompassHeadingInfo heading;
    heading.m_uiHeading = i % 8;
    total->m_pCompassHeadingInfo = new CData_Sig_Cluster_compassHeadingInfo(heading);
    CData_Cluster_TireInfo tire;
    for (int t = 0; t < 4; ++t) {
        tire.m_aryPressure.addItem(f);
        tire.m_arySecond.addItem(50.0f);
        tire.m_aryStatus.addItem(TIRE_STATUS_NORMAL);
    }
    total->m_pTireInfo = new CData_Sig_Cluster_tireInfo(tire);
    CData_Cluster_DoorInfo door;
    for (int d = 0; d < 4; ++d) {
        door.m_aryStatus.addItem(static_cast<EDoorStatus>((i + d) % 2));
    }
    total->m_pDoorInfo = new CData_Sig_Cluster_doorInfo(door);
    CData_Cluster_FuelInfo fuel;
    fuel.m_fRange = f;
    total->m_pFuelInfo = new CData_Sig_Cluster_fuelInfo(fuel);
    CData_Cluster_SpeedInfo speed;
    speed.m_fAverageSpeed = f;
    total->m_pSpeedInfo = new CData_Sig_Cluster_speedInfo(speed);
    CData_Cluster_TripInfo trip;
    trip.m_fTrip1 = f;
    total->m_pTripInfo = new CData_Sig_Cluster_tripInfo(trip);
    CData_Cluster_MaintenanceInfo maintenance;
    maintenance.m_fDistance = f;
    total->m_pMaintenanceInfo = new CData_Sig_Cluster_maintenanceInfo(maintenance);
    return total;
}

// A total info with all eight drive-information parts, each changed: queued on the proxy,
// fanned out by the logic, compared and copied by the manager, eight events raised.
void BM_Logic_DriveInfoUpdate(benchmark::State& state)
{
    CLog::setLevel(CLog::LEVEL_WARNING);
    CTime::useManualClock(0);
    CHost::tagSettings settings = benchSettings(OUT_FOLDER);
    settings.bLoadSimulation = false; // only this benchmark's records reach the logic
    CHost host;
    if (!host.startUp(settings)) {
        state.SkipWithError("the host did not start");
        CTime::useSystemClock();
        return;
    }
    CMessageQueue* queue = CMessageQueue::getInstance();
    queue->runUntilIdle();
    CAbstSvcBaseCluster* proxy = CAbstSvcBaseCluster::getInstance();
    tagEventCounter counter;
    CLogicBaseCluster::getInstance()->addEventListener(&counter);
    unsigned int i = 0;
    for (auto _ : state) {
        proxy->dispatchSignal(1000, driveInfo(++i));
        queue->runUntilIdle();
    }
    if (counter.events != 8ull * state.iterations()) {
        state.SkipWithError("an update did not raise its eight events");
    }
    CLogicBaseCluster::getInstance()->removeEventListener(&counter);
    host.shutDown();
    CTime::useSystemClock();
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("ours");
}
BENCHMARK(BM_Logic_DriveInfoUpdate);

// The same in plain C++: the same heap records queued in a std::function queue, the same
// comparisons (tolerance on floats, exact arrays) and copies into kept values, eight callbacks.
void BM_Std_DriveInfoUpdate(benchmark::State& state)
{
    struct tagKept {
        CData_Cluster_TemperatureInfo temperature;
        CData_Cluster_CompassHeadingInfo heading;
        CData_Cluster_TireInfo tire;
        CData_Cluster_DoorInfo door;
        CData_Cluster_FuelInfo fuel;
        CData_Cluster_SpeedInfo speed;
        CData_Cluster_TripInfo trip;
        CData_Cluster_MaintenanceInfo maintenance;
    } kept;
    auto same = [](float a, float b) { return std::fabs(a - b) < 0.0001f; };
    unsigned long long events = 0;
    std::function<void(unsigned int)> raise = [&events](unsigned int) { ++events; };
    auto hear = [&](CData_Sig_Cluster_totalInfo* total) {
        const CData_Cluster_TemperatureInfo& t = total->m_pTemperatureInfo->m_objInfo;
        if (!same(t.m_fTemperature1, kept.temperature.m_fTemperature1) || !same(t.m_fTemperature2, kept.temperature.m_fTemperature2) ||
            t.m_uiUnit != kept.temperature.m_uiUnit) {
            kept.temperature.m_fTemperature1 = t.m_fTemperature1;
            kept.temperature.m_fTemperature2 = t.m_fTemperature2;
            kept.temperature.m_uiUnit = t.m_uiUnit;
            raise(400);
        }
        if (total->m_pCompassHeadingInfo->m_objInfo.m_uiHeading != kept.heading.m_uiHeading) {
            kept.heading.m_uiHeading = total->m_pCompassHeadingInfo->m_objInfo.m_uiHeading;
            raise(401);
        }
        const CData_Cluster_TireInfo& tire = total->m_pTireInfo->m_objInfo;
        bool tireSame = tire.m_aryPressure.getCount() == kept.tire.m_aryPressure.getCount();
        for (unsigned int k = 0; tireSame && k < tire.m_aryPressure.getCount(); ++k) {
            tireSame = tire.m_aryPressure.getItem(k) == kept.tire.m_aryPressure.getItem(k) &&
                       tire.m_arySecond.getItem(k) == kept.tire.m_arySecond.getItem(k) &&
                       tire.m_aryStatus.getItem(k) == kept.tire.m_aryStatus.getItem(k);
        }
        if (!tireSame) {
            kept.tire = tire;
            raise(402);
        }
        const Array2<EDoorStatus>& doors = total->m_pDoorInfo->m_objInfo.m_aryStatus;
        bool doorSame = doors.getCount() == kept.door.m_aryStatus.getCount();
        for (unsigned int k = 0; doorSame && k < doors.getCount(); ++k) {
            doorSame = doors.getItem(k) == kept.door.m_aryStatus.getItem(k);
        }
        if (!doorSame) {
            kept.door.m_aryStatus.clear();
            for (unsigned int k = 0; k < doors.getCount(); ++k) {
                kept.door.m_aryStatus.addItem(doors.getItem(k));
            }
            raise(403);
        }
        const CData_Cluster_FuelInfo& fuel = total->m_pFuelInfo->m_objInfo;
        if (!same(fuel.m_fValue1, kept.fuel.m_fValue1) || !same(fuel.m_fConsumption, kept.fuel.m_fConsumption) ||
            !same(fuel.m_fRange, kept.fuel.m_fRange)) {
            kept.fuel.m_fValue1 = fuel.m_fValue1;
            kept.fuel.m_fConsumption = fuel.m_fConsumption;
            kept.fuel.m_fRange = fuel.m_fRange;
            raise(404);
        }
        const CData_Cluster_SpeedInfo& speed = total->m_pSpeedInfo->m_objInfo;
        if (!same(speed.m_fAverageSpeed, kept.speed.m_fAverageSpeed) || !same(speed.m_fValue2, kept.speed.m_fValue2) ||
            speed.m_uiUnit != kept.speed.m_uiUnit) {
            kept.speed.m_fAverageSpeed = speed.m_fAverageSpeed;
            kept.speed.m_fValue2 = speed.m_fValue2;
            kept.speed.m_uiUnit = speed.m_uiUnit;
            raise(405);
        }
        const CData_Cluster_TripInfo& trip = total->m_pTripInfo->m_objInfo;
        if (!same(trip.m_fTrip1, kept.trip.m_fTrip1) || !same(trip.m_fTrip2, kept.trip.m_fTrip2)) {
            kept.trip.m_fTrip1 = trip.m_fTrip1;
            kept.trip.m_fTrip2 = trip.m_fTrip2;
            raise(406);
        }
        const CData_Cluster_MaintenanceInfo& m = total->m_pMaintenanceInfo->m_objInfo;
        if (!same(m.m_fDistance, kept.maintenance.m_fDistance) || m.m_objDate != kept.maintenance.m_objDate ||
            m.m_bDue != kept.maintenance.m_bDue) {
            kept.maintenance.m_fDistance = m.m_fDistance;
            kept.maintenance.m_objDate = m.m_objDate;
            kept.maintenance.m_bDue = m.m_bDue;
            raise(407);
        }
    };
    StdQueue queue;
    unsigned int i = 0;
    for (auto _ : state) {
        CData_Sig_Cluster_totalInfo* total = driveInfo(++i);
        queue.push_back([&hear, total] {
            hear(total);
            delete total;
        });
        runStdQueue(queue);
    }
    if (events != 8ull * state.iterations()) {
        state.SkipWithError("an update did not raise its eight events");
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("anchor");
}
BENCHMARK(BM_Std_DriveInfoUpdate);

} // namespace

BENCHMARK_MAIN();
