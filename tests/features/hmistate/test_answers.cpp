// HMI state switches against recording services that the test answers by hand: refusals and
// failed releases, which the simulation never gives, a switch started inside the end of
// another, the state object's own life (createObject, data, shut-down order).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/control/audiocontroller/CLogicBaseAudioController.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "tests/features/hmistate/HMIStateTestSupport.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;
using TavrelTest::HMIStateFixture;
using TavrelTest::lastCaller;

// A data object the HMI hands over with enterState.
struct TestData : public Object {
    TAVREL_DECLARE_ALLOCATOR("HMIStateTestData")
};

class HMIStateAnswerTest : public HMIStateFixture {
protected:
    CAbstSvcBaseAudioController* audio() { return CAbstSvcBaseAudioController::getInstance(); }
    CAbstSvcBaseLayerController* layer() { return CAbstSvcBaseLayerController::getInstance(); }

    // Answers the latest call of each kind; source or result 0/false is a refusal.
    void answerRequestSource(unsigned int source)
    {
        audio()->dispatchMethodResponse(0, lastCaller("requestSource"), new CData_Rsp_requestSource(source));
        pump();
    }
    void answerReleaseSource(unsigned int source)
    {
        audio()->dispatchMethodResponse(1, lastCaller("releaseSource"), new CData_Rsp_releaseSource(source));
        pump();
    }
    void answerRequestLayer(unsigned int id, bool ok)
    {
        layer()->dispatchMethodResponse(0, lastCaller("requestLayer"), new CData_Rsp_requestLayer(id, ok, 0));
        pump();
    }
    void answerReleaseLayer(unsigned int id, bool ok)
    {
        layer()->dispatchMethodResponse(1, lastCaller("releaseLayer"), new CData_Rsp_releaseLayer(id, ok));
        pump();
    }
    // The radio (audio first, then layer 10), entered and settled.
    void enterRadio()
    {
        logic()->enterState(1, NULL);
        pump();
        answerRequestSource(1);
        answerRequestLayer(10, true);
        ASSERT_NE(logic()->findHMIStateByID(1), nullptr);
        ASSERT_EQ(logic()->findHMIStateByID(1)->getStatus(), static_cast<unsigned int>(CDataHMIState::STATUS_ENTERED));
        m_trace.clear();
    }
};

