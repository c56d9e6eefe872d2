// CMessageQueue: one locked deque of items, a table of live services, and the timers' states
// with their schedule ordered by (deadline, order of scheduling).
#include "platform/framework/service/CMessageQueue.h"

#include <chrono>
#include <ctime>
#include <vector>

#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/service/CBaseData.h"
#include "platform/framework/service/CBaseMessage.h"
#include "platform/framework/service/CBaseService.h"
#include "platform/framework/thread/CTime.h"
#include "platform/framework/thread/ITimerListener.h"

namespace Tavrel {

namespace {

// Whether the monotonic clock has certainly not reached deadlineMs, judged from the coarse
// clock (a fraction of the precise read's cost); false when unsure. The coarse clock can lag the
// precise one by more than its resolution (7.34 ms was measured at a 4 ms resolution); a margin
// of two resolutions has held.
bool surelyBefore(unsigned long long deadlineMs)
{
    // Read once, on the first call. A result of 0 marks a failed query and makes every later call
    // answer false, which only costs the precise clock read.
    static const unsigned long long s_ullResolutionNs = [] {
        struct timespec res;
        if (clock_getres(CLOCK_MONOTONIC_COARSE, &res) != 0) {
            return 0ull;
        }
        return static_cast<unsigned long long>(res.tv_sec) * 1000000000ull + static_cast<unsigned long long>(res.tv_nsec);
    }();
    struct timespec ts;
    if (s_ullResolutionNs == 0 || clock_gettime(CLOCK_MONOTONIC_COARSE, &ts) != 0) {
        return false;
    }
    unsigned long long coarseNs =
        static_cast<unsigned long long>(ts.tv_sec) * 1000000000ull + static_cast<unsigned long long>(ts.tv_nsec);
    // With a resolution of 4 ms and a coarse reading of 100 ms, the sum is 108: a deadline of 109
    // is surely ahead, while 108 is left to the precise clock.
    return (coarseNs + 2 * s_ullResolutionNs) / 1000000ull < deadlineMs;
}

} // namespace

CMessageQueue* CMessageQueue::getInstance()
{
    // Never destroyed, so services and timers that go away during process exit still find a queue
    // to unregister from.
    static CMessageQueue* s_pInstance = new CMessageQueue;
    return s_pInstance;
}

CMessageQueue::CMessageQueue()
    : m_ullNextServiceId(1), m_ullNextTimerId(1), m_ullNextOrder(1), m_uiNextRequestID(1), m_bPumping(false),
      m_pumpThread(std::thread::id()), m_bInDispatch(false), m_uiCurrentRequestID(0), m_bQuit(false)
{
}

// ---------------------------------------------------------------- queueing

void CMessageQueue::pushLocked(const tagItem& item)
{
    // Ticks that fell due before this item go in front of it.
    collectDueLocked();
    m_items.push_back(item);
}

void CMessageQueue::collectDueLocked()
{
    // No timer scheduled: nothing can fall due, and the clock is not read.
    if (m_schedule.empty()) {
        return;
    }
    // On the real clock the precise reading is saved while the coarse clock shows the first
    // deadline ahead. Any nearer deadline may have fallen due, during a long item too, and the
    // clock is read for each push: no earlier reading stands in for it.
    if (!CTime::isManualClock() && surelyBefore(std::get<0>(*m_schedule.begin()))) {
        return;
    }
    const unsigned long long now = CTime::getClockMs();
    while (!m_schedule.empty()) {
        auto first = m_schedule.begin();
        if (std::get<0>(*first) > now) {
            break;
        }
        // The timer leaves the schedule as its tick enters the queue and returns only when runTick
        // has run it. A slow listener therefore has at most one valid tick waiting, not a backlog.
        unsigned long long timerId = std::get<2>(*first);
        m_schedule.erase(first);
        // The entry exists, because timerDestroy takes a timer out of the schedule before erasing
        // it.
        tagTimerState& timer = m_timers[timerId];
        timer.scheduled = false;
        // The generation lets runTick recognise a tick that a stop or restart has made stale; the
        // deadline is the base for the next one.
        tagItem tick = {ITEM_TICK, timerId, 0, 0, timer.generation, timer.deadline, NULL, NULL};
        m_items.push_back(tick);
    }
}

bool CMessageQueue::post(CBaseMessage* message)
{
    if (message == NULL) {
        CLog::warning2(L"Tavrel", L"CMessageQueue::post: no message.");
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        tagItem item = {ITEM_MESSAGE, 0, 0, 0, 0, 0, NULL, message};
        pushLocked(item);
    }
    m_cond.notify_all();
    return true;
}

bool CMessageQueue::postServiceAvailable(CBaseService* proxy, Object* record)
{
    if (proxy == NULL) {
        CLog::warning2(L"Tavrel", L"CMessageQueue::postServiceAvailable: no proxy.");
        // The record belongs to the queue from the call on, even when the call is refused.
        freeRecord(record);
        return false;
    }
    queueEvent(proxy->m_ullServiceId, EVENT_SERVICE_AVAILABLE, record, false, 0);
    return true;
}

unsigned long long CMessageQueue::registerService(CBaseService* service)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Ids count up and are not given out again, so an item queued for a destroyed service can't
    // reach a newer one that happens to have the same address.
    unsigned long long serviceId = m_ullNextServiceId++;
    m_services[serviceId] = service;
    return serviceId;
}

