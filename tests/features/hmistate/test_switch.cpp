// HMI state switches on the real queue with the simulation plug-in loaded by the host: the
// relation matrix, the order of a switch's events, a source already active, a layer that is
// not configured, the mode loop and the last modes.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "features/control/audiocontroller/CLogicBaseAudioController.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/config/CINIHelper.h"
#include "platform/framework/config/CSXMLElement.h"
#include "platform/framework/config/CSXMLParser.h"
#include "platform/framework/service/CMessageQueue.h"
#include "tests/features/hmistate/HMIStateTestSupport.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;
using TavrelTest::HMIStateFixture;

class HMIStateSwitchTest : public HMIStateFixture {
protected:
    // "e3" enters state 3, "l3" leaves it, "n" the mode loop, "r" the last mode; the queue is
    // pumped after each step.
    void run(const std::vector<std::string>& steps)
    {
        for (const std::string& step : steps) {
            unsigned int id = step.size() > 1 ? static_cast<unsigned int>(std::stoul(step.substr(1))) : 0;
            if (step[0] == 'e') {
                logic()->enterState(id, NULL);
            } else if (step[0] == 'l') {
                logic()->leaveState(id);
            } else if (step[0] == 'n') {
                logic()->swtichToNextLoopMode();
            } else if (step[0] == 'r') {
                logic()->restoreLastMode();
            }
            pump();
            EXPECT_FALSE(logic()->isSwitching()) << "after " << step;
        }
    }
};

TEST_F(HMIStateSwitchTest, RelationMatrix)
{
    struct tagCase {
        const char* name;
        const char* relations;
        std::vector<std::string> steps;
        const char* active;                // "id:status" oldest first after the steps
        std::vector<unsigned int> results; // the switch results in order
        long states;                       // live CDataHMIState objects after the steps
    };
    const tagCase cases[] = {
        {"without relations a second state cannot enter", "", {"e1", "e2"}, "1:2", {1}, 1},
        {"4: the first leaves, is kept, and comes back", "state_order=1,2\nrow_1=0,4\nrow_2=0,0\n",
         {"e1", "e2", "l2"}, "1:2", {1, 1, 1}, 1},
        {"4: both kept while the second is active", "state_order=1,2\nrow_1=0,4\nrow_2=0,0\n", {"e1", "e2"},
         "1:0,2:2", {1, 1}, 2},
        {"3: the first is dropped", "state_order=1,2\nrow_1=0,3\nrow_2=0,0\n", {"e1", "e2"}, "2:2", {1, 1}, 1},
        {"2: both active", "state_order=1,2\nrow_1=0,2\nrow_2=2,0\n", {"e1", "e2"}, "1:2,2:2", {1, 1}, 2},
        {"leaving one of two together re-enters nobody", "state_order=1,2\nrow_1=0,2\nrow_2=2,0\n",
         {"e1", "e2", "l1"}, "2:2", {1, 1, 1}, 1},
        {"the interrupted of the interrupted stays left", "state_order=1,2,3\nrow_1=0,4,2\nrow_2=0,0,4\nrow_3=0,0,0\n",
         {"e1", "e2", "e3"}, "1:0,2:0,3:2", {1, 1, 1}, 3},
        {"leaving the last brings back only the one it interrupted",
         "state_order=1,2,3\nrow_1=0,4,2\nrow_2=0,0,4\nrow_3=0,0,0\n", {"e1", "e2", "e3", "l3"}, "1:0,2:2",
         {1, 1, 1, 1}, 2},
        {"dropping a kept state ends at once", "state_order=1,2,3\nrow_1=0,4,3\nrow_2=0,0,2\nrow_3=0,0,0\n",
         {"e1", "e2", "e3"}, "2:2,3:2", {1, 1, 1}, 2},
        {"leaving a kept state ends at once", "state_order=1,2\nrow_1=0,4\nrow_2=0,0\n", {"e1", "e2", "l1"}, "2:2",
         {1, 1, 1}, 1},
        {"conflict management off: nobody leaves",
         "enable_conflict_management=false\nstate_order=1,2\nrow_1=0,4\nrow_2=0,0\n", {"e1", "e2", "l2"}, "1:2",
         {1, 1, 1}, 1},
        {"a state that cannot enter starts no switch", "state_order=1,2\nrow_1=0,2\nrow_2=0,0\n", {"e2", "e1"},
         "2:2", {1}, 1},
        {"1: the second may not enter", "state_order=1,2\nrow_1=0,1\nrow_2=2,0\n", {"e1", "e2"}, "1:2", {1}, 1},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            TavrelTest::MemoryScope scope;
            ASSERT_TRUE(startHost(TavrelTest::stateSections() + "[HMISTATE_RELATION]\n" + c.relations));
            run(c.steps);
            EXPECT_EQ(activeStates(), c.active);
            EXPECT_EQ(m_trace.results(), c.results);
            unsigned int begun = 0;
            for (const std::string& event : m_trace.events) {
                begun += event == "0" ? 1 : 0;
            }
            EXPECT_EQ(begun, c.results.size()); // every switch that began ended
            EXPECT_EQ(Memory::getLiveCount("CDataHMIState"), c.states);
            stopHost();
        }
        m_trace.clear();
    }
}

