// The Bluetooth device records' checks and their requests.
#include "features/connect/bluetoothsetting/CDataBTDevice.h"

#include "features/connect/bluetoothsetting/CAbstSvcBaseBTSetting.h"
#include "features/connect/bluetoothsetting/CLogicBaseBTSetting.h"

namespace Tavrel {

namespace {

// Keeps the state of the remote devices and of the head unit, and turns user actions into service
// requests. An operation first checks the current state, then writes the in-between state, raises
// an event through the logic's single instance (dropped when there is none) and last calls the
// service. The final state isn't set here but comes back through the logic, which writes to the
// same record. Head unit settings differ: the setters change only the local record, and save()
// sends them together.
void raise(unsigned int id, Object* payload)
{
    CLogicBaseBTSetting* logic = CLogicBaseBTSetting::getInstance();
    if (logic != NULL) {
        logic->dispatchEvent(id, payload);
    }
}

} // namespace

CDataBTDevice::CDataBTDevice() : m_info() {}

CDataBTDevice::~CDataBTDevice() {}

// The pointer leads into the device's own list, so writing through it changes the device, even
// from a const method. It must not be kept across syncDviceInfo(), which replaces the list.
CData_Profile* CDataBTDevice::getProfile(EBTProfile profile) const
{
    for (unsigned int i = 0; i < m_info.m_aryProfiles.getCount(); ++i) {
        CData_Profile* record = m_info.m_aryProfiles.getItem(i);
        if (record != NULL && record->m_eProfile == profile) {
            return record;
        }
    }
    return NULL;
}

void CDataBTDevice::acceptPair()
{
    // The code sent back is the one CLogicBaseBTSetting::onSigPairStatus() stored in m_strPinCode
    // with this status. The status stays as it is until the service reports the next one.
    if (m_info.m_iPairStatus == BT_PAIR_STATUS_CONFIRM) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, acceptPair(m_info.m_strAddress, m_info.m_strPinCode, 0));
    }
}

void CDataBTDevice::rejectPair()
{
    if (m_info.m_iPairStatus == BT_PAIR_STATUS_CONFIRM) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, rejectPair(m_info.m_strAddress, m_info.m_strPinCode, 0));
    }
}

void CDataBTDevice::syncDviceInfo(const CData_BTDeviceInfo* info)
{
    // Syncing a device with its own record would clear the profiles before they could be taken
    // over, so that case leaves early.
    if (info == NULL || info == &m_info) {
        return;
    }
    // Pair status and operation state are left out, so a pairing under way survives a list update:
    // a device at pair status 2 is still at 2 afterwards.
    m_info.m_eDeviceType = info->m_eDeviceType;
    m_info.m_bVisibility = info->m_bVisibility;
    m_info.m_uiVisibleTime = info->m_uiVisibleTime;
    m_info.m_strAddress = info->m_strAddress;
    m_info.m_strName = info->m_strName;
    m_info.m_strPinCode = info->m_strPinCode;
    m_info.m_bAutoConnect = info->m_bAutoConnect;
    m_info.m_iDeviceState = info->m_iDeviceState;
    m_info.m_ePairMode = info->m_ePairMode;
    m_info.m_bConnectable = info->m_bConnectable;
    m_info.m_aryProfiles.clear();
    // The records move over: the source is a record the framework frees after its dispatch.
    CData_BTDeviceInfo* source = const_cast<CData_BTDeviceInfo*>(info);
    m_info.m_aryProfiles.addItems(source->m_aryProfiles);
}

// Setting both states before the event lets listeners see the new values, and makes a second call
// return at once. If the service then reports status 4, onSigPairStatus() puts the operation state
// back to 0 and startPair() works again.
void CDataBTOutDevice::startPair()
{
    if (m_info.m_iOperationState != 0 ||
        (m_info.m_iPairStatus != BT_PAIR_STATUS_NONE && m_info.m_iPairStatus != BT_PAIR_STATUS_4)) {
        return;
    }
    m_info.m_iOperationState = 1;
    m_info.m_iPairStatus = BT_PAIR_STATUS_REQUESTED;
    raise(6, this);
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, startPair(m_info.m_strAddress, m_info.m_eDeviceType, 0));
}

// The operation state is not touched here; it returns to 0 when the service reports pair status 0,
// 4 or 6.
void CDataBTOutDevice::stopPair()
{
    if (m_info.m_iPairStatus != BT_PAIR_STATUS_REQUESTED && m_info.m_iPairStatus != BT_PAIR_STATUS_CONFIRM) {
        return;
    }
    m_info.m_iPairStatus = BT_PAIR_STATUS_STOPPING;
    raise(6, this);
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, stopPair(m_info.m_strAddress, 0));
}

// Uses the same in-between status as stopPair(), so a repeated call no longer finds status 6 and
// returns. The request carries copies of the profiles, and the device keeps its own records.
void CDataBTOutDevice::disConnect()
{
    if (m_info.m_iPairStatus != BT_PAIR_STATUS_PAIRED) {
        return;
    }
    m_info.m_iPairStatus = BT_PAIR_STATUS_STOPPING;
    raise(6, this);
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, disConnect(m_info.m_strAddress, m_info.m_aryProfiles, 0));
}

