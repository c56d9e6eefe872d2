// CAbstSvcBaseIME: the input-method feature's service proxy; both methods are written beside the
// table (virtual imp_, kind 0 sends nothing, untyped _ records).
#pragma once

#include "features/control/ime/ISvcBaseIME.h"
#include "platform/framework/service/CBaseService.h"

namespace Tavrel {

class CAbstSvcBaseIME : public CBaseService {
    TAVREL_PROXY_DECLARE(IME)

public:
    // Kind 0 asks for no keyboard: nothing is invoked and the result is 0. Otherwise a new
    // CData_Inv_showKeyboard holding the kind is invoked as method 0; the request id (0 when
    // nothing could be sent). The caller id is not used.
    virtual unsigned int imp_showKeyboard(EIMEKeyboardType type, unsigned int callerId);
    // Invokes method 1 without a record; the request id.
    virtual unsigned int imp_hideKeyboard(unsigned int callerId);
    // The record's kind, then the caller id, to the implementation.
    void _showKeyboard(unsigned int callerId, void* record);
    // The caller id to the implementation; the record is not read.
    void _hideKeyboard(unsigned int callerId, void* record);
};

} // namespace Tavrel
