// CLogicBaseVideo: the video feature's logic: holds the browser and the player, which listen to
// the proxy themselves and raise the logic's events.
#pragma once

#include "features/media/video/CAbstSvcBaseVideo.h"
#include "features/media/video/CVideoBrowser.h"
#include "features/media/video/CVideoPlayer.h"
#include "platform/framework/service/CBaseLogic.h"

// The logic itself routes no proxy event.
#define TAVREL_EVENTS_Video(E, X)

namespace Tavrel {

// Events: 0 play status, 1 info state or a new video, 2 info refreshed, 40 play error (player);
// 10-17 browse and search, 20 a thumbnail, 30-36 copy, 37/38 delete, 39 browser error (browser).
class CLogicBaseVideo : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(Video)

public:
    CLogicBaseVideo();
    virtual ~CLogicBaseVideo();

    virtual bool initialize() override;
    virtual void unInitialize() override;
    // "MEDIA_VIDEO_CONTROLLER": "thread_priority_copy_service", and "media_root" (the folder
    // whose videos may be deleted and copied).
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    void setDeviceType(EMediaDeviceType type);
    CVideoBrowser& getBrowser() { return m_browser; }
    CVideoPlayer& getPlayer() { return m_player; }

protected:
    CVideoBrowser m_browser;
    CVideoPlayer m_player;
};

} // namespace Tavrel
