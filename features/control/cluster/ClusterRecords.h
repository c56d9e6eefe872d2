// The cluster feature's records: the item values its managers keep (gauges, telltales,
// warnings, drive information), the signal records that carry one item each, the total-info
// signal that carries any of them at once, and the setting records it shares with the other
// settings services.
#pragma once

#include "containers/Array.h"
#include "containers/Array2.h"
#include "features/framework/SettingRecords.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/service/CBaseData.h"
#include "platform/framework/thread/CTime.h"

namespace Tavrel {

// What a tyre or door status means is the service's matter; the simulation uses tyre status 1
// for a tyre to warn about, door status 0 for a door to warn about.
enum ETireStatus : unsigned int { TIRE_STATUS_NORMAL = 0, TIRE_STATUS_WARNING = 1 };
// The values run opposite to ETireStatus: a zero door element reads as open, the case to warn
// about, while a zero tyre element reads as normal.
enum EDoorStatus : unsigned int { DOOR_STATUS_OPEN = 0, DOOR_STATUS_CLOSED = 1 };

// ---------------------------------------------------------------------------------------------
// Gauges.

class CData_Cluster_Speedometer : public Object {
public:
    CData_Cluster_Speedometer() : m_usSpeed(0), m_uiSpeedUnit(0), m_uiReserved(0) {}
    virtual ~CData_Cluster_Speedometer() {}

    unsigned short m_usSpeed;
    // The unit travels with the number and nothing here converts, so m_usSpeed has to be read
    // together with this field.
    unsigned int m_uiSpeedUnit; // the SpeedUnit setting
    unsigned int m_uiReserved;

    TAVREL_DECLARE_ALLOCATOR("CData_Cluster_Speedometer")
};

class CData_Cluster_Tachometer : public Object {
public:
    CData_Cluster_Tachometer() : m_usEngineSpeed(0), m_uiReserved(0) {}
    virtual ~CData_Cluster_Tachometer() {}

    unsigned short m_usEngineSpeed; // rpm
    unsigned int m_uiReserved;

    TAVREL_DECLARE_ALLOCATOR("CData_Cluster_Tachometer")
};

class CData_Cluster_FuelMeter : public Object {
public:
    CData_Cluster_FuelMeter() : m_usFuelQuantity(0), m_usSecondQuantity(0), m_usReserved1(0), m_usReserved2(0), m_uiLowFuel(0) {}
    virtual ~CData_Cluster_FuelMeter() {}

    unsigned short m_usFuelQuantity;
    unsigned short m_usSecondQuantity;
    unsigned short m_usReserved1;
    unsigned short m_usReserved2;
    // Kept apart from the quantities: nothing in the record derives it from m_usFuelQuantity, so
    // whoever fills the record must set both consistently.
    unsigned int m_uiLowFuel; // 1 while the fuel runs low

    TAVREL_DECLARE_ALLOCATOR("CData_Cluster_FuelMeter")
};

class CData_Cluster_CoolantMeter : public Object {
public:
    // Both bounds start at 0, so a default record describes an empty range. Code that scales the
    // temperature between the bounds must expect upper minus lower to be 0.
    CData_Cluster_CoolantMeter()
        : m_sTemperature(0), m_sLowerBound(0), m_sUpperBound(0), m_uiTemperatureUnit(0), m_usReserved1(0),
          m_usReserved2(0), m_uiState(0)
    {
    }
    virtual ~CData_Cluster_CoolantMeter() {}

    // Signed, unlike the speed and fuel values, so that temperatures below zero can be held. The
    // two bounds are signed too and compare directly with it.
    short m_sTemperature;
    short m_sLowerBound;
    short m_sUpperBound;
    unsigned int m_uiTemperatureUnit; // the TemperatureUnit setting
    unsigned short m_usReserved1;
    unsigned short m_usReserved2;
    // Stored as it was sent: the record does not work it out from the temperature and the bounds,
    // so changing those leaves the state as it was.
    unsigned int m_uiState; // 0 normal, 2 hot

    TAVREL_DECLARE_ALLOCATOR("CData_Cluster_CoolantMeter")
};

// ---------------------------------------------------------------------------------------------
// Telltales and warnings.

class CData_Cluster_Telltale : public Object {
public:
    // A default telltale is not an all-zero one: state starts at 3 and value at 13. It therefore
    // compares unequal to a telltale built with the arguments 0, 0, 0, 0.
    CData_Cluster_Telltale() : m_uiID(0), m_uiReserved(0), m_uiState(3), m_uiValue(13) {}
    CData_Cluster_Telltale(unsigned int id, unsigned int reserved, unsigned int state, unsigned int value)
        : m_uiID(id), m_uiReserved(reserved), m_uiState(state), m_uiValue(value)
    {
    }
    virtual ~CData_Cluster_Telltale() {}

