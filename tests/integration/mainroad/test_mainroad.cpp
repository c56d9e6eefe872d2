// The main road for real, on tavrel-sim's own configuration: an HMI state switch asks the audio
// controller for a source through its proxy, the framework's queue and the simulated service
// (the plug-in loaded by the host), the answers come back as the logics' events, and every
// switch ends with event 1 or 2; the last modes outlive the run in the host's state folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "features/control/audiocontroller/CLogicBaseAudioController.h"
#include "features/control/hmistate/CLogicBaseHMIState.h"
#include "features/control/layercontroller/CLogicBaseLayerController.h"
#include "tests/support/HostFixture.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;

// One line per answer on the audio proxy, followed by the logic events it raised (the answer
// listener sits behind the logics, so their events are pending when it hears the answer).
class RoadTrace {
public:
    void start()
    {
        CAbstSvcBaseAudioController::getInstance()->addEventListener(&m_answers);
        CLogicBaseAudioController::getInstance()->addEventListener(&m_audio);
        CLogicBaseHMIState::getInstance()->addEventListener(&m_states);
    }
    void stop()
    {
        CAbstSvcBaseAudioController::getInstance()->removeEventListener(&m_answers);
        CLogicBaseAudioController::getInstance()->removeEventListener(&m_audio);
        CLogicBaseHMIState::getInstance()->removeEventListener(&m_states);
    }
    // The events raised inside a call, which no answer precedes.
    void flush()
    {
        lines.insert(lines.end(), m_pending.begin(), m_pending.end());
        m_pending.clear();
    }
    std::vector<std::string> take()
    {
        flush();
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }

    std::vector<std::string> lines;

private:
    struct tagAnswers : IEventListener {
        explicit tagAnswers(RoadTrace* trace) : owner(trace) {}
        RoadTrace* owner;
        void onDispatchEvent(Object*, unsigned int id, Object* data) override
        {
            CBaseData* header = dynamic_cast<CBaseData*>(data);
            std::string text = (id < 1000 ? "response " : "signal ") + std::to_string(id);
            if (CData_Rsp_requestSource* rsp = dynamic_cast<CData_Rsp_requestSource*>(data)) {
                text += " source " + std::to_string(rsp->m_uiSource) + " request " + std::to_string(header->getRequestID());
            } else if (CData_SIG_HMIState_releaseSource* rel = dynamic_cast<CData_SIG_HMIState_releaseSource*>(data)) {
                text += " source " + std::to_string(rel->m_uiSource);
            } else if (CData_Sig_activeSourceChange* act = dynamic_cast<CData_Sig_activeSourceChange*>(data)) {
                text += " source " + std::to_string(act->m_uiSource);
            }
            owner->lines.push_back(text);
            owner->flush();
        }
    };
    struct tagEvents : IEventListener {
        tagEvents(RoadTrace* trace, const char* text) : owner(trace), prefix(text) {}
        RoadTrace* owner;
        const char* prefix;
        void onDispatchEvent(Object*, unsigned int id, Object* data) override
        {
            CDataHMIState* state = dynamic_cast<CDataHMIState*>(data);
            owner->m_pending.push_back(std::string(prefix) + std::to_string(id) +
                                       (state != NULL ? ":" + state->getConfig()->m_strName.toUTF8() : ""));
        }
    };

    tagAnswers m_answers{this};
    tagEvents m_audio{this, "audio "};
    tagEvents m_states{this, "hmi "};
    std::vector<std::string> m_pending;
};

class MainRoadTest : public TavrelTest::HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        useShippedConfig();
    }
    unsigned int id(const wchar_t* name) { return CLogicBaseHMIState::getInstance()->m_objConfig.getStateIDByName(name); }
};

