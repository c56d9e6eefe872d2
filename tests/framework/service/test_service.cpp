// The service core on the real queue: request ids, queued dispatch, answers, order, freeing.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "platform/framework/base/CLog.h"
#include "platform/framework/service/CBaseMessage.h"
#include "platform/framework/thread/CThread.h"
#include "platform/framework/thread/CTimer.h"
#include "platform/framework/thread/CWaitObject.h"
#include "tests/framework/service/TestService.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

typedef std::vector<std::string> Trace;

// Leaves its name in g_trace when the queue handles it, so a plain message can be placed among
// calls, answers and ticks in a single trace comparison.
struct TraceMessage : public CBaseMessage {
    explicit TraceMessage(const char* n) : CBaseMessage(2, 2), name(n) {}
    void handleMessage() override { g_trace.push_back(std::string("message ") + name); }
    std::string name;
    TAVREL_DECLARE_ALLOCATOR("TraceMessage")
};

// Ticks and completion leave separate entries, so a one-shot timer shows up as "tick 1" followed
// by "complete".
struct TraceTimerListener : public ITimerListener {
    void onTimer(const CTimer*, unsigned int tick) override { g_trace.push_back("tick " + std::to_string(tick)); }
    void onTimerComplete(const CTimer*) override { g_trace.push_back("complete"); }
};

} // namespace

// The ids returned by the calls are kept and later compared with the caller values the
// implementation saw, which ties each queued call to its own return value.
TEST_F(QueueTest, InvokeReturnsFreshNonZeroIdsAndDispatchesLater)
{
    // Locals are destroyed in reverse order, so the scope declared first ends only after the
    // implementation and the proxy have gone.
    MemoryScope scope;
    TestProxy proxy;
    TestImpl impl(&proxy);
    proxy.registerImpService(&impl);

    std::vector<unsigned int> ids;
    for (int i = 0; i < 5; ++i) {
        ids.push_back(proxy.imp_echo(i));
    }
    EXPECT_TRUE(impl.callers.empty()) << "dispatched inside invoke";
    // A set drops duplicates, so equal sizes prove the five ids are distinct. Zero is checked
    // apart because it is what an answer carries when it belongs to no call.
    std::set<unsigned int> unique(ids.begin(), ids.end());
    EXPECT_EQ(unique.size(), ids.size());
    EXPECT_EQ(unique.count(0u), 0u);

    queue()->runUntilIdle();
    // Dispatched in invoke order, the caller value being the request id.
    EXPECT_EQ(impl.callers, ids);
}

