// CGaugesManager: the last values of the four gauges; raises 300 (speedometer), 301
// (tachometer), 302 (fuel meter) or 303 (coolant meter) on the cluster logic when any field of
// that gauge changed.
#pragma once

#include "features/control/cluster/CClusterManager.h"

namespace Tavrel {

class CGaugesManager : public CClusterManager {
public:
    enum { EVENT_SPEEDOMETER = 300, EVENT_TACHOMETER = 301, EVENT_FUEL_METER = 302, EVENT_COOLANT_METER = 303 };

    CGaugesManager() : m_objSpeedometer(), m_objTachometer(), m_objFuelMeter(), m_objCoolantMeter() {}
    virtual ~CGaugesManager() {}
    static CGaugesManager* createObject() { return new CGaugesManager(); }

    // Signals 1300 to 1303 from the cluster proxy; anything else is ignored.
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;
    // One gauge signal each (exact compare, every field); a NULL record is ignored.
    void onSigSpeedometer(Object* record);
    void onSigTachometer(Object* record);
    void onSigFuelMeter(Object* record);
    void onSigCoolantMeter(Object* record);

    CData_Cluster_Speedometer m_objSpeedometer;
    CData_Cluster_Tachometer m_objTachometer;
    CData_Cluster_FuelMeter m_objFuelMeter;
    CData_Cluster_CoolantMeter m_objCoolantMeter;

    TAVREL_DECLARE_ALLOCATOR("CGaugesManager")
};

} // namespace Tavrel
