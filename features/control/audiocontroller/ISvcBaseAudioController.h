// The audio controller's method table and its service interface ISvcBaseAudioController.
#pragma once

#include "features/control/audiocontroller/AudioControllerRecords.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/service/IBaseService.h"

// The id under which setSurroundSoundOn travels: one of its own, outside the dense 0 to 15.
#define TAVREL_AUDIO_SET_SURROUND_SOUND_ON_ID 16

// M(X, id, method, packing kind, argument types before the caller id...), in interface order.
#define TAVREL_METHODS_AudioController(M, X)                                                  \
    M(X, 0, requestSource, Value(unsigned int), unsigned int)                                  \
    M(X, 1, releaseSource, Value(unsigned int), unsigned int)                                  \
    M(X, 2, getAllVolumeInfo, None)                                                            \
    M(X, 3, setVolumeInfo, Copy(CData_VolumeInfo), const CData_VolumeInfo*)                    \
    M(X, 4, setMute, Value(bool), bool)                                                        \
    M(X, 5, getAllEQInfo, None)                                                                \
    M(X, 6, setEQInfo, Copy(CData_EQInfo), const CData_EQInfo*)                                \
    M(X, 7, setActiveEQ, Str, const String&)                                                   \
    M(X, 8, getBalanceInfo, None)                                                              \
    M(X, 9, setBalanceInfo, Copy(CData_BalanceInfo), const CData_BalanceInfo*)                 \
    M(X, 10, getGalaMode, None)                                                                \
    M(X, 11, setGalaMode, Value(int), EAudioGalaMode)                                          \
    M(X, 12, getSurroundSoundOn, None)                                                         \
    M(X, TAVREL_AUDIO_SET_SURROUND_SOUND_ON_ID, setSurroundSoundOn, Value(bool), bool)        \
    M(X, 13, getBeepSoundOn, None)                                                             \
    M(X, 14, setBeepSoundOn, Value(bool), bool)                                                \
    M(X, 15, playBeepSound, Inv(CData_Inv_playBeepSound), unsigned int, unsigned int)

namespace Tavrel {

// Registration name "Svc_AudioController". Every method takes a trailing caller id and returns
// the request id.
class ISvcBaseAudioController : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(AudioController)
};

} // namespace Tavrel
