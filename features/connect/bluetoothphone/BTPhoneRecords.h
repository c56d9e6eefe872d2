// The Bluetooth phone's records: the value records of calls, contacts and text messages, the
// argument records its proxy builds, and the answer records its service builds and its managers
// read.
#pragma once

#include "containers/Array.h"
#include "containers/Array2.h"
#include "containers/Compare.h"
#include "containers/Map.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"
#include "platform/framework/thread/CTime.h"

namespace Tavrel {

// The hands-free mode, passed through (0 after construction).
enum EBTPhoneHandFreeMode : int {
    BTPHONE_HANDFREE_MODE_0 = 0,
    BTPHONE_HANDFREE_MODE_1 = 1
};

// The status of a call line; 2 to 5 are passing states of an outgoing call.
enum EBTPhoneCallStatus : int {
    BTPHONE_CALL_STATUS_NONE = 0,
    BTPHONE_CALL_STATUS_DIALING = 1,
    BTPHONE_CALL_STATUS_2 = 2,
    BTPHONE_CALL_STATUS_4 = 4,
    BTPHONE_CALL_STATUS_5 = 5,
    BTPHONE_CALL_STATUS_INCOMING = 6,
    BTPHONE_CALL_STATUS_ACTIVE = 7,
    BTPHONE_CALL_STATUS_HELD = 8,
    BTPHONE_CALL_STATUS_ENDED = 9
};

// The id a dialled line carries until the service names the call.
static const unsigned int BTPHONE_CALL_ID_NONE = 0xFFFFFFFFu;

// The most rows a phone list is sized to: a larger count from the phone is cut to it.
static const unsigned int BTPHONE_MAX_LIST_ROWS = 100000;

class CData_CallInfo : public Object {
public:
    CData_CallInfo()
        : m_uiID(0), m_strDeviceAddress(), m_strPhoneNumber(), m_strContactName(), m_uiTimes(0), m_dialStartTime(),
          m_incommingCallTime(), m_callActiveTime(), m_callEndTime(), m_bComingCall(false), m_uiWord1(0),
          m_eCallStatus(BTPHONE_CALL_STATUS_NONE), m_uiWord2(0)
    {
    }
    virtual ~CData_CallInfo() {}

    unsigned int m_uiID;
    String m_strDeviceAddress;
    String m_strPhoneNumber;
    String m_strContactName;
    unsigned int m_uiTimes;
    CTime m_dialStartTime;
    CTime m_incommingCallTime;
    CTime m_callActiveTime;
    CTime m_callEndTime;
    bool m_bComingCall;
    unsigned int m_uiWord1; // copied, never interpreted
    EBTPhoneCallStatus m_eCallStatus;
    unsigned int m_uiWord2; // copied, never interpreted

    TAVREL_DECLARE_ALLOCATOR("CData_CallInfo")
};

class CData_PhoneNumber : public Object {
public:
    CData_PhoneNumber() : m_strType(), m_strNumber() {}
    CData_PhoneNumber(const String& type, const String& number) : m_strType(type), m_strNumber(number) {}
    virtual ~CData_PhoneNumber() {}

    String m_strType;
    String m_strNumber;

    TAVREL_DECLARE_ALLOCATOR("CData_PhoneNumber")
};

typedef Map<String, String, tagStringCompare> MapContactField;

class CData_ContactInfo : public Object {
public:
    CData_ContactInfo() : m_uiContactID(0), m_strName(), m_strIndexKey(), m_mapFields(), m_aryPhoneNumbers() {}
    // A deep copy (cloneTo).
    CData_ContactInfo(const CData_ContactInfo& other);
    virtual ~CData_ContactInfo() {}

    // target becomes a deep copy: fields and numbers cleared, then copied in name order.
    // False when memory ran out (what was copied stays).
    bool cloneTo(CData_ContactInfo* target) const;

    unsigned int m_uiContactID;
    String m_strName;
    String m_strIndexKey;
    MapContactField m_mapFields;              // owning values
    Array<CData_PhoneNumber> m_aryPhoneNumbers; // owning

