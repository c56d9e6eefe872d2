// CSimulatorServer: the simulator channel's server. It receives XML documents from a simulator
// tool through the socket package "SimulationService" and hands each document's root element to
// the simulated services, its listeners, in registration order.
#pragma once

#include "containers/Array2.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/net/ISocketPackageListener.h"
#include "simulation/framework/ISimulatorListener.h"

namespace Tavrel {

class CSocketPackage;

// Framework thread only: the package delivers its calls there.
class CSimulatorServer : public ISocketPackageListener {
public:
    // The singleton, created on the first call (allocated under "CSimulatorServer").
    static CSimulatorServer* getInstance();
    // Destroys the singleton if there is one.
    static void deleteInstance();

    // Deletes the package; the listeners themselves are not touched.
    virtual ~CSimulatorServer();

    // The package's calls: the first two do nothing, onDataArrived does parseData. A packet that
    // gives no document is dropped silently: no listener, no log line, the connection goes on.
    virtual void onConnected() override;
    virtual void onDisconnected() override;
    virtual void onDataArrived(unsigned char* data, int length) override;

    // NULL and a listener already in the list are ignored; otherwise appended.
    virtual void addListener(ISimulatorListener* listener);
    // Removes the entry equal to listener, keeping the order of the rest.
    virtual void removeListener(ISimulatorListener* listener);

    // Opens the channel when InputInfo.simulationServiceEnabled is on, on 127.0.0.1 and the port
    // InputInfo.simulationServicePort, with a warning. A package of an earlier initialize is
    // deleted first, so there is never more than one.
    void initialize();
    // Closes the channel if one was opened; the package and the listener list are kept.
    void unInitialize();

    // Hands root to every listener's onSimulatorInput; NULL does nothing. The count is read
    // before every step: a listener added meanwhile is reached, and one removed shifts the
    // later ones down (the one after it misses this document).
    void notifySimulatorInput(CSXMLElement* root);
    // Decodes length bytes of UTF-16 (a lone surrogate becomes U+FFFD), parses them and notifies
    // with the root. False, silently, when they give no document (an odd byte count, not
    // well-formed, a DOCTYPE, too deep).
    bool parseData(unsigned char* data, int length);

    // --- test seams on the singleton; both create nothing and give 0 without one ---
    // The listeners it holds.
    static unsigned int countListeners();
    // The port the open channel listens on (0 when closed).
    static unsigned int getBoundPort();

    TAVREL_DECLARE_ALLOCATOR("CSimulatorServer")

private:
    CSimulatorServer();
    CSimulatorServer(const CSimulatorServer&);
    CSimulatorServer& operator=(const CSimulatorServer&);

    int findListener(ISimulatorListener* listener) const;

    CSocketPackage* m_pPackage;                 // owned; NULL until initialize opens the channel
    Array2<ISimulatorListener*> m_aryListeners; // not owned; no NULL, no duplicates

    static CSimulatorServer* s_pInstance;
};

} // namespace Tavrel
