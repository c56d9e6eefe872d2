// The simulated settings services behind their proxies: system and vehicle are registered and
// connectable and answer nothing; engineering mode is never created by the adaptor.
#include <gtest/gtest.h>

#include "features/control/engineeringmode/CAbstSvcBaseEngineeringMode.h"
#include "features/control/system/CAbstSvcBaseSystem.h"
#include "features/control/vehicle/CAbstSvcBaseVehicle.h"
#include "tests/simulation/vr/PluginFixture.h"

namespace {

using namespace Tavrel;

template <class Proxy>
class SimSettingsTest : public TavrelTest::ProxyFixture<Proxy> {
};

typedef ::testing::Types<CAbstSvcBaseSystem, CAbstSvcBaseVehicle> SettingProxies;
TYPED_TEST_SUITE(SimSettingsTest, SettingProxies);

TYPED_TEST(SimSettingsTest, EveryMethodIsAcceptedAndNothingComesBack)
{
    auto* service = this->m_pService;
    EXPECT_FALSE(service->isAvailable());
    EXPECT_EQ(service->getSetting(L"sysA", 7), 0u);
    EXPECT_EQ(service->setSetting(L"sysA", L"1", 7), 0u);
    EXPECT_EQ(service->getChildSetting(L"g", L"c", 7), 0u);
    EXPECT_EQ(service->setChildSetting(L"g", L"c", L"v", 7), 0u);
    EXPECT_EQ(service->loadAllSetting(7), 0u);
    // Through the proxy's queue as well.
    EXPECT_NE(this->m_pProxy->imp_loadAllSetting(0), 0u);
    EXPECT_NE(this->m_pProxy->imp_getSetting(L"vehA", 0), 0u);
    this->pump();
    EXPECT_TRUE(this->m_answers.answers.empty());

    service->connect();
    EXPECT_TRUE(service->isAvailable());
    service->disconnect();
    EXPECT_FALSE(service->isAvailable());
}

class SimEngineeringModeTest : public TavrelTest::ProxyFixture<CAbstSvcBaseSystem> {
};

TEST_F(SimEngineeringModeTest, TheAdaptorLeavesTheEngineeringModeProxyWithoutService)
{
    // A proxy made before the adaptor starts still gets no implementation.
    deleteAdaptor();
    CAbstSvcBaseEngineeringMode* proxy = new CAbstSvcBaseEngineeringMode();
    ASSERT_NO_FATAL_FAILURE(startAdaptor());
    EXPECT_EQ(proxy->getImpService(), nullptr);
    EXPECT_EQ(Memory::getLiveCount("CImpSvcEngineeringMode"), 0);
    deleteAdaptor();
    delete proxy;
}

} // namespace
