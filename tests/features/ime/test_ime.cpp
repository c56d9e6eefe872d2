// The input-method feature: kind 0 sends nothing, the other calls pack as their proxy says, and
// the logic keeps what the keyboard reports, raising its events as the signals say.
#include <gtest/gtest.h>

#include <vector>

#include "features/control/ime/CLogicBaseIME.h"
#include "platform/framework/base/CLog.h"
#include "host/ClientService.h"
#include "tests/features/vr/FeatureFixture.h"

namespace Tavrel {
// Runs keyboard calls from the logic through the proxy and the queue to a recording service, and
// keyboard signals the other way into the logic's state and events. Calls return an id at once,
// but the service sees them only after pump(). Live object counts and the pending count show
// whether a record was made and whether anything was queued.
TAVREL_CLIENT_SERVICE(IME)
}

namespace {

using namespace Tavrel;

// Keeps each call as one entry, with method 0 for show and 1 for hide, the same numbers the proxy
// uses as method ids. A hide has no keyboard type, so its entry holds 0 there.
class CRecordingIME : public ISvcBaseIME {
public:
    void connect() override {}
    void disconnect() override {}
    bool isAvailable() override { return true; }
    unsigned int showKeyboard(EIMEKeyboardType type, unsigned int callerId) override
    {
        calls.push_back({0, static_cast<unsigned int>(type), callerId});
        return 0;
    }
    unsigned int hideKeyboard(unsigned int callerId) override
    {
        calls.push_back({1, 0, callerId});
        return 0;
    }
    struct tagCall {
        unsigned int method;
        unsigned int type;
        unsigned int callerId;
    };
    std::vector<tagCall> calls;
};

class IMETest : public TavrelTest::FeatureFixture<CAbstSvcBaseIME, CClientSvcIME, CLogicBaseIME, CRecordingIME> {
};

TEST_F(IMETest, KindZeroSendsNothingAndReturnsZero)
{
    long objects = Memory::getLiveCount("Object");
    EXPECT_EQ(m_pLogic->showKeyboard(IME_KEYBOARD_NONE), 0u);
    EXPECT_EQ(m_pProxy->imp_showKeyboard(IME_KEYBOARD_NONE, 5), 0u);
    // An empty queue shows that the call stopped before sending; the later look at the service
    // alone could not tell that from a message dropped on the way.
    EXPECT_EQ(queue()->getPendingCount(), 0u);
    EXPECT_EQ(Memory::getLiveCount("Object"), objects);
    pump();
    EXPECT_TRUE(m_service.calls.empty());
}

TEST_F(IMETest, ShowWithoutMemoryForItsRecordSendsNothing)
{
    CLog::setEcho(false);
    CLog::startCapture();
    // The show record is counted under "Object", so failing that name hits the record the call
    // needs. The call must then return 0, write one error line and queue nothing.
    Memory::failAllocation(1, "Object");
    EXPECT_EQ(m_pLogic->showKeyboard(static_cast<EIMEKeyboardType>(2)), 0u);
    Memory::failAllocation(0);
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    CLog::setEcho(true);
    EXPECT_EQ(queue()->getPendingCount(), 0u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, CLog::LEVEL_ERROR);
    pump();
    EXPECT_TRUE(m_service.calls.empty());
}

TEST_F(IMETest, ShowAndHideReachTheServiceWithTheFrameworksCallerValue)
{
    long objects = Memory::getLiveCount("Object");
    unsigned int show = m_pLogic->showKeyboard(static_cast<EIMEKeyboardType>(3));
    EXPECT_EQ(Memory::getLiveCount("Object"), objects + 1); // CData_Inv_showKeyboard, under "Object"
    unsigned int hide = m_pLogic->hideKeyboard();
    EXPECT_EQ(Memory::getLiveCount("Object"), objects + 1); // hideKeyboard has no record
    EXPECT_NE(show, 0u);
    EXPECT_NE(hide, 0u);
    EXPECT_NE(show, hide);
    // The recording stays empty only if the proxy handles both method ids itself and passes
    // neither to the base.
    CBaseService::startRecordingBaseDispatch();
    pump();
    EXPECT_TRUE(CBaseService::stopRecordingBaseDispatch().empty());
    EXPECT_EQ(Memory::getLiveCount("Object"), objects);
    ASSERT_EQ(m_service.calls.size(), 2u);
    EXPECT_EQ(m_service.calls[0].method, 0u);
    EXPECT_EQ(m_service.calls[0].type, 3u);
    // The service gets the same id that the logic's call returned, which lets a caller match a
    // later answer to its request.
    EXPECT_EQ(m_service.calls[0].callerId, show);
    EXPECT_EQ(m_service.calls[1].method, 1u);
    EXPECT_EQ(m_service.calls[1].callerId, hide);
}

TEST_F(IMETest, SignalsRaiseTheirEventsAsTheirRulesSay)
{
    struct tagStep {
        const char* name;
        unsigned int id;
        Object* record;
        std::vector<unsigned int> events;
    };
    // The steps build on each other, so their order matters. Visibility and position raise an
    // event only when they differ from what the logic holds: width 800 to 801 raises 1, while the
    // same rectangle twice raises it once. Texts and function keys raise their event each time,
    // also when equal.
    const tagStep steps[] = {
        {"hidden after construction", 1000, new CData_Sig_keyboardVisibilityChange(false), {}},
        {"shown", 1000, new CData_Sig_keyboardVisibilityChange(true), {0}},
        {"shown again", 1000, new CData_Sig_keyboardVisibilityChange(true), {}},
        {"hidden", 1000, new CData_Sig_keyboardVisibilityChange(false), {0}},
        {"default rectangle", 1001, new CData_Sig_keyboardPositionChange(0, 0, 0, 0), {}},
        {"placed", 1001, new CData_Sig_keyboardPositionChange(0, 400, 800, 240), {1}},
        {"same place", 1001, new CData_Sig_keyboardPositionChange(0, 400, 800, 240), {}},
        {"only wider", 1001, new CData_Sig_keyboardPositionChange(0, 400, 801, 240), {1}},
        {"only higher", 1001, new CData_Sig_keyboardPositionChange(0, 400, 801, 241), {1}},
        {"moved left", 1001, new CData_Sig_keyboardPositionChange(-5, 400, 801, 241), {1}},
        {"text", 1010, new CData_Sig_IMEResultString(L"abc"), {10}},
        {"same text", 1010, new CData_Sig_IMEResultString(L"abc"), {10}},
        {"function key", 1011, new CData_Sig_IMEFunctionKey(4), {11}},
        {"same function key", 1011, new CData_Sig_IMEFunctionKey(4), {11}},
    };
    for (const tagStep& step : steps) {
        SCOPED_TRACE(step.name);
        m_events.clear();
        signal(step.id, step.record);
        pump();
        EXPECT_EQ(m_events.ids, step.events);
        for (Object* sender : m_events.senders) {
            EXPECT_EQ(sender, static_cast<Object*>(CLogicBaseIME::getInstance()));
        }
    }
    // The last values stay readable after the events: the second "hidden" step, the rectangle
    // moved to x -5, the repeated text and key 4.
    EXPECT_FALSE(m_pLogic->isKeyboardVisible());
    EXPECT_TRUE(m_pLogic->getKeyboardRect() == CRectangle(-5, 400, 801, 241));
    EXPECT_EQ(m_pLogic->getResultString(), L"abc");
    EXPECT_EQ(m_pLogic->getFunctionKey(), 4u);
}

TEST_F(IMETest, OnlyTheIMEProxysSignalsAreHandled)
{
    Object other;
    CData_Sig_IMEFunctionKey key(9);
    m_pLogic->onDispatchEvent(&other, 1011, &key);
    m_pLogic->onDispatchEvent(m_pProxy, 1012, &key);
    EXPECT_TRUE(m_events.ids.empty());
    // Still the start value: a record from a foreign sender or under an id the logic does not know
    // must not be stored either.
    EXPECT_EQ(m_pLogic->getFunctionKey(), 0u);
    m_pLogic->onDispatchEvent(m_pProxy, 1011, &key);
    EXPECT_EQ(m_events.ids, std::vector<unsigned int>{11});
}

TEST_F(IMETest, UnknownMethodsGoToTheBase)
{
    CBaseService::startRecordingBaseDispatch();
    // Id 2 is the first one past show (0) and hide (1), so the proxy leaves the result to the
    // base.
    EXPECT_FALSE(m_pProxy->onDispatchServiceMethod(2, 1, NULL));
    EXPECT_EQ(CBaseService::stopRecordingBaseDispatch().size(), 1u);
    // Known ids count as handled, also without an implementation.
    m_pProxy->registerImpService(NULL);
    EXPECT_TRUE(m_pProxy->onDispatchServiceMethod(1, 1, NULL));
    EXPECT_TRUE(m_service.calls.empty());
}

} // namespace