    TAVREL_DECLARE_ALLOCATOR("CData_ContactInfo")

private:
    CData_ContactInfo& operator=(const CData_ContactInfo&);
};

class CData_SMSInfo : public Object {
public:
    CData_SMSInfo()
        : m_uiSMSType(0), m_uiSendStatus(0), m_uiStatus(0), m_sendTime(), m_receiveTime(), m_strPhoneNumber(),
          m_strOther(), m_strContent(), m_strImageAddress(), m_strVoiceAddress(), m_strVideoAddress()
    {
    }
    CData_SMSInfo(const CData_SMSInfo&) = default;
    virtual ~CData_SMSInfo() {}

    unsigned int m_uiSMSType;    // 1 draft, 2 sent by this system
    unsigned int m_uiSendStatus; // 0 draft, 2 handed over for sending
    unsigned int m_uiStatus;
    CTime m_sendTime;
    CTime m_receiveTime;
    String m_strPhoneNumber;
    String m_strOther;
    String m_strContent;
    String m_strImageAddress;
    String m_strVoiceAddress;
    String m_strVideoAddress;

    TAVREL_DECLARE_ALLOCATOR("CData_SMSInfo")
};

// The two figures of a synchronisation's progress, as the service reports them.
class CData_SyncProgress : public Object {
public:
    CData_SyncProgress() : m_uiValue1(0), m_uiValue2(0) {}
    CData_SyncProgress(unsigned int a, unsigned int b) : m_uiValue1(a), m_uiValue2(b) {}
    unsigned int m_uiValue1;
    unsigned int m_uiValue2;
};

// No fields; nothing creates one.
class CDataPhoneShortCut : public Object {
public:
    CDataPhoneShortCut() {}
    virtual ~CDataPhoneShortCut() {}
};

// One entry of the index-key table: the key and the first contact row under it.
class CData_IndexKey : public Object {
public:
    CData_IndexKey() : m_strIndexKey(), m_uiFirstRow(0) {}
    CData_IndexKey(const String& key, unsigned int row) : m_strIndexKey(key), m_uiFirstRow(row) {}
    String m_strIndexKey;
    unsigned int m_uiFirstRow;
    TAVREL_DECLARE_ALLOCATOR("CData_IndexKey")
};

// --- argument records (allocated under "Object") ---

class CData_Inv_sendRquestCode : public Object {
public:
    CData_Inv_sendRquestCode() : m_uiCallID(0), m_code(0) {}
    unsigned int m_uiCallID;
    wchar_t m_code;
    TAVREL_INV_FIELDS(m_uiCallID, m_code)
};

#define TAVREL_BTPHONE_PAGE_INV(NAME)                            \
    class NAME : public Object {                                 \
    public:                                                      \
        NAME() : m_uiStart(0), m_uiCount(0) {}                   \
        unsigned int m_uiStart;                                  \
        unsigned int m_uiCount;                                  \
        TAVREL_INV_FIELDS(m_uiStart, m_uiCount)                  \
    };
TAVREL_BTPHONE_PAGE_INV(CData_Inv_requestCallHistory)
TAVREL_BTPHONE_PAGE_INV(CData_Inv_requestContact)
TAVREL_BTPHONE_PAGE_INV(CData_Inv_requestSearchedContactResult)
TAVREL_BTPHONE_PAGE_INV(CData_Inv_requestFavorite)
TAVREL_BTPHONE_PAGE_INV(CData_Inv_requestSMS)
#undef TAVREL_BTPHONE_PAGE_INV

// --- answer records ---

// Signal 1000.
class CData_Sig_handFreeMode : public CBaseData {
public:
    explicit CData_Sig_handFreeMode(EBTPhoneHandFreeMode mode = BTPHONE_HANDFREE_MODE_0) : m_eMode(mode) {}
    EBTPhoneHandFreeMode m_eMode;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_handFreeMode")
};

// Signal 1001.
class CData_Sig_muteStatus : public CBaseData {
public:
    explicit CData_Sig_muteStatus(bool muted = false) : m_bMuted(muted) {}
    bool m_bMuted;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_muteStatus")
};

// Signal 1002: the call whose status changed.
class CData_Sig_callStatus : public CBaseData {
public:
    CData_Sig_callStatus() : m_info() {}
    CData_CallInfo m_info;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_callStatus")
};

// Signal 1003: the number of parties (2 a conference started, 0 or 1 ended).
class CData_SIG_conferenceCall : public CBaseData {
public:
    explicit CData_SIG_conferenceCall(unsigned int parties = 0) : m_uiParties(parties), m_call1(), m_call2() {}
    unsigned int m_uiParties;
    CData_CallInfo m_call1; // not read
    CData_CallInfo m_call2; // not read
    TAVREL_DECLARE_ALLOCATOR("CData_SIG_conferenceCall")
};

// A count: answers 21, 31, 33 and 51, the sync-complete signals and the count updates.
class CData_BTPhoneCount : public CBaseData {
public:
    explicit CData_BTPhoneCount(unsigned int count = 0) : m_uiCount(count) {}
    unsigned int m_uiCount;
};
#define TAVREL_BTPHONE_COUNT_RECORD(NAME)                                         \
    class NAME : public CData_BTPhoneCount {                                      \
    public:                                                                       \
        explicit NAME(unsigned int count = 0) : CData_BTPhoneCount(count) {}      \
        TAVREL_DECLARE_ALLOCATOR(#NAME)                                           \
    };
TAVREL_BTPHONE_COUNT_RECORD(CData_Rsp_requestCallHistoryCount)
TAVREL_BTPHONE_COUNT_RECORD(CData_Rsp_requestContactCount)
TAVREL_BTPHONE_COUNT_RECORD(CData_Rsp_searchContact)
TAVREL_BTPHONE_COUNT_RECORD(CData_Rsp_requestSMSCount)
TAVREL_BTPHONE_COUNT_RECORD(CData_SIG_callHistorySyncComplete)
TAVREL_BTPHONE_COUNT_RECORD(CData_SIG_phoneBookSyncComplete)
TAVREL_BTPHONE_COUNT_RECORD(CData_SIG_favoriteSyncComplete)
TAVREL_BTPHONE_COUNT_RECORD(CData_SIG_SMSSyncComplete)
TAVREL_BTPHONE_COUNT_RECORD(CData_Sig_syncCountUpdate)
#undef TAVREL_BTPHONE_COUNT_RECORD

// The progress signals 1011, 1021, 1031, 1041.
class CData_Sig_syncProgress : public CBaseData {
public:
    CData_Sig_syncProgress() : m_progress() {}
    CData_SyncProgress m_progress;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_syncProgress")
};

// A page: its start row and its rows in order.
template <class Row>
class CData_Rsp_page : public CBaseData {
public:
    CData_Rsp_page() : m_uiStart(0), m_aryRows() {}
    unsigned int m_uiStart;
    Array<Row> m_aryRows; // owning
};

#define TAVREL_BTPHONE_PAGE_RECORD(NAME, ROW)                \
    class NAME : public CData_Rsp_page<ROW> {                \
    public:                                                  \
        TAVREL_DECLARE_ALLOCATOR(#NAME)                      \
    };
TAVREL_BTPHONE_PAGE_RECORD(CData_Rsp_requestCallHistory, CData_CallInfo)
TAVREL_BTPHONE_PAGE_RECORD(CData_Rsp_requestContact, CData_ContactInfo)
TAVREL_BTPHONE_PAGE_RECORD(CData_Rsp_requestSearchedContactResult, CData_ContactInfo)
TAVREL_BTPHONE_PAGE_RECORD(CData_Rsp_requestFavorite, CData_ContactInfo)
TAVREL_BTPHONE_PAGE_RECORD(CData_Rsp_requestSMS, CData_SMSInfo)
#undef TAVREL_BTPHONE_PAGE_RECORD

// Answer 35: the index-key table.
class CData_Rsp_requestPhoneContactIndexKeyTable : public CBaseData {
public:
    CData_Rsp_requestPhoneContactIndexKeyTable() : m_aryKeys() {}
    Array<CData_IndexKey> m_aryKeys; // owning
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_requestPhoneContactIndexKeyTable")
};

// Signal 1045: the message whose send status changed.
class CData_Sig_SMSSendStatus : public CBaseData {
public:
    CData_Sig_SMSSendStatus() : m_info() {}
    CData_SMSInfo m_info;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_SMSSendStatus")
};

} // namespace Tavrel
