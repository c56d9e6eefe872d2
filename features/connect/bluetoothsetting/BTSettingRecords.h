// The Bluetooth settings' records: the device information and profile records, the argument
// records its proxy builds, and the answer records its service builds and its logics read.
#pragma once

#include "containers/Array.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

// 1 is a phone; every other value is another kind of device.
enum EBTDeviceType : int {
    BT_DEVICE_TYPE_OTHER = 0,
    BT_DEVICE_TYPE_PHONE = 1
};

// The Bluetooth profiles; the call lines drop on profile 2 reported not connected.
enum EBTProfile : int {
    BT_PROFILE_0 = 0,
    BT_PROFILE_1 = 1,
    BT_PROFILE_HANDSFREE = 2,
    BT_PROFILE_3 = 3,
    BT_PROFILE_PHONE = 4,
    BT_PROFILE_MESSAGE = 5
};

// The head unit's pair mode, passed through.
enum EBTPairMode : int {
    BT_PAIR_MODE_DEFAULT = 0
};

// Profile status numbers.
enum {
    BT_PROFILE_STATUS_DISCONNECTED = 0,
    BT_PROFILE_STATUS_CONNECTING = 2,
    BT_PROFILE_STATUS_DISCONNECTING = 3,
    BT_PROFILE_STATUS_4 = 4,
    BT_PROFILE_STATUS_5 = 5,
    BT_PROFILE_STATUS_CONNECTED = 6
};

// Pair status numbers of a remote device.
enum {
    BT_PAIR_STATUS_NONE = 0,
    BT_PAIR_STATUS_BEGIN = 1,
    BT_PAIR_STATUS_REQUESTED = 2,
    BT_PAIR_STATUS_CONFIRM = 3,
    BT_PAIR_STATUS_4 = 4,
    BT_PAIR_STATUS_STOPPING = 5,
    BT_PAIR_STATUS_PAIRED = 6
};

// Head-unit device states.
enum {
    BT_HU_STATE_CLOSED = 1,
    BT_HU_STATE_CLOSING = 2,
    BT_HU_STATE_OPEN = 3,
    BT_HU_STATE_OPENING = 4
};

// One profile of a device.
class CData_Profile : public Object {
public:
    CData_Profile() : m_bEnabled(true), m_eProfile(BT_PROFILE_0), m_iProfileStatus(0) {}
    CData_Profile(bool enabled, EBTProfile profile, int status)
        : m_bEnabled(enabled), m_eProfile(profile), m_iProfileStatus(status)
    {
    }
    virtual ~CData_Profile() {}

    bool m_bEnabled;
    EBTProfile m_eProfile;
    int m_iProfileStatus;

    TAVREL_DECLARE_ALLOCATOR("CData_Profile")
};

// Appends a new copy of every profile of from to to (to is not emptied). False when memory runs
// out; the copies made so far stay.
bool copyProfiles(const Array<CData_Profile>& from, Array<CData_Profile>& to);

// One device: the head unit's own or a remote one. The PIN code is the head unit's PIN, or the
// pairing code a service reported for confirmation; it is never logged.
class CData_BTDeviceInfo : public Object {
public:
    CData_BTDeviceInfo();
    virtual ~CData_BTDeviceInfo() {}

    EBTDeviceType m_eDeviceType;
    bool m_bVisibility;
    unsigned int m_uiVisibleTime; // copied, never interpreted (the service counts it down)
    String m_strAddress;
    String m_strName;
    String m_strPinCode;
    bool m_bAutoConnect;
    Array<CData_Profile> m_aryProfiles; // owning
    int m_iDeviceState;
    EBTPairMode m_ePairMode;
    int m_iPairStatus;
    int m_iOperationState;
    bool m_bSearching;
    bool m_bConnectable;

    TAVREL_DECLARE_ALLOCATOR("CData_BTDeviceInfo")

private:
    CData_BTDeviceInfo(const CData_BTDeviceInfo&);
    CData_BTDeviceInfo& operator=(const CData_BTDeviceInfo&);
};

// --- argument records (allocated under "Object") ---

class CData_Inv_startPair : public Object {
public:
    CData_Inv_startPair() : m_strAddress(), m_eDeviceType(BT_DEVICE_TYPE_OTHER) {}
    String m_strAddress;
    EBTDeviceType m_eDeviceType;
    TAVREL_INV_FIELDS(m_strAddress, m_eDeviceType)
};

class CData_Inv_acceptPair : public Object {
public:
    CData_Inv_acceptPair() : m_strAddress(), m_strCode() {}
    String m_strAddress;
    String m_strCode;
    TAVREL_INV_FIELDS(m_strAddress, m_strCode)
};

