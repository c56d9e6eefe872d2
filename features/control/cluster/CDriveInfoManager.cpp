// The cluster's drive-information manager.
#include "features/control/cluster/CDriveInfoManager.h"

#include <cmath>

namespace Tavrel {

// Keeps the last drive-information items received from the cluster service and tells the cluster
// logic when one changes. Records arrive as proxy signals through onDispatchEvent, or straight
// from CLogicBaseCluster::onSigTotalInfo, and both routes end in the same handlers. A handler
// compares the record with its kept copy through sameFloat, sameArray or plain equality, returns
// if nothing differs, and otherwise updates the copy before raising the event, so listeners read
// the new values. The resets only send a request; the kept copies wait for the signal that
// follows.
bool CDriveInfoManager::sameFloat(float a, float b)
{
    // 21.50000 and 21.50005 count as equal, 21.5 and 21.6 do not. From 1024 up, neighbouring
    // floats already lie more than 0.0001 apart, so there the test amounts to exact equality. A
    // NaN never matches, not even another NaN.
    return std::fabs(a - b) < 0.0001f;
}

namespace {

template <class T>
bool sameArray(const Array2<T>& a, const Array2<T>& b)
{
    // Settles the length first, so the loop's index is valid for both arrays; two empty arrays are
    // the same. Elements are compared in order: 1, 2 and 2, 1 differ.
    if (a.getCount() != b.getCount()) {
        return false;
    }
    for (unsigned int i = 0; i < a.getCount(); ++i) {
        if (!(a.getItem(i) == b.getItem(i))) {
            return false;
        }
    }
    return true;
}

} // namespace

void CDriveInfoManager::onDispatchEvent(Object* sender, unsigned int id, Object* data)
{
    if (!fromProxy(sender)) {
        return;
    }
    // Each signal id is its event id plus 1000, so 1402 leads to event 402.
    switch (id) {
    case 1400:
        onSigTemperatureInfo(data);
        break;
    case 1401:
        onSigCompassHeadingInfo(data);
        break;
    case 1402:
        onSigTireInfo(data);
        break;
    case 1403:
        onSigDoorInfo(data);
        break;
    case 1404:
        onSigFuelInfo(data);
        break;
    case 1405:
        onSigSpeedInfo(data);
        break;
    case 1406:
        onSigTripInfo(data);
        break;
    case 1407:
        onSigMaintenanceInfo(data);
        break;
    default:
        break;
    }
}

void CDriveInfoManager::onSigTemperatureInfo(Object* record)
{
    if (record == NULL) {
        return;
    }
    const CData_Cluster_TemperatureInfo& in = static_cast<CData_Sig_Cluster_temperatureInfo*>(record)->m_objInfo;
    CData_Cluster_TemperatureInfo& kept = m_objTemperatureInfo;
    if (sameFloat(kept.m_fTemperature1, in.m_fTemperature1) && sameFloat(kept.m_fTemperature2, in.m_fTemperature2) &&
        kept.m_uiUnit == in.m_uiUnit) {
        // The kept values stay as they are, so small steps add up: with 10.0 kept, 10.00006 is
        // dropped, and a following 10.00012 is 0.00012 away from 10.0 and raises 400.
        return;
    }
    kept.m_fTemperature1 = in.m_fTemperature1;
    kept.m_fTemperature2 = in.m_fTemperature2;
    kept.m_uiUnit = in.m_uiUnit;
    raise(EVENT_TEMPERATURE_INFO);
}

void CDriveInfoManager::onSigCompassHeadingInfo(Object* record)
{
    if (record == NULL) {
        return;
    }
    const CData_Cluster_CompassHeadingInfo& in = static_cast<CData_Sig_Cluster_compassHeadingInfo*>(record)->m_objInfo;
    if (in.m_uiHeading == m_objCompassHeadingInfo.m_uiHeading) {
        return;
    }
    m_objCompassHeadingInfo.m_uiHeading = in.m_uiHeading;
    raise(EVENT_COMPASS_HEADING_INFO);
}

void CDriveInfoManager::onSigTireInfo(Object* record)
{
    if (record == NULL) {
        return;
    }
    const CData_Cluster_TireInfo& in = static_cast<CData_Sig_Cluster_tireInfo*>(record)->m_objInfo;
    CData_Cluster_TireInfo& kept = m_objTireInfo;
    // One differing array is enough to replace all three, so the kept pressures and statuses stem
    // from one signal.
    if (sameArray(kept.m_aryPressure, in.m_aryPressure) && sameArray(kept.m_arySecond, in.m_arySecond) &&
        sameArray(kept.m_aryStatus, in.m_aryStatus)) {
        return;
    }
    kept = in;
    raise(EVENT_TIRE_INFO);
}

void CDriveInfoManager::onSigDoorInfo(Object* record)
{
    if (record == NULL) {
        return;
    }
    const CData_Cluster_DoorInfo& in = static_cast<CData_Sig_Cluster_doorInfo*>(record)->m_objInfo;
    if (sameArray(m_objDoorInfo.m_aryStatus, in.m_aryStatus)) {
        return;
    }
    // Emptied, then filled; an array that cannot grow on the way stays empty.
    m_objDoorInfo.m_aryStatus.clear();
    for (unsigned int i = 0; i < in.m_aryStatus.getCount(); ++i) {
        if (!m_objDoorInfo.m_aryStatus.addItem(in.m_aryStatus.getItem(i))) {
            m_objDoorInfo.m_aryStatus.clear();
            break;
        }
    }
    // Also raised when the fill failed, so listeners see an empty list, not half of one. If the
    // third of four additions fails, 0 entries are kept; the next signal with four differs in
    // count and is copied afresh.
    raise(EVENT_DOOR_INFO);
}

void CDriveInfoManager::onSigFuelInfo(Object* record)
{
    if (record == NULL) {
        return;
    }
    const CData_Cluster_FuelInfo& in = static_cast<CData_Sig_Cluster_fuelInfo*>(record)->m_objInfo;
    CData_Cluster_FuelInfo& kept = m_objFuelInfo;
    if (sameFloat(kept.m_fValue1, in.m_fValue1) && sameFloat(kept.m_fConsumption, in.m_fConsumption) &&
        sameFloat(kept.m_fRange, in.m_fRange)) {
        return;
    }
    kept.m_fValue1 = in.m_fValue1;
    kept.m_fConsumption = in.m_fConsumption;
    kept.m_fRange = in.m_fRange;
    raise(EVENT_FUEL_INFO);
}

void CDriveInfoManager::onSigSpeedInfo(Object* record)
{
    if (record == NULL) {
        return;
    }
    const CData_Cluster_SpeedInfo& in = static_cast<CData_Sig_Cluster_speedInfo*>(record)->m_objInfo;
    CData_Cluster_SpeedInfo& kept = m_objSpeedInfo;
    if (sameFloat(kept.m_fAverageSpeed, in.m_fAverageSpeed) && sameFloat(kept.m_fValue2, in.m_fValue2) &&
        kept.m_uiUnit == in.m_uiUnit) {
        return;
    }
    kept.m_fAverageSpeed = in.m_fAverageSpeed;
    kept.m_fValue2 = in.m_fValue2;
    kept.m_uiUnit = in.m_uiUnit;
    raise(EVENT_SPEED_INFO);
}

void CDriveInfoManager::onSigTripInfo(Object* record)
{
    if (record == NULL) {
        return;
    }
    const CData_Cluster_TripInfo& in = static_cast<CData_Sig_Cluster_tripInfo*>(record)->m_objInfo;
    CData_Cluster_TripInfo& kept = m_objTripInfo;
    if (sameFloat(kept.m_fTrip1, in.m_fTrip1) && sameFloat(kept.m_fTrip2, in.m_fTrip2)) {
        return;
    }
    kept.m_fTrip1 = in.m_fTrip1;
    kept.m_fTrip2 = in.m_fTrip2;
    raise(EVENT_TRIP_INFO);
}

void CDriveInfoManager::onSigMaintenanceInfo(Object* record)
{
    if (record == NULL) {
        return;
    }
    const CData_Cluster_MaintenanceInfo& in = static_cast<CData_Sig_Cluster_maintenanceInfo*>(record)->m_objInfo;
    CData_Cluster_MaintenanceInfo& kept = m_objMaintenanceInfo;
    // Unchanged takes all three: distance within the tolerance, a date its own operator!= does not
    // tell apart, and the same flag.
    if (sameFloat(kept.m_fDistance, in.m_fDistance) && !(kept.m_objDate != in.m_objDate) && kept.m_bDue == in.m_bDue) {
        return;
    }
    kept.m_fDistance = in.m_fDistance;
    kept.m_objDate = in.m_objDate;
    kept.m_bDue = in.m_bDue;
    raise(EVENT_MAINTENANCE_INFO);
}

void CDriveInfoManager::resetTemperatureInfo()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseCluster, resetTemperatureInfo(0));
}

void CDriveInfoManager::resetCompassHeadingInfo()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseCluster, resetCompassHeadingInfo(0));
}

void CDriveInfoManager::resetTireInfo()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseCluster, resetTireInfo(0));
}

void CDriveInfoManager::resetDoorInfo()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseCluster, resetDoorInfo(0));
}

void CDriveInfoManager::resetFuelInfo()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseCluster, resetFuelInfo(0));
}

void CDriveInfoManager::resetSpeedInfo()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseCluster, resetSpeedInfo(0));
}

// The kept trips stay until signal 1406 arrives. With 12.3 kept, an answer of 0 raises 406; if
// both trips were already 0, the same answer raises nothing.
void CDriveInfoManager::resetTripInfo()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseCluster, resetTripInfo(0));
}

void CDriveInfoManager::resetMaintenanceInfo()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseCluster, resetMaintenanceInfo(0));
}

} // namespace Tavrel
