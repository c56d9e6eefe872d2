// CImpSvcDiagnostic: the simulated diagnostic service: logs the results it is given and, on an
// empty result, plays a timed sequence of source-switch commands (every 4 s, 20 of them, then one
// with 127).
#pragma once

#include "features/control/diagnostic/ISvcBaseDiagnostic.h"
#include "platform/framework/base/String.h"
#include "platform/framework/thread/CTimer.h"
#include "platform/framework/thread/ITimerListener.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcDiagnostic : public ISvcBaseDiagnostic, public ITimerListener, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(Diagnostic)

public:
    static const String DIAGNOSTIC_COMMAND_REQUESTSKIPWELCOMECFMSCREENLOGIN; // "requestSkipWelcomeCfmScreenLogin"
    static const String DIAGNOSTIC_COMMAND_REQUESTSWITCHSOURCES;             // "requestSwitchSources"
    static const String DIAGNOSTIC_COMMAND_REQUESTREADSOURCEMODE;            // "requestReadSourceMode"
    static const String DIAGNOSTIC_COMMAND_REQUESTSETMEDIAPLAYCONTROL;       // "requestSetMediaPlayControl"
    static const String DIAGNOSTIC_COMMAND_REQUESTSETMEDIAPLAYMODESTART;     // "requestSetMediaPlayModeStart"
    static const String DIAGNOSTIC_COMMAND_REQUESTSETTRACKTIMEZERO;          // "requestSetTrackTimeZero"
    static const String DIAGNOSTIC_COMMAND_REQUESTSETFMFREQUENCYSTART;       // "requestSetFMFrequencyStart"
    static const String DIAGNOSTIC_COMMAND_REQUESTSETAMFREQUENCY;            // "requestSetAMFrequency"
    static const String DIAGNOSTIC_COMMAND_REQUESTFMSEEKSTART;               // "requestFmSeekStart"
    static const String DIAGNOSTIC_COMMAND_REQUESTAMSEEKSTART;               // "requestAmSeekStart"
    static const String DIAGNOSTIC_COMMAND_PARAM;                            // "Param"

    static constexpr unsigned int COMMAND_PERIOD_MS = 4000;
    static constexpr unsigned int COMMAND_TICKS = 20;
    // The "Param" of the command sent when the sequence completes.
    static constexpr unsigned int COMMAND_LAST_PARAM = 127;

    // Logs the call (the command by name only when it is one of the names above, the result by
    // its length: either may carry a secret); an empty result (re)starts the source-switch
    // sequence, also while it runs. Nothing is answered.
    virtual unsigned int replyDiagResult(const String& command, const String& result, unsigned int callerId) override;

    // Tick n sends the source-switch command n - 1; completion sends 127.
    virtual void onTimer(const CTimer* timer, unsigned int tick) override;
    virtual void onTimerComplete(const CTimer* timer) override;

    // One diagnostic command, sent at once as signal 1000 on the Diagnostic proxy: "Param" = n,
    // and 1 for the skip signal.
    void switchSource(unsigned int n);
    void requestCurrentSource(unsigned int n);
    void sendSkipSignal();

    // Blocks the calling thread for the given seconds (nothing for 0 or less), polling the
    // wall clock through the framework's sleep so that the manual clock moves.
    void waitSleep(int seconds);

    TAVREL_DECLARE_ALLOCATOR("CImpSvcDiagnostic")

private:
    void sendCommand(const String& command, unsigned int n);

    CTimer m_timer; // the source-switch sequence
};

} // namespace Tavrel
