// tavrel-sim's voice-recognition scene: recognition starts, the simulated service's navigation
// commands arrive every 2 s as the logic's commands, the logic replies to one, then stops it and
// no further command comes.
#include "apps/tavrel-sim/SimScript.h"
#include "features/control/vr/CLogicBaseVR.h"

namespace Tavrel {

namespace {

// A missing record counts as status 0, which gets no explanation after its number; just 1 and 2
// do.
std::string describeVR(unsigned int id, Object* data)
{
    if (id == 1000) {
        CData_Sig_VRStatus* record = dynamic_cast<CData_Sig_VRStatus*>(data);
        unsigned int status = record != NULL ? record->m_uiStatus : 0;
        return "VR signal 1000 (status) " + std::to_string(status) +
               (status == 1 ? ": recognition started" : status == 2 ? ": recognition stopped" : "");
    }
    if (id == 1001) {
        CData_Sig_diagCommand* record = dynamic_cast<CData_Sig_diagCommand*>(data);
        if (record == NULL) {
            return "VR signal 1001 (command)";
        }
        return "VR signal 1001 (command) " + record->m_strCommand.toUTF8() + ", Param " +
               record->m_mapParam.getValueByKey(L"Param").toUTF8();
    }
    if (id == 1002) {
        return "VR signal 1002 (VR data)";
    }
    return std::string();
}

} // namespace

// Fails when the service can't be heard, when the reply is answered, or when anything is still
// heard after the stop.
bool sceneVR(CSimScript& script)
{
    if (!script.hear<CAbstSvcBaseVR, CLogicBaseVR>("VR", describeVR)) {
        return false;
    }
    CLogicBaseVR* logic = CLogicBaseVR::getInstance();

    script.wait(500);
    unsigned int id = logic->startVR();
    script.call("Logic_VR.startVR() -> request " + std::to_string(id) + " (15 voice commands follow, 2 s apart)");
    script.pump();

    // With commands 2 s apart, these two waits span two of them, so the logic holds a command for
    // the reply below to name.
    script.wait(2000);
    script.wait(2000);
    id = logic->replyVRCommandResult(L"route set");
    script.call("Logic_VR.replyVRCommandResult(\"route set\") -> request " + std::to_string(id) + ": replies to " +
                logic->getCommand().toUTF8() + " " + logic->getParamString(L"Param").toUTF8() +
                ", the service answers nothing");
    // Marked after the reply is sent but before the pump, so an answer delivered by that pump
    // would be noticed.
    unsigned int mark = script.mark();
    script.pump();
    if (!script.expectQuiet(mark, "the reply is not answered")) {
        return false;
    }

    script.wait(2000);
    id = logic->stopVR();
    script.call("Logic_VR.stopVR() -> request " + std::to_string(id));
    script.pump();

    // A new mark, taken after the pump that carries out the stop, so that the stop's own status
    // signal doesn't count as noise.
    mark = script.mark();
    // 4 s cover two command intervals, enough for a command that was still coming to show up.
    script.wait(4000);
    return script.expectQuiet(mark, "recognition stopped: no further voice command");
}

} // namespace Tavrel