    // Compares each of the four fields. CTelltalesManager::onSigTelltale uses the result to drop a
    // repeat of the active telltale, so a field added to the class must be added here too;
    // otherwise a signal that changes only that field is ignored while the telltale is active.
    bool operator==(const CData_Cluster_Telltale& other) const
    {
        return m_uiID == other.m_uiID && m_uiReserved == other.m_uiReserved && m_uiState == other.m_uiState &&
               m_uiValue == other.m_uiValue;
    }

    // The key under which CTelltalesManager files the record. A second signal with the same id
    // overwrites the kept object in place, so a pointer obtained earlier then shows the new
    // values.
    unsigned int m_uiID;
    unsigned int m_uiReserved;
    unsigned int m_uiState;
    unsigned int m_uiValue;

    TAVREL_DECLARE_ALLOCATOR("CData_Cluster_Telltale")
};

class CData_Cluster_Warning : public Object {
public:
    // A default warning is off. Given to CWarningsManager::onSigWarning, it would remove a kept
    // warning of id 0, or do nothing when there is none, and never add one.
    CData_Cluster_Warning() : m_uiID(0), m_bOn(false), m_bSecondFlag(false), m_uiPriority(0), m_uiReserved(0) {}
    // The second flag and the reserved field are not arguments and start clear and 0. A warning
    // that needs either must have it set afterwards, before it is compared or sent.
    CData_Cluster_Warning(unsigned int id, bool on, unsigned int priority)
        : m_uiID(id), m_bOn(on), m_bSecondFlag(false), m_uiPriority(priority), m_uiReserved(0)
    {
    }
    virtual ~CData_Cluster_Warning() {}

    // The priority takes part in the comparison, and it has to: when only the priority of the
    // active warning changes, the records differ, so onSigWarning stores the new one and sorts the
    // list again. A field left out here would let such a change be dropped as a repeat.
    bool operator==(const CData_Cluster_Warning& other) const
    {
        return m_uiID == other.m_uiID && m_bOn == other.m_bOn && m_bSecondFlag == other.m_bSecondFlag &&
               m_uiPriority == other.m_uiPriority && m_uiReserved == other.m_uiReserved;
    }

    // Identifies the warning in the manager's list. onSigWarning looks the id up before it adds,
    // so the list holds one record per id.
    unsigned int m_uiID;
    bool m_bOn; // a signal with it clear removes the warning
    bool m_bSecondFlag;
    // CWarningsManager sorts on this ascending and takes the last entry as topmost. Arrivals with
    // priorities 5, 2, 5 end as 2, 5, 5: the 2 moves in front of the first 5, and the later 5
    // stays behind its equal, so it is the topmost.
    unsigned int m_uiPriority; // larger = more important
    unsigned int m_uiReserved;

    TAVREL_DECLARE_ALLOCATOR("CData_Cluster_Warning")
};

// ---------------------------------------------------------------------------------------------
// Drive information.

class CData_Cluster_TemperatureInfo : public Object {
public:
    CData_Cluster_TemperatureInfo() : m_fTemperature1(0.0f), m_fTemperature2(0.0f), m_uiUnit(0) {}
    virtual ~CData_Cluster_TemperatureInfo() {}

    float m_fTemperature1;
    float m_fTemperature2;
    // One unit field serves both temperatures, so the two values must be given in the same unit.
    unsigned int m_uiUnit;

    TAVREL_DECLARE_ALLOCATOR("CData_Cluster_TemperatureInfo")
};

class CData_Cluster_CompassHeadingInfo : public Object {
public:
    CData_Cluster_CompassHeadingInfo() : m_uiHeading(0) {}
    virtual ~CData_Cluster_CompassHeadingInfo() {}

    unsigned int m_uiHeading;

    TAVREL_DECLARE_ALLOCATOR("CData_Cluster_CompassHeadingInfo")
};

// One element per tyre in each array.
class CData_Cluster_TireInfo : public Object {
public:
    CData_Cluster_TireInfo() : m_aryPressure(), m_arySecond(), m_aryStatus() {}
    // Used when a tyre signal is built from an item. The arrays are constructed empty first
    // because operator= clears them before copying; going through operator= gives construction and
    // assignment the same result when an array cannot grow.
    CData_Cluster_TireInfo(const CData_Cluster_TireInfo& other) : Object(), m_aryPressure(), m_arySecond(), m_aryStatus()
    {
        *this = other;
    }
    virtual ~CData_Cluster_TireInfo() {}

    // Empties each array, then copies the other record's elements in (an array that cannot grow
    // stays empty). Assigning a record to itself leaves it as it is.
    CData_Cluster_TireInfo& operator=(const CData_Cluster_TireInfo& other);

