// The launcher's road end to end: the host starts the app manager with its configuration, the
// simulated service's list fills the home pages, a folder is made and moved, and the layout is
// back after a restart from the host's state folder.
#include <gtest/gtest.h>

#include <string>

#include "features/control/appmanager/CLogicBaseAPPManager.h"
#include "platform/framework/io/CFile.h"
#include "tests/features/appmanager/HolderNotation.h"
#include "tests/support/HostFixture.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;
using TavrelTest::describe;

class APPManagerRoadTest : public TavrelTest::HostFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(HostFixture::SetUp());
        writeConfig("[APP_MANAGER]\n"
                    "holder_count_in_home_page=16\n"
                    "holder_count_in_shortcut_page=4\n"
                    "holder_count_in_folder_page=4\n"
                    "empty_icon_path=icon/empty.png\n"
                    "app_1={name=Settings, display_name=Settings, icon_path=icon/settings.png}\n");
    }
};

TEST_F(APPManagerRoadTest, TheLayoutSurvivesARestart)
{
    TavrelTest::MemoryScope scope;
    std::string layout;
    {
        CHost host;
        ASSERT_TRUE(host.startUp(m_settings));
        CLogicBaseAPPManager* logic = CLogicBaseAPPManager::getInstance();
        ASSERT_NE(logic, nullptr);
        TavrelTest::IdLog events;
        logic->addEventListener(&events);
        pump();
        EXPECT_EQ(events.ids, std::vector<unsigned int>{2});
        ASSERT_EQ(logic->m_aryAPPList.getCount(), 31u);
        CDataAPPHolder& home = logic->m_objHomeRoot;
        EXPECT_EQ(home.getAPPHolderCount(), 32u);
        EXPECT_EQ(describe(logic->m_objShortcutRoot), "Settings,_,_,_");

        // APP1 dropped onto APP2 makes a folder; the folder moves to the front.
        CDataAPPHolder* app1 = CDataAPPHolder::findAPPHolder(L"APP1", &home);
        CDataAPPHolder* app2 = CDataAPPHolder::findAPPHolder(L"APP2", &home);
        ASSERT_TRUE(app1->moveTo(app2, CDataAPPHolder::HOLDER_OPERATION_MERGE));
        ASSERT_TRUE(app2->moveTo(home.getAPPHolderByIndex(0), CDataAPPHolder::HOLDER_OPERATION_MOVE_LEFT));
        layout = describe(home);
        EXPECT_EQ(layout.substr(0, 32), "{APP2,APP1,_,_},Settings,APP0,_,");
        unsigned int launched = logic->launchAPP(logic->findAPP(L"APP5"));
        EXPECT_NE(launched, 0u);
        pump();
        logic->removeEventListener(&events);
        host.shutDown();
    }
    EXPECT_TRUE(CFile::isExist(String::convertFromMBCS((m_out + "/state/Logic_APPManager.xml").c_str())));
    {
        CHost host;
        ASSERT_TRUE(host.startUp(m_settings));
        CLogicBaseAPPManager* logic = CLogicBaseAPPManager::getInstance();
        EXPECT_EQ(describe(logic->m_objHomeRoot), layout); // read from the data, before the list
        pump();
        EXPECT_EQ(describe(logic->m_objHomeRoot), layout);
        EXPECT_EQ(describe(logic->m_objShortcutRoot), "Settings,_,_,_");
        host.shutDown();
    }
}

} // namespace
