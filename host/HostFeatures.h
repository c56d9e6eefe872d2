// The host's feature table: the features whose proxy, client-side service object and logic it
// builds, in start-up order (the audio and layer controllers before HMIState). A new feature
// adds the include of its logic and one F(X) line; F(X) names CAbstSvcBase<X>, ISvcBase<X>,
// TAVREL_METHODS_<X> and CLogicBase<X>.
#pragma once

#include "features/control/xxx/CLogicBaseXxx.h"
#include "features/control/vr/CLogicBaseVR.h"
#include "features/control/ics/CLogicBaseICS.h"
#include "features/control/ime/CLogicBaseIME.h"
#include "features/control/diagnostic/CLogicBaseDiagnostic.h"
#include "features/control/appmanager/CLogicBaseAPPManager.h"
#include "features/control/adas/CLogicBaseADAS.h"
#include "features/control/audiocontroller/CLogicBaseAudioController.h"
#include "features/control/layercontroller/CLogicBaseLayerController.h"
#include "features/control/hmistate/CLogicBaseHMIState.h"
#include "features/connect/tbox/CLogicBaseTBox.h"
#include "features/connect/telematics/CLogicBaseTBoxService.h"
#include "features/connect/wifi/CLogicBaseWIFI.h"
#include "features/connect/swdl/CLogicBaseSWDL.h"
#include "features/connect/carbit/CLogicBaseCarBit.h"
#include "features/connect/gal/CLogicBaseGAL.h"
#include "features/connect/carplay/CLogicBaseCarPlay.h"
#include "features/connect/carlife/CLogicBaseCarLife.h"
#include "features/connect/dlna/CLogicBaseDLNA.h"
#include "features/media/device/CLogicBaseMediaDevice.h"
#include "features/media/audio/CLogicBaseAudio.h"
#include "features/media/video/CLogicBaseVideo.h"
#include "features/media/image/CLogicBaseImage.h"
#include "features/control/system/CLogicBaseSystem.h"
#include "features/control/vehicle/CLogicBaseVehicle.h"
#include "features/control/engineeringmode/CLogicBaseEngineeringMode.h"
#include "features/control/navilight/CLogicBaseNaviLight.h"
#include "features/control/cluster/CLogicBaseCluster.h"
#include "features/tuner/amfm/CLogicBaseAMFM.h"
#include "features/tuner/dab/CLogicBaseDAB.h"
#include "features/connect/bluetoothsetting/CLogicBaseBTSetting.h"
#include "features/connect/bluetoothphone/CLogicBaseBTPhone.h"

// Expands F once per feature, in the order listed, so one list can generate declarations,
// construction or any other per-feature code. Passing TAVREL_CLIENT_SERVICE, for example, defines
// CClientSvcXxx, then CClientSvcVR, and so on down to CClientSvcBTPhone. Nothing is placed between
// the expansions, so F must supply its own semicolons or braces. Every line but the last needs its
// trailing backslash: without it the list ends early and the remaining F(X) lines become stray
// code. A // comment inside the list would swallow the features after it, because lines are joined
// before comments are removed.
#define TAVREL_HOST_FEATURES(F) \
    F(Xxx)                      \
    F(VR)                       \
    F(ICS)                      \
    F(IME)                      \
    F(Diagnostic)               \
    F(APPManager)               \
    F(ADAS)                     \
    F(System)                   \
    F(Vehicle)                  \
    F(EngineeringMode)          \
    F(NaviLight)                \
    F(Cluster)                  \
    F(AudioController)          \
    F(LayerController)          \
    F(HMIState)                 \
    F(TBox)                     \
    F(TBoxService)              \
    F(WIFI)                     \
    F(SWDL)                     \
    F(CarBit)                   \
    F(GAL)                      \
    F(CarPlay)                  \
    F(CarLife)                  \
    F(DLNA)                     \
    F(MediaDevice)              \
    F(Audio)                    \
    F(Video)                    \
    F(Image)                    \
    F(AMFM)                     \
    F(DAB)                      \
    F(BTSetting)                \
    F(BTPhone)
