// The call lines' state machine and the conference clock.
#include "features/connect/bluetoothphone/CCallManager.h"

#include "features/connect/bluetoothphone/CAbstSvcBaseBTPhone.h"
#include "features/connect/bluetoothsetting/CAbstSvcBaseBTSetting.h"

namespace Tavrel {

// Mirrors the phone's call lines and sends call operations to the service only when the mirrored
// state allows them. Operations do not change a line's status themselves: the service answers with
// signals, onDispatchEvent sorts them by sender and id, and the handlers update the lines and
// raise events through the logic. Dialling is the exception, since it adds its line at once and
// waits for the service to supply the id. m_iConferenceState follows the number of calls and
// decides which conference requests go out, while the timer counts conference time.
CCallManager* CCallManager::createObject()
{
    return new CCallManager();
}

CCallManager::CCallManager()
    : m_eHandFreeMode(BTPHONE_HANDFREE_MODE_0), m_iConferenceState(CONFERENCE_NONE), m_bMuted(false),
      m_aryCallLines(), m_conferenceTimer(), m_pLogic(NULL)
{
    // One tick comes per 1000 milliseconds, which is what lets getConferenceCallTime return the
    // tick count as seconds.
    m_conferenceTimer.setDelay(1000);
    m_conferenceTimer.setListener(this);
}

CCallManager::~CCallManager()
{
    if (m_conferenceTimer.isRunning()) {
        m_conferenceTimer.stop();
    }
}

void CCallManager::initialize()
{
    Pattern::addListener(CAbstSvcBaseBTPhone::getInstance(), this);
    Pattern::addListener(CAbstSvcBaseBTSetting::getInstance(), this);
}

void CCallManager::unInitialize()
{
    Pattern::removeListener(CAbstSvcBaseBTPhone::getInstance(), this);
    Pattern::removeListener(CAbstSvcBaseBTSetting::getInstance(), this);
}

void CCallManager::raise(unsigned int id, Object* payload)
{
    if (m_pLogic != NULL) {
        m_pLogic->dispatchEvent(id, payload);
    }
}

void CCallManager::setHandFreeMode(EBTPhoneHandFreeMode mode)
{
    // The stored mode changes only when signal 1000 reports it. Until then getHandFreeMode returns
    // the old mode, and a repeated call sends the request again.
    if (mode != m_eHandFreeMode) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, setHandFree(mode, 0));
    }
}

void CCallManager::mute()
{
    // Muting needs at least one call line. m_bMuted is left alone here and follows signal 1001, so
    // it shows what the service reported and not what was asked.
    if (m_aryCallLines.getCount() > 0 && !m_bMuted) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, mute(0));
    }
}

void CCallManager::unMute()
{
    if (m_aryCallLines.getCount() > 0 && m_bMuted) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, unMute(0));
    }
}

CDataCall* CCallManager::getCallLineByPhoneNumber(const String& number) const
{
    // Without this test an empty number would match a line whose caller number is unknown.
    if (number.isEmpty()) {
        return NULL;
    }
    for (unsigned int i = 0; i < m_aryCallLines.getCount(); ++i) {
        CDataCall* line = m_aryCallLines.getItem(i);
        if (line != NULL && line->getCallInfo().m_strPhoneNumber == number) {
            return line;
        }
    }
    return NULL;
}

CDataCall* CCallManager::getCallLineByID(unsigned int callId) const
{
    for (unsigned int i = 0; i < m_aryCallLines.getCount(); ++i) {
        CDataCall* line = m_aryCallLines.getItem(i);
        if (line != NULL && line->getCallInfo().m_uiID == callId) {
            return line;
        }
    }
    return NULL;
}

CDataCall* CCallManager::lineWithStatus(unsigned int callId, EBTPhoneCallStatus status) const
{
    // The gate for the operations below: acceptCall on a line that is already ACTIVE gets NULL
    // here and sends nothing to the service.
    CDataCall* line = getCallLineByID(callId);
    return line != NULL && line->getCallInfo().m_eCallStatus == status ? line : NULL;
}

// Two lines may share a number (two calls of one caller): the number names a line only while
// the service has not given it an id.
CDataCall* CCallManager::lineOfStatus(const CData_CallInfo& info) const
{
    CDataCall* line = getCallLineByID(info.m_uiID);
    if (line != NULL || info.m_strPhoneNumber.isEmpty()) {
        return line;
    }
    // Suppose two lines share the number 555, the first with id 7 and the second just dialled. A
    // signal with id 8 finds no line by id, passes over the first because it has an id, and
    // returns the second.
    for (unsigned int i = 0; i < m_aryCallLines.getCount(); ++i) {
        line = m_aryCallLines.getItem(i);
        if (line != NULL && line->getCallInfo().m_uiID == BTPHONE_CALL_ID_NONE &&
            line->getCallInfo().m_strPhoneNumber == info.m_strPhoneNumber) {
            return line;
        }
    }
    return NULL;
}

