// CLogicBaseIME: the input-method feature's logic: shows and hides the on-screen keyboard and
// keeps what the keyboard reports: visibility, position, the text entered and the function key.
#pragma once

#include "features/control/ime/CAbstSvcBaseIME.h"
#include "platform/framework/geometry/CRectangle.h"
#include "platform/framework/service/CBaseLogic.h"

// E(X, proxy event id, handler, record type), in test order.
#define TAVREL_EVENTS_IME(E, X)                                          \
    E(X, 1010, onSigIMEResultString, CData_Sig_IMEResultString)           \
    E(X, 1011, onSigIMEFunctionKey, CData_Sig_IMEFunctionKey)             \
    E(X, 1001, onSigKeyboardPositionChange, CData_Sig_keyboardPositionChange) \
    E(X, 1000, onSigKeyboardVisibilityChange, CData_Sig_keyboardVisibilityChange)

namespace Tavrel {

// Events (no payload, raised on the published instance): 0 visibility changed, 1 position
// changed, 10 a text was entered, 11 a function key was pressed.
class CLogicBaseIME : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(IME)

public:
    CLogicBaseIME();
    virtual ~CLogicBaseIME();

    virtual bool initialize() override;
    virtual void unInitialize() override;
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    // The service's methods with caller id 0; the request id (0 for kind 0: nothing is sent).
    unsigned int showKeyboard(EIMEKeyboardType type);
    unsigned int hideKeyboard();

    bool isKeyboardVisible() const { return m_bKeyboardVisible; }
    const CRectangle& getKeyboardRect() const { return m_rcKeyboard; }
    // The last text entered; it may be a password, so it is never logged.
    const String& getResultString() const { return m_strResult; }
    unsigned int getFunctionKey() const { return m_uiFunctionKey; }

protected:
    bool m_bKeyboardVisible;
    CRectangle m_rcKeyboard;
    String m_strResult;
    unsigned int m_uiFunctionKey;

private:
    // Raises the event on the published instance.
    static void raise(unsigned int eventId);
};

} // namespace Tavrel
