// tavrel-sim's WIFI and software-download scene: the head unit's WIFI opened, a search, a
// connection to an open network, the update settings and a package check. Both simulated
// services are inert: the calls go out and nothing comes back.
#include "apps/tavrel-sim/SimScript.h"
#include "features/connect/swdl/CLogicBaseSWDL.h"
#include "features/connect/wifi/CLogicBaseWIFI.h"

namespace Tavrel {

bool sceneDownload(CSimScript& script)
{
    if (!script.hear<CAbstSvcBaseWIFI, CLogicBaseWIFI>("WIFI") || !script.hear<CAbstSvcBaseSWDL, CLogicBaseSWDL>("SWDL")) {
        return false;
    }
    CLogicBaseWIFI* wifi = CLogicBaseWIFI::getInstance();
    CLogicBaseSWDL* swdl = CLogicBaseSWDL::getInstance();

    script.wait(500);
    wifi->getHuDevice().open();
    script.call("Logic_WIFI head unit open() (enable status now " +
                std::to_string(int(wifi->getHuDevice().getDeviceInfo().m_eEnableStatus)) + ")");
    wifi->startSearchOutDevice();
    script.call("Logic_WIFI.startSearchOutDevice()");
    script.pump();
    script.line("note", "the search raised the logic's own event 10; " + std::to_string(wifi->getOutDeviceSize()) +
                            " networks found");
    unsigned int mark = script.mark();
    // An open network: no password is needed, none is kept in the scene.
    CDataWIFIOutDevice guest;
    guest.setSSID(L"TavrelGuest");
    guest.connect();
    script.call("network \"TavrelGuest\".connect() (connect status now " +
                std::to_string(int(guest.getDeviceInfo().m_eConnectStatus)) + ")");
    script.pump();
    script.wait(1000);
    if (!script.expectQuiet(mark, "the simulated WIFI service is inert: no head-unit info, no device list, no status")) {
        return false;
    }

    mark = script.mark();
    swdl->syncAutoActionStatus();
    script.call("Logic_SWDL.syncAutoActionStatus()");
    swdl->setAutoCheck(static_cast<ESWDLAutoAction>(1), 24);
    script.call("Logic_SWDL.setAutoCheck(1, 24)");
    swdl->checkPackage();
    script.call("Logic_SWDL.checkPackage() (check state now " + std::to_string(swdl->getCheckPackage().m_iState) + ")");
    swdl->checkPackage();
    script.call("Logic_SWDL.checkPackage() again: a check is running, nothing is sent");
    script.pump();
    script.wait(1000);
    script.line("note", "the check raised the logic's own event 3; " + std::to_string(swdl->getPackageCount()) +
                            " packages announced, nothing to download or install");
    // Allowing for that one event of the logic's own.
    return script.expectQuiet(mark + 1, "the simulated software download service is inert: no settings, no package");
}

} // namespace Tavrel
