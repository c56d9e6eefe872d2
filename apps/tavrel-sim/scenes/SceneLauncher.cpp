// tavrel-sim's launcher scene: the configured applications and the simulated service's thirty
// on the home pages, one launched and closed (the simulated service answers neither), and a
// folder made of two applications and moved to the front. The layout is saved at shut-down; the
// next run finds it restored from the state folder and leaves it as it is.
#include <string>

#include "apps/tavrel-sim/SimScript.h"
#include "features/control/appmanager/CLogicBaseAPPManager.h"

namespace Tavrel {

namespace {

// Passed to script.hear as the function that words this service's events. Ids 0, 1 and 2 get a
// line of text; other ids give an empty string.
std::string describeAPPManager(unsigned int id, Object* data)
{
    // The request number is read through the common base, so one cast serves all three responses.
    // dynamic_cast gives NULL for a null or foreign object, and the text then says request 0.
    CBaseData* header = dynamic_cast<CBaseData*>(data);
    std::string request = " to request " + std::to_string(header != NULL ? header->getRequestID() : 0);
    if (id == 1) {
        CData_Rsp_loadAPPList* record = dynamic_cast<CData_Rsp_loadAPPList*>(data);
        return "APPManager response 1 (loadAPPList)" + request + ": " +
               std::to_string(record != NULL ? record->m_aryAPP.getCount() : 0) + " applications installed";
    }
    // Launch and close differ only in wording, and nothing beyond the request number is read from
    // the record.
    if (id == 0 || id == 2) {
        return std::string("APPManager response ") + std::to_string(id) + (id == 0 ? " (launchAPP)" : " (closeAPP)") +
               request;
    }
    return std::string();
}

// "Navigation, [Folder: APP2 APP1], _" over the first count holders; apps by display name.
std::string layoutOf(const CDataAPPHolder& root, unsigned int count)
{
    std::string text;
    // Stops at whichever ends first, the root's holders or count, so a root shorter than one page
    // is printed whole.
    for (unsigned int i = 0; i < root.getAPPHolderCount() && i < count; ++i) {
        const CDataAPPHolder* holder = root.getAPPHolderByIndex(i);
        text += i == 0 ? "" : ", ";
        if (holder->m_uiType == CDataAPPHolder::HOLDER_TYPE_APP) {
            text += holder->m_strName.toUTF8();
        } else if (holder->m_uiType == CDataAPPHolder::HOLDER_TYPE_FOLDER) {
            text += "[" + holder->m_strName.toUTF8() + ":";
            for (unsigned int j = 0; j < holder->getAPPHolderCount(); ++j) {
                const CDataAPPHolder* item = holder->getAPPHolderByIndex(j);
                // Only one level is followed: whatever sits in a folder without being an
                // application, even another folder, shows as "_".
                text += " " + (item->m_uiType == CDataAPPHolder::HOLDER_TYPE_APP ? item->m_strName.toUTF8() : "_");
            }
            text += "]";
        } else {
            text += "_";
        }
    }
    return text;
}

std::string pagesOf(const CLogicBaseAPPManager* logic)
{
    unsigned int size = logic->m_uiHomePageHolderCount;
    unsigned int count = logic->m_objHomeRoot.getAPPHolderCount();
    // Integer division counts full pages only: 45 holders with 20 to a page print as 2 pages. The
    // test for size 0 keeps the division from running when no page size is set.
    return std::to_string(count) + " holders on " + std::to_string(size != 0 ? count / size : 0) + " home page(s) of " +
           std::to_string(size);
}

// The first folder among the home root's holders, NULL when none.
CDataAPPHolder* firstFolder(CDataAPPHolder& root)
{
    // Looks at the root's direct holders only and takes the lowest index. The result is the holder
    // in the tree itself, so moving or changing it changes the layout.
    for (unsigned int i = 0; i < root.getAPPHolderCount(); ++i) {
        if (root.getAPPHolderByIndex(i)->m_uiType == CDataAPPHolder::HOLDER_TYPE_FOLDER) {
            return root.getAPPHolderByIndex(i);
        }
    }
    return NULL;
}

} // namespace

// Runs in a fixed order: print the starting layout, launch and close APP5 in silence, then build
// the folder unless one is there already. A failed step ends the scene with false, so later steps
// can rely on the earlier ones.
bool sceneLauncher(CSimScript& script)
{
    if (!script.hear<CAbstSvcBaseAPPManager, CLogicBaseAPPManager>("APPManager", describeAPPManager)) {
        return false;
    }
    CLogicBaseAPPManager* logic = CLogicBaseAPPManager::getInstance();
    // A reference to the logic's own root, not a copy: each later layoutOf(home, ...) shows the
    // moves made in between.
    CDataAPPHolder& home = logic->m_objHomeRoot;
    // Both are needed further down: a page size of 0 would make layoutOf print nothing, and an
    // empty list has no APP5 to launch.
    if (logic->m_uiHomePageHolderCount == 0 || logic->m_aryAPPList.getCount() == 0) {
        script.line("error", "the launcher has no home pages or no applications (is [APP_MANAGER] configured?)");
        return false;
    }
    script.line("note", std::to_string(logic->m_aryAPPList.getCount()) + " applications (" +
                            std::to_string(logic->m_uiConfiguredAPPCount) + " configured, the rest from the app service); " +
                            pagesOf(logic));
    script.line("note", "shortcuts: " + layoutOf(logic->m_objShortcutRoot, logic->m_uiShortcutPageHolderCount));
    script.line("note", "home page 1: " + layoutOf(home, logic->m_uiHomePageHolderCount));

    script.wait(500);
    CDataAPP* app = logic->findAPP(L"APP5");
    if (app == NULL) {
        script.line("error", "APP5 is not in the list");
        return false;
    }
    // Taken before the launch and handed to expectQuiet after the close, so one check covers both
    // requests.
    unsigned int mark = script.mark();
    unsigned int id = logic->launchAPP(app);
    script.call("Logic_APPManager.launchAPP(APP5) -> request " + std::to_string(id) + " (a copy of the entry travels)");
    script.pump();
    script.wait(1000);
    // The close goes straight to the service, while the launch went through the logic; both use
    // the same entry found above.
    id = CAbstSvcBaseAPPManager::getService()->closeAPP(app, 0);
    script.call("Svc_APPManager.closeAPP(APP5) -> request " + std::to_string(id));
    script.pump();
    if (!script.expectQuiet(mark, "the simulated app service answers neither launch nor close")) {
        return false;
    }

    script.wait(500);
    // A folder on the home root is taken as the sign of an earlier run. Returning here keeps a
    // repeated run from merging the same applications again.
    CDataAPPHolder* folder = firstFolder(home);
    if (folder != NULL) {
        // The folder was found among the home root's own holders, so its parent is the level to
        // print, here its first three holders.
        script.line("note", "restored from the previous run's data: " + layoutOf(*folder->m_pParent, 3) +
                                " (the layout is kept as it is)");
        return true;
    }
    CDataAPPHolder* source = CDataAPPHolder::findAPPHolder(L"APP1", &home);
    CDataAPPHolder* target = CDataAPPHolder::findAPPHolder(L"APP2", &home);
    // The order of the tests matters: moveTo runs only when both holders were found.
    if (source == NULL || target == NULL || !source->moveTo(target, CDataAPPHolder::HOLDER_OPERATION_MERGE)) {
        script.line("error", "APP1 could not be dropped onto APP2");
        return false;
    }
    script.call("APP1 dropped onto APP2 (merge): a folder takes both");
    script.line("note", "home page 1: " + layoutOf(home, logic->m_uiHomePageHolderCount));
    // The folder is where APP2 was: the target holder itself became the folder.
    if (!target->moveTo(home.getAPPHolderByIndex(0), CDataAPPHolder::HOLDER_OPERATION_MOVE_LEFT)) {
        script.line("error", "the folder could not be moved to the front");
        return false;
    }
    script.call("the folder moved onto the first holder (move left): the holders before it shift on");
    // Same root and same count as the print after the merge, so the two lines can be compared
    // directly to see the move.
    script.line("note", "home page 1: " + layoutOf(home, logic->m_uiHomePageHolderCount));
    script.line("note", "the layout is saved at shut-down; the next run finds it restored");
    return true;
}

} // namespace Tavrel
