// CBaseService: the base of every service proxy (and of the media workers' service parts):
// an Object with a CEventDispatcher part on which the service's answers arrive as events, and
// the IBaseService pointer through which the framework reaches the implementation.
#pragma once

#include <vector>

#include "platform/framework/base/Object.h"
#include "platform/framework/service/CEventDispatcher.h"
#include "platform/framework/service/IBaseService.h"

namespace Tavrel {

// Threads: invoke, both dispatchMethodResponse forms and dispatchSignal are safe from any
// thread and never wait for the framework thread; they queue on CMessageQueue. Everything
// else, and every delivery, runs on the framework thread. Destroy a service on the framework
// thread: its queued calls and events are then dropped and their records freed.
class CBaseService : public Object, public CEventDispatcher {
public:
    CBaseService();
    virtual ~CBaseService();

    // The framework's dispatch entry for a queued call; callerId is the call's request id.
    // The base records the call for tests and answers false.
    virtual bool onDispatchServiceMethod(unsigned int methodId, unsigned int callerId, Object* record);
    // The base answers false; proxies test the record's error word.
    virtual bool checkError(Object* record);

    // Queues the call and returns its request id (non-zero, unique in the process); the call
    // is dispatched later on the framework thread, never inside invoke. The record (NULL for
    // none) is taken over and freed after onDispatchServiceMethod returns.
    unsigned int invoke(unsigned int methodId, Object* record);
    // A response to the call being dispatched: its request id goes into the record's header
    // (outside a dispatch on the framework thread: 0, with a warning).
    void dispatchMethodResponse(unsigned int id, Object* record);
    // A response to the call named by caller (the value onDispatchServiceMethod received).
    void dispatchMethodResponse(unsigned int id, unsigned int caller, Object* record);
    // A signal (ids from 1000 up, 0xFFFFFFFE for availability). The record may be NULL.
    // Answers and signals are queued, delivered to the listeners in add order with this
    // service's Object as sender, and freed after the last listener.
    void dispatchSignal(unsigned int id, Object* record);

    // Not owned: the registered implementation; NULL unregisters.
    void setIBaseService(IBaseService* service);
    IBaseService* getIBaseService() const { return m_pIBaseService; }

    // --- test seam: calls that reached the base onDispatchServiceMethod ---
    struct tagBaseDispatch {
        Object* service;
        unsigned int methodId;
        unsigned int callerId;
        Object* record; // identity only: freed after the dispatch
    };
    static void startRecordingBaseDispatch();
    static std::vector<tagBaseDispatch> stopRecordingBaseDispatch();

protected:
    IBaseService* m_pIBaseService; // not owned: the registered implementation

private:
    friend class CMessageQueue;
    unsigned long long m_ullServiceId; // key in the message queue's service table
};

} // namespace Tavrel
