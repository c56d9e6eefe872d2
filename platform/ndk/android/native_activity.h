/* ANativeActivity: the activity record that the native-activity glue points at. */
#pragma once

#include <stdint.h>

#include "platform/ndk/android/configuration.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ANativeActivity {
    void* instance;
    const char* internalDataPath;
    const char* externalDataPath;
    int32_t sdkVersion;
    AAssetManager* assetManager; /* opaque; NULL in the stand-in */
} ANativeActivity;

#ifdef __cplusplus
}
#endif