// Both ways of answering are run through the same checks: echo answers with event 0 and ping with
// event 1, and either one must carry the id its own call returned.
TEST_F(QueueTest, TheAnswerCarriesTheRequestIdAndArrivesAfterTheCallReturns)
{
    struct Case {
        const char* name;
        bool twoArgumentForm;
    };
    const Case cases[] = {{"caller form", false}, {"call being dispatched", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryScope scope;
        g_trace.clear();
        TestProxy proxy;
        TestImpl impl(&proxy);
        proxy.registerImpService(&impl);
        RecordingListener listener;
        proxy.addEventListener(&listener);

        // This call's answer becomes events[0], so the answer under test is events[1]. Without it,
        // an answer that always took the first id would pass.
        proxy.imp_echo(100); // a call before, so ids and positions differ
        unsigned int id = c.twoArgumentForm ? proxy.imp_ping(7) : proxy.imp_echo(7);
        queue()->runUntilIdle();

        ASSERT_EQ(listener.events.size(), 2u);
        const RecordingListener::tagEvent& answer = listener.events[1];
        EXPECT_EQ(answer.requestId, id);
        EXPECT_EQ(answer.value, 7);
        EXPECT_EQ(answer.id, c.twoArgumentForm ? 1u : 0u);
        EXPECT_EQ(answer.sender, static_cast<Object*>(&proxy));
        const char* method = c.twoArgumentForm ? "impl ping 7" : "impl echo 7";
        const char* returns = c.twoArgumentForm ? "impl ping returns" : "impl echo returns";
        const char* event = c.twoArgumentForm ? "listener event 1 7" : "listener event 0 7";
        // Both calls are already queued when the first one runs, so its answer goes in behind the
        // second call. That gives echo 100, then the 7 call, then the two answers in the same
        // order. Each "returns" entry stands before its answer, which shows that answering does
        // not call the listener directly.
        EXPECT_EQ(g_trace, (Trace{"impl echo 100", "impl echo returns", method, returns, "listener event 0 100", event}));
        proxy.removeEventListener(&listener);
    }
}

TEST_F(QueueTest, TheTwoArgumentResponseOutsideADispatchWritesZeroAndWarns)
{
    MemoryScope scope;
    TestProxy proxy;
    RecordingListener listener;
    proxy.addEventListener(&listener);

    CLog::startCapture();
    // Called straight from the test body, so no call is being dispatched from which an id could be
    // taken.
    proxy.dispatchMethodResponse(3, new TestAnswer(1));
    // The capture ends before the queue is pumped, so the warning has to come from the response
    // call itself and not from the later delivery.
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, CLog::LEVEL_WARNING);
    EXPECT_EQ(lines[0].tag, L"Tavrel");

    // A listener answering during an event delivery is not inside a call either.
    TestAnswer* preset = new TestAnswer(2);
    // A non-zero id set by hand makes any overwrite by dispatchSignal visible.
    preset->setRequestID(99);
    proxy.dispatchSignal(1000, preset);
    struct AnswersFromEvent : public IEventListener {
        TestProxy* proxy;
        void onDispatchEvent(Object*, unsigned int id, Object*) override
        {
            // The answer comes back to this same listener as event 4. Without the id test it would
            // answer its own answer each time and runUntilIdle would not finish.
            if (id == 1000) {
                TestAnswer* answer = new TestAnswer(3);
                // Starts at 55 so that the zero seen at the end must have been written by the
                // response, not left over from construction.
                answer->setRequestID(55);
                proxy->dispatchMethodResponse(4, answer);
            }
        }
    } answering;
    answering.proxy = &proxy;
    proxy.addEventListener(&answering);
    CLog::startCapture();
    queue()->runUntilIdle();
    EXPECT_EQ(CLog::stopCapture().size(), 1u);

    // Delivery order is the response 3 with id 0, the signal 1000 with its 99 untouched, then the
    // response 4, queued during the signal's delivery, with 55 replaced by 0.
    ASSERT_EQ(listener.events.size(), 3u);
    EXPECT_EQ(listener.events[0].requestId, 0u);
    EXPECT_EQ(listener.events[1].requestId, 99u) << "a signal leaves the header alone";
    EXPECT_EQ(listener.events[2].requestId, 0u);
}

// One item of each kind is interleaved with the others, so a separate queue or a priority for any
// kind would change the trace.
TEST_F(QueueTest, CallsAnswersMessagesAndTicksRunInOneFifoOrder)
{
    MemoryScope scope;
    TestProxy proxy;
    TestImpl impl(&proxy);
    proxy.registerImpService(&impl);
    RecordingListener listener;
    proxy.addEventListener(&listener);
    TraceTimerListener timerListener;
    CTimer timer(50, 1);
    timer.setListener(&timerListener);
    timer.start();

    proxy.imp_echo(1);                        // call; its answer is queued when it runs
    queue()->post(new TraceMessage("A"));
    CTime::sleep(50);                         // the tick falls due here ...
    proxy.dispatchSignal(1000, new TestAnswer(2)); // ... so it is queued before this signal
    queue()->post(new TraceMessage("B"));

    queue()->runUntilIdle();
    // The answer to echo 1 comes last although its call was queued first: it enters the queue only
    // when the call runs, and by then the signal and message B are already waiting.
    EXPECT_EQ(g_trace, (Trace{"impl echo 1", "impl echo returns", "message A", "tick 1", "complete",
                              "listener event 1000 2", "message B", "listener event 0 1"}));
}

