// The CarBit phone link's records: the connection status and application status records, the
// argument records and the answers the logic reads. The numbers are the CarBit service's.
#pragma once

#include "containers/Array.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

enum ECarBitConnectType : int { CARBIT_CONNECT_TYPE_NONE = 0 };
enum ECarBitTouchType : int { CARBIT_TOUCH_NONE = 0 };
enum ECarBitAppType : int { CARBIT_APP_NONE = 0 };
enum ECarBitAppStatus : int { CARBIT_APP_STATUS_NONE = 0 };

// Mask bits 0 to 7 mark the eight values present, bit 8 the connect status (with the text).
class CData_CarBitConnectStatus : public Object {
public:
    static const unsigned int VALUE_COUNT = 8;
    static const unsigned int MASK_CONNECT_STATUS = 0x100;

    CData_CarBitConnectStatus() : m_uiMask(0), m_aiValue(), m_iConnectStatus(0) {}
    virtual ~CData_CarBitConnectStatus() {}

    unsigned int m_uiMask;
    int m_aiValue[VALUE_COUNT];
    int m_iConnectStatus; // the logic acts on 2, 3 and 4
    String m_strText;
};

class CData_CarBitAppStatus : public Object {
public:
    CData_CarBitAppStatus() : m_eApp(CARBIT_APP_NONE), m_eStatus(CARBIT_APP_STATUS_NONE) {}
    CData_CarBitAppStatus(ECarBitAppType app, ECarBitAppStatus status) : m_eApp(app), m_eStatus(status) {}
    virtual ~CData_CarBitAppStatus() {}
    ECarBitAppType m_eApp;
    ECarBitAppStatus m_eStatus;
    TAVREL_DECLARE_ALLOCATOR("CData_CarBitAppStatus")
};

class CData_Inv_sendKeyEvent : public Object {
public:
    CData_Inv_sendKeyEvent() : m_uiValue1(0), m_uiValue2(0) {}
    virtual ~CData_Inv_sendKeyEvent() {}
    unsigned int m_uiValue1;
    unsigned int m_uiValue2;
    TAVREL_INV_FIELDS(m_uiValue1, m_uiValue2)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_sendKeyEvent")
};

class CData_Inv_sendTouchEvent : public Object {
public:
    CData_Inv_sendTouchEvent() : m_iX(0), m_iY(0), m_eType(CARBIT_TOUCH_NONE) {}
    virtual ~CData_Inv_sendTouchEvent() {}
    int m_iX;
    int m_iY;
    ECarBitTouchType m_eType;
    TAVREL_INV_FIELDS(m_iX, m_iY, m_eType)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_sendTouchEvent")
};

// Response 0 and signal 1000.
class CData_Rsp_CarBit_connectType : public CBaseData {
public:
    CData_Rsp_CarBit_connectType() : m_eType(CARBIT_CONNECT_TYPE_NONE) {}
    ECarBitConnectType m_eType;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_CarBit_connectType")
};

// Response 2 and signal 1001.
class CData_Rsp_CarBit_connectStatus : public CBaseData {
public:
    CData_CarBitConnectStatus m_status;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_CarBit_connectStatus")
};

// The display statuses: responses 9 to 12 and signals 1002, 1004, 1005, 1006.
class CData_Rsp_CarBit_status : public CBaseData {
public:
    CData_Rsp_CarBit_status() : m_iStatus(0) {}
    int m_iStatus;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_CarBit_status")
};

// Response 13 and signal 1007.
class CData_Rsp_CarBit_appStatus : public CBaseData {
public:
    Array<CData_CarBitAppStatus> m_aryApp;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_CarBit_appStatus")
};

} // namespace Tavrel
