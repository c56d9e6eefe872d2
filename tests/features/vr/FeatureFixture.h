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
// stand-in Service, wired as the host wires them.
template <class Proxy, class Client, class Logic, class Service>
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
        m_pLogic = new Logic();
        ASSERT_TRUE(m_pLogic->initialize());
        m_pLogic->addEventListener(&m_events);
    }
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

    MemoryScope* m_pScope = nullptr;
    Proxy* m_pProxy = nullptr;
    Client* m_pClient = nullptr;
    Logic* m_pLogic = nullptr;
    Service m_service;
    EventLog m_events;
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
