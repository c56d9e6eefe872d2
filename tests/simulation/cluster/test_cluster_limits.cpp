// The simulated cluster's timed models at their limits, on the manual clock: each turn of the
// engine speed, the fuel and the coolant at the value itself and one either side (steps chosen to
// land there), each wrap-around at its last value, the speed history's length, the three-month
// maintenance date at month ends, and the documents' limits for low fuel, hot coolant, low tyres,
// the hazard lamp and the seat belts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/simulation/cluster/ClusterSimSupport.h"

namespace {

using namespace Tavrel;
using TavrelTest::tagTotal;

class ClusterLimitsTest : public TavrelTest::ClusterSimFixture {
protected:
    // Connects with the automatic simulation on and these "MIMSEY_CLUSTER" lines; drops the
    // reset signal.
    void run(const std::wstring& items)
    {
        ASSERT_NO_FATAL_FAILURE(start((L"auto_simulate_cluster=true\n" + items).c_str()));
        m_pService->connect();
        pump();
        ASSERT_EQ(m_log.totals.size(), 1u);
        m_log.totals.clear();
    }
    // Connects idle and takes the values over: from then on one signal per document.
    void takeOver()
    {
        ASSERT_NO_FATAL_FAILURE(start(L"auto_simulate_cluster=false\n"));
        m_pService->connect();
        pump();
        ASSERT_EQ(m_log.totals.size(), 1u);
        document(L"<Simulator><SIMULATORDATA Value=\"true\"/></Simulator>");
        m_log.totals.clear();
    }
    // Every record of one telltale (by id) as "ms:state", of one warning as "ms:on" / "ms:off".
    std::vector<std::string> lamp(unsigned int id) const
    {
        std::vector<std::string> out;
        for (const tagTotal& t : m_log.totals) {
            for (size_t i = 0; i < t.telltales.size(); ++i) {
                if (t.telltales[i] == id) {
                    out.push_back(std::to_string(t.atMs) + ":" + std::to_string(t.telltaleStates[i]));
                }
            }
        }
        return out;
    }
    std::vector<std::string> warning(unsigned int id) const
    {
        std::vector<std::string> out;
        for (const tagTotal& t : m_log.totals) {
            for (size_t i = 0; i < t.warnings.size(); ++i) {
                if (t.warnings[i] == id) {
                    out.push_back(std::to_string(t.atMs) + (t.warningsOn[i] ? ":on" : ":off"));
                }
            }
        }
        return out;
    }
    // The telltales and warnings one signal carries, "t<id>=<state> w<id>=<0|1>".
    static std::string lamps(const tagTotal& t)
    {
        std::string out;
        for (size_t i = 0; i < t.telltales.size(); ++i) {
            out += (out.empty() ? "t" : " t") + std::to_string(t.telltales[i]) + "=" + std::to_string(t.telltaleStates[i]);
        }
        for (size_t i = 0; i < t.warnings.size(); ++i) {
            out += (out.empty() ? "w" : " w") + std::to_string(t.warnings[i]) + "=" + (t.warningsOn[i] ? "1" : "0");
        }
        return out;
    }
};

// Every 200 ms: up to past 5000, down to 2999 or less, up to 8000 or more, down to 0, again.
// Each step makes the engine speed land on a limit, or one either side of it.
TEST_F(ClusterLimitsTest, EngineSpeedTurnsAtEachLimitOfItsPhases)
{
    struct tagCase {
        unsigned int step;
        const char* limit;
        std::vector<int> rpm; // one per 200 ms
    };
    const tagCase cases[] = {
        {2500, "5000 is not past 5000; 2500 turns up; 10000 turns down; 0 starts again",
         {2500, 5000, 7500, 5000, 2500, 5000, 7500, 10000, 7500, 5000, 2500, 0, 2500}},
        {4999, "4999 goes on up", {4999, 9998, 4999, 0, 4999, 9998, 4999, 0, 4999}},
        {5001, "5001 turns down", {5001, 0, 5001, 10002, 5001, 0, 5001}},
        {2999, "2999 turns up", {2999, 5998, 2999, 5998, 8997, 5998, 2999, 0, 2999}},
        {3000, "3000 goes on down", {3000, 6000, 3000, 0, 3000, 6000, 9000, 6000, 3000, 0, 3000}},
        {2998, "2998 turns up", {2998, 5996, 2998, 5996, 8994, 5996, 2998, 0, 2998}},
        {4000, "8000 turns down", {4000, 8000, 4000, 0, 4000, 8000, 4000, 0, 4000}},
        {7999, "7999 goes on up", {7999, 0, 7999, 15998, 7999, 0, 7999}},
        {8001, "8001 turns down", {8001, 0, 8001, 0, 8001}},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.limit);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(run(L"speed_change_step=" + std::to_wstring(c.step) + L"\n"));
        queue()->advance(200ull * c.rpm.size());
        std::vector<int> rpm;
        for (const tagTotal& t : m_log.totals) {
            if (t.rpm >= 0) {
                rpm.push_back(t.rpm);
                // 0.0325 is 13/400; the speed is truncated, never rounded (7999 gives 259).
                EXPECT_EQ(t.speed, t.rpm * 13 / 400) << t.rpm;
            }
        }
        EXPECT_EQ(rpm, c.rpm);
    }
}