void CMessageQueue::unregisterService(unsigned long long serviceId)
{
    // The service's queued calls and events go at once, records freed outside the lock.
    std::vector<tagItem> dropped;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Table entry and waiting items go under one lock, so no pump can pick up an item in
        // between. An item queued under this id later finds no service and is freed undelivered by
        // execute.
        m_services.erase(serviceId);
        for (auto it = m_items.begin(); it != m_items.end();) {
            if ((it->kind == ITEM_INVOKE || it->kind == ITEM_EVENT) && it->target == serviceId) {
                dropped.push_back(*it);
                it = m_items.erase(it);
            } else {
                ++it;
            }
        }
    }
    // A record's destructor is foreign code that may call the queue again, and the mutex is not
    // recursive.
    for (tagItem& item : dropped) {
        freeItem(item);
    }
}

unsigned int CMessageQueue::queueInvoke(unsigned long long serviceId, unsigned int methodId, Object* record)
{
    unsigned int requestId;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Taken under the same lock as the push, so ids follow the order of the calls in the
        // queue. After the largest value the counter wraps to 0 and is moved on to 1.
        requestId = m_uiNextRequestID++;
        if (m_uiNextRequestID == 0) {
            m_uiNextRequestID = 1; // 0 means "nothing sent"
        }
        tagItem item = {ITEM_INVOKE, serviceId, methodId, requestId, 0, 0, record, NULL};
        pushLocked(item);
    }
    m_cond.notify_all();
    return requestId;
}

void CMessageQueue::queueEvent(unsigned long long serviceId, unsigned int id, Object* record, bool response,
                               unsigned int requestId)
{
    // The header must be written before the push: once the item is queued, the framework thread
    // may deliver and free the record at any moment.
    if (response && record != NULL) {
        CBaseData* header = record->asBaseData();
        if (header != NULL) {
            header->setRequestID(requestId);
        }
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        tagItem item = {ITEM_EVENT, serviceId, id, requestId, 0, 0, record, NULL};
        pushLocked(item);
    }
    m_cond.notify_all();
}

bool CMessageQueue::getCurrentRequestID(unsigned int& requestId)
{
    // The thread test comes first because the dispatch flag and the current id are plain fields
    // that the pumping thread changes without the lock. Other threads stop at the atomic and never
    // read them.
    if (m_pumpThread.load(std::memory_order_acquire) == std::this_thread::get_id() && m_bInDispatch) {
        requestId = m_uiCurrentRequestID;
        return true;
    }
    requestId = 0;
    return false;
}

// ---------------------------------------------------------------- pumping

bool CMessageQueue::acquirePump(const wchar_t* caller)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Refuses a second thread as well as a nested call from inside a handler, so items run
    // strictly one after another.
    if (m_bPumping) {
        CLog::warning2(L"Tavrel", L"CMessageQueue::%ls: the queue is already being run; ignored.", caller);
        return false;
    }
    m_bPumping = true;
    m_pumpThread.store(std::this_thread::get_id(), std::memory_order_release);
    return true;
}

