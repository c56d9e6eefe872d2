// CDriveInfoManager: one copy of each drive-information item (temperatures, compass heading,
// tyres, doors, fuel, speed, trip, maintenance); raises 400 to 407 on the cluster logic when a
// signal brings a different item. Floats count as unchanged while they differ by less than
// 0.0001 (tyre arrays are compared exactly). The resets go to the service; their values come
// back as signals.
#pragma once

#include "features/control/cluster/CClusterManager.h"

namespace Tavrel {

class CDriveInfoManager : public CClusterManager {
public:
    enum {
        EVENT_TEMPERATURE_INFO = 400,
        EVENT_COMPASS_HEADING_INFO = 401,
        EVENT_TIRE_INFO = 402,
        EVENT_DOOR_INFO = 403,
        EVENT_FUEL_INFO = 404,
        EVENT_SPEED_INFO = 405,
        EVENT_TRIP_INFO = 406,
        EVENT_MAINTENANCE_INFO = 407
    };

    CDriveInfoManager() {}
    virtual ~CDriveInfoManager() {}
    static CDriveInfoManager* createObject() { return new CDriveInfoManager(); }

    // Signals 1400 to 1407 from the cluster proxy; anything else is ignored.
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;
    // A NULL record is ignored.
    void onSigTemperatureInfo(Object* record);
    void onSigCompassHeadingInfo(Object* record);
    void onSigTireInfo(Object* record);
    void onSigDoorInfo(Object* record);
    void onSigFuelInfo(Object* record);
    void onSigSpeedInfo(Object* record);
    void onSigTripInfo(Object* record);
    void onSigMaintenanceInfo(Object* record);

    // The service's reset of that item (caller id 0); nothing changes here.
    void resetTemperatureInfo();
    void resetCompassHeadingInfo();
    void resetTireInfo();
    void resetDoorInfo();
    void resetFuelInfo();
    void resetSpeedInfo();
    void resetTripInfo();
    void resetMaintenanceInfo();

    // |a - b| < 0.0001 (single precision).
    static bool sameFloat(float a, float b);

    CData_Cluster_TemperatureInfo m_objTemperatureInfo;
    CData_Cluster_CompassHeadingInfo m_objCompassHeadingInfo;
    CData_Cluster_TireInfo m_objTireInfo;
    CData_Cluster_DoorInfo m_objDoorInfo;
    CData_Cluster_FuelInfo m_objFuelInfo;
    CData_Cluster_SpeedInfo m_objSpeedInfo;
    CData_Cluster_TripInfo m_objTripInfo;
    CData_Cluster_MaintenanceInfo m_objMaintenanceInfo;

    TAVREL_DECLARE_ALLOCATOR("CDriveInfoManager")
};

} // namespace Tavrel
