// The sample feature Xxx: its proxy's packing and its logic's pairing and routing, through the
// framework's real queue with a stand-in service that answers inside the call.
#include <gtest/gtest.h>

#include "features/control/xxx/CLogicBaseXxx.h"
#include "platform/framework/service/CMessageQueue.h"
#include "host/ClientService.h"
#include "tests/features/xxx/EventRecorder.h"
#include "tests/support/LeakCheck.h"

namespace Tavrel {
TAVREL_CLIENT_SERVICE(Xxx)
}

namespace {

using namespace Tavrel;

// Answers like the simulated service, but remembers what it was given.
class CXxxService : public ISvcBaseXxx {
public:
    virtual void connect() override {}
    virtual void disconnect() override {}
    virtual bool isAvailable() override { return true; }
    virtual unsigned int funcA(int a, int b, unsigned int callerId) override
    {
        // The arguments are kept before anything is dispatched, so a test can read them once the
        // queue has run.
        lastA = a;
        lastB = b;
        // The signal goes out before the response, and both from inside the call. The id lists the
        // tests expect, such as {1000, 0}, rest on this order.
        CAbstSvcBaseXxx::getInstance()->dispatchSignal(1000, new CData_Sig_Xxx_testA(String(L"This is test.")));
        // Handing callerId back unchanged is what lets the logic match this response to the
        // request it kept. Response id 0 belongs to funcA and 1 to funcB.
        CAbstSvcBaseXxx::getInstance()->dispatchMethodResponse(0, callerId, new CData_Rsp_Xxx_funcA());
        return 0;
    }
    virtual unsigned int funcB(const CData_Xxx_ParamName& param, unsigned int callerId) override
    {
        lastParam = param;
        CAbstSvcBaseXxx::getInstance()->dispatchMethodResponse(1, callerId, new CData_Rsp_Xxx_funcB());
        return 0;
    }
    int lastA = 0;
    int lastB = 0;
    CData_Xxx_ParamName lastParam;
};

// The proxy, its client-side object and the logic, as the host wires them.
class XxxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scope is opened before the first allocation and closed after the last delete in
        // TearDown, so whatever the fixture creates lives and dies inside it.
        m_pScope = new TavrelTest::MemoryScope();
        m_pProxy = new CAbstSvcBaseXxx();
        m_pClient = new CClientSvcXxx(m_pProxy);
        m_pProxy->setService(m_pClient);
        m_pProxy->addEventListener(m_pClient);
        m_pProxy->registerImpService(&m_service);
        m_pLogic = CLogicBaseXxx::createObject();
        // The proxy must exist by now, because initialize adds the logic to its listeners. If this
        // assertion fails, gtest skips the test body but still runs TearDown.
        ASSERT_TRUE(m_pLogic->initialize());
        m_pLogic->addEventListener(&m_logicEvents);
        m_pProxy->addEventListener(&m_proxyEvents);
    }
    void TearDown() override
    {
        // The logic is taken off the proxy's listeners while the proxy still exists. The client
        // object is likewise removed before it is deleted, so the proxy never holds a pointer to a
        // deleted listener.
        m_pLogic->unInitialize();
        delete m_pLogic;
        m_pProxy->removeEventListener(m_pClient);
        delete m_pClient;
        delete m_pProxy;
        // Clearing comes before the scope closes, so that messages a test left unpumped do not
        // outlive it.
        CMessageQueue::getInstance()->clear();
        delete m_pScope;
    }
    // Calls and dispatches only queue their work, so a test must pump before it looks at what the
    // service or the recorders received.
    void pump() { CMessageQueue::getInstance()->runUntilIdle(); }

    TavrelTest::MemoryScope* m_pScope = nullptr;
    CAbstSvcBaseXxx* m_pProxy = nullptr;
    CClientSvcXxx* m_pClient = nullptr;
    CLogicBaseXxx* m_pLogic = nullptr;
    // The service and both recorders are plain members, so they outlive TearDown. The proxy and
    // the logic can therefore hold their addresses until they are deleted.
    CXxxService m_service;
    TavrelTest::EventRecorder m_logicEvents;
    TavrelTest::EventRecorder m_proxyEvents;
};

