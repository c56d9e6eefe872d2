// CImpServiceAdaptor: the simulation plug-in's adaptor. initialize registers one simulated
// service with each feature proxy that exists and makes the services simulator listeners;
// unInitialize undoes both; the destructor deletes the services and the simulator server.
#pragma once

#include "platform/framework/base/Memory.h"
#include "simulation/framework/IServiceAdaptor.h"

namespace Tavrel {

// Framework thread only (the thread that loads and unloads the plug-in).
class CImpServiceAdaptor : public IServiceAdaptor {
public:
    // The singleton, created on the first call under "CImpServiceAdaptor".
    static CImpServiceAdaptor* getInstance();

    virtual ~CImpServiceAdaptor();
    virtual bool initialize() override;
    virtual void unInitialize() override;

    TAVREL_DECLARE_ALLOCATOR("CImpServiceAdaptor")

private:
    CImpServiceAdaptor();
    CImpServiceAdaptor(const CImpServiceAdaptor&);
    CImpServiceAdaptor& operator=(const CImpServiceAdaptor&);

    static CImpServiceAdaptor* s_pInstance;
};

} // namespace Tavrel
