// tavrel-sim's HMI state scene, the road of one request for real: each switch asks the audio and
// layer controllers for sources and layers, the simulated services answer, every state reports
// its progress, and each switch ends with event 1 or 2. The scene enters the last mode, changes
// modes, interrupts the media with a call and returns to it, and runs one switch that fails.
#include <functional>
#include <string>
#include <vector>

#include "apps/tavrel-sim/SimScript.h"
#include "containers/Metatype.h"
#include "features/control/audiocontroller/CLogicBaseAudioController.h"
#include "features/control/hmistate/CLogicBaseHMIState.h"
#include "features/control/layercontroller/CLogicBaseLayerController.h"

namespace Tavrel {

namespace {

// Puts the audio controller's two answers and two signals into words; any other id gives an empty
// string.
std::string describeAudio(unsigned int id, Object* data)
{
    CBaseData* header = dynamic_cast<CBaseData*>(data);
    std::string request = " to request " + std::to_string(header != NULL ? header->getRequestID() : 0);
    if (id == 0 || id == 1) {
        CData_Rsp_requestSource* record = dynamic_cast<CData_Rsp_requestSource*>(data);
        // Source 0 stands for a refusal in both answers, and a missing record is treated the same.
        // Source 3 in answer 0 reads ": source 3 granted".
        unsigned int source = record != NULL ? record->m_uiSource : 0;
        if (id == 0) {
            return "AudioController response 0 (requestSource)" + request +
                   (source != 0 ? ": source " + std::to_string(source) + " granted" : ": refused");
        }
        return "AudioController response 1 (releaseSource)" + request +
               (source != 0 ? ": source " + std::to_string(source) + " released" : ": refused");
    }
    if (id == 1000) {
        CData_Sig_activeSourceChange* record = dynamic_cast<CData_Sig_activeSourceChange*>(data);
        return "AudioController signal 1000 (active source): " + std::to_string(record != NULL ? record->m_uiSource : 0);
    }
    if (id == 1001) {
        CData_SIG_HMIState_releaseSource* record = dynamic_cast<CData_SIG_HMIState_releaseSource*>(data);
        return "AudioController signal 1001 (released): source " + std::to_string(record != NULL ? record->m_uiSource : 0);
    }
    return std::string();
}

// Names the request as well as the layer, because one switch can have several requests under way
// and the answers are matched to them by number.
std::string describeLayer(unsigned int id, Object* data)
{
    CBaseData* header = dynamic_cast<CBaseData*>(data);
    std::string request = " to request " + std::to_string(header != NULL ? header->getRequestID() : 0);
    if (id == 0) {
        CData_Rsp_requestLayer* record = dynamic_cast<CData_Rsp_requestLayer*>(data);
        return "LayerController response 0 (requestLayer)" + request + ": layer " +
               std::to_string(record != NULL ? record->m_uiLayerID : 0) +
               (record != NULL && record->m_bResult ? " created" : " refused");
    }
    if (id == 1) {
        CData_Rsp_releaseLayer* record = dynamic_cast<CData_Rsp_releaseLayer*>(data);
        return "LayerController response 1 (releaseLayer)" + request + ": layer " +
               std::to_string(record != NULL ? record->m_uiLayerID : 0) +
               (record != NULL && record->m_bResult ? " released" : " not found");
    }
    return std::string();
}

// Gives "?" for a NULL state or one without configuration, so callers can put the result into a
// line untested.
std::string nameOf(const CDataHMIState* state)
{
    return state != NULL && state->getConfig() != NULL ? state->getConfig()->m_strName.toUTF8() : std::string("?");
}

// The config must not be NULL. A sub-layer of 0 means none: layer 4 with sub-layer 2 gives "layer
// 4/2", with 0 just "layer 4".
std::string layerOf(const CDataHMIStateConfig::tagHMIState* config)
{
    std::string text = "layer " + std::to_string(config->m_uiLayer);
    if (config->m_uiSubLayer != 0) {
        text += "/" + std::to_string(config->m_uiSubLayer);
    }
    return text;
}

// The HMI-state logic's event, in words.
std::string describeState(unsigned int id, Object* data)
{
    // These events concern the whole switch or the service, so they are answered before the
    // payload is looked at. The ids that describe one state go on to the second switch below.
    switch (id) {
    case 0:
        return "a switch begins";
    case 1:
        return "the switch ends: every action succeeded";
    case 2:
        return "the switch ends: an action failed";
    case 30:
        return "the power mode changed";
    case 40:
        return "the service announced a shutdown";
    default:
        break;
    }
    // From here on a state with a configuration is needed. Without one the text stays empty, and
    // CStateRoad then prints the bare event number.
    CDataHMIState* state = dynamic_cast<CDataHMIState*>(data);
    if (state == NULL || state->getConfig() == NULL) {
        return std::string();
    }
    const CDataHMIStateConfig::tagHMIState* config = state->getConfig();
    std::string name = nameOf(state);
    std::string audio = "audio source " + std::to_string(config->m_uiAudio);
    switch (id) {
    case 3: return name + " begins entering";
    case 4: return name + " entered";
    case 5: return name + " failed to enter";
    case 6: return name + " begins leaving";
    case 7: return name + " left";
    case 8: return name + " failed to leave";
    case 9: return name + " asks for " + audio;
    case 10: return name + " holds " + audio;
    case 11: return name + ": " + audio + " refused";
    case 12: return name + " asks for " + layerOf(config) + (config->m_bFullScreen ? ", full screen" : "");
    case 13: return name + " holds " + layerOf(config);
    case 14: return name + ": " + layerOf(config) + " refused (the layer controller has no such layer)";
    case 15: return name + " gives back " + audio;
    case 16: return name + ": " + audio + " released";
    case 17: return name + ": release of " + audio + " refused";
    case 18: return name + " gives back " + layerOf(config);
    case 19: return name + ": " + layerOf(config) + " released";
    case 20: return name + ": release of " + layerOf(config) + " refused";
    default: return std::string();
    }
}

// Prints the HMI-state logic's events with their states. They are raised inside a call or
// inside an answer's delivery; the ones of an answer are printed after the answer's own line
// and its audio and layer logic events, so this listener sits behind the script's on both
// proxies.
class CStateRoad : public IEventListener {
public:
    // Only stores references and registers nothing. Listening begins with start(), which lets the
    // owner decide where this listener stands in the proxies' order.
    explicit CStateRoad(CSimScript& script) : m_script(script), m_proxies(*this) {}
    // Covers the case that play() is left before its own stop(). In the normal run stop() is
    // called twice, so it has to stay harmless when repeated.
    ~CStateRoad() { stop(); }

