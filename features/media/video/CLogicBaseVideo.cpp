// The video feature's logic.
#include "features/media/video/CLogicBaseVideo.h"

namespace Tavrel {

// Holds the video browser and player and passes configuration, start and stop on to them; the base
// class is initialized first, and its failure keeps both members from starting.
TAVREL_DEFINE_LOGIC_NAME(Video)
TAVREL_LOGIC_DEFINE(Video)

CLogicBaseVideo::CLogicBaseVideo() : CBaseLogic(), m_browser(), m_player()
{
    s_pInstance = this;
}

CLogicBaseVideo::~CLogicBaseVideo()
{
    s_pInstance = NULL;
}

void CLogicBaseVideo::loadLogicConfig(CINIParser* parser)
{
    m_browser.loadConfig(parser, L"MEDIA_VIDEO_CONTROLLER");
}

// The video logic stores nothing between runs, so the data hooks are empty.
void CLogicBaseVideo::loadLogicData(CSXMLElement*) {}
void CLogicBaseVideo::saveLogicData(CSXMLElement*) {}
void CLogicBaseVideo::outputLogicLogData(CSXMLElement*) {}

bool CLogicBaseVideo::initialize()
{
    if (!CBaseLogic::initialize()) {
        return false;
    }
    m_browser.initialize();
    m_player.initialize();
    return true;
}

void CLogicBaseVideo::unInitialize()
{
    // Shut down in the reverse order of initialize.
    m_player.unInitialize();
    m_browser.unInitialize();
    CBaseLogic::unInitialize();
}

void CLogicBaseVideo::setDeviceType(EMediaDeviceType type)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseVideo, setDeviceType(type, 0));
}

} // namespace Tavrel