void CMessageQueue::releasePump()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_bPumping = false;
    m_pumpThread.store(std::thread::id(), std::memory_order_release);
}

bool CMessageQueue::runOneItem()
{
    tagItem item = {};
    CBaseService* service = NULL;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        collectDueLocked();
        if (m_items.empty()) {
            return false;
        }
        // The item is copied and removed before it runs, so a handler may post, clear or
        // unregister without disturbing it. From here on execute is responsible for freeing what
        // it carries.
        item = m_items.front();
        m_items.pop_front();
        service = prepareLocked(item);
    }
    execute(item, service);
    return true;
}

unsigned int CMessageQueue::drain()
{
    unsigned int count = 0;
    // Items queued by the running ones are run and counted too, so this returns only when the
    // queue is really empty.
    while (runOneItem()) {
        ++count;
    }
    return count;
}

bool CMessageQueue::runOnce()
{
    if (!acquirePump(L"runOnce")) {
        return false;
    }
    bool ran = runOneItem();
    releasePump();
    return ran;
}

unsigned int CMessageQueue::runUntilIdle()
{
    if (!acquirePump(L"runUntilIdle")) {
        return 0;
    }
    unsigned int count = drain();
    releasePump();
    return count;
}

unsigned int CMessageQueue::advance(unsigned int ms)
{
    if (!CTime::isManualClock()) {
        CLog::warning2(L"Tavrel", L"CMessageQueue::advance: the manual clock is not on.");
        return 0;
    }
    if (!acquirePump(L"advance")) {
        return 0;
    }
    // What is due already runs before time moves. Then the clock goes from deadline to deadline,
    // so each tick sees its own time. A timer with a delay of 10 started at 0 and advance(25) stop
    // the clock at 10 and 20, then leave it at 25.
    unsigned int count = drain();
    const unsigned long long target = CTime::getClockMs() + ms;
    for (;;) {
        unsigned long long next;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_schedule.empty()) {
                break;
            }
            next = std::get<0>(*m_schedule.begin());
        }
        if (next > target) {
            break;
        }
        unsigned long long now = CTime::getClockMs();
        // A deadline that has already passed needs no move; the drain alone collects it.
        if (next > now) {
            CTime::advanceClock(next - now);
        }
        count += drain();
    }
    // Read again, since handlers run by the drains may have moved the clock themselves.
    unsigned long long now = CTime::getClockMs();
    if (target > now) {
        CTime::advanceClock(target - now);
    }
    count += drain();
    releasePump();
    return count;
}

void CMessageQueue::run()
{
    if (!acquirePump(L"run")) {
        return;
    }
    // Held from each check of the queue to the wait, so a push can't slip in between and go
    // unnoticed. It is released only while an item runs and while waiting.
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        // Tested before the items, so quit ends the loop after the current one and leaves the rest
        // queued. The flag is used up here: run can be called again, and a quit given beforehand
        // ends the next run at once.
        if (m_bQuit) {
            m_bQuit = false;
            break;
        }
        collectDueLocked();
        if (!m_items.empty()) {
            tagItem item = m_items.front();
            m_items.pop_front();
            CBaseService* service = prepareLocked(item);
            // Handlers call back into the queue, which would deadlock with the lock held.
            guard.unlock();
            execute(item, service);
            guard.lock();
            continue;
        }
        // Real time wakes the loop at the first deadline. The manual clock doesn't pass by itself,
        // so there only a notification helps. Early or spurious wakeups do no harm, as the loop
        // checks everything again.
        if (!m_schedule.empty() && !CTime::isManualClock()) {
            unsigned long long next = std::get<0>(*m_schedule.begin());
            unsigned long long now = CTime::getClockMs();
            if (next > now) {
                m_cond.wait_for(guard, std::chrono::milliseconds(next - now));
            }
        } else {
            m_cond.wait(guard);
        }
    }
    guard.unlock();
    releasePump();
}

void CMessageQueue::quit()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bQuit = true;
    }
    m_cond.notify_all();
}

