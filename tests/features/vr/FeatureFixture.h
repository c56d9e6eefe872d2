// Test helper for the features' logic tests: a proxy with the host's client-side object and a
// stand-in service, the logic listening on it, its events recorded, all on the manual clock with
// the live-block counts checked at the end; and the same for a stand-in that records its calls
// in a CallLog (tests/features/telematics/CallRecorder.h).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/framework/CData_Sig_serviceAvailable.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/service/IEventListener.h"
#include "platform/framework/thread/CTime.h"
#include "tests/support/LeakCheck.h"

namespace TavrelTest {

// Every event it hears: sender and id.
struct EventLog : Tavrel::IEventListener {
    void onDispatchEvent(Tavrel::Object* sender, unsigned int id, Tavrel::Object*) override
    {
        senders.push_back(sender);
        ids.push_back(id);
    }
    void clear()
    {
        senders.clear();
        ids.clear();
    }
    // The ids since the last take, then forgotten with their senders.
    std::vector<unsigned int> take()
    {
        std::vector<unsigned int> out;
        out.swap(ids);
        senders.clear();
        return out;
    }
    std::vector<Tavrel::Object*> senders;
    std::vector<unsigned int> ids;
};

// Proxy, Client (TAVREL_CLIENT_SERVICE), the logic type Logic (a subclass may stand in) and the
// stand-in Service, wired as the host wires them; Events hears the logic.
template <class Proxy, class Client, class Logic, class Service, class Events = EventLog>
class FeatureFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tavrel::CTime::useManualClock(0);
        queue()->clear();
        m_pScope = new MemoryScope();
        m_pProxy = new Proxy();
        m_pClient = new Client(m_pProxy);
        m_pProxy->setService(m_pClient);
        m_pProxy->addEventListener(m_pClient);
        m_pProxy->registerImpService(&m_service);
        m_pLogic = makeLogic();
        ASSERT_NE(m_pLogic, nullptr);
        ASSERT_NO_FATAL_FAILURE(configure());
        ASSERT_TRUE(m_pLogic->initialize());
        m_pLogic->addEventListener(&m_events);
    }
    // How the logic is made, and what it is given before initialize.
    virtual Logic* makeLogic() { return new Logic(); }
    virtual void configure() {}
    void TearDown() override
    {
        m_pLogic->removeEventListener(&m_events);
        m_pLogic->unInitialize();
        delete m_pLogic;
        m_pProxy->removeEventListener(m_pClient);
        delete m_pClient;
        delete m_pProxy;
        queue()->clear();
        delete m_pScope;
        Tavrel::CTime::useSystemClock();
    }

    static Tavrel::CMessageQueue* queue() { return Tavrel::CMessageQueue::getInstance(); }
    void pump() { queue()->runUntilIdle(); }
    // The service sends a signal on the proxy; it is delivered by the next pump.
    void signal(unsigned int id, Tavrel::Object* record) { m_pProxy->dispatchSignal(id, record); }
    // A signal delivered at once: the ids of the logic events it raised.
    std::vector<unsigned int> deliver(unsigned int id, Tavrel::Object* record)
    {
        m_events.clear();
        signal(id, record);
        pump();
        return m_events.ids;
    }

    MemoryScope* m_pScope = nullptr;
    Proxy* m_pProxy = nullptr;
    Client* m_pClient = nullptr;
    Logic* m_pLogic = nullptr;
    Service m_service;
    Events m_events;
};

// The proxy with the method id of every dispatched call written down.
template <class Proxy>
class ProbeProxy : public Proxy {
public:
    bool onDispatchServiceMethod(unsigned int methodId, unsigned int callerId, Tavrel::Object* record) override
    {
        ids.push_back(methodId);
        return Proxy::onDispatchServiceMethod(methodId, callerId, record);
    }
    std::vector<unsigned int> ids;
};

// A proxy's own tests: the manual clock and an empty queue.
class ProxyFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tavrel::CTime::useManualClock(0);
        Tavrel::CMessageQueue::getInstance()->clear();
    }
    void TearDown() override
    {
        Tavrel::CMessageQueue::getInstance()->clear();
        Tavrel::CTime::useSystemClock();
    }
};

// The stand-in records its calls in m_service.log: what it was sent and the logic's event ids,
// each since the last look.
template <class Proxy, class Client, class Logic, class Service>
class RecordingFixture : public FeatureFixture<Proxy, Client, Logic, Service> {
protected:
    std::vector<std::string> sent()
    {
        this->pump();
        return this->m_service.log.take();
    }
    std::vector<unsigned int> events()
    {
        this->pump();
        return this->m_events.take();
    }
};

// The same, with the logic's events told as text by the test's own listener Seen (its texts in
// a vector<string> seen).
template <class Proxy, class Client, class Logic, class Service, class Seen>
class TextEventFixture : public RecordingFixture<Proxy, Client, Logic, Service> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE((RecordingFixture<Proxy, Client, Logic, Service>::SetUp()));
        this->m_pLogic->addEventListener(&m_seen);
    }
    void TearDown() override
    {
        this->m_pLogic->removeEventListener(&m_seen);
        RecordingFixture<Proxy, Client, Logic, Service>::TearDown();
    }
    std::vector<std::string> events()
    {
        this->pump();
        std::vector<std::string> out;
        out.swap(m_seen.seen);
        return out;
    }
    Seen m_seen;
};

} // namespace TavrelTest
