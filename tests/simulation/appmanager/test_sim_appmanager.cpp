// The simulated application manager behind its proxy: the thirty sample applications, and
// launching and closing that answer nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/control/appmanager/CAbstSvcBaseAPPManager.h"
#include "platform/framework/io/CPath.h"
#include "tests/simulation/vr/PluginFixture.h"

namespace {

using namespace Tavrel;

// Every answer: its id and request id, and the list it carried as "name|icon|display" lines.
struct ListLog : IEventListener {
    // Keeps one entry in ids and lists for every event, so those two share their index. A request
    // id is added only when the record has the expected type, so requests can be shorter. The
    // texts are copied out because the record is freed once delivered.
    void onDispatchEvent(Object*, unsigned int id, Object* data) override
    {
        ids.push_back(id);
        CData_Rsp_loadAPPList* record = dynamic_cast<CData_Rsp_loadAPPList*>(data);
        std::vector<std::string> entries;
        if (record != NULL) {
            requests.push_back(record->getRequestID());
            for (unsigned int i = 0; i < record->m_aryAPP.getCount(); ++i) {
                CData_APP* app = record->m_aryAPP.getItem(i);
                entries.push_back(app->m_strName.toUTF8() + "|" + app->m_strIconPath.toUTF8() + "|" +
                                  app->m_strDisplayName.toUTF8());
            }
        }
        lists.push_back(entries);
    }
    std::vector<unsigned int> ids;
    std::vector<unsigned int> requests;
    std::vector<std::vector<std::string>> lists;
};

class SimAPPManagerTest : public TavrelTest::ProxyFixture<CAbstSvcBaseAPPManager> {
protected:
    void SetUp() override
    {
        // Stops here if the base SetUp failed fatally, before the proxy is used.
        ASSERT_NO_FATAL_FAILURE(ProxyFixture::SetUp());
        m_pProxy->addEventListener(&m_lists);
    }
    ListLog m_lists;
};

TEST_F(SimAPPManagerTest, EveryListHoldsTheThirtySampleApplicationsInOrder)
{
    // Both requests are queued before the first pump, so the answers must keep the call order and
    // each must carry its own request id.
    unsigned int first = m_pProxy->imp_loadAPPList(0);
    unsigned int second = m_pProxy->imp_loadAPPList(0);
    pump();
    ASSERT_EQ(m_lists.ids, (std::vector<unsigned int>{1, 1}));
    EXPECT_EQ(m_lists.requests, (std::vector<unsigned int>{first, second}));
    ASSERT_EQ(m_lists.lists[0].size(), 30u);
    String folder = CPath::getApplicationFolder();
    for (unsigned int i = 0; i < 30; ++i) {
        std::string name = "APP" + std::to_string(i);
        // The icon path is made absolute from the application folder, and the number is not
        // padded: entry 0 ends in icon/app0.png, entry 29 in icon/app29.png.
        std::string icon = CPath::generateAbsolutePath(folder, String::format(L"icon/app%u.png", i)).toUTF8();
        EXPECT_EQ(m_lists.lists[0][i], name + "|" + icon + "|" + name);
    }
    EXPECT_EQ(m_lists.lists[1], m_lists.lists[0]);
    // Both answers have been delivered, so neither the records nor the entries they held may still
    // be alive.
    EXPECT_EQ(Memory::getLiveCount("CData_APP"), 0);
    EXPECT_EQ(Memory::getLiveCount("CData_Rsp_loadAPPList"), 0);
}

TEST_F(SimAPPManagerTest, LaunchAndCloseAnswerNothingAndLeaveTheApplicationAlone)
{
    // The application is a local on the stack and is still alive when the live count of its class
    // is expected to be 0 below, so that count covers only the objects made for sending.
    CDataAPP app(CData_APP(L"APP3", L"/icon/app3.png", L"APP3"), 1);
    EXPECT_NE(m_pProxy->imp_launchAPP(&app, 0), 0u);
    EXPECT_NE(m_pProxy->imp_closeAPP(&app, 0), 0u);
    pump();
    EXPECT_TRUE(m_lists.ids.empty());
    EXPECT_EQ(app.getName(), String(L"APP3"));
    EXPECT_EQ(app.getIconPath(), String(L"/icon/app3.png"));
    EXPECT_EQ(Memory::getLiveCount("CDataAPP"), 0); // the copies sent are freed
    // Called directly, both methods return the caller value they were given.
    EXPECT_EQ(m_pService->launchAPP(&app, 42), 42u);
    EXPECT_EQ(m_pService->closeAPP(&app, 43), 43u);
}

} // namespace