// Each type and request order: the events of one state entering from idle and leaving again,
// inside the calls and after the answers come back through the queue.
TEST_F(HMIStateSwitchTest, OrderOfTheEventsOfOneSwitch)
{
    struct tagCase {
        const char* name;
        unsigned int id;
        const char* inCall;  // raised inside enterState
        const char* answers; // raised by the answers
        const char* leaving; // raised inside leaveState
    };
    const tagCase cases[] = {
        {"audio first", 1, "0 3:1 9:1", "10:1 12:1 13:1 4:1 1", "0 6:1 15:1 18:1"},
        {"both at once", 2, "0 3:2 9:2 12:2", "10:2 13:2 4:2 1", "0 6:2 15:2 18:2"},
        {"layer first", 3, "0 3:3 12:3", "13:3 9:3 10:3 4:3 1", "0 6:3 15:3 18:3"},
        {"audio only", 4, "0 3:4 9:4", "10:4 4:4 1", "0 6:4 15:4"},
        {"layer only", 5, "0 3:5 12:5", "13:5 4:5 1", "0 6:5 18:5"},
        {"nothing held", 8, "0 3:8 4:8 1", "", "0 6:8 7:8 1"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        TavrelTest::MemoryScope scope;
        ASSERT_TRUE(startHost(TavrelTest::stateSections()));
        logic()->enterState(c.id, NULL);
        EXPECT_EQ(m_trace.joined(), c.inCall);
        m_trace.clear();
        pump();
        EXPECT_EQ(m_trace.joined(), c.answers);
        m_trace.clear();
        logic()->leaveState(c.id);
        EXPECT_EQ(m_trace.joined(), c.leaving);
        pump();
        EXPECT_EQ(m_trace.results(), std::vector<unsigned int>{1});
        EXPECT_EQ(activeStates(), "");
        // The service confirms a release by its answer and again by a notice: the state
        // reports leaving once.
        const std::string trace = " " + m_trace.joined() + " ";
        const std::string left = " 7:" + std::to_string(c.id) + " ";
        size_t first = trace.find(left);
        EXPECT_NE(first, std::string::npos) << trace;
        EXPECT_EQ(trace.find(left, first + 1), std::string::npos) << trace;
        stopHost();
        m_trace.clear();
    }
}

TEST_F(HMIStateSwitchTest, AStateWhoseSourceIsAlreadyActiveEntersAtOnce)
{
    TavrelTest::MemoryScope scope;
    // The traffic announcement plays on the radio's own source, together with the radio.
    ASSERT_TRUE(startHost(TavrelTest::stateSections() +
                          "[HMISTATE_RELATION]\nstate_order=1,7\nrow_1=0,2\nrow_2=2,0\n"));
    logic()->enterState(1, NULL);
    pump();
    ASSERT_EQ(CLogicBaseAudioController::getInstance()->m_uiActiveSource, 1u);
    m_trace.clear();

    unsigned int pending = CMessageQueue::getInstance()->getPendingCount();
    logic()->enterState(7, NULL);
    EXPECT_EQ(m_trace.joined(), "0 3:7 9:7 10:7 4:7 1"); // inside the call: nothing was sent
    EXPECT_EQ(CMessageQueue::getInstance()->getPendingCount(), pending);
    EXPECT_EQ(logic()->findHMIStateByID(7)->getAudioRequestID(), 0u);
    pump();
    EXPECT_EQ(activeStates(), "1:2,7:2");

    // Leaving it releases the radio's source: the radio hears it and drops its audio.
    m_trace.clear();
    logic()->leaveState(7);
    pump();
    EXPECT_EQ(m_trace.results(), std::vector<unsigned int>{1});
    EXPECT_EQ(activeStates(), "1:2");
    stopHost();
}

// Two audio-only states allowed together: the one entering takes the source, and the service's
// release notice then leaves the other, which stays among the active states and can come back.
TEST_F(HMIStateSwitchTest, ASourceGivenToAnotherLeavesTheAudioOnlyStateThatHeldIt)
{
    TavrelTest::MemoryScope scope;
    ASSERT_TRUE(startHost(TavrelTest::stateSections() +
                          "[HMISTATE_RELATION]\nstate_order=4,7\nrow_1=0,2\nrow_2=2,0\n"));
    run({"e4"});
    m_trace.clear();
    run({"e7"});
    EXPECT_EQ(m_trace.joined(), "0 3:7 9:7 10:7 4:7 1 16:4 7:4");
    EXPECT_EQ(activeStates(), "4:0,7:2");
    m_trace.clear();
    run({"e4"});
    EXPECT_EQ(m_trace.joined(), "0 3:4 9:4 10:4 4:4 1 16:7 7:7");
    EXPECT_EQ(activeStates(), "7:0,4:2");
    stopHost();
}

TEST_F(HMIStateSwitchTest, ALayerThatIsNotConfiguredEndsTheSwitchWithTwo)
{
    TavrelTest::MemoryScope scope;
    ASSERT_TRUE(startHost(TavrelTest::stateSections()));
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        logic()->enterState(6, NULL);
        EXPECT_EQ(m_trace.joined(), "0 3:6 12:6 14:6 5:6 2"); // at once: the layer call returned false
        EXPECT_FALSE(logic()->isSwitching());
        EXPECT_EQ(Memory::getLiveCount("CDataHMIState"), 0); // the failed state is deleted
        m_trace.clear();
    }
    // The next switch runs as usual.
    logic()->enterState(5, NULL);
    pump();
    EXPECT_EQ(m_trace.results(), std::vector<unsigned int>{1});
    stopHost();
}

