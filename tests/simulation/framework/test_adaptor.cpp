// The simulation plug-in loaded as the framework loads it (dlopen, getInstance): the adaptor's
// wiring of the simulated services to the proxies, and the simulated sample service.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

#include "features/control/xxx/CAbstSvcBaseXxx.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/service/CMessageQueue.h"
#include "simulation/framework/IServiceAdaptor.h"
#include "simulation/framework/MimseyFeatures.h"
#include "tests/support/LeakCheck.h"
#include "tests/support/MimseyFixture.h"

namespace {

using namespace Tavrel;

// The plug-in for one test: loaded at the start, unloaded at the end, never linked; the clock and
// the queue as the test finds them.
class AdaptorTest : public TavrelTest::MimseyFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(loadPlugin());
        // CSimulatorServer::countListeners, a test seam of the plug-in (no header: never linked).
        m_countListeners = reinterpret_cast<unsigned int (*)()>(
            dlsym(m_pHandle, "_ZN6Tavrel16CSimulatorServer14countListenersEv"));
        ASSERT_NE(m_countListeners, nullptr);
    }
    void TearDown() override
    {
        queue()->clear();
        unloadPlugin();
    }
    // The listeners the simulator server holds.
    unsigned int listenerCount() { return m_countListeners(); }

    unsigned int (*m_countListeners)() = nullptr;
};

TEST_F(AdaptorTest, GetInstanceTwiceGivesTheSameAdaptorAndAllocatesOnce)
{
    EXPECT_EQ(Memory::getLiveCount("CImpServiceAdaptor"), 0);
    IServiceAdaptor* first = m_entry();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Memory::getLiveCount("CImpServiceAdaptor"), 1);
    EXPECT_EQ(m_entry(), first);
    EXPECT_EQ(Memory::getLiveCount("CImpServiceAdaptor"), 1);
    delete first;
    EXPECT_EQ(Memory::getLiveCount("CImpServiceAdaptor"), 0);
    IServiceAdaptor* fresh = m_entry(); // a new one after the old one is gone
    ASSERT_NE(fresh, nullptr);
    delete fresh;
}

TEST_F(AdaptorTest, WithoutProxiesInitializeCreatesNoServiceButTheServer)
{
    IServiceAdaptor* adaptor = m_entry();
    EXPECT_TRUE(adaptor->initialize());
    EXPECT_EQ(Memory::getLiveCount("CImpSvcXxx"), 0);
    EXPECT_EQ(Memory::getLiveCount("CSimulatorServer"), 1);
    EXPECT_EQ(listenerCount(), 0u);
    adaptor->unInitialize();
    EXPECT_EQ(Memory::getLiveCount("CImpSvcXxx"), 0);
    delete adaptor;
    EXPECT_EQ(Memory::getLiveCount("CSimulatorServer"), 0);
}

TEST_F(AdaptorTest, InitializeRegistersAndListensUnInitializeUndoesBoth)
{
    CAbstSvcBaseXxx proxy;
    IServiceAdaptor* adaptor = m_entry();
    EXPECT_TRUE(adaptor->initialize());
    ISvcBaseXxx* service = proxy.getImpService();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(proxy.getIBaseService(), static_cast<IBaseService*>(service));
    EXPECT_EQ(Memory::getLiveCount("CImpSvcXxx"), 1);
    EXPECT_EQ(listenerCount(), 1u);

    adaptor->unInitialize();
    EXPECT_EQ(proxy.getImpService(), nullptr);
    EXPECT_EQ(proxy.getIBaseService(), nullptr);
    EXPECT_EQ(listenerCount(), 0u);
    EXPECT_EQ(Memory::getLiveCount("CImpSvcXxx"), 1); // services live until the adaptor goes
    delete adaptor;
    EXPECT_EQ(Memory::getLiveCount("CImpSvcXxx"), 0);
}

TEST_F(AdaptorTest, ProxyConstructedAfterInitializeGetsItsServiceInUnInitialize)
{
    IServiceAdaptor* adaptor = m_entry();
    adaptor->initialize();
    {
        CAbstSvcBaseXxx proxy;
        EXPECT_EQ(Memory::getLiveCount("CImpSvcXxx"), 0);
        adaptor->unInitialize();
        EXPECT_EQ(Memory::getLiveCount("CImpSvcXxx"), 1);
        EXPECT_EQ(proxy.getImpService(), nullptr);
        EXPECT_EQ(listenerCount(), 0u);
    }
    delete adaptor;
    EXPECT_EQ(Memory::getLiveCount("CImpSvcXxx"), 0);
}

