// The cluster simulation's notifiers: each owns one part of the simulated cluster's state,
// advances it on the provider's clock, applies simulator documents to it, and keeps a pending
// signal record per value that changed, which buildSignalList hands to the next total-info
// record. Used by CClusterDummyProvider, which holds them by value and passes itself to each so
// that a notifier reads its siblings' values through it.
#pragma once

#include <vector>

#include "containers/Array2.h"
#include "features/control/cluster/ClusterRecords.h"

namespace Tavrel {

class CClusterDummyProvider;
class CSXMLElement;

// Framework thread only.
class CClusterNotifier {
public:
    explicit CClusterNotifier(CClusterDummyProvider* provider) : m_pProvider(provider) {}
    // Deletes the pending records.
    virtual ~CClusterNotifier() {}

    virtual void resetData() = 0;
    // ms: the time since the provider's timer started; a notifier acts on multiples of its periods.
    virtual void updateData(unsigned long long ms) = 0;
    virtual void onSimulatorInput(CSXMLElement* root) = 0;
    // Moves the pending records into the total info, which owns them from then on.
    virtual void buildSignalList(CData_Sig_Cluster_totalInfo* total) = 0;

protected:
    CClusterDummyProvider* m_pProvider; // not owned: the provider that holds this notifier

private:
    CClusterNotifier(const CClusterNotifier&);
    CClusterNotifier& operator=(const CClusterNotifier&);
};

// State, theme and IVI mode: nothing kept but what a document set, pending until sent.
class CClusterStateNotifier : public CClusterNotifier {
public:
    explicit CClusterStateNotifier(CClusterDummyProvider* provider);
    virtual ~CClusterStateNotifier();
    virtual void resetData() override;
    virtual void updateData(unsigned long long) override {}
    virtual void onSimulatorInput(CSXMLElement* root) override;
    virtual void buildSignalList(CData_Sig_Cluster_totalInfo* total) override;

private:
    void clearPending();
    CData_Sig_Cluster_state* m_pState;
    CData_Sig_Cluster_theme* m_pTheme;
    CData_Sig_Cluster_IVIMode* m_pIVIMode;
};

// SpeedUnit and TemperatureUnit. A total info carries one setting change: SpeedUnit's first.
class CClusterSettingNotifier : public CClusterNotifier {
public:
    static const wchar_t* const SPEED_UNIT;       // "SpeedUnit"
    static const wchar_t* const TEMPERATURE_UNIT; // "TemperatureUnit"

    explicit CClusterSettingNotifier(CClusterDummyProvider* provider);
    virtual ~CClusterSettingNotifier();
    // Both values 0, each with a pending change record.
    virtual void resetData() override;
    virtual void updateData(unsigned long long) override {}
    virtual void onSimulatorInput(CSXMLElement*) override {}
    virtual void buildSignalList(CData_Sig_Cluster_totalInfo* total) override;

    unsigned int getSpeedUnit() const { return m_uiSpeedUnit; }
    unsigned int getTemperatureUnit() const { return m_uiTemperatureUnit; }
    // Store only (the service signals a SpeedUnit change itself).
    void setSpeedUnit(unsigned int unit) { m_uiSpeedUnit = unit; }
    void setTemperatureUnit(unsigned int unit) { m_uiTemperatureUnit = unit; }

private:
    unsigned int m_uiSpeedUnit;
    unsigned int m_uiTemperatureUnit;
    CData_Sig_settingChange* m_pSpeedUnitChange;
    CData_Sig_settingChange* m_pTemperatureUnitChange;
};

// Speedometer, tachometer, fuel and coolant meters.
class CGaugesNotifier : public CClusterNotifier {
public:
    static const unsigned int DEFAULT_SPEED_STEP = 100;   // rpm per 200 ms
    static const unsigned int DEFAULT_COOLANT_STEP = 5;   // degrees per 5 s
    static const unsigned int DEFAULT_FUEL_STEP = 5;      // level per 5 s

