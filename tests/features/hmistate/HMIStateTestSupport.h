// Test support for the HMI states: the host fixture started on a temporary configuration (with
// the simulation plug-in, or with recording services in its place), and a trace of what the
// HMI-state logic reports.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/control/audiocontroller/CAbstSvcBaseAudioController.h"
#include "features/control/hmistate/CLogicBaseHMIState.h"
#include "features/control/layercontroller/CAbstSvcBaseLayerController.h"
#include "platform/framework/service/IEventListener.h"
#include "tests/support/HostFixture.h"

namespace TavrelTest {

// Eight states over distinct sources and layers, as the tests use them:
//   1 radio   audio 1, layer 10, last mode, audio first
//   2 media   audio 2, layer 11, last mode, both at once
//   3 phone   audio 3, layer 20, layer first
//   4 prompt  audio 4 only
//   5 camera  layer 30 only, full screen
//   6 around  layer 99, which the layer configuration lacks
//   7 traffic audio 1 only (the radio's source)
//   8 idle    nothing
// plus the layer and audio sections they need. Relations are the caller's.
std::string stateSections();

// What the HMI-state logic raised, as text: "0", "1", "2", "30", "40" for its own events and
// "<event>:<state id>" for a state's progress.
class HMIStateTrace : public Tavrel::IEventListener {
public:
    void onDispatchEvent(Tavrel::Object* sender, unsigned int id, Tavrel::Object* data) override;
    // The switch results (1 or 2) in order.
    std::vector<unsigned int> results() const;
    std::string joined() const; // "0 3:1 9:1 ..."
    void clear() { events.clear(); }

    std::vector<std::string> events;
};

// Stands in for the simulated audio and layer services: every call is kept (method name and
// caller value) and answered by nobody; the test answers it on the proxy.
struct tagCall {
    std::string method;
    unsigned int caller;
};
std::vector<tagCall>& recordedCalls();
// Registers the recording services with the audio and layer proxies (NULL: unregisters).
void registerRecordingServices(bool on);
// The caller value of the latest recorded call of that method, 0 when none.
unsigned int lastCaller(const char* method);

// The host on the fixture's folder with a logic.ini of the given text; pumps the queue on the
// manual clock. One per test.
class HMIStateFixture : public HostFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes logic.ini and starts the host; false (with a test failure) when it did not start.
    bool startHost(const std::string& ini, bool simulation = true);
    void stopHost();

    Tavrel::CLogicBaseHMIState* logic() const { return Tavrel::CLogicBaseHMIState::getInstance(); }
    // "id:status" of every active state, oldest first, joined by ",".
    std::string activeStates() const;

    Tavrel::CHost* m_pHost = nullptr;
    HMIStateTrace m_trace;
};

} // namespace TavrelTest