// The adaptor's destructor leaves no proxy holding a service it deletes, and leaves alone a
// proxy whose implementation is someone else's.
TEST_F(AdaptorTest, DestroyingWithoutUnInitializeLeavesNoDanglingImplementation)
{
    CAbstSvcBaseXxx proxy;
    IServiceAdaptor* adaptor = m_entry();
    adaptor->initialize();
    ASSERT_NE(proxy.getImpService(), nullptr);
    delete adaptor;
    EXPECT_EQ(proxy.getImpService(), nullptr);
    EXPECT_EQ(proxy.getIBaseService(), nullptr);

    class COther : public ISvcBaseXxx {
    public:
        void connect() override {}
        void disconnect() override {}
        bool isAvailable() override { return false; }
        unsigned int funcA(int, int, unsigned int) override { return 0; }
        unsigned int funcB(const CData_Xxx_ParamName&, unsigned int) override { return 0; }
    } other;
    adaptor = m_entry();
    adaptor->initialize();
    proxy.registerImpService(&other);
    delete adaptor;
    EXPECT_EQ(proxy.getImpService(), &other);
}

// The simulated sample service: unavailable until connect, answers anyway; funcA sends the test
// signal before its response; both answers name the call; every answer is a new record.
TEST_F(AdaptorTest, SimulatedXxxAnswersThroughTheProxy)
{
    struct tagListener : IEventListener {
        void onDispatchEvent(Object* sender, unsigned int id, Object* data) override
        {
            ids.push_back(id);
            senders.push_back(sender);
            records.push_back(data);
            CBaseData* header = dynamic_cast<CBaseData*>(data);
            requestIds.push_back(header ? header->getRequestID() : 0);
            CData_Sig_Xxx_testA* signal = dynamic_cast<CData_Sig_Xxx_testA*>(data);
            texts.push_back(signal ? signal->m_strText.toUTF8() : "");
        }
        std::vector<unsigned int> ids, requestIds;
        std::vector<Object*> senders, records;
        std::vector<std::string> texts;
    } listener;

    CAbstSvcBaseXxx proxy;
    proxy.addEventListener(&listener);
    IServiceAdaptor* adaptor = m_entry();
    adaptor->initialize();
    IBaseService* service = proxy.getIBaseService();
    ASSERT_NE(service, nullptr);
    EXPECT_FALSE(service->isAvailable());

    unsigned int a = proxy.imp_funcA(1, 2, 0);
    unsigned int b = proxy.imp_funcB(CData_Xxx_ParamName(), 0);
    CMessageQueue::getInstance()->runUntilIdle();
    EXPECT_EQ(listener.ids, (std::vector<unsigned int>{1000, 0, 1}));
    EXPECT_EQ(listener.texts[0], "This is test.");
    EXPECT_EQ(listener.requestIds[1], a);
    EXPECT_EQ(listener.requestIds[2], b);
    for (Object* sender : listener.senders) {
        EXPECT_EQ(sender, static_cast<Object*>(&proxy));
    }

    service->connect();
    EXPECT_TRUE(service->isAvailable());
    service->connect();
    EXPECT_TRUE(service->isAvailable());
    service->disconnect();
    EXPECT_FALSE(service->isAvailable());

    long responses = Memory::getLiveCount("CData_Rsp_Xxx_funcA");
    proxy.imp_funcA(0, 0, 0);
    proxy.imp_funcA(0, 0, 0);
    CMessageQueue::getInstance()->runOnce(); // the first call: its two answers are queued
    EXPECT_EQ(Memory::getLiveCount("CData_Rsp_Xxx_funcA"), responses + 1);
    CMessageQueue::getInstance()->runOnce(); // the second call
    EXPECT_EQ(Memory::getLiveCount("CData_Rsp_Xxx_funcA"), responses + 2);
    CMessageQueue::getInstance()->runUntilIdle();
    EXPECT_EQ(Memory::getLiveCount("CData_Rsp_Xxx_funcA"), responses);

    proxy.removeEventListener(&listener);
    adaptor->unInitialize();
    delete adaptor;
}

// The adaptor walks its features in the fixed order; a later feature's line must keep it.
TEST(AdaptorOrderTest, TableFollowsTheFixedOrderAndLeavesOutEngineeringMode)
{
    const std::vector<std::string> order = {
        "Xxx", "IME", "VR", "ICS", "ADAS", "NaviLight", "BTSetting", "BTPhone", "CarLife", "CarPlay",
        "CarBit", "GAL", "DLNA", "MediaDevice", "Audio", "Video", "Image", "System", "Vehicle", "WIFI",
        "AMFM", "DAB", "AudioController", "LayerController", "HMIState", "TBox", "TBoxService",
        "Diagnostic", "SWDL", "APPManager", "Cluster"};
#define TAVREL_TEST_NAME(X) #X,
    const std::vector<std::string> table = {TAVREL_MIMSEY_FEATURES(TAVREL_TEST_NAME)};
#undef TAVREL_TEST_NAME
    size_t at = 0;
    for (const std::string& name : table) {
        while (at < order.size() && order[at] != name) {
            ++at;
        }
        ASSERT_LT(at, order.size()) << name << " is out of order or not a simulated feature";
        ++at;
    }
    EXPECT_FALSE(table.empty());
}

} // namespace
