// The input-method feature's logic.
#include "features/control/ime/CLogicBaseIME.h"

namespace Tavrel {

// Passes show and hide calls on to the keyboard service with caller id 0 and takes in its four
// signals. Each handler drops a NULL record, stores the value and only then raises its event, so a
// listener finds the new value through the getters. Visibility and position raise an event only
// when they change.
TAVREL_DEFINE_LOGIC_NAME(IME)
TAVREL_LOGIC_DEFINE(IME)
TAVREL_LOGIC_DEFINE_LISTENING(IME)

CLogicBaseIME::CLogicBaseIME()
    : CBaseLogic(), m_bKeyboardVisible(false), m_rcKeyboard(), m_strResult(), m_uiFunctionKey(0)
{
    s_pInstance = this;
}

CLogicBaseIME::~CLogicBaseIME()
{
    s_pInstance = NULL;
}

void CLogicBaseIME::loadLogicConfig(CINIParser*) {}
void CLogicBaseIME::loadLogicData(CSXMLElement*) {}
void CLogicBaseIME::saveLogicData(CSXMLElement*) {}
void CLogicBaseIME::outputLogicLogData(CSXMLElement*) {}

unsigned int CLogicBaseIME::showKeyboard(EIMEKeyboardType type)
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseIME, showKeyboard(type, 0));
}

unsigned int CLogicBaseIME::hideKeyboard()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseIME, hideKeyboard(0));
}

// Goes through getInstance() instead of this object; when that gives NULL, the value just stored
// stays but no listener is told.
void CLogicBaseIME::raise(unsigned int eventId)
{
    CLogicBaseIME* instance = getInstance();
    if (instance != NULL) {
        instance->dispatchEvent(eventId, NULL);
    }
}

void CLogicBaseIME::onSigIMEResultString(CData_Sig_IMEResultString* record)
{
    if (record == NULL) {
        return;
    }
    // Not compared with the old text: entering the same text twice raises event 10 twice.
    m_strResult = record->m_strResult;
    raise(10);
}

void CLogicBaseIME::onSigIMEFunctionKey(CData_Sig_IMEFunctionKey* record)
{
    if (record == NULL) {
        return;
    }
    m_uiFunctionKey = record->m_uiFunctionKey;
    raise(11);
}

void CLogicBaseIME::onSigKeyboardPositionChange(CData_Sig_keyboardPositionChange* record)
{
    if (record == NULL) {
        return;
    }
    CRectangle rect(record->m_iX, record->m_iY, record->m_uiWidth, record->m_uiHeight);
    if (rect != m_rcKeyboard) {
        m_rcKeyboard = rect;
        raise(1);
    }
}

void CLogicBaseIME::onSigKeyboardVisibilityChange(CData_Sig_keyboardVisibilityChange* record)
{
    // The flag starts as false, so a first signal that reports a hidden keyboard raises nothing.
    if (record == NULL || record->m_bVisible == m_bKeyboardVisible) {
        return;
    }
    m_bKeyboardVisible = record->m_bVisible;
    raise(0);
}

} // namespace Tavrel