class CData_Inv_rejectPair : public Object {
public:
    CData_Inv_rejectPair() : m_strAddress(), m_strCode() {}
    String m_strAddress;
    String m_strCode;
    TAVREL_INV_FIELDS(m_strAddress, m_strCode)
};

class CData_Inv_connectProfile : public Object {
public:
    CData_Inv_connectProfile() : m_strAddress(), m_eProfile(BT_PROFILE_0) {}
    String m_strAddress;
    EBTProfile m_eProfile;
    TAVREL_INV_FIELDS(m_strAddress, m_eProfile)
};

class CData_Inv_disConnectProfile : public Object {
public:
    CData_Inv_disConnectProfile() : m_strAddress(), m_eProfile(BT_PROFILE_0) {}
    String m_strAddress;
    EBTProfile m_eProfile;
    TAVREL_INV_FIELDS(m_strAddress, m_eProfile)
};

// The address and a deep copy of the profiles.
class CData_Inv_disConnect : public Object {
public:
    CData_Inv_disConnect() : m_strAddress(), m_aryProfiles() {}
    String m_strAddress;
    Array<CData_Profile> m_aryProfiles; // owning
};

// --- answer records ---

// Answer 0 of getHuDeviceInfo and signal 1001: the head unit's device.
class CData_Sig_updateBTHuDeviceInfo : public CBaseData {
public:
    CData_Sig_updateBTHuDeviceInfo() : m_info() {}
    CData_BTDeviceInfo m_info;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_updateBTHuDeviceInfo")
};

// Signal 1002: the state of a remote phone.
class CData_Sig_updateBTOutDeviceInfo : public CBaseData {
public:
    CData_Sig_updateBTOutDeviceInfo()
        : m_strAddress(), m_bSignalAvailable(false), m_uiSignalStrength(0), m_uiBattery(0), m_bSupportCall(false),
          m_bSupportConferenceCall(false), m_aryProfiles()
    {
    }
    String m_strAddress;
    bool m_bSignalAvailable;
    unsigned int m_uiSignalStrength;
    unsigned int m_uiBattery;
    bool m_bSupportCall;
    bool m_bSupportConferenceCall;
    Array<CData_Profile> m_aryProfiles; // owning; not read
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_updateBTOutDeviceInfo")
};

// Answer 6 and signal 1012: the paired devices.
class CData_Rsp_getPairedDeviceList : public CBaseData {
public:
    CData_Rsp_getPairedDeviceList() : m_aryDevices() {}
    Array<CData_BTDeviceInfo> m_aryDevices; // owning
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getPairedDeviceList")
};

// Signal 1010: found devices; append false replaces the search list.
class CData_Sig_searchDeviceUpdate : public CBaseData {
public:
    CData_Sig_searchDeviceUpdate() : m_bAppend(false), m_aryDevices() {}
    bool m_bAppend;
    Array<CData_BTDeviceInfo> m_aryDevices; // owning
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_searchDeviceUpdate")
};

// Signal 1020: the pairing state of a device, with the pairing code to confirm (never logged).
class CData_Sig_pairStatus : public CBaseData {
public:
    CData_Sig_pairStatus()
        : m_eDeviceType(BT_DEVICE_TYPE_OTHER), m_strAddress(), m_strName(), m_strPairingCode(), m_uiPairStatus(0),
          m_uiFinal(1)
    {
    }
    EBTDeviceType m_eDeviceType;
    String m_strAddress;
    String m_strName;
    String m_strPairingCode;
    unsigned int m_uiPairStatus;
    unsigned int m_uiFinal; // not read
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_pairStatus")
};

// Signal 1021: the connection state of one profile.
class CData_Sig_connectProfileStatus : public CBaseData {
public:
    CData_Sig_connectProfileStatus() : m_strAddress(), m_eProfile(BT_PROFILE_0), m_uiStatus(0) {}
    CData_Sig_connectProfileStatus(const String& address, EBTProfile profile, unsigned int status)
        : m_strAddress(address), m_eProfile(profile), m_uiStatus(status)
    {
    }
    String m_strAddress;
    EBTProfile m_eProfile;
    unsigned int m_uiStatus;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_connectProfileStatus")
};

// Answer 17 of getRingtone: the position of the current ringtone.
class CData_Rsp_getRingtone : public CBaseData {
public:
    CData_Rsp_getRingtone() : m_uiPosition(0) {}
    explicit CData_Rsp_getRingtone(unsigned int position) : m_uiPosition(position) {}
    unsigned int m_uiPosition;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getRingtone")
};

} // namespace Tavrel
