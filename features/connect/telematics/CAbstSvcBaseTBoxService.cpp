// The telematics services' proxy and its registration name.
#include "features/connect/telematics/CAbstSvcBaseTBoxService.h"

namespace Tavrel {

// Sends the two methods that take a String array and delivers them to the service implementation.
// invokeMoved packs the texts into a heap array for invoke; the underscore forms receive such a
// record and pass it on by reference with the caller id.
TAVREL_DEFINE_SERVICE_NAME(TBoxService)
TAVREL_PROXY_DEFINE(TBoxService)

unsigned int CAbstSvcBaseTBoxService::invokeMoved(unsigned int methodId, Array<String>& texts,
                                                  const char* methodName)
{
    Array<String>* record = new Array<String>(); // freed by the framework after dispatch
    // One branch serves both failures, as deleting NULL does nothing.
    if (record == NULL || !record->addItems(texts)) {
        delete record;
        CLog::error2(L"Tavrel", L"CAbstSvcBaseTBoxService::imp_%hs: no record, nothing sent", methodName);
        return 0;
    }
    return invoke(methodId, record);
}

unsigned int CAbstSvcBaseTBoxService::imp_deleteNotification(Array<String>& ids, unsigned int)
{
    return invokeMoved(23, ids, "deleteNotification");
}

unsigned int CAbstSvcBaseTBoxService::imp_deleteFavoriteCity(Array<String>& codes, unsigned int)
{
    return invokeMoved(33, codes, "deleteFavoriteCity");
}

void CAbstSvcBaseTBoxService::_deleteNotification(unsigned int callerId, Object* record)
{
    if (m_pImpService != NULL && record != NULL) {
        // The cast holds only while the method is sent with an Array of String, as
        // imp_deleteNotification does.
        m_pImpService->deleteNotification(*static_cast<Array<String>*>(record), callerId);
    }
}

void CAbstSvcBaseTBoxService::_deleteFavoriteCity(unsigned int callerId, Object* record)
{
    if (m_pImpService != NULL && record != NULL) {
        m_pImpService->deleteFavoriteCity(*static_cast<Array<String>*>(record), callerId);
    }
}

} // namespace Tavrel
