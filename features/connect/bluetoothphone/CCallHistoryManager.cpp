// The call history's synchronisation and paging.
#include "features/connect/bluetoothphone/CCallHistoryManager.h"

#include "features/connect/bluetoothphone/CAbstSvcBaseBTPhone.h"

namespace Tavrel {

namespace {

// Keeps a paged local copy of the phone's call history and answers callers through events. Page
// requests go to m_list, which is given askPage to fetch rows from the service; replies return
// through onDispatchEvent and are merged into the rows. m_sync is the gate: while it is not
// synced, requests and arriving pages are dropped silently. Replies reach the manager only after
// initialize has hooked it to the proxy.
const tagBTPhoneSyncEvents SYNC_EVENTS = {10, 11, 12, 13, 20};
const tagBTPhoneListEvents LIST_EVENTS = {21, 22, 23};

void askPage(unsigned int start, unsigned int count)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, requestCallHistory(start, count, 0));
}

} // namespace

void CDataCallRecord::syncCallInfo(const CData_CallInfo* info)
{
    if (info == NULL || info == &m_info) {
        return;
    }
    // The whole-record assignment also overwrites the status, so it is saved first and put back: a
    // record marked ENDED that receives ACTIVE stays ENDED.
    EBTPhoneCallStatus status = m_info.m_eCallStatus;
    m_info = *info;
    m_info.m_eCallStatus = status;
}

void CDataCallRecord::setCallInfo(const CDataCall* call)
{
    if (call != NULL) {
        syncCallInfo(&call->getCallInfo());
    }
}

CCallHistoryManager* CCallHistoryManager::createObject()
{
    return new CCallHistoryManager();
}

CCallHistoryManager::CCallHistoryManager() : m_sync(), m_list(), m_pLogic(NULL) {}

CCallHistoryManager::~CCallHistoryManager() {}

void CCallHistoryManager::initialize()
{
    Pattern::addListener(CAbstSvcBaseBTPhone::getInstance(), this);
}

void CCallHistoryManager::unInitialize()
{
    Pattern::removeListener(CAbstSvcBaseBTPhone::getInstance(), this);
}

void CCallHistoryManager::requestCallHistoryCount()
{
    if (m_sync.isSynced()) {
        raiseBTPhoneEvent(m_pLogic, SYNC_EVENTS.count);
    }
}

void CCallHistoryManager::requestCallHistory(unsigned int start, unsigned int count)
{
    if (m_sync.isSynced()) {
        m_list.requestPage(m_pLogic, start, count, LIST_EVENTS, askPage);
    }
}

CDataCallRecord* CCallHistoryManager::getCallHistoryByPhoneNumber(const String& number)
{
    // Searches only the rows held here and returns the first match. It moves the array's own
    // iterator, so calling it inside another walk over m_aryRows disturbs that walk.
    m_list.m_aryRows.resetIterator();
    while (m_list.m_aryRows.hasNext()) {
        CDataCallRecord* record = m_list.m_aryRows.next();
        if (record != NULL && record->getCallInfo().m_strPhoneNumber == number) {
            return record;
        }
    }
    return NULL;
}

void CCallHistoryManager::resyncCallHistory()
{
    if (m_sync.m_iSyncState == BTPHONE_SYNC_RUNNING) {
        return;
    }
    // Rows and page bookkeeping are emptied before the request, so the new run does not start on
    // top of old pages.
    m_list.clearRows();
    m_list.m_helper.clear();
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, resyncCallHistory(0));
}

void CCallHistoryManager::onDispatchEvent(Object* sender, unsigned int id, Object* data)
{
    if (!Pattern::isSender(sender, CAbstSvcBaseBTPhone::getInstance())) {
        return;
    }
    switch (id) {
    // Here 22 is the service's page reply; the manager's own event 22, list complete, merely
    // shares the number.
    case 22:
        if (m_sync.isSynced() && data != NULL) {
            CData_Rsp_requestCallHistory* page = static_cast<CData_Rsp_requestCallHistory*>(data);
            m_list.takePage(m_pLogic, page->m_uiStart, page->m_aryRows, LIST_EVENTS, askPage,
                            [](CDataCallRecord* row, CData_CallInfo* info) { row->syncCallInfo(info); });
        }
        break;
    default:
        m_sync.onSignal(m_pLogic, SYNC_EVENTS, 1010, id, data, m_list);
        break;
    }
}

} // namespace Tavrel
