// tavrel-sim's diagnostic scene: a result is only logged by the simulated service; an empty result
// starts its source-switch test, whose 20 commands (then 127) arrive 4 s apart as the logic's
// commands.
#include "apps/tavrel-sim/SimScript.h"
#include "features/control/diagnostic/CLogicBaseDiagnostic.h"

namespace Tavrel {

namespace {

std::string describeDiagnostic(unsigned int id, Object* data)
{
    CData_Sig_diagCommand* record = dynamic_cast<CData_Sig_diagCommand*>(data);
    if (id != 1000 || record == NULL) {
        return std::string();
    }
    return "Diagnostic signal 1000 (command) " + record->m_strCommand.toUTF8() + ", Param " +
           record->m_mapParam.getValueByKey(L"Param").toUTF8();
}

} // namespace

bool sceneDiagnostic(CSimScript& script)
{
    if (!script.hear<CAbstSvcBaseDiagnostic, CLogicBaseDiagnostic>("Diagnostic", describeDiagnostic)) {
        return false;
    }
    CLogicBaseDiagnostic* logic = CLogicBaseDiagnostic::getInstance();

    script.wait(500);
    unsigned int mark = script.mark();
    unsigned int id = logic->replyDiagResult(L"OK");
    script.call("Logic_Diagnostic.replyDiagResult(\"OK\") -> request " + std::to_string(id) +
                " (before any command: an empty command text)");
    script.pump();
    if (!script.expectQuiet(mark, "a result is only logged by the simulated service")) {
        return false;
    }

    script.wait(500);
    id = logic->replyDiagResult(L"");
    script.call("Logic_Diagnostic.replyDiagResult(\"\") -> request " + std::to_string(id) +
                " (an empty result starts the source-switch test: 20 commands 4 s apart, then 127)");
    script.pump();
    script.wait(20 * 4000);
    script.wait(500);
    return true;
}

} // namespace Tavrel
