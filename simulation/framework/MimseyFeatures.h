// The simulated features in the adaptor's fixed order: every loop of the adaptor walks this
// table. Each feature adds its line (and the include of its service) at its place in the order:
//   Xxx, IME, VR, ICS, ADAS, NaviLight, BTSetting, BTPhone, CarLife, CarPlay, CarBit, GAL, DLNA,
//   MediaDevice, Audio, Video, Image, System, Vehicle, WIFI, AMFM, DAB, AudioController,
//   LayerController, HMIState, TBox, TBoxService, Diagnostic, SWDL, APPManager, Cluster.
// EngineeringMode is never in it. F(X) names the proxy CAbstSvcBase<X> and the service CImpSvc<X>.
#pragma once

#include "features/control/xxx/CAbstSvcBaseXxx.h"
#include "simulation/xxx/CImpSvcXxx.h"

#define TAVREL_MIMSEY_FEATURES(F) \
    F(Xxx)
