// The telematics services' method table and their service interface ISvcBaseTBoxService.
#pragma once

#include "features/connect/telematics/TelematicsRecords.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...), in interface order;
// the ids are grouped and differ from the positions. The two array methods are Manual: they
// move the caller's elements into the record.
#define TAVREL_METHODS_TBoxService(M, X)                                                 \
    M(X, 0, getIsLogined, None)                                                           \
    M(X, 1, login, Inv(CData_Inv_login), String&, String&)                                \
    M(X, 2, logout, None)                                                                 \
    M(X, 5, getUserQRInfo, None)                                                          \
    M(X, 3, getUserInfo, None)                                                            \
    M(X, 4, getUserVehicleInfo, None)                                                     \
    M(X, 6, getCSPVersion, None)                                                          \
    M(X, 7, getDealerInfo, None)                                                          \
    M(X, 8, getRemoteServiceActiveStatus, None)                                           \
    M(X, 12, mute, None)                                                                  \
    M(X, 13, unMute, None)                                                                \
    M(X, 10, startCall, Inv(CData_Inv_startCall), ETBoxCallType, const String&)           \
    M(X, 11, endCall, Value(int), int)                                                    \
    M(X, 14, acceptCall, Value(int), int)                                                 \
    M(X, 15, rejectCall, Value(int), int)                                                 \
    M(X, 16, sendDTMFCode, Inv(CData_Inv_sendDTMFCode), int, wchar_t)                     \
    M(X, 20, getNotificationCount, None)                                                  \
    M(X, 21, getNotificationList, None)                                                   \
    M(X, 22, setNotificationAsRead, Str, const String&)                                   \
    M(X, 23, deleteNotification, Manual, Array<String>&)                                  \
    M(X, 24, deleteAllNotification, None)                                                 \
    M(X, 30, requestFavoriteCityList, None)                                               \
    M(X, 31, refreshWeatherInfo, Str, const String&)                                      \
    M(X, 32, addFavoriteCity, Str, const String&)                                         \
    M(X, 33, deleteFavoriteCity, Manual, Array<String>&)                                  \
    M(X, 50, requestNewsList, Inv(CData_Inv_getNewsItems), unsigned int, unsigned int)    \
    M(X, 51, requestNewsDetail, Str, const String&)                                       \
    M(X, 60, getSMSListCount, None)                                                       \
    M(X, 61, getSMSList, None)                                                            \
    M(X, 62, deleteSMS, Value(int), int)                                                  \
    M(X, 63, clearSMSList, None)                                                          \
    M(X, 64, setSMSRead, Value(int), int)

namespace Tavrel {

// Gives the telematics services one interface with a method for each row of the table above. A row
// fixes the method's id, its argument types and how they are packed: None takes no argument,
// Value(int) one int, Str one text, and Inv names the record whose fields hold the arguments in
// order, as CData_Inv_startCall holds the call type and then the number. The caller id follows the
// listed arguments. The two Manual methods take their array by non-const reference because its
// elements are moved out, so a caller that still needs them must copy them first.
class ISvcBaseTBoxService : public IBaseService {
public:
    // The rows stand in interface order, so an id cannot be worked out from a method's place:
    // getUserQRInfo is the fourth row but has id 5, and mute with id 12 stands before startCall
    // with id 10. Sorting the rows by id would therefore change the order of the interface's
    // methods. A new row needs an id that no other row uses, such as 9, as well as a place.
    TAVREL_SERVICE_INTERFACE(TBoxService)
};

} // namespace Tavrel
