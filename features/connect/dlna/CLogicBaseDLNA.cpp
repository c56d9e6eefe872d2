// The DLNA feature's logic and its players.
#include "features/connect/dlna/CLogicBaseDLNA.h"

namespace Tavrel {

// Splits the DLNA service's signals between three players and the logic, all listening on the same
// proxy. Each player filters the signals by sender and id, stores its own status or info, and then
// reports through the logic, so clients listen in one place. The logic's events are 0 image
// status, 1 video status, 2 video info, 3 audio status, 4 audio info and 5 enable status.
TAVREL_DEFINE_LOGIC_NAME(DLNA)
TAVREL_LOGIC_DEFINE(DLNA)

namespace {

// Players send their events through the logic's instance; with no logic alive the event is
// dropped, though the player has already stored its new value.
void raise(unsigned int id)
{
    CLogicBaseDLNA* logic = CLogicBaseDLNA::getInstance();
    if (logic != NULL) {
        logic->dispatchEvent(id, NULL);
    }
}

// Event ids mean something only together with their sender, and the handlers cast the record on
// the strength of both, so this check comes first.
bool fromProxy(Object* sender)
{
    return Pattern::isSender(sender, CAbstSvcBaseDLNA::getInstance());
}

} // namespace

void CDLNAPlayer::initialize()
{
    Pattern::addListener(CAbstSvcBaseDLNA::getInstance(), this);
}

void CDLNAPlayer::unInitialize()
{
    Pattern::removeListener(CAbstSvcBaseDLNA::getInstance(), this);
}

// Shared by the three players, each passing its own event id. A repeated status is silent: 1, 1, 2
// on a player at 0 raises two events.
void CDLNAPlayer::updateStatus(CData_Sig_DLNA_playerStatus* record, unsigned int eventId)
{
    if (record != NULL && record->m_iStatus != m_iStatus) {
        m_iStatus = record->m_iStatus;
        raise(eventId);
    }
}

CDLNAImagePlayer* CDLNAImagePlayer::createObject()
{
    return new CDLNAImagePlayer();
}

void CDLNAImagePlayer::onDispatchEvent(Object* sender, unsigned int eventId, Object* record)
{
    if (fromProxy(sender) && eventId == DLNA_SIG_IMAGE_STATUS) {
        onSigDLNAImagePlayerStatus(static_cast<CData_Sig_DLNA_playerStatus*>(record));
    }
}

void CDLNAImagePlayer::onSigDLNAImagePlayerStatus(CData_Sig_DLNA_playerStatus* record)
{
    updateStatus(record, 0);
}

CDLNAVideoPlayer* CDLNAVideoPlayer::createObject()
{
    return new CDLNAVideoPlayer();
}

void CDLNAVideoPlayer::onDispatchEvent(Object* sender, unsigned int eventId, Object* record)
{
    if (!fromProxy(sender)) {
        return;
    }
    if (eventId == DLNA_SIG_VIDEO_STATUS) {
        onSigDLNAVideoPlayerStatus(static_cast<CData_Sig_DLNA_playerStatus*>(record));
    } else if (eventId == DLNA_SIG_VIDEO_INFO) {
        onSigDLNAVideoInfo(static_cast<CData_Sig_DLNA_videoInfo*>(record));
    }
}

void CDLNAVideoPlayer::onSigDLNAVideoPlayerStatus(CData_Sig_DLNA_playerStatus* record)
{
    updateStatus(record, 1);
}

// Unlike a status, the info is not compared with the old one, so each non-null record raises event
// 2.
void CDLNAVideoPlayer::onSigDLNAVideoInfo(CData_Sig_DLNA_videoInfo* record)
{
    if (record != NULL) {
        m_info = record->m_info;
        raise(2);
    }
}

CDLNAAudioPlayer* CDLNAAudioPlayer::createObject()
{
    return new CDLNAAudioPlayer();
}

void CDLNAAudioPlayer::onDispatchEvent(Object* sender, unsigned int eventId, Object* record)
{
    if (!fromProxy(sender)) {
        return;
    }
    if (eventId == DLNA_SIG_AUDIO_STATUS) {
        onSigDLNAAudioPlayerStatus(static_cast<CData_Sig_DLNA_playerStatus*>(record));
    } else if (eventId == DLNA_SIG_AUDIO_INFO) {
        onSigDLNAAudioInfo(static_cast<CData_Sig_DLNA_audioInfo*>(record));
    }
}

void CDLNAAudioPlayer::onSigDLNAAudioPlayerStatus(CData_Sig_DLNA_playerStatus* record)
{
    updateStatus(record, 3);
}

void CDLNAAudioPlayer::onSigDLNAAudioInfo(CData_Sig_DLNA_audioInfo* record)
{
    if (record != NULL) {
        m_info = record->m_info;
        raise(4);
    }
}

CLogicBaseDLNA::CLogicBaseDLNA()
    : CBaseLogic(), m_audioPlayer(), m_videoPlayer(), m_imagePlayer(), m_bEnabled(false), m_strFriendName()
{
    s_pInstance = this;
}

CLogicBaseDLNA::~CLogicBaseDLNA()
{
    s_pInstance = NULL;
}

bool CLogicBaseDLNA::initialize()
{
    // When the base fails, no listener has been added yet, so there is nothing to undo.
    if (!CBaseLogic::initialize()) {
        return false;
    }
    m_audioPlayer.initialize();
    m_videoPlayer.initialize();
    m_imagePlayer.initialize();
    Pattern::addListener(CAbstSvcBaseDLNA::getInstance(), this);
    return true;
}

void CLogicBaseDLNA::unInitialize()
{
    // Listeners come off the proxy before the base shuts down, the logic's own first.
    Pattern::removeListener(CAbstSvcBaseDLNA::getInstance(), this);
    m_audioPlayer.unInitialize();
    m_videoPlayer.unInitialize();
    m_imagePlayer.unInitialize();
    CBaseLogic::unInitialize();
}

void CLogicBaseDLNA::loadLogicConfig(CINIParser*) {}
void CLogicBaseDLNA::loadLogicData(CSXMLElement*) {}
void CLogicBaseDLNA::saveLogicData(CSXMLElement*) {}
void CLogicBaseDLNA::outputLogicLogData(CSXMLElement*) {}

void CLogicBaseDLNA::enableDLNA()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseDLNA, enableDLNA(0));
}

void CLogicBaseDLNA::disableDLNA()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseDLNA, disableDLNA(0));
}

void CLogicBaseDLNA::setFriendName(const String& name)
{
    // The name is kept at once, without waiting for the service, whereas m_bEnabled changes only
    // when the enable signal arrives.
    m_strFriendName = name;
    TAVREL_CALL_SERVICE(CAbstSvcBaseDLNA, setFriendName(name, 0));
}

void CLogicBaseDLNA::onSigEnableStatus(CData_Sig_DLNA_enableStatus* record)
{
    if (record != NULL && record->m_bEnabled != m_bEnabled) {
        m_bEnabled = record->m_bEnabled;
        dispatchEvent(5, NULL);
    }
}

} // namespace Tavrel
