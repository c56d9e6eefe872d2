// Test helper: an audio-controller implementation that answers nothing and writes each call it
// receives as one line "method(arguments) caller", and the wiring of proxy, client-side object,
// recording service and logic that the host would build.
#pragma once

#include <string>
#include <vector>

#include "features/control/audiocontroller/CLogicBaseAudioController.h"
#include "host/ClientService.h"

namespace Tavrel {
TAVREL_CLIENT_SERVICE(AudioController)
}

namespace TavrelTest {

class RecordingAudioService : public Tavrel::ISvcBaseAudioController {
public:
    struct tagCall {
        std::string text;   // "setVolumeInfo(media,7,false)"
        unsigned int caller; // the value the framework passed
    };

    virtual void connect() override {}
    virtual void disconnect() override {}
    virtual bool isAvailable() override { return available; }

    virtual unsigned int requestSource(unsigned int source, unsigned int caller) override;
    virtual unsigned int releaseSource(unsigned int source, unsigned int caller) override;
    virtual unsigned int getAllVolumeInfo(unsigned int caller) override;
    virtual unsigned int setVolumeInfo(const Tavrel::CData_VolumeInfo* info, unsigned int caller) override;
    virtual unsigned int setMute(bool mute, unsigned int caller) override;
    virtual unsigned int getAllEQInfo(unsigned int caller) override;
    virtual unsigned int setEQInfo(const Tavrel::CData_EQInfo* info, unsigned int caller) override;
    virtual unsigned int setActiveEQ(const Tavrel::String& name, unsigned int caller) override;
    virtual unsigned int getBalanceInfo(unsigned int caller) override;
    virtual unsigned int setBalanceInfo(const Tavrel::CData_BalanceInfo* info, unsigned int caller) override;
    virtual unsigned int getGalaMode(unsigned int caller) override;
    virtual unsigned int setGalaMode(Tavrel::EAudioGalaMode mode, unsigned int caller) override;
    virtual unsigned int getSurroundSoundOn(unsigned int caller) override;
    virtual unsigned int setSurroundSoundOn(bool on, unsigned int caller) override;
    virtual unsigned int getBeepSoundOn(unsigned int caller) override;
    virtual unsigned int setBeepSoundOn(bool on, unsigned int caller) override;
    virtual unsigned int playBeepSound(unsigned int value1, unsigned int value2, unsigned int caller) override;

    // The call texts in order.
    std::vector<std::string> texts() const;

    bool available = false;
    std::vector<tagCall> calls;

private:
    unsigned int add(const std::string& text, unsigned int caller);
};

} // namespace TavrelTest
