// Driver assistance's method table and its service interface ISvcBaseADAS.
#pragma once

#include "features/control/adas/ADASRecords.h"
#include "features/control/adas/CDataCamera.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...). The camera methods
// send the camera's clone, so later changes of the caller's camera do not reach a call already
// sent; a NULL camera sends nothing.
#define TAVREL_METHODS_ADAS(M, X)                                                                  \
    M(X, 0, enterRVC, None)                                                                         \
    M(X, 1, leaveRVC, None)                                                                         \
    M(X, 2, enterAVM, None)                                                                         \
    M(X, 3, leaveAVM, None)                                                                         \
    M(X, 4, enterAPA, None)                                                                         \
    M(X, 5, leaveAPA, None)                                                                         \
    M(X, 6, enterDVR, None)                                                                         \
    M(X, 7, leaveDVR, None)                                                                         \
    M(X, 8, enterSVC, None)                                                                         \
    M(X, 9, leaveSVC, None)                                                                         \
    M(X, 10, enterMOD, None)                                                                        \
    M(X, 11, leaveMOD, None)                                                                        \
    M(X, 12, showRVCGuidline, Value(unsigned int), EGuidLineType)                                   \
    M(X, 13, hideRVCGuidline, Value(unsigned int), EGuidLineType)                                   \
    M(X, 14, showAVMGuidline, Inv(CData_Inv_showAVMGuidline), EGuidLineType, EADASDirection)       \
    M(X, 15, hideAVMGuidline, Inv(CData_Inv_hideAVMGuidline), EGuidLineType, EADASDirection)       \
    M(X, 16, openCamera, Clone(CDataCamera), CDataCamera*)                                          \
    M(X, 17, closeCamera, Clone(CDataCamera), CDataCamera*)                                         \
    M(X, 18, setCameraPos, Clone(CDataCamera), CDataCamera*)                                        \
    M(X, 19, zoomCamera, Clone(CDataCamera), CDataCamera*)                                          \
    M(X, 20, changeCameraColor, Clone(CDataCamera), CDataCamera*)                                   \
    M(X, 21, doCameraTouch, Inv(CData_Inv_doCameraTouch), unsigned int, int, int, EADASTouchType)  \
    M(X, 22, enterDVRRecord, None)                                                                  \
    M(X, 23, leaveDVRRecord, None)                                                                  \
    M(X, 24, startVideoRecord, None)                                                                \
    M(X, 25, stopVideoRecord, None)                                                                 \
    M(X, 26, startAudioRecord, None)                                                                \
    M(X, 27, stopAudioRecord, None)                                                                 \
    M(X, 28, enterDVRBrower, Value(unsigned int), EDVRRecordType)                                   \
    M(X, 29, leaveDVRBrower, None)                                                                  \
    M(X, 30, deleteRecord, Inv(CData_Inv_recordOperate), Array2<unsigned int>&)                     \
    M(X, 31, deleteAllRecord, None)                                                                 \
    M(X, 32, moveRecord, Inv(CData_Inv_recordOperate), Array2<unsigned int>&)                       \
    M(X, 33, moveAllRecord, None)                                                                   \
    M(X, 34, nextDVRPage, None)                                                                     \
    M(X, 35, previousDVRPage, None)                                                                 \
    M(X, 36, enterDVRPlayer, None)                                                                  \
    M(X, 37, leaveDVRPlayer, None)                                                                  \
    M(X, 38, play, Value(unsigned int), unsigned int)                                               \
    M(X, 39, pause, None)                                                                           \
    M(X, 40, resume, None)                                                                          \
    M(X, 41, stop, None)                                                                            \
    M(X, 42, playNext, None)                                                                        \
    M(X, 43, playPrev, None)                                                                        \
    M(X, 44, setRecordLength, Value(unsigned int), unsigned int)                                    \
    M(X, 45, setRecordResolution, Value(unsigned int), EDVRRecordResolution)                        \
    M(X, 46, formatSDCard, None)                                                                    \
    M(X, 47, resetDVR, None)                                                                        \
    M(X, 48, startHorizontalParkIn, None)                                                           \
    M(X, 49, startVerticalParkIn, None)                                                             \
    M(X, 50, startParkOut, None)

namespace Tavrel {

// Registration name "Svc_ADAS". Every method takes a trailing caller id and returns the request id.
class ISvcBaseADAS : public IBaseService {
public:
    // The interface takes its methods from the table above, tied to it by the name ADAS, so table
    // and argument have to keep the same suffix. A row with None, such as 48, has no arguments of
    // its own: the parking manager calls startHorizontalParkIn(0), where 0 is the trailing caller
    // id. Row 14 takes a guide line type and a direction before that id. The ids run from 0 to 50
    // without a gap or a repeat, so a further method continues at 51 and leaves the existing
    // numbers as they are.
    TAVREL_SERVICE_INTERFACE(ADAS)
};

} // namespace Tavrel
