// CLogicBaseAudioController: the audio controller's logic: the single place where HMI states
// ask for and give back audio sources (answers paired by request id), and the HMI's cache of
// the sound settings, kept current from the service's answers and signals.
#pragma once

#include "features/control/audiocontroller/CAbstSvcBaseAudioController.h"
#include "features/control/audiocontroller/CDataAudioConfig.h"
#include "features/framework/CData_Sig_serviceAvailable.h"
#include "platform/framework/service/CBaseLogic.h"

// E(X, proxy event id, handler, record type), in routing order.
#define TAVREL_EVENTS_AudioController(E, X)                                                   \
    E(X, ::Tavrel::EVENT_ID_SERVICE_AVAILABLE, onSigServiceAvailable, CData_Sig_serviceAvailable) \
    E(X, 0, onRspRequestSource, CData_Rsp_requestSource)                                      \
    E(X, 1, onRspReleaseSource, CData_Rsp_requestSource)                                      \
    E(X, 2, onRspGetAllVolumeInfo, CData_Rsp_getAllVolumeInfo)                                \
    E(X, 5, onRspGetAllEQInfo, CData_Rsp_getAllEQInfo)                                        \
    E(X, 8, onRspGetBalanceInfo, CData_Rsp_getBalanceInfo)                                    \
    E(X, 10, onRspGetGalaMode, CData_Rsp_getGalaMode)                                         \
    E(X, 12, onRspGetSurroundSoundOn, CData_Rsp_getSurroundSoundOn)                           \
    E(X, 13, onRspGetBeepSoundOn, CData_Rsp_getBeepSoundOn)                                   \
    E(X, 1000, onSigActiveSourceChange, CData_Sig_activeSourceChange)                         \
    E(X, 1001, onSigReleaseSource, CData_SIG_HMIState_releaseSource)                          \
    E(X, 1010, onSigVolumeChange, CData_Sig_volumeChange)                                     \
    E(X, 1011, onSigMuteStatusChange, CData_Sig_muteStatusChange)                             \
    E(X, 1012, onSigEQChange, CData_Sig_EQChange)                                             \
    E(X, 1013, onSigBalanceChange, CData_Sig_balanceChange)                                   \
    E(X, 1014, onSigGalaModeChange, CData_Sig_galaModeChange)                                 \
    E(X, 1015, onSigSurroundSoundOnChange, CData_Sig_surroundSoundOnChange)                   \
    E(X, 1016, onSigBeepSoundOnChange, CData_Sig_beepSoundOnChange)

namespace Tavrel {

// Framework thread only. Calls the service only through CAbstSvcBaseAudioController::getService()
// with caller id 0.
//
// Events it raises (payloads live only during the dispatch):
//   0  the latest source request was granted   Metatype<unsigned int>: its request id
//   1  the latest source request was refused   Metatype<unsigned int>: its request id
//   2  a source was released                   CData_AudioController_ReleaseSource {request id, source}
//                                              (request id 0: the service took it away)
//   3  the latest release was refused          Metatype<unsigned int>: its request id
//   4  m_uiActiveSource changed                none
//   10 a group's volume or mute changed        CData_VolumeInfo*: the cache entry
//   11 the mute status changed                 CData_VolumeInfo*: the signal's group entry, or NULL
//   12 a preset's band values changed          CData_EQInfo*: the cache entry
//   13 the active preset changed               none
//   14 the balance changed                     none
//   15 the gala mode changed                   none
//   16 the surround switch changed             none
//   17 the beep switch changed                 none
// Event 4 of a granted request comes before its event 0, so a listener of 0 already sees the
// new active source. Event 2 with request id 0 names a source that is not active (signal 1001);
// it also follows a granted release (the service signals every release after its answer) and may
// name a source its listener already gave back.
class CLogicBaseAudioController : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(AudioController)

public:
    enum {
        EVENT_REQUEST_SOURCE_SUCCESS = 0,
        EVENT_REQUEST_SOURCE_FAILED = 1,
        EVENT_RELEASE_SOURCE_SUCCESS = 2,
        EVENT_RELEASE_SOURCE_FAILED = 3,
        EVENT_ACTIVE_SOURCE_CHANGED = 4,
        EVENT_VOLUME_CHANGED = 10,
        EVENT_MUTE_CHANGED = 11,
        EVENT_EQ_CHANGED = 12,
        EVENT_ACTIVE_EQ_CHANGED = 13,
        EVENT_BALANCE_CHANGED = 14,
        EVENT_GALA_MODE_CHANGED = 15,
        EVENT_SURROUND_SOUND_CHANGED = 16,
        EVENT_BEEP_SOUND_CHANGED = 17
    };