TEST_F(XxxTest, FuncAKeepsItsRequestIdAndRaisesEventZeroOnItsAnswer)
{
    unsigned int id = m_pLogic->funcA(3, -4);
    // Zero is what getFuncARequestID gives when no funcA was called, so a real request must never
    // get it.
    EXPECT_NE(id, 0u);
    EXPECT_EQ(m_pLogic->getFuncARequestID(), id);
    pump();
    EXPECT_EQ(m_service.lastA, 3);
    EXPECT_EQ(m_service.lastB, -4);
    // The signal, then the response carrying the id that funcA kept.
    ASSERT_EQ(m_proxyEvents.ids(), (std::vector<unsigned int>{1000, 0}));
    EXPECT_EQ(m_proxyEvents.events[1].requestId, id);
    // The logic raises its own event 0 for the signal and again for the matching response, so a
    // listener cannot tell the two apart by id.
    EXPECT_EQ(m_logicEvents.ids(), (std::vector<unsigned int>{0, 0}));
    EXPECT_EQ(m_logicEvents.events[0].sender, static_cast<Object*>(m_pLogic));
    EXPECT_EQ(m_logicEvents.events[0].data, nullptr);
}

TEST_F(XxxTest, AnswerOfAnEarlierFuncARaisesNothing)
{
    unsigned int first = m_pLogic->funcA(1, 1);
    // Both calls are made before the queue runs. When the first answer is handled, the kept id is
    // already the second one, so that answer no longer matches; a pump between the calls would let
    // both count.
    unsigned int second = m_pLogic->funcA(2, 2);
    EXPECT_NE(first, second);
    EXPECT_EQ(m_pLogic->getFuncARequestID(), second);
    pump();
    // Two signals raise two events; of the two responses only the latest counts.
    EXPECT_EQ(m_proxyEvents.ids(), (std::vector<unsigned int>{1000, 0, 1000, 0}));
    EXPECT_EQ(m_logicEvents.ids(), (std::vector<unsigned int>{0, 0, 0}));
}

TEST_F(XxxTest, FuncAResponseWithAnotherRequestIdRaisesNothing)
{
    struct tagCase {
        const char* name;
        unsigned int offset;
        size_t events;
    };
    for (tagCase c : {tagCase{"kept id", 0, 1}, tagCase{"another id", 1, 0}}) {
        SCOPED_TRACE(c.name);
        m_pProxy->registerImpService(NULL); // only the hand-made response arrives
        unsigned int id = m_pLogic->funcA(0, 0);
        // This drops what the previous case recorded, so that each count covers one response only.
        m_logicEvents.events.clear();
        // With offset 0 the id equals the kept one and event 0 is raised; with offset 1 it is one
        // too high and the response is ignored.
        m_pProxy->dispatchMethodResponse(0, id + c.offset, new CData_Rsp_Xxx_funcA());
        pump();
        EXPECT_EQ(m_logicEvents.events.size(), c.events);
    }
}

TEST_F(XxxTest, FuncBAnswersAndTestSignalsAlwaysRaiseEventZero)
{
    CData_Xxx_ParamName param(42, L"forty-two");
    unsigned int id = m_pLogic->funcB(param);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(m_pLogic->getFuncARequestID(), 0u); // funcB keeps nothing
    pump();
    EXPECT_EQ(m_service.lastParam.m_uiValue, 42u);
    EXPECT_EQ(m_service.lastParam.m_strName, L"forty-two");

    // Answers with any request id, and repeated signals, each raise event 0.
    m_pProxy->dispatchMethodResponse(1, 99999, new CData_Rsp_Xxx_funcB());
    m_pProxy->dispatchSignal(1000, new CData_Sig_Xxx_testA(String(L"again")));
    m_pProxy->dispatchSignal(1000, new CData_Sig_Xxx_testA(String(L"again")));
    pump();
    // The service sends no signal for funcB, so the four events are its one answer, the hand-made
    // answer and the two repeated signals.
    EXPECT_EQ(m_logicEvents.ids(), (std::vector<unsigned int>{0, 0, 0, 0}));
}

