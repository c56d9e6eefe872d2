// ISimulatorListener: hears the documents of the simulator channel; CAdapterSimulatorListener is
// its empty default, a base of every simulated service.
#pragma once

namespace Tavrel {

class CSXMLElement;

class ISimulatorListener {
public:
    virtual ~ISimulatorListener() {}
    // The root element of one received document; valid only during the call.
    virtual void onSimulatorInput(CSXMLElement* root) = 0;
};

// A public base, so that the adaptor can hand a service to the simulator server as a listener.
class CAdapterSimulatorListener : public ISimulatorListener {
public:
    virtual ~CAdapterSimulatorListener() {}
    virtual void onSimulatorInput(CSXMLElement*) override {}

    // The listener part of a service (NULL for a NULL service).
    static ISimulatorListener* toListener(CAdapterSimulatorListener* service) { return service; }
};

} // namespace Tavrel
