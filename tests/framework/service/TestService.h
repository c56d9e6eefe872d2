// A small feature in the pattern's shape for the service-core tests: a proxy over CBaseService,
// its implementation, records, a recording listener, and the manual-clock queue fixture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/base/Memory.h"
#include "platform/framework/service/CBaseData.h"
#include "platform/framework/service/CBaseService.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/service/IBaseService.h"
#include "platform/framework/service/IEventListener.h"
#include "platform/framework/thread/CTime.h"

namespace TavrelTest {

// What happened, in order, across proxies, implementations, listeners, messages and timers.
extern std::vector<std::string> g_trace;

// An answer record.
struct TestAnswer : public Tavrel::CBaseData {
    explicit TestAnswer(int v = 0) : value(v) {}
    int value;
    TAVREL_DECLARE_ALLOCATOR("TestAnswer")
};

// An invocation record.
struct TestArgs : public Tavrel::Object {
    explicit TestArgs(int v = 0) : value(v) {}
    int value;
    TAVREL_DECLARE_ALLOCATOR("TestArgs")
};

class TestProxy;

// The implementation: method 0 answers with the three-argument form, method 1 with the
// two-argument form (the call being dispatched). Each traces its start and its return, so a
// trace shows whether the answer was delivered inside the call.
class TestImpl : public Tavrel::IBaseService {
public:
    explicit TestImpl(TestProxy* proxy) : m_pProxy(proxy) {}
    void connect() override { connected = true; }
    void disconnect() override { connected = false; }
    bool isAvailable() override { return connected; }

    unsigned int echo(int value, unsigned int caller);
    unsigned int ping(int value, unsigned int caller);

    bool connected = false;
    std::vector<unsigned int> callers;

private:
    TestProxy* m_pProxy;
};

class TestProxy : public Tavrel::CBaseService {
public:
    enum { METHOD_ECHO = 0, METHOD_PING = 1 };

    void registerImpService(TestImpl* impl)
    {
        m_pImpService = impl;
        setIBaseService(impl);
    }
    unsigned int imp_echo(int value) { return invoke(METHOD_ECHO, new TestArgs(value)); }
    unsigned int imp_ping(int value) { return invoke(METHOD_PING, new TestArgs(value)); }

    bool onDispatchServiceMethod(unsigned int methodId, unsigned int callerId, Tavrel::Object* record) override
    {
        TestArgs* args = static_cast<TestArgs*>(record);
        if (methodId == METHOD_ECHO) {
            if (m_pImpService != NULL) {
                m_pImpService->echo(args->value, callerId);
            }
            return true;
        }
        if (methodId == METHOD_PING) {
            if (m_pImpService != NULL) {
                m_pImpService->ping(args->value, callerId);
            }
            return true;
        }
        return Tavrel::CBaseService::onDispatchServiceMethod(methodId, callerId, record);
    }

    TestImpl* m_pImpService = NULL; // not owned
};

// Records every event with its sender, id, header request id and value.
class RecordingListener : public Tavrel::IEventListener {
public:
    struct tagEvent {
        Tavrel::Object* sender;
        unsigned int id;
        unsigned int requestId;
        int value;
    };
    explicit RecordingListener(const char* name = "listener") : m_name(name) {}
    void onDispatchEvent(Tavrel::Object* sender, unsigned int id, Tavrel::Object* data) override
    {
        TestAnswer* answer = dynamic_cast<TestAnswer*>(data);
        events.push_back(tagEvent{sender, id, answer ? answer->getRequestID() : 0u, answer ? answer->value : -1});
        g_trace.push_back(m_name + " event " + std::to_string(id) + (answer ? " " + std::to_string(answer->value) : ""));
    }
    std::vector<tagEvent> events;

private:
    std::string m_name;
};

// Each test starts on the manual clock at 0 with an empty queue and an empty trace.
class QueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tavrel::CTime::useManualClock(0);
        queue()->clear();
        g_trace.clear();
    }
    void TearDown() override
    {
        queue()->clear();
        Tavrel::CTime::useSystemClock();
    }
    static Tavrel::CMessageQueue* queue() { return Tavrel::CMessageQueue::getInstance(); }
};

} // namespace TavrelTest
