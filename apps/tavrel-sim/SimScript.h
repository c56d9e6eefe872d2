// CSimScript: tavrel-sim's scripted run of the sample feature on the manual clock, printing each
// call, each answer on the proxy and each logic event as one line with its simulated time.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

class CLogicBaseXxx;
class CAbstSvcBaseXxx;

class CSimScript {
public:
    explicit CSimScript(FILE* out);
    ~CSimScript();

    // Runs the script against the started host; false when a feature it drives is missing.
    bool run();

    unsigned int getCallCount() const { return m_uiCalls; }
    unsigned int getAnswerCount() const { return m_uiAnswers; }
    unsigned int getEventCount() const { return m_uiEvents; }
    // Simulated milliseconds since the script started.
    unsigned long long getElapsedMs() const;

private:
    // Hears the proxy: answers, printed with the logic events they caused.
    struct tagAnswerListener : IEventListener {
        CSimScript* owner;
        void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;
    };
    // Hears the logic: its events, printed under the answer that raised them.
    struct tagEventListener : IEventListener {
        CSimScript* owner;
        void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;
    };

    void line(const char* kind, const std::string& text);
    void onAnswer(unsigned int id, Object* data);
    void flushEvents();
    // Moves the simulated clock by ms, running what falls due.
    void wait(unsigned int ms);
    void pump();

    FILE* m_pOut;
    CAbstSvcBaseXxx* m_pProxy; // not owned: the host's
    CLogicBaseXxx* m_pLogic;   // not owned: the host's
    tagAnswerListener m_answers;
    tagEventListener m_events;
    std::vector<unsigned int> m_pendingEvents;
    unsigned long long m_ullStartMs;
    unsigned int m_uiCalls;
    unsigned int m_uiAnswers;
    unsigned int m_uiEvents;
};

} // namespace Tavrel
