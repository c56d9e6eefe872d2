// The input-method feature's method table and its service interface ISvcBaseIME.
#pragma once

#include "features/control/ime/IMERecords.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...). Both are Manual: their
// imp_ are virtual, kind 0 sends nothing and their _ take an untyped record (CAbstSvcBaseIME).
#define TAVREL_METHODS_IME(M, X)                   \
    M(X, 0, showKeyboard, Manual, EIMEKeyboardType) \
    M(X, 1, hideKeyboard, Manual)

namespace Tavrel {

class ISvcBaseIME : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(IME)
};

} // namespace Tavrel