    // Reads the three steps of "MIMSEY_CLUSTER" (0 or missing: the default).
    explicit CGaugesNotifier(CClusterDummyProvider* provider);
    virtual ~CGaugesNotifier();
    virtual void resetData() override;
    virtual void updateData(unsigned long long ms) override;
    virtual void onSimulatorInput(CSXMLElement* root) override;
    virtual void buildSignalList(CData_Sig_Cluster_totalInfo* total) override;

    const CData_Cluster_Speedometer& getSpeedometer() const { return m_objSpeedometer; }
    const CData_Cluster_Tachometer& getTachometer() const { return m_objTachometer; }
    const CData_Cluster_FuelMeter& getFuelMeter() const { return m_objFuelMeter; }
    const CData_Cluster_CoolantMeter& getCoolantMeter() const { return m_objCoolantMeter; }
    unsigned int getSpeedStep() const { return m_uiSpeedStep; }

private:
    void clearPending();
    void stepEngineSpeed();
    void setEngineSpeed(long long rpm);
    void pendSpeedometer();
    void pendTachometer();
    void pendFuelMeter();
    void pendCoolantMeter();

    CData_Cluster_Speedometer m_objSpeedometer;
    CData_Cluster_Tachometer m_objTachometer;
    CData_Cluster_FuelMeter m_objFuelMeter;
    CData_Cluster_CoolantMeter m_objCoolantMeter;
    unsigned int m_uiPhase; // 0 up to 5000, 1 down to 2999, 2 up to 8000, 3 down to 0
    unsigned int m_uiSpeedStep;
    unsigned int m_uiCoolantStep;
    unsigned int m_uiFuelStep;
    CData_Sig_Cluster_speedometer* m_pSpeedometer;
    CData_Sig_Cluster_tachometer* m_pTachometer;
    CData_Sig_Cluster_fuelMeter* m_pFuelMeter;
    CData_Sig_Cluster_coolantMeter* m_pCoolantMeter;
};

// Temperatures, compass heading, tyres, doors, fuel consumption, speed, trip, maintenance.
class CDriveInfoNotifier : public CClusterNotifier {
public:
    static const unsigned int SPEED_HISTORY = 10;

    explicit CDriveInfoNotifier(CClusterDummyProvider* provider);
    virtual ~CDriveInfoNotifier();
    // Every part below, in order.
    virtual void resetData() override;
    virtual void updateData(unsigned long long ms) override;
    virtual void onSimulatorInput(CSXMLElement* root) override;
    virtual void buildSignalList(CData_Sig_Cluster_totalInfo* total) override;

    // The reset of one part, with a pending record.
    void resetTemperatureInfo();
    void resetCompassHeadingInfo();
    void resetTireInfo();
    void resetDoorInfo();
    void resetFuelInfo();
    void resetSpeedInfo(); // also empties the speed history
    void resetTripInfo();
    void resetMaintenanceInfo();

    const CData_Cluster_TireInfo& getTireInfo() const { return m_objTireInfo; }
    const CData_Cluster_DoorInfo& getDoorInfo() const { return m_objDoorInfo; }
    const CData_Cluster_SpeedInfo& getSpeedInfo() const { return m_objSpeedInfo; }
    const CData_Cluster_FuelInfo& getFuelInfo() const { return m_objFuelInfo; }
    const CData_Cluster_TripInfo& getTripInfo() const { return m_objTripInfo; }
    const Array2<unsigned int>& getSpeedHistory() const { return m_arySpeedHistory; }

private:
    void clearPending();
    void recordSpeed();
    float averageSpeed() const;
    float fuelRange() const;
    void pendTemperature();
    void pendCompass();
    void pendTire();
    void pendDoor();
    void pendFuel();
    void pendSpeed();
    void pendTrip();
    void pendMaintenance();

