// The simulated-service pattern: a CImpSvc<X> is a singleton created by its first getInstance
// and deleted by deleteInstance, with an availability flag that connect sets and disconnect
// clears. Used by every simulated service of the plug-in.
//
//     class CImpSvcXxx : public ISvcBaseXxx, public CAdapterSimulatorListener {
//         TAVREL_IMPSVC_DECLARE(Xxx)        // first in the class: the flag is the first field
//     public: ... the feature's methods ...
//     };
// and in the .cpp TAVREL_IMPSVC_DEFINE(Xxx) plus TAVREL_IMPSVC_DEFINE_AVAILABILITY(Xxx) (a service
// that does more in connect/disconnect writes those two itself). The feature writes its
// constructor (m_bAvailable(false) first) and destructor, and gives the class its allocation
// (TAVREL_DECLARE_ALLOCATOR with the class name, as a rule). Simulated::send hands a record to a
// feature's proxy; Simulated::waitSleep is the services' busy wait.
#pragma once

#include <cstddef>

#include "platform/framework/base/Object.h"
#include "platform/framework/thread/CTime.h"
#include "simulation/framework/ISimulatorListener.h"

namespace Tavrel {
namespace Simulated {

// Hand a freshly built answer to the proxy, which the framework frees after dispatch. An answer
// whose record could not be built (NULL: out of memory) is not sent: the logics read the record
// of every answer sent this way.
template <class Proxy>
void signal(Proxy* proxy, unsigned int id, Object* record)
{
    if (proxy != NULL && record != NULL) {
        proxy->dispatchSignal(id, record);
    } else {
        delete record;
    }
}
template <class Proxy>
void respond(Proxy* proxy, unsigned int id, Object* record)
{
    if (proxy != NULL && record != NULL) {
        proxy->dispatchMethodResponse(id, record);
    } else {
        delete record;
    }
}
template <class Proxy>
void respond(Proxy* proxy, unsigned int id, unsigned int callerId, Object* record)
{
    if (proxy != NULL && record != NULL) {
        proxy->dispatchMethodResponse(id, callerId, record);
    } else {
        delete record;
    }
}

} // namespace Simulated
} // namespace Tavrel

#define TAVREL_IMPSVC_DECLARE(X)                                                            \
public:                                                                                    \
    /* The singleton, created on the first call (NULL when memory runs out). */            \
    static CImpSvc##X* getInstance();                                                      \
    /* Destroys the singleton if there is one. */                                          \
    static void deleteInstance();                                                          \
    /* True when service is the live singleton; creates nothing. */                        \
    static bool isInstance(const ISvcBase##X* service);                                    \
    virtual void connect() override;                                                       \
    virtual void disconnect() override;                                                    \
    virtual bool isAvailable() override;                                                   \
                                                                                           \
protected:                                                                                 \
    CImpSvc##X();                                                                          \
    virtual ~CImpSvc##X();                                                                 \
    bool m_bAvailable;                                                                     \
    static CImpSvc##X* s_pInstance;                                                        \
                                                                                           \
private:

#define TAVREL_IMPSVC_DEFINE(X)                                                             \
    CImpSvc##X* CImpSvc##X::s_pInstance = NULL;                                            \
    CImpSvc##X* CImpSvc##X::getInstance()                                                  \
    {                                                                                      \
        if (s_pInstance == NULL) {                                                         \
            s_pInstance = new CImpSvc##X();                                                \
        }                                                                                  \
        return s_pInstance;                                                                \
    }                                                                                      \
    void CImpSvc##X::deleteInstance()                                                      \
    {                                                                                      \
        if (s_pInstance != NULL) {                                                         \
            CImpSvc##X* service = s_pInstance;                                             \
            s_pInstance = NULL;                                                            \
            delete service;                                                                \
        }                                                                                  \
    }                                                                                      \
    bool CImpSvc##X::isInstance(const ISvcBase##X* service)                                \
    {                                                                                      \
        return service != NULL && service == static_cast<const ISvcBase##X*>(s_pInstance); \
    }

#define TAVREL_IMPSVC_DEFINE_AVAILABILITY(X)                   \
    void CImpSvc##X::connect() { m_bAvailable = true; }       \
    void CImpSvc##X::disconnect() { m_bAvailable = false; }   \
    bool CImpSvc##X::isAvailable() { return m_bAvailable; }

namespace Tavrel {
namespace Simulated {

// record to Proxy's singleton: as the answer of the call it is dispatching (response), or as a
// signal. Without the proxy (a host without the feature) the record is freed and nothing is sent.
template <class Proxy>
void send(unsigned int id, Object* record, bool response)
{
    Proxy* proxy = Proxy::getInstance();
    if (proxy == NULL) {
        delete record;
        return;
    }
    if (response) {
        proxy->dispatchMethodResponse(id, record);
    } else {
        proxy->dispatchSignal(id, record);
    }
}

// Returns once the clock's whole seconds have advanced by seconds (at once for 0 or less). The
// calling thread is blocked meanwhile; under the manual clock each sleep advances the clock.
inline void waitSleep(int seconds)
{
    if (seconds <= 0) {
        return;
    }
    long long start = CTime::getCurrentTime().getTotalSeconds();
    while (CTime::getCurrentTime().getTotalSeconds() - start < seconds) {
        CTime::sleep(10);
    }
}

} // namespace Simulated
} // namespace Tavrel
