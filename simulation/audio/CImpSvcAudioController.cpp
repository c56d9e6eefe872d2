// The simulated audio controller.
#include "simulation/audio/CImpSvcAudioController.h"

#include "features/control/audiocontroller/CAbstSvcBaseAudioController.h"

namespace Tavrel {

// Imitates the audio controller's handing over of sources: a request or release is answered with a
// response naming the caller, followed by signals about the sources affected. The one piece of
// state is the active source, which requestSource reads to announce the displaced source and then
// overwrites. The volume, equaliser and sound settings are accepted and forgotten.
TAVREL_IMPSVC_DEFINE(AudioController)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(AudioController)

CImpSvcAudioController::CImpSvcAudioController() : m_bAvailable(false), m_uiActiveSource(0) {}

CImpSvcAudioController::~CImpSvcAudioController() {}

// Records go to the framework, which frees them after dispatch.
unsigned int CImpSvcAudioController::requestSource(unsigned int source, unsigned int callerId)
{
    CAbstSvcBaseAudioController* proxy = CAbstSvcBaseAudioController::getInstance();
    // Without a proxy the method leaves before touching the active source, so the state changes
    // only when it could be reported.
    if (proxy == NULL) {
        return 0;
    }
    Simulated::respond(proxy, 0, callerId, new CData_Rsp_requestSource(source));
    // 0 stands for no source, so the first request sends no release. With 2 active, a request for
    // 5 sends response 0 {5}, signal 1001 {2} and signal 1000 {5}.
    if (m_uiActiveSource != 0) {
        sendReleaseSignal(m_uiActiveSource);
    }
    Simulated::signal(proxy, 1000, new CData_Sig_activeSourceChange(source));
    // Stored last, because the release above still needs the old value.
    m_uiActiveSource = source;
    return 0;
}

// The logic learns of its own release from the response; the signal follows as for any release.
unsigned int CImpSvcAudioController::releaseSource(unsigned int source, unsigned int callerId)
{
    CAbstSvcBaseAudioController* proxy = CAbstSvcBaseAudioController::getInstance();
    if (proxy == NULL) {
        return 0;
    }
    // The source is not compared with the active one, so releasing a source that was never
    // requested gets the same answer.
    Simulated::respond(proxy, 1, callerId, new CData_Rsp_releaseSource(source));
    sendReleaseSignal(source);
    return 0;
}

void CImpSvcAudioController::sendReleaseSignal(unsigned int source)
{
    CAbstSvcBaseAudioController* proxy = CAbstSvcBaseAudioController::getInstance();
    if (proxy != NULL) {
        Simulated::signal(proxy, 1001, new CData_SIG_HMIState_releaseSource(source));
    }
}

// The arguments of the silent methods are not examined.
unsigned int CImpSvcAudioController::getAllVolumeInfo(unsigned int) { return 0; }
// The pointers are not read here or in the other setters, so NULL is accepted.
unsigned int CImpSvcAudioController::setVolumeInfo(const CData_VolumeInfo*, unsigned int) { return 0; }
unsigned int CImpSvcAudioController::setMute(bool, unsigned int) { return 0; }
// The getters send no record either; a caller waiting for values receives none.
unsigned int CImpSvcAudioController::getAllEQInfo(unsigned int) { return 0; }
unsigned int CImpSvcAudioController::setEQInfo(const CData_EQInfo*, unsigned int) { return 0; }
unsigned int CImpSvcAudioController::setActiveEQ(const String&, unsigned int) { return 0; }
unsigned int CImpSvcAudioController::getBalanceInfo(unsigned int) { return 0; }
unsigned int CImpSvcAudioController::setBalanceInfo(const CData_BalanceInfo*, unsigned int) { return 0; }
unsigned int CImpSvcAudioController::getGalaMode(unsigned int) { return 0; }
unsigned int CImpSvcAudioController::setGalaMode(EAudioGalaMode, unsigned int) { return 0; }
unsigned int CImpSvcAudioController::getSurroundSoundOn(unsigned int) { return 0; }
unsigned int CImpSvcAudioController::setSurroundSoundOn(bool, unsigned int) { return 0; }
unsigned int CImpSvcAudioController::getBeepSoundOn(unsigned int) { return 0; }
unsigned int CImpSvcAudioController::setBeepSoundOn(bool, unsigned int) { return 0; }
unsigned int CImpSvcAudioController::playBeepSound(unsigned int, unsigned int, unsigned int) { return 0; }

} // namespace Tavrel
