// The audio feature's method table and its service interface ISvcBaseAudio.
#pragma once

#include "features/framework/FeaturePattern.h"
#include "features/media/audio/AudioRecords.h"
#include "features/media/common/MediaRecords.h"
#include "platform/framework/service/IBaseService.h"

// M(X, id, method, packing kind, argument types before the caller id...): the media browse rows,
// then the favourites and the player's; play(NULL) is sent.
#define TAVREL_METHODS_Audio(M, X)                                                                              \
    TAVREL_METHODS_MEDIA_BROWSE(M, X)                                                                           \
    M(X, 6, addToFavorite, Kind(::Tavrel::Pack::ItemInv<CData_Inv_addToFavorite>), CDataMediaItem*, CDataAudioSong*) \
    M(X, 7, removeFromFavorite, Kind(::Tavrel::Pack::ItemInv<CData_Inv_removeFromFavorite>), CDataMediaItem*,   \
      CDataAudioSong*)                                                                                          \
    M(X, 8, setPlayMode, Value(unsigned int), EAudioPlayMode)                                                   \
    M(X, 9, play, Kind(::Tavrel::Pack::NullableClone), CDataMediaItem*)                                         \
    M(X, 10, pause, None)                                                                                       \
    M(X, 11, resume, None)                                                                                      \
    M(X, 12, stop, None)                                                                                        \
    M(X, 13, playNext, None)                                                                                    \
    M(X, 14, playPrevious, None)                                                                                \
    M(X, 15, playForward, Value(unsigned int), unsigned int)                                                    \
    M(X, 16, playBackward, Value(unsigned int), unsigned int)                                                   \
    M(X, 17, seekToTime, Value(unsigned int), unsigned int)

namespace Tavrel {

// Declares the audio service's calls from one table, so that each call's id, name, packing and
// arguments stand in a single row. The shared media browse rows come first, and the audio rows
// follow with ids 6 to 17. The row's packing kind has to suit its arguments: pause has none and
// packs None, setPlayMode carries its mode as an unsigned int, and play packs a clone that may be
// NULL.
class ISvcBaseAudio : public IBaseService {
public:
    // The name Audio links this interface to TAVREL_METHODS_Audio. Arguments in a row leave out
    // the caller id, which is passed last, as in the logic's setDeviceType(type, 0). A new row
    // needs an id that no other row uses.
    TAVREL_SERVICE_INTERFACE(Audio)
};

} // namespace Tavrel
