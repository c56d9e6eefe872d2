// The AM/FM tuner's records: its enumerations, the argument records its proxy builds, and the
// signal records its service builds (the simulated one in the plug-in) and its logic reads.
#pragma once

#include "containers/Array.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

// The band; what each value selects is the tuner service's (0 AM and 1 FM in the simulation).
// The logic accepts 0 to AMFM_BAND_MAX.
enum EAMFMBandType : int {
    AMFM_BAND_AM = 0,
    AMFM_BAND_FM = 1,
    AMFM_BAND_MAX = 4
};

// How an automatic scan runs; the service's matter (0: every station of the band from the first).
enum EAMFMStationAutoScanType : int {
    AMFM_AUTO_SCAN_ALL = 0,
    AMFM_AUTO_SCAN_FROM_CURRENT = 1
};

// How browsing a bank ends: 0 to the end, then from the first up to the one before the start;
// 1 round and round until stopped; 2 from the start to the end.
enum EAMFMStationBrowseType : int {
    AMFM_BROWSE_ONCE_AROUND = 0,
    AMFM_BROWSE_CYCLE = 1,
    AMFM_BROWSE_TO_END = 2
};

// Arguments of playStation, in argument order.
class CData_Inv_playStation : public Object {
public:
    CData_Inv_playStation() : m_eBand(AMFM_BAND_AM), m_uiFrequency(0) {}
    virtual ~CData_Inv_playStation() {}

    EAMFMBandType m_eBand;
    unsigned int m_uiFrequency;

    TAVREL_INV_FIELDS(m_eBand, m_uiFrequency)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_playStation")
};

// Arguments of startAutoScan: the scan type first, unlike the argument order.
class CData_Inv_startAutoScan : public Object {
public:
    CData_Inv_startAutoScan() : m_eScanType(AMFM_AUTO_SCAN_ALL), m_uiSeconds(0) {}
    virtual ~CData_Inv_startAutoScan() {}

    EAMFMStationAutoScanType m_eScanType;
    unsigned int m_uiSeconds;

    TAVREL_INV_FIELDS(m_uiSeconds, m_eScanType)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_startAutoScan")
};

// One station as the service reports it.
class CData_Station : public Object {
public:
    CData_Station() : m_eBand(AMFM_BAND_AM), m_uiFrequency(0), m_bStereo(false), m_strName() {}
    CData_Station(EAMFMBandType band, unsigned int frequency, bool stereo, const String& name)
        : m_eBand(band), m_uiFrequency(frequency), m_bStereo(stereo), m_strName(name)
    {
    }
    virtual ~CData_Station() {}

    EAMFMBandType m_eBand;
    unsigned int m_uiFrequency;
    bool m_bStereo;
    String m_strName;

    TAVREL_DECLARE_ALLOCATOR("CData_Station")
};

// Signal 1000: the station being received.
class CData_Sig_currentStation : public CBaseData {
public:
    CData_Sig_currentStation() : m_objStation() {}
    explicit CData_Sig_currentStation(const CData_Station& station) : m_objStation(station) {}
    virtual ~CData_Sig_currentStation() {}

    CData_Station m_objStation;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_currentStation")
};

// Signal 1003: the preset search ended; result 0 done, 1 failed; the stations found, owned.
class CData_Sig_syncPresetEnd : public CBaseData {
public:
    CData_Sig_syncPresetEnd() : m_uiResult(0), m_aryStation() {}
    virtual ~CData_Sig_syncPresetEnd() {}

    unsigned int m_uiResult;
    Array<CData_Station> m_aryStation;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_syncPresetEnd")
};

// Signal 1004: the signal power of the station being received.
class CData_Sig_stationPower : public CBaseData {
public:
    CData_Sig_stationPower() : m_uiPower(0) {}
    explicit CData_Sig_stationPower(unsigned int power) : m_uiPower(power) {}
    virtual ~CData_Sig_stationPower() {}

    unsigned int m_uiPower;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_stationPower")
};

} // namespace Tavrel