TEST_F(HMIStateSwitchTest, ModeLoopEntersTheSuccessorOrTheDefault)
{
    TavrelTest::MemoryScope scope;
    ASSERT_TRUE(startHost(TavrelTest::stateSections() +
                          "[HMISTATE_RELATION]\nstate_order=1,2,5\nrow_1=0,3,2\nrow_2=3,0,2\nrow_3=2,2,0\n"
                          "[HMISTATE_MODELOOP]\ndefault=2\nloop_pair={radio=media, media=radio}\n"));
    run({"n"});
    EXPECT_EQ(activeStates(), "2:2"); // nothing active: the default
    run({"n"});
    EXPECT_EQ(activeStates(), "1:2");
    run({"e5", "n"}); // the camera (newest) has no successor: the radio's is taken
    EXPECT_EQ(activeStates(), "5:2,2:2");
    EXPECT_EQ(m_trace.results(), (std::vector<unsigned int>{1, 1, 1, 1}));
    stopHost();
}

TEST_F(HMIStateSwitchTest, LastModesAreKeptAcrossRunsAndRestored)
{
    TavrelTest::MemoryScope scope;
    const std::string ini = TavrelTest::stateSections() +
                            "[HMISTATE_RELATION]\nstate_order=1,2,5\nrow_1=0,3,2\nrow_2=3,0,2\nrow_3=2,2,0\n"
                            "[HMISTATE_LASTMODE]\ndefault=radio\nlast_mode_max_count=3\n";
    ASSERT_TRUE(startHost(ini));
    run({"e2", "e1", "e5", "e2"}); // the camera is no last mode
    EXPECT_EQ(logic()->m_aryLastMode.getCount(), 2u);
    EXPECT_EQ(logic()->m_aryLastMode.getItem(0), 1u);
    EXPECT_EQ(logic()->m_aryLastMode.getItem(1), 2u);

    // saveLogicData into an element that already has the list reuses its child.
    CSXMLParser data;
    CSXMLElement* root = data.createRootNode(L"Logic_HMIState");
    logic()->saveLogicData(root);
    logic()->saveLogicData(root);
    ASSERT_EQ(root->getChildCount(), 1u);
    ASSERT_NE(root->getSingleChild(L"LastModeList"), nullptr);
    EXPECT_EQ(root->getSingleChild(L"LastModeList")->getAttributeString(L"value"), String(L"1,2"));
    stopHost();

    // A fresh logic reads it back.
    CLogicBaseHMIState* fresh = CLogicBaseHMIState::createObject();
    fresh->loadLogicData(root);
    ASSERT_EQ(fresh->m_aryLastMode.getCount(), 2u);
    EXPECT_EQ(fresh->m_aryLastMode.getItem(1), 2u);
    delete fresh;

    // The host saved it at shut-down and loads it at start-up; the newest comes back.
    ASSERT_TRUE(startHost(ini));
    EXPECT_EQ(logic()->m_aryLastMode.getCount(), 2u);
    run({"r"});
    EXPECT_EQ(activeStates(), "2:2");
    stopHost();
}

