// The DAB radio's records: the station record of its service's signals, the logic's own station,
// and the signal records its service builds (the simulated one in the plug-in) and its logic reads.
#pragma once

#include "containers/Array.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

// One station as the service signals it.
class CData_DABStation : public Object {
public:
    CData_DABStation() : m_strName(), m_uiFrequency(0) {}
    CData_DABStation(const String& name, unsigned int frequency) : m_strName(name), m_uiFrequency(frequency) {}
    virtual ~CData_DABStation() {}

    String m_strName;
    unsigned int m_uiFrequency;

    TAVREL_DECLARE_ALLOCATOR("CData_DABStation")
};

// One station of the logic.
class CDataDABStation : public Object {
public:
    CDataDABStation() : m_objInfo() {}
    virtual ~CDataDABStation() {}

    CData_DABStation* getDABStationInfo() { return &m_objInfo; }
    void setName(const String& name) { m_objInfo.m_strName = name; }
    void setFrequency(unsigned int frequency) { m_objInfo.m_uiFrequency = frequency; }

    CData_DABStation m_objInfo;

    TAVREL_DECLARE_ALLOCATOR("CDataDABStation")

private:
    CDataDABStation(const CDataDABStation&);
    CDataDABStation& operator=(const CDataDABStation&);
};

// Signal 1000: the station being received.
class CData_Sig_currentStationUpdate : public CBaseData {
public:
    CData_Sig_currentStationUpdate() : m_objStation() {}
    explicit CData_Sig_currentStationUpdate(const CData_DABStation& station) : m_objStation(station) {}
    virtual ~CData_Sig_currentStationUpdate() {}

    CData_DABStation m_objStation;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_currentStationUpdate")
};

// Signal 1001: the station list, owned.
class CData_Sig_stationListUpdate : public CBaseData {
public:
    CData_Sig_stationListUpdate() : m_aryStation() {}
    virtual ~CData_Sig_stationListUpdate() {}

    Array<CData_DABStation> m_aryStation;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_stationListUpdate")
};

// Signal 1003: the play status, 0 stopped, 1 playing, 2 paused.
class CData_Sig_playStatusChanged : public CBaseData {
public:
    CData_Sig_playStatusChanged() : m_uiPlayStatus(0) {}
    explicit CData_Sig_playStatusChanged(unsigned int status) : m_uiPlayStatus(status) {}
    virtual ~CData_Sig_playStatusChanged() {}

    unsigned int m_uiPlayStatus;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_playStatusChanged")
};

} // namespace Tavrel
