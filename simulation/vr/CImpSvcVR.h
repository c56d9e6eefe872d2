// CImpSvcVR: the simulated voice-recognition service: reports its status and, once started, plays
// a timed sequence of navigation commands (every 2 s, 15 of them, then one with 255).
#pragma once

#include "features/control/vr/ISvcBaseVR.h"
#include "platform/framework/base/String.h"
#include "platform/framework/thread/CTimer.h"
#include "platform/framework/thread/ITimerListener.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcVR : public ISvcBaseVR, public ITimerListener, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(VR)

public:
    static const String VR_COMMAND_REQUESTNAVIGATION;    // "requestNavigation"
    static const String VR_COMMAND_REQUESTPHONECALL;     // "requestPhoneCall"
    static const String VR_COMMAND_REQUESTLOCATIONSERVICE; // "requestLocationService"
    static const String VR_COMMAND_REQUESTMUSIC;         // "requestMusic"
    static const String VR_COMMAND_REQUESTRADIO;         // "requestRadio"
    static const String VR_COMMAND_PARAM;                // "Param"

    static constexpr unsigned int COMMAND_PERIOD_MS = 2000;
    static constexpr unsigned int COMMAND_TICKS = 15;
    // The "Param" of the command sent when the sequence completes.
    static constexpr unsigned int COMMAND_LAST_PARAM = 255;

    // Status 1 (signal 1000), and the command sequence unless it is already running.
    virtual unsigned int startVR(unsigned int callerId) override;
    // Status 2 (signal 1000); a running sequence stops.
    virtual unsigned int stopVR(unsigned int callerId) override;
    // Nothing is answered.
    virtual unsigned int replyVRCommandResult(const String& command, const String& result, unsigned int callerId) override;
    virtual unsigned int executeUserCommand(const String& command, const MapStringString& params,
                                            unsigned int callerId) override;

    // Tick n sends the navigation command n - 1; completion sends 255.
    virtual void onTimer(const CTimer* timer, unsigned int tick) override;
    virtual void onTimerComplete(const CTimer* timer) override;

    // One voice command with "Param" = n, sent at once as signal 1001 on the VR proxy.
    void gotoPlace(unsigned int n);
    void phoneCall(unsigned int n);
    void findLocation(unsigned int n);
    void playMusic(unsigned int n);
    void playRadio(unsigned int n);

    TAVREL_DECLARE_ALLOCATOR("CImpSvcVR")

private:
    void sendStatus(unsigned int status);
    void sendCommand(const String& command, unsigned int n);

    CTimer m_timer; // the command sequence
};

} // namespace Tavrel
