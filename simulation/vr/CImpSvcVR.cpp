// The simulated voice-recognition service.
#include "simulation/vr/CImpSvcVR.h"

#include "features/control/vr/CAbstSvcBaseVR.h"
#include "platform/framework/base/CLog.h"

namespace Tavrel {

// Turns a start call into a status signal and a timed run of navigation commands. startVR and
// stopVR control the one timer; its ticks and its completion both go through gotoPlace to
// sendCommand, which builds a record and passes it to the VR proxy. The other command methods take
// the same path but are not part of the timed run.
TAVREL_IMPSVC_DEFINE(VR)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(VR)

const String CImpSvcVR::VR_COMMAND_REQUESTNAVIGATION(L"requestNavigation");
const String CImpSvcVR::VR_COMMAND_REQUESTPHONECALL(L"requestPhoneCall");
const String CImpSvcVR::VR_COMMAND_REQUESTLOCATIONSERVICE(L"requestLocationService");
const String CImpSvcVR::VR_COMMAND_REQUESTMUSIC(L"requestMusic");
const String CImpSvcVR::VR_COMMAND_REQUESTRADIO(L"requestRadio");
const String CImpSvcVR::VR_COMMAND_PARAM(L"Param");

CImpSvcVR::CImpSvcVR() : m_bAvailable(false), m_timer() {}

// Destroying the timer ends a running sequence.
CImpSvcVR::~CImpSvcVR() {}

unsigned int CImpSvcVR::startVR(unsigned int callerId)
{
    sendStatus(1);
    // A start during a run repeats the status but leaves the timer alone, so the sequence goes on
    // from its current tick instead of beginning again.
    if (!m_timer.isRunning()) {
        m_timer.setListener(this);
        m_timer.setDelay(COMMAND_PERIOD_MS);
        m_timer.setRepeatCount(COMMAND_TICKS);
        m_timer.start();
    }
    return callerId;
}

unsigned int CImpSvcVR::stopVR(unsigned int callerId)
{
    // The status goes out even when no sequence is running.
    sendStatus(2);
    if (m_timer.isRunning()) {
        m_timer.stop();
    }
    return callerId;
}

unsigned int CImpSvcVR::replyVRCommandResult(const String&, const String&, unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcVR::executeUserCommand(const String&, const MapStringString&, unsigned int callerId)
{
    return callerId;
}

void CImpSvcVR::onTimer(const CTimer*, unsigned int tick)
{
    // Tick 1 sends 0 and tick 15 sends 14. The subtraction is unsigned, so a tick of 0 would wrap
    // to the largest value.
    gotoPlace(tick - 1);
}

void CImpSvcVR::onTimerComplete(const CTimer*)
{
    // 255 lies outside the 0 to 14 of the ticks, so a receiver can tell the closing command from
    // them.
    gotoPlace(COMMAND_LAST_PARAM);
}

void CImpSvcVR::gotoPlace(unsigned int n)
{
    sendCommand(VR_COMMAND_REQUESTNAVIGATION, n);
}

void CImpSvcVR::phoneCall(unsigned int n)
{
    sendCommand(VR_COMMAND_REQUESTPHONECALL, n);
}

void CImpSvcVR::findLocation(unsigned int n)
{
    sendCommand(VR_COMMAND_REQUESTLOCATIONSERVICE, n);
}

void CImpSvcVR::playMusic(unsigned int n)
{
    sendCommand(VR_COMMAND_REQUESTMUSIC, n);
}

void CImpSvcVR::playRadio(unsigned int n)
{
    sendCommand(VR_COMMAND_REQUESTRADIO, n);
}

// Records go to the framework, which frees them after dispatch.
void CImpSvcVR::sendStatus(unsigned int status)
{
    CData_Sig_VRStatus* record = new CData_Sig_VRStatus(status);
    if (record == NULL) {
        CLog::error2(L"HMIApp", L"CImpSvcVR::sendStatus: out of memory, status %u not sent", status);
        return;
    }
    CAbstSvcBaseVR::getInstance()->dispatchSignal(1000, record);
}

void CImpSvcVR::sendCommand(const String& command, unsigned int n)
{
    CData_Sig_diagCommand* record = new CData_Sig_diagCommand();
    // The parameter is added only when the record exists. Deleting NULL does nothing, so one
    // branch serves both failures, and a command without its parameter is not sent.
    if (record == NULL || !record->m_mapParam.addItem(VR_COMMAND_PARAM, String::toString(n))) {
        delete record;
        CLog::error2(L"HMIApp", L"CImpSvcVR::sendCommand: out of memory, %s not sent", command.getBuffer());
        return;
    }
    record->m_strCommand = command;
    CAbstSvcBaseVR::getInstance()->dispatchSignal(1001, record);
}

} // namespace Tavrel
