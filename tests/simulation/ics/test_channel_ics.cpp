// The ICS road from the wire: a loopback client sends an "ICS" key document through the
// simulation channel of the started host, and the ICS logic raises its key event with that key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/control/ics/CLogicBaseICS.h"
#include "tests/framework/net/test_socket_package_client.h"
#include "tests/support/ChannelHostFixture.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;

class ICSChannelTest : public TavrelTest::ChannelHostFixture {
protected:
    // Starts the host and hears its ICS logic, each event probed as "code/status"; m_pLogic and
    // m_uiPort are the logic and its channel's port.
    void startHeard(CHost& host, TavrelTest::IdLog& events)
    {
        ASSERT_TRUE(host.startUp(m_settings));
        CLogicBaseICS* logic = CLogicBaseICS::getInstance();
        ASSERT_NE(logic, nullptr);
        m_pLogic = logic;
        events.probe = [logic]() { return std::to_string(logic->getKeyCode()) + "/" + std::to_string(logic->getKeyStatus()); };
        logic->addEventListener(&events);
        pump();
        m_uiPort = boundPort();
        ASSERT_NE(m_uiPort, 0u);
    }

    CLogicBaseICS* m_pLogic = NULL; // not owned: the host's
    unsigned int m_uiPort = 0;
};

TEST_F(ICSChannelTest, KeyDocumentFromALoopbackClientRaisesTheKeyEvent)
{
    TavrelTest::MemoryScope scope;
    CHost host;
    TavrelTest::IdLog events;
    ASSERT_NO_FATAL_FAILURE(startHeard(host, events));

    {
        TavrelTest::ChannelClient client;
        ASSERT_TRUE(client.connect(m_uiPort));
        ASSERT_TRUE(client.sendFrame(L"<Simulator><ICS KeyCode=\"4000000000\" KeyStatus=\"-1\"/></Simulator>"));
        ASSERT_TRUE(TavrelTest::pumpUntil([&] { return events.ids.size() >= 1; }));
        // A document without a key changes nothing; the next key comes as the next event.
        ASSERT_TRUE(client.sendFrame(L"<Simulator><Cluster/></Simulator>"));
        ASSERT_TRUE(client.sendFrame(L"<Simulator><ICS KeyCode=\"7\" KeyStatus=\"2\"/></Simulator>"));
        ASSERT_TRUE(TavrelTest::pumpUntil([&] { return events.ids.size() >= 2; }));
    }
    EXPECT_EQ(events.ids, (std::vector<unsigned int>{0, 0}));
    EXPECT_EQ(events.probes, (std::vector<std::string>{"4000000000/-1", "7/2"}));
    for (Object* sender : events.senders) {
        EXPECT_EQ(sender, static_cast<Object*>(m_pLogic));
    }

    m_pLogic->removeEventListener(&events);
    host.shutDown();
}

TEST_F(ICSChannelTest, AKeyAfterADocumentThatDoesNotParseStillArrivesOnTheSameConnection)
{
    TavrelTest::MemoryScope scope;
    CHost host;
    TavrelTest::IdLog events;
    ASSERT_NO_FATAL_FAILURE(startHeard(host, events));

    {
        TavrelTest::ChannelClient client;
        ASSERT_TRUE(client.connect(m_uiPort));
        // Each refused document is followed, on the same connection, by a key.
        ASSERT_TRUE(client.sendFrame(L"<Simulator><ICS KeyCode=\"5\" KeyStatus=\"1\"></Simulator>"));
        ASSERT_TRUE(client.sendFrame(L"<Simulator><ICS KeyCode=\"5\" KeyStatus=\"1\"/></Simulator>"));
        ASSERT_TRUE(client.sendFrame(L"<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                                     L"<Simulator><ICS KeyCode=\"&e;\" KeyStatus=\"1\"/></Simulator>"));
        ASSERT_TRUE(client.sendFrame(L"<Simulator><ICS KeyCode=\"6\" KeyStatus=\"2\"/></Simulator>"));
        ASSERT_TRUE(TavrelTest::pumpUntil([&] { return events.ids.size() >= 2; }));
        EXPECT_FALSE(client.waitClosed(0));
    }
    EXPECT_EQ(events.probes, (std::vector<std::string>{"5/1", "6/2"}));

    m_pLogic->removeEventListener(&events);
    host.shutDown();
}

} // namespace
