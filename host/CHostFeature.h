// CHostFeature: what the host does with one feature: its proxy, the client-side service object
// installed on it, and its logic. One per line of the host's feature table.
#pragma once

#include "platform/framework/base/Memory.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseLogic.h"
#include "platform/framework/service/CBaseService.h"
#include "platform/framework/service/IBaseService.h"
#include "host/ClientService.h"

namespace Tavrel {

class IHostFeature {
public:
    virtual ~IHostFeature() {}
    // "Xxx".
    virtual const wchar_t* getFeatureName() const = 0;
    // CLogicBase<X>::NAME, the key of the logic's data.
    virtual const String& getLogicName() const = 0;

    // Constructs the proxy, installs the client-side object with setService and makes it the
    // proxy's first listener. False when memory runs out (nothing is left behind).
    virtual bool constructProxy() = 0;
    virtual CBaseService* getProxy() const = 0;
    // The implementation registered with the proxy, NULL when none.
    virtual IBaseService* getImplementation() const = 0;
    // What the client-side object tells the logics.
    virtual bool isClientAvailable() const = 0;
    virtual void setClientAvailable(bool available) = 0;
    // Destroys the client-side object and the proxy.
    virtual void destroyProxy() = 0;

    // createObject; false when it gives no logic.
    virtual bool createLogic() = 0;
    virtual CBaseLogic* getLogic() const = 0;
    virtual void destroyLogic() = 0;

    TAVREL_DECLARE_ALLOCATOR("CHostFeature")
};

template <class Proxy, class Client, class Logic>
class CHostFeature : public IHostFeature {
public:
    explicit CHostFeature(const wchar_t* name) : m_pName(name), m_pProxy(NULL), m_pClient(NULL), m_pLogic(NULL) {}
    virtual ~CHostFeature()
    {
        destroyLogic();
        destroyProxy();
    }

    virtual const wchar_t* getFeatureName() const override { return m_pName; }
    virtual const String& getLogicName() const override { return Logic::NAME; }

    virtual bool constructProxy() override
    {
        if (m_pProxy != NULL) {
            return true;
        }
        m_pProxy = new Proxy();
        m_pClient = m_pProxy != NULL ? new Client(m_pProxy) : NULL;
        if (m_pClient == NULL) {
            delete m_pProxy;
            m_pProxy = NULL;
            return false;
        }
        m_pProxy->setService(m_pClient);
        m_pProxy->addEventListener(static_cast<IEventListener*>(m_pClient));
        return true;
    }
    virtual CBaseService* getProxy() const override { return m_pProxy; }
    virtual IBaseService* getImplementation() const override
    {
        return m_pProxy != NULL ? m_pProxy->getIBaseService() : NULL;
    }
    virtual bool isClientAvailable() const override { return m_pClient != NULL && m_pClient->isAvailable(); }
    virtual void setClientAvailable(bool available) override
    {
        if (m_pClient != NULL) {
            m_pClient->setAvailable(available);
        }
    }
    virtual void destroyProxy() override
    {
        if (m_pProxy != NULL) {
            m_pProxy->removeEventListener(static_cast<IEventListener*>(m_pClient));
            m_pProxy->setService(NULL);
        }
        delete m_pClient;
        m_pClient = NULL;
        delete m_pProxy;
        m_pProxy = NULL;
    }

    virtual bool createLogic() override
    {
        if (m_pLogic == NULL) {
            m_pLogic = Logic::createObject();
        }
        return m_pLogic != NULL;
    }
    virtual CBaseLogic* getLogic() const override { return m_pLogic; }
    virtual void destroyLogic() override
    {
        delete m_pLogic;
        m_pLogic = NULL;
    }

private:
    const wchar_t* m_pName;
    Proxy* m_pProxy;   // owned
    Client* m_pClient; // owned; installed on the proxy
    Logic* m_pLogic;   // owned
};

} // namespace Tavrel
