// The system, vehicle and engineering-mode logics: when they ask for all settings, how many
// events one answer raises, and the engineering-mode controller that never listens; the
// settings proxies' packing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "features/control/engineeringmode/CLogicBaseEngineeringMode.h"
#include "features/control/system/CLogicBaseSystem.h"
#include "features/control/vehicle/CLogicBaseVehicle.h"
#include "host/ClientService.h"
#include "tests/features/settings/SettingsTestSupport.h"
#include "tests/features/vr/FeatureFixture.h"

namespace Tavrel {
// The tests put a logic, or in the last case the bare proxy, in front of a recording service. A
// signal or call goes in, the message queue is pumped, and the service calls and event ids that
// came out are compared with exact lists. calls() empties the call record, so each check covers
// what happened since the previous one, while m_events keeps adding up through a test. What a
// controller has stored is read from its cache, which shows whether it took a key or even heard
// the answer.
TAVREL_CLIENT_SERVICE(System)
TAVREL_CLIENT_SERVICE(Vehicle)
TAVREL_CLIENT_SERVICE(EngineeringMode)
}

namespace {

using namespace Tavrel;
using TavrelTest::pairsOf;

// Binds the shared fixture to one feature. The base depends on the template parameters, so the
// bodies below must reach its members through this->.
template <class Proxy, class Client, class Logic, class Iface>
class SettingsLogicTest
    : public TavrelTest::FeatureFixture<Proxy, Client, Logic, TavrelTest::CRecordingSettings<Iface>> {
protected:
    // Pumps first, so a call still waiting in the queue is counted, then empties the record. A
    // test that wants to ignore earlier calls simply drops the result.
    std::vector<std::string> calls()
    {
        this->pump();
        std::vector<std::string> out = this->m_service.calls;
        this->m_service.calls.clear();
        return out;
    }
    // Returns after the pump, so the logic has already reacted; whatever it asked for stays
    // recorded until the next calls().
    void available(bool on)
    {
        this->signal(EVENT_ID_SERVICE_AVAILABLE, new CData_Sig_serviceAvailable(on));
        this->pump();
    }
};

typedef SettingsLogicTest<CAbstSvcBaseSystem, CClientSvcSystem, CLogicBaseSystem, ISvcBaseSystem> SystemLogicTest;
typedef SettingsLogicTest<CAbstSvcBaseVehicle, CClientSvcVehicle, CLogicBaseVehicle, ISvcBaseVehicle> VehicleLogicTest;
typedef SettingsLogicTest<CAbstSvcBaseEngineeringMode, CClientSvcEngineeringMode, CLogicBaseEngineeringMode,
                          ISvcBaseEngineeringMode>
    EngineeringModeLogicTest;

TEST_F(VehicleLogicTest, AvailabilityAsksForAllSettingsOnlyWhenTrue)
{
    // The fixture initialised the logic while the service was not yet reported available.
    EXPECT_EQ(calls(), std::vector<std::string>{});
    available(false);
    EXPECT_EQ(calls(), std::vector<std::string>{});
    available(true);
    EXPECT_EQ(calls(), std::vector<std::string>{"loadAll"});
    EXPECT_TRUE(m_pLogic->isReady());

    // Initialised on an available service, it asks at once.
    m_pLogic->unInitialize();
    // No new availability event is sent here: the state reported by available(true) outlives
    // unInitialize(), and initialize() acts on it.
    ASSERT_TRUE(m_pLogic->initialize());
    EXPECT_EQ(calls(), std::vector<std::string>{"loadAll"});
}

TEST_F(VehicleLogicTest, OneLoadAllAnswerRaisesEventZeroOncePerControllerEachKeepingItsPrefix)
{
    // Four pairs go to three controllers. arcondTemp, phevMode and vehLock each land in one cache,
    // while sysX lands in none of them, so event 0 is expected three times and not four.
    signal(4, TavrelTest::loadAllAnswer({{L"arcondTemp", L"21"}, {L"phevMode", L"2"}, {L"vehLock", L"true"},
                                         {L"sysX", L"no"}},
                                        {}));
    pump();
    EXPECT_EQ(m_events.ids, (std::vector<unsigned int>{0, 0, 0}));
    EXPECT_EQ(pairsOf(m_pLogic->getAirConditionController()->getSettingCache()), std::vector<std::string>{"arcondTemp=21"});
    EXPECT_EQ(pairsOf(m_pLogic->getPHEVController()->getSettingCache()), std::vector<std::string>{"phevMode=2"});
    EXPECT_EQ(pairsOf(m_pLogic->getVehicleController()->getSettingCache()), std::vector<std::string>{"vehLock=true"});
    // Availability false keeps the caches.
    available(false);
    EXPECT_EQ(m_pLogic->getVehicleController()->getSettingBool(L"vehLock", false), true);
}

TEST_F(SystemLogicTest, AChangeForADisplayKeyReachesOnlyTheDisplayControllerAndRaisesOnce)
{
    signal(1000, new CData_Sig_settingChange(L"", L"disBrightness", L"8"));
    pump();
    EXPECT_EQ(m_events.ids, std::vector<unsigned int>{0});
    // The change carries the text "8", which is turned into the number 8 only when it is read.
    EXPECT_EQ(m_pLogic->getDisplayController()->getSettingInt(L"disBrightness", false), 8);
    EXPECT_EQ(m_pLogic->getSystemController()->getSettingCache().getCount(), 0u);
    // The payload of event 0 is the answer record itself: checked by a listener reading it.
    struct Reader : IEventListener {
        // Stays empty if no event arrives and becomes "?" if the payload is of another type, so
        // the two failures can be told apart.
        std::string seen;
        void onDispatchEvent(Object*, unsigned int, Object* data) override
        {
            CData_Sig_settingChange* change = dynamic_cast<CData_Sig_settingChange*>(data);
            seen = change != NULL ? change->m_strKey.toUTF8() : "?";
        }
    } reader;
    m_pLogic->addEventListener(&reader);
    signal(1000, new CData_Sig_settingChange(L"", L"sysLang", L"de"));
    pump();
    // The reader is a local object, so it must be taken off the logic before the test ends, or the
    // logic would keep a dangling pointer.
    m_pLogic->removeEventListener(&reader);
    EXPECT_EQ(reader.seen, "sysLang");
}

TEST_F(SystemLogicTest, AFailedBaseInitializeStartsNothing)
{
    // The logic is stopped before the service becomes available, and the record is emptied after.
    // A successful initialize() would now have something to ask for, which gives the empty list
    // below its meaning.
    m_pLogic->unInitialize();
    available(true);
    calls();
    // The switch is static and so not tied to this logic. It is turned back at once, since the
    // initialize() at the end of the test has to succeed.
    CBaseLogic::setInitializeFailure(true);
    EXPECT_FALSE(m_pLogic->initialize());
    CBaseLogic::setInitializeFailure(false);
    EXPECT_EQ(calls(), std::vector<std::string>{});
    signal(0, new CData_Rsp_getSetting(L"sysA", L"1"));
    pump();
    EXPECT_EQ(m_pLogic->getSystemController()->getSettingCache().getCount(), 0u);
    // The failed attempt must also leave the logic in a state from which it can still be started.
    ASSERT_TRUE(m_pLogic->initialize());
}

TEST_F(EngineeringModeLogicTest, TheControllerAsksButHearsOnlyOnceStartedAndAvailabilityAsksNothing)
{
    available(true);
    EXPECT_EQ(calls(), std::vector<std::string>{});
    CEngineeringModeController* controller = m_pLogic->getEngineeringModeController();
    // A key that is not cached gives the empty string at once and sends a request; the value could
    // only come later, with the answer.
    EXPECT_EQ(controller->getSettingString(L"engDebug", false), L"");
    EXPECT_EQ(calls(), std::vector<std::string>{"get engDebug"});
    // The controller has not been initialised, so the answer to its own request passes it by:
    // nothing is cached and no event is raised.
    signal(0, new CData_Rsp_getSetting(L"engDebug", L"1"));
    pump();
    EXPECT_EQ(controller->getSettingCache().getCount(), 0u);
    EXPECT_TRUE(m_events.ids.empty());
    // So every read asks again.
    controller->getSettingString(L"engDebug", false);
    EXPECT_EQ(calls(), std::vector<std::string>{"get engDebug"});
    // Once its holder starts it, it hears and raises on the engineering-mode logic.
    controller->initialize();
    signal(0, new CData_Rsp_getSetting(L"engDebug", L"1"));
    pump();
    // Stopped before the read on purpose: the value cached while it was listening is still there
    // afterwards, and "1" reads as 1.
    controller->unInitialize();
    EXPECT_EQ(controller->getSettingUInt(L"engDebug", false), 1u);
    EXPECT_EQ(m_events.ids, std::vector<unsigned int>{0});
}

// The proxy packs each method into its record; the implementation gets the values back.
TEST_F(SystemLogicTest, TheProxySendsEachMethodUnderItsIdWithItsRecord)
{
    struct tagCase {
        const char* name;
        std::function<unsigned int()> call;
        const char* received;
    };
    CAbstSvcBaseSystem* proxy = m_pProxy;
    const tagCase cases[] = {
        {"getSetting", [proxy] { return proxy->imp_getSetting(L"sysA", 0); }, "get sysA"},
        {"setSetting", [proxy] { return proxy->imp_setSetting(L"sysA", L"v", 0); }, "set sysA=v"},
        {"getChildSetting", [proxy] { return proxy->imp_getChildSetting(L"g", L"c", 0); }, "getChild g/c"},
        {"setChildSetting", [proxy] { return proxy->imp_setChildSetting(L"g", L"c", L"v", 0); }, "setChild g/c=v"},
        {"loadAllSetting", [proxy] { return proxy->imp_loadAllSetting(0); }, "loadAll"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned int request = c.call();
        EXPECT_NE(request, 0u);
        // calls() empties the texts but leaves m_service.callers alone, so the id of this row's
        // call is still the last one there.
        EXPECT_EQ(calls(), std::vector<std::string>{c.received});
        // The implementation is named the call by its request id.
        EXPECT_EQ(m_service.callers.back(), request);
    }
    // An id that is not one of the five goes to the base.
    CBaseService::startRecordingBaseDispatch();
    // One past the 4 under which the loadAll answer arrives. The queue is pumped before the
    // recording stops, so a dispatch that was still waiting is caught as well.
    proxy->invoke(5, NULL);
    pump();
    std::vector<CBaseService::tagBaseDispatch> base = CBaseService::stopRecordingBaseDispatch();
    ASSERT_EQ(base.size(), 1u);
    EXPECT_EQ(base[0].methodId, 5u);
    EXPECT_EQ(calls(), std::vector<std::string>{});
}

} // namespace