// A new line appended to the lines; NULL (nothing kept) when memory runs out.
CDataCall* CCallManager::addLine()
{
    CDataCall* line = new CDataCall();
    if (line != NULL && !m_aryCallLines.addItem(line)) {
        delete line;
        line = NULL;
    }
    return line;
}

void CCallManager::dail(const String& number)
{
    if (number.isEmpty()) {
        return;
    }
    CDataCall* line = addLine();
    if (line == NULL) {
        return;
    }
    // The first call moves the state from 0 to 1 and a second one from 1 to 2. Further calls, or a
    // running conference, leave it as it is.
    if (m_iConferenceState == CONFERENCE_NONE) {
        m_iConferenceState = CONFERENCE_ONE_CALL;
    } else if (m_iConferenceState == CONFERENCE_ONE_CALL) {
        m_iConferenceState = CONFERENCE_SECOND_CALL;
    }
    CTime now = CTime::getCurrentTime();
    line->setPhoneNumber(number);
    line->setDialStartTime(now);
    line->setCallActiveTime(now);
    line->setComingCall(false);
    line->setCallStatus(BTPHONE_CALL_STATUS_DIALING);
    // The missing id marks the line as one that lineOfStatus may find by number; the DIALING
    // signal then fills in the real id.
    line->setID(BTPHONE_CALL_ID_NONE);
    // The line is stored and announced before the service is asked, because a DIALING signal that
    // finds no line is ignored.
    raise(3, line);
    TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, dail(number, 0));
}

void CCallManager::acceptCall(unsigned int callId)
{
    if (lineWithStatus(callId, BTPHONE_CALL_STATUS_INCOMING) != NULL) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, acceptCall(callId, 0));
    }
}

void CCallManager::rejectCall(unsigned int callId)
{
    if (lineWithStatus(callId, BTPHONE_CALL_STATUS_INCOMING) != NULL) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, rejectCall(callId, 0));
    }
}

void CCallManager::holdOnCall(unsigned int callId)
{
    if (lineWithStatus(callId, BTPHONE_CALL_STATUS_ACTIVE) != NULL) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, holdOnCall(callId, 0));
    }
}

void CCallManager::resumeCall(unsigned int callId)
{
    if (lineWithStatus(callId, BTPHONE_CALL_STATUS_HELD) != NULL) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, resumeCall(callId, 0));
    }
}

void CCallManager::endCall(unsigned int callId)
{
    if (getCallLineByID(callId) != NULL) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, endCall(callId, 0));
    }
}

void CCallManager::sendRequestCode(unsigned int callId, wchar_t code)
{
    if (lineWithStatus(callId, BTPHONE_CALL_STATUS_ACTIVE) != NULL) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, sendRquestCode(callId, code, 0));
    }
}

void CCallManager::reqeustStartConferenceCall()
{
    if (m_iConferenceState == CONFERENCE_ONE_CALL || m_iConferenceState == CONFERENCE_SECOND_CALL) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, reqeustStartConferenceCall(0));
    }
}

void CCallManager::mergeToConferenceCall()
{
    // Merging needs two separate calls: in state 1 there is no second call to join, and in state 3
    // the conference already runs.
    if (m_iConferenceState == CONFERENCE_SECOND_CALL) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseBTPhone, mergeToConferenceCall(0));
    }
}

void CCallManager::onDispatchEvent(Object* sender, unsigned int id, Object* data)
{
    CAbstSvcBaseBTPhone* phone = CAbstSvcBaseBTPhone::getInstance();
    // The cast turns the proxy into an Object pointer, so both sides of the comparison refer to
    // the same base object.
    if (phone != NULL && sender == static_cast<Object*>(phone)) {
        switch (id) {
        case 1000: {
            CData_Sig_handFreeMode* record = static_cast<CData_Sig_handFreeMode*>(data);
            if (record != NULL) {
                m_eHandFreeMode = record->m_eMode;
                raise(1, NULL);
            }
            break;
        }
        case 1001: {
            CData_Sig_muteStatus* record = static_cast<CData_Sig_muteStatus*>(data);
            if (record != NULL) {
                m_bMuted = record->m_bMuted;
                raise(2, NULL);
            }
            break;
        }
        case 1002:
            onCallStatus(static_cast<CData_Sig_callStatus*>(data));
            break;
        case 1003:
            onConference(static_cast<CData_SIG_conferenceCall*>(data));
            break;
        default:
            break;
        }
        // Signals from the phone end here, so an id 1021 sent by the phone is not mistaken for the
        // settings' profile signal.
        return;
    }
    CAbstSvcBaseBTSetting* setting = CAbstSvcBaseBTSetting::getInstance();
    if (setting != NULL && sender == static_cast<Object*>(setting) && id == 1021) {
        onProfileStatus(static_cast<CData_Sig_connectProfileStatus*>(data));
    }
}

