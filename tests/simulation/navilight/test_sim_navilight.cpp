// The simulated light navigation service behind its proxy: registered, connectable, and silent.
#include <gtest/gtest.h>

#include "features/control/navilight/CAbstSvcBaseNaviLight.h"
#include "tests/simulation/vr/PluginFixture.h"

namespace {

using namespace Tavrel;

class SimNaviLightTest : public TavrelTest::ProxyFixture<CAbstSvcBaseNaviLight> {
};

TEST_F(SimNaviLightTest, EveryRequestIsAcceptedAndNothingComesBack)
{
    CData_NaviWindow window(0, 0, 800, 480);
    EXPECT_EQ(m_pService->requestCurrentArea(3), 0u);
    EXPECT_EQ(m_pService->launchNavi(3), 0u);
    EXPECT_EQ(m_pService->wakeupNavi(3), 0u);
    EXPECT_EQ(m_pService->setDestionation(L"x", 3), 0u);
    EXPECT_EQ(m_pService->setNaviWindow(&window, 3), 0u);
    EXPECT_EQ(m_pService->requestNaviStopRender(3), 0u);
    // The calls above go straight to the service, while these two pass through the proxy's queue.
    // pump() has to run before the answers are checked, because an empty list would prove nothing
    // while the requests were still waiting.
    m_pProxy->imp_launchNavi(0);
    m_pProxy->imp_setNaviWindow(&window, 0);
    pump();
    EXPECT_TRUE(m_answers.answers.empty());
    // Every request above was accepted without a connection; only connect() changes what
    // isAvailable() reports.
    EXPECT_FALSE(m_pService->isAvailable());
    m_pService->connect();
    EXPECT_TRUE(m_pService->isAvailable());
}

} // namespace
