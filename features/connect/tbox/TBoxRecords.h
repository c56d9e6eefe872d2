// The telematics box's records: the value parts the logic keeps and the answers it reads.
#pragma once

#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

// Carries the unit's data in two layers: plain value classes that CLogicBaseTBox keeps as members,
// and CBaseData records that bring these classes, or a single flag or number, from the proxy to a
// handler. The handler copies the parts field by field, so a field added to a value class must be
// copied there too before the getters can show it. The constructors set numbers and flags to 0 or
// false, which is what the getters give until the first record comes.
class CData_TBoxVersionInfo : public Object {
public:
    CData_TBoxVersionInfo() {}
    virtual ~CData_TBoxVersionInfo() {}

    String m_strMPUVersion;
    String m_strMCUVersion;
    String m_strHWVersion;
    String m_strProtocolVersion;
    String m_strSerialNumber;
};

class CData_TBoxSIMStatus : public Object {
public:
    // A status of 0 can mean that no answer has come yet or that the unit reported 0; the record
    // does not tell the two apart.
    CData_TBoxSIMStatus() : m_uiSIMStatus(0) {}
    virtual ~CData_TBoxSIMStatus() {}

    unsigned int m_uiSIMStatus;
    String m_strSIMNumber;
};

// The mobile base station; every field is the unit's and passed on unchanged.
class CData_TBoxBaseStationInfo : public Object {
public:
    CData_TBoxBaseStationInfo() : m_iValue1(0), m_iValue2(0), m_iValue3(0), m_iValue4(0), m_iValue5(0) {}
    virtual ~CData_TBoxBaseStationInfo() {}

    int m_iValue1;
    int m_iValue2;
    int m_iValue3;
    String m_strText1;
    String m_strText2;
    int m_iValue4;
    int m_iValue5;
    String m_strText3;
};

// Comes with signal 1002; each one replaces both numbers and raises event 4, also when they are
// equal to the old ones.
class CData_TBoxTrafficStatus : public Object {
public:
    CData_TBoxTrafficStatus() : m_iValue1(0), m_iValue2(0) {}
    virtual ~CData_TBoxTrafficStatus() {}

    int m_iValue1;
    int m_iValue2;
};

// Each answer 7 overwrites both counters; the logic adds nothing up.
class CData_TBoxTrafficSummary : public Object {
public:
    CData_TBoxTrafficSummary() : m_uiCounter1(0), m_uiCounter2(0) {}
    virtual ~CData_TBoxTrafficSummary() {}

    unsigned int m_uiCounter1;
    unsigned int m_uiCounter2;
};

// Response 0 and signal 1000.
class CData_Rsp_getTBoxConnectStatus : public CBaseData {
public:
    CData_Rsp_getTBoxConnectStatus() : m_bConnected(false) {}
    bool m_bConnected;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getTBoxConnectStatus")
};

// Same content as the answer but a type of its own, since the event table names one record type
// per id: 0 goes with the answer, 1000 with this one. Both end in updateConnectStatus.
class CData_Sig_TBoxConnectStatus : public CBaseData {
public:
    CData_Sig_TBoxConnectStatus() : m_bConnected(false) {}
    bool m_bConnected;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_TBoxConnectStatus")
};

// Needs no constructor of its own, as the five Strings in m_info set themselves up.
class CData_Rsp_getTBoxVersionInfo : public CBaseData {
public:
    CData_TBoxVersionInfo m_info;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getTBoxVersionInfo")
};

class CData_Rsp_getSIMStatus : public CBaseData {
public:
    CData_TBoxSIMStatus m_status;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getSIMStatus")
};

class CData_Rsp_getTrafficDataSummary : public CBaseData {
public:
    CData_TBoxTrafficSummary m_summary;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getTrafficDataSummary")
};

class CData_Sig_TBoxBaseStationInfo : public CBaseData {
public:
    CData_TBoxBaseStationInfo m_info;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_TBoxBaseStationInfo")
};

class CData_Sig_TBoxTrafficStatus : public CBaseData {
public:
    CData_TBoxTrafficStatus m_status;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_TBoxTrafficStatus")
};

class CData_Sig_TBoxSignalStrength : public CBaseData {
public:
    // This equals the logic's own starting value, so a record left at its default raises no event
    // while the logic still holds 0.
    CData_Sig_TBoxSignalStrength() : m_iStrength(0) {}
    int m_iStrength;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_TBoxSignalStrength")
};

// Signals 1004, 1005 and 1006 (the simulation also sends them as the answers of the queries).
class CData_Sig_TBoxEnableStatus : public CBaseData {
public:
    CData_Sig_TBoxEnableStatus() : m_bEnabled(false) {}
    bool m_bEnabled;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_TBoxEnableStatus")
};

class CData_Sig_TBoxLoginStatus : public CBaseData {
public:
    CData_Sig_TBoxLoginStatus() : m_bLoggedIn(false) {}
    bool m_bLoggedIn;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_TBoxLoginStatus")
};

class CData_Sig_TBoxConfigStatus : public CBaseData {
public:
    CData_Sig_TBoxConfigStatus() : m_bConfigured(false) {}
    bool m_bConfigured;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_TBoxConfigStatus")
};

} // namespace Tavrel
