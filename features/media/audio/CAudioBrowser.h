// CAudioBrowser: the media browser bound to the audio service, with favourites; raises the audio
// logic's browse (10-17), favourites (20), copy (30-36), delete (37, 38) and error (39) events.
#pragma once

#include "features/media/audio/CAbstSvcBaseAudio.h"
#include "features/media/common/CMediaBrowser.h"

namespace Tavrel {

class CAudioBrowser : public CMediaServiceBrowser<CAbstSvcBaseAudio> {
public:
    CAudioBrowser();
    virtual ~CAudioBrowser();
    static CAudioBrowser* createObject();

    // list: a favourites list (10) or the favourites root (30).
    void addToFavorite(CDataMediaItem* list, CDataAudioSong* song);
    void removeFromFavorite(CDataMediaItem* list, CDataAudioSong* song);

    TAVREL_DECLARE_ALLOCATOR("CAudioBrowser")

private:
    void markFavorite(CDataAudioSong* song, bool favorite);
};

} // namespace Tavrel
