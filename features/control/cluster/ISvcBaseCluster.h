// The cluster feature's method table and its service interface ISvcBaseCluster. The ids come
// in groups (settings from 200, drive-information resets from 400, telltales from 600,
// warnings from 700), not by position.
#pragma once

#include "features/control/cluster/ClusterRecords.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...), in interface order.
#define TAVREL_METHODS_Cluster(M, X)                                                                        \
    M(X, 0, notifyHMIReady, None)                                                                           \
    M(X, 200, getSetting, Str, const String&)                                                               \
    M(X, 201, setSetting, Inv(CData_Inv_setSetting), const String&, const String&)                         \
    M(X, 202, getChildSetting, Inv(CData_Inv_getChildSetting), const String&, const String&)               \
    M(X, 203, setChildSetting, Inv(CData_Inv_setChildSetting), const String&, const String&, const String&) \
    M(X, 204, loadAllSetting, None)                                                                         \
    M(X, 205, resetFromFactory, None)                                                                       \
    M(X, 400, resetTemperatureInfo, None)                                                                   \
    M(X, 401, resetCompassHeadingInfo, None)                                                                \
    M(X, 402, resetTireInfo, None)                                                                          \
    M(X, 403, resetDoorInfo, None)                                                                          \
    M(X, 404, resetFuelInfo, None)                                                                          \
    M(X, 405, resetSpeedInfo, None)                                                                         \
    M(X, 406, resetTripInfo, None)                                                                          \
    M(X, 407, resetMaintenanceInfo, None)                                                                   \
    M(X, 600, notifyTelltaleShownSuccess, Value(unsigned int), unsigned int)                               \
    M(X, 601, notifyTelltaleShownFailure, Value(unsigned int), unsigned int)                               \
    M(X, 700, notifyWarningShownSuccess, Value(unsigned int), unsigned int)                                \
    M(X, 701, notifyWarningShownFailure, Value(unsigned int), unsigned int)                                \
    M(X, 702, cancelWarning, Value(unsigned int), unsigned int)

namespace Tavrel {

// The table's rows stand in interface order, so moving a row moves its method in the interface
// even though its id stays the same. Position and id are unrelated: resetTemperatureInfo is the
// eighth row but has id 400, and notifyTelltaleShownSuccess is the sixteenth with id 600. A new
// method needs an id not yet used in its group.
class ISvcBaseCluster : public IBaseService {
public:
    // The methods come from the table above, not from declarations written here. Each takes the
    // listed arguments followed by a caller id, which is why the telltales manager calls
    // notifyTelltaleShownSuccess(id, 0) although its row lists one unsigned int. The packing kind
    // has to fit the arguments: None for no argument, Str for one string, Value for one number,
    // and Inv with a record for two or more strings, as in setSetting.
    TAVREL_SERVICE_INTERFACE(Cluster)
};

} // namespace Tavrel
