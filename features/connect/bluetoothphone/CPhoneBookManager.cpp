// The phone book's synchronisation, paging, search, index keys and look-ups.
#include "features/connect/bluetoothphone/CPhoneBookManager.h"

#include "features/connect/bluetoothphone/CAbstSvcBaseBTPhone.h"

namespace Tavrel {

namespace {

// Keeps two paged lists, the contacts and the matches of the last search, under one
// synchronisation state. Requests go out through the phone proxy, and their answers return to
// onDispatchEvent(), which fills rows and then raises events on the logic. Page requests and
// searches do nothing until m_sync reports synchronised. A search runs in steps:
// searchPhoneContact() drops the old matches, answer 33 sizes the list, and answer 34 brings the
// rows page by page.
const tagBTPhoneSyncEvents SYNC_EVENTS = {30, 31, 32, 33, 40};
const tagBTPhoneListEvents CONTACT_EVENTS = {41, 42, 43};
// The slots stand in the order loading begins, list complete, page served. For searched contacts
// the last two numbers are swapped against CONTACT_EVENTS, so 53 has to stand before 52.
const tagBTPhoneListEvents SEARCHED_EVENTS = {51, 53, 52};

void askContacts(unsigned int start, unsigned int count)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, requestContact(start, count, 0));
}

void askSearched(unsigned int start, unsigned int count)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, requestSearchedContactResult(start, count, 0));
}

// Handed to takePage() for both lists, so a contact row is filled the same way whether it came
// from the book or from a search.
void syncContact(CDataContact* row, CData_ContactInfo* info)
{
    row->syncPhoneContact(info);
}

} // namespace

CPhoneBookManager* CPhoneBookManager::createObject()
{
    return new CPhoneBookManager();
}

CPhoneBookManager::CPhoneBookManager() : m_sync(), m_contacts(), m_searched(), m_aryIndexKeys(), m_pLogic(NULL) {}

CPhoneBookManager::~CPhoneBookManager() {}

void CPhoneBookManager::initialize()
{
    Pattern::addListener(CAbstSvcBaseBTPhone::getInstance(), this);
}

void CPhoneBookManager::unInitialize()
{
    Pattern::removeListener(CAbstSvcBaseBTPhone::getInstance(), this);
}

// Finds the owning list by the address of its row array, not by content. An array that belongs to
// neither list gives NULL, which makes creatContact() return NULL and initPhoneContact() do
// nothing.
CBTPhoneList<CDataContact>* CPhoneBookManager::listOf(Array<CDataContact>* rows)
{
    if (rows == &m_contacts.m_aryRows) {
        return &m_contacts;
    }
    return rows == &m_searched.m_aryRows ? &m_searched : NULL;
}

// Slots may be empty until their page arrives, so this counts filled ones: five slots with two
// loaded give 2. The null test sits in the loop condition, so a NULL list gives 0.
unsigned int CPhoneBookManager::getPhoneContactRealSize(Array<CDataContact>* list) const
{
    unsigned int loaded = 0;
    for (unsigned int i = 0; list != NULL && i < list->getCount(); ++i) {
        if (list->getItem(i) != NULL) {
            ++loaded;
        }
    }
    return loaded;
}

void CPhoneBookManager::requestPhoneContactCount()
{
    // Nothing is asked of the phone here; the event is raised at once from what is already known,
    // and before synchronisation no event comes.
    if (m_sync.isSynced()) {
        raiseBTPhoneEvent(m_pLogic, SYNC_EVENTS.count);
    }
}

void CPhoneBookManager::requestPhoneContact(unsigned int start, unsigned int count)
{
    if (m_sync.isSynced()) {
        m_contacts.requestPage(m_pLogic, start, count, CONTACT_EVENTS, askContacts);
    }
}

void CPhoneBookManager::requestSearchedPhoneContactResult(unsigned int start, unsigned int count)
{
    if (m_sync.isSynced()) {
        m_searched.requestPage(m_pLogic, start, count, SEARCHED_EVENTS, askSearched);
    }
}

