// The 32 features of the library and their 64 registration names ("Svc_" and "Logic_" plus the
// feature name); every ISvcBase<X>::NAME and CLogicBase<X>::NAME is set from this table.
#pragma once

#include "platform/framework/base/String.h"

namespace Tavrel {

// The features, in the order of the registration table.
#define TAVREL_FEATURE_LIST(F) \
    F(VR)                      \
    F(ICS)                     \
    F(IME)                     \
    F(Cluster)                 \
    F(Diagnostic)              \
    F(APPManager)              \
    F(ADAS)                    \
    F(LayerController)         \
    F(HMIState)                \
    F(AudioController)         \
    F(TBox)                    \
    F(TBoxService)             \
    F(System)                  \
    F(WIFI)                    \
    F(Vehicle)                 \
    F(NaviLight)               \
    F(Video)                   \
    F(Audio)                   \
    F(MediaDevice)             \
    F(Image)                   \
    F(CarBit)                  \
    F(DLNA)                    \
    F(GAL)                     \
    F(CarPlay)                 \
    F(CarLife)                 \
    F(SWDL)                    \
    F(BTPhone)                 \
    F(BTSetting)               \
    F(DAB)                     \
    F(AMFM)                    \
    F(EngineeringMode)         \
    F(Xxx)

class FeatureNames {
public:
#define TAVREL_FEATURE_ENUM(X) FEATURE_##X,
    enum EFeature { TAVREL_FEATURE_LIST(TAVREL_FEATURE_ENUM) FEATURE_COUNT };
#undef TAVREL_FEATURE_ENUM

    // "Svc_<X>" / "Logic_<X>"; NULL for a value outside the table.
    static const wchar_t* getServiceName(EFeature feature);
    static const wchar_t* getLogicName(EFeature feature);
    // The bare feature name ("Xxx"); NULL outside the table.
    static const wchar_t* getFeatureName(EFeature feature);
};

} // namespace Tavrel

// The definitions of a feature's NAME members, one line in the feature's .cpp each.
#define TAVREL_DEFINE_SERVICE_NAME(X) \
    ::Tavrel::String ISvcBase##X::NAME(::Tavrel::FeatureNames::getServiceName(::Tavrel::FeatureNames::FEATURE_##X));
#define TAVREL_DEFINE_LOGIC_NAME(X) \
    ::Tavrel::String CLogicBase##X::NAME(::Tavrel::FeatureNames::getLogicName(::Tavrel::FeatureNames::FEATURE_##X));