TEST_F(QueueTest, EventsReachListenersInAddOrderAndTheRecordLivesUntilTheLast)
{
    MemoryScope scope;
    TestProxy proxy;
    RecordingListener first("first"), second("second"), third("third");
    struct CountsRecords : public IEventListener {
        std::vector<long> live;
        void onDispatchEvent(Object*, unsigned int, Object*) override { live.push_back(Memory::getLiveCount("TestAnswer")); }
    } counter;
    // Added in a different order from the declarations, so the trace can only match if delivery
    // follows the add calls.
    proxy.addEventListener(&second);
    proxy.addEventListener(&first);
    proxy.addEventListener(&third);
    proxy.addEventListener(&first); // already there: no second delivery
    // Added last, so it takes its count during the final listener's turn, when the record must
    // still be alive.
    proxy.addEventListener(&counter);

    long before = Memory::getLiveCount("TestAnswer");
    proxy.dispatchSignal(1001, new TestAnswer(5));
    proxy.dispatchSignal(1002, NULL);
    queue()->runUntilIdle();

    EXPECT_EQ(g_trace, (Trace{"second event 1001 5", "first event 1001 5", "third event 1001 5", "second event 1002",
                              "first event 1002", "third event 1002"}));
    // During event 1001 its record is still live, hence before + 1. Event 1002 carries no record
    // and the first one has been freed by then, hence the plain baseline.
    EXPECT_EQ(counter.live, (std::vector<long>{before + 1, before}));
    for (const RecordingListener::tagEvent& e : first.events) {
        EXPECT_EQ(e.sender, static_cast<Object*>(&proxy));
    }
}

TEST_F(QueueTest, AnUnknownMethodIdReachesTheBaseHandlerWithItsArguments)
{
    MemoryScope scope;
    TestProxy proxy;
    TestImpl impl(&proxy);
    proxy.registerImpService(&impl);

    TestArgs* args = new TestArgs(3);
    // Recording has to span the pump, since the unknown id reaches the base handler when the
    // queued call is dispatched, not inside invoke.
    CBaseService::startRecordingBaseDispatch();
    unsigned int id = proxy.invoke(77, args);
    queue()->runUntilIdle();
    std::vector<CBaseService::tagBaseDispatch> calls = CBaseService::stopRecordingBaseDispatch();

    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].service, static_cast<Object*>(&proxy));
    EXPECT_EQ(calls[0].methodId, 77u);
    EXPECT_EQ(calls[0].callerId, id);
    // Only the address is compared. The record is not read here, because the run may already have
    // freed it.
    EXPECT_EQ(calls[0].record, static_cast<Object*>(args));
    EXPECT_TRUE(impl.callers.empty());
}