void CPhoneBookManager::searchPhoneContact(const String& text)
{
    if (!m_sync.isSynced()) {
        return;
    }
    // The previous matches go before the new text is sent, so look-ups stop finding rows of the
    // old search.
    m_searched.clearRows();
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, searchContact(text, 0));
    raiseBTPhoneEvent(m_pLogic, 51);
}

void CPhoneBookManager::requestPhoneContactIndexKeyTable()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, requestPhoneContactIndexKeyTable(0));
}

// With entries A at row 0 and B at row 12, key B gives 12 and key C gives NO_ROW. Row 0 is a real
// result, so callers must compare with NO_ROW and not with zero.
unsigned int CPhoneBookManager::getFirstPhoneContactIndexByIndexKey(const String& key) const
{
    if (key.isEmpty()) {
        return NO_ROW;
    }
    for (unsigned int i = 0; i < m_aryIndexKeys.getCount(); ++i) {
        CData_IndexKey* entry = m_aryIndexKeys.getItem(i);
        if (entry != NULL && entry->m_strIndexKey == key) {
            return entry->m_uiFirstRow;
        }
    }
    return NO_ROW;
}

CDataContact* CPhoneBookManager::getPhoneContactByPhoneNumber(const String& number)
{
    return getPhoneContactByPhoneNumber(&m_contacts.m_aryRows, number);
}

CDataContact* CPhoneBookManager::getSearchedPhoneContactByPhoneNumber(const String& number)
{
    return getPhoneContactByPhoneNumber(&m_searched.m_aryRows, number);
}

CDataContact* CPhoneBookManager::getPhoneContactByPhoneNumber(Array<CDataContact>* list, const String& number)
{
    if (list == NULL) {
        return NULL;
    }
    // The iterator belongs to the list, so a caller in the middle of its own hasNext() walk over
    // the same list loses its place.
    list->resetIterator();
    while (list->hasNext()) {
        CDataContact* contact = list->next();
        if (contact != NULL && contact->getPhoneByNumber(number) != NULL) {
            return contact;
        }
    }
    return NULL;
}

void CPhoneBookManager::getPhoneContactByPhoneNumber(const String& number, Array2<CDataContact*>& result) const
{
    // Results of an earlier call are dropped first. The pointers added below are the list's own
    // rows, not copies.
    result.clear();
    for (unsigned int i = 0; i < m_contacts.getSize(); ++i) {
        CDataContact* contact = m_contacts.getByIndex(i);
        if (contact == NULL) {
            continue;
        }
        for (unsigned int n = 0; n < contact->getPhoneSize(); ++n) {
            CData_PhoneNumber* phone = contact->getPhoneByIndex(n);
            // A part of the number is enough: 555 matches 5551234. The break after the first hit
            // keeps a contact with two matching numbers from being added twice.
            if (phone != NULL && phone->m_strNumber.findText(number, true, false) >= 0) {
                result.addItem(contact);
                break;
            }
        }
    }
}

CDataContact* CPhoneBookManager::creatContact(Array<CDataContact>* list, unsigned int index)
{
    CBTPhoneList<CDataContact>* owner = listOf(list);
    return owner != NULL ? owner->createRow(index) : NULL;
}

void CPhoneBookManager::clearAllContact(Array<CDataContact>* list)
{
    // Works on the array directly without listOf(), so unlike creatContact() it also accepts an
    // array that belongs to neither list.
    if (list != NULL) {
        list->clear();
    }
}

void CPhoneBookManager::clearPhoneContact()
{
    // The state falls back together with the rows; otherwise page requests and late answers would
    // still be accepted for a book that has been emptied.
    m_sync.m_iSyncState = BTPHONE_SYNC_NONE;
    clearAllContact(&m_contacts.m_aryRows);
}

void CPhoneBookManager::clearSearchedPhoneContact()
{
    // The synchronisation state stays as it is, so the contacts remain readable.
    clearAllContact(&m_searched.m_aryRows);
}