// Every 5 s the level drops by the step: a result of 0 or less reads 80 again and clears the low
// flag; 10 or less sets it. The fuel lamp (id 10) and warning (id 5) follow, only on a change.
TEST_F(ClusterLimitsTest, FuelRestartsAtZeroAndIsLowFromTen)
{
    struct tagCase {
        unsigned int step;
        std::vector<int> level; // one per 5 s
        std::vector<int> low;
        std::vector<std::string> lamp;
        std::vector<std::string> warning;
    };
    const tagCase cases[] = {
        {5,
         {75, 70, 65, 60, 55, 50, 45, 40, 35, 30, 25, 20, 15, 10, 5, 80, 75},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0},
         {"70000:1", "80000:0"},
         {"70000:on", "80000:off"}},
        {70, {10, 80, 10}, {1, 0, 1}, {"5000:1", "10000:0", "15000:1"}, {"5000:on", "10000:off", "15000:on"}},
        {71, {9, 80, 9}, {1, 0, 1}, {"5000:1", "10000:0", "15000:1"}, {"5000:on", "10000:off", "15000:on"}},
        {69, {11, 80, 11}, {0, 0, 0}, {}, {}},
        {79, {1, 80, 1}, {1, 0, 1}, {"5000:1", "10000:0", "15000:1"}, {"5000:on", "10000:off", "15000:on"}},
        {80, {80, 80}, {0, 0}, {}, {}},
        {81, {80, 80}, {0, 0}, {}, {}},
        {40, {40, 80, 40}, {0, 0, 0}, {}, {}},
        {30, {50, 20, 80, 50}, {0, 0, 0, 0}, {}, {}},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.step);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(run(L"fuel_change_step=" + std::to_wstring(c.step) + L"\n"));
        queue()->advance(5000ull * c.level.size());
        std::vector<int> level, low;
        for (const tagTotal& t : m_log.totals) {
            if (t.fuel >= 0) {
                level.push_back(t.fuel);
                low.push_back(t.lowFuel);
            }
        }
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(lamp(10), c.lamp);
        EXPECT_EQ(warning(5), c.warning);
    }
}

