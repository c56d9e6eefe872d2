// The telematics call and SMS managers.
#include "features/connect/telematics/CTBoxCallManager.h"

#include "features/connect/telematics/TelematicsEvents.h"

namespace Tavrel {

// Passes call and SMS requests to CAbstSvcBaseTBoxService and keeps the state that the service
// reports back. Both managers listen on the service proxy between initialize and unInitialize, and
// ignore events from other senders or without a record. A call request does not touch the stored
// call info or mute flag; those follow events 1020 and 1021. The SMS list is rebuilt as a whole
// from each list the service delivers, so its items last no longer than the next rebuild.
CTBoxCallManager::CTBoxCallManager() : Object(), IEventListener(), m_bMuted(false), m_callInfo() {}

CTBoxCallManager::~CTBoxCallManager() {}

CTBoxCallManager* CTBoxCallManager::createObject()
{
    return new CTBoxCallManager();
}

void CTBoxCallManager::initialize()
{
    Pattern::addListener(CAbstSvcBaseTBoxService::getInstance(), this);
}

void CTBoxCallManager::unInitialize()
{
    Pattern::removeListener(CAbstSvcBaseTBoxService::getInstance(), this);
}

// Asked again for every request rather than stored, so a change in the unit's state takes effect
// with the next call.
bool CTBoxCallManager::getTBoxCallServiceAvailable() const
{
    return Telematics::isTBoxConnected() && Telematics::isTBoxEnabled();
}

void CTBoxCallManager::startCall(ETBoxCallType type, const String& number)
{
    if (getTBoxCallServiceAvailable()) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, startCall(type, number, 0));
    }
}

void CTBoxCallManager::endcall(int id)
{
    if (getTBoxCallServiceAvailable()) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, endCall(id, 0));
    }
}

void CTBoxCallManager::acceptCall(int id)
{
    if (getTBoxCallServiceAvailable()) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, acceptCall(id, 0));
    }
}

// m_bMuted stays as it is here; isMuted changes when event 1021 reports the new state.
void CTBoxCallManager::mute()
{
    if (getTBoxCallServiceAvailable()) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, mute(0));
    }
}

void CTBoxCallManager::unMute()
{
    if (getTBoxCallServiceAvailable()) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, unMute(0));
    }
}

void CTBoxCallManager::rejectCall(int id)
{
    if (Telematics::isTBoxConnected()) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, rejectCall(id, 0));
    }
}

void CTBoxCallManager::sendDTMFCode(int id, wchar_t code)
{
    if (Telematics::isTBoxConnected()) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, sendDTMFCode(id, code, 0));
    }
}

void CTBoxCallManager::onDispatchEvent(Object* sender, unsigned int eventId, Object* record)
{
    if (!Telematics::isServiceProxy(sender) || record == NULL) {
        return;
    }
    if (eventId == 1020) {
        // The info is copied into the member before event 20 goes out, so a listener that calls
        // getCallInfo sees the new state. The reference it gets refers to this member and shows
        // later updates too.
        m_callInfo.copyFrom(static_cast<CData_Sig_TBoxCallStatus*>(record)->m_info);
        Telematics::raise(20, NULL);
    } else if (eventId == 1021) {
        bool muted = static_cast<CData_Sig_TBoxCallMuteStatus*>(record)->m_bMuted;
        // Repeated reports of the same state raise nothing. As the flag starts out false, a first
        // report of not muted is silent as well.
        if (muted != m_bMuted) {
            m_bMuted = muted;
            Telematics::raise(21, NULL);
        }
    }
}

CTBoxSMSManager::CTBoxSMSManager() : Object(), IEventListener(), m_arySMS() {}

CTBoxSMSManager::~CTBoxSMSManager() {}

CTBoxSMSManager* CTBoxSMSManager::createObject()
{
    return new CTBoxSMSManager();
}

void CTBoxSMSManager::initialize()
{
    Pattern::addListener(CAbstSvcBaseTBoxService::getInstance(), this);
}

void CTBoxSMSManager::unInitialize()
{
    Pattern::removeListener(CAbstSvcBaseTBoxService::getInstance(), this);
}

void CTBoxSMSManager::requestSMSCount()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, getSMSListCount(0));
}

