// The Bluetooth settings' method table and its service interface ISvcBaseBTSetting.
#pragma once

#include "features/connect/bluetoothsetting/BTSettingRecords.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...). Every imp_ of this
// proxy is virtual, so all rows are Manual: CAbstSvcBaseBTSetting writes them. Id 18 is unused.
#define TAVREL_METHODS_BTSetting(M, X)                                                          \
    M(X, 0, getHuDeviceInfo, Manual)                                                             \
    M(X, 1, setHuDeviceInfo, Manual, CData_BTDeviceInfo*)                                        \
    M(X, 2, openHuDevice, Manual)                                                                \
    M(X, 3, closeHuDevice, Manual)                                                               \
    M(X, 4, startSearchDevice, Manual)                                                           \
    M(X, 5, stopSearchDevice, Manual)                                                            \
    M(X, 6, getPairedDeviceList, Manual)                                                         \
    M(X, 7, startPair, Manual, const String&, EBTDeviceType)                                     \
    M(X, 8, acceptPair, Manual, const String&, const String&)                                    \
    M(X, 9, rejectPair, Manual, const String&, const String&)                                    \
    M(X, 10, stopPair, Manual, const String&)                                                    \
    M(X, 11, disConnect, Manual, const String&, const Array<CData_Profile>&)                     \
    M(X, 12, connectProfile, Manual, const String&, EBTProfile)                                  \
    M(X, 13, disConnectProfile, Manual, const String&, EBTProfile)                               \
    M(X, 14, removeDevice, Manual, const String&)                                                \
    M(X, 15, removeAllDevice, Manual)                                                            \
    M(X, 16, setRingtone, Manual, unsigned int)                                                  \
    M(X, 17, getRingtone, Manual)                                                                \
    M(X, 19, startPlayRingtone, Manual, unsigned int)                                            \
    M(X, 20, stopPlayRingtone, Manual)

namespace Tavrel {

// Gives the Bluetooth settings service its interface, with the method table above as the single
// list of calls. A row's id is also the event id under which the proxy's answer is handled: the
// settings logic takes the answers to getHuDeviceInfo and getPairedDeviceList as events 0 and 6,
// and the ringtone manager takes that of getRingtone as 17. Renumbering a row therefore means
// changing those handlers too. Callers append the caller id after the listed arguments, so
// setRingtone, listed with one unsigned int, is called with a ringtone id and then 0.
class ISvcBaseBTSetting : public IBaseService {
public:
    // BTSetting is a preprocessor token, not a type. The same word ends the names of the method
    // table, the proxy and the logic, so it has to be spelled alike in all of them.
    TAVREL_SERVICE_INTERFACE(BTSetting)
};

} // namespace Tavrel
