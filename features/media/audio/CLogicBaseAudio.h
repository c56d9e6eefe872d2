// CLogicBaseAudio: the audio feature's logic: holds the browser and the player, which listen to
// the proxy themselves and raise the logic's events.
#pragma once

#include "features/media/audio/CAbstSvcBaseAudio.h"
#include "features/media/audio/CAudioBrowser.h"
#include "features/media/audio/CAudioPlayer.h"
#include "platform/framework/service/CBaseLogic.h"

// The logic itself routes no proxy event.
#define TAVREL_EVENTS_Audio(E, X)

namespace Tavrel {

// Events: 0 play mode, 1 play status, 2 song or info state, 3 progress, 40 play error (player);
// 10-17 browse and search, 20 favourites, 30-36 copy, 37/38 delete, 39 browser error (browser).
class CLogicBaseAudio : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(Audio)

public:
    CLogicBaseAudio();
    virtual ~CLogicBaseAudio();

    virtual bool initialize() override;
    virtual void unInitialize() override;
    // "MEDIA_AUDIO_CONTROLLER": "thread_priority_copy_service", and "media_root" (the folder
    // whose songs may be deleted and copied).
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    void setDeviceType(EMediaDeviceType type);
    CAudioBrowser& getBrowser() { return m_browser; }
    CAudioPlayer& getPlayer() { return m_player; }

protected:
    CAudioBrowser m_browser;
    CAudioPlayer m_player;
};

} // namespace Tavrel
