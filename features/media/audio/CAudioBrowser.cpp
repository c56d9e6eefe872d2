// The audio feature's browser.
#include "features/media/audio/CAudioBrowser.h"

#include "features/media/audio/CLogicBaseAudio.h"

namespace Tavrel {

namespace {
const tagMediaBrowserEvents AUDIO_EVENTS = {10, 11, 12, 13, 39, true};
// Handed to the base constructor as a function pointer, so the constructor passes a way to look
// the logic up and not an instance.
CBaseLogic* audioLogic()
{
    return CLogicBaseAudio::getInstance();
}
} // namespace

CAudioBrowser::CAudioBrowser() : CMediaServiceBrowser<CAbstSvcBaseAudio>(MEDIA_TYPE_AUDIO, AUDIO_EVENTS, &audioLogic)
{
}

CAudioBrowser::~CAudioBrowser() {}

CAudioBrowser* CAudioBrowser::createObject()
{
    return new CAudioBrowser();
}

// --- favourites ---

void CAudioBrowser::markFavorite(CDataAudioSong* song, bool favorite)
{
    Array2<CDataMediaItem*> same;
    // Gathers the items that findSameItem matches to the song, so the flag changes on them as well
    // as on the object the caller holds.
    findSameItem(song, same);
    for (unsigned int i = 0; i < same.getCount(); ++i) {
        CDataMediaItem* item = same.getItem(i);
        // The type check must come before the static_cast, which verifies nothing at run time.
        if (item != NULL && item->getType() == MEDIA_ITEM_AUDIO_SONG) {
            static_cast<CDataAudioSong*>(item)->setFavorite(favorite);
        }
    }
}

void CAudioBrowser::addToFavorite(CDataMediaItem* list, CDataAudioSong* song)
{
    // A song already flagged returns here, so a repeated add creates no second clone and sends no
    // second request.
    if (list == NULL || song == NULL ||
        (list->getType() != MEDIA_ITEM_AUDIO_FAVORITE && list->getType() != MEDIA_ITEM_ROOT_AUDIO_FAVORITE) ||
        song->getFavorite()) {
        return;
    }
    song->setFavorite(true);
    // Runs before the clone below exists, so the clone is not among the items searched.
    markFavorite(song, true);
    CDataMediaItem* copy = song->clone();
    if (copy != NULL) {
        // The clone belongs to the list: its parent is the list, not the song's folder, which
        // may be pruned while the list keeps the clone.
        copy->setParent(list);
        list->addChild(copy);
        // A negative index means the list did not take the clone. Nothing else owns it then, so it
        // is freed here.
        if (list->getChildIndex(copy) < 0) {
            delete copy;
        }
    }
    // Sent even when no clone ended up in the list; event 20 then follows without any answer being
    // looked at here.
    TAVREL_CALL_SERVICE(CAbstSvcBaseAudio, addToFavorite(list, song, 0));
    raise(20, NULL);
}

void CAudioBrowser::removeFromFavorite(CDataMediaItem* list, CDataAudioSong* song)
{
    if (list == NULL || song == NULL ||
        (list->getType() != MEDIA_ITEM_AUDIO_FAVORITE && list->getType() != MEDIA_ITEM_ROOT_AUDIO_FAVORITE) ||
        !song->getFavorite()) {
        return;
    }
    song->setFavorite(false);
    markFavorite(song, false);
    TAVREL_CALL_SERVICE(CAbstSvcBaseAudio, removeFromFavorite(list, song, 0));
    // Comes after the service call because that call still needs the song; nothing below touches
    // the song again.
    list->deleteChild(song);
    raise(20, NULL);
}

} // namespace Tavrel
