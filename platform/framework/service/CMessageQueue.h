// CMessageQueue: the framework thread's one FIFO. Service calls, answers and availability
// events, posted messages and timer ticks run in the order they were queued (a tick is queued
// when it falls due). Tests pump it by hand on the manual clock; the host runs run().
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <unordered_map>

namespace Tavrel {

class CBaseMessage;
class CBaseService;
class CTimer;
class ITimerListener;
class Object;

// Threads: post, postServiceAvailable, quit and wake are safe from any thread (as are the
// CBaseService and CTimer members that queue here). The thread that pumps (run, runOnce,
// runUntilIdle, advance) is the framework thread; one thread pumps at a time and a pump never
// nests inside an item. m_lock guards every field; no callback runs with it held.
class CMessageQueue {
public:
    // The event id of a service's availability.
    static const unsigned int EVENT_SERVICE_AVAILABLE = 0xFFFFFFFEu;

    // Created on first use and never destroyed (timers and services may outlive main).
    static CMessageQueue* getInstance();

    // Takes the message over: handleMessage() runs on the framework thread, then it is freed.
    // NULL is refused (false).
    bool post(CBaseMessage* message);
    // Queues event 0xFFFFFFFE with the record (the availability record) on the proxy; the
    // record is freed after its last listener. A NULL proxy frees the record and returns false.
    bool postServiceAvailable(CBaseService* proxy, Object* record);

    // Queues the ticks that are due, then runs the first item. False when nothing ran.
    bool runOnce();
    // Runs items until the queue is empty (items queued meanwhile included); returns how many.
    unsigned int runUntilIdle();
    // Manual clock only: runs what is queued, then moves the clock forward by ms, stopping at
    // each timer deadline on the way to queue and run the ticks due then (and what they queue),
    // in deadline order. Returns the number of items run; 0 with a warning on the system clock.
    unsigned int advance(unsigned int ms);
    // The host's loop: runs items as they come and waits for the next post or timer deadline,
    // until quit(). On the manual clock it waits for posts and clock moves.
    void run();
    // Makes run() return after the item in progress (also when called before run()).
    void quit();
    // Wakes run() to look at the clock again.
    void wake();

    // Items queued now, due ticks included.
    unsigned int getPendingCount();
    // Drops every queued item, freeing records and messages (shut-down, test teardown).
    unsigned int clear();
    // True on the thread that is pumping, while it pumps.
    bool isFrameworkThread();

private:
    friend class CBaseService;
    friend class CTimer;
    friend class CTime;

    enum EItemKind { ITEM_INVOKE, ITEM_EVENT, ITEM_MESSAGE, ITEM_TICK };
    struct tagItem {
        EItemKind kind;
        unsigned long long target; // service or timer key
        unsigned int id;           // method or event id
        unsigned int requestId;    // the call's request id (invocations)
        unsigned int generation;   // the timer run the tick belongs to
        unsigned long long deadline; // the tick's scheduled time
        Object* record;
        CBaseMessage* message;
    };
    struct tagTimerState {
        const CTimer* owner;
        ITimerListener* listener; // not owned
        unsigned int delay;
        unsigned int repeat;
        unsigned int ticks;
        unsigned int generation; // bumped by start, stop and reset: cancels queued ticks
        bool running;
        bool scheduled; // in m_schedule (false while its tick waits in the queue)
        unsigned long long deadline;
        unsigned long long order;
    };
    typedef std::tuple<unsigned long long, unsigned long long, unsigned long long> tagScheduleKey; // deadline, order, id

    CMessageQueue();
    ~CMessageQueue() = delete;

    // services
    unsigned long long registerService(CBaseService* service);
    void unregisterService(unsigned long long serviceId);
    unsigned int queueInvoke(unsigned long long serviceId, unsigned int methodId, Object* record);
    void queueEvent(unsigned long long serviceId, unsigned int id, Object* record, bool response, unsigned int requestId);
    // The request id of the call being dispatched on this thread; false outside one.
    bool getCurrentRequestID(unsigned int& requestId);

    // timers
    enum ETimerValue { TIMER_DELAY, TIMER_REPEAT, TIMER_RUNNING, TIMER_TICKS };
    unsigned long long timerCreate(const CTimer* owner, unsigned int delay, unsigned int repeat);
    void timerDestroy(unsigned long long timerId);
    void timerSetListener(unsigned long long timerId, ITimerListener* listener);
    ITimerListener* timerGetListener(unsigned long long timerId);
    void timerSetValue(unsigned long long timerId, ETimerValue which, unsigned int value);
    unsigned int timerGetValue(unsigned long long timerId, ETimerValue which);
    void timerStart(unsigned long long timerId);
    void timerStop(unsigned long long timerId);
    void timerReset(unsigned long long timerId);

    // the clock
    void changeClock(bool manual, unsigned long long manualNow);

    // internals, m_lock held where named *Locked
    bool acquirePump(const wchar_t* caller);
    void releasePump();
    bool runOneItem();
    unsigned int drain();
    void pushLocked(const tagItem& item);
    // Queues the ticks due now.
    void collectDueLocked();
    void scheduleLocked(unsigned long long timerId, tagTimerState& timer, unsigned long long deadline);
    void unscheduleLocked(unsigned long long timerId, tagTimerState& timer);
    void restartLocked(unsigned long long timerId, tagTimerState& timer);
    // Under m_lock: the live service an invocation or event goes to (NULL: none or gone); for an
    // invocation it also enters the dispatch. One lock for the pop and the look-up.
    CBaseService* prepareLocked(const tagItem& item);
    void execute(tagItem& item, CBaseService* service);
    void runTick(const tagItem& item);
    static void freeItem(tagItem& item);
    static void freeRecord(Object* record);

    std::mutex m_lock;
    std::condition_variable m_cond;
    std::deque<tagItem> m_items;
    std::unordered_map<unsigned long long, CBaseService*> m_services; // not owned
    std::unordered_map<unsigned long long, tagTimerState> m_timers;
    std::set<tagScheduleKey> m_schedule;
    unsigned long long m_ullNextServiceId;
    unsigned long long m_ullNextTimerId;
    unsigned long long m_ullNextOrder;
    unsigned int m_uiNextRequestID;
    bool m_bPumping;
    // Written under the lock, read without it: a thread only ever finds its own id here.
    std::atomic<std::thread::id> m_pumpThread;
    // The pump thread's own: written and read by it alone.
    bool m_bInDispatch;
    unsigned int m_uiCurrentRequestID;
    bool m_bQuit;
};

} // namespace Tavrel
