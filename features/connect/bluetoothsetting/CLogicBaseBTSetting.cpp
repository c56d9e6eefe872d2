// The Bluetooth settings logic.
#include "features/connect/bluetoothsetting/CLogicBaseBTSetting.h"

namespace Tavrel {

// Holds the head unit device and two lists of remote devices, paired and searched, and keeps them
// in step with the service. Requests go out through the proxy; answers and signals come back to
// the on... handlers, which update the lists and then raise an event so that listeners read the
// new state. Devices are matched by address, and a searched device moves to the paired list when
// one of its profiles connects. Device pointers are good only until the next list update, since
// handlers clear and rebuild the lists. initialize() must run first, as it registers the listeners
// that the answers need.
TAVREL_DEFINE_LOGIC_NAME(BTSetting)

CLogicBaseBTSetting* CLogicBaseBTSetting::s_pInstance = NULL;

CLogicBaseBTSetting* CLogicBaseBTSetting::createObject()
{
    return new CLogicBaseBTSetting();
}

CLogicBaseBTSetting* CLogicBaseBTSetting::getInstance()
{
    return s_pInstance;
}

CLogicBaseBTSetting::CLogicBaseBTSetting()
    : CBaseLogic(), m_huDevice(), m_headDevice(), m_aryPairedDevices(), m_arySearchedDevices(), m_ringtoneManager(),
      m_bReady(false)
{
    m_huDevice.getInfo().m_iPairStatus = 0;
    m_huDevice.getInfo().m_iOperationState = 0;
    m_huDevice.setSearching(false);
    // The device classes reach the logic through this pointer to raise their events. It is NULL
    // before construction and after destruction, and they check for that.
    s_pInstance = this;
}

CLogicBaseBTSetting::~CLogicBaseBTSetting()
{
    s_pInstance = NULL;
}

void CLogicBaseBTSetting::onDispatchEvent(Object* sender, unsigned int eventId, Object* record)
{
    TAVREL_EVENTS_BTSetting(TAVREL_LOGIC_ROUTE_, BTSetting)
    CBaseLogic::onDispatchEvent(sender, eventId, record);
}

// The ringtone manager hears the proxy too (its answer 17), for as long as the logic does.
bool CLogicBaseBTSetting::initialize()
{
    if (!CBaseLogic::initialize()) {
        return false;
    }
    // Both listeners are registered before the first requests go out, so no answer to initData()
    // can arrive unheard.
    Pattern::addListener(CAbstSvcBaseBTSetting::getInstance(), this);
    Pattern::addListener(CAbstSvcBaseBTSetting::getInstance(), &m_ringtoneManager);
    // If the service isn't up yet, nothing is requested now; onServiceAvailable() calls initData()
    // once it reports itself available.
    if (TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, isAvailable())) {
        initData();
    }
    return true;
}

// Listeners are taken off before the base class shuts down, in the reverse order of initialize().
void CLogicBaseBTSetting::unInitialize()
{
    Pattern::removeListener(CAbstSvcBaseBTSetting::getInstance(), &m_ringtoneManager);
    Pattern::removeListener(CAbstSvcBaseBTSetting::getInstance(), this);
    CBaseLogic::unInitialize();
}

// Turns true with the first head unit information, whether it came as an answer or as a signal.
bool CLogicBaseBTSetting::isReady()
{
    return m_bReady;
}

void CLogicBaseBTSetting::loadLogicConfig(CINIParser* ini)
{
    m_ringtoneManager.loadLogicConfig(ini);
}

// The service's paired list is the source of truth: nothing is kept between runs.
void CLogicBaseBTSetting::loadLogicData(CSXMLElement*) {}

void CLogicBaseBTSetting::saveLogicData(CSXMLElement*) {}

void CLogicBaseBTSetting::outputLogicLogData(CSXMLElement*) {}

// Also runs each time the service reports itself available, so a restarted service is asked for
// everything again. The results arrive later in the handlers.
void CLogicBaseBTSetting::initData()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, getHuDeviceInfo(0));
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, getPairedDeviceList(0));
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, getRingtone(0));
}