TEST_F(HMIStateAnswerTest, ARefusalFailsTheStateAndTheSwitchEndsWithTwo)
{
    struct tagCase {
        const char* name;
        unsigned int id;
        const char* expected; // the events after the refusal
    };
    const tagCase cases[] = {
        {"audio refused", 1, "11:1 5:1 2"},
        {"layer refused", 5, "14:5 5:5 2"},
        {"layer refused after the audio", 3, "14:3 5:3 2"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        TavrelTest::MemoryScope scope;
        ASSERT_TRUE(startHost(TavrelTest::stateSections(), false));
        for (int attempt = 0; attempt < 2; ++attempt) { // a failed state is deleted; a new one comes next time
            logic()->enterState(c.id, NULL);
            pump();
            m_trace.clear();
            if (c.id == 1) {
                answerRequestSource(0);
            } else {
                answerRequestLayer(c.id == 5 ? 30 : 20, false);
            }
            EXPECT_EQ(m_trace.joined(), c.expected);
            EXPECT_FALSE(logic()->isSwitching());
            EXPECT_EQ(Memory::getLiveCount("CDataHMIState"), 0);
            m_trace.clear();
        }
        stopHost();
    }
}

TEST_F(HMIStateAnswerTest, ARefusedReleaseFailsTheLeavingAndTheSwitchEndsWithTwo)
{
    struct tagCase {
        const char* name;
        bool audioRefused;
        const char* expected; // the events from the refusal on
    };
    const tagCase cases[] = {
        {"audio release refused", true, "17:1 8:1 2"},
        {"layer release refused", false, "20:1 8:1 2"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        TavrelTest::MemoryScope scope;
        ASSERT_TRUE(startHost(TavrelTest::stateSections(), false));
        enterRadio();
        logic()->leaveState(1);
        EXPECT_EQ(m_trace.joined(), "0 6:1 15:1 18:1");
        pump();
        m_trace.clear();
        if (c.audioRefused) {
            answerReleaseSource(0);
        } else {
            answerReleaseLayer(10, false);
        }
        EXPECT_EQ(m_trace.joined(), c.expected);
        EXPECT_FALSE(logic()->isSwitching());
        EXPECT_EQ(Memory::getLiveCount("CDataHMIState"), 0); // dropped, failed or not
        stopHost();
        m_trace.clear();
    }
}

// The entering state fails while the state it interrupts is still leaving: the failed state is
// deleted at once, the switch goes on, and it still ends with 2.
TEST_F(HMIStateAnswerTest, AFailureBehindAPendingActionIsDeletedOnceAndStillCounts)
{
    TavrelTest::MemoryScope scope;
    ASSERT_TRUE(startHost(TavrelTest::stateSections() + "[HMISTATE_RELATION]\nstate_order=1,5\nrow_1=0,4\nrow_2=0,0\n",
                          false));
    enterRadio();
    logic()->enterState(5, NULL); // [leave and keep radio], [enter camera]
    pump();
    answerRequestLayer(30, false);
    EXPECT_EQ(Memory::getLiveCount("CDataHMIState"), 1); // the camera is gone, the radio is leaving
    EXPECT_TRUE(logic()->isSwitching());
    answerReleaseSource(1);
    answerReleaseLayer(10, true);
    EXPECT_EQ(m_trace.results(), std::vector<unsigned int>{2});
    EXPECT_EQ(activeStates(), "1:0");
    stopHost();
}

// A source no longer active when the state releases it (request id 0): released at once.
TEST_F(HMIStateAnswerTest, AReleaseThatSendsNothingIsDoneAtOnce)
{
    TavrelTest::MemoryScope scope;
    ASSERT_TRUE(startHost(TavrelTest::stateSections(), false));
    enterRadio();
    CLogicBaseAudioController::getInstance()->m_uiActiveSource = 0; // the service dropped it unannounced
    logic()->leaveState(1);
    EXPECT_EQ(m_trace.joined(), "0 6:1 15:1 16:1 18:1");
    EXPECT_EQ(logic()->findHMIStateByID(1), nullptr);
    pump();
    answerReleaseLayer(10, true);
    EXPECT_EQ(m_trace.results(), std::vector<unsigned int>{1});
    stopHost();
}

// A step whose request settles at once can end with the HMI-state logic deleting the state
// (a failed enter, a finished drop): the step then touches nothing more (ASan watches).
TEST_F(HMIStateAnswerTest, AStateDeletedInsideItsOwnStepIsLeftAlone)
{
    struct tagCase {
        const char* name;
        bool entering;
        unsigned int id;
        const char* expected; // the events inside the call
    };
    const tagCase cases[] = {
        {"entering, the audio refused at once: no layer request", true, 2, "0 3:2 9:2 11:2 5:2 2"},
        {"leaving, the audio released at once", false, 4, "0 6:4 15:4 16:4 7:4 1"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        TavrelTest::MemoryScope scope;
        ASSERT_TRUE(startHost(TavrelTest::stateSections(), false));
        ISvcBaseAudioController* service = CAbstSvcBaseAudioController::getService();
        if (c.entering) {
            audio()->setService(NULL); // nothing can be sent: the request returns 0
            CLog::startCapture();
            logic()->enterState(c.id, NULL);
            CLog::stopCapture();
            audio()->setService(service);
        } else {
            logic()->enterState(c.id, NULL);
            pump();
            answerRequestSource(c.id);
            m_trace.clear();
            CLogicBaseAudioController::getInstance()->m_uiActiveSource = 0; // the service dropped it
            logic()->leaveState(c.id);
        }
        EXPECT_EQ(m_trace.joined(), c.expected);
        EXPECT_EQ(Memory::getLiveCount("CDataHMIState"), 0);
        pump();
        for (const TavrelTest::tagCall& call : TavrelTest::recordedCalls()) {
            EXPECT_NE(call.method, "requestLayer");
        }
        EXPECT_FALSE(logic()->isSwitching());
        stopHost();
        m_trace.clear();
    }
}

// A state that asks for both at once is entered by whichever answer comes second.
TEST_F(HMIStateAnswerTest, BothAtOnceWaitsForTheSecondAnswerInEitherOrder)
{
    struct tagCase {
        const char* name;
        bool layerFirst;
        const char* first;  // the events of the first answer
        const char* second; // the events of the second
    };
    const tagCase cases[] = {
        {"source first", false, "10:2", "13:2 4:2 1"},
        {"layer first", true, "13:2", "10:2 4:2 1"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        TavrelTest::MemoryScope scope;
        ASSERT_TRUE(startHost(TavrelTest::stateSections(), false));
        logic()->enterState(2, NULL);
        EXPECT_EQ(m_trace.joined(), "0 3:2 9:2 12:2");
        pump();
        for (int step = 0; step < 2; ++step) {
            m_trace.clear();
            if ((step == 0) == c.layerFirst) {
                answerRequestLayer(11, true);
            } else {
                answerRequestSource(2);
            }
            EXPECT_EQ(m_trace.joined(), step == 0 ? c.first : c.second);
            EXPECT_EQ(logic()->isSwitching(), step == 0);
        }
        EXPECT_EQ(activeStates(), "2:2");
        stopHost();
        m_trace.clear();
    }
}

// The service moves sources on its own: a release of another source passes the radio by; its
// source given to another leaves it entered without audio, and its leaving then releases only
// its layer.
TEST_F(HMIStateAnswerTest, SourcesTheServiceMovesReachOnlyTheStateThatHeldThem)
{
    struct tagCase {
        const char* name;
        unsigned int signal; // 1000 another source active, 1001 another source released
        unsigned int audioStatus;
        const char* leaving; // the events of leaveState(1) inside the call
        size_t releases;     // releaseSource calls it sends
    };
    const tagCase cases[] = {
        {"another source released", 1001, CDataHMIState::RESOURCE_HELD, "0 6:1 15:1 18:1", 1},
        {"another source made active", 1000, CDataHMIState::RESOURCE_NONE, "0 6:1 18:1", 0},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        TavrelTest::MemoryScope scope;
        ASSERT_TRUE(startHost(TavrelTest::stateSections(), false));
        enterRadio();
        if (c.signal == 1000) {
            audio()->dispatchSignal(1000, new CData_Sig_activeSourceChange(3));
        } else {
            audio()->dispatchSignal(1001, new CData_SIG_HMIState_releaseSource(2));
        }
        pump();
        CDataHMIState* radio = logic()->findHMIStateByID(1);
        ASSERT_NE(radio, nullptr);
        EXPECT_EQ(radio->getStatus(), static_cast<unsigned int>(CDataHMIState::STATUS_ENTERED));
        EXPECT_EQ(radio->getAudioStatus(), c.audioStatus);
        EXPECT_EQ(m_trace.joined(), "");

        size_t before = TavrelTest::recordedCalls().size();
        logic()->leaveState(1);
        EXPECT_EQ(m_trace.joined(), c.leaving);
        pump(); // the calls reach the recording services
        size_t releases = 0;
        for (size_t i = before; i < TavrelTest::recordedCalls().size(); ++i) {
            releases += TavrelTest::recordedCalls()[i].method == "releaseSource" ? 1 : 0;
        }
        EXPECT_EQ(releases, c.releases);
        if (c.releases != 0) {
            answerReleaseSource(1);
        }
        answerReleaseLayer(10, true);
        EXPECT_EQ(m_trace.results(), std::vector<unsigned int>{1});
        EXPECT_EQ(activeStates(), "");
        stopHost();
        m_trace.clear();
    }
}

// The service gives a state's source to another (event 4), then confirms the release by its
// notice, and again with the next source request: the state takes it once. An audio-only state
// is left by it; one that holds a layer stays entered and leaves with its layer alone.
TEST_F(HMIStateAnswerTest, ADisplacedStateTakesTheServicesReleaseOnce)
{
    struct tagCase {
        const char* name;
        unsigned int id;
        unsigned int source;
        const char* released; // the events of the first release notice
        const char* after;    // the active states after it
        const char* leaving;  // the events of leaveState inside the call, then the layer's answer
    };
    const tagCase cases[] = {
        {"audio only", 4, 4, "16:4 7:4", "4:0", "0 1"},
        {"with a layer", 1, 1, "16:1", "1:2", "0 6:1 18:1 19:1 7:1 1"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        TavrelTest::MemoryScope scope;
        ASSERT_TRUE(startHost(TavrelTest::stateSections(), false));
        if (c.id == 1) {
            enterRadio();
        } else {
            logic()->enterState(c.id, NULL);
            pump();
            answerRequestSource(c.source);
            m_trace.clear();
        }
        audio()->dispatchSignal(1000, new CData_Sig_activeSourceChange(3));
        pump();
        CDataHMIState* state = logic()->findHMIStateByID(c.id);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->getAudioStatus(), static_cast<unsigned int>(CDataHMIState::RESOURCE_NONE));
        EXPECT_EQ(m_trace.joined(), "");

        for (int notice = 0; notice < 2; ++notice) {
            audio()->dispatchSignal(1001, new CData_SIG_HMIState_releaseSource(c.source));
            pump();
            EXPECT_EQ(m_trace.joined(), notice == 0 ? c.released : "") << "notice " << notice;
            m_trace.clear();
            EXPECT_EQ(activeStates(), c.after);
        }
        logic()->leaveState(c.id);
        pump();
        if (c.id == 1) {
            answerReleaseLayer(10, true);
        }
        EXPECT_EQ(m_trace.joined(), c.leaving);
        EXPECT_EQ(activeStates(), "");
        stopHost();
        m_trace.clear();
    }
}

// A grant that arrives after leave() (the state was still waiting for it) is given back at once.
TEST_F(HMIStateAnswerTest, AGrantAfterLeaveIsReleasedAtOnce)
{
    struct tagCase {
        const char* name;
        unsigned int id;
        const char* granted;  // the events of the grant
        const char* released; // the events of the release answer
    };
    const tagCase cases[] = {
        {"audio", 4, "10:4 15:4", "16:4 7:4"},
        {"layer", 5, "13:5 18:5", "19:5 7:5"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        TavrelTest::MemoryScope scope;
        ASSERT_TRUE(startHost(TavrelTest::stateSections(), false));
        CDataHMIState* state = new CDataHMIState(logic()->m_objConfig.getStateByID(c.id));
        state->enter();
        pump();
        state->leave();
        EXPECT_EQ(state->getStatus(), static_cast<unsigned int>(CDataHMIState::STATUS_LEAVING));
        m_trace.clear();
        if (c.id == 4) {
            answerRequestSource(4);
        } else {
            answerRequestLayer(30, true);
        }
        EXPECT_EQ(m_trace.joined(), c.granted);
        m_trace.clear();
        if (c.id == 4) {
            answerReleaseSource(4);
        } else {
            answerReleaseLayer(30, true);
        }
        EXPECT_EQ(m_trace.joined(), c.released);
        EXPECT_EQ(state->getStatus(), static_cast<unsigned int>(CDataHMIState::STATUS_LEFT));
        delete state;
        stopHost();
        m_trace.clear();
    }
}

// While a switch waits for an answer, both calls are ignored, not queued: no event, and the
// switch ends as if they had not been made.
TEST_F(HMIStateAnswerTest, CallsDuringASwitchAreIgnored)
{
    struct tagCase {
        const char* name;
        bool enter;
        unsigned int id;
    };
    const tagCase cases[] = {
        {"leaveState of an active state", false, 1},
        {"enterState of a state that could join", true, 8},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        TavrelTest::MemoryScope scope;
        ASSERT_TRUE(startHost(TavrelTest::stateSections() +
                                  "[HMISTATE_RELATION]\nstate_order=1,5,8\nrow_1=0,2,2\nrow_2=2,0,2\nrow_3=2,2,0\n",
                              false));
        enterRadio();
        logic()->enterState(5, NULL);
        m_trace.clear();
        if (c.enter) {
            logic()->enterState(c.id, NULL);
        } else {
            logic()->leaveState(c.id);
        }
        EXPECT_EQ(m_trace.joined(), "");
        EXPECT_TRUE(logic()->isSwitching());
        pump();
        answerRequestLayer(30, true);
        EXPECT_EQ(m_trace.joined(), "13:5 4:5 1");
        EXPECT_EQ(activeStates(), "1:2,5:2");
        stopHost();
        m_trace.clear();
    }
}

// A listener of event 1 starts the next switch, which waits for an answer: the first switch's
// walk stops there and does not take the second switch's pending leave as done.
TEST_F(HMIStateAnswerTest, ASwitchStartedInsideTheEndOfAnotherRunsAsItsOwn)
{
    struct tagNext : IEventListener {
        void onDispatchEvent(Object*, unsigned int id, Object*) override
        {
            if (id == CLogicBaseHMIState::EVENT_SWITCH_SUCCEEDED && !done) {
                done = true;
                CLogicBaseHMIState::getInstance()->enterState(5, NULL);
            }
        }
        bool done = false;
    };
    TavrelTest::MemoryScope scope;
    // 8 and 9 hold nothing; 5 drops 8, interrupts the radio and joins 9.
    const std::string ini = TavrelTest::stateSections() +
                            "[HMISTATE]\n"
                            "a={id=1, name=radio, audio=1, layer=10, reqorder=1}\n"
                            "b={id=5, name=camera, layer=30}\n"
                            "c={id=8, name=eight}\nd={id=9, name=nine}\n"
                            "[HMISTATE_RELATION]\nstate_order=8,1,9,5\n"
                            "row_1=0,2,2,3\nrow_2=2,0,2,4\nrow_3=2,2,0,2\nrow_4=0,0,0,0\n";
    ASSERT_TRUE(startHost(ini, false));
    logic()->enterState(8, NULL);
    enterRadio();
    tagNext next;
    logic()->addEventListener(&next);
    logic()->enterState(9, NULL); // ends at once; inside its event 1 the camera's switch starts
    logic()->removeEventListener(&next);
    pump();
    EXPECT_TRUE(logic()->isSwitching()); // the radio is still leaving
    EXPECT_EQ(logic()->findHMIStateByID(1)->getStatus(), static_cast<unsigned int>(CDataHMIState::STATUS_LEAVING));
    answerRequestLayer(30, true);
    answerReleaseSource(1);
    EXPECT_TRUE(logic()->isSwitching());
    answerReleaseLayer(10, true);
    EXPECT_EQ(m_trace.results(), (std::vector<unsigned int>{1, 1}));
    EXPECT_EQ(activeStates(), "1:0,9:2,5:2");
    stopHost();
}

TEST_F(HMIStateAnswerTest, EnterStateTakesTheDataOverEvenWhenItIgnoresTheCall)
{
    TavrelTest::MemoryScope scope;
    ASSERT_TRUE(startHost(TavrelTest::stateSections(), false));
    logic()->enterState(1, new TestData()); // kept by the radio
    EXPECT_EQ(Memory::getLiveCount("HMIStateTestData"), 1);
    logic()->enterState(5, new TestData()); // a switch runs
    logic()->enterState(12, new TestData()); // no such state
    logic()->enterState(1, logic()->findHMIStateByID(1) != NULL ? logic()->findHMIStateByID(1)->getData() : NULL);
    EXPECT_EQ(Memory::getLiveCount("HMIStateTestData"), 1);
    pump();
    answerRequestSource(1);
    answerRequestLayer(10, true);
    Object* held = logic()->findHMIStateByID(1)->getData();
    ASSERT_NE(held, nullptr);
    logic()->enterState(1, held);            // busy (entered): the radio's own data stays
    logic()->enterState(5, new TestData()); // checkCanEnter refuses (no relation)
    EXPECT_EQ(Memory::getLiveCount("HMIStateTestData"), 1);
    EXPECT_EQ(logic()->findHMIStateByID(1)->getData(), held);
    logic()->leaveState(1);
    pump();
    answerReleaseSource(1);
    answerReleaseLayer(10, true);
    EXPECT_EQ(Memory::getLiveCount("HMIStateTestData"), 0); // dropped with its state
    stopHost();
}

TEST_F(HMIStateAnswerTest, AStateObjectLivesWithoutItsLogics)
{
    TavrelTest::MemoryScope scope;
    // createObject: nothing configured, nothing listened to, and entering it does no harm.
    CDataHMIState* bare = CDataHMIState::createObject();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getConfig(), nullptr);
    EXPECT_EQ(bare->getType() + bare->getStatus() + bare->getAudioStatus() + bare->getLayerStatus(), 0u);
    EXPECT_EQ(bare->getAudioRequestID() + bare->getAudioReleaseID(), 0u);
    EXPECT_EQ(bare->getData(), nullptr);
    bare->setData(new TestData());
    bare->setData(bare->getData()); // the same object again is kept
    EXPECT_EQ(Memory::getLiveCount("HMIStateTestData"), 1);
    TestData* next = new TestData();
    bare->setData(next); // a new object replaces the old, which is deleted
    EXPECT_EQ(Memory::getLiveCount("HMIStateTestData"), 1);
    EXPECT_EQ(bare->getData(), next);
    bare->enter();
    bare->leave();
    delete bare;
    EXPECT_EQ(Memory::getLiveCount("HMIStateTestData"), 0);

    // A state that outlives the audio and layer logics (the host's shut-down order).
    ASSERT_TRUE(startHost(TavrelTest::stateSections(), false));
    CDataHMIState* orphan = new CDataHMIState(logic()->m_objConfig.getStateByID(1));
    orphan->setData(new TestData());
    EXPECT_TRUE(CLogicBaseAudioController::getInstance()->hasEventListener(orphan));
    stopHost();
    EXPECT_EQ(CLogicBaseAudioController::getInstance(), nullptr);
    delete orphan;
    EXPECT_EQ(Memory::getLiveCount("HMIStateTestData"), 0);
}

} // namespace
