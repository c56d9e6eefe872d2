// The text messages' synchronisation, paging, sending and drafts.
#include "features/connect/bluetoothphone/CSMSManager.h"

#include "features/connect/bluetoothphone/CAbstSvcBaseBTPhone.h"

namespace Tavrel {

namespace {

// Mirrors the phone's messages in a paged list and passes outgoing messages and drafts to the
// phone. Page requests go through askPage(), and answer 52 fills the rows, both only while m_sync
// reports synchronised. Sending and saving drafts share stamped() and do not depend on that state.
// Signals other than the send status go to m_sync.
const tagBTPhoneSyncEvents SYNC_EVENTS = {80, 81, 82, 83, 90};
const tagBTPhoneListEvents LIST_EVENTS = {91, 92, 93};

void askPage(unsigned int start, unsigned int count)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, requestSMS(start, count, 0));
}

// Fills copy with the stamped message; false when there is nothing to send.
bool stamped(CDataSMSItem* item, unsigned int type, unsigned int sendStatus, CData_SMSInfo& copy)
{
    if (item == NULL) {
        return false;
    }
    // The fields below are changed in the copy, so the caller's item keeps its own type, status
    // and time. On false the copy may be partly filled and must not be used.
    copy = item->getSMSInfo();
    if (copy.m_strPhoneNumber.isEmpty() || copy.m_strContent.isEmpty()) {
        return false;
    }
    copy.m_uiSMSType = type;
    copy.m_uiSendStatus = sendStatus;
    copy.m_uiStatus = 1;
    copy.m_sendTime = CTime::getCurrentTime();
    return true;
}

} // namespace

CSMSManager* CSMSManager::createObject()
{
    return new CSMSManager();
}

CSMSManager::CSMSManager() : m_sync(), m_list(), m_pLogic(NULL) {}

CSMSManager::~CSMSManager() {}

void CSMSManager::initialize()
{
    Pattern::addListener(CAbstSvcBaseBTPhone::getInstance(), this);
}

void CSMSManager::unInitialize()
{
    Pattern::removeListener(CAbstSvcBaseBTPhone::getInstance(), this);
}

void CSMSManager::requestSMSCount()
{
    if (m_sync.isSynced()) {
        raiseBTPhoneEvent(m_pLogic, SYNC_EVENTS.count);
    }
}

void CSMSManager::requestSMSs(unsigned int start, unsigned int count)
{
    if (m_sync.isSynced()) {
        m_list.requestPage(m_pLogic, start, count, LIST_EVENTS, askPage);
    }
}

void CSMSManager::resyncSMS()
{
    // A second request during a running synchronisation is dropped, so its rows are not cleared
    // halfway.
    if (m_sync.m_iSyncState == BTPHONE_SYNC_RUNNING) {
        return;
    }
    m_list.clearRows();
    m_list.m_helper.clear();
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, resyncSMS(0));
}

void CSMSManager::sendSMS(CDataSMSItem* item)
{
    CData_SMSInfo copy;
    // Sent messages are stamped 2 and 2, drafts 1 and 0; the rest of the path is the same.
    if (stamped(item, 2, 2, copy)) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, sendSMS(&copy, 0));
    }
}

void CSMSManager::saveDraftSMS(CDataSMSItem* item)
{
    CData_SMSInfo copy;
    if (stamped(item, 1, 0, copy)) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, saveDraftSMS(&copy, 0));
    }
}

void CSMSManager::onDispatchEvent(Object* sender, unsigned int id, Object* data)
{
    if (!Pattern::isSender(sender, CAbstSvcBaseBTPhone::getInstance())) {
        return;
    }
    switch (id) {
    case 52:
        if (m_sync.isSynced() && data != NULL) {
            CData_Rsp_requestSMS* page = static_cast<CData_Rsp_requestSMS*>(data);
            m_list.takePage(m_pLogic, page->m_uiStart, page->m_aryRows, LIST_EVENTS, askPage,
                            [](CDataSMSItem* row, CData_SMSInfo* info) { row->syncSMS(info); });
        }
        break;
    case 1045:
        // Not tied to synchronisation, because a message can be sent before the list has been
        // read.
        if (data != NULL) {
            // The payload is a local string that ends with this block, so a listener that needs
            // the number later must copy it.
            String number(static_cast<CData_Sig_SMSSendStatus*>(data)->m_info.m_strPhoneNumber);
            raiseBTPhoneEvent(m_pLogic, 101, &number);
        }
        break;
    default:
        m_sync.onSignal(m_pLogic, SYNC_EVENTS, 1040, id, data, m_list);
        break;
    }
}

} // namespace Tavrel
