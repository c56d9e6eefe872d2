// The CarPlay feature's method table and its service interface ISvcBaseCarPlay.
#pragma once

#include "features/connect/carplay/CarPlayRecords.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...); ids are the positions.
#define TAVREL_METHODS_CarPlay(M, X)                                                                     \
    M(X, 0, setEnable, Value(bool), bool)                                                                 \
    M(X, 1, getEnable, None)                                                                              \
    M(X, 2, requestDisplayProjection, Str, const String&)                                                 \
    M(X, 3, requestDisplayNative, Value(unsigned int), unsigned int)                                      \
    M(X, 4, getCarplayDeviceList, None)                                                                   \
    M(X, 5, connectDevice, Str, const String&)                                                            \
    M(X, 6, disconnectDevice, Str, const String&)                                                         \
    M(X, 7, deleteDevice, Str, const String&)                                                             \
    M(X, 8, setNightMode, Value(bool), bool)                                                              \
    M(X, 9, getNightMode, None)                                                                           \
    M(X, 10, getConnectType, None)                                                                        \
    M(X, 11, doHardKey, Inv(CData_Inv_CarPlay_doHardKey), unsigned int, int)                              \
    M(X, 12, doTouch, Inv(CData_Inv_CarPlay_doTouch), unsigned int, ECarplayTouchType, int, int)

namespace Tavrel {

// Adds the 13 CarPlay calls of TAVREL_METHODS_CarPlay, ids 0 to 12, to the base service
// operations. An answer comes back under its call's id, so the logic's event table listens on 1
// for getEnable, 4 for getCarplayDeviceList, 7 for deleteDevice and 9 for getNightMode.
// Renumbering a row means changing that event table too.
class ISvcBaseCarPlay : public IBaseService {
public:
    // Texts are packed as Str and single values as Value, while doHardKey and doTouch use an Inv
    // record. The logic passes 0 as the caller id that ends each call, for example doTouch(value,
    // type, x, y, 0).
    TAVREL_SERVICE_INTERFACE(CarPlay)
};

} // namespace Tavrel
