// The voice-recognition feature's logic.
#include "features/control/vr/CLogicBaseVR.h"

namespace Tavrel {

// Requests go straight to the proxy and hand back its request id, while signals come back through
// the onSig handlers. Each handler stores what the record carries before it raises a payload-free
// event, so listeners read the new state through the getters. Stored state lasts until the next
// signal of its kind replaces it.
TAVREL_DEFINE_LOGIC_NAME(VR)
TAVREL_LOGIC_DEFINE(VR)
TAVREL_LOGIC_DEFINE_LISTENING(VR)

CLogicBaseVR::CLogicBaseVR() : CBaseLogic(), m_uiVRStatus(0), m_strCommand(), m_mapParam(), m_pVRData(NULL)
{
    s_pInstance = this;
}

CLogicBaseVR::~CLogicBaseVR()
{
    delete m_pVRData;
    m_pVRData = NULL;
    s_pInstance = NULL;
}

void CLogicBaseVR::loadLogicConfig(CINIParser*) {}
void CLogicBaseVR::loadLogicData(CSXMLElement*) {}
void CLogicBaseVR::saveLogicData(CSXMLElement*) {}
void CLogicBaseVR::outputLogicLogData(CSXMLElement*) {}
void CLogicBaseVR::doVRCommand() {}

unsigned int CLogicBaseVR::startVR()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseVR, startVR(0));
}

unsigned int CLogicBaseVR::stopVR()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseVR, stopVR(0));
}

unsigned int CLogicBaseVR::replyVRCommandResult(const String& result)
{
    // Pairs the result with the command stored at this moment, so reply before another command
    // signal replaces it.
    return TAVREL_CALL_SERVICE(CAbstSvcBaseVR, replyVRCommandResult(m_strCommand, result, 0));
}

unsigned int CLogicBaseVR::executeUserCommand(const String& command, const MapStringString& params)
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseVR, executeUserCommand(command, params, 0));
}

const String& CLogicBaseVR::getParamString(const String& name) const
{
    return m_mapParam.getValueByKey(name);
}

int CLogicBaseVR::getParamInt(const String& name) const
{
    // An absent parameter reaches the conversion as empty text; getParamString tells the two cases
    // apart no better.
    return String::toInt(getParamString(name));
}

unsigned int CLogicBaseVR::getParamUInt(const String& name) const
{
    return String::toUInt(getParamString(name));
}

float CLogicBaseVR::getParamFloat(const String& name) const
{
    return String::toFloat(getParamString(name));
}

bool CLogicBaseVR::getParamBool(const String& name) const
{
    return String::toBool(getParamString(name));
}

CSXMLElement* CLogicBaseVR::getVRData() const
{
    return m_pVRData != NULL ? m_pVRData->getRootNode() : NULL;
}

void CLogicBaseVR::onSigVRStatus(CData_Sig_VRStatus* record)
{
    // Repeats are dropped: from the initial 0, statuses 1, 1, 2 raise two events, and a first
    // status of 0 raises none.
    if (record == NULL || record->m_uiStatus == m_uiVRStatus) {
        return;
    }
    m_uiVRStatus = record->m_uiStatus;
    dispatchEvent(0, NULL);
}

// Assignment clears the map, then inserts the record's pairs in key order.
void CLogicBaseVR::onSigVRCommand(CData_Sig_diagCommand* record)
{
    if (record == NULL) {
        return;
    }
    m_strCommand = record->m_strCommand;
    m_mapParam = record->m_mapParam;
    // Runs after both fields are set, so an override can use the parameter getters.
    doVRCommand();
    dispatchEvent(1, NULL);
}

// The document moves into the logic; the record no longer refers to it when it is freed.
void CLogicBaseVR::onSigVRData(CData_Sig_VRData* record)
{
    if (record == NULL) {
        return;
    }
    // Guards against deleting the very document about to be stored. A record without a document
    // still frees the old one, and getVRData then returns NULL.
    if (record->m_pData != m_pVRData) {
        delete m_pVRData;
    }
    m_pVRData = record->m_pData;
    record->m_pData = NULL;
    dispatchEvent(2, NULL);
}

} // namespace Tavrel
