// CImpSvcCluster: the simulated instrument-cluster service: connect starts the automatic
// simulation (or sends one set of reset values), the settings operations answer and change
// SpeedUnit and TemperatureUnit, the resets restore parts of the drive information, and
// simulator documents take the values over once a "SIMULATORDATA" document switched the
// automatic simulation off.
#pragma once

#include "features/control/cluster/ISvcBaseCluster.h"
#include "simulation/cluster/CClusterDummyProvider.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcCluster : public ISvcBaseCluster, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(Cluster)

public:
    // Every operation returns the caller value.
    virtual unsigned int notifyHMIReady(unsigned int callerId) override;
    // "SpeedUnit" / "TemperatureUnit": response 200 with the value; other keys: no answer.
    virtual unsigned int getSetting(const String& key, unsigned int callerId) override;
    // "SpeedUnit": stored and signalled (1200); "TemperatureUnit": stored only. The value must be
    // an unsigned decimal number; other keys, and other values, change nothing.
    virtual unsigned int setSetting(const String& key, const String& value, unsigned int callerId) override;
    virtual unsigned int getChildSetting(const String& key, const String& childKey, unsigned int callerId) override;
    virtual unsigned int setChildSetting(const String& key, const String& childKey, const String& value,
                                         unsigned int callerId) override;
    virtual unsigned int loadAllSetting(unsigned int callerId) override;
    // Both units back to 0; their changes leave with the next total-info signals.
    virtual unsigned int resetFromFactory(unsigned int callerId) override;
    // That part of the drive information back to its reset values, sent with the next signal.
    virtual unsigned int resetTemperatureInfo(unsigned int callerId) override;
    virtual unsigned int resetCompassHeadingInfo(unsigned int callerId) override;
    virtual unsigned int resetTireInfo(unsigned int callerId) override;
    virtual unsigned int resetDoorInfo(unsigned int callerId) override;
    virtual unsigned int resetFuelInfo(unsigned int callerId) override;
    virtual unsigned int resetSpeedInfo(unsigned int callerId) override;
    virtual unsigned int resetTripInfo(unsigned int callerId) override;
    virtual unsigned int resetMaintenanceInfo(unsigned int callerId) override;
    virtual unsigned int notifyTelltaleShownSuccess(unsigned int id, unsigned int callerId) override;
    virtual unsigned int notifyTelltaleShownFailure(unsigned int id, unsigned int callerId) override;
    virtual unsigned int notifyWarningShownSuccess(unsigned int id, unsigned int callerId) override;
    virtual unsigned int notifyWarningShownFailure(unsigned int id, unsigned int callerId) override;
    virtual unsigned int cancelWarning(unsigned int id, unsigned int callerId) override;

    // "SIMULATORDATA" Value switches the take-over (true stops the automatic simulation, false
    // starts it); any other document goes to the provider while the take-over is on.
    virtual void onSimulatorInput(CSXMLElement* root) override;

    bool isTakenOver() const { return m_bTakeOver; }
    CClusterDummyProvider& getProvider() { return m_objProvider; }

    TAVREL_DECLARE_ALLOCATOR("CImpSvcCluster")

private:
    bool m_bTakeOver;
    CClusterDummyProvider m_objProvider;
};

} // namespace Tavrel