    // The three arrays run in parallel: index i is the same tyre in each. They are copied one
    // after another and a failed copy empties only its own array, so a copy may hold 4 pressures,
    // 4 second values and 0 statuses. Check the count of the array being read, not that of a
    // neighbour.
    Array2<float> m_aryPressure;
    Array2<float> m_arySecond;
    Array2<ETireStatus> m_aryStatus;

    TAVREL_DECLARE_ALLOCATOR("CData_Cluster_TireInfo")
};

// One element per door.
class CData_Cluster_DoorInfo : public Object {
public:
    // Starts with no elements, so the number of doors is known only from the array's count, and a
    // reader must not assume a fixed number.
    CData_Cluster_DoorInfo() : m_aryStatus() {}
    virtual ~CData_Cluster_DoorInfo() {}

    Array2<EDoorStatus> m_aryStatus;

    TAVREL_DECLARE_ALLOCATOR("CData_Cluster_DoorInfo")
};

class CData_Cluster_FuelInfo : public Object {
public:
    CData_Cluster_FuelInfo() : m_fValue1(0.0f), m_fConsumption(0.0f), m_fRange(0.0f) {}
    virtual ~CData_Cluster_FuelInfo() {}

    float m_fValue1;
    float m_fConsumption;
    float m_fRange;

    TAVREL_DECLARE_ALLOCATOR("CData_Cluster_FuelInfo")
};

class CData_Cluster_SpeedInfo : public Object {
public:
    CData_Cluster_SpeedInfo() : m_fAverageSpeed(0.0f), m_fValue2(0.0f), m_uiUnit(0) {}
    virtual ~CData_Cluster_SpeedInfo() {}

    float m_fAverageSpeed;
    float m_fValue2;
    unsigned int m_uiUnit;

    TAVREL_DECLARE_ALLOCATOR("CData_Cluster_SpeedInfo")
};

class CData_Cluster_TripInfo : public Object {
public:
    CData_Cluster_TripInfo() : m_fTrip1(0.0f), m_fTrip2(0.0f) {}
    virtual ~CData_Cluster_TripInfo() {}

    float m_fTrip1;
    float m_fTrip2;

    TAVREL_DECLARE_ALLOCATOR("CData_Cluster_TripInfo")
};

class CData_Cluster_MaintenanceInfo : public Object {
public:
    // The distance and the date start at fixed non-zero values, so a record nobody has filled
    // cannot be recognised by testing them for zero.
    CData_Cluster_MaintenanceInfo() : m_fDistance(10000.0f), m_objDate(2018, 8, 18, 0, 0, 0, 0), m_bDue(false) {}
    virtual ~CData_Cluster_MaintenanceInfo() {}

    float m_fDistance;
    CTime m_objDate;
    // A flag of its own, not computed from the distance or the date; changing either of those does
    // not change it.
    bool m_bDue;

