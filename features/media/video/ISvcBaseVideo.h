// The video feature's method table and its service interface ISvcBaseVideo.
#pragma once

#include "features/framework/FeaturePattern.h"
#include "features/media/common/MediaRecords.h"
#include "features/media/video/VideoRecords.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...): the media browse rows,
// then the player's; play(NULL) is sent.
#define TAVREL_METHODS_Video(M, X)                                                                              \
    TAVREL_METHODS_MEDIA_BROWSE(M, X)                                                                           \
    M(X, 6, play, Kind(::Tavrel::Pack::NullableClone), CDataMediaItem*)                                         \
    M(X, 7, pause, None)                                                                                        \
    M(X, 8, resume, None)                                                                                       \
    M(X, 9, stop, None)                                                                                         \
    M(X, 10, playNext, None)                                                                                    \
    M(X, 11, playPrevious, None)                                                                                \
    M(X, 12, setSpeed, Value(float), float)                                                                     \
    M(X, 13, playForward, Value(unsigned int), unsigned int)                                                    \
    M(X, 14, playBackward, Value(unsigned int), unsigned int)                                                   \
    M(X, 15, seekTo, Value(unsigned int), unsigned int)

namespace Tavrel {

class ISvcBaseVideo : public IBaseService {
public:
    TAVREL_SERVICE_INTERFACE(Video)
};

} // namespace Tavrel
