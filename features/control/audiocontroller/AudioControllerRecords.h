// The audio controller's records: the value records that cross its service interface, the
// argument record of playBeepSound, the logic's release payload, and the answer records that
// its service builds (the simulated one in the plug-in) and its logic reads.
#pragma once

#include "containers/Array.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

// The gala mode; what its values select is the service's matter (0 is the initial value), so
// every int is a valid mode.
enum EAudioGalaMode : int {
    AUDIO_GALA_MODE_NONE = 0
};

// The state of one volume group.
class CData_VolumeInfo : public Object {
public:
    CData_VolumeInfo() : m_strGroup(), m_uiVolume(0), m_bMute(false) {}
    CData_VolumeInfo(const String& group, unsigned int volume, bool mute)
        : m_strGroup(group), m_uiVolume(volume), m_bMute(mute)
    {
    }
    virtual ~CData_VolumeInfo() {}

    String m_strGroup;     // volume group name, as configured
    unsigned int m_uiVolume;
    bool m_bMute;

    TAVREL_DECLARE_ALLOCATOR("CData_VolumeInfo")
};

// The band values of one equaliser preset.
class CData_EQInfo : public Object {
public:
    CData_EQInfo() : m_strName(), m_iBass(0), m_iMiddle(0), m_iTreble(0) {}
    CData_EQInfo(const String& name, int bass, int middle, int treble)
        : m_strName(name), m_iBass(bass), m_iMiddle(middle), m_iTreble(treble)
    {
    }
    virtual ~CData_EQInfo() {}

    String m_strName; // preset name, as configured
    int m_iBass;
    int m_iMiddle;
    int m_iTreble;

    TAVREL_DECLARE_ALLOCATOR("CData_EQInfo")
};

// The sound balance: left-right, then front-rear.
class CData_BalanceInfo : public Object {
public:
    CData_BalanceInfo() : m_iX(0), m_iY(0) {}
    CData_BalanceInfo(int x, int y) : m_iX(x), m_iY(y) {}
    virtual ~CData_BalanceInfo() {}

    int m_iX;
    int m_iY;

    TAVREL_DECLARE_ALLOCATOR("CData_BalanceInfo")
};

// The two values of playBeepSound, in argument order; allocated under "CBaseData" (its base's).
class CData_Inv_playBeepSound : public CBaseData {
public:
    CData_Inv_playBeepSound() : m_uiValue1(0), m_uiValue2(0) {}
    virtual ~CData_Inv_playBeepSound() {}

    unsigned int m_uiValue1;
    unsigned int m_uiValue2;

    TAVREL_INV_FIELDS(m_uiValue1, m_uiValue2)
};

// Payload of the logic's release event 2: the request id of the release (0 when the service
// released the source by itself) and the released source. Lives on the logic's stack.
class CData_AudioController_ReleaseSource : public Object {
public:
    CData_AudioController_ReleaseSource() : m_uiRequestID(0), m_uiSource(0) {}
    CData_AudioController_ReleaseSource(unsigned int requestId, unsigned int source)
        : m_uiRequestID(requestId), m_uiSource(source)
    {
    }
    virtual ~CData_AudioController_ReleaseSource() {}

    unsigned int m_uiRequestID;
    unsigned int m_uiSource;

    TAVREL_DECLARE_ALLOCATOR("CData_AudioController_ReleaseSource")
};

// ---------------------------------------------------------------------------------------------
// Answers. Each starts with the CBaseData header (request id, error word).

// Response 0 (requestSource): the granted source, 0 when refused.
class CData_Rsp_requestSource : public CBaseData {
public:
    CData_Rsp_requestSource() : m_uiSource(0) {}
    explicit CData_Rsp_requestSource(unsigned int source) : m_uiSource(source) {}
    virtual ~CData_Rsp_requestSource() {}

    unsigned int m_uiSource;

    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_requestSource")
};

// Response 1 (releaseSource), laid out as the request's answer: the released source, 0 when
// refused. The logic reads it through its base, so either record may answer a release.
class CData_Rsp_releaseSource : public CData_Rsp_requestSource {
public:
    CData_Rsp_releaseSource() {}
    explicit CData_Rsp_releaseSource(unsigned int source) : CData_Rsp_requestSource(source) {}
    virtual ~CData_Rsp_releaseSource() {}

    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_releaseSource")
};

// Response 2 (getAllVolumeInfo): the global mute status and one entry per volume group.
class CData_Rsp_getAllVolumeInfo : public CBaseData {
public:
    CData_Rsp_getAllVolumeInfo() : m_bMute(false), m_aryVolumeInfo() {}
    virtual ~CData_Rsp_getAllVolumeInfo() {}

    bool m_bMute;
    Array<CData_VolumeInfo> m_aryVolumeInfo; // owning

    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getAllVolumeInfo")
};

// Response 5 (getAllEQInfo): the active preset's name and one entry per preset.
class CData_Rsp_getAllEQInfo : public CBaseData {
public:
    CData_Rsp_getAllEQInfo() : m_strActiveEQ(), m_aryEQInfo() {}
    virtual ~CData_Rsp_getAllEQInfo() {}

    String m_strActiveEQ;
    Array<CData_EQInfo> m_aryEQInfo; // owning

    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getAllEQInfo")
};

