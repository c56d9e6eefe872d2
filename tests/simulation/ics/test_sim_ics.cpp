// The simulated ICS service: simulator documents with an "ICS" element become hard-key signals
// on the ICS proxy; anything else sends nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/control/ics/CAbstSvcBaseICS.h"
#include "platform/framework/config/CSXMLParser.h"
#include "simulation/framework/ISimulatorListener.h"
#include "tests/simulation/vr/PluginFixture.h"

namespace {

using namespace Tavrel;

// Feeds parsed documents directly to the simulated ICS service and reads the signals that its
// proxy delivers. The fixture supplies the proxy, the service and the answer log; set-up adds the
// service's listener side. Each document is handed over, the queue is pumped, and only then is the
// log compared.
class SimICSTest : public TavrelTest::ProxyFixture<CAbstSvcBaseICS> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProxyFixture::SetUp());
        // The service's listener part, as the simulator server holds it.
        m_pListener = dynamic_cast<ISimulatorListener*>(m_pService);
        ASSERT_NE(m_pListener, nullptr);
    }

    // Another view of the object behind m_pService, not a separate one to delete.
    ISimulatorListener* m_pListener = nullptr;
};

TEST_F(SimICSTest, AnICSElementBecomesOneHardKeySignal)
{
    struct tagCase {
        const char* name;
        const wchar_t* document;
        bool sent;
        unsigned int code;
        int status;
    };
    // Whether a signal goes out depends on finding an ICS element directly under the root, not on
    // its values: an empty element still sends 0/0. With several, the first wins, so 1/2 is sent
    // and 3/4 is not. The code covers the full unsigned 32-bit range, while the status keeps its
    // sign.
    const tagCase cases[] = {
        {"key", L"<Simulator><ICS KeyCode=\"33\" KeyStatus=\"1\"/></Simulator>", true, 33, 1},
        {"unsigned code, signed status", L"<S><ICS KeyCode=\"4294967295\" KeyStatus=\"-2\"/></S>", true, 0xFFFFFFFFu, -2},
        {"hexadecimal code", L"<S><ICS KeyCode=\"0x10\" KeyStatus=\"0\"/></S>", true, 16, 0},
        {"several: the first", L"<S><Cluster/><ICS KeyCode=\"1\" KeyStatus=\"2\"/><ICS KeyCode=\"3\" KeyStatus=\"4\"/></S>",
         true, 1, 2},
        {"missing attributes read as 0", L"<S><ICS/></S>", true, 0, 0},
        {"malformed attributes read as 0", L"<S><ICS KeyCode=\"x\" KeyStatus=\"-\"/></S>", true, 0, 0},
        {"no ICS element", L"<S><Cluster KeyCode=\"5\"/></S>", false, 0, 0},
        {"ICS deeper down only", L"<S><Other><ICS KeyCode=\"5\"/></Other></S>", false, 0, 0},
        {"the root itself is ICS", L"<ICS KeyCode=\"5\" KeyStatus=\"1\"/>", false, 0, 0},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSXMLParser parser;
        ASSERT_TRUE(parser.parseFromString(c.document));
        m_answers.answers.clear();
        m_pListener->onSimulatorInput(parser.getRootNode());
        pump();
        // Stops the test on a wrong count, since reading the first answer of an empty log would be
        // out of range.
        ASSERT_EQ(m_answers.answers.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(m_answers.answers[0].id, 1000u);
            EXPECT_EQ(m_answers.answers[0].type, "hardKey");
            EXPECT_EQ(m_answers.answers[0].keyCode, c.code);
            EXPECT_EQ(m_answers.answers[0].keyStatus, c.status);
        }
    }
    // The key record is a new one under "CBaseData", freed after its delivery.
    CSXMLParser parser;
    ASSERT_TRUE(parser.parseFromString(L"<S><ICS KeyCode=\"1\" KeyStatus=\"1\"/></S>"));
    // Compared as a difference, so records already alive do not matter: one more straight after
    // the call, before any pump, and back to the starting count once delivered.
    long records = Memory::getLiveCount("CBaseData");
    m_pListener->onSimulatorInput(parser.getRootNode());
    EXPECT_EQ(Memory::getLiveCount("CBaseData"), records + 1);
    pump();
    EXPECT_EQ(Memory::getLiveCount("CBaseData"), records);
    m_answers.answers.clear();

    // A null root is accepted and sends nothing; the log was emptied just before, so any entry
    // would come from this call.
    m_pListener->onSimulatorInput(NULL);
    pump();
    EXPECT_TRUE(m_answers.answers.empty());
}

} // namespace
