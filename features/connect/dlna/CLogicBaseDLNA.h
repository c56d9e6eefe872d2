// CLogicBaseDLNA: the head unit's DLNA function switched on and off, the name other devices see,
// and three renderer players that remote devices drive; each player listens on the proxy itself
// and raises its events on the logic.
#pragma once

#include "features/connect/dlna/CAbstSvcBaseDLNA.h"
#include "platform/framework/service/CBaseLogic.h"
#include "platform/framework/service/IEventListener.h"

// E(X, proxy event id, handler, record type): the logic's own signal.
#define TAVREL_EVENTS_DLNA(E, X) E(X, 1005, onSigEnableStatus, CData_Sig_DLNA_enableStatus)

namespace Tavrel {

// The players' signals; the video player's fill the gap between the image and audio players'.
enum EDLNASignal : unsigned int {
    DLNA_SIG_IMAGE_STATUS = 1000,
    DLNA_SIG_VIDEO_STATUS = 1001,
    DLNA_SIG_VIDEO_INFO = 1002,
    DLNA_SIG_AUDIO_STATUS = 1003,
    DLNA_SIG_AUDIO_INFO = 1004,
    DLNA_SIG_ENABLE_STATUS = 1005,
};

// A player's status and its listening on the proxy.
class CDLNAPlayer : public Object, public IEventListener {
public:
    CDLNAPlayer() : m_iStatus(0) {}
    virtual ~CDLNAPlayer() {}
    void initialize();
    void unInitialize();
    int getPlayerStatus() const { return m_iStatus; }

protected:
    // A new status is stored and raises the event on the logic; a repeat raises nothing.
    void updateStatus(CData_Sig_DLNA_playerStatus* record, unsigned int eventId);
    int m_iStatus;
};

// Event 0: the image player's status changed.
class CDLNAImagePlayer : public CDLNAPlayer {
public:
    static CDLNAImagePlayer* createObject();
    virtual void onDispatchEvent(Object* sender, unsigned int eventId, Object* record) override;
    void onSigDLNAImagePlayerStatus(CData_Sig_DLNA_playerStatus* record);
    TAVREL_DECLARE_ALLOCATOR("CDLNAImagePlayer")
};

// Events 1 (status) and 2 (what is played).
class CDLNAVideoPlayer : public CDLNAPlayer {
public:
    static CDLNAVideoPlayer* createObject();
    virtual void onDispatchEvent(Object* sender, unsigned int eventId, Object* record) override;
    void onSigDLNAVideoPlayerStatus(CData_Sig_DLNA_playerStatus* record);
    void onSigDLNAVideoInfo(CData_Sig_DLNA_videoInfo* record);
    const CData_DLNAVideoInfo& getVideoInfo() const { return m_info; }
    TAVREL_DECLARE_ALLOCATOR("CDLNAVideoPlayer")

protected:
    CData_DLNAVideoInfo m_info;
};

// Events 3 (status) and 4 (what is played).
class CDLNAAudioPlayer : public CDLNAPlayer {
public:
    static CDLNAAudioPlayer* createObject();
    virtual void onDispatchEvent(Object* sender, unsigned int eventId, Object* record) override;
    void onSigDLNAAudioPlayerStatus(CData_Sig_DLNA_playerStatus* record);
    void onSigDLNAAudioInfo(CData_Sig_DLNA_audioInfo* record);
    const CData_DLNAAudioInfo& getAudioInfo() const { return m_info; }
    TAVREL_DECLARE_ALLOCATOR("CDLNAAudioPlayer")

protected:
    CData_DLNAAudioInfo m_info;
};

// Event 5: the enable status changed. Events carry no payload.
class CLogicBaseDLNA : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(DLNA)

public:
    CLogicBaseDLNA();
    virtual ~CLogicBaseDLNA();

    // The audio, video and image players start listening, then the logic.
    virtual bool initialize() override;
    // The logic stops listening, then the audio, video and image players.
    virtual void unInitialize() override;
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    void enableDLNA();
    void disableDLNA();
    // Stored at once, then sent.
    void setFriendName(const String& name);

    bool isEnabled() const { return m_bEnabled; }
    const String& getFriendName() const { return m_strFriendName; }
    CDLNAAudioPlayer& getAudioPlayer() { return m_audioPlayer; }
    CDLNAVideoPlayer& getVideoPlayer() { return m_videoPlayer; }
    CDLNAImagePlayer& getImagePlayer() { return m_imagePlayer; }

protected:
    CDLNAAudioPlayer m_audioPlayer;
    CDLNAVideoPlayer m_videoPlayer;
    CDLNAImagePlayer m_imagePlayer;
    bool m_bEnabled;
    String m_strFriendName;
};

} // namespace Tavrel
