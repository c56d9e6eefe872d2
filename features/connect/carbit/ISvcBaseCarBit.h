// The CarBit phone link's method table and its service interface ISvcBaseCarBit.
#pragma once

#include "features/connect/carbit/CarBitRecords.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...); ids are the positions.
#define TAVREL_METHODS_CarBit(M, X)                                                          \
    M(X, 0, getConnectType, None)                                                             \
    M(X, 1, setConnectType, Value(int), ECarBitConnectType)                                   \
    M(X, 2, getConnectStatus, None)                                                           \
    M(X, 3, requestConnect, None)                                                             \
    M(X, 4, requestDisconnect, None)                                                          \
    M(X, 5, sendKeyEvent, Inv(CData_Inv_sendKeyEvent), unsigned int, unsigned int)           \
    M(X, 6, sendTouchEvent, Inv(CData_Inv_sendTouchEvent), int, int, ECarBitTouchType)       \
    M(X, 7, showCarBitSurface, None)                                                          \
    M(X, 8, hideCarBitSurface, None)                                                          \
    M(X, 9, getDisplayedToUserStatus, None)                                                   \
    M(X, 10, getFloatingWindowStatus, None)                                                   \
    M(X, 11, getAudioSourceType, None)                                                        \
    M(X, 12, getRemoteScreenActiveStatus, None)                                               \
    M(X, 13, getCarBitAppStatus, None)                                                        \
    M(X, 14, startCarBitApp, Value(int), ECarBitAppType)                                      \
    M(X, 15, stopCarBitApp, Value(int), ECarBitAppType)                                       \
    M(X, 16, setLimitedUI, Value(bool), bool)                                                 \
    M(X, 17, setNightMode, Value(bool), bool)                                                 \
    M(X, 18, notifyAllCarBitScreenQuit, None)

namespace Tavrel {

// Adds the 19 CarBit calls of TAVREL_METHODS_CarBit to the base service operations. Each table row
// gives a call its id, its packing kind and its arguments, which the caller id follows.
// CarBitRecords.h numbers the responses by the same ids: response 2 answers getConnectStatus and
// response 13 answers getCarBitAppStatus. A row put in the middle would move the later calls away
// from their responses, so a new call belongs at the end.
class ISvcBaseCarBit : public IBaseService {
public:
    // A single enum argument is packed as an int, as in startCarBitApp, while several arguments
    // share one Inv record. That record lists its fields in argument order: sendTouchEvent takes
    // two ints and a touch type, and CData_Inv_sendTouchEvent lists m_iX, m_iY, m_eType.
    TAVREL_SERVICE_INTERFACE(CarBit)
};

} // namespace Tavrel
