// The simulated cluster behind its proxy on the manual clock: what the first signal carries,
// the gauges, drive information, telltales and warnings after N ticks checked against their
// formulas, the take-over by simulator documents, and the settings it answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/simulation/cluster/ClusterSimSupport.h"

namespace {

using namespace Tavrel;
using TavrelTest::tagTotal;

class SimClusterTest : public TavrelTest::ClusterSimFixture {
protected:
    // Connects with the automatic simulation on and drops the first (reset) signal.
    void run(const wchar_t* items = L"auto_simulate_cluster=true\n")
    {
        ASSERT_NO_FATAL_FAILURE(start(items));
        m_pService->connect();
        pump();
        ASSERT_EQ(m_log.totals.size(), 1u);
    }
    // The engine speed the Part's phases give, from 0, tick by tick (200 ms each).
    static std::vector<int> rpmModel(int step, int ticks)
    {
        std::vector<int> out;
        int rpm = 0;
        int phase = 0;
        for (int i = 0; i < ticks; ++i) {
            if (phase == 0) {
                rpm += step;
                if (rpm > 5000) phase = 1;
            } else if (phase == 1) {
                rpm -= step;
                if (rpm <= 2999) phase = 2;
            } else if (phase == 2) {
                rpm += step;
                if (rpm >= 8000) phase = 3;
            } else {
                rpm = rpm > step ? rpm - step : 0;
                if (rpm == 0) phase = 0;
            }
            out.push_back(rpm);
        }
        return out;
    }
};

TEST_F(SimClusterTest, TheFirstSignalAfterStartCarriesEverythingAndTheTemperatureUnitFollows)
{
    ASSERT_NO_FATAL_FAILURE(start(L"auto_simulate_cluster=true\n"));
    EXPECT_FALSE(m_pService->isAvailable());
    m_pService->connect();
    EXPECT_TRUE(m_pService->isAvailable());
    pump();
    ASSERT_EQ(m_log.totals.size(), 1u);
    const tagTotal& first = m_log.totals[0];
    EXPECT_EQ(first.speed, 0);
    EXPECT_EQ(first.rpm, 0);
    EXPECT_EQ(first.fuel, 80);
    EXPECT_EQ(first.coolant, 20);
    EXPECT_EQ(first.driveParts, 8);
    EXPECT_EQ(first.telltales, (std::vector<unsigned int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}));
    EXPECT_EQ(first.warnings, (std::vector<unsigned int>{0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(first.setting, "SpeedUnit=0");
    EXPECT_EQ(first.state, -1); // nothing for the state until a document sets it
    EXPECT_FLOAT_EQ(first.range, 800.0f); // fuel 80 / 10 * 100
    queue()->advance(100);
    ASSERT_EQ(m_log.totals.size(), 2u);
    EXPECT_EQ(m_log.totals[1].setting, "TemperatureUnit=0");
    EXPECT_EQ(m_log.totals[1].atMs, 100ull);
    queue()->advance(100);
    ASSERT_EQ(m_log.totals.size(), 3u); // one every 100 ms
    EXPECT_EQ(m_log.totals[2].setting, "");
}

TEST_F(SimClusterTest, EngineSpeedAndSpeedFollowThePhasesEvery200Ms)
{
    struct tagCase {
        const wchar_t* items;
        int step;
    };
    const tagCase cases[] = {
        {L"auto_simulate_cluster=true\n", 100},
        {L"auto_simulate_cluster=true\nspeed_change_step=0\n", 100}, // 0 gives the default
        {L"auto_simulate_cluster=true\nspeed_change_step=300\n", 300}, // does not divide 8000
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.step);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(run(c.items));
        const int ticks = 420; // more than one full cycle with step 100 (204 ticks)
        queue()->advance(200ull * ticks);
        std::vector<int> model = rpmModel(c.step, ticks);
        std::vector<int> rpm;
        std::vector<int> speed;
        for (const tagTotal& t : m_log.totals) {
            if (t.rpm >= 0 && t.atMs > 0) {
                rpm.push_back(t.rpm);
                speed.push_back(t.speed);
                EXPECT_EQ(t.atMs % 200, 0u);
            }
        }
        ASSERT_EQ(rpm, model);
        for (size_t i = 0; i < rpm.size(); ++i) {
            EXPECT_EQ(speed[i], static_cast<int>(rpm[i] * 0.0325)) << "tick " << i + 1;
        }
    }
    // With step 100: 5100 is the top of phase 0, 2900 the bottom of phase 1, 8000 gives 260.
    std::vector<int> model = rpmModel(100, 204);
    EXPECT_EQ(model[50], 5100);
    EXPECT_EQ(model[72], 2900);
    EXPECT_EQ(model[123], 8000);
    EXPECT_EQ(static_cast<int>(8000 * 0.0325), 260);
    EXPECT_EQ(model[203], 0);
    // Step 300: phase 3 ends on 0 exactly, never below.
    std::vector<int> odd = rpmModel(300, 120);
    EXPECT_NE(std::find(odd.begin(), odd.end(), 0), odd.end());
}

TEST_F(SimClusterTest, FuelAndCoolantMoveEveryFiveSeconds)
{
    ASSERT_NO_FATAL_FAILURE(run());
    queue()->advance(5000ull * 40);
    std::vector<int> fuel, low, coolant, state;
    for (const tagTotal& t : m_log.totals) {
        if (t.fuel >= 0 && t.atMs > 0) {
            EXPECT_EQ(t.atMs % 5000, 0u);
            fuel.push_back(t.fuel);
            low.push_back(t.lowFuel);
            coolant.push_back(t.coolant);
            state.push_back(t.coolantState);
        }
    }
    ASSERT_EQ(fuel.size(), 40u);
    // 80, 75, ... 10, 5, then 80 again; low fuel at 10 and 5 only.
    for (size_t i = 0; i < fuel.size(); ++i) {
        int expected = 80 - 5 * static_cast<int>(i % 16 + 1);
        if (expected <= 0) {
            expected = 80;
        }
        EXPECT_EQ(fuel[i], expected) << i;
        EXPECT_EQ(low[i], expected <= 10 ? 1 : 0) << i;
    }
    // 25, 30, ... 210, then -40 and on from there; hot (2) from 185 to 210.
    int temperature = 20;
    for (size_t i = 0; i < coolant.size(); ++i) {
        temperature += 5;
        if (temperature > 214) {
            temperature = -40;
        }
        EXPECT_EQ(coolant[i], temperature) << i;
        EXPECT_EQ(state[i], temperature >= 183 ? 2 : 0) << i;
    }
}

TEST_F(SimClusterTest, DriveInformationAfterEachFiveSeconds)
{
    ASSERT_NO_FATAL_FAILURE(run());
    queue()->advance(5000ull * 3);
    std::vector<tagTotal> fives;
    for (const tagTotal& t : m_log.totals) {
        if (t.hasCompass && t.atMs > 0) {
            fives.push_back(t);
        }
    }
    ASSERT_EQ(fives.size(), 3u);
    float pressure = 2.5f;
    float consumption = 8.8f;
    for (size_t i = 0; i < fives.size(); ++i) {
        SCOPED_TRACE(i);
        const tagTotal& t = fives[i];
        EXPECT_EQ(t.heading, i + 1);
        pressure += 0.1f;
        unsigned int status = 0;
        float shown = pressure;
        if (pressure > 2.8f) {
            shown = 2.2f;
            status = 1;
        }
        ASSERT_EQ(t.pressures.size(), 4u);
        EXPECT_FLOAT_EQ(t.pressures[0], shown);
        EXPECT_EQ(t.tireStatus, std::vector<unsigned int>(4, status));
        pressure = shown;
        // Door 1 toggles, the others stay closed (1).
        EXPECT_EQ(t.doors, (std::vector<unsigned int>{1, i % 2 == 0 ? 0u : 1u, 1, 1}));
        consumption += 0.2f;
        if (consumption >= 12.0f) {
            consumption = 8.0f;
        }
        EXPECT_FLOAT_EQ(t.consumption, consumption);
        EXPECT_FLOAT_EQ(t.range, static_cast<float>(t.fuel) / 10.0f * 100.0f);
        EXPECT_TRUE(t.hasSpeedInfo);
        EXPECT_TRUE(t.hasTrip);
    }
    // The average speed is the mean of the last 10 speeds (one per 200 ms): at 15 s the ticks
    // 66 to 75, rpm 4900 down to 4000 in phase 1 ... as the model gives.
    std::vector<int> rpm = rpmModel(100, 75);
    float sum = 0;
    for (int i = 65; i < 75; ++i) {
        sum += static_cast<float>(static_cast<int>(rpm[i] * 0.0325));
    }
    EXPECT_FLOAT_EQ(fives[2].averageSpeed, sum / 10.0f);
    // The trip grows by the average times 0.02 (a float near 8888: within its precision).
    EXPECT_NEAR(fives[2].trip1 - fives[1].trip1, fives[2].averageSpeed * 0.02f, 0.001f);
}

TEST_F(SimClusterTest, MaintenanceFallsDueOnceWhenTheTripReachesItsDistance)
{
    ASSERT_NO_FATAL_FAILURE(run());
    // The trip starts at 8888 and grows by the average speed * 0.02 every 5 s; the distance is 12000.
    queue()->advance(6500ull * 1000);
    std::vector<tagTotal> due;
    float tripBefore = 0; // the trip of the step before the one that fell due
    float lastTrip = 0;
    for (const tagTotal& t : m_log.totals) {
        if (t.hasMaintenance && t.atMs > 0) {
            due.push_back(t);
            tripBefore = lastTrip;
        }
        if (t.hasTrip) {
            lastTrip = t.trip1;
        }
    }
    ASSERT_GE(lastTrip, 12000.0f);
    ASSERT_EQ(due.size(), 1u); // once, until the next reset
    EXPECT_TRUE(due[0].due);
    // The first 5 s step that reached the distance, not a later one.
    EXPECT_GE(due[0].trip1, 12000.0f);
    EXPECT_LT(tripBefore, 12000.0f);
    EXPECT_GT(tripBefore, 11990.0f);
}

TEST_F(SimClusterTest, TelltalesCycleEveryTwoSecondsAndTheChecksRaiseWarnings)
{
    ASSERT_NO_FATAL_FAILURE(run());
    queue()->advance(2000ull * 8);
    // The lit telltale's position: 0, 1, 2, 4, 6, 7, 8, 0 (ids are position + 1).
    std::vector<unsigned int> lit;
    for (const tagTotal& t : m_log.totals) {
        if (t.atMs > 0 && t.atMs % 2000 == 0) {
            for (size_t i = 0; i < t.telltales.size(); ++i) {
                if (t.telltaleStates[i] == 1 && t.telltales[i] <= 9) {
                    lit.push_back(t.telltales[i] - 1);
                }
            }
        }
    }
    EXPECT_EQ(lit, (std::vector<unsigned int>{0, 1, 2, 4, 6, 7, 8, 0}));
    // Each step turns the lit one off and the next on, and nothing else (records by position).
    std::vector<std::string> steps;
    for (const tagTotal& t : m_log.totals) {
        if (t.atMs > 0 && t.atMs % 2000 == 0) {
            std::string step;
            for (size_t i = 0; i < t.telltales.size(); ++i) {
                step += (step.empty() ? "" : " ") + std::to_string(t.telltales[i]) + "=" + std::to_string(t.telltaleStates[i]);
            }
            steps.push_back(step);
        }
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"1=1", "1=0 2=1", "2=0 3=1", "3=0 5=1", "5=0 7=1", "7=0 8=1",
                                               "8=0 9=1", "1=1 9=0"}));
    // The seat-belt telltale (position 8) lit at 14 s turns the driver belt warning (id 7) on at
    // 14 s, off again at 16 s.
    std::vector<std::string> belt;
    for (const tagTotal& t : m_log.totals) {
        for (size_t i = 0; i < t.warnings.size(); ++i) {
            if (t.warnings[i] == 7 && t.atMs > 0) {
                belt.push_back(std::to_string(t.atMs) + (t.warningsOn[i] ? " on" : " off"));
            }
        }
    }
    EXPECT_EQ(belt, (std::vector<std::string>{"14000 on", "16000 off"}));
    // By 15 s door 1 is open (it toggled at 5 s), so warning 2 is on; the tyres are at 2.8.
    bool door1 = false;
    for (const tagTotal& t : m_log.totals) {
        for (size_t i = 0; i < t.warnings.size(); ++i) {
            if (t.warnings[i] == 2 && t.atMs == 5000) {
                door1 = t.warningsOn[i];
            }
        }
    }
    EXPECT_TRUE(door1);
}