TEST_F(MainRoadTest, TheRoadOfOneRequest)
{
    TavrelTest::MemoryScope scope;
    CHost host;
    ASSERT_TRUE(host.startUp(m_settings));
    pump();
    CLogicBaseHMIState* hmi = CLogicBaseHMIState::getInstance();
    CLogicBaseAudioController* audio = CLogicBaseAudioController::getInstance();
    ASSERT_NE(hmi, nullptr);
    ASSERT_NE(audio, nullptr);
    RoadTrace trace;
    trace.start();

    // 1: the switch starts and the state asks for its source; the audio logic keeps the id.
    hmi->enterState(id(L"radio"), NULL);
    unsigned int request = audio->m_uiRequestSourceID;
    EXPECT_NE(request, 0u);
    EXPECT_EQ(hmi->findHMIStateByID(id(L"radio")), nullptr); // not active before it has entered
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"hmi 0", "hmi 3:radio", "hmi 9:radio"}));
    // 2-6: nothing is dispatched inside the call; then the service answers, the audio logic
    // raises 4 before 0, the state reports, and the switch ends before the active-source signal.
    pump();
    std::string rsp = "response 0 source 1 request " + std::to_string(request);
    EXPECT_EQ(trace.take(), (std::vector<std::string>{rsp, "audio 4", "audio 0", "hmi 10:radio", "hmi 4:radio", "hmi 1",
                                                      "signal 1000 source 1"}));

    // A second source: the previous one is released first, and the service's own release
    // notice follows the response.
    hmi->enterState(id(L"media"), NULL);
    pump();
    std::vector<std::string> lines = trace.take();
    std::vector<std::string> answers;
    for (const std::string& line : lines) {
        if (line.compare(0, 9, "response ") == 0 || line.compare(0, 7, "signal ") == 0) {
            answers.push_back(line.substr(0, line.find(" request")));
        }
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"response 1 source 1", "signal 1001 source 1", "response 0 source 2",
                                                 "signal 1001 source 1", "signal 1000 source 2"}));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("hmi 1")), 1);
    EXPECT_EQ(audio->m_uiActiveSource, 2u);
    EXPECT_EQ(hmi->findHMIStateByID(id(L"radio")), nullptr); // dropped
    trace.stop();
    host.shutDown();
}

// tavrel-sim's sequence of switches: each ends; the last modes go to the state folder at
// shut-down and bring the newest back at the next start.
TEST_F(MainRoadTest, EverySwitchEndsAndTheLastModeOutlivesTheRun)
{
    struct tagResults : IEventListener {
        void onDispatchEvent(Object*, unsigned int id, Object*) override
        {
            if (id == 1 || id == 2) {
                results.push_back(id);
            }
        }
        std::vector<unsigned int> results;
    };
    TavrelTest::MemoryScope scope;
    {
        CHost host;
        ASSERT_TRUE(host.startUp(m_settings));
        pump();
        CLogicBaseHMIState* hmi = CLogicBaseHMIState::getInstance();
        tagResults results;
        hmi->addEventListener(&results);
        struct tagStep {
            bool enter;
            const wchar_t* state;
        };
        const tagStep steps[] = {{true, L"radio"},  {true, L"media"},   {true, L"camera"}, {false, L"camera"},
                                 {true, L"phone"},  {true, L"prompt"},  {false, L"phone"}, {true, L"prompt"},
                                 {false, L"prompt"}, {true, L"aroundview"}};
        for (const tagStep& step : steps) {
            if (step.enter) {
                hmi->enterState(id(step.state), NULL);
            } else {
                hmi->leaveState(id(step.state));
            }
            pump();
            EXPECT_FALSE(hmi->isSwitching());
        }
        hmi->swtichToNextLoopMode();
        pump();
        // The prompt during the call is refused before any switch; the around view fails.
        EXPECT_EQ(results.results, (std::vector<unsigned int>{1, 1, 1, 1, 1, 1, 1, 1, 2, 1}));
        ASSERT_EQ(hmi->m_aryActiveState.getCount(), 1u);
        EXPECT_EQ(hmi->m_aryActiveState.getItem(0)->getID(), id(L"radio"));
        hmi->removeEventListener(&results);
        host.shutDown();
    }
    std::ifstream in(m_out + "/state/Logic_HMIState.xml");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("<LastModeList value=\"2,1\"/>"), std::string::npos) << text.str();

    CHost host;
    ASSERT_TRUE(host.startUp(m_settings));
    pump();
    CLogicBaseHMIState::getInstance()->restoreLastMode();
    pump();
    ASSERT_EQ(CLogicBaseHMIState::getInstance()->m_aryActiveState.getCount(), 1u);
    EXPECT_EQ(CLogicBaseHMIState::getInstance()->m_aryActiveState.getItem(0)->getID(), id(L"radio"));
    host.shutDown();
}

} // namespace
