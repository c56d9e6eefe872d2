// The DAB radio's method table and its service interface ISvcBaseDAB.
#pragma once

#include "features/framework/FeaturePattern.h"
#include "features/tuner/dab/DABRecords.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...), in interface order;
// id 4 is not used.
#define TAVREL_METHODS_DAB(M, X)                                          \
    M(X, 0, start, None)                                                   \
    M(X, 1, stop, None)                                                    \
    M(X, 2, pause, None)                                                   \
    M(X, 3, resume, None)                                                  \
    M(X, 5, getDABStationList, None)                                       \
    M(X, 6, playDABStation, Value(unsigned int), unsigned int)             \
    M(X, 7, getDABStationEPG, Value(unsigned int), unsigned int)           \
    M(X, 8, seekUp, None)                                                  \
    M(X, 9, seekDown, None)

namespace Tavrel {

// Registration name "Svc_DAB". Every method takes a trailing caller id and returns the request id.
class ISvcBaseDAB : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(DAB)
};

} // namespace Tavrel
