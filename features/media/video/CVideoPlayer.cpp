// The video feature's player.
#include "features/media/video/CVideoPlayer.h"

#include "features/media/video/CAbstSvcBaseVideo.h"
#include "features/media/video/CLogicBaseVideo.h"

namespace Tavrel {

// Turns play requests into proxy calls and proxy signals into logic events. Commands leave the
// cached status alone; it changes only when signal 1000 reports a new one, and the guards in play,
// pause, resume and stop rely on it. Handlers store the new value before raising, since events
// carry no data and listeners have to read it through the getters.
CVideoPlayer::CVideoPlayer() : Object(), IEventListener(), m_iPlayStatus(0), m_info(), m_iPlayError(0) {}

CVideoPlayer* CVideoPlayer::createObject()
{
    return new CVideoPlayer();
}

bool CVideoPlayer::initialize()
{
    Pattern::addListener(CAbstSvcBaseVideo::getInstance(), this);
    return true;
}

void CVideoPlayer::unInitialize()
{
    Pattern::removeListener(CAbstSvcBaseVideo::getInstance(), this);
}

void CVideoPlayer::onDispatchEvent(Object* sender, unsigned int id, Object* data)
{
    // The casts below depend on the id alone, so signals from other senders must be turned away
    // first.
    if (!Pattern::isSender(sender, CAbstSvcBaseVideo::getInstance())) {
        return;
    }
    switch (id) {
    case 1000: onSigPlayStatus(static_cast<CData_Sig_Video_playStatus*>(data)); break;
    case 1001: onSigPlayingInfo(static_cast<CData_Sig_Video_playingInfo*>(data)); break;
    case 1003: onSigPlayError(static_cast<CData_Sig_Video_playError*>(data)); break;
    default: break;
    }
}

void CVideoPlayer::raise(unsigned int eventId)
{
    CLogicBaseVideo* logic = CLogicBaseVideo::getInstance();
    if (logic != NULL) {
        logic->dispatchEvent(eventId, NULL);
    }
}

void CVideoPlayer::play(CDataMediaItem* item)
{
    // With video 7 current and status 3, item 7 resumes while item 9 starts afresh; in status 2,
    // item 7 sends nothing. NULL counts as the current video and can reach the service's play, for
    // example in status 4.
    if (item != NULL && item->getID() != m_info.m_uiVideoID) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseVideo, play(item, 0));
    } else if (m_iPlayStatus == 3) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseVideo, resume(0));
    } else if (m_iPlayStatus != 2) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseVideo, play(item, 0));
    }
}

void CVideoPlayer::pause()
{
    if (m_iPlayStatus == 2 || m_iPlayStatus == 5 || m_iPlayStatus == 6) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseVideo, pause(0));
    }
}

void CVideoPlayer::resume()
{
    if (m_iPlayStatus == 3) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseVideo, resume(0));
    }
}

void CVideoPlayer::stop()
{
    if (m_iPlayStatus != 4) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseVideo, stop(0));
    }
}

void CVideoPlayer::playNext() { TAVREL_CALL_SERVICE(CAbstSvcBaseVideo, playNext(0)); }
void CVideoPlayer::playPrevious() { TAVREL_CALL_SERVICE(CAbstSvcBaseVideo, playPrevious(0)); }
void CVideoPlayer::setSpeed(float speed) { TAVREL_CALL_SERVICE(CAbstSvcBaseVideo, setSpeed(speed, 0)); }
void CVideoPlayer::playForward(unsigned int speed) { TAVREL_CALL_SERVICE(CAbstSvcBaseVideo, playForward(speed, 0)); }
void CVideoPlayer::playBackward(unsigned int speed) { TAVREL_CALL_SERVICE(CAbstSvcBaseVideo, playBackward(speed, 0)); }
void CVideoPlayer::seekTo(unsigned int second) { TAVREL_CALL_SERVICE(CAbstSvcBaseVideo, seekTo(second, 0)); }

void CVideoPlayer::onSigPlayStatus(CData_Sig_Video_playStatus* record)
{
    // A repeated status raises nothing.
    if (record != NULL && record->m_iPlayStatus != m_iPlayStatus) {
        m_iPlayStatus = record->m_iPlayStatus;
        raise(0);
    }
}

void CVideoPlayer::onSigPlayingInfo(CData_Sig_Video_playingInfo* record)
{
    if (record == NULL) {
        return;
    }
    int state = record->m_info.m_iInfoState;
    // From state 0, the reports 1, 2, 2, 3 raise event 1, then 1 and 2, then 2, then 1.
    if (state == 1) {
        m_info = record->m_info;
        raise(1);
    } else if (state == 2) {
        // The state change is announced first, while the other fields still hold the previous
        // information; the full copy follows with event 2.
        if (m_info.m_iInfoState != 2) {
            m_info.m_iInfoState = 2;
            raise(1);
        }
        m_info = record->m_info;
        raise(2);
    } else if (state != m_info.m_iInfoState) {
        // Other states update just the state field, so the last video's id and texts stay
        // readable.
        m_info.m_iInfoState = state;
        raise(1);
    }
}

void CVideoPlayer::onSigPlayError(CData_Sig_Video_playError* record)
{
    if (record != NULL) {
        // Unlike the status, an error is raised each time, even when the code repeats.
        m_iPlayError = record->m_iErrorCode;
        raise(40);
    }
}

} // namespace Tavrel
