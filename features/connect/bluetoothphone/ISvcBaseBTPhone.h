// The Bluetooth phone's method table and its service interface ISvcBaseBTPhone. The ids are
// grouped by area and leave gaps.
#pragma once

#include "features/connect/bluetoothphone/BTPhoneRecords.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...).
#define TAVREL_METHODS_BTPhone(M, X)                                                             \
    M(X, 0, setHandFree, Value(int), EBTPhoneHandFreeMode)                                        \
    M(X, 1, mute, None)                                                                           \
    M(X, 2, unMute, None)                                                                         \
    M(X, 6, dail, Str, const String&)                                                             \
    M(X, 7, acceptCall, Value(unsigned int), unsigned int)                                        \
    M(X, 8, rejectCall, Value(unsigned int), unsigned int)                                        \
    M(X, 9, holdOnCall, Value(unsigned int), unsigned int)                                        \
    M(X, 10, resumeCall, Value(unsigned int), unsigned int)                                       \
    M(X, 11, endCall, Value(unsigned int), unsigned int)                                          \
    M(X, 12, sendRquestCode, Inv(CData_Inv_sendRquestCode), unsigned int, wchar_t)                \
    M(X, 13, reqeustStartConferenceCall, None)                                                    \
    M(X, 14, mergeToConferenceCall, None)                                                         \
    M(X, 20, resyncCallHistory, None)                                                             \
    M(X, 21, requestCallHistoryCount, None)                                                       \
    M(X, 22, requestCallHistory, Inv(CData_Inv_requestCallHistory), unsigned int, unsigned int)   \
    M(X, 30, resyncPhoneContact, None)                                                            \
    M(X, 31, requestContactCount, None)                                                           \
    M(X, 32, requestContact, Inv(CData_Inv_requestContact), unsigned int, unsigned int)           \
    M(X, 33, searchContact, Str, const String&)                                                   \
    M(X, 34, requestSearchedContactResult, Inv(CData_Inv_requestSearchedContactResult), unsigned int, unsigned int) \
    M(X, 35, requestPhoneContactIndexKeyTable, None)                                              \
    M(X, 40, resyncFavorite, None)                                                                \
    M(X, 41, requestFavoriteCount, None)                                                          \
    M(X, 42, requestFavorite, Inv(CData_Inv_requestFavorite), unsigned int, unsigned int)         \
    M(X, 45, addToFavorite, Copy(CData_ContactInfo), CData_ContactInfo*)                          \
    M(X, 46, removeFavoriteByID, Value(unsigned int), unsigned int)                               \
    M(X, 47, removeFavoriteByArray, Copy(Array2<unsigned int>), const Array2<unsigned int>&)      \
    M(X, 48, removeAllFavorite, None)                                                             \
    M(X, 50, resyncSMS, None)                                                                     \
    M(X, 51, requestSMSCount, None)                                                               \
    M(X, 52, requestSMS, Inv(CData_Inv_requestSMS), unsigned int, unsigned int)                   \
    M(X, 53, sendSMS, Copy(CData_SMSInfo), CData_SMSInfo*)                                        \
    M(X, 54, saveDraftSMS, Copy(CData_SMSInfo), CData_SMSInfo*)

namespace Tavrel {

// One table describes every call to the phone service. A row gives the id, the method, how its
// arguments are packed and their types; the caller id comes after those, which is why the managers
// end their calls with an extra 0, as in requestContact(start, count, 0). The answer comes back
// under the row's id: row 32 is handled as case 32 in CPhoneBookManager and row 52 as case 52 in
// CSMSManager. An id therefore cannot change in the table alone. Signals such as 1045 have no row.
// X is handed on unchanged to each row.
class ISvcBaseBTPhone : public IBaseService {
public:
    // No method is written by hand in this class, so a new call starts as a row in the table. Its
    // packing kind has to fit the arguments: None for no argument, Str for one string, Value for a
    // single number or enum, Inv for several values gathered in an argument record, and Copy for a
    // record or array passed by pointer or reference. For example, requestSMS takes a start and a
    // count and so uses Inv with CData_Inv_requestSMS.
    TAVREL_SERVICE_INTERFACE(BTPhone)
};

} // namespace Tavrel
