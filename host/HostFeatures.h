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
    F(MediaDevice)              \
    F(Audio)                    \
    F(Video)                    \
    F(Image)                    \
    F(AMFM)                     \
    F(DAB)