void CMessageQueue::wake()
{
    {
        // The empty section matters: a run that has just found nothing to do holds the lock until
        // it waits, so the notification can't fall between its check and its wait and be lost.
        std::lock_guard<std::mutex> guard(m_lock);
    }
    m_cond.notify_all();
}

unsigned int CMessageQueue::getPendingCount()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Timers that have fallen due count as pending, even if no pump has looked at them yet.
    collectDueLocked();
    return static_cast<unsigned int>(m_items.size());
}

unsigned int CMessageQueue::clear()
{
    std::vector<tagItem> dropped;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // A timer whose tick is queued is not in the schedule. Dropping the tick would leave it
        // marked as running with nothing to make it fire again.
        std::deque<tagItem> kept;
        for (tagItem& item : m_items) {
            if (item.kind == ITEM_TICK) {
                kept.push_back(item); // a running timer keeps its tick
            } else {
                dropped.push_back(item);
            }
        }
        m_items.swap(kept);
    }
    for (tagItem& item : dropped) {
        freeItem(item);
    }
    return static_cast<unsigned int>(dropped.size());
}

bool CMessageQueue::isFrameworkThread()
{
    return m_pumpThread.load(std::memory_order_acquire) == std::this_thread::get_id();
}

// ---------------------------------------------------------------- running one item

void CMessageQueue::freeRecord(Object* record)
{
    // A record that did not come from the memory manager is logged there and left alone.
    if (record != NULL && Memory::checkPtr(record, "CMessageQueue::freeRecord")) {
        delete record;
    }
}

void CMessageQueue::freeItem(tagItem& item)
{
    // An item carries a record or a message, or neither; the pointers are cleared so that a second
    // call finds nothing to free.
    freeRecord(item.record);
    freeRecord(item.message);
    item.record = NULL;
    item.message = NULL;
}

CBaseService* CMessageQueue::prepareLocked(const tagItem& item)
{
    // Messages and ticks are not addressed to a service. For the rest, NULL means it was
    // unregistered and the item is only freed.
    if (item.kind != ITEM_INVOKE && item.kind != ITEM_EVENT) {
        return NULL;
    }
    auto found = m_services.find(item.target);
    if (found == m_services.end()) {
        return NULL;
    }
    // Set only when a service was found, because execute clears the flag on that same condition.
    // Otherwise it would stay on and later responses would take a stale request id.
    if (item.kind == ITEM_INVOKE) {
        m_bInDispatch = true;
        m_uiCurrentRequestID = item.requestId;
    }
    return found->second;
}

void CMessageQueue::execute(tagItem& item, CBaseService* service)
{
    switch (item.kind) {
    case ITEM_INVOKE:
        if (service != NULL) {
            // The caller value is the request id.
            service->onDispatchServiceMethod(item.id, item.requestId, item.record);
            // The service may have deleted itself during the call, so nothing after it touches the
            // pointer. Clearing the flag here keeps event listeners and messages from passing as
            // part of this call.
            m_bInDispatch = false;
            m_uiCurrentRequestID = 0;
        }
        break;
    case ITEM_EVENT:
        if (service != NULL) {
            service->notifyListeners(static_cast<Object*>(service), item.id, item.record);
        }
        break;
    case ITEM_MESSAGE:
        if (Memory::checkPtr(item.message, "CMessageQueue::post")) {
            item.message->handleMessage();
        } else {
            item.message = NULL; // not ours to run or free
        }
        break;
    case ITEM_TICK:
        runTick(item);
        break;
    }
    // Reached for each kind, delivered or not, so a record for a vanished service is freed as
    // well.
    freeItem(item);
}

