/* AConfiguration: the device configuration record of the NDK stand-in. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AConfiguration AConfiguration;
typedef struct AAssetManager AAssetManager;

AConfiguration* AConfiguration_new(void);
void AConfiguration_delete(AConfiguration* config);
/* Refreshes the record from the assets' configuration; the stand-in has no device
 * configuration, so the values stay and only the refresh is counted (NdkStub.h). */
void AConfiguration_fromAssetManager(AConfiguration* out, AAssetManager* am);

#ifdef __cplusplus
}
#endif
