// The input-method feature's records: the keyboard kind, the argument record of showKeyboard and
// the four keyboard signals its logic reads.
#pragma once

#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

// The keyboard kinds are the input-method service's values; only 0 (no keyboard) means something
// here. The fixed underlying type lets every service value through.
enum EIMEKeyboardType : unsigned int {
    IME_KEYBOARD_NONE = 0,
};

// The one argument of showKeyboard; allocated under "Object" (no allocation of its own).
class CData_Inv_showKeyboard : public Object {
public:
    CData_Inv_showKeyboard() : m_eType(IME_KEYBOARD_NONE) {}
    explicit CData_Inv_showKeyboard(EIMEKeyboardType type) : m_eType(type) {}
    virtual ~CData_Inv_showKeyboard() {}

    EIMEKeyboardType m_eType;
};

// The signal records below are allocated under "CBaseData".

// IME signal 1000: whether the keyboard is visible.
class CData_Sig_keyboardVisibilityChange : public CBaseData {
public:
    CData_Sig_keyboardVisibilityChange() : m_bVisible(false) {}
    explicit CData_Sig_keyboardVisibilityChange(bool visible) : m_bVisible(visible) {}
    virtual ~CData_Sig_keyboardVisibilityChange() {}

    bool m_bVisible;
};

// IME signal 1001: where the keyboard is.
class CData_Sig_keyboardPositionChange : public CBaseData {
public:
    CData_Sig_keyboardPositionChange() : m_iX(0), m_iY(0), m_uiWidth(0), m_uiHeight(0) {}
    CData_Sig_keyboardPositionChange(int x, int y, unsigned int width, unsigned int height)
        : m_iX(x), m_iY(y), m_uiWidth(width), m_uiHeight(height)
    {
    }
    virtual ~CData_Sig_keyboardPositionChange() {}

    int m_iX;
    int m_iY;
    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
};

// IME signal 1010: the text the user entered (may be a password: never logged).
class CData_Sig_IMEResultString : public CBaseData {
public:
    CData_Sig_IMEResultString() : m_strResult() {}
    explicit CData_Sig_IMEResultString(const String& result) : m_strResult(result) {}
    virtual ~CData_Sig_IMEResultString() {}

    String m_strResult;
};

// IME signal 1011: the function key pressed.
class CData_Sig_IMEFunctionKey : public CBaseData {
public:
    CData_Sig_IMEFunctionKey() : m_uiFunctionKey(0) {}
    explicit CData_Sig_IMEFunctionKey(unsigned int key) : m_uiFunctionKey(key) {}
    virtual ~CData_Sig_IMEFunctionKey() {}

    unsigned int m_uiFunctionKey;
};

} // namespace Tavrel
