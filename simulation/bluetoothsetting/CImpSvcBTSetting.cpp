// The simulated Bluetooth settings.
#include "simulation/bluetoothsetting/CImpSvcBTSetting.h"

#include "features/connect/bluetoothphone/CAbstSvcBaseBTPhone.h"
#include "features/connect/bluetoothsetting/CAbstSvcBaseBTSetting.h"
#include "features/framework/CData_Sig_serviceAvailable.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Math.h"
#include "platform/framework/config/CLogicParser.h"
#include "simulation/bluetoothphone/CImpSvcBTPhone.h"

namespace Tavrel {

// Plays the head unit's Bluetooth settings without any radio: requests are answered with records
// made up on the spot and sent to the settings proxy, and some go to the phone proxy as well.
// Pairing runs from a confirm status to acceptPair, which checks the code and then connects
// profiles one by one through connectProfile. The phone profile there starts the simulated phone's
// test calls. Two timers report back through onTimer, one for the visibility countdown and one for
// the phone's signal and battery. Connecting waits on the calling thread, so those requests return
// late. m_pHuDevice holds the head unit's state and may be NULL when memory ran out.
TAVREL_IMPSVC_DEFINE(BTSetting)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(BTSetting)

const wchar_t* const CImpSvcBTSetting::SETTINGS_SECTION = L"MIMSEY_BT";
const wchar_t* const CImpSvcBTSetting::PAIRING_CODE_KEY = L"pairing_code";
const wchar_t* const CImpSvcBTSetting::DEFAULT_PAIRING_CODE = L"1234";
const wchar_t* const CImpSvcBTSetting::FOUND_ADDRESS_PREFIX = L"10.0.0.";
const wchar_t* const CImpSvcBTSetting::PAIRED_ADDRESS_PREFIX = L"10.0.1.";
const wchar_t* const CImpSvcBTSetting::REQUEST_ADDRESS = L"10.0.2.1";
const wchar_t* const CImpSvcBTSetting::REQUEST_NAME = L"Sample Phone S1";

namespace {

const wchar_t* const TAG = L"HMIApp";

// Only the paired-device list goes out with response set; the other records are sent as signals.
void sendOnSetting(unsigned int id, Object* record, bool response)
{
    Simulated::send<CAbstSvcBaseBTSetting>(id, record, response);
}

// The phone proxy may be missing (a host without the phone): then nothing goes to it.
void sendOnPhone(unsigned int id, Object* record)
{
    Simulated::send<CAbstSvcBaseBTPhone>(id, record, false);
}

// The simulated phone, when it is the one registered on a phone proxy; NULL otherwise.
CImpSvcBTPhone* simulatedPhone()
{
    CAbstSvcBaseBTPhone* proxy = CAbstSvcBaseBTPhone::getInstance();
    if (proxy == NULL || !CImpSvcBTPhone::isInstance(proxy->getImpService())) {
        return NULL;
    }
    return CImpSvcBTPhone::getInstance();
}

} // namespace

// Availability is announced before the head-unit device is created, so it goes out even when that
// allocation fails. The methods that touch m_pHuDevice therefore check it for NULL.
CImpSvcBTSetting::CImpSvcBTSetting() : m_bAvailable(false), m_pHuDevice(NULL), m_visibilityTimer(), m_phoneSignalTimer()
{
    CData_Sig_serviceAvailable* available = new CData_Sig_serviceAvailable(true);
    if (available != NULL) {
        sendOnSetting(EVENT_ID_SERVICE_AVAILABLE, available, false);
    }
    m_pHuDevice = new CData_BTDeviceInfo();
    if (m_pHuDevice == NULL) {
        CLog::error2(TAG, L"CImpSvcBTSetting::CImpSvcBTSetting: out of memory, no head-unit device");
        return;
    }
    intHuDevice();
}

CImpSvcBTSetting::~CImpSvcBTSetting()
{
    delete m_pHuDevice;
    m_pHuDevice = NULL;
}

// Read afresh on each call, so a changed setting counts from the next status or code check
// onwards. A user item that exists but is empty falls back to the default as well.
String CImpSvcBTSetting::pairingCode()
{
    CLogicParser* settings = CLogicParser::getInstance();
    if (settings->hasUserItem(SETTINGS_SECTION, PAIRING_CODE_KEY)) {
        String code = settings->getUserItemString(SETTINGS_SECTION, PAIRING_CODE_KEY);
        if (!code.isEmpty()) {
            return code;
        }
    }
    return String(DEFAULT_PAIRING_CODE);
}

// Adds the profiles with values 1 to 5. On failure it stops and keeps those already added: if the
// fourth cannot be added, the device is left with 1 to 3. Callers ignore the result and send the
// device with what it has.
bool CImpSvcBTSetting::addStandardProfiles(CData_BTDeviceInfo* info)
{
    for (int p = 1; p <= 5; ++p) {
        CData_Profile* profile = new CData_Profile(true, static_cast<EBTProfile>(p), 0);
        if (profile == NULL || !info->m_aryProfiles.addItem(profile)) {
            // The list has not taken the profile at this point, so it is freed here; deleting NULL
            // does nothing.
            delete profile;
            return false;
        }
    }
    return true;
}

// Puts the head unit into its starting state: closed, invisible and not searching.
void CImpSvcBTSetting::intHuDevice()
{
    if (m_pHuDevice == NULL) {
        return;
    }
    m_pHuDevice->m_eDeviceType = BT_DEVICE_TYPE_OTHER;
    m_pHuDevice->m_bVisibility = false;
    m_pHuDevice->m_uiVisibleTime = 0;
    m_pHuDevice->m_strName = String();
    m_pHuDevice->m_strPinCode = String();
    m_pHuDevice->m_bAutoConnect = false;
    m_pHuDevice->m_iDeviceState = BT_HU_STATE_CLOSED;
    m_pHuDevice->m_ePairMode = BT_PAIR_MODE_DEFAULT;
    m_pHuDevice->m_iPairStatus = 0;
    m_pHuDevice->m_iOperationState = 0;
    m_pHuDevice->m_bSearching = false;
    m_pHuDevice->m_bConnectable = false;
    m_pHuDevice->m_strAddress = String();
    // Cleared before the standard profiles are added, so that a second call does not double them.
    m_pHuDevice->m_aryProfiles.clear();
    addStandardProfiles(m_pHuDevice);
}

void CImpSvcBTSetting::copyDeviceInfo(const CData_BTDeviceInfo* from, CData_BTDeviceInfo* to)
{
    // Copying a device onto itself is turned away because clearing the target's profiles further
    // down would empty the source before they are copied.
    if (from == NULL || to == NULL || from == to) {
        return;
    }
    to->m_eDeviceType = from->m_eDeviceType;
    to->m_bVisibility = from->m_bVisibility;
    to->m_uiVisibleTime = from->m_uiVisibleTime;
    to->m_strAddress = from->m_strAddress;
    to->m_strName = from->m_strName;
    to->m_strPinCode = from->m_strPinCode;
    to->m_bAutoConnect = from->m_bAutoConnect;
    to->m_iDeviceState = from->m_iDeviceState;
    to->m_ePairMode = from->m_ePairMode;
    to->m_iPairStatus = from->m_iPairStatus;
    to->m_iOperationState = from->m_iOperationState;
    to->m_bSearching = from->m_bSearching;
    to->m_bConnectable = from->m_bConnectable;
    to->m_aryProfiles.clear();
    copyProfiles(from->m_aryProfiles, to->m_aryProfiles);
}

// Sends a snapshot as signal 1001. The record gets its own copy because m_pHuDevice stays with the
// service and keeps changing. Without a head-unit device copyDeviceInfo does nothing, and the
// record goes out as constructed.
void CImpSvcBTSetting::notifyUpdateBTHuDeviceInfo()
{
    CData_Sig_updateBTHuDeviceInfo* record = new CData_Sig_updateBTHuDeviceInfo();
    if (record == NULL) {
        CLog::error2(TAG, L"CImpSvcBTSetting::notifyUpdateBTHuDeviceInfo: out of memory, not sent");
        return;
    }
    copyDeviceInfo(m_pHuDevice, &record->m_info);
    sendOnSetting(1001, record, false);
}

// Each pairing status carries the current pairing code, whatever the status is. The failure log
// names only the status, which keeps the code out of the log.
void CImpSvcBTSetting::sendPairStatus(EBTDeviceType type, const String& address, const String& name,
                                      unsigned int status)
{
    CData_Sig_pairStatus* record = new CData_Sig_pairStatus();
    if (record == NULL) {
        CLog::error2(TAG, L"CImpSvcBTSetting::sendPairStatus: out of memory, status %u not sent", status);
        return;
    }
    record->m_eDeviceType = type;
    record->m_strAddress = address;
    record->m_strName = name;
    record->m_strPairingCode = pairingCode();
    record->m_uiPairStatus = status;
    record->m_uiFinal = 1;
    sendOnSetting(1020, record, false);
}

void CImpSvcBTSetting::sendProfileStatus(const String& address, EBTProfile profile, unsigned int status)
{
    CData_Sig_connectProfileStatus* record = new CData_Sig_connectProfileStatus(address, profile, status);
    if (record == NULL) {
        CLog::error2(TAG, L"CImpSvcBTSetting::sendProfileStatus: out of memory, status %u not sent", status);
        return;
    }
    sendOnSetting(1021, record, false);
}

// For an id that newCountRecord does not know it returns NULL, and then nothing is sent; the ids
// used here are 1012, 1022, 1032 and 1042.
void CImpSvcBTSetting::sendSyncComplete(unsigned int id, unsigned int count)
{
    CData_BTPhoneCount* record = CImpSvcBTPhone::newCountRecord(id, count);
    if (record != NULL) {
        sendOnPhone(id, record);
    }
}

// The data travels in signal 1001, sent before this returns; the return value only hands the
// caller's id back.
unsigned int CImpSvcBTSetting::getHuDeviceInfo(unsigned int callerId)
{
    notifyUpdateBTHuDeviceInfo();
    return callerId;
}

// Only the visibility flag of info is read; its other fields are not taken over into m_pHuDevice.
// Becoming visible makes the sample phone ask to pair at once and starts the countdown of the
// visible time. The result is 0 on each path, not the caller's id.
unsigned int CImpSvcBTSetting::setHuDeviceInfo(CData_BTDeviceInfo* info, unsigned int)
{
    if (info == NULL || !info->m_bVisibility) {
        return 0;
    }
    sendPairStatus(BT_DEVICE_TYPE_PHONE, REQUEST_ADDRESS, REQUEST_NAME, BT_PAIR_STATUS_CONFIRM);
    // A countdown still running is stopped first, so that the new one starts from the full time.
    if (m_visibilityTimer.isRunning()) {
        m_visibilityTimer.stop();
    }
    m_visibilityTimer.setListener(this);
    m_visibilityTimer.setDelay(1000);
    // 180 ticks of 1000 ms give three minutes of visibility, with one device update per tick.
    m_visibilityTimer.setRepeatCount(VISIBLE_TICKS);
    m_visibilityTimer.start();
    return 0;
}

unsigned int CImpSvcBTSetting::openHuDevice(unsigned int callerId)
{
    if (m_pHuDevice != NULL) {
        m_pHuDevice->m_iDeviceState = BT_HU_STATE_OPEN;
    }
    notifyUpdateBTHuDeviceInfo();
    return callerId;
}

unsigned int CImpSvcBTSetting::closeHuDevice(unsigned int callerId)
{
    if (m_pHuDevice != NULL) {
        m_pHuDevice->m_iDeviceState = BT_HU_STATE_CLOSED;
    }
    notifyUpdateBTHuDeviceInfo();
    return callerId;
}

// The whole search happens inside this call: up to five signals 1010 with one device each, then
// 1011 to end it. A device that cannot be allocated is skipped, and the end signal still goes out.
unsigned int CImpSvcBTSetting::startSearchDevice(unsigned int callerId)
{
    for (unsigned int i = 0; i < 5; ++i) {
        CData_Sig_searchDeviceUpdate* record = new CData_Sig_searchDeviceUpdate();
        // The device is only created when the record exists, so a NULL device covers both failures
        // and the test below never touches a missing record.
        CData_BTDeviceInfo* device = record != NULL ? new CData_BTDeviceInfo() : NULL;
        if (device == NULL || !record->m_aryDevices.addItem(device)) {
            // Both are freed separately because the record has not taken the device.
            delete device;
            delete record;
            CLog::error2(TAG, L"CImpSvcBTSetting::startSearchDevice: out of memory, device %u not sent", i);
            continue;
        }
        addStandardProfiles(device);
        // Each record holds a single device, so append tells the receiver to add it to those
        // already found.
        record->m_bAppend = true;
        device->m_eDeviceType = BT_DEVICE_TYPE_PHONE;
        device->m_bVisibility = true;
        device->m_strAddress = String::format(L"%ls%u", FOUND_ADDRESS_PREFIX, i);
        device->m_strName = String::format(L"BT_OUT_NEW_%d", static_cast<int>(i));
        device->m_bConnectable = false;
        sendOnSetting(1010, record, false);
    }
    sendOnSetting(1011, NULL, false);
    return callerId;
}

// There is nothing to cancel, since startSearchDevice has sent its results before it returns; this
// repeats the end signal.
unsigned int CImpSvcBTSetting::stopSearchDevice(unsigned int callerId)
{
    sendOnSetting(1011, NULL, false);
    return callerId;
}

// The paired devices arrive with the connectable flag clear, so the logic marks them paired.
unsigned int CImpSvcBTSetting::getPairedDeviceList(unsigned int callerId)
{
    CData_Rsp_getPairedDeviceList* record = new CData_Rsp_getPairedDeviceList();
    if (record == NULL) {
        CLog::error2(TAG, L"CImpSvcBTSetting::getPairedDeviceList: out of memory, not sent");
        return callerId;
    }
    for (unsigned int i = 0; i < 3; ++i) {
        CData_BTDeviceInfo* device = new CData_BTDeviceInfo();
        if (device == NULL || !record->m_aryDevices.addItem(device)) {
            delete device;
            // A failed allocation ends the list early, and the devices added so far are still
            // sent.
            break;
        }
        addStandardProfiles(device);
        device->m_eDeviceType = BT_DEVICE_TYPE_PHONE;
        device->m_bVisibility = true;
        device->m_strAddress = String::format(L"%ls%u", PAIRED_ADDRESS_PREFIX, i);
        device->m_strName = String::format(L"BT_OUT%d", static_cast<int>(i));
        device->m_bConnectable = false;
    }
    // Id 6 is sent as a response, and one record carries the complete list.
    sendOnSetting(6, record, true);
    return callerId;
}

// Only asks for confirmation. The status carries the pairing code, and acceptPair has to be called
// with that same code for the pairing to go on.
unsigned int CImpSvcBTSetting::startPair(const String& address, EBTDeviceType, unsigned int callerId)
{
    sendPairStatus(BT_DEVICE_TYPE_OTHER, address, String(), BT_PAIR_STATUS_CONFIRM);
    return callerId;
}

// With a wrong code no status is sent, and the caller just gets its id back. With the right one
// the paired status goes out before the profiles connect.
unsigned int CImpSvcBTSetting::acceptPair(const String& address, const String& code, unsigned int callerId)
{
    if (code != pairingCode()) {
        return callerId;
    }
    String device(address); // the argument belongs to the framework's record
    sendPairStatus(BT_DEVICE_TYPE_OTHER, device, String(), BT_PAIR_STATUS_PAIRED);
    // Profile values 0 to 4 are connected in turn, each with at least a one-second wait, so this
    // blocks for five seconds or more; the phone profile alone adds over 30.
    for (int p = 0; p <= 4; ++p) {
        connectProfile(device, static_cast<EBTProfile>(p), callerId);
    }
    return callerId;
}

// A rejection counts only with the right code; otherwise no status is sent.
unsigned int CImpSvcBTSetting::rejectPair(const String& address, const String& code, unsigned int callerId)
{
    if (code == pairingCode()) {
        sendPairStatus(BT_DEVICE_TYPE_OTHER, address, String(), BT_PAIR_STATUS_NONE);
    }
    return callerId;
}

unsigned int CImpSvcBTSetting::stopPair(const String& address, unsigned int callerId)
{
    sendPairStatus(BT_DEVICE_TYPE_OTHER, address, String(), BT_PAIR_STATUS_PAIRED);
    return callerId;
}

// Reports the profiles first and the lost pairing last. An empty list still sends the final pair
// status, and NULL entries are skipped.
unsigned int CImpSvcBTSetting::disConnect(const String& address, const Array<CData_Profile>& profiles,
                                          unsigned int callerId)
{
    String device(address);
    for (unsigned int i = 0; i < profiles.getCount(); ++i) {
        const CData_Profile* profile = profiles.getItem(i);
        if (profile != NULL) {
            disConnectProfile(device, profile->m_eProfile, callerId);
        }
    }
    sendPairStatus(BT_DEVICE_TYPE_OTHER, device, String(), BT_PAIR_STATUS_NONE);
    return callerId;
}

// Reports the profile's status after a second and, for the phone and message profiles, plays the
// synchronisation on the phone proxy too. It blocks throughout, for the phone profile about 33 s
// when the simulated phone is present.
unsigned int CImpSvcBTSetting::connectProfile(const String& address, EBTProfile profile, unsigned int callerId)
{
    String device(address);
    waitSleep(1);
    // Profile 0 plays a connection that does not come about: status 4, then disconnected.
    if (profile == BT_PROFILE_0) {
        sendProfileStatus(device, profile, BT_PROFILE_STATUS_4);
        sendProfileStatus(device, profile, BT_PROFILE_STATUS_DISCONNECTED);
        return callerId;
    }
    sendProfileStatus(device, profile, BT_PROFILE_STATUS_CONNECTED);
    if (profile == BT_PROFILE_PHONE) {
        sendOnPhone(1020, NULL);
        sendOnPhone(1010, NULL);
        // The two seconds stand for the time a synchronisation takes; the completion signals with
        // their counts follow only afterwards.
        waitSleep(2);
        sendSyncComplete(1022, 1000);
        sendSyncComplete(1012, 1000);
        sendSyncComplete(1032, 1000);
        sendPhoneSingal();
        CImpSvcBTPhone* phone = simulatedPhone();
        if (phone != NULL) {
            // The order matters: this only starts a 15 s countdown, while the conference call
            // blocks for about 30 s. The other way round, the countdown would begin only after the
            // conference had ended.
            phone->startTestFirstIncomingCall();
            phone->startTestConferenceCall();
        }
    } else if (profile == BT_PROFILE_MESSAGE) {
        sendOnPhone(1040, NULL);
        waitSleep(2);
        sendSyncComplete(1042, 1000);
    }
    return callerId;
}

// The message profile reports status 5 and then connected again, so it plays a disconnection that
// does not succeed; other profiles report disconnected directly.
unsigned int CImpSvcBTSetting::disConnectProfile(const String& address, EBTProfile profile, unsigned int callerId)
{
    if (profile == BT_PROFILE_MESSAGE) {
        sendProfileStatus(address, profile, BT_PROFILE_STATUS_5);
        sendProfileStatus(address, profile, BT_PROFILE_STATUS_CONNECTED);
    } else {
        sendProfileStatus(address, profile, BT_PROFILE_STATUS_DISCONNECTED);
    }
    return callerId;
}

// Sends nothing and changes nothing: getPairedDeviceList builds the same three devices on each
// request.
unsigned int CImpSvcBTSetting::removeDevice(const String&, unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcBTSetting::removeAllDevice(unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcBTSetting::setRingtone(unsigned int, unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcBTSetting::getRingtone(unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcBTSetting::startPlayRingtone(unsigned int, unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcBTSetting::stopPlayRingtone(unsigned int callerId)
{
    return callerId;
}

// Starts 20 reports at 2000 ms intervals, about 40 s in all; onTimer builds each one.
void CImpSvcBTSetting::sendPhoneSingal()
{
    m_phoneSignalTimer.setListener(this);
    m_phoneSignalTimer.setDelay(2000);
    m_phoneSignalTimer.setRepeatCount(PHONE_SIGNAL_TICKS);
    m_phoneSignalTimer.start();
}

// Both timers share this listener and are told apart by their address.
void CImpSvcBTSetting::onTimer(const CTimer* timer, unsigned int tick)
{
    if (timer == &m_phoneSignalTimer) {
        CData_Sig_updateBTOutDeviceInfo* record = new CData_Sig_updateBTOutDeviceInfo();
        if (record == NULL) {
            return;
        }
        record->m_strAddress = String::format(L"%ls%u", PAIRED_ADDRESS_PREFIX, 1u);
        record->m_bSignalAvailable = true;
        record->m_uiSignalStrength = static_cast<unsigned int>(Math::random(0, 31));
        record->m_uiBattery = static_cast<unsigned int>(Math::random(0, 100));
        record->m_bSupportCall = true;
        record->m_bSupportConferenceCall = true;
        sendOnSetting(1002, record, false);
    } else if (timer == &m_visibilityTimer && m_pHuDevice != NULL) {
        // At tick 30 this leaves 150 seconds. The subtraction is unsigned, so tick must not pass
        // VISIBLE_TICKS; the repeat count set in setHuDeviceInfo keeps to the same constant.
        m_pHuDevice->m_uiVisibleTime = VISIBLE_TICKS - tick;
        notifyUpdateBTHuDeviceInfo();
    }
}

// Nothing is left to do at the end, as both timers do their work tick by tick.
void CImpSvcBTSetting::onTimerComplete(const CTimer*) {}

void CImpSvcBTSetting::waitSleep(int seconds)
{
    Simulated::waitSleep(seconds);
}

} // namespace Tavrel