TEST_F(SimClusterTest, ADocumentTakesTheSpeedOverOnlyAfterTheSwitch)
{
    ASSERT_NO_FATAL_FAILURE(run());
    // While the automatic simulation runs, a value document changes nothing and sends nothing.
    m_log.totals.clear();
    document(L"<Simulator><SPEEDOMETER Speed=\"88\"/></Simulator>");
    EXPECT_TRUE(m_log.totals.empty());

    // The switch stops it, with one signal of reset values; then a document is one signal.
    document(L"<Simulator><SIMULATORDATA Value=\"true\"/></Simulator>");
    ASSERT_EQ(m_log.totals.size(), 1u);
    EXPECT_EQ(m_log.totals[0].speed, 0);
    EXPECT_EQ(m_log.totals[0].driveParts, 8);
    queue()->advance(1000);
    EXPECT_EQ(m_log.totals.size(), 1u); // no ticks any more
    document(L"<Simulator><SPEEDOMETER Speed=\"88\"/></Simulator>");
    ASSERT_EQ(m_log.totals.size(), 2u);
    const tagTotal& taken = m_log.totals[1];
    EXPECT_EQ(taken.speed, 88);
    EXPECT_EQ(taken.rpm, -1);
    EXPECT_TRUE(taken.hasSpeedInfo);
    EXPECT_FLOAT_EQ(taken.averageSpeed, 88.0f); // the history was emptied by the reset
    EXPECT_EQ(taken.driveParts, 1);
    document(L"<Simulator><SPEEDOMETER Speed=\"44\"/></Simulator>");
    ASSERT_EQ(m_log.totals.size(), 3u);
    EXPECT_FLOAT_EQ(m_log.totals[2].averageSpeed, 66.0f);

    // The switch back starts the automatic simulation from fresh resets.
    document(L"<Simulator><SIMULATORDATA Value=\"false\"/></Simulator>");
    queue()->advance(200);
    EXPECT_EQ(m_log.totals.back().rpm, 100);
}

