// Driver assistance's logic: configuration and the managers' start and stop.
#include "features/control/adas/CLogicBaseADAS.h"

#include "platform/framework/config/CINIParser.h"

namespace Tavrel {

TAVREL_DEFINE_LOGIC_NAME(ADAS)
TAVREL_LOGIC_DEFINE(ADAS)

CLogicBaseADAS::CLogicBaseADAS()
    : CBaseLogic(), m_objRVCManager(), m_objAVMManager(), m_objDVRManager(), m_objAPAManager(), m_objRadarManager(),
      m_objSVCManager(), m_objMODManager(), m_objCarStatusManager()
{
    // The managers are members, so their constructors have already run by now, and none of them
    // could reach the logic through s_pInstance while being built.
    s_pInstance = this;
}

CLogicBaseADAS::~CLogicBaseADAS()
{
    // The managers are destroyed after this body, so s_pInstance is already NULL when their
    // destructors run.
    s_pInstance = NULL;
}

bool CLogicBaseADAS::initialize()
{
    // A failure leaves before any manager has been initialised. Past this point the result is
    // true, because nothing the managers do is checked.
    if (!Pattern::startListening(this, CAbstSvcBaseADAS::getInstance())) {
        return false;
    }
    m_objRVCManager.initialize();
    m_objAVMManager.initialize();
    m_objDVRManager.initialize();
    m_objAPAManager.initialize();
    m_objRadarManager.initialize();
    m_objSVCManager.initialize();
    m_objMODManager.initialize();
    m_objCarStatusManager.initialize();
    return true;
}

void CLogicBaseADAS::unInitialize()
{
    // The logic leaves the proxy first, then the managers stop in the order they were started, and
    // the base class comes last.
    Pattern::removeListener(CAbstSvcBaseADAS::getInstance(), this);
    m_objRVCManager.unInitialize();
    m_objAVMManager.unInitialize();
    m_objDVRManager.unInitialize();
    m_objAPAManager.unInitialize();
    m_objRadarManager.unInitialize();
    m_objSVCManager.unInitialize();
    m_objMODManager.unInitialize();
    m_objCarStatusManager.unInitialize();
    CBaseLogic::unInitialize();
}

void CLogicBaseADAS::loadLogicConfig(CINIParser* parser)
{
    if (parser == NULL) {
        return;
    }
    m_objRadarManager.initRadarArray(parser->getItemUInt(L"ADAS_CONTROLLER", L"radar_count"));
    // A camera_count of 4 gives cameras 200 to 203. CAVMManager::initialize() rebuilds only the
    // guide lines, so it leaves these cameras alone.
    m_objAVMManager.initCameraArray(parser->getItemUInt(L"ADAS_CONTROLLER", L"camera_count"));
}

void CLogicBaseADAS::loadLogicData(CSXMLElement*) {}
void CLogicBaseADAS::saveLogicData(CSXMLElement*) {}
void CLogicBaseADAS::outputLogicLogData(CSXMLElement*) {}

} // namespace Tavrel