// Every 5 s the temperature rises by the step: above 214 it reads -40; from 183 up it is hot
// (state 2). The coolant lamp (id 6) and warning (id 0) follow, only on a change.
TEST_F(ClusterLimitsTest, CoolantWrapsAbove214AndIsHotFrom183)
{
    struct tagCase {
        unsigned int step;
        std::vector<int> temperature; // one per 5 s
        std::vector<int> state;
        std::vector<std::string> lamp;
    };
    const std::vector<std::string> hotOnce = {"5000:1", "10000:0"};
    const tagCase cases[] = {
        {194, {214, -40, 154, -40}, {2, 0, 0, 0}, hotOnce},
        {195, {-40, 155, -40}, {0, 0, 0}, {}},
        {193, {213, -40, 153}, {2, 0, 0}, hotOnce},
        {163, {183, -40, 123}, {2, 0, 0}, hotOnce},
        {162, {182, -40, 122}, {0, 0, 0}, {}},
        {164, {184, -40, 124}, {2, 0, 0}, hotOnce},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.step);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(run(L"coolant_change_step=" + std::to_wstring(c.step) + L"\n"));
        queue()->advance(5000ull * c.temperature.size());
        std::vector<int> temperature, state;
        for (const tagTotal& t : m_log.totals) {
            if (t.coolantState >= 0) {
                temperature.push_back(t.coolant);
                state.push_back(t.coolantState);
            }
        }
        EXPECT_EQ(temperature, c.temperature);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(lamp(6), c.lamp);
        std::vector<std::string> warned;
        for (const std::string& on : c.lamp) {
            warned.push_back(on.substr(0, on.size() - 2) + (on.back() == '1' ? ":on" : ":off"));
        }
        EXPECT_EQ(warning(0), warned);
    }
}

// The 5 s drive steps with the default settings, 37 of them: the compass after 7, the tyres above
// 2.8 (2.8 itself stays) with their lamp and warnings, and the consumption from 12 on.
TEST_F(ClusterLimitsTest, DriveStepsWrapAtTheirLastValue)
{
    ASSERT_NO_FATAL_FAILURE(run(L""));
    const size_t steps = 37;
    queue()->advance(5000ull * steps);
    std::vector<tagTotal> fives;
    for (const tagTotal& t : m_log.totals) {
        if (t.hasCompass) {
            fives.push_back(t);
        }
    }
    ASSERT_EQ(fives.size(), steps);

    const unsigned int heading[] = {1, 2, 3, 4, 5, 6, 7, 0, 1, 2};
    const float pressure[] = {2.6f, 2.7f, 2.8f, 2.2f, 2.3f, 2.4f, 2.5f, 2.6f, 2.7f, 2.8f, 2.2f, 2.3f};
    const unsigned int tire[] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0};
    // In tenths: 9.0 to 11.8, 12.0 reads 8.0; 8.2 to 11.8, 12.0 reads 8.0 again.
    const int consumption[steps] = {90, 92, 94,  96,  98,  100, 102, 104, 106, 108, 110, 112, 114,
                                    116, 118, 80,  82,  84,  86,  88,  90,  92,  94,  96,  98,  100,
                                    102, 104, 106, 108, 110, 112, 114, 116, 118, 80,  82};
    for (size_t i = 0; i < steps; ++i) {
        SCOPED_TRACE("at " + std::to_string(fives[i].atMs));
        if (i < sizeof(heading) / sizeof(heading[0])) {
            EXPECT_EQ(fives[i].heading, heading[i]);
        }
        if (i < sizeof(pressure) / sizeof(pressure[0])) {
            ASSERT_EQ(fives[i].pressures.size(), 4u);
            EXPECT_FLOAT_EQ(fives[i].pressures[3], pressure[i]);
            EXPECT_EQ(fives[i].tireStatus, std::vector<unsigned int>(4, tire[i]));
        }
        EXPECT_FLOAT_EQ(fives[i].consumption, consumption[i] / 10.0f);
    }
    // A lamp and four warnings for the tyres, set at 2.2 and cleared at the next step.
    const std::vector<std::string> tyreLamp = {"20000:1", "25000:0", "55000:1", "60000:0", "90000:1",
                                               "95000:0", "125000:1", "130000:0", "160000:1", "165000:0"};
    EXPECT_EQ(lamp(13), tyreLamp);
    for (unsigned int id = 9; id <= 12; ++id) {
        SCOPED_TRACE(id);
        std::vector<std::string> expected;
        for (const std::string& on : tyreLamp) {
            expected.push_back(on.substr(0, on.size() - 2) + (on.back() == '1' ? ":on" : ":off"));
        }
        EXPECT_EQ(warning(id), expected);
    }
}

