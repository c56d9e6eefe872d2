// The simulated audio controller in the plug-in: the order of its answers to source requests and
// releases, its silent methods, and the road of source requests and releases from the audio
// controller's logic through the framework's queue and back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "containers/Metatype.h"
#include "features/control/audiocontroller/CLogicBaseAudioController.h"
#include "host/ClientService.h"
#include "tests/support/MimseyFixture.h"

namespace Tavrel {
// Placed in the namespace Tavrel, where the last test finds CClientSvcAudioController.
TAVREL_CLIENT_SERVICE(AudioController)
}

namespace {

using namespace Tavrel;

// The proxy's events as "rsp<id>:<request id>:<source>" or "<signal>:<source>".
struct ProxyEvents : IEventListener {
    // Writes each event as short text, so that a step's answers can be compared as an ordered
    // list. The sender must be the proxy registered as the current instance, which here is the
    // test's own local proxy.
    void onDispatchEvent(Object* sender, unsigned int id, Object* data) override
    {
        EXPECT_EQ(sender, static_cast<Object*>(CAbstSvcBaseAudioController::getInstance()));
        if (id == 0 || id == 1) {
            // The answer to a release uses the same record type as the answer to a request. Only
            // the event id, 0 or 1, tells them apart.
            CData_Rsp_requestSource* r = dynamic_cast<CData_Rsp_requestSource*>(data);
            ASSERT_NE(r, nullptr);
            events.push_back("rsp" + std::to_string(id) + ":" + std::to_string(r->getRequestID()) + ":" +
                             std::to_string(r->m_uiSource));
        } else if (id == 1000) {
            events.push_back("1000:" + std::to_string(static_cast<CData_Sig_activeSourceChange*>(data)->m_uiSource));
        } else if (id == 1001) {
            events.push_back("1001:" + std::to_string(static_cast<CData_SIG_HMIState_releaseSource*>(data)->m_uiSource));
        } else {
            events.push_back("other:" + std::to_string(id));
        }
    }
    std::vector<std::string> events;
};

// The logic's source events as "4", "0:<id>", "2:{<id>,<source>}".
struct SourceEvents : IEventListener {
    // The id decides how the data is read: 2 carries a record with request id and source, 0, 1 and
    // 3 carry a plain number, and for higher ids the data is not touched. Event 4 is therefore
    // logged as "4" alone.
    void onDispatchEvent(Object*, unsigned int id, Object* data) override
    {
        std::string text = std::to_string(id);
        if (id == 2) {
            CData_AudioController_ReleaseSource* r = static_cast<CData_AudioController_ReleaseSource*>(data);
            text += ":{" + std::to_string(r->m_uiRequestID) + "," + std::to_string(r->m_uiSource) + "}";
        } else if (id <= 3) {
            text += ":" + std::to_string(static_cast<Metatype<unsigned int>*>(data)->getValue());
        }
        events.push_back(text);
    }
    std::vector<std::string> events;
};

// Puts the real request id into an expected text, replacing the first "ID" only. With id 12,
// "rsp0:ID:3" becomes "rsp0:12:3", while "2:{0,3}" has no placeholder and comes back unchanged.
std::string withId(std::string text, unsigned int id)
{
    size_t at = text.find("ID");
    if (at != std::string::npos) {
        text.replace(at, 2, std::to_string(id));
    }
    return text;
}

class SimulatedAudioTest : public TavrelTest::MimseyFixture {
};

// Drives the service through the proxy alone, without the logic, and checks after each step the
// full list of events and their order.
TEST_F(SimulatedAudioTest, AnswersComeInTheOrderOfTheRoad)
{
    struct tagStep {
        const char* name;
        bool request; // else a release
        unsigned int source;
        std::vector<std::string> events;
    };
    // The steps build on each other, since the service remembers its active source from one to the
    // next, so they cannot be reordered or run singly. For a request the order is the response,
    // then the release of the source active before, then the new active source.
    const tagStep steps[] = {
        {"first request: no release", true, 3, {"rsp0:ID:3", "1000:3"}},
        {"second request releases the first", true, 5, {"rsp0:ID:5", "1001:3", "1000:5"}},
        {"the active source again", true, 5, {"rsp0:ID:5", "1001:5", "1000:5"}},
        {"release: its response, then the signal", false, 5, {"rsp1:ID:5", "1001:5"}},
        {"release leaves it active: released again", true, 7, {"rsp0:ID:7", "1001:5", "1000:7"}},
        {"release of a source not active", false, 2, {"rsp1:ID:2", "1001:2"}},
        {"source 0 releases the active one", true, 0, {"rsp0:ID:0", "1001:7", "1000:0"}},
        {"after source 0 nothing is active to release", true, 4, {"rsp0:ID:4", "1000:4"}},
    };
    // The proxy has to exist before the adaptor starts, because the start is what gives it the
    // service asserted below.
    CAbstSvcBaseAudioController proxy;
    ProxyEvents listener;
    proxy.addEventListener(&listener);
    startAdaptor();
    ASSERT_NE(proxy.getImpService(), nullptr);
    for (const tagStep& s : steps) {
        SCOPED_TRACE(s.name);
        listener.events.clear();
        // The request id is known only once the call has returned, which is why the table holds
        // the placeholder "ID".
        unsigned int id = s.request ? proxy.imp_requestSource(s.source, 0) : proxy.imp_releaseSource(s.source, 0);
        EXPECT_TRUE(listener.events.empty()); // nothing inside the call
        pump();
        std::vector<std::string> expected;
        for (const std::string& e : s.events) {
            expected.push_back(withId(e, id));
        }
        EXPECT_EQ(listener.events, expected);
    }
    // The listener is declared after the proxy and so is destroyed before it. Removing it here
    // keeps the proxy from holding a pointer to a dead object.
    proxy.removeEventListener(&listener);
    stopAdaptor();
}

// Sends every settings call through the proxy and expects silence. Each call is pumped and checked
// on its own, so a failure names the method.
TEST_F(SimulatedAudioTest, SettingsCallsAreAcceptedWithoutAnswer)
{
    const std::vector<std::pair<const char*, std::function<unsigned int(CAbstSvcBaseAudioController&)>>> calls = {
        {"getAllVolumeInfo", [](CAbstSvcBaseAudioController& p) { return p.imp_getAllVolumeInfo(0); }},
        {"setVolumeInfo",
         [](CAbstSvcBaseAudioController& p) {
             // This local is gone when the lambda returns, before the pump delivers the call. What
             // waits in the queue must therefore not point to it.
             CData_VolumeInfo info(L"media", 3, false);
             return p.imp_setVolumeInfo(&info, 0);
         }},
        {"setMute", [](CAbstSvcBaseAudioController& p) { return p.imp_setMute(true, 0); }},
        {"getAllEQInfo", [](CAbstSvcBaseAudioController& p) { return p.imp_getAllEQInfo(0); }},
        {"setEQInfo",
         [](CAbstSvcBaseAudioController& p) {
             CData_EQInfo info(L"rock", 1, 2, 3);
             return p.imp_setEQInfo(&info, 0);
         }},
        {"setActiveEQ", [](CAbstSvcBaseAudioController& p) { return p.imp_setActiveEQ(String(L"rock"), 0); }},
        {"getBalanceInfo", [](CAbstSvcBaseAudioController& p) { return p.imp_getBalanceInfo(0); }},
        {"setBalanceInfo",
         [](CAbstSvcBaseAudioController& p) {
             CData_BalanceInfo info(1, 1);
             return p.imp_setBalanceInfo(&info, 0);
         }},
        {"getGalaMode", [](CAbstSvcBaseAudioController& p) { return p.imp_getGalaMode(0); }},
        {"setGalaMode", [](CAbstSvcBaseAudioController& p) { return p.imp_setGalaMode(EAudioGalaMode(1), 0); }},
        {"getSurroundSoundOn", [](CAbstSvcBaseAudioController& p) { return p.imp_getSurroundSoundOn(0); }},
        {"setSurroundSoundOn", [](CAbstSvcBaseAudioController& p) { return p.imp_setSurroundSoundOn(true, 0); }},
        {"getBeepSoundOn", [](CAbstSvcBaseAudioController& p) { return p.imp_getBeepSoundOn(0); }},
        {"setBeepSoundOn", [](CAbstSvcBaseAudioController& p) { return p.imp_setBeepSoundOn(true, 0); }},
        {"playBeepSound", [](CAbstSvcBaseAudioController& p) { return p.imp_playBeepSound(1, 2, 0); }},
    };
    CAbstSvcBaseAudioController proxy;
    ProxyEvents listener;
    proxy.addEventListener(&listener);
    startAdaptor();
    ISvcBaseAudioController* service = proxy.getImpService();
    ASSERT_NE(service, nullptr);
    for (const auto& call : calls) {
        SCOPED_TRACE(call.first);
        // The proxy gives the call a request id of its own, so this is not 0 even though the
        // service method returns 0 when called directly.
        EXPECT_NE(call.second(proxy), 0u);
        pump();
        EXPECT_TRUE(listener.events.empty());
    }
    // Called directly, every method returns 0.
    EXPECT_EQ(service->getAllVolumeInfo(1), 0u);
    EXPECT_EQ(service->playBeepSound(1, 2, 1), 0u);
    EXPECT_EQ(service->requestSource(4, 1), 0u);
    EXPECT_EQ(service->releaseSource(4, 1), 0u);
    // The two direct source calls have left their answers in the queue. They are delivered here,
    // while the listener and the proxy still exist, and are not compared.
    pump();
    proxy.removeEventListener(&listener);
    stopAdaptor();
}

// Registering a service does not make it available: it is there after the start but reports false
// until connect, and false again after disconnect.
TEST_F(SimulatedAudioTest, UnavailableUntilConnected)
{
    CAbstSvcBaseAudioController proxy;
    startAdaptor();
    ISvcBaseAudioController* service = proxy.getImpService();
    ASSERT_NE(service, nullptr);
    EXPECT_FALSE(service->isAvailable());
    service->connect();
    EXPECT_TRUE(service->isAvailable());
    service->disconnect();
    EXPECT_FALSE(service->isAvailable());
    stopAdaptor();
}

// The logic over the simulated service: every request and release ends with its event, the
// displaced source is reported with request id 0, and the guards send nothing.
TEST_F(SimulatedAudioTest, LogicRequestsAndReleasesEndWithTheirEvents)
{
    CAbstSvcBaseAudioController proxy;
    CClientSvcAudioController client(&proxy);
    // The client is set as the proxy's service and also listens to its events, so it has to be
    // unhooked before it goes out of scope.
    proxy.setService(&client);
    proxy.addEventListener(&client);
    startAdaptor();
    proxy.getImpService()->connect();
    // The availability is only queued here. It is delivered by the pump after the logic has been
    // initialized, so the logic is already in place when it arrives.
    CMessageQueue::getInstance()->postServiceAvailable(&proxy, new CData_Sig_serviceAvailable(true));
    CLogicBaseAudioController* logic = CLogicBaseAudioController::createObject();
    ASSERT_TRUE(logic->initialize());
    pump(); // the availability, and the logic's six silent getters
    SourceEvents events;
    // Attached after the start-up pump, so the events of the first step are not mixed with those
    // of the initialization.
    logic->addEventListener(&events);

    struct tagStep {
        const char* name;
        bool request;
        unsigned int source;
        bool sent;
        std::vector<std::string> events;
        unsigned int active;
    };
    // The logic and the service each keep an active source, and the two can differ. After "release
    // 5" the logic holds 0 while the service still holds 5, which is why the request for 7 also
    // reports a release of 5. A row with sent false expects id 0, no events and an unchanged
    // active source.
    const tagStep steps[] = {
        {"request 3", true, 3, true, {"4", "0:ID"}, 3},
        {"request 5 displaces 3", true, 5, true, {"4", "0:ID", "2:{0,3}"}, 5},
        {"request of the active source", true, 5, false, {}, 5},
        {"release of another source", false, 3, false, {}, 5},
        // The response ends the release; the service's signal that follows names a source that
        // is no longer active, so it is reported as a release too, with request id 0.
        {"release 5", false, 5, true, {"4", "2:{ID,5}", "2:{0,5}"}, 0},
        {"release with nothing active", false, 5, false, {}, 0},
        // The service still counts 5 as active and releases it once more.
        {"request 7 after the release", true, 7, true, {"4", "0:ID", "2:{0,5}"}, 7},
    };
    for (const tagStep& s : steps) {
        SCOPED_TRACE(s.name);
        events.events.clear();
        unsigned int id = s.request ? logic->requestSource(s.source) : logic->releaseSource(s.source);
        // A call stopped by one of the logic's guards returns 0. Any other value means that a
        // request went out.
        EXPECT_EQ(id != 0, s.sent);
        pump();
        std::vector<std::string> expected;
        for (const std::string& e : s.events) {
            expected.push_back(withId(e, id));
        }
        EXPECT_EQ(events.events, expected);
        // Read after the pump, when the response and the signals behind it have been handled.
        EXPECT_EQ(logic->m_uiActiveSource, s.active);
    }

    // Taken down from the top: first the listener, then the logic, then the service, and the
    // client's hook on the proxy last. The client is declared after the proxy and is destroyed
    // first, so its hook must be gone by then.
    logic->removeEventListener(&events);
    logic->unInitialize();
    delete logic;
    stopAdaptor();
    proxy.removeEventListener(&client);
}

} // namespace
