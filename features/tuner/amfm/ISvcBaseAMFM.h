// The AM/FM tuner's method table and its service interface ISvcBaseAMFM.
#pragma once

#include "features/framework/FeaturePattern.h"
#include "features/tuner/amfm/AMFMRecords.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...), in interface order.
#define TAVREL_METHODS_AMFM(M, X)                                                                    \
    M(X, 0, start, None)                                                                              \
    M(X, 1, stop, None)                                                                               \
    M(X, 2, pause, None)                                                                              \
    M(X, 3, resume, None)                                                                             \
    M(X, 4, switchBand, Value(int), EAMFMBandType)                                                    \
    M(X, 5, playStation, Inv(CData_Inv_playStation), EAMFMBandType, unsigned int)                     \
    M(X, 6, startAutoScan, Inv(CData_Inv_startAutoScan), unsigned int, EAMFMStationAutoScanType)      \
    M(X, 7, stopAutoScan, None)                                                                       \
    M(X, 8, startSyncPreset, Value(unsigned int), unsigned int)                                       \
    M(X, 9, stopSyncPreset, None)                                                                     \
    M(X, 10, seekUp, None)                                                                            \
    M(X, 11, seekDown, None)                                                                          \
    M(X, 12, stopSeek, None)

namespace Tavrel {

// Registration name "Svc_AMFM". Every method takes a trailing caller id and returns the request id.
class ISvcBaseAMFM : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(AMFM)
};

} // namespace Tavrel
