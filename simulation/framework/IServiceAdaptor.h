// IServiceAdaptor: what the framework holds of the simulation plug-in, returned by its exported
// getInstance. The host includes this header only; it never links the plug-in.
#pragma once

namespace Tavrel {

class IServiceAdaptor {
public:
    // Deleting the adaptor deletes every simulated service and the simulator server.
    virtual ~IServiceAdaptor() {}
    // Puts a simulated service behind every feature proxy that exists, then starts the
    // simulator channel and its listeners; true.
    virtual bool initialize() = 0;
    // Removes the listeners, closes the channel and registers null with every proxy.
    virtual void unInitialize() = 0;
};

} // namespace Tavrel

// The plug-in's entry, exported unmangled; the same adaptor on every call.
extern "C" {
typedef Tavrel::IServiceAdaptor* (*TavrelServiceAdaptorEntry)();
}