unsigned int CLogicBaseBTSetting::getOutDeviceSize(bool paired) const
{
    return list(paired).getCount();
}

CDataBTOutDevice* CLogicBaseBTSetting::getOutDeviceByIndex(unsigned int index, bool paired) const
{
    return list(paired).getItem(index);
}

// An empty address matches nothing, even a device whose own address is still empty. The list keeps
// the device, so the caller must not delete it.
CDataBTOutDevice* CLogicBaseBTSetting::getOutDeviceByAddress(const String& address, bool paired) const
{
    if (address.isEmpty()) {
        return NULL;
    }
    const Array<CDataBTOutDevice>& devices = list(paired);
    for (unsigned int i = 0; i < devices.getCount(); ++i) {
        CDataBTOutDevice* device = devices.getItem(i);
        if (device != NULL && device->getAddress() == address) {
            return device;
        }
    }
    return NULL;
}

unsigned int CLogicBaseBTSetting::getConnectedDeviceSize() const
{
    unsigned int count = 0;
    for (unsigned int i = 0; i < m_aryPairedDevices.getCount(); ++i) {
        CDataBTOutDevice* device = m_aryPairedDevices.getItem(i);
        if (device != NULL && device->isDeviceConnect()) {
            ++count;
        }
    }
    return count;
}

// The index counts connected devices only. With A not connected and B and C connected, index 0
// gives B, 1 gives C and 2 gives NULL; getConnectedDeviceSize() returns 2 for the same list.
CDataBTOutDevice* CLogicBaseBTSetting::getConnectedDeviceByIndex(unsigned int index) const
{
    unsigned int seen = 0;
    for (unsigned int i = 0; i < m_aryPairedDevices.getCount(); ++i) {
        CDataBTOutDevice* device = m_aryPairedDevices.getItem(i);
        if (device != NULL && device->isDeviceConnect()) {
            if (seen == index) {
                return device;
            }
            ++seen;
        }
    }
    return NULL;
}

bool CLogicBaseBTSetting::isPhoneDeviceConnect() const
{
    for (unsigned int i = 0; i < m_aryPairedDevices.getCount(); ++i) {
        CDataBTOutDevice* device = m_aryPairedDevices.getItem(i);
        // The type comes from the synced record and not from the object's class, so this follows
        // the service's latest report.
        if (device != NULL && device->getDeviceType() == BT_DEVICE_TYPE_PHONE && device->isDeviceConnect()) {
            return true;
        }
    }
    return false;
}

bool CLogicBaseBTSetting::isConnectProfile(EBTProfile profile) const
{
    for (unsigned int i = 0; i < m_aryPairedDevices.getCount(); ++i) {
        CDataBTOutDevice* device = m_aryPairedDevices.getItem(i);
        if (device != NULL && device->isDeviceConnectProfile(profile)) {
            return true;
        }
    }
    return false;
}

void CLogicBaseBTSetting::removeOutDeviceByIndex(unsigned int index)
{
    CDataBTOutDevice* device = m_aryPairedDevices.getItem(index);
    if (device == NULL) {
        return;
    }
    // The request has to come before the deletion, because the address is read from the device
    // itself.
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, removeDevice(device->getAddress(), 0));
    m_aryPairedDevices.deleteItem(index);
    dispatchEvent(5, NULL);
}

// The request is sent and event 5 raised even when no paired device has this address, so the
// service can still drop a device unknown here.
void CLogicBaseBTSetting::removeOutDeviceByAddress(const String& address)
{
    if (address.isEmpty()) {
        return;
    }
    String copy(address); // the caller's text may belong to the device deleted below
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, removeDevice(copy, 0));
    CDataBTOutDevice* device = getOutDeviceByAddress(copy, true);
    if (device != NULL) {
        m_aryPairedDevices.deleteItem(device);
    }
    dispatchEvent(5, NULL);
}