    // Must run after the script has begun to hear both proxies, as sceneHMIState() arranges, or
    // the state events would be printed ahead of the answer that caused them. All three instances
    // are taken to exist.
    void start()
    {
        CLogicBaseHMIState::getInstance()->addEventListener(this);
        CAbstSvcBaseAudioController::getInstance()->addEventListener(&m_proxies);
        CAbstSvcBaseLayerController::getInstance()->addEventListener(&m_proxies);
    }
    void stop()
    {
        // Each instance is asked for again and tested, so stop() also works when a logic or proxy
        // is no longer there.
        if (CLogicBaseHMIState::getInstance() != NULL) {
            CLogicBaseHMIState::getInstance()->removeEventListener(this);
        }
        if (CAbstSvcBaseAudioController::getInstance() != NULL) {
            CAbstSvcBaseAudioController::getInstance()->removeEventListener(&m_proxies);
        }
        if (CAbstSvcBaseLayerController::getInstance() != NULL) {
            CAbstSvcBaseLayerController::getInstance()->removeEventListener(&m_proxies);
        }
        m_pending.clear();
    }

    void onDispatchEvent(Object*, unsigned int id, Object* data) override
    {
        // The words are made now, not when printed, because the state can move on in the meantime;
        // the queue holds finished text and no pointer to the state.
        std::string text = describeState(id, data);
        m_pending.push_back("Logic_HMIState raises event " + std::to_string(id) + (text.empty() ? "" : ": " + text));
        // Counted when raised, not when printed, so step() gets the right numbers whatever still
        // waits in the queue. A failed switch counts as ended too.
        if (id == 1 || id == 2) {
            ++m_uiEnded;
            m_uiFailed += id == 2 ? 1 : 0;
        }
    }
    // Prints in the order raised and empties the queue, so several callers can flush without a
    // line appearing twice.
    void flush()
    {
        for (const std::string& text : m_pending) {
            m_script.line("event", text);
        }
        m_pending.clear();
    }

