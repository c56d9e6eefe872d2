// The host's client-side service objects: for a proxy CAbstSvcBase<X>, an ISvcBase<X> whose
// methods forward to the proxy's imp_<method> (generated from the feature's method table) and
// whose isAvailable answers what the proxy last reported as its availability event.
#pragma once

#include "features/framework/CData_Sig_serviceAvailable.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

// Framework thread only. Listens on its proxy for the availability event; the host adds it as
// the proxy's first listener, so it knows the new availability before any logic hears it.
template <class Proxy, class Iface>
class CClientServiceBase : public Iface, public IEventListener {
public:
    explicit CClientServiceBase(Proxy* proxy) : m_pProxy(proxy), m_bAvailable(false) {}
    virtual ~CClientServiceBase() {}

    // The logics never connect; the host connects the implementation itself.
    virtual void connect() override {}
    virtual void disconnect() override {}
    // The availability the proxy last reported; false before any report.
    virtual bool isAvailable() override { return m_bAvailable; }

    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* data) override
    {
        if (id != EVENT_ID_SERVICE_AVAILABLE || m_pProxy == NULL || sender != static_cast<Object*>(m_pProxy)) {
            return;
        }
        CData_Sig_serviceAvailable* record = dynamic_cast<CData_Sig_serviceAvailable*>(data);
        if (record != NULL) {
            m_bAvailable = record->m_bAvailable;
        }
    }

    // For the host's shut-down, after it disconnected the implementation.
    void setAvailable(bool available) { m_bAvailable = available; }
    Proxy* getProxy() const { return m_pProxy; }

protected:
    Proxy* m_pProxy; // not owned: the proxy this object is installed on
    bool m_bAvailable;
};

} // namespace Tavrel

// Defines class CClientSvc<X> from the feature's method table.
#define TAVREL_CLIENT_SERVICE(X)                                                                \
    class CClientSvc##X : public ::Tavrel::CClientServiceBase<CAbstSvcBase##X, ISvcBase##X> {   \
    public:                                                                                     \
        explicit CClientSvc##X(CAbstSvcBase##X* proxy)                                          \
            : ::Tavrel::CClientServiceBase<CAbstSvcBase##X, ISvcBase##X>(proxy)                 \
        {                                                                                       \
        }                                                                                       \
        using ::Tavrel::CClientServiceBase<CAbstSvcBase##X, ISvcBase##X>::connect;             \
        TAVREL_METHODS_##X(TAVREL_CLIENT_FORWARD_, X)                                           \
        TAVREL_DECLARE_ALLOCATOR("CClientService")                                              \
    };

#define TAVREL_CLIENT_FORWARD_(X, id, name, kind, ...)                                  \
    virtual unsigned int name(TAVREL_PP_PARAMS(__VA_ARGS__) unsigned int callerId) override \
    {                                                                                   \
        return m_pProxy->imp_##name(TAVREL_PP_ARGS(__VA_ARGS__) callerId);              \
    }
