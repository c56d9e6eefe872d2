// The news lists and the news manager.
#include "features/connect/telematics/CNewsManager.h"

#include "features/connect/telematics/TelematicsEvents.h"

namespace Tavrel {

// Pages news lists and keeps one news detail. CNewsManager creates a list per type on first use
// and registers it on the proxy, so each list picks its own pages out of the answers, while the
// manager itself handles details and images. A list asks for the page that starts at its item
// count, and an answer fits only if its start index still equals that count. Changes are told
// through Telematics::raise with events 60 to 62.
CDataNewsList::CDataNewsList(unsigned int type) : Object(), IEventListener(), m_uiType(type), m_aryItem(), m_bMore(true) {}

CDataNewsList::~CDataNewsList() {}

void CDataNewsList::requestNextPage()
{
    if (m_bMore) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, requestNewsList(m_uiType, m_aryItem.getCount(), 0));
    }
}

void CDataNewsList::refresh()
{
    clear();
    // clear has already raised event 60 for the empty list; the first page raises it again when it
    // is taken.
    TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, requestNewsList(m_uiType, 0, 0));
}

void CDataNewsList::clear()
{
    m_aryItem.clear();
    m_bMore = true;
    Telematics::raise(60, NULL);
}

CData_NewsItem* CDataNewsList::getNewsByID(const String& id) const
{
    for (unsigned int i = 0; i < m_aryItem.getCount(); ++i) {
        if (m_aryItem.getItem(i)->m_strNewsID == id) {
            // The item still belongs to the list; clear and refresh delete it.
            return m_aryItem.getItem(i);
        }
    }
    return NULL;
}

void CDataNewsList::onDispatchEvent(Object* sender, unsigned int eventId, Object* record)
{
    // 50 is also the id of the logic's weather event, so the sender is checked along with the id.
    if (eventId == 50 && Telematics::isServiceProxy(sender)) {
        onRspRequestNewsList(static_cast<CData_Rsp_requestNewsList*>(record));
    }
}

// Only the page that continues this list is taken; another type, a repeat or a page that
// overtook another is dropped. A page the list cannot grow for stays with the answer (the
// framework frees it); the flag and the event come all the same, and the next page asked for
// starts where this one did.
void CDataNewsList::onRspRequestNewsList(CData_Rsp_requestNewsList* record)
{
    // With 20 items held, a page starting at 20 is taken; if it brings 20 more, a repeat of it no
    // longer matches the count of 40. After clear only a page starting at 0 fits.
    if (record == NULL || record->m_uiNewsType != m_uiType || record->m_uiStartIndex != m_aryItem.getCount()) {
        return;
    }
    m_aryItem.addItems(record->m_aryItem);
    m_bMore = record->m_bMore;
    Telematics::raise(60, NULL);
}

CNewsManager::CNewsManager() : Object(), IEventListener(), m_mapNewsList(), m_strRequestedID(), m_detail() {}

CNewsManager::~CNewsManager()
{
    m_mapNewsList.resetIterator();
    while (m_mapNewsList.hasNext()) {
        Pattern::removeListener(CAbstSvcBaseTBoxService::getInstance(), m_mapNewsList.next().pValue);
    }
}

CNewsManager* CNewsManager::createObject()
{
    return new CNewsManager();
}

void CNewsManager::initialize()
{
    Pattern::addListener(CAbstSvcBaseTBoxService::getInstance(), this);
}

void CNewsManager::unInitialize()
{
    Pattern::removeListener(CAbstSvcBaseTBoxService::getInstance(), this);
}

CDataNewsList* CNewsManager::getNewsList(unsigned int type)
{
    CDataNewsList* list = m_mapNewsList.getValueByKey(type);
    if (list != NULL) {
        return list;
    }
    list = new CDataNewsList(type);
    if (list == NULL || !m_mapNewsList.addItem(type, list)) {
        delete list;
        return NULL;
    }
    // Registered only once the map holds it, so a list deleted above was never known to the proxy.
    Pattern::addListener(CAbstSvcBaseTBoxService::getInstance(), list);
    return list;
}

void CNewsManager::requestNewsDetail(const String& id)
{
    // Stored before the call, so an answer that came during the call would already match.
    m_strRequestedID = id;
    TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, requestNewsDetail(id, 0));
}

void CNewsManager::onDispatchEvent(Object* sender, unsigned int eventId, Object* record)
{
    // The two handlers use the record without a check of their own and rely on this one.
    if (!Telematics::isServiceProxy(sender) || record == NULL) {
        return;
    }
    if (eventId == 51) {
        onRspRequestNewsDetail(static_cast<CData_Rsp_requestNewsDetail*>(record));
    } else if (eventId == 1040) {
        onSigNewsImageUpdate(static_cast<CData_Sig_newsImageUpdate*>(record));
    }
}

void CNewsManager::onRspRequestNewsDetail(CData_Rsp_requestNewsDetail* record)
{
    const CData_NewsDetail& in = record->m_detail;
    // After asking for A and then B, an answer for A is dropped here and the detail keeps its
    // former content.
    if (in.m_strNewsID != m_strRequestedID) {
        return;
    }
    m_detail.m_strNewsID = in.m_strNewsID;
    m_detail.m_strTitle = in.m_strTitle;
    m_detail.m_strTime = in.m_strTime;
    m_detail.m_strSource = in.m_strSource;
    m_detail.m_strBody = in.m_strBody;
    Telematics::raise(61, &m_strRequestedID);
}

void CNewsManager::onSigNewsImageUpdate(CData_Sig_newsImageUpdate* record)
{
    if (record->m_strNewsID != m_strRequestedID) {
        return;
    }
    m_detail.m_aryImage.clear();
    m_detail.m_aryImage.addItems(record->m_aryImage);
    Telematics::raise(62, &m_strRequestedID);
}

} // namespace Tavrel
