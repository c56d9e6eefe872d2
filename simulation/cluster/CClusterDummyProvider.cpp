// The cluster simulation's generator.
#include "simulation/cluster/CClusterDummyProvider.h"

#include "features/control/cluster/CAbstSvcBaseCluster.h"
#include "platform/framework/base/CLog.h"

namespace Tavrel {

// Generates the instrument cluster's data from a timer and sends it to the cluster proxy. Seven
// notifiers each own a part of the data; on every tick they are updated to the elapsed time and
// then write their parts into one common record. While the timer is stopped, simulator input can
// set the data instead.
CClusterDummyProvider::CClusterDummyProvider()
    : m_timer(PERIOD_MS, 0), m_objState(this), m_objSetting(this), m_objGauges(this), m_objDriveInfo(this),
      m_objDriverAssistance(this), m_objTelltales(this), m_objWarnings(this)
{
    m_timer.setListener(this);
}

// The timer is stopped and detached first so that it does not call back into an object being
// destroyed.
CClusterDummyProvider::~CClusterDummyProvider()
{
    m_timer.stop();
    m_timer.setListener(NULL);
}

// Every pass over the notifiers goes in this order.
CClusterNotifier* CClusterDummyProvider::notifier(unsigned int index)
{
    CClusterNotifier* const all[] = {&m_objState,           &m_objSetting,   &m_objGauges,  &m_objDriveInfo,
                                     &m_objDriverAssistance, &m_objTelltales, &m_objWarnings};
    // NULL past the last entry is what ends the loops below, so a new notifier only has to be
    // added to this array.
    return index < sizeof(all) / sizeof(all[0]) ? all[index] : NULL;
}

// Resets before starting, so each run begins from the same data; a second start while running
// changes nothing.
void CClusterDummyProvider::start()
{
    if (m_timer.isRunning()) {
        return;
    }
    resetAll();
    m_timer.start();
}

// The timer stops first, so that the reset data is not followed by another regular tick.
void CClusterDummyProvider::stop()
{
    if (!m_timer.isRunning()) {
        return;
    }
    m_timer.stop();
    resetAll();
}

void CClusterDummyProvider::syncData()
{
    resetAll();
}

void CClusterDummyProvider::resetAll()
{
    for (unsigned int i = 0; notifier(i) != NULL; ++i) {
        notifier(i)->resetData();
    }
    sendTotalInfoSignal();
}

// The time is computed from the tick, not summed up: tick 30 at a 100 ms delay would give 3000.
void CClusterDummyProvider::onTimer(const CTimer* timer, unsigned int tick)
{
    // 64-bit: the multiples of the periods stay right however long the simulation runs.
    unsigned long long ms = static_cast<unsigned long long>(tick) * (timer != NULL ? timer->getDelay() : PERIOD_MS);
    for (unsigned int i = 0; notifier(i) != NULL; ++i) {
        notifier(i)->updateData(ms);
    }
    sendTotalInfoSignal();
}

void CClusterDummyProvider::onTimerComplete(const CTimer*) {}

void CClusterDummyProvider::onSimulatorInput(CSXMLElement* root)
{
    // Input is ignored while the timer runs, as the generator is then updating the same notifiers.
    if (root == NULL || m_timer.isRunning()) {
        return;
    }
    for (unsigned int i = 0; notifier(i) != NULL; ++i) {
        notifier(i)->onSimulatorInput(root);
    }
    sendTotalInfoSignal();
}

void CClusterDummyProvider::sendTotalInfoSignal()
{
    CData_Sig_Cluster_totalInfo* total = new CData_Sig_Cluster_totalInfo();
    if (total == NULL) {
        CLog::error2(L"HMIApp", L"CClusterDummyProvider::sendTotalInfoSignal: out of memory, nothing sent");
        return;
    }
    for (unsigned int i = 0; notifier(i) != NULL; ++i) {
        notifier(i)->buildSignalList(total);
    }
    CAbstSvcBaseCluster* proxy = CAbstSvcBaseCluster::getInstance();
    if (proxy == NULL) {
        // Without a proxy nobody takes the record over, so it is freed here.
        delete total;
        return;
    }
    proxy->dispatchSignal(1000, total); // the framework frees it after dispatch
}

} // namespace Tavrel