// Response 8 (getBalanceInfo).
class CData_Rsp_getBalanceInfo : public CBaseData {
public:
    CData_Rsp_getBalanceInfo() : m_objBalanceInfo() {}
    virtual ~CData_Rsp_getBalanceInfo() {}

    CData_BalanceInfo m_objBalanceInfo;

    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getBalanceInfo")
};

// Response 10 (getGalaMode).
class CData_Rsp_getGalaMode : public CBaseData {
public:
    CData_Rsp_getGalaMode() : m_eGalaMode(AUDIO_GALA_MODE_NONE) {}
    virtual ~CData_Rsp_getGalaMode() {}

    EAudioGalaMode m_eGalaMode;

    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getGalaMode")
};

// Response 12 (getSurroundSoundOn).
class CData_Rsp_getSurroundSoundOn : public CBaseData {
public:
    CData_Rsp_getSurroundSoundOn() : m_bOn(false) {}
    virtual ~CData_Rsp_getSurroundSoundOn() {}

    bool m_bOn;

    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getSurroundSoundOn")
};

// Response 13 (getBeepSoundOn).
class CData_Rsp_getBeepSoundOn : public CBaseData {
public:
    CData_Rsp_getBeepSoundOn() : m_bOn(false) {}
    virtual ~CData_Rsp_getBeepSoundOn() {}

    bool m_bOn;

    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getBeepSoundOn")
};

// Signal 1000: the new active source. Allocated under "CBaseData".
class CData_Sig_activeSourceChange : public CBaseData {
public:
    CData_Sig_activeSourceChange() : m_uiSource(0) {}
    explicit CData_Sig_activeSourceChange(unsigned int source) : m_uiSource(source) {}
    virtual ~CData_Sig_activeSourceChange() {}

    unsigned int m_uiSource;
};

// Signal 1001: a source the service released. Allocated under "CBaseData".
class CData_SIG_HMIState_releaseSource : public CBaseData {
public:
    CData_SIG_HMIState_releaseSource() : m_uiSource(0) {}
    explicit CData_SIG_HMIState_releaseSource(unsigned int source) : m_uiSource(source) {}
    virtual ~CData_SIG_HMIState_releaseSource() {}

    unsigned int m_uiSource;
};

// Signal 1010: one group's volume and mute flag.
class CData_Sig_volumeChange : public CBaseData {
public:
    CData_Sig_volumeChange() : m_objVolumeInfo() {}
    explicit CData_Sig_volumeChange(const CData_VolumeInfo& info) : m_objVolumeInfo(info) {}
    virtual ~CData_Sig_volumeChange() {}

    CData_VolumeInfo m_objVolumeInfo;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_volumeChange")
};

// Signal 1011: the global mute status and the group it concerns.
class CData_Sig_muteStatusChange : public CBaseData {
public:
    CData_Sig_muteStatusChange() : m_bMute(false), m_objVolumeInfo() {}
    CData_Sig_muteStatusChange(bool mute, const CData_VolumeInfo& info) : m_bMute(mute), m_objVolumeInfo(info) {}
    virtual ~CData_Sig_muteStatusChange() {}

    bool m_bMute;
    CData_VolumeInfo m_objVolumeInfo;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_muteStatusChange")
};

// Signal 1012: the active preset's name and one preset's band values.
class CData_Sig_EQChange : public CBaseData {
public:
    CData_Sig_EQChange() : m_strActiveEQ(), m_objEQInfo() {}
    CData_Sig_EQChange(const String& active, const CData_EQInfo& info) : m_strActiveEQ(active), m_objEQInfo(info) {}
    virtual ~CData_Sig_EQChange() {}

    String m_strActiveEQ;
    CData_EQInfo m_objEQInfo;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_EQChange")
};

// Signal 1013: the balance.
class CData_Sig_balanceChange : public CBaseData {
public:
    CData_Sig_balanceChange() : m_objBalanceInfo() {}
    explicit CData_Sig_balanceChange(const CData_BalanceInfo& info) : m_objBalanceInfo(info) {}
    virtual ~CData_Sig_balanceChange() {}

    CData_BalanceInfo m_objBalanceInfo;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_balanceChange")
};

// Signal 1014: the gala mode.
class CData_Sig_galaModeChange : public CBaseData {
public:
    CData_Sig_galaModeChange() : m_eGalaMode(AUDIO_GALA_MODE_NONE) {}
    explicit CData_Sig_galaModeChange(EAudioGalaMode mode) : m_eGalaMode(mode) {}
    virtual ~CData_Sig_galaModeChange() {}

    EAudioGalaMode m_eGalaMode;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_galaModeChange")
};

// Signal 1015: the surround switch.
class CData_Sig_surroundSoundOnChange : public CBaseData {
public:
    CData_Sig_surroundSoundOnChange() : m_bOn(false) {}
    explicit CData_Sig_surroundSoundOnChange(bool on) : m_bOn(on) {}
    virtual ~CData_Sig_surroundSoundOnChange() {}

    bool m_bOn;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_surroundSoundOnChange")
};

// Signal 1016: the beep switch.
class CData_Sig_beepSoundOnChange : public CBaseData {
public:
    CData_Sig_beepSoundOnChange() : m_bOn(false) {}
    explicit CData_Sig_beepSoundOnChange(bool on) : m_bOn(on) {}
    virtual ~CData_Sig_beepSoundOnChange() {}

    bool m_bOn;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_beepSoundOnChange")
};

} // namespace Tavrel
