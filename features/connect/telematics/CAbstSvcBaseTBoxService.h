// CAbstSvcBaseTBoxService: the telematics services' proxy, expanded from its method table with
// virtual imp_ forms; the two array methods are written beside the table.
#pragma once

#include "features/connect/telematics/ISvcBaseTBoxService.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseTBoxService : public CBaseService {
    TAVREL_PROXY_DECLARE_VIRTUAL(TBoxService)

public:
    // Move the caller's Strings, in order, into a new owning array that invoke receives; an
    // owning caller's array is left empty. 0 when nothing could be sent.
    virtual unsigned int imp_deleteNotification(Array<String>& ids, unsigned int callerId);
    virtual unsigned int imp_deleteFavoriteCity(Array<String>& codes, unsigned int callerId);
    void _deleteNotification(unsigned int callerId, Object* record);
    void _deleteFavoriteCity(unsigned int callerId, Object* record);

private:
    unsigned int invokeMoved(unsigned int methodId, Array<String>& texts, const char* methodName);
};

} // namespace Tavrel