TEST_F(XxxTest, EventsFromAnotherSenderOrWithOtherIdsAreNotHandled)
{
    Object* proxy = m_pProxy;
    // The handler is called directly here, not through the queue, so these records can live on the
    // stack and serve several rows.
    CData_Rsp_Xxx_funcB answer;
    CData_Sig_Xxx_testA signal;
    Object other;
    struct tagCase {
        const char* name;
        Object* sender;
        unsigned int id;
        Object* data;
        size_t events;
    };
    // The first row is the one that must be handled. The others change the sender or the id, which
    // shows that both have to fit.
    const tagCase cases[] = {
        {"funcB answer from the proxy", proxy, 1, &answer, 1},
        {"funcB answer from another sender", &other, 1, &answer, 0},
        {"signal from another sender", &other, 1000, &signal, 0},
        {"signal without a sender", NULL, 1000, &signal, 0},
        {"unhandled id from the proxy", proxy, 1001, &signal, 0},
        {"availability from the proxy", proxy, 0xFFFFFFFEu, NULL, 0},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_logicEvents.events.clear();
        m_pLogic->onDispatchEvent(c.sender, c.id, c.data);
        EXPECT_EQ(m_logicEvents.events.size(), c.events);
    }
}

TEST_F(XxxTest, IsReadyFollowsTheReportedAvailability)
{
    EXPECT_FALSE(m_pLogic->isReady());
    CMessageQueue::getInstance()->postServiceAvailable(m_pProxy, new CData_Sig_serviceAvailable(true));
    pump();
    EXPECT_TRUE(m_pLogic->isReady());
    EXPECT_TRUE(m_logicEvents.events.empty()); // Xxx does not handle the availability
}

TEST_F(XxxTest, UnInitializeStopsTheListening)
{
    EXPECT_TRUE(m_pProxy->hasEventListener(m_pLogic));
    m_pLogic->unInitialize();
    EXPECT_FALSE(m_pProxy->hasEventListener(m_pLogic));
    // An answer to funcB counts whatever its request id, so the matching of ids cannot be what
    // keeps the record empty.
    m_pLogic->funcB(CData_Xxx_ParamName());
    pump();
    EXPECT_TRUE(m_logicEvents.events.empty());
    ASSERT_TRUE(m_pLogic->initialize()); // for the fixture's own unInitialize
}

TEST(XxxInitializeTest, FailedBaseInitializeAddsNoListener)
{
    TavrelTest::MemoryScope scope;
    CAbstSvcBaseXxx proxy;
    CLogicBaseXxx* logic = CLogicBaseXxx::createObject();
    // The switch is static, so it must be turned off again before the next initialize, here or in
    // a later test.
    CBaseLogic::setInitializeFailure(true);
    EXPECT_FALSE(logic->initialize());
    CBaseLogic::setInitializeFailure(false);
    EXPECT_FALSE(proxy.hasEventListener(logic));
    EXPECT_EQ(proxy.getEventListenerCount(), 0u);

    EXPECT_TRUE(logic->initialize());
    EXPECT_TRUE(proxy.hasEventListener(logic));
    // A second initialize fails in the base and adds nothing more.
    EXPECT_FALSE(logic->initialize());
    EXPECT_EQ(proxy.getEventListenerCount(), 1u);
    // The proxy is a local and outlives this call, so the logic can still remove itself from its
    // listeners.
    logic->unInitialize();
    delete logic;
}

TEST(XxxProxyTest, RecordsAreTheArgumentsCopiedUnderTheirOwnNames)
{
    TavrelTest::MemoryScope scope;
    CAbstSvcBaseXxx proxy;
    long inv = Memory::getLiveCount("CData_Inv_Xxx_funcA");
    long param = Memory::getLiveCount("CData_Xxx_ParamName");
    proxy.imp_funcA(1, 2, 0);
    // The temporary argument is gone when the statement ends, so the one extra live record counted
    // below is the proxy's own copy, waiting in the queue.
    proxy.imp_funcB(CData_Xxx_ParamName(5, L"x"), 0);
    EXPECT_EQ(Memory::getLiveCount("CData_Inv_Xxx_funcA"), inv + 1);
    EXPECT_EQ(Memory::getLiveCount("CData_Xxx_ParamName"), param + 1);
    CMessageQueue::getInstance()->runUntilIdle(); // no implementation: dropped, freed
    EXPECT_EQ(Memory::getLiveCount("CData_Inv_Xxx_funcA"), inv);
    EXPECT_EQ(Memory::getLiveCount("CData_Xxx_ParamName"), param);
}

} // namespace
