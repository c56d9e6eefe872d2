// CAbstSvcBaseVR: the voice-recognition feature's service proxy, expanded from its method table;
// executeUserCommand's virtual imp_ is written beside the table.
#pragma once

#include "features/control/vr/ISvcBaseVR.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseVR : public CBaseService {
    TAVREL_PROXY_DECLARE(VR)

public:
    // Packs the command and a copy of the parameter map into a new CData_Inv_executeUserCommand
    // and invokes method 3; the request id, 0 when nothing could be sent. Copying walks the
    // caller's map with its snapshot, which leaves its position at the end. The caller id is
    // not used.
    virtual unsigned int imp_executeUserCommand(const String& command, const MapStringString& params,
                                                unsigned int callerId);
    // The record's command and map, then the caller id, to the implementation.
    void _executeUserCommand(unsigned int callerId, Object* record);
};

} // namespace Tavrel