// The average speed is the mean of the last ten speeds: the eleventh drops the oldest.
TEST_F(ClusterLimitsTest, TheSpeedHistoryKeepsTheLastTen)
{
    ASSERT_NO_FATAL_FAILURE(takeOver());
    // Speeds 10, 20, ... 120: means of 1 to 10 entries, then of the last ten.
    const float average[] = {10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 65, 75};
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i + 1);
        document((L"<S><SPEEDOMETER Speed=\"" + std::to_wstring(10 * (i + 1)) + L"\"/></S>").c_str());
        ASSERT_EQ(m_log.totals.size(), static_cast<size_t>(i + 1));
        ASSERT_TRUE(m_log.totals.back().hasSpeedInfo);
        EXPECT_FLOAT_EQ(m_log.totals.back().averageSpeed, average[i]);
    }
}

// The maintenance date is the time of the reset three months on, at the same time of day; a day
// past the end of that month becomes its last day.
TEST_F(ClusterLimitsTest, MaintenanceIsDueThreeMonthsAfterTheReset)
{
    ASSERT_NO_FATAL_FAILURE(start(L"auto_simulate_cluster=false\n"));
    m_pService->connect(); // the manual clock's wall time: 2020-01-01 00:00:00
    pump();
    ASSERT_EQ(m_log.totals.size(), 1u);
    ASSERT_TRUE(m_log.totals[0].hasMaintenance);
    EXPECT_EQ(m_log.totals[0].dueDate, "2020-04-01 00:00:00");
    EXPECT_FALSE(m_log.totals[0].due);
    document(L"<Simulator><SIMULATORDATA Value=\"true\"/></Simulator>");

    struct tagCase {
        CTime now; // in order: the clock only moves on
        const char* due;
    };
    const tagCase cases[] = {
        {CTime(2020, 1, 31, 13, 45, 30, 0), "2020-04-30 13:45:30"},
        {CTime(2020, 2, 29, 8, 0, 0, 0), "2020-05-29 08:00:00"},
        {CTime(2020, 9, 30, 23, 59, 59, 0), "2020-12-30 23:59:59"},
        {CTime(2020, 10, 1, 0, 0, 1, 0), "2021-01-01 00:00:01"},
        {CTime(2020, 10, 31, 12, 0, 0, 0), "2021-01-31 12:00:00"},
        {CTime(2020, 11, 30, 6, 30, 0, 0), "2021-02-28 06:30:00"},
        {CTime(2020, 12, 31, 18, 0, 0, 0), "2021-03-31 18:00:00"},
        {CTime(2023, 11, 29, 9, 15, 0, 0), "2024-02-29 09:15:00"},
        {CTime(2023, 11, 30, 9, 15, 0, 0), "2024-02-29 09:15:00"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.due);
        long long now = CTime::getCurrentTime().getTotalSeconds();
        ASSERT_GT(c.now.getTotalSeconds(), now);
        CTime::advanceClock(static_cast<unsigned long long>(c.now.getTotalSeconds() - now) * 1000ull);
        m_log.totals.clear();
        EXPECT_EQ(m_pService->resetMaintenanceInfo(3), 3u);
        document(L"<Simulator><CLUSTERSTATE Theme=\"1\"/></Simulator>");
        ASSERT_EQ(m_log.totals.size(), 1u);
        ASSERT_TRUE(m_log.totals[0].hasMaintenance);
        EXPECT_EQ(m_log.totals[0].dueDate, c.due);
        EXPECT_FALSE(m_log.totals[0].due);
        EXPECT_EQ(m_log.totals[0].driveParts, 1);
    }
}

