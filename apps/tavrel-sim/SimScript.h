// CSimScript: tavrel-sim's scripted run on the manual clock: starts the loop, then plays the
// scenes of scenes/Scenes.h in order. It is also the scenes' printer and driver: each call, each
// answer on a heard proxy and each event of a heard logic is one line with its simulated time.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/base/String.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

class CBaseLogic;
class CBaseService;

class CSimScript {
public:
    // Turns an answer on a proxy (event id, record) into its line's text; "" for the generic
    // "<feature> event <id>" line. Availability is always described by the script.
    typedef std::function<std::string(unsigned int id, Object* data)> Describer;

    explicit CSimScript(FILE* out);
    ~CSimScript();

    // Runs the loop's start and every scene against the started host; false when a scene fails
    // (a feature it drives is missing, or something arrived that should not have). A stop request
    // (SIGINT, SIGTERM) ends it before the next scene, with true.
    bool run();
    // Scenes played to their end by run, and the number of scenes.
    unsigned int getScenesPlayed() const { return m_uiScenesPlayed; }
    static unsigned int getSceneCount();

    // The folder the run may write to (tavrel-sim's --out); the scenes put their files below it.
    void setOutFolder(const String& folder) { m_strOutFolder = folder; }
    const String& getOutFolder() const { return m_strOutFolder; }

    unsigned int getCallCount() const { return m_uiCalls; }
    unsigned int getAnswerCount() const { return m_uiAnswers; }
    unsigned int getEventCount() const { return m_uiEvents; }
    // Simulated milliseconds since the script started.
    unsigned long long getElapsedMs() const;

    // --- for the scenes ---
    // Hears the feature's proxy and logic until the scene ends: answers are printed (through
    // describe) followed by the logic events they raised. False, with a line saying so, when the
    // feature is not up.
    template <class Proxy, class Logic>
    bool hear(const char* feature, Describer describe = Describer())
    {
        Proxy* proxy = Proxy::getInstance();
        Logic* logic = Logic::getInstance();
        if (proxy == NULL || logic == NULL) {
            fprintf(m_pOut, "tavrel-sim: the feature %s is not up\n", feature);
            return false;
        }
        hearFeature(feature, proxy, logic, Logic::NAME.toUTF8(), describe);
        return true;
    }
    // A call the scene made ("call" line, counted).
    void call(const std::string& text);
    // Any other line: kind is the second column ("note", "quiet", ...).
    void line(const char* kind, const std::string& text);
    // Runs what is queued, printing it.
    void pump();
    // Moves the simulated clock by ms, running (and printing) what falls due.
    void wait(unsigned int ms);
    // With expectQuiet: a scene shows that nothing came back since the mark.
    unsigned int mark() const { return m_uiAnswers + m_uiEvents; }
    // A "quiet" line when no answer and no event was printed since the mark; otherwise an
    // "error" line and false.
    bool expectQuiet(unsigned int mark, const std::string& what);

private:
    struct tagHeard;
    // Hears a proxy: its answers, printed with the logic events they raised.
    struct tagAnswerListener : IEventListener {
        CSimScript* owner;
        tagHeard* heard;
        void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;
    };
    // Hears a logic: its events, printed under the answer that raised them.
    struct tagEventListener : IEventListener {
        CSimScript* owner;
        tagHeard* heard;
        void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;
    };
    struct tagHeard {
        std::string feature;
        std::string logicName;
        CBaseService* proxy; // not owned: the host's
        CBaseLogic* logic;   // not owned: the host's
        Describer describe;
        tagAnswerListener answers;
        tagEventListener events;
    };

    void hearFeature(const char* feature, CBaseService* proxy, CBaseLogic* logic, const std::string& logicName,
                     const Describer& describe);
    // Stops hearing every feature (at the end of each scene and of the loop's start).
    void stopHearing();
    void onAnswer(tagHeard* heard, unsigned int id, Object* data);
    void flushEvents();
    // The loop's start: every feature of the host heard while the start-up events are delivered.
    void startLoop();

    FILE* m_pOut;
    String m_strOutFolder;
    std::vector<std::unique_ptr<tagHeard>> m_heard;
    std::vector<std::pair<std::string, unsigned int>> m_pendingEvents; // logic name, event id
    unsigned long long m_ullStartMs;
    unsigned int m_uiCalls;
    unsigned int m_uiAnswers;
    unsigned int m_uiEvents;
    unsigned int m_uiScenesPlayed;
};

} // namespace Tavrel
