// AConfiguration: the stand-in has no device configuration; the record counts its refreshes.
#include "platform/ndk/android/configuration.h"

#include <atomic>
#include <new>

#include "platform/ndk/NdkStub.h"

struct AConfiguration {
    AConfiguration() : refreshes(0) {}
    std::atomic<unsigned int> refreshes;
};

extern "C" {

AConfiguration* AConfiguration_new(void)
{
    return new (std::nothrow) AConfiguration();
}

void AConfiguration_delete(AConfiguration* config)
{
    delete config;
}

void AConfiguration_fromAssetManager(AConfiguration* out, AAssetManager*)
{
    if (out != NULL) {
        out->refreshes.fetch_add(1);
    }
}

} // extern "C"

namespace Tavrel {
namespace ndk {

unsigned int getConfigurationRefreshCount(AConfiguration* config)
{
    return config != NULL ? config->refreshes.load() : 0;
}

} // namespace ndk
} // namespace Tavrel