void CPhoneBookManager::initPhoneContact(Array<CDataContact>* list, unsigned int count)
{
    CBTPhoneList<CDataContact>* owner = listOf(list);
    if (owner != NULL) {
        owner->initRows(count);
    }
}

void CPhoneBookManager::resyncPhoneContact()
{
    // A running synchronisation is left to finish; clearing now would throw away what it has
    // gathered.
    if (m_sync.m_iSyncState == BTPHONE_SYNC_RUNNING) {
        return;
    }
    // Everything is emptied before the service is asked, so this clean-up cannot wipe anything
    // that belongs to the new run.
    clearPhoneContact();
    clearSearchedPhoneContact();
    m_contacts.m_helper.clear();
    m_searched.m_helper.clear();
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, resyncPhoneContact(0));
}

void CPhoneBookManager::onDispatchEvent(Object* sender, unsigned int id, Object* data)
{
    // The numbers below have a meaning only when they come from the phone proxy.
    if (!Pattern::isSender(sender, CAbstSvcBaseBTPhone::getInstance())) {
        return;
    }
    // Answers carry the id of the method that asked, as in the method table: 32 answers
    // requestContact. Other ids fall to the default branch.
    switch (id) {
    case 32:
        if (m_sync.isSynced() && data != NULL) {
            CData_Rsp_requestContact* page = static_cast<CData_Rsp_requestContact*>(data);
            m_contacts.takePage(m_pLogic, page->m_uiStart, page->m_aryRows, CONTACT_EVENTS, askContacts, syncContact);
        }
        break;
    case 33:
        if (m_sync.isSynced() && data != NULL) {
            // Only the number of matches is known at this point; the rows follow with answer 34.
            // The list is sized before event 50, so a listener can read the new size while
            // handling it.
            m_searched.initRows(static_cast<CData_Rsp_searchContact*>(data)->m_uiCount);
            raiseBTPhoneEvent(m_pLogic, 50);
        }
        break;
    case 34:
        if (m_sync.isSynced() && data != NULL) {
            CData_Rsp_requestSearchedContactResult* page = static_cast<CData_Rsp_requestSearchedContactResult*>(data);
            m_searched.takePage(m_pLogic, page->m_uiStart, page->m_aryRows, SEARCHED_EVENTS, askSearched, syncContact);
        }
        break;
    case 35: {
        // Cleared before the checks, so an unusable answer leaves the table empty and raises no
        // event 45.
        m_aryIndexKeys.clear();
        CData_Rsp_requestPhoneContactIndexKeyTable* table = static_cast<CData_Rsp_requestPhoneContactIndexKeyTable*>(data);
        if (!m_sync.isSynced() || table == NULL) {
            break;
        }
        for (unsigned int i = 0; i < table->m_aryKeys.getCount(); ++i) {
            CData_IndexKey* entry = table->m_aryKeys.getItem(i);
            if (entry == NULL) {
                continue;
            }
            // m_aryIndexKeys owns its entries, while these belong to the answer's array, so each
            // one is copied.
            CData_IndexKey* copy = new CData_IndexKey(entry->m_strIndexKey, entry->m_uiFirstRow);
            // A copy that was not added has no owner and is deleted here. The break leaves only
            // the loop, so event 45 is still raised with the entries copied so far.
            if (copy == NULL || !m_aryIndexKeys.addItem(copy)) {
                delete copy;
                break;
            }
        }
        raiseBTPhoneEvent(m_pLogic, 45);
        break;
    }
    default:
        // m_sync is handed only m_contacts; the callback lets it empty the search results as well,
        // since they depend on the same synchronisation.
        m_sync.onSignal(m_pLogic, SYNC_EVENTS, 1020, id, data, m_contacts, [this] {
            m_searched.m_helper.clear();
            m_searched.clearRows();
        });
        break;
    }
}

} // namespace Tavrel
