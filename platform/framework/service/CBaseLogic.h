// CBaseLogic: the base of every feature logic: an Object with a CEventDispatcher part, through
// which it raises its own events, and an IEventListener part, through which it hears a proxy.
#pragma once

#include "platform/framework/base/Object.h"
#include "platform/framework/service/CEventDispatcher.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

class CINIParser;
class CSXMLElement;

// Framework thread only.
class CBaseLogic : public Object, public CEventDispatcher, public IEventListener {
public:
    CBaseLogic();
    virtual ~CBaseLogic();

    // Where unrouted events end; does nothing.
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* data);
    // False when already initialised, or while the test switch says so.
    virtual bool initialize();
    virtual void unInitialize();
    // True once initialised; logics answer with their service's availability.
    virtual bool isReady();
    // The host calls these before initialize (config first); they do nothing here.
    virtual void loadLogicConfig(CINIParser* parser);
    virtual void loadLogicData(CSXMLElement* element);
    virtual void saveLogicData(CSXMLElement* element);
    virtual void outputLogicLogData(CSXMLElement* element);

    // Raises the logic's event: every listener is called, with this logic's Object as sender,
    // before it returns (the payload may live on the caller's stack; it is never freed here).
    void dispatchEvent(unsigned int eventId, Object* payload);

    bool isInitialized() const { return m_bInitialized; }

    // --- test seam: while on, every initialize fails ---
    static void setInitializeFailure(bool fail);

    TAVREL_DECLARE_ALLOCATOR("CBaseLogic")

private:
    bool m_bInitialized;
};

} // namespace Tavrel
