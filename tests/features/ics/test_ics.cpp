// The ICS feature: the logic keeps and announces every hard key of its proxy; the proxy has no
// methods and hands every invocation to the base.
#include <gtest/gtest.h>

#include <vector>

#include "features/control/ics/CLogicBaseICS.h"
#include "host/ClientService.h"
#include "tests/features/vr/FeatureFixture.h"

namespace Tavrel {
// Feeds hard keys, invocations and an availability record to the ICS proxy and checks what the
// logic holds and which events reach the listener. All of these are queued first and take effect
// when pump() runs, so the tests queue, pump and then assert. The sender and id rules are tested
// by calling the logic's handler directly.
TAVREL_CLIENT_SERVICE(ICS)
}

namespace {

using namespace Tavrel;

class CStubICS : public ISvcBaseICS {
public:
    void connect() override {}
    void disconnect() override {}
    bool isAvailable() override { return true; }
};

class ICSTest : public TavrelTest::FeatureFixture<CAbstSvcBaseICS, CClientSvcICS, CLogicBaseICS, CStubICS> {
};

TEST_F(ICSTest, EveryHardKeyIsKeptAndRaisesEventZero)
{
    EXPECT_EQ(m_pLogic->getKeyCode(), 0u);
    EXPECT_EQ(m_pLogic->getKeyStatus(), 0);
    struct tagKey {
        unsigned int code;
        int status;
    };
    // The repeated pair shows that equal keys are not filtered out. The last pair equals the start
    // values, so the getters read after the pump must have gone back to 0 from 0xFFFFFFF0 and -2.
    const tagKey keys[] = {{0x21, 1}, {0x21, 1}, {0xFFFFFFF0u, -2}, {0, 0}};
    for (const tagKey& key : keys) {
        signal(1000, new CData_Sig_hardKey(key.code, key.status));
    }
    pump();
    EXPECT_EQ(m_events.ids, (std::vector<unsigned int>{0, 0, 0, 0})); // identical keys raise twice
    EXPECT_EQ(m_pLogic->getKeyCode(), 0u);
    EXPECT_EQ(m_pLogic->getKeyStatus(), 0);

    // Each event shows the key it announces.
    struct tagSeen : IEventListener {
        void onDispatchEvent(Object*, unsigned int, Object*) override
        {
            CLogicBaseICS* logic = CLogicBaseICS::getInstance();
            seen.push_back({logic->getKeyCode(), logic->getKeyStatus()});
        }
        std::vector<std::pair<unsigned int, int>> seen;
    } seen;
    // Both keys are queued before the pump, yet the first event must still show the first key and
    // not {7, 3}.
    m_pLogic->addEventListener(&seen);
    signal(1000, new CData_Sig_hardKey(0xFFFFFFF0u, -2));
    signal(1000, new CData_Sig_hardKey(7, 3));
    pump();
    // The listener is a local of this test, so the logic must let go of it before it is destroyed.
    m_pLogic->removeEventListener(&seen);
    EXPECT_EQ(seen.seen, (std::vector<std::pair<unsigned int, int>>{{0xFFFFFFF0u, -2}, {7u, 3}}));
}

TEST_F(ICSTest, OnlyTheICSProxysHardKeyIsHandled)
{
    Object other;
    CData_Sig_hardKey key(5, 1);
    struct tagCase {
        const char* name;
        Object* sender;
        unsigned int id;
        size_t events;
    };
    // Each rejected case differs from the accepted one, the proxy with id 1000, in the sender or
    // the id alone.
    const tagCase cases[] = {
        {"hard key from another sender", &other, 1000, 0},
        {"hard key without a sender", NULL, 1000, 0},
        {"another id from the proxy", m_pProxy, 1001, 0},
        {"hard key from the proxy", m_pProxy, 1000, 1},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_events.clear();
        m_pLogic->onDispatchEvent(c.sender, c.id, &key);
        EXPECT_EQ(m_events.ids.size(), c.events);
    }
}

TEST_F(ICSTest, EveryInvocationGoesToTheBase)
{
    CBaseService::startRecordingBaseDispatch();
    // The id returned here is the caller id under which the base sees the call once the queue has
    // run.
    unsigned int id = m_pProxy->invoke(0, NULL);
    pump();
    EXPECT_FALSE(m_pProxy->onDispatchServiceMethod(7, 3, NULL));
    std::vector<CBaseService::tagBaseDispatch> base = CBaseService::stopRecordingBaseDispatch();
    ASSERT_EQ(base.size(), 2u);
    EXPECT_EQ(base[0].methodId, 0u);
    EXPECT_EQ(base[0].callerId, id);
    EXPECT_EQ(base[1].methodId, 7u);
    EXPECT_EQ(base[1].callerId, 3u);
}

TEST_F(ICSTest, ReadinessFollowsTheReportedAvailability)
{
    EXPECT_FALSE(m_pLogic->isReady());
    queue()->postServiceAvailable(m_pProxy, new CData_Sig_serviceAvailable(true));
    pump();
    EXPECT_TRUE(m_pLogic->isReady());
    EXPECT_TRUE(m_events.ids.empty());
}

} // namespace
