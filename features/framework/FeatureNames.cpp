// The registration-name table: constant data, so every NAME member can be built from it at load time.
#include "features/framework/FeatureNames.h"

#include <cstddef>

namespace Tavrel {

namespace {

// Expands TAVREL_FEATURE_LIST into one row of names per feature; the enum comes from the same
// list, so a feature's value is its row index, which the getters check first.
struct tagFeatureName {
    const wchar_t* feature;
    const wchar_t* service;
    const wchar_t* logic;
};

// For WIFI the row is L"WIFI", L"Svc_WIFI", L"Logic_WIFI"; the leading L"" makes the stringized
// name wide.
#define TAVREL_FEATURE_ROW(X) {L"" #X, L"Svc_" #X, L"Logic_" #X},
constexpr tagFeatureName s_aNames[] = {TAVREL_FEATURE_LIST(TAVREL_FEATURE_ROW)};
#undef TAVREL_FEATURE_ROW

static_assert(sizeof(s_aNames) / sizeof(s_aNames[0]) == FeatureNames::FEATURE_COUNT, "one row per feature");

bool inTable(FeatureNames::EFeature feature)
{
    // A negative value becomes a huge unsigned one, so one comparison covers both ends.
    return static_cast<unsigned int>(feature) < static_cast<unsigned int>(FeatureNames::FEATURE_COUNT);
}

} // namespace

const wchar_t* FeatureNames::getServiceName(EFeature feature)
{
    return inTable(feature) ? s_aNames[feature].service : NULL;
}

const wchar_t* FeatureNames::getLogicName(EFeature feature)
{
    return inTable(feature) ? s_aNames[feature].logic : NULL;
}

const wchar_t* FeatureNames::getFeatureName(EFeature feature)
{
    return inTable(feature) ? s_aNames[feature].feature : NULL;
}

} // namespace Tavrel
