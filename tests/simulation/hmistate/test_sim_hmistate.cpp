// The simulated HMI-state service, loaded as the framework loads the plug-in (dlopen): its own
// availability announcement, and the power mode answered as a signal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/control/hmistate/CAbstSvcBaseHMIState.h"
#include "features/framework/CData_Sig_serviceAvailable.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "simulation/framework/IServiceAdaptor.h"
#include "tests/support/MimseyFixture.h"

namespace {

using namespace Tavrel;

// Drives the simulated HMI-state service through its proxy and checks what the proxy delivers to a
// listener. The fixture hangs a recorder on the proxy and initialises the adaptor over it, which
// registers the service; a test then calls proxy or service, pumps the queue and reads the
// flattened answers. Delivery happens only in the pump, so a check made before it expects nothing.
// The availability announcement queued during set-up comes out in a test's first pump and has to
// be counted or discarded.
struct tagAnswer {
    unsigned int id;
    unsigned int requestId;
    bool available;         // of an availability record
    long long powerMode;    // of a power-mode record, -1 otherwise
    bool fromProxy;
};

struct tagRecorder : IEventListener {
    // Copies the fields out at once, because the record is freed after its dispatch and a kept
    // pointer would dangle. A cast that does not match gives NULL and leaves the neutral value:
    // request id 0, not available, mode -1. The -1 keeps a record of another type apart from a
    // real power mode 0, which is one of the tested answers.
    void onDispatchEvent(Object* sender, unsigned int id, Object* data) override
    {
        CBaseData* header = dynamic_cast<CBaseData*>(data);
        CData_Sig_serviceAvailable* available = dynamic_cast<CData_Sig_serviceAvailable*>(data);
        CData_Sig_powerMode* power = dynamic_cast<CData_Sig_powerMode*>(data);
        answers.push_back(tagAnswer{id, header != NULL ? header->getRequestID() : 0,
                                    available != NULL && available->m_bAvailable,
                                    power != NULL ? static_cast<long long>(power->m_uiPowerMode) : -1,
                                    sender == static_cast<Object*>(CAbstSvcBaseHMIState::getInstance())});
    }
    std::vector<tagAnswer> answers;
};

// The proxy is built before the adaptor is made and initialised over it, and deleted after it.
class SimulatedHMIStateTest : public TavrelTest::MimseyFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MimseyFixture::SetUp());
        // Has to exist before initialize, which wires its services to the proxies it finds;
        // otherwise getImpService would give the tests no service.
        m_pProxy = new CAbstSvcBaseHMIState();
        m_pProxy->addEventListener(&m_recorder);
        ASSERT_NO_FATAL_FAILURE(createAdaptor());
        m_pAdaptor->initialize();
    }
    void TearDown() override
    {
        // The adaptor goes while the proxy it is wired to still exists, then the queue drops what
        // was not delivered, and the plug-in is unloaded last because it holds the code of the
        // adaptor and its services. The recorder is not removed as a listener: as a fixture member
        // it outlives the proxy.
        deleteAdaptor();
        queue()->clear();
        delete m_pProxy;
        unloadPlugin();
        CTime::useSystemClock();
    }

    CAbstSvcBaseHMIState* m_pProxy = nullptr;
    tagRecorder m_recorder;
};

TEST_F(SimulatedHMIStateTest, AnnouncesItselfAvailableWhenCreatedAndIsConnectedOnlyByConnect)
{
    ISvcBaseHMIState* service = m_pProxy->getImpService();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(Memory::getLiveCount("CImpSvcHMIState"), 1);
    EXPECT_FALSE(service->isAvailable());
    EXPECT_TRUE(m_recorder.answers.empty()); // queued, not delivered inside the creation
    pump();
    ASSERT_EQ(m_recorder.answers.size(), 1u);
    EXPECT_EQ(m_recorder.answers[0].id, EVENT_ID_SERVICE_AVAILABLE);
    EXPECT_TRUE(m_recorder.answers[0].available);
    EXPECT_TRUE(m_recorder.answers[0].fromProxy);
    // The announcement and isAvailable are independent: the delivered record says available while
    // the service still reports false until connect.
    EXPECT_FALSE(service->isAvailable());
    service->connect();
    EXPECT_TRUE(service->isAvailable());
    service->disconnect();
    EXPECT_FALSE(service->isAvailable());
    pump();
    EXPECT_EQ(m_recorder.answers.size(), 1u); // connect and disconnect send nothing
}

TEST_F(SimulatedHMIStateTest, PowerModesAreAnsweredAsSignals)
{
    struct tagCase {
        const char* name;
        bool get;                 // getPowerMode, else requestPowerMode(mode, text)
        unsigned int mode;
        const wchar_t* text;
        unsigned int expected;
    };
    // The get row runs first and expects 3 with no mode requested before it. The request rows
    // expect their own mode back, 0 included.
    const tagCase cases[] = {
        {"get", true, 0, L"", 3},
        {"request echoes the mode", false, 7, L"ignition off", 7},
        {"request of mode 0", false, 0, L"", 0},
        {"the text is not examined", false, 2, L"{\"odd\"=, text}", 2},
    };
    // Delivers the announcement from set-up; left queued, it would join the first case's answer
    // and make two records instead of one.
    pump();
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_recorder.answers.clear();
        unsigned int request = c.get ? m_pProxy->imp_getPowerMode(0)
                                     : m_pProxy->imp_requestPowerMode(static_cast<EHMIStatePowerMode>(c.mode), c.text, 0);
        // The proxy hands back a request number immediately, while the call itself waits in the
        // queue until the pump.
        EXPECT_NE(request, 0u);
        EXPECT_TRUE(m_recorder.answers.empty());
        pump();
        ASSERT_EQ(m_recorder.answers.size(), 1u);
        EXPECT_EQ(m_recorder.answers[0].id, 1000u);
        EXPECT_EQ(m_recorder.answers[0].requestId, 0u); // a signal, not the call's response
        EXPECT_EQ(m_recorder.answers[0].powerMode, static_cast<long long>(c.expected));
        EXPECT_EQ(Memory::getLiveCount("CData_Sig_powerMode"), 0); // freed after dispatch
    }
}

// Skips the proxy's queued call: the service returns 0 whatever number it is given, yet still
// sends its signal through the queue.
TEST_F(SimulatedHMIStateTest, TheMethodsReturnZeroWhenCalledDirectly)
{
    ISvcBaseHMIState* service = m_pProxy->getImpService();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->getPowerMode(41), 0u);
    EXPECT_EQ(service->requestPowerMode(static_cast<EHMIStatePowerMode>(4), L"", 42), 0u);
    pump();
    // Three answers: the announcement at index 0, then 3 for the get and 4 for the requested mode.
    ASSERT_EQ(m_recorder.answers.size(), 3u);
    EXPECT_EQ(m_recorder.answers[1].powerMode, 3);
    EXPECT_EQ(m_recorder.answers[2].powerMode, 4);
}

} // namespace