void CTBoxSMSManager::requestSMSList()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, getSMSList(0));
}

// No event is raised here; event 70 comes with the next rebuild.
void CTBoxSMSManager::clearSMSList()
{
    m_arySMS.clear();
    TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, clearSMSList(0));
}

unsigned int CTBoxSMSManager::getUnreadSMSCount() const
{
    unsigned int unread = 0;
    for (unsigned int i = 0; i < m_arySMS.getCount(); ++i) {
        // Only an explicit unread status counts, so an item with SMS_READ_STATUS_NONE, the value a
        // new item starts with, is left out.
        if (m_arySMS.getItem(i)->getReadStatus() == SMS_READ_STATUS_UNREAD) {
            ++unread;
        }
    }
    return unread;
}

// The pointer refers to an item of the list, which rebuild and clearSMSList empty, so fetch it
// again after either instead of keeping it.
CDataTBoxSMSItem* CTBoxSMSManager::getSMSByID(int id) const
{
    for (unsigned int i = 0; i < m_arySMS.getCount(); ++i) {
        if (m_arySMS.getItem(i)->getID() == id) {
            return m_arySMS.getItem(i);
        }
    }
    return NULL;
}

void CTBoxSMSManager::deleteSMSByIndex(unsigned int index)
{
    // The service knows messages by ID, so the index is translated through the current list; an
    // index without an item sends nothing. The item stays in the list for now, and event 62 brings
    // the result.
    CDataTBoxSMSItem* item = m_arySMS.getItem(index);
    if (item != NULL) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, deleteSMS(item->getID(), 0));
    }
}

void CTBoxSMSManager::deleteSMSByID(int id)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, deleteSMS(id, 0));
}

// The stored status is not touched, so getUnreadSMSCount gives the same number until a new list
// arrives.
void CTBoxSMSManager::setSMSReadByIndex(unsigned int index)
{
    CDataTBoxSMSItem* item = m_arySMS.getItem(index);
    if (item != NULL) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, setSMSRead(item->getID(), 0));
    }
}

void CTBoxSMSManager::setSMSReadByID(int id)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, setSMSRead(id, 0));
}

// The answer's records are copied; the answer keeps its own.
void CTBoxSMSManager::rebuild(const Array<CData_TBoxSMSInfo>& list)
{
    m_arySMS.clear();
    for (unsigned int i = 0; i < list.getCount(); ++i) {
        const CData_TBoxSMSInfo* in = list.getItem(i);
        // A null entry is skipped, so indexes can differ from those of the answer: of three
        // entries with the middle one null, the third ends up at index 1.
        CDataTBoxSMSItem* item = in != NULL ? new CDataTBoxSMSItem() : NULL;
        if (item == NULL) {
            continue;
        }
        item->setID(in->m_iID);
        item->setName(in->m_strName);
        item->setNumber(in->m_strNumber);
        item->setContent(in->m_strContent);
        item->setReadStatus(in->m_eReadStatus);
        item->setTimeStamp(in->m_strTimeStamp);
        // An item the list did not take is still owned here and has to be freed.
        if (!m_arySMS.addItem(item)) {
            delete item;
        }
    }
    // Raised even when the new list is empty, so listeners can clear what they show.
    Telematics::raise(70, NULL);
}

void CTBoxSMSManager::onDispatchEvent(Object* sender, unsigned int eventId, Object* record)
{
    if (!Telematics::isServiceProxy(sender) || record == NULL) {
        return;
    }
    // A requested list (61) and a pushed one (1050) are handled alike. A delete result becomes
    // event 73 on success and 74 on failure. A new message (1052) is passed on as 71 straight from
    // the record and is not added to the list.
    switch (eventId) {
    case 61: rebuild(static_cast<CData_Rsp_getSMSList*>(record)->m_arySMS); break;
    case 1050: rebuild(static_cast<CData_Sig_SMSListUpdate*>(record)->m_arySMS); break;
    case 62: Telematics::raise(static_cast<CData_Rsp_deleteSMSItem*>(record)->m_bResult ? 73 : 74, NULL); break;
    case 1052: Telematics::raise(71, &static_cast<CData_Sig_newSMS*>(record)->m_sms); break;
    default: break;
    }
}

} // namespace Tavrel