    CLogicBaseAudioController();
    virtual ~CLogicBaseAudioController();

    // The base initialisation; when it succeeds the logic listens on the proxy and, when the
    // service is available, asks for every setting (getAllStatus). Returns the base result.
    virtual bool initialize() override;
    virtual void unInitialize() override;
    // The audio configuration (m_objConfig.loadConfig).
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    // --- source routing ---
    // 0, and nothing sent, when source is already active; otherwise the request id, kept in
    // m_uiRequestSourceID. The active source changes only with the answer.
    unsigned int requestSource(unsigned int source);
    // 0, and nothing sent, when source is not the active one; otherwise the request id, kept in
    // m_uiReleaseSourceID.
    unsigned int releaseSource(unsigned int source);

    // --- volume and mute ---
    // The volume group of the active source's configuration; STRING_NULL when not configured.
    const String& getActiveVolumeGroup();
    // The active group's cached volume (0 without an entry); setVolume sets it (setGroupVolume).
    unsigned int getVolume();
    void setVolume(unsigned int volume);
    unsigned int getGroupVolume(const String& group);
    bool getGroupMuteStatus(const String& group);
    // Sends setVolumeInfo {group, volume, cached mute} whenever the group is cached, even with
    // the cached volume; the cache follows the service's signal 1010.
    void setGroupVolume(const String& group, unsigned int volume);
    // Sends only when the group is cached and its mute flag differs.
    void setGroupMuteStatus(const String& group, bool mute);
    // Sends setMute only when mute differs from m_bMute.
    void setMuteStatus(bool mute);

    // --- equaliser, balance and switches: each sends only when the value differs ---
    CData_EQInfo* getEQInfo(const String& name);
    // The entry is looked up by info.m_strName (name is not consulted).
    void setEQInfo(const String& name, const CData_EQInfo& info);
    void setActiveEQ(const String& name);
    void setBalanceInfo(const CData_BalanceInfo& info);
    void setGalaMode(EAudioGalaMode mode);
    void setSurroundSoundOn(bool on);
    void setBeepSoundOn(bool on);
    // Always sent; returns the request id.
    unsigned int playBeepSound(unsigned int value1, unsigned int value2);
    // getAllVolumeInfo, getAllEQInfo, getBalanceInfo, getGalaMode, getSurroundSoundOn and
    // getBeepSoundOn, in this order.
    void getAllStatus();

    // The state, public: the HMI reads the cached values directly.
    CDataAudioConfig m_objConfig;
    unsigned int m_uiActiveSource;          // 0: none
    Array<CData_VolumeInfo> m_aryVolumeInfo; // owning: one entry per volume group
    bool m_bMute;
    Array<CData_EQInfo> m_aryEQInfo; // owning: one entry per preset
    String m_strActiveEQ;
    CData_BalanceInfo m_objBalanceInfo;
    EAudioGalaMode m_eGalaMode;
    bool m_bSurroundSoundOn;
    bool m_bBeepSoundOn;
    unsigned int m_uiRequestSourceID; // the latest source request sent; 0 before any
    unsigned int m_uiReleaseSourceID; // the latest source release sent; 0 before any

protected:
    // The first cache entry of that group / preset, NULL when none.
    CData_VolumeInfo* innerGetVolumeInfo(const String& group);
    CData_EQInfo* innerGetEQInfo(const String& name);
};

} // namespace Tavrel