void CCallManager::onCallStatus(CData_Sig_callStatus* record)
{
    if (record == NULL) {
        return;
    }
    const CData_CallInfo& info = record->m_info;
    CDataCall* line = lineOfStatus(info);
    CTime now = CTime::getCurrentTime();
    switch (info.m_eCallStatus) {
    case BTPHONE_CALL_STATUS_DIALING:
        if (line == NULL) {
            return;
        }
        line->setID(info.m_uiID);
        break;
    case BTPHONE_CALL_STATUS_INCOMING:
        line = addLine();
        if (line == NULL) {
            return;
        }
        m_iConferenceState = m_iConferenceState == CONFERENCE_NONE ? CONFERENCE_ONE_CALL : CONFERENCE_SECOND_CALL;
        line->setID(info.m_uiID);
        line->setContactName(info.m_strContactName);
        line->setPhoneNumber(info.m_strPhoneNumber);
        line->setCallActiveTime(now);
        line->setIncommingCallTime(now);
        line->setComingCall(true);
        break;
    case BTPHONE_CALL_STATUS_ACTIVE:
        // An active call with no line here was not dialled through this manager, so a line is
        // built from the signal and treated as outgoing, with the current time as its dial time.
        if (line == NULL) {
            line = addLine();
            if (line == NULL) {
                return;
            }
            line->setID(info.m_uiID);
            line->setContactName(info.m_strContactName);
            line->setPhoneNumber(info.m_strPhoneNumber);
            line->setDialStartTime(now);
            line->setCallActiveTime(now);
            line->setComingCall(false);
            // A passing value that lets the new line go through the HELD test below as a fresh
            // call; the signal's status replaces it after the switch.
            line->setCallStatus(BTPHONE_CALL_STATUS_DIALING);
        }
        // Resuming a held call must not restart its time: a call active from 10:00, held at 10:05
        // and resumed at 10:07 still counts from 10:00.
        if (line->getCallInfo().m_eCallStatus != BTPHONE_CALL_STATUS_HELD) {
            line->setCallActiveTime(now);
        }
        break;
    case BTPHONE_CALL_STATUS_ENDED:
        if (line == NULL) {
            return;
        }
        line->setCallEndTime(now);
        if (m_iConferenceState == CONFERENCE_SECOND_CALL) {
            // The ended line is still in the array, so a count of 2 means one call remains. With a
            // count of 3 two calls remain, and the state stays CONFERENCE_SECOND_CALL.
            if (m_aryCallLines.getCount() == 2) {
                m_iConferenceState = CONFERENCE_ONE_CALL;
            }
        } else if (m_iConferenceState == CONFERENCE_RUNNING) {
            m_iConferenceState = CONFERENCE_ONE_CALL;
            raise(6, NULL);
        } else {
            m_iConferenceState = CONFERENCE_NONE;
        }
        break;
    default:
        if (line == NULL) {
            return;
        }
        break;
    }
    line->setCallStatus(info.m_eCallStatus);
    // Listeners receive the line with its final status and end time while it still exists. An
    // ended line is deleted right after this, so a listener must not keep the pointer.
    raise(3, line);
    if (info.m_eCallStatus == BTPHONE_CALL_STATUS_ENDED) {
        m_aryCallLines.deleteItem(line);
    }
}

void CCallManager::onConference(CData_SIG_conferenceCall* record)
{
    if (record == NULL) {
        return;
    }
    if (record->m_uiParties <= 1) {
        raise(6, NULL);
        if (m_conferenceTimer.isRunning()) {
            m_conferenceTimer.stop();
        }
    } else if (record->m_uiParties == 2 && m_iConferenceState != CONFERENCE_RUNNING) {
        // The state is set before event 4 goes out, so a listener that reads getConferenceState in
        // response finds CONFERENCE_RUNNING.
        m_iConferenceState = CONFERENCE_RUNNING;
        raise(4, NULL);
        if (m_conferenceTimer.isRunning()) {
            m_conferenceTimer.stop();
        }
        m_conferenceTimer.setRepeatCount(0);
        m_conferenceTimer.start();
    }
}

// The hands-free profile lost: every call is gone, and so is the conference clock.
void CCallManager::onProfileStatus(CData_Sig_connectProfileStatus* record)
{
    // Other profiles, and a hands-free status other than 0, leave the calls untouched.
    if (record == NULL || record->m_eProfile != BT_PROFILE_HANDSFREE || record->m_uiStatus != 0) {
        return;
    }
    m_eHandFreeMode = BTPHONE_HANDFREE_MODE_0;
    m_iConferenceState = CONFERENCE_NONE;
    m_bMuted = false;
    // The array owns its lines, so pointers obtained earlier from the getters end here. No event
    // is raised for the lines removed.
    m_aryCallLines.clear();
    if (m_conferenceTimer.isRunning()) {
        m_conferenceTimer.stop();
    }
}

void CCallManager::onTimer(const CTimer*, unsigned int)
{
    // The event carries no payload; a listener reads the elapsed seconds through
    // getConferenceCallTime.
    raise(5, NULL);
}

void CCallManager::onTimerComplete(const CTimer*) {}

} // namespace Tavrel