// Documents, one after another on the values they leave: each row at a limit or one either side.
// A check gives a lamp or warning record only when its state changes.
TEST_F(ClusterLimitsTest, DocumentValuesAtTheirLimits)
{
    ASSERT_NO_FATAL_FAILURE(takeOver());
    struct tagCase {
        const wchar_t* text;
        const char* lamps; // what the signal carries of telltales and warnings
    };
    const tagCase cases[] = {
        // Low fuel below 11.
        {L"<S><FUELMETER Quantity=\"11\"/></S>", ""},
        {L"<S><FUELMETER Quantity=\"10\"/></S>", "t10=1 w5=1"},
        {L"<S><FUELMETER Quantity=\"9\"/></S>", ""},
        {L"<S><FUELMETER Quantity=\"11\"/></S>", "t10=0 w5=0"},
        // Hot coolant from 183.
        {L"<S><COOLANTMETER Temperature=\"182\"/></S>", ""},
        {L"<S><COOLANTMETER Temperature=\"183\"/></S>", "t6=1 w0=1"},
        {L"<S><COOLANTMETER Temperature=\"184\"/></S>", ""},
        {L"<S><COOLANTMETER Temperature=\"182\"/></S>", "t6=0 w0=0"},
        // A low tyre below 2.3.
        {L"<S><TIREINFO T2=\"2.3\"/></S>", ""},
        {L"<S><TIREINFO T2=\"2.29\"/></S>", "t13=1 w10=1"},
        {L"<S><TIREINFO T2=\"2.31\"/></S>", "t13=0 w10=0"},
        // An open door is 0.
        {L"<S><DOORINFO RR=\"0\"/></S>", "w4=1"},
        {L"<S><DOORINFO RR=\"1\"/></S>", "w4=0"},
        {L"<S><DOORINFO RR=\"2\"/></S>", ""},
        // Hazard 1 is stored as 2; other values as given.
        {L"<S><TELLTALES Hazard=\"0\"/></S>", "t7=0 t8=0"},
        {L"<S><TELLTALES Hazard=\"1\"/></S>", "t7=2 t8=2"},
        {L"<S><TELLTALES Hazard=\"2\"/></S>", "t7=2 t8=2"},
        {L"<S><TELLTALES Hazard=\"3\"/></S>", "t7=3 t8=3"},
        {L"<S><TELLTALES TurnIndLtOn=\"1\" TurnIndRtOn=\"3\"/></S>", "t7=1 t8=3"},
        // The belt lamp needs both belts and lights when either is 1; each belt its warning.
        {L"<S><TELLTALES DriverSeatBelt=\"1\" PassengerSeatBelt=\"0\"/></S>", "t9=1 w7=1 w8=0"},
        {L"<S><TELLTALES DriverSeatBelt=\"0\" PassengerSeatBelt=\"0\"/></S>", "t9=0 w7=0 w8=0"},
        {L"<S><TELLTALES DriverSeatBelt=\"2\" PassengerSeatBelt=\"0\"/></S>", "t9=0 w7=1 w8=0"},
        {L"<S><TELLTALES DriverSeatBelt=\"0\" PassengerSeatBelt=\"1\"/></S>", "t9=1 w7=0 w8=1"},
        {L"<S><TELLTALES DriverSeatBelt=\"1\"/></S>", "w7=1"},
        // The direct lamps by position, the gear indicator's value.
        {L"<S><TELLTALES AirBag=\"1\" ABS=\"2\" Battery=\"3\" Brake=\"4\" SES=\"5\" GearInd=\"7\"/></S>",
         "t1=1 t2=2 t3=3 t4=4 t5=5 t11=1"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(String(c.text).toUTF8());
        m_log.totals.clear();
        document(c.text);
        ASSERT_EQ(m_log.totals.size(), 1u);
        EXPECT_EQ(lamps(m_log.totals[0]), c.lamps);
    }
}

} // namespace
