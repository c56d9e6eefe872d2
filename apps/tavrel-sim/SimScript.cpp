// tavrel-sim's scripted run: two pairings of funcA (the second shows an earlier answer being
// ignored), and a funcB, each followed through the queue to the simulated service and back.
#include "apps/tavrel-sim/SimScript.h"

#include <cinttypes>

#include "features/control/xxx/CLogicBaseXxx.h"
#include "features/framework/CData_Sig_serviceAvailable.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"

namespace Tavrel {

CSimScript::CSimScript(FILE* out)
    : m_pOut(out), m_pProxy(NULL), m_pLogic(NULL), m_ullStartMs(CTime::getClockMs()), m_uiCalls(0),
      m_uiAnswers(0), m_uiEvents(0)
{
    m_answers.owner = this;
    m_events.owner = this;
}

CSimScript::~CSimScript()
{
    if (m_pProxy != NULL && CAbstSvcBaseXxx::getInstance() == m_pProxy) {
        m_pProxy->removeEventListener(&m_answers);
    }
    if (m_pLogic != NULL && CLogicBaseXxx::getInstance() == m_pLogic) {
        m_pLogic->removeEventListener(&m_events);
    }
}

unsigned long long CSimScript::getElapsedMs() const
{
    return CTime::getClockMs() - m_ullStartMs;
}

void CSimScript::line(const char* kind, const std::string& text)
{
    unsigned long long ms = getElapsedMs();
    fprintf(m_pOut, "[%4" PRIu64 ".%03u s] %-7s %s\n", static_cast<uint64_t>(ms / 1000),
            static_cast<unsigned int>(ms % 1000), kind, text.c_str());
}

void CSimScript::tagAnswerListener::onDispatchEvent(Object*, unsigned int id, Object* data)
{
    owner->onAnswer(id, data);
}

void CSimScript::tagEventListener::onDispatchEvent(Object*, unsigned int id, Object*)
{
    owner->m_pendingEvents.push_back(id);
}

// The app listens after the logic, so the events an answer raised are already pending here.
void CSimScript::onAnswer(unsigned int id, Object* data)
{
    ++m_uiAnswers;
    CBaseData* header = dynamic_cast<CBaseData*>(data);
    unsigned int request = header != NULL ? header->getRequestID() : 0;
    std::string text;
    if (id == EVENT_ID_SERVICE_AVAILABLE) {
        CData_Sig_serviceAvailable* record = dynamic_cast<CData_Sig_serviceAvailable*>(data);
        text = std::string("Xxx availability: ") + (record != NULL && record->m_bAvailable ? "available" : "unavailable");
    } else if (id == 1000) {
        CData_Sig_Xxx_testA* record = dynamic_cast<CData_Sig_Xxx_testA*>(data);
        text = "Xxx signal 1000 (testA) \"" + (record != NULL ? record->m_strText.toUTF8() : std::string()) + "\"";
    } else if (id == 0 || id == 1) {
        text = std::string("Xxx response ") + std::to_string(id) + (id == 0 ? " (funcA)" : " (funcB)") +
               " to request " + std::to_string(request);
        if (id == 0 && request != m_pLogic->getFuncARequestID()) {
            text += ": not the latest funcA, the logic ignores it";
        }
    } else {
        text = "Xxx event " + std::to_string(id);
    }
    line("answer", text);
    flushEvents();
}

void CSimScript::flushEvents()
{
    for (unsigned int id : m_pendingEvents) {
        ++m_uiEvents;
        line("event", "Logic_Xxx raises event " + std::to_string(id));
    }
    m_pendingEvents.clear();
}

void CSimScript::pump()
{
    CMessageQueue::getInstance()->runUntilIdle();
    flushEvents();
}

void CSimScript::wait(unsigned int ms)
{
    CMessageQueue::getInstance()->advance(ms);
    flushEvents();
}

bool CSimScript::run()
{
    m_pProxy = CAbstSvcBaseXxx::getInstance();
    m_pLogic = CLogicBaseXxx::getInstance();
    if (m_pProxy == NULL || m_pLogic == NULL) {
        fprintf(m_pOut, "tavrel-sim: the sample feature Xxx is not up\n");
        return false;
    }
    m_pProxy->addEventListener(&m_answers);
    m_pLogic->addEventListener(&m_events);

    line("loop", "the framework's loop starts: queued start-up events are delivered");
    pump();

    wait(500);
    unsigned int id = m_pLogic->funcA(1, 2);
    ++m_uiCalls;
    line("call", "Logic_Xxx.funcA(1, 2) -> request " + std::to_string(id) + " (kept for its answer)");
    pump();

    wait(500);
    unsigned int first = m_pLogic->funcA(10, 20);
    ++m_uiCalls;
    line("call", "Logic_Xxx.funcA(10, 20) -> request " + std::to_string(first));
    unsigned int second = m_pLogic->funcA(30, 40);
    ++m_uiCalls;
    line("call", "Logic_Xxx.funcA(30, 40) -> request " + std::to_string(second) + " (now the one kept)");
    pump();

    wait(500);
    id = m_pLogic->funcB(CData_Xxx_ParamName(7, L"seven"));
    ++m_uiCalls;
    line("call", "Logic_Xxx.funcB({7, \"seven\"}) -> request " + std::to_string(id));
    pump();

    wait(500);
    m_pProxy->removeEventListener(&m_answers);
    m_pLogic->removeEventListener(&m_events);
    m_pProxy = NULL;
    m_pLogic = NULL;
    return true;
}

} // namespace Tavrel
