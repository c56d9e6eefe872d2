// CLogicBaseImage: the image feature's logic: holds the image browser (with its thumbnail worker)
// and the slide-show player, which listen to the proxy themselves and raise the logic's events;
// its data are the thumbnail records.
#pragma once

#include "features/media/image/CAbstSvcBaseImage.h"
#include "features/media/image/CImageBrowser.h"
#include "features/media/image/CImagePlayer.h"
#include "platform/framework/service/CBaseLogic.h"

// The logic itself routes no proxy event.
#define TAVREL_EVENTS_Image(E, X)

namespace Tavrel {

// Events: 1 play state, 2 current image, 43 play error (player); 3-6 browse, 14-17 search,
// 30-36 copy, 37/38 delete, 40/41 thumbnails, 42 browser error (browser).
class CLogicBaseImage : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(Image)

public:
    CLogicBaseImage();
    virtual ~CLogicBaseImage();

    virtual bool initialize() override;
    virtual void unInitialize() override;
    // "MEDIA_IMAGE_CONTROLLER": "thread_priority_thumbnail_service", "thumbnail_width",
    // "thumbnail_height", "thumbnail_folder" (created; thumbnails are off when it is empty or
    // cannot be created), "thumbnail_disk_size", "thread_priority_copy_service", and "media_root"
    // (the folder whose images may be deleted and copied).
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    void setDeviceType(EMediaDeviceType type);
    CImageBrowser& getBrowser() { return m_browser; }
    CImagePlayer& getPlayer() { return m_player; }

protected:
    CImageBrowser m_browser;
    CImagePlayer m_player;
};

} // namespace Tavrel
