// tavrel-sim's input-method scene: kind 0 sends nothing; showing and hiding the keyboard go through
// the queue to the simulated input method, which only logs them, so nothing comes back.
#include "apps/tavrel-sim/SimScript.h"
#include "features/control/ime/CLogicBaseIME.h"

namespace Tavrel {

namespace {

// The entered text is never printed: it may be a password.
std::string describeIME(unsigned int id, Object* data)
{
    switch (id) {
    case 1000: {
        CData_Sig_keyboardVisibilityChange* record = dynamic_cast<CData_Sig_keyboardVisibilityChange*>(data);
        return std::string("IME signal 1000 (visibility) ") + (record != NULL && record->m_bVisible ? "shown" : "hidden");
    }
    case 1001:
        return "IME signal 1001 (keyboard position)";
    case 1010: {
        CData_Sig_IMEResultString* record = dynamic_cast<CData_Sig_IMEResultString*>(data);
        return "IME signal 1010 (result text, " + std::to_string(record != NULL ? record->m_strResult.length() : 0) +
               " characters)";
    }
    case 1011:
        return "IME signal 1011 (function key)";
    default:
        return std::string();
    }
}

} // namespace

bool sceneIME(CSimScript& script)
{
    if (!script.hear<CAbstSvcBaseIME, CLogicBaseIME>("IME", describeIME)) {
        return false;
    }
    CLogicBaseIME* logic = CLogicBaseIME::getInstance();

    script.wait(500);
    unsigned int mark = script.mark();
    unsigned int id = logic->showKeyboard(IME_KEYBOARD_NONE);
    script.call("Logic_IME.showKeyboard(0) -> request " + std::to_string(id) + " (kind 0: nothing is sent)");
    id = logic->showKeyboard(static_cast<EIMEKeyboardType>(1));
    script.call("Logic_IME.showKeyboard(1) -> request " + std::to_string(id));
    script.pump();
    script.wait(500);
    id = logic->hideKeyboard();
    script.call("Logic_IME.hideKeyboard() -> request " + std::to_string(id));
    script.pump();
    script.wait(500);
    return script.expectQuiet(mark, "the simulated input method only logs its calls: no answer, no logic event");
}

} // namespace Tavrel
