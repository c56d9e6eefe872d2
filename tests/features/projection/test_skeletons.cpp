// GAL and CarLife: frames without methods. Every id goes to the base, the logic listens only
// when the base initialises, and nothing it hears changes anything.
#include <gtest/gtest.h>

#include "features/connect/carlife/CLogicBaseCarLife.h"
#include "features/connect/gal/CLogicBaseGAL.h"
#include "features/framework/CData_Sig_serviceAvailable.h"
#include "tests/features/vr/FeatureFixture.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;

// Takes a proxy and logic pair through a whole life and shows that it handles nothing of its own.
// Creating the proxy sets the static instance and deleting it clears the instance again, so one
// pair must be gone before the next check of the same type. The logic is first made to fail its
// initialisation and then initialised properly, after which two signals must pass without an
// event.
template <class Proxy, class Iface, class Logic>
void checkSkeleton(const wchar_t* svcName, const wchar_t* logicName)
{
    // Declared first and so destroyed last, after both objects have been deleted.
    TavrelTest::MemoryScope scope;
    EXPECT_EQ(Proxy::getInstance(), nullptr);
    EXPECT_EQ(Proxy::getService(), nullptr);
    Proxy* proxy = new Proxy();
    EXPECT_EQ(Proxy::getInstance(), proxy);
    EXPECT_FALSE(proxy->onDispatchServiceMethod(0, 1, NULL));
    EXPECT_FALSE(proxy->onDispatchServiceMethod(1000, 1, NULL));
    EXPECT_EQ(Logic::NAME, logicName);
    EXPECT_EQ(Iface::NAME, svcName);

    Logic* logic = Logic::createObject();
    CBaseLogic::setInitializeFailure(true);
    EXPECT_FALSE(logic->initialize());
    // The switch is static and outlives the failed call, so it must be reset before the next
    // attempt.
    CBaseLogic::setInitializeFailure(false);
    ASSERT_TRUE(logic->initialize());
    TavrelTest::EventLog events;
    logic->addEventListener(&events);
    proxy->dispatchSignal(EVENT_ID_SERVICE_AVAILABLE, new CData_Sig_serviceAvailable(true));
    proxy->dispatchSignal(1000, new CData_Sig_serviceAvailable(true));
    CMessageQueue::getInstance()->runUntilIdle();
    EXPECT_TRUE(events.ids.empty());
    logic->removeEventListener(&events);
    logic->unInitialize();
    delete logic;
    delete proxy;
    EXPECT_EQ(Proxy::getInstance(), nullptr);
}

TEST(ProjectionSkeletons, GALAndCarLifeHaveOnlyThePatternsFrame)
{
    checkSkeleton<CAbstSvcBaseGAL, ISvcBaseGAL, CLogicBaseGAL>(L"Svc_GAL", L"Logic_GAL");
    checkSkeleton<CAbstSvcBaseCarLife, ISvcBaseCarLife, CLogicBaseCarLife>(L"Svc_CarLife", L"Logic_CarLife");
}

} // namespace