void CDataBTOutDevice::connectProfile(EBTProfile profile)
{
    // A connectable device may connect without being paired first; once connected,
    // onSigConnectProfileStatus() moves it from the searched to the paired list.
    if (m_info.m_iPairStatus != BT_PAIR_STATUS_PAIRED && !m_info.m_bConnectable) {
        return;
    }
    CData_Profile* record = getProfile(profile);
    // A profile at 0 goes to 2, so a second call finds neither 0 nor 4 and sends nothing.
    if (record == NULL || !record->m_bEnabled ||
        (record->m_iProfileStatus != BT_PROFILE_STATUS_DISCONNECTED && record->m_iProfileStatus != BT_PROFILE_STATUS_4)) {
        return;
    }
    record->m_iProfileStatus = BT_PROFILE_STATUS_CONNECTING;
    m_info.m_iOperationState = 2;
    raise(7, this);
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, connectProfile(m_info.m_strAddress, profile, 0));
}

// Unlike connecting, this asks neither for a paired device nor for an enabled profile: one
// disabled while connected can still be disconnected.
void CDataBTOutDevice::disConnectProfile(EBTProfile profile)
{
    CData_Profile* record = getProfile(profile);
    if (record == NULL ||
        (record->m_iProfileStatus != BT_PROFILE_STATUS_5 && record->m_iProfileStatus != BT_PROFILE_STATUS_CONNECTED)) {
        return;
    }
    record->m_iProfileStatus = BT_PROFILE_STATUS_DISCONNECTING;
    raise(7, this);
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, disConnectProfile(m_info.m_strAddress, profile, 0));
}

// Each record passes through the checks of disConnectProfile(). With three different profiles at
// status 6, 0 and 5, two requests go out and the one at 0 is skipped.
void CDataBTOutDevice::disConnectAllProfile()
{
    for (unsigned int i = 0; i < m_info.m_aryProfiles.getCount(); ++i) {
        CData_Profile* record = m_info.m_aryProfiles.getItem(i);
        if (record != NULL) {
            disConnectProfile(record->m_eProfile);
        }
    }
}

// Only status 6 counts as connected. Status 5, which disConnectProfile() also accepts, does not.
bool CDataBTOutDevice::isDeviceConnect() const
{
    for (unsigned int i = 0; i < m_info.m_aryProfiles.getCount(); ++i) {
        CData_Profile* record = m_info.m_aryProfiles.getItem(i);
        if (record != NULL && record->m_iProfileStatus == BT_PROFILE_STATUS_CONNECTED) {
            return true;
        }
    }
    return false;
}

bool CDataBTOutDevice::isDeviceConnectProfile(EBTProfile profile) const
{
    for (unsigned int i = 0; i < m_info.m_aryProfiles.getCount(); ++i) {
        CData_Profile* record = m_info.m_aryProfiles.getItem(i);
        if (record != NULL && record->m_eProfile == profile && record->m_iProfileStatus == BT_PROFILE_STATUS_CONNECTED) {
            return true;
        }
    }
    return false;
}

// The type only picks the class, which is then fixed for the object's life. It is not written to
// the record, so the caller must fill in m_eDeviceType, as syncDviceInfo() does.
CDataBTOutDevice* createOutDevice(EBTDeviceType type)
{
    CDataBTOutDevice* device = NULL;
    if (type == BT_DEVICE_TYPE_PHONE) {
        device = new CDataBTOutPhoneDevice();
    } else {
        device = new CDataBTOutOtherDevice();
    }
    if (device != NULL) {
        device->getInfo().m_iPairStatus = 0;
        device->getInfo().m_iOperationState = 0;
    }
    return device;
}

// State 4 blocks further calls to open() and close() until synced information brings the state to
// 1 or 3.
void CDataBTHuDevice::open()
{
    if (m_info.m_iDeviceState != BT_HU_STATE_CLOSED) {
        return;
    }
    m_info.m_iDeviceState = BT_HU_STATE_OPENING;
    raise(6, NULL);
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, openHuDevice(0));
}

void CDataBTHuDevice::close()
{
    if (m_info.m_iDeviceState != BT_HU_STATE_OPEN) {
        return;
    }
    m_info.m_iDeviceState = BT_HU_STATE_CLOSING;
    raise(6, NULL);
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, closeHuDevice(0));
}

void CDataBTHuDevice::setName(const String& name)
{
    m_info.m_strName = name;
    m_bModified = true;
}

void CDataBTHuDevice::setPairMode(EBTPairMode mode)
{
    m_info.m_ePairMode = mode;
    m_bModified = true;
}

void CDataBTHuDevice::setVisibility(bool visible)
{
    m_info.m_bVisibility = visible;
    m_bModified = true;
}

void CDataBTHuDevice::setPinCode(const String& code)
{
    m_info.m_strPinCode = code;
    m_bModified = true;
}

void CDataBTHuDevice::setAutoConnect(bool autoConnect)
{
    m_info.m_bAutoConnect = autoConnect;
    m_bModified = true;
}

void CDataBTHuDevice::enableProfile(EBTProfile profile, bool enable)
{
    CData_Profile* record = getProfile(profile);
    // Only a real change marks the device as modified, while the plain setters mark it even for an
    // equal value. A profile without a record is ignored.
    if (record != NULL && record->m_bEnabled != enable) {
        record->m_bEnabled = enable;
        m_bModified = true;
    }
}

bool CDataBTHuDevice::isEnableProfile(EBTProfile profile) const
{
    CData_Profile* record = getProfile(profile);
    return record != NULL && record->m_bEnabled;
}

// Several setter calls lead to one request. The proxy copies the settings into a record of its
// own, so m_info stays with the device.
void CDataBTHuDevice::save()
{
    if (!m_bModified) {
        return;
    }
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, setHuDeviceInfo(&m_info, 0));
    raise(0, NULL);
    m_bModified = false;
}

} // namespace Tavrel
