// The simulated audio service.
#include "simulation/media/CImpSvcAudio.h"

#include "features/media/audio/CAbstSvcBaseAudio.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Math.h"
#include "platform/framework/config/CLogicParser.h"
#include "platform/framework/io/CPath.h"

namespace Tavrel {

// Answers browse requests from a folder model and plays songs on a timer that counts seconds; no
// sound is produced here. A count request lists a folder into m_model and rebuilds m_aryPlayList,
// and a later item request pages through that same listing. Playing copies a song into
// m_currentSong, signals it and starts the timer, whose ticks advance the elapsed time and act on
// the play mode at the end of the song. Browsing and playing share the listing, so a new listing
// changes what next, previous and random can reach, while the current song stays as it was.
TAVREL_IMPSVC_DEFINE(Audio)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(Audio)

namespace {
const wchar_t* const TAG = L"HMIApp";
const wchar_t* const SECTION = L"MIMSEY_MEDIA";
} // namespace

CImpSvcAudio::CImpSvcAudio()
    : m_bAvailable(false), m_playTimer(), m_ePlayMode(AUDIO_PLAY_MODE_NONE), m_uiPlayStatus(0), m_currentSong(),
      m_aryPlayList()
{
    m_playTimer.setDelay(PLAY_CLOCK_MS);
    m_playTimer.setListener(this);
    CLogicParser* settings = CLogicParser::getInstance();
    m_strRootSetting = settings->getUserItemString(SECTION, L"audio_root");
    m_strArtistSetting = settings->getUserItemString(SECTION, L"audio_artist");
    m_strAlbumSetting = settings->getUserItemString(SECTION, L"audio_album");
    // No separator is added between the two parts, so the folder or the setting has to supply it.
    m_strRootPath = CPath::getApplicationFolder() + m_strRootSetting;
    m_strCurrentFolder = m_strRootPath;
    m_strCurrentRoot = m_strRootPath;
    // Songs are listed at once so that play without a song item has a play list before the first
    // browse request.
    CMediaFolderModel::tagListing songs;
    songs.eFileType = MEDIA_ITEM_AUDIO_SONG;
    listFolder(m_strRootPath, m_strRootPath, songs);
}

CImpSvcAudio::~CImpSvcAudio()
{
    // The timer is stopped and detached before anything is torn down, so that no tick is delivered
    // to a service being destroyed.
    m_playTimer.stop();
    m_playTimer.setListener(NULL);
    m_aryPlayList.clear();
    m_model.clear();
}

// The play list stores positions in the model, not song ids, so both must be rebuilt together: old
// positions would point at other items of the new listing. A listing of two folders followed by
// two songs gives the play list 2, 3. The folder step passes m_strCurrentRoot itself as root,
// which then is assigned to itself.
void CImpSvcAudio::listFolder(const String& folder, const String& root, const CMediaFolderModel::tagListing& listing)
{
    m_aryPlayList.clear();
    m_strCurrentRoot = root;
    m_model.list(folder, root, listing);
    for (unsigned int i = 0; i < m_model.getCount(); ++i) {
        if (m_model.getType(i) == MEDIA_ITEM_AUDIO_SONG) {
            m_aryPlayList.addItem(i);
        }
    }
}

unsigned int CImpSvcAudio::setDeviceType(EMediaDeviceType, unsigned int)
{
    return 0;
}

// The parent's type picks the folder and the kinds of item to list. Folder, artist and album items
// are resolved by name against m_strCurrentFolder, so the requests have to walk down the tree one
// level at a time, starting from a root item. A NULL parent or a failed allocation ends the call
// without a response.
unsigned int CImpSvcAudio::requestChildItemCount(CDataMediaItem* parent, unsigned int callerId)
{
    CLog::info(TAG, L"CImpSvcAudio::requestChildItemCount");
    if (parent == NULL) {
        return 0;
    }
    CData_Rsp_requestChildItemCount* record = new CData_Rsp_requestChildItemCount();
    if (record == NULL) {
        return 0;
    }
    record->setParent(parent);
    CMediaFolderModel::tagListing listing;
    String name = parent->getName();
    switch (parent->getType()) {
    case MEDIA_ITEM_ROOT_AUDIO_ALL_SONG:
        m_strRootPath = CPath::getApplicationFolder() + m_strRootSetting;
        m_strCurrentFolder = m_strRootPath;
        listing.eFileType = MEDIA_ITEM_AUDIO_SONG;
        listFolder(m_strRootPath, m_strRootPath, listing);
        break;
    case MEDIA_ITEM_ROOT_AUDIO_ARTIST:
    case MEDIA_ITEM_ROOT_AUDIO_ALBUM: {
        bool artist = parent->getType() == MEDIA_ITEM_ROOT_AUDIO_ARTIST;
        m_strCurrentFolder = CPath::getApplicationFolder() + (artist ? m_strArtistSetting : m_strAlbumSetting);
        // Just the folder type is set here: the artists or albums are folders, and their songs are
        // listed one step further down.
        listing.eFolderType = artist ? MEDIA_ITEM_AUDIO_ARTIST : MEDIA_ITEM_AUDIO_ALBUM;
        listFolder(m_strCurrentFolder, m_strCurrentFolder, listing);
        break;
    }
    case MEDIA_ITEM_ROOT_AUDIO_FOLDER:
        m_strCurrentFolder = m_strRootPath;
        listing.eFileType = MEDIA_ITEM_AUDIO_SONG;
        listing.eFolderType = MEDIA_ITEM_AUDIO_FOLDER;
        listFolder(m_strCurrentFolder, m_strRootPath, listing);
        break;
    case MEDIA_ITEM_AUDIO_FOLDER:
    case MEDIA_ITEM_AUDIO_ARTIST:
    case MEDIA_ITEM_AUDIO_ALBUM:
        // A name from the caller steps one folder down, never up or across.
        if (!CMediaFolderModel::isSteppableName(name)) {
            CLog::info(TAG, L"CImpSvcAudio::requestChildItemCount: folder name refused");
            // Play list and model are both emptied, so the shared code below answers count 0.
            // m_strCurrentFolder keeps its value, and a valid name can still be stepped into
            // afterwards.
            m_aryPlayList.clear();
            m_model.clear();
            break;
        }
        // With the current folder at "root", the name "Rock" gives "root//Rock", and the next step
        // continues from there.
        m_strCurrentFolder = m_strCurrentFolder + L"//" + name;
        if (parent->getType() == MEDIA_ITEM_AUDIO_FOLDER) {
            listing.eFileType = MEDIA_ITEM_AUDIO_SONG;
            listing.eFolderType = MEDIA_ITEM_AUDIO_FOLDER;
        } else {
            // The songs of an artist (album) carry that artist's (album's) name.
            listing.eFileType = MEDIA_ITEM_AUDIO_SONG;
            if (parent->getType() == MEDIA_ITEM_AUDIO_ARTIST) {
                m_strCurrentArtist = name;
                listing.strArtist = name;
            } else {
                m_strCurrentAlbum = name;
                listing.strAlbum = name;
            }
        }
        // The root stays the one of the last root listing, which for an artist or album is its own
        // settings folder and not m_strRootPath.
        listFolder(m_strCurrentFolder, m_strCurrentRoot, listing);
        break;
    default:
        // Any other type is answered with 0 and leaves the model and the play list as they were.
        record->m_uiCount = 0;
        CAbstSvcBaseAudio::getInstance()->dispatchMethodResponse(1, callerId, record);
        return 0;
    }
    record->m_uiCount = m_model.getCount();
    CAbstSvcBaseAudio::getInstance()->dispatchMethodResponse(1, callerId, record); // freed by the framework
    return 0;
}

// The parent is echoed in the response but does not choose the items. They come from whatever the
// last requestChildItemCount listed, so that call must come first for the same parent.
unsigned int CImpSvcAudio::requestChildItems(CDataMediaItem* parent, unsigned int start, unsigned int count,
                                             unsigned int callerId)
{
    CLog::info(TAG, L"CImpSvcAudio::requestChildItems");
    if (parent == NULL) {
        return 0;
    }
    CData_Rsp_requestChildItems* record = new CData_Rsp_requestChildItems();
    if (record == NULL) {
        return 0;
    }
    record->setParent(parent);
    record->m_uiStartIndex = start;
    m_model.fillPage(record, start, count);
    CAbstSvcBaseAudio::getInstance()->dispatchMethodResponse(2, callerId, record);
    return 0;
}

unsigned int CImpSvcAudio::searchChildItem(CDataMediaItem*, const String&, bool, unsigned int)
{
    return 0;
}

unsigned int CImpSvcAudio::requestSearchedChildItemResult(CDataMediaItem*, unsigned int, unsigned int, unsigned int)
{
    return 0;
}

unsigned int CImpSvcAudio::syncToMediaServer(EMediaDeviceType type, const Array2<String>&, ESyncToMediaMode mode,
                                             unsigned int)
{
    CLog::info(TAG, L"CImpSvcAudio::syncDBToMediaServer: eDeviceType(%ld) eMode (%ld)", static_cast<long>(type),
               static_cast<long>(mode));
    return 0;
}

unsigned int CImpSvcAudio::addToFavorite(CDataMediaItem*, CDataAudioSong*, unsigned int)
{
    return 0;
}

unsigned int CImpSvcAudio::removeFromFavorite(CDataMediaItem*, CDataAudioSong*, unsigned int)
{
    return 0;
}

void CImpSvcAudio::sendSong()
{
    CData_Sig_Audio_playingInfo* record = new CData_Sig_Audio_playingInfo();
    if (record != NULL) {
        record->m_song = m_currentSong;
        CAbstSvcBaseAudio::getInstance()->dispatchSignal(1002, record);
    }
}

// The status is stored before the record is allocated, so getPlayStatus and the comparison in
// onTimer stay right even when no signal can be sent. Play, resume and the tick send 2, pause
// sends 3 and stop sends 4.
void CImpSvcAudio::sendStatus(unsigned int status)
{
    m_uiPlayStatus = status;
    CData_Sig_Audio_playStatus* record = new CData_Sig_Audio_playStatus();
    if (record != NULL) {
        record->m_uiPlayStatus = status;
        CAbstSvcBaseAudio::getInstance()->dispatchSignal(1001, record);
    }
}

unsigned int CImpSvcAudio::setPlayMode(EAudioPlayMode mode, unsigned int)
{
    m_ePlayMode = mode;
    CData_Sig_Audio_playMode* record = new CData_Sig_Audio_playMode();
    if (record != NULL) {
        record->m_uiPlayMode = static_cast<unsigned int>(mode);
        CAbstSvcBaseAudio::getInstance()->dispatchSignal(1000, record);
    }
    return 0;
}

// A running timer is reset so that a newly chosen song begins with a full second before its first
// tick.
void CImpSvcAudio::restartPlayTimer()
{
    if (m_playTimer.isRunning()) {
        m_playTimer.reset();
    } else {
        m_playTimer.setDelay(PLAY_CLOCK_MS);
        m_playTimer.start();
    }
}

// The position counts in the model, so callers holding a play-list index must translate it through
// m_aryPlayList first. On failure m_currentSong is untouched. Missing properties become empty
// strings or 0, and a song is a favorite just when the property reads exactly "true".
bool CImpSvcAudio::loadSong(unsigned int position)
{
    CData_MediaItem* item = m_model.makeItem(position);
    if (item == NULL) {
        return false;
    }
    CData_SongInfo song;
    song.m_uiInfoState = 1;
    song.m_uiSongID = item->m_uiID;
    MapMediaProperty& p = item->m_mapProperty;
    const String* name = p.getValueByKey(L"name");
    const String* artist = p.getValueByKey(L"artist");
    const String* album = p.getValueByKey(L"album");
    const String* path = p.getValueByKey(L"songpath");
    const String* favorite = p.getValueByKey(L"favorite");
    const String* total = p.getValueByKey(L"totaltime");
    song.m_strName = name != NULL ? *name : String();
    song.m_strArtist = artist != NULL ? *artist : String();
    song.m_strAlbum = album != NULL ? *album : String();
    song.m_strFilePath = path != NULL ? *path : String();
    song.m_bFavorite = favorite != NULL && *favorite == L"true";
    song.m_uiTotalTime = total != NULL ? String::toUInt(*total) : 0;
    m_currentSong = song;
    // The item made by the model is owned here and may go only now, after its property values have
    // been copied.
    delete item;
    return true;
}

// No status is sent here; if the last one was not 2, the next tick sends it.
void CImpSvcAudio::playAt(unsigned int position)
{
    if (loadSong(position)) {
        sendSong();
        restartPlayTimer();
    }
}

// A song item is played from its own fields and need not be in the play list; one with id 0 is
// ignored. Any other item, or NULL, starts the first song of the play list.
unsigned int CImpSvcAudio::play(CDataMediaItem* item, unsigned int)
{
    CLog::info(TAG, L"CImpSvcAudio::play");
    if (item != NULL && item->getType() == MEDIA_ITEM_AUDIO_SONG) {
        if (item->getID() == 0) {
            return 0;
        }
        CDataAudioSong* songItem = static_cast<CDataAudioSong*>(item);
        CData_SongInfo song;
        song.m_uiInfoState = 1;
        song.m_uiSongID = songItem->getID();
        song.m_strName = songItem->getName();
        song.m_strArtist = songItem->getArtist();
        song.m_strAlbum = songItem->getAlbum();
        song.m_strFilePath = songItem->getFilePath();
        song.m_uiTotalTime = songItem->getTotalTime();
        song.m_bFavorite = songItem->getFavorite();
        m_currentSong = song;
        sendSong();
        restartPlayTimer();
        return 0;
    }
    if (m_aryPlayList.getCount() == 0 || !loadSong(m_aryPlayList.getItem(0))) {
        return 0;
    }
    sendSong();
    m_currentSong.m_uiInfoState = 2;
    sendStatus(2);
    restartPlayTimer();
    return 0;
}

// The elapsed time is kept, so resume goes on from the same second. The same holds for stop, which
// differs in the state it reports.
unsigned int CImpSvcAudio::pause(unsigned int)
{
    m_playTimer.stop();
    m_currentSong.m_uiInfoState = 3;
    sendStatus(3);
    return 0;
}

unsigned int CImpSvcAudio::resume(unsigned int)
{
    restartPlayTimer();
    m_currentSong.m_uiInfoState = 2;
    sendStatus(2);
    return 0;
}

unsigned int CImpSvcAudio::stop(unsigned int)
{
    m_playTimer.stop();
    m_currentSong.m_uiInfoState = 4;
    sendStatus(4);
    return 0;
}

// Returns an index into the play list, or -1 when the current listing does not hold the song, for
// example after browsing elsewhere.
int CImpSvcAudio::findInPlayList(unsigned int id) const
{
    for (unsigned int i = 0; i < m_aryPlayList.getCount(); ++i) {
        if (m_model.getID(m_aryPlayList.getItem(i)) == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

unsigned int CImpSvcAudio::playNext(unsigned int)
{
    unsigned int size = m_aryPlayList.getCount();
    int at = findInPlayList(m_currentSong.m_uiSongID);
    if (size == 0 || at < 0) {
        return 0;
    }
    // The modulo wraps the end to the start: with 3 songs, index 2 leads to (2 + 1) % 3 = 0.
    playAt(m_aryPlayList.getItem((static_cast<unsigned int>(at) + 1) % size));
    return 0;
}

unsigned int CImpSvcAudio::playPrevious(unsigned int)
{
    unsigned int size = m_aryPlayList.getCount();
    int at = findInPlayList(m_currentSong.m_uiSongID);
    if (size == 0 || at < 0) {
        return 0;
    }
    // Index 0 is handled apart because subtracting 1 from an unsigned 0 would wrap; with 3 songs
    // it leads to index 2.
    playAt(m_aryPlayList.getItem(at == 0 ? size - 1 : static_cast<unsigned int>(at) - 1));
    return 0;
}

unsigned int CImpSvcAudio::playForward(unsigned int, unsigned int)
{
    return 0;
}

unsigned int CImpSvcAudio::playBackward(unsigned int, unsigned int)
{
    return 0;
}

// Nothing is signalled here; the next tick reports the new time. The value is not limited to the
// song's length: seeking to 500 in a song of 200 seconds makes that tick take the end-of-song
// branch.
unsigned int CImpSvcAudio::seekToTime(unsigned int seconds, unsigned int)
{
    m_currentSong.m_uiElapsedTime = seconds;
    return 0;
}

void CImpSvcAudio::onTimer(const CTimer* timer, unsigned int)
{
    if (timer != &m_playTimer) {
        return;
    }
    m_currentSong.m_uiInfoState = 2;
    // For a total of 200, the tick at 199 moves to 200 and the following one handles the end. In a
    // mode without a branch below, the time stays at 200 and the ticks go on signalling the song.
    if (m_currentSong.m_uiElapsedTime < m_currentSong.m_uiTotalTime) {
        m_currentSong.m_uiElapsedTime += 1;
    } else if (m_ePlayMode == AUDIO_PLAY_MODE_REPEAT) {
        m_currentSong.m_uiElapsedTime = 0;
    } else if (m_ePlayMode == AUDIO_PLAY_MODE_NEXT) {
        // The reset comes before playNext because that call does nothing when the song is not in
        // the play list; the same song then starts over.
        m_currentSong.m_uiElapsedTime = 0;
        playNext(0);
    } else if (m_ePlayMode == AUDIO_PLAY_MODE_RANDOM) {
        m_currentSong.m_uiElapsedTime = 0;
        unsigned int size = m_aryPlayList.getCount();
        if (size > 0) {
            int at = Math::random(0, static_cast<int>(size) - 1);
            if (at >= 0 && static_cast<unsigned int>(at) < size) {
                playAt(m_aryPlayList.getItem(static_cast<unsigned int>(at)));
            }
        }
    }
    // Sends the status on a change alone, which covers songs started by playAt or from a song
    // item, as these send none themselves.
    if (m_uiPlayStatus != 2) {
        sendStatus(2);
    }
    sendSong();
}

void CImpSvcAudio::onTimerComplete(const CTimer*) {}

} // namespace Tavrel
