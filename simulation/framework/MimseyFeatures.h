// The simulated features in the adaptor's fixed order: every loop of the adaptor walks this
// table. Each feature adds its line (and the include of its service) at its place in the order:
//   Xxx, IME, VR, ICS, ADAS, NaviLight, BTSetting, BTPhone, CarLife, CarPlay, CarBit, GAL, DLNA,
//   MediaDevice, Audio, Video, Image, System, Vehicle, WIFI, AMFM, DAB, AudioController,
//   LayerController, HMIState, TBox, TBoxService, Diagnostic, SWDL, APPManager, Cluster.
// EngineeringMode is never in it. F(X) names the proxy CAbstSvcBase<X> and the service CImpSvc<X>.
#pragma once

#include "features/control/xxx/CAbstSvcBaseXxx.h"
#include "simulation/xxx/CImpSvcXxx.h"
#include "features/control/ime/CAbstSvcBaseIME.h"
#include "simulation/ime/CImpSvcIME.h"
#include "features/control/vr/CAbstSvcBaseVR.h"
#include "simulation/vr/CImpSvcVR.h"
#include "features/control/ics/CAbstSvcBaseICS.h"
#include "simulation/ics/CImpSvcICS.h"
#include "features/control/adas/CAbstSvcBaseADAS.h"
#include "simulation/adas/CImpSvcADAS.h"
#include "features/connect/bluetoothsetting/CAbstSvcBaseBTSetting.h"
#include "simulation/bluetoothsetting/CImpSvcBTSetting.h"
#include "features/connect/bluetoothphone/CAbstSvcBaseBTPhone.h"
#include "simulation/bluetoothphone/CImpSvcBTPhone.h"
#include "features/control/diagnostic/CAbstSvcBaseDiagnostic.h"
#include "simulation/diagnostic/CImpSvcDiagnostic.h"
#include "features/media/device/CAbstSvcBaseMediaDevice.h"
#include "simulation/media/CImpSvcMediaDevice.h"
#include "features/media/audio/CAbstSvcBaseAudio.h"
#include "simulation/media/CImpSvcAudio.h"
#include "features/media/video/CAbstSvcBaseVideo.h"
#include "features/media/image/CAbstSvcBaseImage.h"
#include "simulation/media/CImpSvcVisualMedia.h"
#include "features/control/navilight/CAbstSvcBaseNaviLight.h"
#include "simulation/navilight/CImpSvcNaviLight.h"
#include "features/control/system/CAbstSvcBaseSystem.h"
#include "simulation/system/CImpSvcSystem.h"
#include "features/control/vehicle/CAbstSvcBaseVehicle.h"
#include "simulation/vehicle/CImpSvcVehicle.h"
#include "features/tuner/amfm/CAbstSvcBaseAMFM.h"
#include "simulation/tuner/CImpSvcAMFM.h"
#include "features/tuner/dab/CAbstSvcBaseDAB.h"
#include "simulation/tuner/CImpSvcDAB.h"
#include "features/control/audiocontroller/CAbstSvcBaseAudioController.h"
#include "simulation/audio/CImpSvcAudioController.h"
#include "features/control/layercontroller/CAbstSvcBaseLayerController.h"
#include "simulation/layer/CImpSvcLayerController.h"
#include "features/control/hmistate/CAbstSvcBaseHMIState.h"
#include "simulation/hmistate/CImpSvcHMIState.h"
#include "features/connect/carlife/CAbstSvcBaseCarLife.h"
#include "simulation/projection/CImpSvcCarLife.h"
#include "features/connect/carplay/CAbstSvcBaseCarPlay.h"
#include "simulation/projection/CImpSvcCarPlay.h"
#include "features/connect/carbit/CAbstSvcBaseCarBit.h"
#include "simulation/projection/CImpSvcCarBit.h"
#include "features/connect/gal/CAbstSvcBaseGAL.h"
#include "simulation/projection/CImpSvcGAL.h"
#include "features/connect/dlna/CAbstSvcBaseDLNA.h"
#include "simulation/projection/CImpSvcDLNA.h"
#include "features/connect/wifi/CAbstSvcBaseWIFI.h"
#include "simulation/wifi/CImpSvcWIFI.h"
#include "features/connect/tbox/CAbstSvcBaseTBox.h"
#include "simulation/tbox/CImpSvcTBox.h"
#include "features/connect/telematics/CAbstSvcBaseTBoxService.h"
#include "simulation/telematics/CImpSvcTBoxService.h"
#include "features/connect/swdl/CAbstSvcBaseSWDL.h"
#include "simulation/swdl/CImpSvcSWDL.h"
#include "features/control/appmanager/CAbstSvcBaseAPPManager.h"
#include "simulation/appmanager/CImpSvcAPPManager.h"
#include "features/control/cluster/CAbstSvcBaseCluster.h"
#include "simulation/cluster/CImpSvcCluster.h"

// Applies the macro F to each feature name in turn, so one list drives registration, listening,
// unregistering and deletion. With the adaptor's register macro, F(IME) becomes a test of
// CAbstSvcBaseIME::getInstance() followed by registering CImpSvcIME::getInstance() with it. A name
// must therefore fit both class prefixes, and both classes must be declared by the includes above.
// Nothing separates the entries, so F has to expand to complete statements. Teardown walks the
// list in this same direction, not in reverse. An entry added after Cluster needs a continuation
// backslash on the Cluster line, or the list ends early.
#define TAVREL_MIMSEY_FEATURES(F) \
    F(Xxx)                        \
    F(IME)                        \
    F(VR)                         \
    F(ICS)                        \
    F(ADAS)                       \
    F(NaviLight)                  \
    F(BTSetting)                  \
    F(BTPhone)                    \
    F(CarLife)                    \
    F(CarPlay)                    \
    F(CarBit)                     \
    F(GAL)                        \
    F(DLNA)                       \
    F(MediaDevice)                \
    F(Audio)                      \
    F(Video)                      \
    F(Image)                      \
    F(System)                     \
    F(Vehicle)                    \
    F(WIFI)                       \
    F(AMFM)                       \
    F(DAB)                        \
    F(AudioController)            \
    F(LayerController)            \
    F(HMIState)                   \
    F(TBox)                       \
    F(TBoxService)                \
    F(Diagnostic)                 \
    F(SWDL)                       \
    F(APPManager)                 \
    F(Cluster)
