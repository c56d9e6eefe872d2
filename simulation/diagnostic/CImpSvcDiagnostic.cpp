// The simulated diagnostic service.
#include "simulation/diagnostic/CImpSvcDiagnostic.h"

#include "features/control/diagnostic/CAbstSvcBaseDiagnostic.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/thread/CTime.h"

namespace Tavrel {

// Simulates the diagnostic side by turning calls and timer events into diagnostic command records.
// An empty result passed to replyDiagResult starts the timer, whose callbacks go through
// switchSource to sendCommand; the other request methods reach sendCommand directly. The timer is
// the only state that carries a sequence from one callback to the next.
TAVREL_IMPSVC_DEFINE(Diagnostic)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(Diagnostic)

const String CImpSvcDiagnostic::DIAGNOSTIC_COMMAND_REQUESTSKIPWELCOMECFMSCREENLOGIN(L"requestSkipWelcomeCfmScreenLogin");
const String CImpSvcDiagnostic::DIAGNOSTIC_COMMAND_REQUESTSWITCHSOURCES(L"requestSwitchSources");
const String CImpSvcDiagnostic::DIAGNOSTIC_COMMAND_REQUESTREADSOURCEMODE(L"requestReadSourceMode");
const String CImpSvcDiagnostic::DIAGNOSTIC_COMMAND_REQUESTSETMEDIAPLAYCONTROL(L"requestSetMediaPlayControl");
const String CImpSvcDiagnostic::DIAGNOSTIC_COMMAND_REQUESTSETMEDIAPLAYMODESTART(L"requestSetMediaPlayModeStart");
const String CImpSvcDiagnostic::DIAGNOSTIC_COMMAND_REQUESTSETTRACKTIMEZERO(L"requestSetTrackTimeZero");
const String CImpSvcDiagnostic::DIAGNOSTIC_COMMAND_REQUESTSETFMFREQUENCYSTART(L"requestSetFMFrequencyStart");
const String CImpSvcDiagnostic::DIAGNOSTIC_COMMAND_REQUESTSETAMFREQUENCY(L"requestSetAMFrequency");
const String CImpSvcDiagnostic::DIAGNOSTIC_COMMAND_REQUESTFMSEEKSTART(L"requestFmSeekStart");
const String CImpSvcDiagnostic::DIAGNOSTIC_COMMAND_REQUESTAMSEEKSTART(L"requestAmSeekStart");
// Key under which sendCommand stores its number as text, so 127 travels as the string "127".
const String CImpSvcDiagnostic::DIAGNOSTIC_COMMAND_PARAM(L"Param");

namespace {

const wchar_t* const TAG = L"HMIApp";

} // namespace

CImpSvcDiagnostic::CImpSvcDiagnostic() : m_bAvailable(false), m_timer() {}

// Destroying the timer ends a running sequence.
CImpSvcDiagnostic::~CImpSvcDiagnostic() {}

unsigned int CImpSvcDiagnostic::replyDiagResult(const String& command, const String& result, unsigned int callerId)
{
    CLog::info(TAG, L"CImpSvcDiagnostic::replyDiagResult in");
    CLog::info(TAG, L"CImpSvcDiagnostic::replyDiagResult strCommand : %s strResult : %s", command.getBuffer(),
               result.getBuffer());
    CLog::info(TAG, L"CImpSvcDiagnostic::replyDiagResult out");
    // Only an empty result touches the timer; a non-empty one leaves a running sequence going.
    // Listener, delay and repeat count are set before start so that the run begins with all three
    // in place.
    if (result.length() == 0) {
        m_timer.setListener(this);
        m_timer.setDelay(COMMAND_PERIOD_MS);
        m_timer.setRepeatCount(COMMAND_TICKS);
        m_timer.start(); // on a running sequence the framework's timer restarts it from zero
    }
    return callerId;
}

void CImpSvcDiagnostic::onTimer(const CTimer*, unsigned int tick)
{
    // Ticks count from 1 while the parameter counts from 0: tick 1 sends 0 and tick 20 sends 19. A
    // tick of 0 would wrap round, as the type is unsigned.
    switchSource(tick - 1);
}

void CImpSvcDiagnostic::onTimerComplete(const CTimer*)
{
    switchSource(COMMAND_LAST_PARAM);
}

void CImpSvcDiagnostic::switchSource(unsigned int n)
{
    sendCommand(DIAGNOSTIC_COMMAND_REQUESTSWITCHSOURCES, n);
}

void CImpSvcDiagnostic::requestCurrentSource(unsigned int n)
{
    sendCommand(DIAGNOSTIC_COMMAND_REQUESTREADSOURCEMODE, n);
}

void CImpSvcDiagnostic::sendSkipSignal()
{
    sendCommand(DIAGNOSTIC_COMMAND_REQUESTSKIPWELCOMECFMSCREENLOGIN, 1);
}

void CImpSvcDiagnostic::waitSleep(int seconds)
{
    if (seconds <= 0) {
        return;
    }
    long long start = CTime::getCurrentTime().getTotalSeconds();
    // The clock is read afresh on each pass instead of adding up the sleeps: from a start of 100
    // with 3 seconds asked, the loop ends at the first reading of 103 or more.
    while (CTime::getCurrentTime().getTotalSeconds() - start < seconds) {
        CTime::sleep(10);
    }
}

// The record goes to the framework, which frees it after dispatch.
void CImpSvcDiagnostic::sendCommand(const String& command, unsigned int n)
{
    CData_Sig_diagCommand* record = new CData_Sig_diagCommand();
    // Until dispatchSignal takes the record it belongs to this function, so a failed insert must
    // free it here. Deleting a null pointer does nothing, which lets one branch serve both
    // failures.
    if (record == NULL || !record->m_mapParam.addItem(DIAGNOSTIC_COMMAND_PARAM, String::toString(n))) {
        delete record;
        CLog::error2(TAG, L"CImpSvcDiagnostic::sendCommand: out of memory, %s not sent", command.getBuffer());
        return;
    }
    record->m_strCommand = command;
    CAbstSvcBaseDiagnostic::getInstance()->dispatchSignal(1000, record);
}

} // namespace Tavrel