TEST_F(SimClusterTest, DocumentsSetEachPartAsGivenAndOutOfRangeValuesAreRefused)
{
    ASSERT_NO_FATAL_FAILURE(start(L"auto_simulate_cluster=false\n"));
    m_pService->connect(); // idle: one signal of fresh resets
    pump();
    ASSERT_EQ(m_log.totals.size(), 1u);
    // Idle but not taken over: documents are ignored.
    document(L"<Simulator><FUELMETER Quantity=\"9\"/></Simulator>");
    EXPECT_EQ(m_log.totals.size(), 1u);
    document(L"<Simulator><SIMULATORDATA Value=\"1\"/></Simulator>"); // stop on an idle provider: nothing sent
    EXPECT_EQ(m_log.totals.size(), 1u);

    struct tagCase {
        const char* name;
        const wchar_t* text;
        std::function<void(const tagTotal&)> check;
    };
    const tagCase cases[] = {
        {"low fuel below 11: telltale 10 and warning 5 follow", L"<S><FUELMETER Quantity=\"10\"/></S>",
         [](const tagTotal& t) {
             EXPECT_EQ(t.fuel, 10);
             EXPECT_EQ(t.lowFuel, 1);
             EXPECT_TRUE(t.hasFuelInfo);
             EXPECT_FLOAT_EQ(t.range, 100.0f);
             EXPECT_EQ(t.telltales, std::vector<unsigned int>{10});
             EXPECT_EQ(t.warnings, std::vector<unsigned int>{5});
         }},
        {"hot coolant", L"<S><COOLANTMETER Temperature=\"183\"/></S>",
         [](const tagTotal& t) {
             EXPECT_EQ(t.coolant, 183);
             EXPECT_EQ(t.coolantState, 2);
             EXPECT_EQ(t.telltales, std::vector<unsigned int>{6});
             EXPECT_EQ(t.warnings, std::vector<unsigned int>{0});
         }},
        {"a negative temperature", L"<S><COOLANTMETER Temperature=\"-40\"/></S>",
         [](const tagTotal& t) { EXPECT_EQ(t.coolant, -40); EXPECT_EQ(t.coolantState, 0); }},
        {"a low tyre", L"<S><TIREINFO T1=\"2.2\" T3=\"2.4\"/></S>",
         [](const tagTotal& t) {
             EXPECT_EQ(t.tireStatus, (std::vector<unsigned int>{1, 0, 0, 0}));
             ASSERT_EQ(t.pressures.size(), 4u);
             EXPECT_FLOAT_EQ(t.pressures[0], 2.2f);
             EXPECT_FLOAT_EQ(t.pressures[1], 2.5f);
             EXPECT_EQ(t.telltales, std::vector<unsigned int>{13});
             EXPECT_EQ(t.warnings, std::vector<unsigned int>{9});
         }},
        {"an open door", L"<S><DOORINFO RF=\"0\"/></S>",
         [](const tagTotal& t) {
             EXPECT_EQ(t.doors, (std::vector<unsigned int>{1, 0, 1, 1}));
             EXPECT_EQ(t.warnings, std::vector<unsigned int>{2});
         }},
        {"hazard 1 is stored as 2, both belts needed for the belt lamp", L"<S><TELLTALES Hazard=\"1\" DriverSeatBelt=\"1\" PassengerSeatBelt=\"0\" GearInd=\"4\"/></S>",
         [](const tagTotal& t) {
             EXPECT_EQ(t.telltales, (std::vector<unsigned int>{7, 8, 9, 11}));
             EXPECT_EQ(t.telltaleStates, (std::vector<unsigned int>{2, 2, 1, 1}));
             EXPECT_EQ(t.warnings, (std::vector<unsigned int>{7, 8}));
             EXPECT_EQ(t.warningsOn, (std::vector<bool>{true, false}));
         }},
        {"the state codes", L"<S><CLUSTERSTATE State=\"2\" IVIMode=\"1\"/></S>",
         [](const tagTotal& t) { EXPECT_EQ(t.state, 2); EXPECT_EQ(t.theme, -1); EXPECT_EQ(t.iviMode, 1); }},
        {"a speed beyond 16 bits is refused", L"<S><SPEEDOMETER Speed=\"70000\"/></S>",
         [](const tagTotal& t) { EXPECT_EQ(t.speed, -1); EXPECT_TRUE(t.hasSpeedInfo); }},
        {"a negative quantity is refused, not read as 0", L"<S><FUELMETER Quantity=\"-5\"/></S>",
         [](const tagTotal& t) { EXPECT_EQ(t.fuel, -1); }},
        {"a temperature beyond 16 bits is refused", L"<S><COOLANTMETER Temperature=\"40000\"/></S>",
         [](const tagTotal& t) { EXPECT_EQ(t.coolant, -1); }},
        {"text is refused", L"<S><TACHOMETER Speed=\"fast\"/><TIREINFO T2=\"nan\"/></S>",
         [](const tagTotal& t) {
             EXPECT_EQ(t.rpm, -1);
             ASSERT_EQ(t.pressures.size(), 4u);
             EXPECT_FLOAT_EQ(t.pressures[1], 2.5f);
         }},
        {"hexadecimal is read", L"<S><TACHOMETER Speed=\"0x10\"/></S>", [](const tagTotal& t) { EXPECT_EQ(t.rpm, 16); }},
    };
    document(L"<Simulator><SIMULATORDATA Value=\"true\"/></Simulator>");
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        size_t before = m_log.totals.size();
        document(c.text);
        ASSERT_EQ(m_log.totals.size(), before + 1); // one signal per document
        c.check(m_log.totals.back());
    }
}

