// CBaseLogic and CEventDispatcher: synchronous, re-entrant delivery that survives listeners
// (and the dispatcher) changing under it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/base/Memory.h"
#include "platform/framework/service/CBaseLogic.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

typedef std::vector<std::string> Trace;

class TestLogic : public CBaseLogic {
public:
    static TestLogic* createObject() { return new TestLogic; }
};

// A listener that traces each call and may run an action on a given event id.
class ActingListener : public IEventListener {
public:
    ActingListener(Trace* trace, const std::string& name) : m_pTrace(trace), m_name(name) {}
    void onDispatchEvent(Object* sender, unsigned int id, Object* data) override
    {
        (void)data;
        lastSender = sender;
        m_pTrace->push_back(m_name + std::to_string(id));
        if (action && id == actOn) {
            action();
        }
    }
    unsigned int actOn = 0;
    std::function<void()> action;
    Object* lastSender = NULL;

private:
    Trace* m_pTrace;
    std::string m_name;
};

// A state object in CDataHMIState's shape: a heap listener that removes and deletes itself
// inside its own handler.
class SelfDeleting : public Object, public IEventListener {
public:
    SelfDeleting(CBaseLogic* logic, Trace* trace) : m_pLogic(logic), m_pTrace(trace) { m_pLogic->addEventListener(this); }
    void onDispatchEvent(Object*, unsigned int id, Object*) override
    {
        m_pTrace->push_back("S" + std::to_string(id));
        m_pLogic->removeEventListener(this);
        delete this; // touches nothing afterwards
    }
    TAVREL_DECLARE_ALLOCATOR("TestSelfDeleting")

private:
    CBaseLogic* m_pLogic;
    Trace* m_pTrace;
};

} // namespace

TEST(BaseLogic, DispatchEventDeliversSynchronouslyWithTheLogicAsSender)
{
    MemoryScope scope;
    TestLogic* logic = TestLogic::createObject();
    EXPECT_GT(Memory::getLiveCount("CBaseLogic"), 0) << "allocated under CBaseLogic";
    Trace trace;
    ActingListener a(&trace, "A"), b(&trace, "B");
    logic->addEventListener(&a);
    logic->addEventListener(&b);
    struct Payload : public Object {
        int value = 42;
    } payload; // on the sender's stack
    int seen = 0;
    a.actOn = 9;
    a.action = [&] { seen = payload.value; };
    logic->dispatchEvent(9, &payload);
    EXPECT_EQ(trace, (Trace{"A9", "B9"}));
    EXPECT_EQ(seen, 42);
    EXPECT_EQ(a.lastSender, static_cast<Object*>(logic));
    logic->dispatchEvent(30, NULL); // a NULL payload is fine
    EXPECT_EQ(trace.size(), 4u);
    delete logic;
}

TEST(BaseLogic, ListenersChangingDuringADeliveryFollowTheAddRemoveRules)
{
    // Listeners A, B, C are added in that order; one of them acts on event 1; then event 2
    // shows the list as it stands afterwards.
    struct Case {
        const char* name;
        int actor; // 0 A, 1 B, 2 C
        const char* what;
        Trace expected;
    };
    const Case cases[] = {
        {"B removes itself", 1, "remove self", {"A1", "B1", "C1", "A2", "C2"}},
        {"A removes C before its turn", 0, "remove C", {"A1", "B1", "A2", "B2"}},
        {"B adds D", 1, "add D", {"A1", "B1", "C1", "A2", "B2", "C2", "D2"}},
        {"A removes and re-adds B", 0, "re-add B", {"A1", "C1", "A2", "C2", "B2"}},
        {"B raises event 5 inside event 1", 1, "nest", {"A1", "B1", "A5", "B5", "C5", "C1", "A2", "B2", "C2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryScope scope;
        TestLogic* logic = TestLogic::createObject();
        Trace trace;
        ActingListener a(&trace, "A"), b(&trace, "B"), cl(&trace, "C"), d(&trace, "D");
        ActingListener* listeners[] = {&a, &b, &cl};
        for (ActingListener* l : listeners) {
            logic->addEventListener(l);
        }
        ActingListener* actor = listeners[c.actor];
        actor->actOn = 1;
        std::string what = c.what;
        actor->action = [&, what, actor] {
            if (what == "remove self") {
                logic->removeEventListener(actor);
            } else if (what == "remove C") {
                logic->removeEventListener(&cl);
            } else if (what == "add D") {
                logic->addEventListener(&d);
            } else if (what == "re-add B") {
                logic->removeEventListener(&b);
                logic->addEventListener(&b);
            } else if (what == "nest") {
                logic->dispatchEvent(5, NULL);
            }
        };
        logic->dispatchEvent(1, NULL);
        logic->dispatchEvent(2, NULL);
        EXPECT_EQ(trace, c.expected);
        delete logic;
    }
}

TEST(BaseLogic, AStateObjectMayDeleteItselfAndANewOneIsHeardFromTheNextDelivery)
{
    MemoryScope scope;
    TestLogic* logic = TestLogic::createObject();
    Trace trace;
    ActingListener a(&trace, "A"), c(&trace, "C");
    logic->addEventListener(&a);
    new SelfDeleting(logic, &trace);
    logic->addEventListener(&c);
    // C creates the next state object right after the old one freed its block, so the new
    // one may well sit at the same address: it must still wait for the next delivery.
    c.actOn = 1;
    c.action = [&] { new SelfDeleting(logic, &trace); };
    logic->dispatchEvent(1, NULL);
    logic->dispatchEvent(2, NULL);
    EXPECT_EQ(trace, (Trace{"A1", "S1", "C1", "A2", "C2", "S2"}));
    EXPECT_EQ(Memory::getLiveCount("TestSelfDeleting"), 0);
    delete logic;
}

TEST(BaseLogic, ADispatcherDestroyedDuringItsDeliveryStopsCleanly)
{
    MemoryScope scope;
    TestLogic* logic = TestLogic::createObject();
    Trace trace;
    ActingListener a(&trace, "A"), b(&trace, "B"), c(&trace, "C");
    logic->addEventListener(&a);
    logic->addEventListener(&b);
    logic->addEventListener(&c);
    // B raises a nested event whose first listener destroys the logic: both deliveries end.
    b.actOn = 1;
    b.action = [&] { logic->dispatchEvent(3, NULL); };
    a.actOn = 3;
    a.action = [&] { delete logic; };
    logic->dispatchEvent(1, NULL);
    EXPECT_EQ(trace, (Trace{"A1", "B1", "A3"}));
}

TEST(BaseLogic, InitializeFailsWhileTheSwitchIsOnOrWhenAlreadyInitialised)
{
    MemoryScope scope;
    TestLogic* logic = TestLogic::createObject();
    CBaseLogic::setInitializeFailure(true);
    EXPECT_FALSE(logic->initialize());
    EXPECT_FALSE(logic->isInitialized());
    CBaseLogic::setInitializeFailure(false);
    EXPECT_TRUE(logic->initialize());
    EXPECT_FALSE(logic->initialize());
    logic->unInitialize();
    EXPECT_TRUE(logic->initialize());
    logic->loadLogicConfig(NULL);
    logic->loadLogicData(NULL);
    logic->saveLogicData(NULL);
    logic->outputLogicLogData(NULL);
    delete logic;
}
