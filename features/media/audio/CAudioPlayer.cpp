// The audio feature's player.
#include "features/media/audio/CAudioPlayer.h"

#include "features/media/audio/CAbstSvcBaseAudio.h"
#include "features/media/audio/CLogicBaseAudio.h"

namespace Tavrel {

// The song record is allocated once and kept until the destructor, so the other methods use it
// without a null check. Its id starts at 0, which play() compares against before any song has been
// reported.
CAudioPlayer::CAudioPlayer()
    : Object(), IEventListener(), m_ePlayMode(AUDIO_PLAY_MODE_NONE), m_iPlayStatus(0), m_pSongInfo(new CData_SongInfo()),
      m_iPlayError(0)
{
}

CAudioPlayer::~CAudioPlayer()
{
    delete m_pSongInfo;
}

CAudioPlayer* CAudioPlayer::createObject()
{
    return new CAudioPlayer();
}

bool CAudioPlayer::initialize()
{
    // The destructor only frees the song record, so removing this registration is left to
    // unInitialize().
    Pattern::addListener(CAbstSvcBaseAudio::getInstance(), this);
    return true;
}

void CAudioPlayer::unInitialize()
{
    Pattern::removeListener(CAbstSvcBaseAudio::getInstance(), this);
}

void CAudioPlayer::onDispatchEvent(Object* sender, unsigned int id, Object* data)
{
    // The id alone decides which record type data is cast to below, so events from other senders
    // must be turned away first.
    if (!Pattern::isSender(sender, CAbstSvcBaseAudio::getInstance())) {
        return;
    }
    switch (id) {
    case 1000: onSigPlayMode(static_cast<CData_Sig_Audio_playMode*>(data)); break;
    case 1001: onSigPlayStatus(static_cast<CData_Sig_Audio_playStatus*>(data)); break;
    case 1002: onSigPlayingInfo(static_cast<CData_Sig_Audio_playingInfo*>(data)); break;
    case 1003: onSigPlayError(static_cast<CData_Sig_Audio_playError*>(data)); break;
    default: break;
    }
}

// Events carry no data, so the handlers below store a new mode, status, info state or error code
// before calling this.
void CAudioPlayer::raise(unsigned int eventId)
{
    CLogicBaseAudio* logic = CLogicBaseAudio::getInstance();
    if (logic != NULL) {
        logic->dispatchEvent(eventId, NULL);
    }
}

void CAudioPlayer::setPlayMode(EAudioPlayMode mode)
{
    // The stored mode is not changed here but when signal 1000 reports it. Until then, repeating
    // the call sends the request again.
    if (mode != m_ePlayMode) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseAudio, setPlayMode(mode, 0));
    }
}

void CAudioPlayer::play(CDataMediaItem* item)
{
    // Suppose song 7 is the stored one. Item 9 sends play whatever the status; item 7 sends resume
    // at status 3 and play at any other status from 0 to 6. Outside that range, item 7 sends
    // nothing. A null item takes the same path as item 7.
    if (item != NULL && item->getID() != m_pSongInfo->m_uiSongID) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseAudio, play(item, 0));
    } else if (m_iPlayStatus == 3) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseAudio, resume(0));
    } else if (m_iPlayStatus >= 0 && m_iPlayStatus <= 6) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseAudio, play(item, 0));
    }
}

void CAudioPlayer::pause()
{
    // Only these three statuses send a request; the status itself changes later, through signal
    // 1001.
    if (m_iPlayStatus == 2 || m_iPlayStatus == 5 || m_iPlayStatus == 6) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseAudio, pause(0));
    }
}

void CAudioPlayer::resume()
{
    if (m_iPlayStatus == 3) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseAudio, resume(0));
    }
}

void CAudioPlayer::stop()
{
    if (m_iPlayStatus != 4) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseAudio, stop(0));
    }
}

// This and the four methods after it forward without looking at the stored status, unlike pause(),
// resume() and stop().
void CAudioPlayer::playNext() { TAVREL_CALL_SERVICE(CAbstSvcBaseAudio, playNext(0)); }
void CAudioPlayer::playPrevious() { TAVREL_CALL_SERVICE(CAbstSvcBaseAudio, playPrevious(0)); }
void CAudioPlayer::playForward(unsigned int speed) { TAVREL_CALL_SERVICE(CAbstSvcBaseAudio, playForward(speed, 0)); }
void CAudioPlayer::playBackward(unsigned int speed) { TAVREL_CALL_SERVICE(CAbstSvcBaseAudio, playBackward(speed, 0)); }
void CAudioPlayer::seekToTime(unsigned int seconds) { TAVREL_CALL_SERVICE(CAbstSvcBaseAudio, seekToTime(seconds, 0)); }

void CAudioPlayer::onSigPlayMode(CData_Sig_Audio_playMode* record)
{
    // A signal that repeats the stored mode raises no event.
    if (record != NULL && static_cast<EAudioPlayMode>(record->m_uiPlayMode) != m_ePlayMode) {
        m_ePlayMode = static_cast<EAudioPlayMode>(record->m_uiPlayMode);
        raise(0);
    }
}

void CAudioPlayer::onSigPlayStatus(CData_Sig_Audio_playStatus* record)
{
    if (record != NULL && static_cast<int>(record->m_uiPlayStatus) != m_iPlayStatus) {
        m_iPlayStatus = static_cast<int>(record->m_uiPlayStatus);
        raise(1);
    }
}

void CAudioPlayer::onSigPlayingInfo(CData_Sig_Audio_playingInfo* record)
{
    if (record == NULL) {
        return;
    }
    const CData_SongInfo& info = record->m_song;
    // State 1 copies the whole record. It is the only branch that updates the song id, and
    // therefore what play() treats as the current song.
    if (info.m_uiInfoState == 1) {
        *m_pSongInfo = info;
        raise(2);
    } else if (info.m_uiInfoState == 2) {
        // Event 2 marks only the change into state 2, while event 3 follows every state 2 signal.
        // Signals with states 1, 2, 2, 3 raise event 2, then 2 and 3, then 3, then 2.
        if (m_pSongInfo->m_uiInfoState != 2) {
            m_pSongInfo->m_uiInfoState = 2;
            raise(2);
        }
        m_pSongInfo->m_uiTotalTime = info.m_uiTotalTime;
        m_pSongInfo->m_uiElapsedTime = info.m_uiElapsedTime;
        m_pSongInfo->m_uiValue1 = info.m_uiValue1;
        m_pSongInfo->m_uiValue2 = info.m_uiValue2;
        m_pSongInfo->m_bFavorite = info.m_bFavorite;
        raise(3);
    } else if (info.m_uiInfoState != m_pSongInfo->m_uiInfoState) {
        // Other states replace just the state, so the stored song and its times stay readable. A
        // repeat of the same state raises nothing.
        m_pSongInfo->m_uiInfoState = info.m_uiInfoState;
        raise(2);
    }
}

void CAudioPlayer::onSigPlayError(CData_Sig_Audio_playError* record)
{
    if (record != NULL) {
        // No comparison with the stored code, so the same error reported twice raises event 40
        // twice.
        m_iPlayError = record->m_iErrorCode;
        raise(40);
    }
}

} // namespace Tavrel
