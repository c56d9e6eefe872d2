// The ICS road from the wire: a loopback client sends an "ICS" key document through the
// simulation channel of the started host, and the ICS logic raises its key event with that key.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

#include "features/control/ics/CLogicBaseICS.h"
#include "platform/framework/config/CConfigParser.h"
#include "tests/framework/net/test_socket_package_client.h"
#include "tests/simulation/vr/HostFixture.h"
#include "tests/support/LeakCheck.h"
#include "tests/support/MimseyFixture.h"

namespace {

using namespace Tavrel;

class ICSChannelTest : public TavrelTest::HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        CConfigParser::getInstance()->resetDefaults();
        InputInfo& input = CConfigParser::getInstance()->getInputInfo();
        input.simulationServiceEnabled = true;
        input.simulationServicePort = 0; // the system picks a free port
    }
    void TearDown() override
    {
        CConfigParser::getInstance()->resetDefaults();
        HostFixture::TearDown();
    }
    // The port of the channel the host's plug-in opened (its server's test seam).
    static unsigned int boundPort()
    {
        void* handle = dlopen(TavrelTest::mimseyPath().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        if (handle == NULL) {
            return 0;
        }
        unsigned int (*getBoundPort)() =
            reinterpret_cast<unsigned int (*)()>(dlsym(handle, "_ZN6Tavrel16CSimulatorServer12getBoundPortEv"));
        unsigned int port = getBoundPort != NULL ? getBoundPort() : 0;
        dlclose(handle); // the host's own reference stays
        return port;
    }
};

TEST_F(ICSChannelTest, KeyDocumentFromALoopbackClientRaisesTheKeyEvent)
{
    TavrelTest::MemoryScope scope;
    CHost host;
    ASSERT_TRUE(host.startUp(m_settings));
    CLogicBaseICS* logic = CLogicBaseICS::getInstance();
    ASSERT_NE(logic, nullptr);
    TavrelTest::IdLog events;
    events.probe = [logic]() { return std::to_string(logic->getKeyCode()) + "/" + std::to_string(logic->getKeyStatus()); };
    logic->addEventListener(&events);
    pump();
    unsigned int port = boundPort();
    ASSERT_NE(port, 0u);

    {
        TavrelTest::ChannelClient client;
        ASSERT_TRUE(client.connect(port));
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
        EXPECT_EQ(sender, static_cast<Object*>(logic));
    }

    logic->removeEventListener(&events);
    host.shutDown();
}

TEST_F(ICSChannelTest, AKeyAfterADocumentThatDoesNotParseStillArrivesOnTheSameConnection)
{
    TavrelTest::MemoryScope scope;
    CHost host;
    ASSERT_TRUE(host.startUp(m_settings));
    CLogicBaseICS* logic = CLogicBaseICS::getInstance();
    ASSERT_NE(logic, nullptr);
    TavrelTest::IdLog events;
    events.probe = [logic]() { return std::to_string(logic->getKeyCode()) + "/" + std::to_string(logic->getKeyStatus()); };
    logic->addEventListener(&events);
    pump();
    unsigned int port = boundPort();
    ASSERT_NE(port, 0u);

    {
        TavrelTest::ChannelClient client;
        ASSERT_TRUE(client.connect(port));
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

    logic->removeEventListener(&events);
    host.shutDown();
}

} // namespace
