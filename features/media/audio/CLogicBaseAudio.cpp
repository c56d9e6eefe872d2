// The audio feature's logic.
#include "features/media/audio/CLogicBaseAudio.h"

namespace Tavrel {

// Ties the audio browser and the player to one logic object and passes their start, stop and
// configuration through it. The base logic starts first and ends last, so both parts run only
// inside its lifetime. Configuration goes to the browser alone, and device changes go straight to
// the service.
TAVREL_DEFINE_LOGIC_NAME(Audio)
TAVREL_LOGIC_DEFINE(Audio)

CLogicBaseAudio::CLogicBaseAudio() : CBaseLogic(), m_browser(), m_player()
{
    s_pInstance = this;
}

CLogicBaseAudio::~CLogicBaseAudio()
{
    s_pInstance = NULL;
}

void CLogicBaseAudio::loadLogicConfig(CINIParser* parser)
{
    m_browser.loadConfig(parser, L"MEDIA_AUDIO_CONTROLLER");
}

void CLogicBaseAudio::loadLogicData(CSXMLElement*) {}
void CLogicBaseAudio::saveLogicData(CSXMLElement*) {}
void CLogicBaseAudio::outputLogicLogData(CSXMLElement*) {}

bool CLogicBaseAudio::initialize()
{
    // When the base fails, neither part is started.
    if (!CBaseLogic::initialize()) {
        return false;
    }
    m_browser.initialize();
    m_player.initialize();
    return true;
}

void CLogicBaseAudio::unInitialize()
{
    m_browser.unInitialize();
    m_player.unInitialize();
    CBaseLogic::unInitialize();
}

void CLogicBaseAudio::setDeviceType(EMediaDeviceType type)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseAudio, setDeviceType(type, 0));
}

} // namespace Tavrel