TEST_F(HMIStateSwitchTest, TheLastModeListKeepsItsMaximum)
{
    struct tagCase {
        const char* name;
        const char* saved; // the list in the data, "" for none
        std::vector<std::string> steps;
        const char* expected;
    };
    const tagCase cases[] = {
        {"newest last, oldest dropped", "", {"e3", "e5", "e3", "e7"}, "3,7"},
        {"a longer saved list shrinks one per store", "1,2,3,4", {"e3"}, "2,4,3"},
        {"a state that is no last mode stores nothing", "1,2", {"e9"}, "1,2"},
    };
    // States of type 0 enter at once; every pair drops the one before.
    const std::string ini = "[HMISTATE]\n"
                            "a={id=3, name=three, lastmode=true}\nb={id=5, name=five, lastmode=true}\n"
                            "c={id=7, name=seven, lastmode=true}\nd={id=9, name=nine}\n"
                            "[HMISTATE_RELATION]\nstate_order=3,5,7,9\n"
                            "row_1=0,3,3,3\nrow_2=3,0,3,3\nrow_3=3,3,0,3\nrow_4=3,3,3,0\n"
                            "[HMISTATE_LASTMODE]\nlast_mode_max_count=2\n";
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        TavrelTest::MemoryScope scope;
        std::string file = m_out + "/state/Logic_HMIState.xml";
        std::string command = "mkdir -p '" + m_out + "/state' && rm -f '" + file + "'";
        ASSERT_EQ(system(command.c_str()), 0);
        if (c.saved[0] != '\0') {
            std::ofstream(file) << "<Logic_HMIState><LastModeList value=\"" << c.saved << "\"/></Logic_HMIState>";
        }
        ASSERT_TRUE(startHost(ini, false));
        run(c.steps);
        String text;
        CINIHelper::saveUIntValue(logic()->m_aryLastMode, text, L',');
        EXPECT_EQ(text.toUTF8(), c.expected);
        stopHost();
        m_trace.clear();
    }
}

TEST_F(HMIStateSwitchTest, AnUnconfiguredIdIsLoggedAndChangesNothing)
{
    TavrelTest::MemoryScope scope;
    ASSERT_TRUE(startHost(TavrelTest::stateSections()));
    CLog::startCapture();
    logic()->enterState(12, NULL);
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].tag, L"Tavrel");
    EXPECT_EQ(lines[0].text, L"CLogicBaseHMIState::enterState, invalid state id <12>.");
    EXPECT_TRUE(m_trace.events.empty());
    EXPECT_EQ(activeStates(), "");
    stopHost();
}

} // namespace

namespace {

using namespace Tavrel;

// The service's availability asks for the power mode; a changed mode raises 30, the same mode
// nothing; the shutdown signal raises 40.
TEST_F(HMIStateSwitchTest, PowerModeAndShutdown)
{
    TavrelTest::MemoryScope scope;
    ASSERT_TRUE(startHost(TavrelTest::stateSections()));
    EXPECT_EQ(static_cast<unsigned int>(logic()->getPowerMode()), 3u); // answered at start-up
    EXPECT_NE(logic()->requestPowerMode(static_cast<EHMIStatePowerMode>(5), L"ignition off"), 0u);
    pump();
    logic()->requestPowerMode(static_cast<EHMIStatePowerMode>(5), L"again");
    pump();
    EXPECT_EQ(m_trace.joined(), "30");
    EXPECT_EQ(static_cast<unsigned int>(logic()->getPowerMode()), 5u);
    CAbstSvcBaseHMIState::getInstance()->dispatchSignal(1010, new CBaseData());
    pump();
    EXPECT_EQ(m_trace.joined(), "30 40");
    stopHost();
}

} // namespace

TEST_F(HMIStateSwitchTest, ADroppedStateReportsItsReleaseAndItsLeavingOnce)
{
    TavrelTest::MemoryScope scope;
    // The media drops the radio (relation 3); the service confirms the radio's release by its
    // answer and again by a notice, and sends another notice when the media asks for its source.
    ASSERT_TRUE(startHost(TavrelTest::stateSections() +
                          "[HMISTATE_RELATION]\nstate_order=1,2\nrow_1=0,3\nrow_2=3,0\n"));
    logic()->enterState(1, NULL);
    pump();
    m_trace.clear();
    logic()->enterState(2, NULL);
    pump();
    EXPECT_EQ(m_trace.results(), std::vector<unsigned int>{1});
    EXPECT_EQ(activeStates(), "2:2");
    const std::string trace = " " + m_trace.joined() + " ";
    for (const char* token : {" 16:1 ", " 7:1 "}) {
        size_t first = trace.find(token);
        EXPECT_NE(first, std::string::npos) << token << " in" << trace;
        EXPECT_EQ(trace.find(token, first + 1), std::string::npos) << token << " twice in" << trace;
    }
    stopHost();
}
