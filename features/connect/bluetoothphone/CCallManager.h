// CCallManager: the phone's call lines as the service reports them, the call operations with
// the checks that decide whether each is sent, hands-free and mute, and the conference clock.
#pragma once

#include "containers/Array.h"
#include "features/connect/bluetoothphone/BTPhoneRecords.h"
#include "features/connect/bluetoothsetting/BTSettingRecords.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/service/CBaseLogic.h"
#include "platform/framework/service/IEventListener.h"
#include "platform/framework/thread/CTimer.h"
#include "platform/framework/thread/ITimerListener.h"

namespace Tavrel {

// One call line.
class CDataCall : public Object {
public:
    CDataCall() : m_info() {}
    virtual ~CDataCall() {}

    const CData_CallInfo& getCallInfo() const { return m_info; }
    void setID(unsigned int id) { m_info.m_uiID = id; }
    void setDeviceAddress(const String& address) { m_info.m_strDeviceAddress = address; }
    void setPhoneNumber(const String& number) { m_info.m_strPhoneNumber = number; }
    void setContactName(const String& name) { m_info.m_strContactName = name; }
    void setTimes(unsigned int times) { m_info.m_uiTimes = times; }
    void setDialStartTime(const CTime& time) { m_info.m_dialStartTime = time; }
    void setIncommingCallTime(const CTime& time) { m_info.m_incommingCallTime = time; }
    void setCallActiveTime(const CTime& time) { m_info.m_callActiveTime = time; }
    void setCallEndTime(const CTime& time) { m_info.m_callEndTime = time; }
    void setComingCall(bool coming) { m_info.m_bComingCall = coming; }
    void setCallStatus(EBTPhoneCallStatus status) { m_info.m_eCallStatus = status; }

    TAVREL_DECLARE_ALLOCATOR("CDataCall")

private:
    CData_CallInfo m_info;
};

// Framework thread only. Events (raised through the owning logic): 1 hands-free mode, 2 mute,
// 3 a line added or changed (payload the CDataCall), 4 conference started, 5 conference clock
// tick, 6 conference ended.
class CCallManager : public Object, public IEventListener, public ITimerListener {
public:
    // Conference states.
    enum { CONFERENCE_NONE = 0, CONFERENCE_ONE_CALL = 1, CONFERENCE_SECOND_CALL = 2, CONFERENCE_RUNNING = 3 };

    static CCallManager* createObject();
    CCallManager();
    // Stops the conference clock.
    virtual ~CCallManager();

    // The logic whose events this manager raises (NULL: none are raised).
    void setLogic(CBaseLogic* logic) { m_pLogic = logic; }
    // Listens on the phone proxy and the Bluetooth settings proxy.
    void initialize();
    void unInitialize();

    void setHandFreeMode(EBTPhoneHandFreeMode mode);
    EBTPhoneHandFreeMode getHandFreeMode() const { return m_eHandFreeMode; }
    void mute();
    void unMute();
    bool isMuted() const { return m_bMuted; }
    int getConferenceState() const { return m_iConferenceState; }

    unsigned int getCallLineSize() const { return m_aryCallLines.getCount(); }
    CDataCall* getCallLineByIndex(unsigned int index) const { return m_aryCallLines.getItem(index); }
    CDataCall* getCallLineByPhoneNumber(const String& number) const;
    CDataCall* getCallLineByID(unsigned int callId) const;

    void dail(const String& number);
    void acceptCall(unsigned int callId);
    void rejectCall(unsigned int callId);
    void holdOnCall(unsigned int callId);
    void resumeCall(unsigned int callId);
    void endCall(unsigned int callId);
    void sendRequestCode(unsigned int callId, wchar_t code);
    void reqeustStartConferenceCall();
    void mergeToConferenceCall();
    // Seconds of the conference clock since it was last started.
    unsigned int getConferenceCallTime() const { return m_conferenceTimer.getTicks(); }
    bool isConferenceClockRunning() const { return m_conferenceTimer.isRunning(); }

    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;
    virtual void onTimer(const CTimer* timer, unsigned int tick) override;
    virtual void onTimerComplete(const CTimer* timer) override;

    TAVREL_DECLARE_ALLOCATOR("CCallManager")

private:
    void raise(unsigned int id, Object* payload);
    CDataCall* lineWithStatus(unsigned int callId, EBTPhoneCallStatus status) const;
    // The line a status signal is about: the one with its call id, else a dialled line of its
    // number whose id is still unknown.
    CDataCall* lineOfStatus(const CData_CallInfo& info) const;
    CDataCall* addLine();
    void onCallStatus(CData_Sig_callStatus* record);
    void onConference(CData_SIG_conferenceCall* record);
    void onProfileStatus(CData_Sig_connectProfileStatus* record);

    EBTPhoneHandFreeMode m_eHandFreeMode;
    int m_iConferenceState;
    bool m_bMuted;
    Array<CDataCall> m_aryCallLines; // owning, in the order added
    CTimer m_conferenceTimer;
    CBaseLogic* m_pLogic; // not owned
};

} // namespace Tavrel
