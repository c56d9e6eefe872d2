// The video, audio and image logics with their features' client-side objects (as the host makes
// them) and recording stand-in services, for the media logic tests.
#pragma once

#include "features/media/audio/CLogicBaseAudio.h"
#include "features/media/image/CLogicBaseImage.h"
#include "features/media/video/CLogicBaseVideo.h"
#include "tests/features/media/MediaLogicFixture.h"

namespace Tavrel {
TAVREL_CLIENT_SERVICE(Audio)
TAVREL_CLIENT_SERVICE(Video)
TAVREL_CLIENT_SERVICE(Image)
TAVREL_TEST_RECORDING_SERVICE(Audio)
TAVREL_TEST_RECORDING_SERVICE(Video)
TAVREL_TEST_RECORDING_SERVICE(Image)
} // namespace Tavrel