    unsigned int getEnded() const { return m_uiEnded; }
    unsigned int getFailed() const { return m_uiFailed; }

private:
    // A second listener for the proxies, apart from the outer one for the logic. It ignores what
    // the message says: its arrival only means that the script has printed the answer and the
    // waiting state events may follow.
    struct tagProxies : IEventListener {
        explicit tagProxies(CStateRoad& owner) : road(owner) {}
        void onDispatchEvent(Object*, unsigned int, Object*) override { road.flush(); }
        CStateRoad& road;
    };

    CSimScript& m_script;
    tagProxies m_proxies;
    std::vector<std::string> m_pending;
    unsigned int m_uiEnded = 0;
    unsigned int m_uiFailed = 0;
};

// "radio (entered), media (left, kept)".
std::string activeStates(const CLogicBaseHMIState* logic)
{
    // Indexed by the number getStatus() returns, so the order matters: 0 is "left, kept", 2 is
    // "entered". activeStates() prints "?" for 5 and above; a new status needs a word here and a
    // higher limit there.
    static const char* const STATUS[] = {"left, kept", "entering", "entered", "leaving", "failed"};
    std::string text;
    for (unsigned int i = 0; i < logic->m_aryActiveState.getCount(); ++i) {
        const CDataHMIState* state = logic->m_aryActiveState.getItem(i);
        unsigned int status = state->getStatus();
        text += (text.empty() ? "" : ", ") + nameOf(state) + " (" + (status < 5 ? STATUS[status] : "?") + ")";
    }
    return text.empty() ? std::string("none") : text;
}

// Lists the last modes in the order the logic stores them. An id that the configuration does not
// know is printed as its number, so an outdated saved entry still shows up.
std::string lastModes(const CLogicBaseHMIState* logic)
{
    std::string text;
    for (unsigned int i = 0; i < logic->m_aryLastMode.getCount(); ++i) {
        unsigned int id = logic->m_aryLastMode.getItem(i);
        const CDataHMIStateConfig::tagHMIState* config = logic->m_objConfig.getStateByID(id);
        text += (text.empty() ? "" : ", ") + (config != NULL ? config->m_strName.toUTF8() : std::to_string(id));
    }
    return text.empty() ? std::string("none") : text;
}

class CHMIStateScene {
public:
    CHMIStateScene(CSimScript& script, CLogicBaseHMIState* logic) : m_script(script), m_pLogic(logic), m_road(script) {}

    bool play();

private:
    unsigned int idOf(const wchar_t* name) const { return m_pLogic->m_objConfig.getStateIDByName(name); }
    // One step of the script: the call, what it raised at once, then the answers until the
    // queue is idle. False when a switch it started has not ended.
    bool step(const std::string& call, const std::function<void()>& action);
    bool enter(const wchar_t* name, const std::string& why);
    bool leave(const wchar_t* name, const std::string& why);