// The pointer is dead once this returns. Callers holding only an address can use
// removeOutDeviceByAddress().
void CLogicBaseBTSetting::removeOutDevice(CDataBTOutDevice* device)
{
    if (device == NULL) {
        return;
    }
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, removeDevice(device->getAddress(), 0));
    m_aryPairedDevices.deleteItem(device);
    dispatchEvent(5, NULL);
}

// Devices stay in the local list here; the next paired list from the service replaces it through
// onPairedDeviceList().
void CLogicBaseBTSetting::removeAllPairedDevcies()
{
    dispatchEvent(20, NULL);
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, removeAllDevice(0));
}

// Works only while the head unit is open. Old results go first, and event 11 tells listeners so
// before the new search begins.
void CLogicBaseBTSetting::startSearchOutDevice()
{
    if (m_huDevice.getDeviceState() != BT_HU_STATE_OPEN) {
        return;
    }
    m_arySearchedDevices.clear();
    dispatchEvent(11, NULL);
    // A search already running is stopped at the service and started afresh. No event 12 is raised
    // for it, so listeners don't see the search end in between.
    if (m_huDevice.isSearching()) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, stopSearchDevice(0));
    }
    m_huDevice.setSearching(true);
    dispatchEvent(10, NULL);
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, startSearchDevice(0));
}

// The searching flag is cleared before event 12, so a listener that calls this again gets no
// further than the check.
void CLogicBaseBTSetting::stopSearchOutDevice()
{
    if (m_huDevice.getDeviceState() != BT_HU_STATE_OPEN || !m_huDevice.isSearching()) {
        return;
    }
    m_huDevice.setSearching(false);
    dispatchEvent(12, NULL);
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTSetting, stopSearchDevice(0));
}

// Adds unknown devices and updates known ones, but removes none; callers that want a fresh list
// clear it first. Two entries with the same address end up as one device holding the later values.
// The profile records are taken out of infos.
void CLogicBaseBTSetting::syncBTOutDeviceList(Array<CData_BTDeviceInfo>* infos, bool paired)
{
    if (infos == NULL) {
        return;
    }
    for (unsigned int i = 0; i < infos->getCount(); ++i) {
        CData_BTDeviceInfo* info = infos->getItem(i);
        if (info == NULL) {
            continue;
        }
        CDataBTOutDevice* device = getOutDeviceByAddress(info->m_strAddress, paired);
        if (device == NULL) {
            device = createOutDevice(info->m_eDeviceType);
            // When the list can't take the device, it still belongs to this method and is deleted.
            // The rest of the entries are then skipped, while those already synced stay.
            if (device == NULL || !list(paired).addItem(device)) {
                delete device;
                return;
            }
        }
        device->syncDviceInfo(info);
        // syncDviceInfo() leaves the pair status alone, so it is set here. A connectable entry
        // keeps its old status, 0 if the device is new, and connectProfile() accepts it through
        // m_bConnectable instead.
        if (paired && !info->m_bConnectable) {
            device->getInfo().m_iPairStatus = BT_PAIR_STATUS_PAIRED;
        }
    }
}

void CLogicBaseBTSetting::onServiceAvailable(CData_Sig_serviceAvailable* record)
{
    if (record != NULL && record->m_bAvailable) {
        initData();
    }
}

// The record must not be NULL; both callers check that first. Its profile records move to
// m_huDevice, so the record has none left afterwards.
void CLogicBaseBTSetting::onHuDeviceInfo(CData_Sig_updateBTHuDeviceInfo* record)
{
    m_bReady = true;
    m_huDevice.syncDviceInfo(&record->m_info);
    dispatchEvent(0, NULL);
}

void CLogicBaseBTSetting::onRspHuDeviceInfo(CData_Sig_updateBTHuDeviceInfo* record)
{
    if (record == NULL) {
        return;
    }
    onHuDeviceInfo(record);
    // A closed head unit (state 1) keeps no remote devices. This is tested after the sync, so it
    // looks at the state just reported; the signal handler below does not clear the lists.
    if (m_huDevice.getDeviceState() == BT_HU_STATE_CLOSED) {
        m_aryPairedDevices.clear();
        m_arySearchedDevices.clear();
    }
}

