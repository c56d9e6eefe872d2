// The HMI-state test support: the host fixture, the trace and the recording services.
#include "tests/features/hmistate/HMIStateTestSupport.h"

#include "features/control/audiocontroller/ISvcBaseAudioController.h"
#include "features/control/layercontroller/ISvcBaseLayerController.h"

namespace TavrelTest {

using namespace Tavrel;

std::string stateSections()
{
    // The last line ends with a line break, so callers can append further sections directly. A
    // state's audio and layer values are ids from the two sections above it.
    return "[LAYER_CONTROLLER]\n"
           "layer_01={id=10, name=radio, X=0, Y=0, width=800, height=480, zorder=1}\n"
           "layer_02={id=11, name=media, X=0, Y=0, width=800, height=480, zorder=1}\n"
           "layer_03={id=20, name=phone, X=100, Y=60, width=600, height=360, zorder=5}\n"
           "layer_04={id=30, name=camera, X=0, Y=0, width=640, height=480, zorder=9}\n"
           "[AUDIO_CONTROLLER_SOURCE]\n"
           "source_01={id=1, name=tuner, group=media}\n"
           "source_02={id=2, name=usb, group=media}\n"
           "source_03={id=3, name=phone, group=phone}\n"
           "source_04={id=4, name=prompt, group=navi}\n"
           "[HMISTATE]\n"
           "state_01={id=1, name=radio, lastmode=true, audio=1, layer=10, reqorder=1}\n"
           "state_02={id=2, name=media, lastmode=true, audio=2, layer=11, reqorder=0}\n"
           "state_03={id=3, name=phone, audio=3, layer=20, reqorder=2}\n"
           "state_04={id=4, name=prompt, audio=4}\n"
           "state_05={id=5, name=camera, layer=30, fullscreen=true}\n"
           "state_06={id=6, name=around, layer=99}\n"
           "state_07={id=7, name=traffic, audio=1}\n"
           "state_08={id=8, name=idle}\n";
}

// ---------------------------------------------------------------------------------------------

void HMIStateTrace::onDispatchEvent(Object*, unsigned int id, Object* data)
{
    // The cast gives NULL for null data and for other types alike; the entry is then the bare
    // number, as in "1" against "4:5".
    CDataHMIState* state = dynamic_cast<CDataHMIState*>(data);
    events.push_back(state != NULL ? std::to_string(id) + ":" + std::to_string(state->getID()) : std::to_string(id));
}

std::vector<unsigned int> HMIStateTrace::results() const
{
    std::vector<unsigned int> out;
    for (const std::string& event : events) {
        // Compares the whole entry, so progress such as "1:3" or "11:1" is not taken for a result.
        if (event == "1" || event == "2") {
            out.push_back(static_cast<unsigned int>(std::stoul(event)));
        }
    }
    return out;
}

std::string HMIStateTrace::joined() const
{
    std::string out;
    for (const std::string& event : events) {
        out += (out.empty() ? "" : " ") + event;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Recording services, one stub per method of the two tables.

std::vector<tagCall>& recordedCalls()
{
    static std::vector<tagCall> calls;
    return calls;
}

unsigned int lastCaller(const char* method)
{
    // Searching from the back passes over calls of a host stopped earlier in the test, unless the
    // present host has made no such call.
    for (auto it = recordedCalls().rbegin(); it != recordedCalls().rend(); ++it) {
        if (it->method == method) {
            return it->caller;
        }
    }
    return 0;
}

// Turns one table row into an override that notes its name and caller value. No comma stands
// before callerId, so TAVREL_PP_PARAMS has to supply the one after its parameters.
#define TAVREL_TEST_RECORDING_STUB(X, id, name, kind, ...)                                      \
    unsigned int name(TAVREL_PP_PARAMS(__VA_ARGS__) unsigned int callerId) override             \
    {                                                                                           \
        recordedCalls().push_back(tagCall{#name, callerId});                                     \
        return 0;                                                                               \
    }

// The stubs do not look at their arguments.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace {

class RecordingAudio : public ISvcBaseAudioController {
public:
    void connect() override {}
    void disconnect() override {}
    bool isAvailable() override { return true; }
    // The table applies the stub macro to each row, so a method added there gets its stub without
    // a change here.
    TAVREL_METHODS_AudioController(TAVREL_TEST_RECORDING_STUB, AudioController)
};

class RecordingLayer : public ISvcBaseLayerController {
public:
    void connect() override {}
    void disconnect() override {}
    bool isAvailable() override { return true; }
    TAVREL_METHODS_LayerController(TAVREL_TEST_RECORDING_STUB, LayerController)
};

#pragma GCC diagnostic pop

RecordingAudio g_audio;
RecordingLayer g_layer;

} // namespace

void registerRecordingServices(bool on)
{
    if (CAbstSvcBaseAudioController::getInstance() != NULL) {
        CAbstSvcBaseAudioController::getInstance()->registerImpService(on ? &g_audio : NULL);
    }
    if (CAbstSvcBaseLayerController::getInstance() != NULL) {
        CAbstSvcBaseLayerController::getInstance()->registerImpService(on ? &g_layer : NULL);
    }
}

// ---------------------------------------------------------------------------------------------

void HMIStateFixture::SetUp()
{
    recordedCalls().clear();
    HostFixture::SetUp();
}

void HMIStateFixture::TearDown()
{
    stopHost();
    HostFixture::TearDown();
}

bool HMIStateFixture::startHost(const std::string& ini, bool simulation)
{
    writeConfig(ini);
    m_settings.bLoadSimulation = simulation;
    m_pHost = new CHost();
    // After a failed start m_pHost stays set, so that stopHost in TearDown still shuts the host
    // down and deletes it.
    if (!m_pHost->startUp(m_settings)) {
        ADD_FAILURE() << "the host did not start";
        return false;
    }
    if (!simulation) {
        registerRecordingServices(true);
    }
    // Works off what start-up queued before the trace listens, so a test's trace does not begin
    // with it.
    pump();
    logic()->addEventListener(&m_trace);
    return true;
}

void HMIStateFixture::stopHost()
{
    if (m_pHost == nullptr) {
        return;
    }
    if (logic() != NULL) {
        logic()->removeEventListener(&m_trace);
    }
    if (!m_settings.bLoadSimulation) {
        registerRecordingServices(false);
    }
    m_pHost->shutDown();
    delete m_pHost;
    m_pHost = nullptr;
}

std::string HMIStateFixture::activeStates() const
{
    std::string out;
    // Reads the logic's own list without a null check, so a host must be running. Two states give
    // for example "1:2,5:2".
    Array<CDataHMIState>& states = logic()->m_aryActiveState;
    for (unsigned int i = 0; i < states.getCount(); ++i) {
        out += (out.empty() ? "" : ",") + std::to_string(states.getItem(i)->getID()) + ":" +
               std::to_string(states.getItem(i)->getStatus());
    }
    return out;
}

} // namespace TavrelTest