    CSimScript& m_script;
    CLogicBaseHMIState* m_pLogic; // not owned: the host's
    CStateRoad m_road;
};

// Every call of the scene goes through here. True means that no switch is left running, not that
// it succeeded: a switch ending with event 2, or a call that was ignored, still returns true.
bool CHMIStateScene::step(const std::string& call, const std::function<void()>& action)
{
    m_script.wait(1000);
    // Copied before the action, because a switch can end inside the call itself.
    unsigned int ended = m_road.getEnded();
    action();
    // The action has already run, but its state events are still queued in m_road. Writing the
    // call first and flushing after it puts the cause above its effects in the log.
    m_script.call(call);
    m_road.flush();
    m_script.pump();
    // Prints state events that no later proxy message has flushed, so that none slips under the
    // next step's call.
    m_road.flush();
    // A running switch stops the scene, since the next call would fall into the middle of it. An
    // unchanged end count is only noted below.
    if (m_pLogic->isSwitching()) {
        m_script.line("error", "the switch has not ended");
        return false;
    }
    if (m_road.getEnded() == ended) {
        m_script.line("note", "no switch: the call was ignored");
    }
    m_script.line("note", "active states: " + activeStates(m_pLogic));
    return true;
}

// The name is turned into an id once, used both in the printed text and in the call. The lambda
// runs inside step(), before this function returns, so capturing "this" is enough.
bool CHMIStateScene::enter(const wchar_t* name, const std::string& why)
{
    unsigned int id = idOf(name);
    return step("Logic_HMIState.enterState(" + std::to_string(id) + " " + String(name).toUTF8() + ") - " + why,
                [this, id]() { m_pLogic->enterState(id, NULL); });
}

bool CHMIStateScene::leave(const wchar_t* name, const std::string& why)
{
    unsigned int id = idOf(name);
    return step("Logic_HMIState.leaveState(" + std::to_string(id) + " " + String(name).toUTF8() + ") - " + why,
                [this, id]() { m_pLogic->leaveState(id); });
}

// Runs the steps as a chain on "ok": after the first false the remaining steps are skipped, but
// control still reaches m_road.stop() at the end. The order matters, since each step starts from
// the states the one before it left active.
bool CHMIStateScene::play()
{
    m_road.start();
    m_script.line("note", "last modes from the saved data: " + lastModes(m_pLogic));
    bool ok = step("Logic_HMIState.restoreLastMode() - back to the newest last mode",
                   [this]() { m_pLogic->restoreLastMode(); });
    // With nothing restored there is no mode to change from, so the radio is entered to give the
    // next step something to drop.
    if (ok && m_pLogic->m_aryActiveState.getCount() == 0) {
        ok = enter(L"radio", "no last mode yet: the radio");
    }
    ok = ok && enter(L"media", "the radio is dropped (relation 3)");
    ok = ok && enter(L"camera", "reverse gear: the camera's layer joins the media (relation 2)");
    ok = ok && leave(L"camera", "out of reverse: nothing to enter again, the media is still entered");
    ok = ok && enter(L"phone", "a call interrupts the media (relation 4: it leaves and is kept)");
    ok = ok && enter(L"prompt", "a navigation prompt may not enter during a call (relation 0)");
    ok = ok && leave(L"phone", "the call ends: the media it interrupted comes back");
    ok = ok && enter(L"prompt", "a navigation prompt interrupts the media and gives it back when done");
    ok = ok && leave(L"prompt", "the prompt is over");
    // The failure is expected and does not break the chain: event 2 counts as an end, so step()
    // returns true and only getFailed() shows it.
    ok = ok && enter(L"aroundview", "the around view's layer is not configured on this car: the switch fails");
    ok = ok && step("Logic_HMIState.swtichToNextLoopMode() - the mode key: the media's successor in the loop",
                    [this]() { m_pLogic->swtichToNextLoopMode(); });
    // One ignored call is allowed by step(), so the case where all of them were ignored has to be
    // caught here from the total.
    if (ok && m_road.getEnded() == 0) {
        // Every call was ignored: the states are not configured.
        m_script.line("error", "no switch ended: every call was ignored (are the [HMISTATE] states configured?)");
        ok = false;
    }
    if (ok) {
        m_script.line("note", "switches ended: " + std::to_string(m_road.getEnded()) + " (" +
                                  std::to_string(m_road.getFailed()) + " with event 2); last modes, saved at shut-down: " +
                                  lastModes(m_pLogic));
    }
    m_road.stop();
    return ok;
}

} // namespace

bool sceneHMIState(CSimScript& script)
{
    CLogicBaseHMIState* logic = CLogicBaseHMIState::getInstance();
    // The scene calls only the HMI state, but its switches wait for audio sources and layers, so
    // the other two logics are required before it begins.
    if (logic == NULL || CLogicBaseAudioController::getInstance() == NULL ||
        CLogicBaseLayerController::getInstance() == NULL) {
        script.line("error", "the HMI state, audio controller and layer controller logics must all be up");
        return false;
    }
    // Has to come before play(): the script must be on both proxies first, so that m_road, which
    // joins in start(), hears each answer after it. HMIState is not heard here, since m_road
    // prints its events.
    if (!script.hear<CAbstSvcBaseAudioController, CLogicBaseAudioController>("AudioController", describeAudio) ||
        !script.hear<CAbstSvcBaseLayerController, CLogicBaseLayerController>("LayerController", describeLayer)) {
        return false;
    }
    CHMIStateScene scene(script, logic);
    return scene.play();
}

} // namespace Tavrel
