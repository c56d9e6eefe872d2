// CBaseService: calls and answers go through the framework's one queue.
#include "platform/framework/service/CBaseService.h"

#include <mutex>

#include "platform/framework/base/CLog.h"
#include "platform/framework/service/CMessageQueue.h"

namespace Tavrel {

namespace {

// Gives each service an id in the message queue at construction and turns its calls, responses and
// signals into queued items under that id. The queue later comes back through
// onDispatchServiceMethod or the listener list, and the destructor withdraws the id with whatever
// is still waiting. Calls that no derived class handles end in the base, which notes them here
// while recording is on. The mutex guards both the flag and the list.
struct BaseDispatchLog {
    std::mutex lock;
    bool recording = false;
    std::vector<CBaseService::tagBaseDispatch> calls;
};

BaseDispatchLog& baseDispatchLog()
{
    // Never freed, so it stays usable while static objects are being destroyed.
    static BaseDispatchLog* log = new BaseDispatchLog;
    return *log;
}

} // namespace

CBaseService::CBaseService() : m_pIBaseService(NULL), m_ullServiceId(0)
{
    m_ullServiceId = CMessageQueue::getInstance()->registerService(this);
}

CBaseService::~CBaseService()
{
    CMessageQueue::getInstance()->unregisterService(m_ullServiceId);
}

bool CBaseService::onDispatchServiceMethod(unsigned int methodId, unsigned int callerId, Object* record)
{
    BaseDispatchLog& log = baseDispatchLog();
    std::lock_guard<std::mutex> guard(log.lock);
    if (log.recording) {
        // The record pointer is stored for comparison only; the queue frees the object after this
        // returns.
        log.calls.push_back(tagBaseDispatch{this, methodId, callerId, record});
    }
    return false;
}

bool CBaseService::checkError(Object* record)
{
    (void)record;
    return false;
}

unsigned int CBaseService::invoke(unsigned int methodId, Object* record)
{
    return CMessageQueue::getInstance()->queueInvoke(m_ullServiceId, methodId, record);
}

void CBaseService::dispatchMethodResponse(unsigned int id, Object* record)
{
    CMessageQueue* queue = CMessageQueue::getInstance();
    unsigned int requestId = 0;
    // On failure requestId is set to 0 and the response is still queued, so listeners are not left
    // without it.
    if (!queue->getCurrentRequestID(requestId)) {
        CLog::warning2(L"Tavrel", L"CBaseService::dispatchMethodResponse: no call is being dispatched, request id 0.");
    }
    queue->queueEvent(m_ullServiceId, id, record, true, requestId);
}

void CBaseService::dispatchMethodResponse(unsigned int id, unsigned int caller, Object* record)
{
    // The caller value handed to onDispatchServiceMethod is the request id itself.
    CMessageQueue::getInstance()->queueEvent(m_ullServiceId, id, record, true, caller);
}

void CBaseService::dispatchSignal(unsigned int id, Object* record)
{
    CMessageQueue::getInstance()->queueEvent(m_ullServiceId, id, record, false, 0);
}

void CBaseService::setIBaseService(IBaseService* service)
{
    m_pIBaseService = service;
}

void CBaseService::startRecordingBaseDispatch()
{
    BaseDispatchLog& log = baseDispatchLog();
    std::lock_guard<std::mutex> guard(log.lock);
    log.recording = true;
    log.calls.clear();
}

std::vector<CBaseService::tagBaseDispatch> CBaseService::stopRecordingBaseDispatch()
{
    BaseDispatchLog& log = baseDispatchLog();
    std::lock_guard<std::mutex> guard(log.lock);
    log.recording = false;
    std::vector<tagBaseDispatch> calls;
    // The swap empties the shared log and moves the calls out without copying them.
    calls.swap(log.calls);
    return calls;
}

} // namespace Tavrel
