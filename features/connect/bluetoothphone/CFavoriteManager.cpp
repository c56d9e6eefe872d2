// The favourites' synchronisation, paging and editing.
#include "features/connect/bluetoothphone/CFavoriteManager.h"

#include "features/connect/bluetoothphone/CAbstSvcBaseBTPhone.h"

namespace Tavrel {

namespace {

// Keeps a paged local copy of the phone's favourites and passes edits on to the service. Pages are
// asked for through m_list and askPage, and replies come back through onDispatchEvent, where
// m_sync handles the remaining signals. The edit methods check the local rows to decide whether a
// request is worth sending, but do not change those rows themselves. Paging works only once m_sync
// is synced.
const tagBTPhoneSyncEvents SYNC_EVENTS = {60, 61, 62, 63, 70};
const tagBTPhoneListEvents LIST_EVENTS = {71, 72, 73};

void askPage(unsigned int start, unsigned int count)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, requestFavorite(start, count, 0));
}

} // namespace

CFavoriteManager* CFavoriteManager::createObject()
{
    return new CFavoriteManager();
}

CFavoriteManager::CFavoriteManager() : m_sync(), m_list(), m_pLogic(NULL) {}

CFavoriteManager::~CFavoriteManager() {}

void CFavoriteManager::initialize()
{
    Pattern::addListener(CAbstSvcBaseBTPhone::getInstance(), this);
}

void CFavoriteManager::unInitialize()
{
    Pattern::removeListener(CAbstSvcBaseBTPhone::getInstance(), this);
}

void CFavoriteManager::requestFavoriteCount()
{
    // The count event is raised straight from local state, without asking the service; before
    // synchronisation completes the call has no effect.
    if (m_sync.isSynced()) {
        raiseBTPhoneEvent(m_pLogic, SYNC_EVENTS.count);
    }
}

void CFavoriteManager::requestFavorite(unsigned int start, unsigned int count)
{
    if (m_sync.isSynced()) {
        m_list.requestPage(m_pLogic, start, count, LIST_EVENTS, askPage);
    }
}

CDataContact* CFavoriteManager::getFavoriteByContactID(unsigned int contactId) const
{
    // Looks only through rows held here, so NULL means not in the local list, which may be shorter
    // than the phone's own. The add and remove methods rest on this answer.
    for (unsigned int i = 0; i < m_list.getSize(); ++i) {
        CDataContact* contact = m_list.getByIndex(i);
        if (contact != NULL && contact->getContactID() == contactId) {
            return contact;
        }
    }
    return NULL;
}

void CFavoriteManager::addToFavorite(CDataContact* contact)
{
    // A contact whose id is already among the rows is not sent again. The service receives a
    // pointer to the contact's own record, not a copy made here.
    if (contact != NULL && getFavoriteByContactID(contact->getContactID()) == NULL) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, addToFavorite(contact->getContactInfoPtr(), 0));
    }
}

void CFavoriteManager::removeFavoriteByID(unsigned int contactId)
{
    if (getFavoriteByContactID(contactId) != NULL) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, removeFavoriteByID(contactId, 0));
    }
}

void CFavoriteManager::removeFavoriteByArray(const Array2<unsigned int>& contactIds)
{
    Array2<unsigned int> found;
    for (unsigned int i = 0; i < contactIds.getCount(); ++i) {
        unsigned int id = contactIds.getItem(i);
        // Ids without a local row are left out: with 4 and 7 in the list, a request for 4, 9 and 7
        // sends 4 and 7. An id given twice is also sent twice.
        if (getFavoriteByContactID(id) != NULL) {
            found.addItem(id);
        }
    }
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, removeFavoriteByArray(found, 0));
}

void CFavoriteManager::removeAllFavorite()
{
    if (m_list.getSize() > 0) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, removeAllFavorite(0));
    }
}

void CFavoriteManager::resyncFavorite()
{
    // A synchronisation under way is left to finish, so its rows are not cleared from under it.
    if (m_sync.m_iSyncState == BTPHONE_SYNC_RUNNING) {
        return;
    }
    m_list.clearRows();
    m_list.m_helper.clear();
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, resyncFavorite(0));
}

void CFavoriteManager::onDispatchEvent(Object* sender, unsigned int id, Object* data)
{
    if (!Pattern::isSender(sender, CAbstSvcBaseBTPhone::getInstance())) {
        return;
    }
    switch (id) {
    case 42:
        // A page that arrives while the list is not synced is dropped, so rows cleared for a new
        // run are not refilled by a late reply.
        if (m_sync.isSynced() && data != NULL) {
            CData_Rsp_requestFavorite* page = static_cast<CData_Rsp_requestFavorite*>(data);
            // The lambda tells the shared list code how to fill a row: the contact's whole record
            // is replaced by a deep copy of the received one.
            m_list.takePage(m_pLogic, page->m_uiStart, page->m_aryRows, LIST_EVENTS, askPage,
                            [](CDataContact* row, CData_ContactInfo* info) { row->syncPhoneContact(info); });
        }
        break;
    default:
        m_sync.onSignal(m_pLogic, SYNC_EVENTS, 1030, id, data, m_list);
        break;
    }
}

} // namespace Tavrel
