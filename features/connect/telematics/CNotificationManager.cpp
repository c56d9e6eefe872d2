// The telematics notification manager.
#include "features/connect/telematics/CNotificationManager.h"

#include "features/connect/telematics/TelematicsEvents.h"

namespace Tavrel {

// Mirrors the telematics notifications in a list and two counters and tells listeners when they
// change. Requests go out through CAbstSvcBaseTBoxService; answers and pushed notifications come
// back through onDispatchEvent, which hands each record to its handler. The counters can be filled
// before the list is, while the list stays empty until a list answer sets m_bLoaded. Local edits
// change the list, pass the change to the service and then raise events: 30 for the total, 31 for
// unread, 32 for the list, with 33 announcing a new arrival.
CNotificationManager::CNotificationManager()
    : Object(), IEventListener(), m_uiTotal(0), m_uiUnread(0), m_bLoaded(false), m_aryNotification()
{
}

CNotificationManager::~CNotificationManager() {}

CNotificationManager* CNotificationManager::createObject()
{
    return new CNotificationManager();
}

void CNotificationManager::initialize()
{
    Telematics::listenToServiceAndTBox(this);
}

void CNotificationManager::unInitialize()
{
    Telematics::stopListeningToServiceAndTBox(this);
}

// Nothing changes here; the list is replaced and marked loaded when event 21 reaches
// onRspGetNotificationList.
void CNotificationManager::syncNotification()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, getNotificationList(0));
}

CData_TBoxSvcNotification* CNotificationManager::getNotificationByIndex(unsigned int index) const
{
    return m_aryNotification.getItem(index);
}

// The result is signed so that -1 can mean not found. An index holds only until the list changes:
// a new arrival goes in at 0 and shifts the others by one.
int CNotificationManager::indexOf(const String& id) const
{
    for (unsigned int i = 0; i < m_aryNotification.getCount(); ++i) {
        if (m_aryNotification.getItem(i)->m_strMessageID == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

CData_TBoxSvcNotification* CNotificationManager::findNotificationByID(const String& id) const
{
    int index = indexOf(id);
    return index < 0 ? NULL : m_aryNotification.getItem(static_cast<unsigned int>(index));
}

void CNotificationManager::setNotificationAsRead(const String& id)
{
    if (!m_bLoaded) {
        return;
    }
    CData_TBoxSvcNotification* notification = findNotificationByID(id);
    if (notification == NULL) {
        return;
    }
    // Only an entry that was still unread lowers the counter, so marking the same one twice counts
    // once. The zero test keeps the unsigned counter from wrapping.
    if (!notification->m_bRead && m_uiUnread > 0) {
        --m_uiUnread;
    }
    notification->m_bRead = true;
    TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, setNotificationAsRead(id, 0));
    Telematics::raise(31, NULL);
}

void CNotificationManager::deleteNotification(Array<String>& ids)
{
    if (!m_bLoaded) {
        return;
    }
    // Remembered so that event 31 goes out at most once, after the loop, however many unread
    // entries were removed.
    unsigned int unreadBefore = m_uiUnread;
    Array<String> found;
    for (unsigned int i = 0; i < ids.getCount(); ++i) {
        const String* id = ids.getItem(i);
        // Each id is looked up afresh because earlier removals shift the indexes. With total 5,
        // unread 2 and ids A, A, X, where A is unread and X unknown, the second A and X are
        // skipped: total 4, unread 1, and the service is sent A alone.
        int index = id != NULL ? indexOf(*id) : -1;
        if (index < 0) {
            continue;
        }
        CData_TBoxSvcNotification* notification = m_aryNotification.getItem(static_cast<unsigned int>(index));
        if (m_uiTotal > 0) {
            --m_uiTotal;
        }
        // The read flag must be checked before deleteItem takes the entry out of the list.
        if (!notification->m_bRead && m_uiUnread > 0) {
            --m_uiUnread;
        }
        m_aryNotification.deleteItem(static_cast<unsigned int>(index));
        String* copy = new String(*id);
        if (copy != NULL && !found.addItem(copy)) {
            delete copy;
        }
    }
    if (found.getCount() > 0) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, deleteNotification(found, 0));
        Telematics::raise(30, NULL);
        Telematics::raise(32, NULL);
    }
    if (m_uiUnread != unreadBefore) {
        Telematics::raise(31, NULL);
    }
}

void CNotificationManager::deleteNotificationByID(const String& id)
{
    // The id is copied first, so it stays usable even if the caller passed the m_strMessageID of
    // the very notification being deleted.
    Array<String> ids;
    String* copy = new String(id);
    if (copy == NULL || !ids.addItem(copy)) {
        delete copy;
        return;
    }
    deleteNotification(ids);
}

