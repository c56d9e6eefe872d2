// Inert simulated methods from a feature's method table: each accepts the call, looks at none
// of its arguments, answers nothing and returns 0. Inside the service's class body:
//     TAVREL_METHODS_WIFI(TAVREL_IMPSVC_INERT_METHOD, WIFI)
#pragma once

#include "features/framework/FeaturePattern.h"

namespace Tavrel {
namespace Inert {

// Takes the arguments and drops them.
template <class... A>
inline unsigned int ignore(const A&...)
{
    return 0;
}

} // namespace Inert
} // namespace Tavrel

#define TAVREL_IMPSVC_INERT_METHOD(X, id, name, kind, ...)                                   \
    virtual unsigned int name(TAVREL_PP_PARAMS(__VA_ARGS__) unsigned int callerId) override   \
    {                                                                                         \
        return ::Tavrel::Inert::ignore(TAVREL_PP_ARGS(__VA_ARGS__) callerId);                 \
    }