    TAVREL_DECLARE_ALLOCATOR("CData_Cluster_MaintenanceInfo")
};

// ---------------------------------------------------------------------------------------------
// Signals. Each starts with the CBaseData header and is allocated under its class name.

#define TAVREL_CLUSTER_VALUE_SIGNAL(Name)                          \
    class Name : public CBaseData {                                \
    public:                                                        \
        Name() : m_uiValue(0) {}                                   \
        explicit Name(unsigned int value) : m_uiValue(value) {}    \
        virtual ~Name() {}                                         \
        unsigned int m_uiValue;                                    \
        TAVREL_DECLARE_ALLOCATOR(#Name)                            \
    };

// The item is held by value and copied in by the constructor, so the signal does not depend on the
// caller's object. Receivers such as onSigTelltale cast the incoming Object to the concrete signal
// class without a check and read m_objInfo, so the class sent must be the one that belongs to the
// signal id.
#define TAVREL_CLUSTER_ITEM_SIGNAL(Name, Item)                        \
    class Name : public CBaseData {                                   \
    public:                                                           \
        Name() : m_objInfo() {}                                       \
        explicit Name(const Item& item) : m_objInfo(item) {}          \
        virtual ~Name() {}                                            \
        Item m_objInfo;                                               \
        TAVREL_DECLARE_ALLOCATOR(#Name)                               \
    };

// The macros end their class with a semicolon, so these lines carry none. The number beside each
// is the proxy's signal id, which is 1000 above the event id the managers raise: 1600 leads to
// event 600, 1407 to 407. The number is not part of the class, so it must be kept in step with the
// receiver's own test by hand.
TAVREL_CLUSTER_VALUE_SIGNAL(CData_Sig_Cluster_state)  // 1100
TAVREL_CLUSTER_VALUE_SIGNAL(CData_Sig_Cluster_theme)  // 1101
TAVREL_CLUSTER_VALUE_SIGNAL(CData_Sig_Cluster_IVIMode) // 1102
TAVREL_CLUSTER_ITEM_SIGNAL(CData_Sig_Cluster_speedometer, CData_Cluster_Speedometer)         // 1300
TAVREL_CLUSTER_ITEM_SIGNAL(CData_Sig_Cluster_tachometer, CData_Cluster_Tachometer)           // 1301
TAVREL_CLUSTER_ITEM_SIGNAL(CData_Sig_Cluster_fuelMeter, CData_Cluster_FuelMeter)             // 1302
TAVREL_CLUSTER_ITEM_SIGNAL(CData_Sig_Cluster_coolantMeter, CData_Cluster_CoolantMeter)       // 1303
TAVREL_CLUSTER_ITEM_SIGNAL(CData_Sig_Cluster_temperatureInfo, CData_Cluster_TemperatureInfo) // 1400
TAVREL_CLUSTER_ITEM_SIGNAL(CData_Sig_Cluster_compassHeadingInfo, CData_Cluster_CompassHeadingInfo) // 1401
TAVREL_CLUSTER_ITEM_SIGNAL(CData_Sig_Cluster_tireInfo, CData_Cluster_TireInfo)               // 1402
TAVREL_CLUSTER_ITEM_SIGNAL(CData_Sig_Cluster_doorInfo, CData_Cluster_DoorInfo)               // 1403
TAVREL_CLUSTER_ITEM_SIGNAL(CData_Sig_Cluster_fuelInfo, CData_Cluster_FuelInfo)               // 1404
TAVREL_CLUSTER_ITEM_SIGNAL(CData_Sig_Cluster_speedInfo, CData_Cluster_SpeedInfo)             // 1405
TAVREL_CLUSTER_ITEM_SIGNAL(CData_Sig_Cluster_tripInfo, CData_Cluster_TripInfo)               // 1406
TAVREL_CLUSTER_ITEM_SIGNAL(CData_Sig_Cluster_maintenanceInfo, CData_Cluster_MaintenanceInfo) // 1407
TAVREL_CLUSTER_ITEM_SIGNAL(CData_Sig_Cluster_telltale, CData_Cluster_Telltale)               // 1600
TAVREL_CLUSTER_ITEM_SIGNAL(CData_Sig_Cluster_warning, CData_Cluster_Warning)                 // 1700

// Signal 1000: any of the parts at once; a NULL pointer or an empty array is a part not sent.
// Owns every part.
class CData_Sig_Cluster_totalInfo : public CBaseData {
public:
    // Sets each part pointer to NULL, which the destructor relies on, and makes both arrays
    // owning. A new pointer member has to be added to this initialiser list and to the destructor.
    CData_Sig_Cluster_totalInfo();
    // Deletes the sixteen part pointers without testing them, since deleting NULL does nothing;
    // the two arrays delete their own elements. A part must therefore be a separate heap object
    // that nobody else deletes. The telltale and warning managers copy the item out, so what they
    // keep outlives this record.
    virtual ~CData_Sig_Cluster_totalInfo();

    CData_Sig_Cluster_state* m_pState;
    CData_Sig_Cluster_theme* m_pTheme;
    CData_Sig_Cluster_IVIMode* m_pIVIMode;
    CData_Sig_settingChange* m_pSettingChange;
    CData_Sig_Cluster_speedometer* m_pSpeedometer;
    CData_Sig_Cluster_tachometer* m_pTachometer;
    CData_Sig_Cluster_fuelMeter* m_pFuelMeter;
    CData_Sig_Cluster_coolantMeter* m_pCoolantMeter;
    // The elements are complete signal records, the same class as signal 1600 carries, so each can
    // be given to onSigTelltale just as a signal of its own would be.
    Array<CData_Sig_Cluster_telltale> m_aryTelltale; // owning
    Array<CData_Sig_Cluster_warning> m_aryWarning;   // owning
    CData_Sig_Cluster_temperatureInfo* m_pTemperatureInfo;
    CData_Sig_Cluster_compassHeadingInfo* m_pCompassHeadingInfo;
    CData_Sig_Cluster_tireInfo* m_pTireInfo;
    CData_Sig_Cluster_doorInfo* m_pDoorInfo;
    CData_Sig_Cluster_fuelInfo* m_pFuelInfo;
    CData_Sig_Cluster_speedInfo* m_pSpeedInfo;
    CData_Sig_Cluster_tripInfo* m_pTripInfo;
    CData_Sig_Cluster_maintenanceInfo* m_pMaintenanceInfo;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_Cluster_totalInfo")

private:
    // Copying is closed off: both are private and have no body. A member-by-member copy would
    // leave two records holding the same part pointers, and the second destructor would delete
    // them again.
    CData_Sig_Cluster_totalInfo(const CData_Sig_Cluster_totalInfo&);
    CData_Sig_Cluster_totalInfo& operator=(const CData_Sig_Cluster_totalInfo&);
};

} // namespace Tavrel