void CLogicBaseBTSetting::onSigHuDeviceInfo(CData_Sig_updateBTHuDeviceInfo* record)
{
    if (record != NULL) {
        onHuDeviceInfo(record);
    }
}

// The list is rebuilt from nothing, so all earlier pointers to paired devices become invalid.
// Phones also start again with signal and battery at 0 until onSigOutDeviceInfo() reports them.
void CLogicBaseBTSetting::onPairedDeviceList(CData_Rsp_getPairedDeviceList* record)
{
    if (record == NULL) {
        return;
    }
    m_aryPairedDevices.clear();
    syncBTOutDeviceList(&record->m_aryDevices, true);
    dispatchEvent(5, NULL);
}

void CLogicBaseBTSetting::onSigPairedDeviceList(CData_Rsp_getPairedDeviceList* record)
{
    onPairedDeviceList(record);
}

void CLogicBaseBTSetting::onSigOutDeviceInfo(CData_Sig_updateBTOutDeviceInfo* record)
{
    if (record == NULL) {
        return;
    }
    CDataBTOutDevice* device = getOutDeviceByAddress(record->m_strAddress, true);
    // Only the paired list is searched. Reports for unknown addresses or for other kinds of device
    // are dropped without an event.
    if (device == NULL || device->getDeviceType() != BT_DEVICE_TYPE_PHONE) {
        return;
    }
    // The type in the record can change with a sync while the object's class can't: a device made
    // as another kind may later report type 1. The cast tests the real class.
    CDataBTOutPhoneDevice* phone = dynamic_cast<CDataBTOutPhoneDevice*>(device);
    if (phone == NULL) {
        return; // a device made as another kind keeps no phone state
    }
    phone->syncSignalAvailable(record->m_bSignalAvailable);
    phone->syncSignalStrength(record->m_uiSignalStrength);
    phone->syncBattery(record->m_uiBattery);
    phone->syncSupportCall(record->m_bSupportCall);
    phone->syncSupportConferenceCall(record->m_bSupportConferenceCall);
    dispatchEvent(1, phone);
}

void CLogicBaseBTSetting::onSigSearchDeviceUpdate(CData_Sig_searchDeviceUpdate* record)
{
    if (record == NULL) {
        return;
    }
    // With m_bAppend set, a batch adds to the results so far; without it, the batch replaces them.
    // A first batch of 3 and an appended one of 2 new addresses give 5 devices.
    if (!record->m_bAppend) {
        m_arySearchedDevices.clear();
    }
    syncBTOutDeviceList(&record->m_aryDevices, false);
    dispatchEvent(11, NULL);
}

// Here the search ended at the service, so unlike stopSearchOutDevice() no stop request is sent.
void CLogicBaseBTSetting::onSigSearchComplete(Object*)
{
    m_huDevice.setSearching(false);
    dispatchEvent(12, NULL);
}

