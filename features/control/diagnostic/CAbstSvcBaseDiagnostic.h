// CAbstSvcBaseDiagnostic: the diagnostic feature's service proxy; its one method has a virtual
// imp_, written beside the table.
#pragma once

#include "features/control/diagnostic/ISvcBaseDiagnostic.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseDiagnostic : public CBaseService {
    TAVREL_PROXY_DECLARE(Diagnostic)

public:
    // Packs both strings into a new CData_Inv_replyDiagResult and invokes method 0; the request
    // id, 0 when nothing could be sent. The caller id is not used.
    virtual unsigned int imp_replyDiagResult(const String& command, const String& result, unsigned int callerId);
    // The record's two strings and the caller id to the implementation.
    void _replyDiagResult(unsigned int callerId, Object* record);
};

} // namespace Tavrel
