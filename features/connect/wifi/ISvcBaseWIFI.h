// The WIFI feature's method table and its service interface ISvcBaseWIFI ("Devcie" is the
// interface's spelling).
#pragma once

#include "features/connect/wifi/WIFIRecords.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...). A NULL device info
// sends nothing. connect with two texts is a feature method, not the availability connect.
#define TAVREL_METHODS_WIFI(M, X)                                                          \
    M(X, 0, getWIFIHuDevcieInfo, None)                                                      \
    M(X, 1, setWIFIHuDevcieInfo, Copy(CData_WIFIDeviceInfo), CData_WIFIDeviceInfo*)         \
    M(X, 2, openWIFIHuDevcie, None)                                                         \
    M(X, 3, closeWIFIHuDevcie, None)                                                        \
    M(X, 4, enableSelfAsAccessPoint, None)                                                  \
    M(X, 5, disableSelfAsAccessPoint, None)                                                 \
    M(X, 6, startSearchDevice, None)                                                        \
    M(X, 7, stopSearchDevice, None)                                                         \
    M(X, 8, connect, Inv(CData_Inv_connect), const String&, const String&)                  \
    M(X, 9, disConnect, Str, const String&)                                                 \
    M(X, 10, forget, Str, const String&)

namespace Tavrel {

class ISvcBaseWIFI : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(WIFI)
};

} // namespace Tavrel