// Covers a proxy that never had an implementation and one whose implementation was taken away
// again by registering NULL. Both must behave alike, with no answer sent to the listener.
TEST_F(QueueTest, CallsWithoutAnImplementationAreDroppedAndTheirRecordsFreed)
{
    struct Case {
        const char* name;
        bool registerThenUnregister;
    };
    const Case cases[] = {{"never registered", false}, {"registered, then NULL", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryScope scope;
        g_trace.clear();
        TestProxy proxy;
        TestImpl impl(&proxy);
        if (c.registerThenUnregister) {
            proxy.registerImpService(&impl);
            proxy.registerImpService(NULL);
        }
        RecordingListener listener;
        proxy.addEventListener(&listener);
        proxy.imp_echo(1);
        proxy.imp_ping(2);
        proxy.invoke(TestProxy::METHOD_PING, NULL); // no record at all
        // The three calls still count as items run, so they are queued as usual and dropped at
        // dispatch rather than refused by invoke.
        EXPECT_EQ(queue()->runUntilIdle(), 3u);
        EXPECT_TRUE(impl.callers.empty());
        EXPECT_TRUE(listener.events.empty());
        proxy.removeEventListener(&listener);
    }
}

// Two services share one listener, which shows that destroying one removes its own queued items
// and leaves the other's alone.
TEST_F(QueueTest, CallsAndEventsOfADestroyedServiceAreDroppedWithTheirRecordsFreed)
{
    MemoryScope scope;
    RecordingListener listener;
    TestProxy* doomed = new TestProxy;
    TestImpl impl(doomed);
    doomed->registerImpService(&impl);
    doomed->addEventListener(&listener);
    TestProxy survivor;
    survivor.addEventListener(&listener);

    long answers = Memory::getLiveCount("TestAnswer");
    long args = Memory::getLiveCount("TestArgs");
    doomed->imp_echo(1);
    doomed->dispatchSignal(1000, new TestAnswer(2));
    queue()->postServiceAvailable(doomed, new TestAnswer(3));
    survivor.dispatchSignal(1000, new TestAnswer(4));
    delete doomed;
    // Three answers were queued: 2 and 3 for the destroyed service and 4 for the survivor. Only 4
    // may remain, hence the baseline plus one. The check comes before the pump, so the freeing
    // must happen during the delete.
    EXPECT_EQ(Memory::getLiveCount("TestAnswer"), answers + 1) << "the destroyed service's records are freed at once";
    EXPECT_EQ(Memory::getLiveCount("TestArgs"), args);

    queue()->runUntilIdle();
    EXPECT_TRUE(impl.callers.empty());
    ASSERT_EQ(listener.events.size(), 1u);
    EXPECT_EQ(listener.events[0].value, 4);
}

// The service is on the heap because the first listener deletes it in the middle of a delivery.
TEST_F(QueueTest, AListenerMayDestroyTheServiceDuringItsEvent)
{
    MemoryScope scope;
    TestProxy* doomed = new TestProxy;
    struct Destroyer : public IEventListener {
        TestProxy* proxy;
        void onDispatchEvent(Object*, unsigned int, Object*) override
        {
            g_trace.push_back("destroyer");
            delete proxy;
        }
    } destroyer;
    destroyer.proxy = doomed;
    RecordingListener after("after");
    doomed->addEventListener(&destroyer);
    doomed->addEventListener(&after);
    doomed->dispatchSignal(1000, new TestAnswer(1));
    doomed->dispatchSignal(1001, new TestAnswer(2));
    queue()->runUntilIdle();
    // A single entry proves two things: the current delivery stopped before "after", and the
    // queued event 1001 was dropped. Had 1001 been delivered, the destroyer would have deleted the
    // proxy twice.
    EXPECT_EQ(g_trace, (Trace{"destroyer"}));
}

TEST_F(QueueTest, AvailabilityIsQueuedAsEventMinusTwoOnTheProxy)
{
    MemoryScope scope;
    TestProxy proxy;
    RecordingListener listener;
    proxy.addEventListener(&listener);
    EXPECT_TRUE(queue()->postServiceAvailable(&proxy, new TestAnswer(1)));
    EXPECT_TRUE(listener.events.empty());
    CLog::startCapture();
    EXPECT_FALSE(queue()->postServiceAvailable(NULL, new TestAnswer(2))); // freed, not leaked
    EXPECT_EQ(CLog::stopCapture().size(), 1u);
    queue()->runUntilIdle();
    ASSERT_EQ(listener.events.size(), 1u);
    // Event ids are unsigned, so minus two appears as 0xFFFFFFFE, which is 4294967294.
    EXPECT_EQ(listener.events[0].id, 0xFFFFFFFEu);
    EXPECT_EQ(listener.events[0].sender, static_cast<Object*>(&proxy));
}

namespace {

// A worker in the media workers' shape: a CThread whose run sends signals on a service.
class SignalWorker : public CThread {
public:
    SignalWorker(CBaseService* service, int count) : m_pService(service), m_iCount(count) {}
    // Stops here, while the members that run() uses still exist. They are destroyed as soon as
    // this destructor body ends, before the base class destructor runs.
    ~SignalWorker() override { stop(); }
    CWaitObject done;

protected:
    void run() override
    {
        for (int i = 0; i < m_iCount; ++i) {
            m_pService->dispatchSignal(2000, new TestAnswer(i));
        }
        // Comes after the last signal, so a waiter that wakes knows that no dispatchSignal call is
        // still blocked.
        done.notify();
    }

private:
    CBaseService* m_pService; // not owned
    int m_iCount;
};

// Starts the worker from inside a dispatched call and joins it there, as a browser does.
class JoiningProxy : public TestProxy {
public:
    // Keeps the framework thread busy until the worker has finished. If dispatchSignal had to wait
    // for that thread, neither side could go on, and the time-out below would leave finished false
    // instead of hanging the test.
    bool onDispatchServiceMethod(unsigned int, unsigned int, Object*) override
    {
        SignalWorker worker(this, 50);
        worker.setThreadName(L"MediaCopy");
        worker.start();
        finished = worker.done.wait(10000);
        worker.stop();
        return true;
    }
    bool finished = false;
};

} // namespace

TEST_F(QueueTest, SignalsFromAnotherThreadArriveInOrderWithoutBlockingIt)
{
    MemoryScope scope;
    JoiningProxy proxy;
    RecordingListener listener;
    proxy.addEventListener(&listener);

    // The override ignores its arguments, so the method id and the missing record do not matter;
    // the call only serves to get onto the framework thread.
    proxy.invoke(0, NULL);
    queue()->runUntilIdle();
    EXPECT_TRUE(proxy.finished) << "dispatchSignal waited for the framework thread";
    ASSERT_EQ(listener.events.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(listener.events[i].value, i);
        EXPECT_EQ(listener.events[i].id, 2000u);
    }
}

TEST_F(QueueTest, APumpInsideAnItemIsRefused)
{
    MemoryScope scope;
    struct Nested : public CBaseMessage {
        bool result = true;
        void handleMessage() override { result = CMessageQueue::getInstance()->runOnce(); }
        TAVREL_DECLARE_ALLOCATOR("TraceMessage")
    };
    struct Probe : public CBaseMessage {
        bool* seen;
        explicit Probe(bool* s) : seen(s) {}
        void handleMessage() override { *seen = CMessageQueue::getInstance()->isFrameworkThread(); }
        TAVREL_DECLARE_ALLOCATOR("TraceMessage")
    };
    Nested* nested = new Nested;
    bool onFrameworkThread = false;
    queue()->post(nested);
    queue()->post(new Probe(&onFrameworkThread));
    CLog::startCapture();
    // Runs the outer item only. The pump it tries from its handler is refused with one log line,
    // and the probe stays queued, as the pending count of 1 shows.
    EXPECT_TRUE(queue()->runOnce());
    EXPECT_EQ(CLog::stopCapture().size(), 1u);
    EXPECT_EQ(queue()->getPendingCount(), 1u) << "the nested pump ran an item";
    queue()->runUntilIdle();
    // The probe sees true from within an item, while the same question asked outside the pump gets
    // false.
    EXPECT_TRUE(onFrameworkThread);
    EXPECT_FALSE(queue()->isFrameworkThread());
}

// Does not use the QueueTest fixture, so it selects the clock and empties the trace itself.
TEST(MessageLoop, RunWaitsForPostsAndTimerDeadlinesUntilQuit)
{
    MemoryScope scope;
    CTime::useSystemClock();
    CMessageQueue* loop = CMessageQueue::getInstance();
    struct Quitter : public ITimerListener {
        void onTimer(const CTimer*, unsigned int) override { CMessageQueue::getInstance()->quit(); }
        void onTimerComplete(const CTimer*) override {}
    } quitter;
    struct Counted : public CBaseMessage {
        void handleMessage() override { g_trace.push_back("posted"); }
        TAVREL_DECLARE_ALLOCATOR("TraceMessage")
    };
    g_trace.clear();

    // A real-clock timer ends the first run; a post from another thread ends the second.
    CTimer timer(5, 1);
    timer.setListener(&quitter);
    timer.start();
    loop->run();
    EXPECT_FALSE(timer.isRunning());

    std::thread poster([loop] {
        loop->post(new Counted);
        loop->quit();
    });
    // The poster may call quit before this run has begun, so the test relies on an early quit
    // still ending it. It also shows that the loop can be run again after the first quit.
    loop->run();
    poster.join();
    loop->runUntilIdle(); // the post may land after the quit was seen
    EXPECT_EQ(g_trace, (Trace{"posted"}));
}