    Array2<unsigned int> m_arySpeedHistory;
    CData_Cluster_TemperatureInfo m_objTemperatureInfo;
    CData_Cluster_CompassHeadingInfo m_objCompassHeadingInfo;
    CData_Cluster_TireInfo m_objTireInfo;
    CData_Cluster_DoorInfo m_objDoorInfo;
    CData_Cluster_FuelInfo m_objFuelInfo;
    CData_Cluster_SpeedInfo m_objSpeedInfo;
    CData_Cluster_TripInfo m_objTripInfo;
    CData_Cluster_MaintenanceInfo m_objMaintenanceInfo;
    CData_Sig_Cluster_temperatureInfo* m_pTemperatureInfo;
    CData_Sig_Cluster_compassHeadingInfo* m_pCompassHeadingInfo;
    CData_Sig_Cluster_tireInfo* m_pTireInfo;
    CData_Sig_Cluster_doorInfo* m_pDoorInfo;
    CData_Sig_Cluster_fuelInfo* m_pFuelInfo;
    CData_Sig_Cluster_speedInfo* m_pSpeedInfo;
    CData_Sig_Cluster_tripInfo* m_pTripInfo;
    CData_Sig_Cluster_maintenanceInfo* m_pMaintenanceInfo;
};

// Nothing is simulated for driver assistance.
class CDriverAssistanceNotifier : public CClusterNotifier {
public:
    explicit CDriverAssistanceNotifier(CClusterDummyProvider* provider) : CClusterNotifier(provider) {}
    virtual ~CDriverAssistanceNotifier() {}
    virtual void resetData() override {}
    virtual void updateData(unsigned long long) override {}
    virtual void onSimulatorInput(CSXMLElement*) override {}
    virtual void buildSignalList(CData_Sig_Cluster_totalInfo*) override {}
};

// Twelve telltales: seven of them lit in turn every 2 s, the fuel, coolant and tyre lamps
// checked every 5 s.
class CTelltalesNotifier : public CClusterNotifier {
public:
    static const unsigned int COUNT = 12;

    explicit CTelltalesNotifier(CClusterDummyProvider* provider);
    virtual ~CTelltalesNotifier();
    virtual void resetData() override;
    virtual void updateData(unsigned long long ms) override;
    virtual void onSimulatorInput(CSXMLElement* root) override;
    virtual void buildSignalList(CData_Sig_Cluster_totalInfo* total) override;

    unsigned int getCount() const { return static_cast<unsigned int>(m_aTelltale.size()); }
    // The telltale at a position (only while the position exists).
    const CData_Cluster_Telltale& getTelltale(unsigned int position) const { return m_aTelltale[position]; }
    int getCyclingIndex() const { return m_iCycling; }

private:
    void clearPending();
    void pend(unsigned int position);
    // Sets the state of a position; pend only when it changed (check) or always (document).
    void setState(unsigned int position, unsigned int state, bool onlyOnChange);
    void runChecks(bool fuel, bool coolant, bool tire);

    std::vector<CData_Cluster_Telltale> m_aTelltale;
    std::vector<CData_Sig_Cluster_telltale*> m_aPending; // one slot per position
    int m_iCycling;                                      // -1: none yet
};

// Twelve warnings driven by the coolant, door, fuel, seat-belt and tyre checks.
class CWarningsNotifier : public CClusterNotifier {
public:
    static const unsigned int COUNT = 12;

    explicit CWarningsNotifier(CClusterDummyProvider* provider);
    virtual ~CWarningsNotifier();
    virtual void resetData() override;
    virtual void updateData(unsigned long long ms) override;
    virtual void onSimulatorInput(CSXMLElement* root) override;
    virtual void buildSignalList(CData_Sig_Cluster_totalInfo* total) override;

    unsigned int getCount() const { return static_cast<unsigned int>(m_aWarning.size()); }
    const CData_Cluster_Warning& getWarning(unsigned int position) const { return m_aWarning[position]; }

private:
    void clearPending();
    void pend(unsigned int position);
    // Sets the active flag of a position; pend only when it changed (check) or always (document).
    void setActive(unsigned int position, bool active, bool onlyOnChange);
    void runChecks(bool fuel, bool coolant, bool tire, bool door);

    std::vector<CData_Cluster_Warning> m_aWarning;
    std::vector<CData_Sig_Cluster_warning*> m_aPending; // one slot per position
};

} // namespace Tavrel