void CMessageQueue::runTick(const tagItem& item)
{
    ITimerListener* listener = NULL;
    const CTimer* owner = NULL;
    unsigned int tick = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto found = m_timers.find(item.target);
        if (found == m_timers.end() || !found->second.running || found->second.generation != item.generation) {
            return; // stopped, restarted or destroyed since the tick was queued
        }
        tagTimerState& timer = found->second;
        // Counted before the call, so the listener sees 1 for the first tick. Listener and owner
        // are copied out because the timer's entry may be gone once the lock is released.
        tick = ++timer.ticks;
        listener = timer.listener;
        owner = timer.owner;
    }
    // Called without the lock, so onTimer may stop, restart or destroy its own timer. That is why
    // the entry is looked up and checked afresh below.
    if (listener != NULL) {
        listener->onTimer(owner, tick);
    }
    ITimerListener* completeTo = NULL;
    bool complete = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto found = m_timers.find(item.target);
        if (found == m_timers.end() || !found->second.running || found->second.generation != item.generation) {
            return; // stopped, restarted or destroyed inside onTimer: no completion
        }
        tagTimerState& timer = found->second;
        // A repeat of 0 goes on without end; with 3, the first two ticks schedule another and the
        // third completes. The running flag drops before onTimerComplete, which can therefore
        // start the timer again.
        if (timer.repeat > 0 && timer.ticks >= timer.repeat) {
            timer.running = false;
            complete = true;
            completeTo = timer.listener;
        } else {
            // From the schedule, not from now, with the delay now in force.
            unsigned long long period = timer.delay > 0 ? timer.delay : 1;
            // A tick due at 1000 with a delay of 100 that runs late at 1030 is followed by one at
            // 1100, so delays don't add up. The minimum period of 1 keeps a zero-delay timer from
            // falling due forever at one instant of the manual clock.
            scheduleLocked(item.target, timer, item.deadline + period);
        }
    }
    if (complete && completeTo != NULL) {
        completeTo->onTimerComplete(owner);
    }
}

// ---------------------------------------------------------------- timers

void CMessageQueue::scheduleLocked(unsigned long long timerId, tagTimerState& timer, unsigned long long deadline)
{
    // The old key is built from the deadline and order still stored, so it must go before they are
    // overwritten; otherwise it would stay in the schedule.
    unscheduleLocked(timerId, timer);
    timer.deadline = deadline;
    // Timers with equal deadlines fire in the order they were scheduled.
    timer.order = m_ullNextOrder++;
    m_schedule.insert(tagScheduleKey(timer.deadline, timer.order, timerId));
    timer.scheduled = true;
}

void CMessageQueue::unscheduleLocked(unsigned long long timerId, tagTimerState& timer)
{
    if (timer.scheduled) {
        m_schedule.erase(tagScheduleKey(timer.deadline, timer.order, timerId));
        timer.scheduled = false;
    }
}

void CMessageQueue::restartLocked(unsigned long long timerId, tagTimerState& timer)
{
    // Makes a tick already queued from the previous run stale, so it can't count towards the new
    // one.
    ++timer.generation;
    timer.ticks = 0;
    timer.running = true;
    // The delay is used as it is here: with 0 the first tick is due at once, and the minimum of 1
    // applies only from the second on.
    scheduleLocked(timerId, timer, CTime::getClockMs() + timer.delay);
}

unsigned long long CMessageQueue::timerCreate(const CTimer* owner, unsigned int delay, unsigned int repeat)
{
    std::lock_guard<std::mutex> guard(m_lock);
    unsigned long long timerId = m_ullNextTimerId++;
    // A new timer is stopped and has no listener; only timerStart puts it on the schedule.
    tagTimerState& timer = m_timers[timerId];
    timer.owner = owner;
    timer.listener = NULL;
    timer.delay = delay;
    timer.repeat = repeat;
    timer.ticks = 0;
    timer.generation = 0;
    timer.running = false;
    timer.scheduled = false;
    timer.deadline = 0;
    timer.order = 0;
    return timerId;
}

void CMessageQueue::timerDestroy(unsigned long long timerId)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_timers.find(timerId);
    if (found != m_timers.end()) {
        // Must come before the erase: a key left behind would make collectDueLocked create an
        // empty entry for the dead id.
        unscheduleLocked(timerId, found->second);
        m_timers.erase(found); // a queued tick finds nothing and is dropped
    }
}

void CMessageQueue::timerSetListener(unsigned long long timerId, ITimerListener* listener)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_timers.find(timerId);
    if (found != m_timers.end()) {
        // runTick reads the listener afresh for the tick and for the completion, so a change made
        // in onTimer decides who hears onTimerComplete.
        found->second.listener = listener;
    }
}

