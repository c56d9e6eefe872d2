// CClusterDummyProvider: the simulated cluster's data generator: every 100 ms it advances its
// seven notifiers and sends whatever changed as one total-info signal (1000) on the cluster
// proxy; while it is idle, simulator documents set the values instead, one signal each. Held by
// value in CImpSvcCluster.
#pragma once

#include "platform/framework/thread/CTimer.h"
#include "platform/framework/thread/ITimerListener.h"
#include "simulation/cluster/ClusterNotifiers.h"
#include "simulation/framework/ISimulatorListener.h"

namespace Tavrel {

// Framework thread only.
class CClusterDummyProvider : public ITimerListener, public CAdapterSimulatorListener {
public:
    static const unsigned int PERIOD_MS = 100;

    CClusterDummyProvider();
    // Destroying the timer ends a running simulation.
    virtual ~CClusterDummyProvider();

    // Idle -> running, with one signal of fresh resets; nothing when already running.
    void start();
    // Running -> idle, with one signal of fresh resets; nothing when idle.
    void stop();
    // One signal of fresh resets; the timer is left as it is.
    void syncData();
    void resetAll();
    bool isRunning() const { return m_timer.isRunning(); }

    // Tick n is n * 100 ms after the start.
    virtual void onTimer(const CTimer* timer, unsigned int tick) override;
    virtual void onTimerComplete(const CTimer* timer) override;
    // Ignored while running; otherwise applied, and one signal sent.
    virtual void onSimulatorInput(CSXMLElement* root) override;

    // A new total info with every pending record, sent as signal 1000 (freed here when there is
    // no cluster proxy).
    void sendTotalInfoSignal();

    CClusterSettingNotifier& getSettingNotifier() { return m_objSetting; }
    const CClusterSettingNotifier& getSettingNotifier() const { return m_objSetting; }
    const CGaugesNotifier& getGaugesNotifier() const { return m_objGauges; }
    CDriveInfoNotifier& getDriveInfoNotifier() { return m_objDriveInfo; }
    const CDriveInfoNotifier& getDriveInfoNotifier() const { return m_objDriveInfo; }
    const CTelltalesNotifier& getTelltalesNotifier() const { return m_objTelltales; }
    const CWarningsNotifier& getWarningsNotifier() const { return m_objWarnings; }

private:
    CClusterNotifier* notifier(unsigned int index);

    CTimer m_timer;
    CClusterStateNotifier m_objState;
    CClusterSettingNotifier m_objSetting;
    CGaugesNotifier m_objGauges;
    CDriveInfoNotifier m_objDriveInfo;
    CDriverAssistanceNotifier m_objDriverAssistance;
    CTelltalesNotifier m_objTelltales;
    CWarningsNotifier m_objWarnings;

    CClusterDummyProvider(const CClusterDummyProvider&);
    CClusterDummyProvider& operator=(const CClusterDummyProvider&);
};

} // namespace Tavrel