TEST_F(SimClusterTest, SettingsAndResetsAnswerAsTheServiceDoes)
{
    ASSERT_NO_FATAL_FAILURE(start(L""));
    m_pService->connect(); // auto_simulate_cluster missing: idle
    pump();
    m_log.others.clear();
    m_log.totals.clear();
    EXPECT_EQ(m_pService->setSetting(L"SpeedUnit", L"2", 5), 5u);
    m_pProxy->imp_getSetting(L"SpeedUnit", 0);
    m_pService->setSetting(L"TemperatureUnit", L"1", 5);
    m_pProxy->imp_getSetting(L"TemperatureUnit", 0);
    m_pProxy->imp_getSetting(L"cluOther", 0);
    m_pService->setSetting(L"SpeedUnit", L"kmh", 5); // not a number: kept as it was
    m_pService->setSetting(L"SpeedUnit", L"4294967296", 5);
    m_pProxy->imp_getSetting(L"SpeedUnit", 0);
    pump();
    EXPECT_EQ(m_log.others, (std::vector<std::string>{"1200 SpeedUnit=2", "200 SpeedUnit=2", "200 TemperatureUnit=1",
                                                      "200 SpeedUnit=2"}));
    EXPECT_TRUE(m_log.totals.empty());

    // A reset while idle stays pending until the next signal; the units show at the next reset.
    EXPECT_EQ(m_pService->resetTripInfo(6), 6u);
    pump();
    EXPECT_TRUE(m_log.totals.empty());
    document(L"<Simulator><SIMULATORDATA Value=\"true\"/></Simulator>");
    document(L"<Simulator><CLUSTERSTATE Theme=\"3\"/></Simulator>");
    ASSERT_EQ(m_log.totals.size(), 1u);
    EXPECT_TRUE(m_log.totals[0].hasTrip);
    EXPECT_FLOAT_EQ(m_log.totals[0].trip1, 8888.0f);
    EXPECT_EQ(m_log.totals[0].theme, 3);

    // The factory reset: both units 0, their changes one per signal.
    m_pService->resetFromFactory(0);
    document(L"<Simulator><CLUSTERSTATE Theme=\"4\"/></Simulator>");
    document(L"<Simulator><CLUSTERSTATE Theme=\"5\"/></Simulator>");
    ASSERT_EQ(m_log.totals.size(), 3u);
    EXPECT_EQ(m_log.totals[1].setting, "SpeedUnit=0");
    EXPECT_EQ(m_log.totals[2].setting, "TemperatureUnit=0");

    // The inert operations return the caller value and send nothing.
    m_log.others.clear();
    EXPECT_EQ(m_pService->notifyHMIReady(9), 9u);
    EXPECT_EQ(m_pService->loadAllSetting(9), 9u);
    EXPECT_EQ(m_pService->getChildSetting(L"a", L"b", 9), 9u);
    EXPECT_EQ(m_pService->cancelWarning(1, 9), 9u);
    EXPECT_EQ(m_pService->notifyTelltaleShownFailure(1, 9), 9u);
    pump();
    EXPECT_TRUE(m_log.others.empty());

    // disconnect on an idle provider sends nothing; on a running one, one reset signal.
    size_t count = m_log.totals.size();
    m_pService->disconnect();
    pump();
    EXPECT_EQ(m_log.totals.size(), count);
    EXPECT_FALSE(m_pService->isAvailable());
}

TEST_F(SimClusterTest, DisconnectStopsTheTicksAndDeletingTheServiceCancelsThem)
{
    ASSERT_NO_FATAL_FAILURE(run());
    queue()->advance(300);
    m_pService->disconnect();
    pump();
    size_t count = m_log.totals.size();
    EXPECT_EQ(m_log.totals.back().driveParts, 8); // the reset signal of the stop
    queue()->advance(1000);
    EXPECT_EQ(m_log.totals.size(), count);
    // Running again, then the adaptor deletes the service: no tick after that.
    m_pService->connect();
    queue()->advance(250);
    deleteAdaptor();
    count = m_log.totals.size();
    queue()->advance(1000);
    EXPECT_EQ(m_log.totals.size(), count);
}

} // namespace