ITimerListener* CMessageQueue::timerGetListener(unsigned long long timerId)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_timers.find(timerId);
    return found != m_timers.end() ? found->second.listener : NULL;
}

void CMessageQueue::timerSetValue(unsigned long long timerId, ETimerValue which, unsigned int value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_timers.find(timerId);
    if (found == m_timers.end()) {
        return;
    }
    if (which == TIMER_DELAY) {
        found->second.delay = value; // the pending deadline stays; the next scheduling uses it
    } else if (which == TIMER_REPEAT) {
        // Compared only after a tick, so lowering it to or below the ticks already counted
        // completes the timer at its next tick, not now.
        found->second.repeat = value;
    }
}

unsigned int CMessageQueue::timerGetValue(unsigned long long timerId, ETimerValue which)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_timers.find(timerId);
    if (found == m_timers.end()) {
        return 0;
    }
    const tagTimerState& timer = found->second;
    switch (which) {
    case TIMER_DELAY:
        return timer.delay;
    case TIMER_REPEAT:
        return timer.repeat;
    case TIMER_RUNNING:
        return timer.running ? 1 : 0;
    case TIMER_TICKS:
        return timer.ticks;
    }
    return 0;
}

void CMessageQueue::timerStart(unsigned long long timerId)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto found = m_timers.find(timerId);
        if (found == m_timers.end()) {
            return;
        }
        restartLocked(timerId, found->second);
    }
    // A waiting run must wake to shorten its wait if this deadline is now the first.
    m_cond.notify_all();
}

void CMessageQueue::timerStop(unsigned long long timerId)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_timers.find(timerId);
    if (found == m_timers.end()) {
        return;
    }
    tagTimerState& timer = found->second;
    // Stales a tick that is already queued. No notification is needed: a run waiting for the
    // removed deadline wakes then, finds nothing due and waits again.
    ++timer.generation;
    timer.running = false;
    unscheduleLocked(timerId, timer);
}

void CMessageQueue::timerReset(unsigned long long timerId)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto found = m_timers.find(timerId);
        if (found == m_timers.end()) {
            return;
        }
        tagTimerState& timer = found->second;
        // A running timer starts over with its full delay; a stopped one only has its count
        // cleared and stays stopped.
        if (timer.running) {
            restartLocked(timerId, timer);
        } else {
            ++timer.generation;
            timer.ticks = 0;
        }
    }
    m_cond.notify_all();
}

// ---------------------------------------------------------------- the clock

void CMessageQueue::changeClock(bool manual, unsigned long long manualNow)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Signed, because the new clock may be behind the old one. Going from 5000 to a manual
        // 1000 gives a shift of -4000, and a deadline of 5200 becomes 1200, still 200 ahead.
        const long long before = static_cast<long long>(CTime::getClockMs());
        CTime::setClockSource(manual, manualNow);
        const long long shift = static_cast<long long>(CTime::getClockMs()) - before;
        // Running timers keep their remaining time on the new clock.
        auto moved = [shift](unsigned long long deadline) {
            long long value = static_cast<long long>(deadline) + shift;
            // A negative result would turn into a huge unsigned deadline that never comes; 0 is
            // simply due at once.
            return value > 0 ? static_cast<unsigned long long>(value) : 0ull;
        };
        // Deadlines are part of the ordered keys and can't be changed in place, so the schedule is
        // rebuilt. The order numbers are kept, and with them the sequence of timers due together.
        m_schedule.clear();
        for (auto& entry : m_timers) {
            tagTimerState& timer = entry.second;
            timer.deadline = moved(timer.deadline);
            if (timer.scheduled) {
                m_schedule.insert(tagScheduleKey(timer.deadline, timer.order, entry.first));
            }
        }
        for (tagItem& item : m_items) {
            if (item.kind == ITEM_TICK) {
                // Queued ticks are the base of the next deadline in runTick, so they have to move
                // to the new clock as well.
                item.deadline = moved(item.deadline);
            }
        }
    }
    m_cond.notify_all();
}

} // namespace Tavrel
