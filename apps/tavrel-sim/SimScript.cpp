// tavrel-sim's scripted run: the printer and driver the scenes share, the loop's start and the
// walk over the scene table.
#include "apps/tavrel-sim/SimScript.h"

#include <cinttypes>

#include "apps/tavrel-sim/StopRequest.h"
#include "apps/tavrel-sim/scenes/Scenes.h"
#include "features/framework/CData_Sig_serviceAvailable.h"
#include "platform/framework/service/CBaseData.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "host/HostFeatures.h"

namespace Tavrel {

// The scene functions, declared from the table.
#define TAVREL_SIM_SCENE_DECLARE(name, what) bool scene##name(CSimScript& script);
// Plays the scenes of a table in order and prints calls, answers and logic events as time-stamped
// lines. hearFeature() puts one listener on a feature's proxy and one on its logic: an answer is
// printed when it arrives, while logic events wait in m_pendingEvents until flushEvents() prints
// them behind it. run() first listens through the start-up, then passes itself to one scene after
// another. stopHearing() follows each of these steps, so listeners do not carry over from one
// scene to the next.
TAVREL_SIM_SCENES(TAVREL_SIM_SCENE_DECLARE)
#undef TAVREL_SIM_SCENE_DECLARE

namespace {

struct tagScene {
    const char* name;
    const char* what;
    bool (*run)(CSimScript& script);
};

#define TAVREL_SIM_SCENE_ENTRY(name, what) {#name, what, &scene##name},
// Built from the same table as the declarations above, so a new row there is enough to declare and
// list a scene, but its function must be defined or the link fails. The order of the rows is the
// order of play.
const tagScene SCENES[] = {TAVREL_SIM_SCENES(TAVREL_SIM_SCENE_ENTRY)};
#undef TAVREL_SIM_SCENE_ENTRY

} // namespace

CSimScript::CSimScript(FILE* out)
    : m_pOut(out), m_strOutFolder(), m_ullStartMs(CTime::getClockMs()), m_uiCalls(0), m_uiAnswers(0), m_uiEvents(0),
      m_uiScenesPlayed(0)
{
}

// run() leaves nothing heard; the proxies may be gone by now.
CSimScript::~CSimScript() {}

unsigned long long CSimScript::getElapsedMs() const
{
    return CTime::getClockMs() - m_ullStartMs;
}

// 1234 ms after construction is printed as "[   1.234 s]", with the kind padded to seven
// characters.
void CSimScript::line(const char* kind, const std::string& text)
{
    unsigned long long ms = getElapsedMs();
    fprintf(m_pOut, "[%4" PRIu64 ".%03u s] %-7s %s\n", static_cast<uint64_t>(ms / 1000),
            static_cast<unsigned int>(ms % 1000), kind, text.c_str());
}

void CSimScript::call(const std::string& text)
{
    ++m_uiCalls;
    line("call", text);
}

void CSimScript::hearFeature(const char* feature, CBaseService* proxy, CBaseLogic* logic, const std::string& logicName,
                             const Describer& describe)
{
    // On the heap, because the proxy and the logic are given the addresses of the listeners inside
    // it; these stay put when m_heard grows.
    std::unique_ptr<tagHeard> heard(new tagHeard());
    heard->feature = feature;
    heard->logicName = logicName;
    heard->proxy = proxy;
    heard->logic = logic;
    heard->describe = describe;
    heard->answers.owner = this;
    heard->answers.heard = heard.get();
    heard->events.owner = this;
    heard->events.heard = heard.get();
    // After the logic, which listens since its initialize: an answer's events are pending here.
    proxy->addEventListener(&heard->answers);
    logic->addEventListener(&heard->events);
    m_heard.push_back(std::move(heard));
}

void CSimScript::stopHearing()
{
    // Events still waiting are printed before their listeners go.
    flushEvents();
    for (const std::unique_ptr<tagHeard>& heard : m_heard) {
        // Both listeners must come off before clear() frees them, and the proxy and the logic must
        // still exist at this point.
        heard->proxy->removeEventListener(&heard->answers);
        heard->logic->removeEventListener(&heard->events);
    }
    m_heard.clear();
}

void CSimScript::tagAnswerListener::onDispatchEvent(Object*, unsigned int id, Object* data)
{
    owner->onAnswer(heard, id, data);
}

void CSimScript::tagEventListener::onDispatchEvent(Object*, unsigned int id, Object*)
{
    // Only noted here; the line is printed by the next flushEvents(), which lets the answer that
    // caused the event come first.
    owner->m_pendingEvents.emplace_back(heard->logicName, id);
}

void CSimScript::onAnswer(tagHeard* heard, unsigned int id, Object* data)
{
    ++m_uiAnswers;
    std::string text;
    // Availability is handled here for all features, so a describer is not asked about this id.
    if (id == EVENT_ID_SERVICE_AVAILABLE) {
        CData_Sig_serviceAvailable* record = dynamic_cast<CData_Sig_serviceAvailable*>(data);
        // Data of another type, or none, makes the cast give NULL and reads as "unavailable".
        text = heard->feature + " availability: " +
               (record != NULL && record->m_bAvailable ? "available" : "unavailable");
    } else if (heard->describe) {
        text = heard->describe(id, data);
    }
    // Reached when there is no describer or it returned an empty text; the bare event number keeps
    // the answer visible.
    if (text.empty()) {
        text = heard->feature + " event " + std::to_string(id);
    }
    line("answer", text);
    // Prints the logic events noted so far directly under the answer.
    flushEvents();
}

void CSimScript::flushEvents()
{
    for (const std::pair<std::string, unsigned int>& event : m_pendingEvents) {
        ++m_uiEvents;
        line("event", event.first + " raises event " + std::to_string(event.second));
    }
    m_pendingEvents.clear();
}

void CSimScript::pump()
{
    CMessageQueue::getInstance()->runUntilIdle();
    flushEvents();
}

// Moves the queue's clock on by ms, then prints logic events that no answer has flushed.
void CSimScript::wait(unsigned int ms)
{
    CMessageQueue::getInstance()->advance(ms);
    flushEvents();
}

bool CSimScript::expectQuiet(unsigned int since, const std::string& what)
{
    // since is an earlier mark(); waiting events are printed and counted before the two are
    // compared.
    flushEvents();
    if (mark() != since) {
        line("error", "expected nothing back, but something arrived: " + what);
        return false;
    }
    line("quiet", what);
    return true;
}

void CSimScript::startLoop()
{
// For a feature X this expands to hear<CAbstSvcBaseX, CLogicBaseX>("X"), one call for each entry
// of TAVREL_HOST_FEATURES.
#define TAVREL_SIM_HEAR(X) hear<CAbstSvcBase##X, CLogicBase##X>(#X);
    TAVREL_HOST_FEATURES(TAVREL_SIM_HEAR)
#undef TAVREL_SIM_HEAR
    line("loop", "the framework's loop starts: queued start-up events are delivered");
    // The listeners are already in place, so the start-up events delivered here are heard;
    // afterwards they are removed, and a scene starts with none.
    pump();
    stopHearing();
}

unsigned int CSimScript::getSceneCount()
{
    return static_cast<unsigned int>(sizeof(SCENES) / sizeof(SCENES[0]));
}

bool CSimScript::run()
{
    startLoop();
    for (const tagScene& scene : SCENES) {
        // A stop request between scenes ends the run as a success; m_uiScenesPlayed then stays
        // below getSceneCount().
        if (CStopRequest::isRequested()) {
            return true;
        }
        line("scene", std::string(scene.name) + ": " + scene.what);
        bool ran = scene.run(*this);
        // Called before the result is looked at, so a failed scene has its listeners removed too.
        stopHearing();
        if (!ran) {
            fprintf(m_pOut, "tavrel-sim: the scene %s failed\n", scene.name);
            return false;
        }
        ++m_uiScenesPlayed;
    }
    return true;
}

} // namespace Tavrel
