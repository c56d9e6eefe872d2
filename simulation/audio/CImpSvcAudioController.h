// CImpSvcAudioController: the simulated audio controller: grants every source request at once
// and reports the active source, releasing the previous one; accepts every volume, equaliser,
// balance and sound-setting call without answer.
#pragma once

#include "features/control/audiocontroller/ISvcBaseAudioController.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcAudioController : public ISvcBaseAudioController, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(AudioController)

public:
    // Response 0 {source} naming the call by callerId, then signal 1001 for the previously
    // active source (only when one was), then signal 1000 {source}; source becomes active.
    virtual unsigned int requestSource(unsigned int source, unsigned int callerId) override;
    // Response 1 {source} naming the call by callerId, then signal 1001 {source}. The active
    // source does not change: only the next requestSource replaces it.
    virtual unsigned int releaseSource(unsigned int source, unsigned int callerId) override;

    // Accepted without answer; every one returns 0.
    virtual unsigned int getAllVolumeInfo(unsigned int callerId) override;
    virtual unsigned int setVolumeInfo(const CData_VolumeInfo* info, unsigned int callerId) override;
    virtual unsigned int setMute(bool mute, unsigned int callerId) override;
    virtual unsigned int getAllEQInfo(unsigned int callerId) override;
    virtual unsigned int setEQInfo(const CData_EQInfo* info, unsigned int callerId) override;
    virtual unsigned int setActiveEQ(const String& name, unsigned int callerId) override;
    virtual unsigned int getBalanceInfo(unsigned int callerId) override;
    virtual unsigned int setBalanceInfo(const CData_BalanceInfo* info, unsigned int callerId) override;
    virtual unsigned int getGalaMode(unsigned int callerId) override;
    virtual unsigned int setGalaMode(EAudioGalaMode mode, unsigned int callerId) override;
    virtual unsigned int getSurroundSoundOn(unsigned int callerId) override;
    virtual unsigned int setSurroundSoundOn(bool on, unsigned int callerId) override;
    virtual unsigned int getBeepSoundOn(unsigned int callerId) override;
    virtual unsigned int setBeepSoundOn(bool on, unsigned int callerId) override;
    virtual unsigned int playBeepSound(unsigned int value1, unsigned int value2, unsigned int callerId) override;

    TAVREL_DECLARE_ALLOCATOR("CImpSvcAudioController")

private:
    // Signal 1001 {source} alone: the release of the displaced source inside requestSource.
    void sendReleaseSignal(unsigned int source);

    unsigned int m_uiActiveSource; // the source of the last requestSource, 0 for none
};

} // namespace Tavrel
