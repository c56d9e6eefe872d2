// CSimulatorServer: the simulator channel's server, a singleton that keeps the simulated services as
// listeners in registration order. The channel itself (the socket package "SimulationService")
// is not opened yet: initialize and unInitialize do nothing so far.
#pragma once

#include "containers/Array2.h"
#include "platform/framework/base/Memory.h"
#include "simulation/framework/ISimulatorListener.h"

namespace Tavrel {

// Framework thread only.
class CSimulatorServer {
public:
    // The singleton, created on the first call (allocated under "CSimulatorServer").
    static CSimulatorServer* getInstance();
    // Destroys the singleton if there is one.
    static void deleteInstance();

    virtual ~CSimulatorServer();

    // Opens the channel when the settings allow it; nothing is opened yet.
    void initialize();
    // Closes the channel if one was opened; the listener list is kept.
    void unInitialize();

    // NULL and a listener already in the list are ignored; otherwise appended.
    virtual void addListener(ISimulatorListener* listener);
    // Removes the entry equal to listener, keeping the order of the rest.
    virtual void removeListener(ISimulatorListener* listener);

    // --- test seam: the singleton's listeners, 0 when there is no singleton (creates none) ---
    static unsigned int countListeners();

    TAVREL_DECLARE_ALLOCATOR("CSimulatorServer")

private:
    CSimulatorServer();
    CSimulatorServer(const CSimulatorServer&);
    CSimulatorServer& operator=(const CSimulatorServer&);

    int findListener(ISimulatorListener* listener) const;

    Array2<ISimulatorListener*> m_aryListeners; // not owned; no NULL, no duplicates

    static CSimulatorServer* s_pInstance;
};

} // namespace Tavrel