// A device that neither list holds is made for the event only, and deleted after it.
void CLogicBaseBTSetting::onSigPairStatus(CData_Sig_pairStatus* record)
{
    if (record == NULL) {
        return;
    }
    // Searched devices are tried first, then paired ones, so an address in both lists updates the
    // searched entry.
    CDataBTOutDevice* device = getOutDeviceByAddress(record->m_strAddress, false);
    if (device == NULL) {
        device = getOutDeviceByAddress(record->m_strAddress, true);
    }
    CDataBTOutDevice* transient = NULL;
    if (device == NULL) {
        // For an unknown address only two statuses are worth an event: a code to confirm (3) and
        // status 4. The others are ignored.
        if (record->m_uiPairStatus != BT_PAIR_STATUS_CONFIRM && record->m_uiPairStatus != BT_PAIR_STATUS_4) {
            return;
        }
        transient = createOutDevice(record->m_eDeviceType);
        if (transient == NULL) {
            return;
        }
        // createOutDevice() leaves the record's type unset, so it is filled in here along with the
        // address and name that listeners may read.
        transient->getInfo().m_eDeviceType = record->m_eDeviceType;
        transient->getInfo().m_strAddress = record->m_strAddress;
        transient->getInfo().m_strName = record->m_strName;
        device = transient;
    }
    switch (record->m_uiPairStatus) {
    case BT_PAIR_STATUS_NONE:
    case BT_PAIR_STATUS_4:
    case BT_PAIR_STATUS_PAIRED:
        // Pairing has come to an end, well or not, so startPair() is no longer held back by the
        // operation state.
        device->getInfo().m_iOperationState = 0;
        break;
    case BT_PAIR_STATUS_BEGIN:
        // Does nothing when no search is running; otherwise listeners get event 12 before event 6.
        stopSearchOutDevice();
        break;
    case BT_PAIR_STATUS_CONFIRM:
        // acceptPair() and rejectPair() send this code back, so it has to be stored before event 6
        // invites an answer.
        device->getInfo().m_strPinCode = record->m_strPairingCode;
        break;
    default:
        break;
    }
    device->getInfo().m_iPairStatus = static_cast<int>(record->m_uiPairStatus);
    dispatchEvent(6, device);
    // Listeners must not keep the pointer from event 6, since it may be this short-lived device.
    // For a listed device transient is NULL and the delete does nothing.
    delete transient;
}

// The device must not be NULL. A profile the device didn't list is added as enabled, so a status
// for it isn't lost; if the list can't take the new record, it is deleted and the status dropped.
void CLogicBaseBTSetting::setProfileStatus(CDataBTOutDevice* device, EBTProfile profile, int status)
{
    CData_Profile* record = device->getProfile(profile);
    if (record != NULL) {
        record->m_iProfileStatus = status;
        return;
    }
    record = new CData_Profile(true, profile, status);
    if (record != NULL && !device->getInfo().m_aryProfiles.addItem(record)) {
        delete record;
    }
}

void CLogicBaseBTSetting::onSigConnectProfileStatus(CData_Sig_connectProfileStatus* record)
{
    if (record == NULL) {
        return;
    }
    String address(record->m_strAddress);
    int status = static_cast<int>(record->m_uiStatus);
    CDataBTOutDevice* paired = getOutDeviceByAddress(address, true);
    if (paired != NULL) {
        setProfileStatus(paired, record->m_eProfile, status);
        // A connected profile proves the pairing, so the device counts as paired even if no pair
        // status was reported.
        if (status == BT_PROFILE_STATUS_CONNECTED) {
            paired->getInfo().m_iPairStatus = BT_PAIR_STATUS_PAIRED;
        }
        dispatchEvent(5, NULL);
    }
    CDataBTOutDevice* found = getOutDeviceByAddress(address, false);
    if (found != NULL) {
        // The same address is in both lists: the paired device is kept and the searched one
        // deleted, so that each device appears once.
        if (paired != NULL) {
            m_arySearchedDevices.deleteItem(found);
            dispatchEvent(11, NULL);
        } else {
            setProfileStatus(found, record->m_eProfile, status);
            // Adding comes before popping, so if the paired list can't take the device it stays
            // among the searched ones. For a searched device reaching status 6 the events are 11,
            // 5 and then 7.
            if (status == BT_PROFILE_STATUS_CONNECTED && m_aryPairedDevices.addItem(found)) {
                m_arySearchedDevices.popItem(found);
                dispatchEvent(11, NULL);
                dispatchEvent(5, NULL);
            }
        }
    }
    // The lookup is repeated because the device may have changed lists or been deleted above.
    // Event 7 comes last, when both lists are settled, and is left out for an unknown address.
    CDataBTOutDevice* device = getOutDeviceByAddress(address, true);
    if (device == NULL) {
        device = getOutDeviceByAddress(address, false);
    }
    if (device != NULL) {
        dispatchEvent(7, device);
    }
}

} // namespace Tavrel