void CNotificationManager::deleteAllNotification()
{
    if (!m_bLoaded || m_uiTotal == 0) {
        return;
    }
    m_aryNotification.clear();
    TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, deleteAllNotification(0));
    m_uiTotal = 0;
    Telematics::raise(30, NULL);
    Telematics::raise(32, NULL);
    if (m_uiUnread != 0) {
        m_uiUnread = 0;
        Telematics::raise(31, NULL);
    }
}

// An owning array would delete the manager's notifications when it is cleared or destroyed.
bool CNotificationManager::getUnreadNotification(Array<CData_TBoxSvcNotification>& out) const
{
    out.clear();
    // The refusal comes before any manager entry is added, so an owning array never holds a
    // pointer to one.
    if (out.ownsItems()) {
        return false;
    }
    // Not loaded counts as success with an empty result; callers who must tell the two apart can
    // ask isListLoaded.
    if (!m_bLoaded) {
        return true;
    }
    for (unsigned int i = 0; i < m_aryNotification.getCount(); ++i) {
        CData_TBoxSvcNotification* notification = m_aryNotification.getItem(i);
        // A failed add leaves the entries added so far in the array, so on false the content may
        // be partial.
        if (!notification->m_bRead && !out.addItem(notification)) {
            return false;
        }
    }
    return true;
}

void CNotificationManager::onTBoxConnectStatus()
{
    if (Telematics::isTBoxConnected()) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, getNotificationCount(0));
    }
}

// The static casts rely on the event id matching the record type, which is why events from other
// senders are turned away first. A null record is left to the handlers, which each check for it.
void CNotificationManager::onDispatchEvent(Object* sender, unsigned int eventId, Object* record)
{
    if (Telematics::takeTBoxEvent(this, sender, eventId) || !Telematics::isServiceProxy(sender)) {
        return;
    }
    switch (eventId) {
    case 20: onRspGetNotificationCount(static_cast<CData_Rsp_getNotificationCount*>(record)); break;
    case 21: onRspGetNotificationList(static_cast<CData_Rsp_getNotificationList*>(record)); break;
    case 1030: onSigTBoxSvcNotification(static_cast<CData_Sig_TBoxSvcNotification*>(record)); break;
    default: break;
    }
}

void CNotificationManager::onRspGetNotificationCount(CData_Rsp_getNotificationCount* record)
{
    if (record == NULL) {
        return;
    }
    // Each event is raised only for a value that differs: with 5 and 2 stored, an answer of 5 and
    // 3 raises 31 alone.
    if (record->m_uiTotal != m_uiTotal) {
        m_uiTotal = record->m_uiTotal;
        Telematics::raise(30, NULL);
    }
    if (record->m_uiUnread != m_uiUnread) {
        m_uiUnread = record->m_uiUnread;
        Telematics::raise(31, NULL);
    }
}

void CNotificationManager::onRspGetNotificationList(CData_Rsp_getNotificationList* record)
{
    if (record == NULL) {
        return;
    }
    m_aryNotification.clear();
    m_aryNotification.addItems(record->m_aryNotification);
    m_bLoaded = true;
    // The loaded list overrules the earlier count answer. If 10 and 4 were stored and the list has
    // 8 entries with 3 unread, the counters become 8 and 3 and events 30, 31 and 32 follow. An
    // empty list also counts as loaded.
    if (m_aryNotification.getCount() != m_uiTotal) {
        m_uiTotal = m_aryNotification.getCount();
        Telematics::raise(30, NULL);
    }
    unsigned int unread = 0;
    for (unsigned int i = 0; i < m_aryNotification.getCount(); ++i) {
        if (!m_aryNotification.getItem(i)->m_bRead) {
            ++unread;
        }
    }
    if (unread != m_uiUnread) {
        m_uiUnread = unread;
        Telematics::raise(31, NULL);
    }
    Telematics::raise(32, NULL);
}

void CNotificationManager::onSigTBoxSvcNotification(CData_Sig_TBoxSvcNotification* record)
{
    if (record == NULL) {
        return;
    }
    // The counters go up before the loaded check, so they follow new arrivals even when the list
    // was never requested.
    ++m_uiTotal;
    ++m_uiUnread;
    Telematics::raise(30, NULL);
    Telematics::raise(31, NULL);
    Telematics::raise(33, &record->m_notification);
    if (!m_bLoaded) {
        return;
    }
    CData_TBoxSvcNotification* copy = new CData_TBoxSvcNotification();
    if (copy == NULL) {
        return;
    }
    copy->copyFrom(record->m_notification);
    // Position 0 keeps the newest first. If the insert fails the copy still belongs to this method
    // and must be deleted.
    if (!m_aryNotification.insertItem(0, copy)) {
        delete copy;
        return;
    }
    Telematics::raise(32, NULL);
}

} // namespace Tavrel
