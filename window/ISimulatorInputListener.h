// ISimulatorInputListener: the host's receiver of the simulator tool's input; when it is set,
// simulated touches and keys go to it instead of the cursor manager and the main listener.
#pragma once

namespace Tavrel {

// Called on the "SimulationInput" thread.
class ISimulatorInputListener {
public:
    virtual ~ISimulatorInputListener() {}
    // The host's own operations; the window library never calls them.
    virtual void onSimulatorAttached() {}
    virtual void onSimulatorDetached() {}

    virtual void onSimulatorStart() = 0;
    virtual void onSimulatorStop() = 0;
    virtual void onSimulatorPress(unsigned int id, int x, int y) = 0;
    virtual void onSimulatorMove(unsigned int id, int x, int y) = 0;
    virtual void onSimulatorRelease(unsigned int id, int x, int y) = 0;
    virtual void onSimulatorHardKey(unsigned int keyCode, int status) = 0;
    // The value input of kind 0 and of kind 1; their meaning is the tool's.
    virtual void onSimulatorInputKind0(unsigned int value) = 0;
    virtual void onSimulatorInputKind1(unsigned int value) = 0;
};

} // namespace Tavrel
