// tavrel-sim's scene of the sample feature: two pairings of funcA (the second shows an earlier
// answer being ignored), and a funcB, each followed through the queue to the simulated service
// and back.
#include "apps/tavrel-sim/SimScript.h"
#include "features/control/xxx/CLogicBaseXxx.h"

namespace Tavrel {

bool sceneXxx(CSimScript& script)
{
    CLogicBaseXxx* logic = CLogicBaseXxx::getInstance();
    // The lambda captures logic to compare request ids while the answers arrive, so the instance
    // is fetched before hear() is called.
    bool heard = script.hear<CAbstSvcBaseXxx, CLogicBaseXxx>("Xxx", [logic](unsigned int id, Object* data) {
        CBaseData* header = dynamic_cast<CBaseData*>(data);
        // The request id is read through the common base record; 0 stands in when data is not one.
        unsigned int request = header != NULL ? header->getRequestID() : 0;
        std::string text;
        if (id == 1000) {
            CData_Sig_Xxx_testA* record = dynamic_cast<CData_Sig_Xxx_testA*>(data);
            text = "Xxx signal 1000 (testA) \"" + (record != NULL ? record->m_strText.toUTF8() : std::string()) + "\"";
        } else if (id == 0 || id == 1) {
            text = std::string("Xxx response ") + std::to_string(id) + (id == 0 ? " (funcA)" : " (funcB)") +
                   " to request " + std::to_string(request);
            // An answer is matched by its request id, not by its order. Any funcA answer whose id
            // differs from the one the logic keeps gets this remark.
            if (id == 0 && request != logic->getFuncARequestID()) {
                text += ": not the latest funcA, the logic ignores it";
            }
        }
        return text;
    });
    if (!heard) {
        return false;
    }

    script.wait(500);
    unsigned int id = logic->funcA(1, 2);
    script.call("Logic_Xxx.funcA(1, 2) -> request " + std::to_string(id) + " (kept for its answer)");
    script.pump();

    script.wait(500);
    // Both calls are made before a single pump, so the second id has replaced the first by the
    // time either answer arrives. A pump between them would let the first answer be accepted too.
    unsigned int first = logic->funcA(10, 20);
    script.call("Logic_Xxx.funcA(10, 20) -> request " + std::to_string(first));
    unsigned int second = logic->funcA(30, 40);
    script.call("Logic_Xxx.funcA(30, 40) -> request " + std::to_string(second) + " (now the one kept)");
    script.pump();

    script.wait(500);
    id = logic->funcB(CData_Xxx_ParamName(7, L"seven"));
    script.call("Logic_Xxx.funcB({7, \"seven\"}) -> request " + std::to_string(id));
    script.pump();

    script.wait(500);
    // Reached whatever the answers were: they are logged for the reader, and only a failed hear()
    // makes this scene fail.
    return true;
}

} // namespace Tavrel
