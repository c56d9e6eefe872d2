// tavrel-sim's real-clock modes as processes: both end their loop cleanly on SIGINT and SIGTERM
// through the one signal waiter, saving the logics' data.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "tests/integration/cli/SimProcess.h"

using TavrelTest::ScratchFolder;
using TavrelTest::SimProcess;

TEST(RealClockModes, SignalsEndTheLoopCleanly)
{
    struct Case {
        std::vector<std::string> args;
        int signal;
        const char* end;
    } cases[] = {
        {{"--listen", "--port", "0"}, SIGTERM, "tavrel-sim: stopped by SIGTERM: 0 document(s) received; logic data saved"},
        {{"--listen", "--port", "0"}, SIGINT, "tavrel-sim: stopped by SIGINT: 0 document(s) received"},
        // Port 1 has no tool: the link keeps retrying while the loop waits.
        {{"--simulator", "--simulator-port", "1"}, SIGINT, "tavrel-sim: stopped by SIGINT: 0 touch events"},
        {{"--simulator", "--simulator-port", "1"}, SIGTERM, "tavrel-sim: stopped by SIGTERM: 0 touch events"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        std::vector<std::string> args = c.args;
        args.push_back("--out");
        args.push_back(folder.path() + "/out");
        SimProcess sim("tavrel-sim", args, folder.path());
        ASSERT_TRUE(sim.waitForOutput("  up: ", 20000)) << sim.output() << sim.errors();
        sim.signal(c.signal);
        EXPECT_EQ(0, sim.wait(20000)) << c.args[0] << "\n" << sim.output() << sim.errors();
        EXPECT_NE(std::string::npos, sim.output().find(c.end)) << sim.output();
        // The logics' data were saved at shut-down.
        EXPECT_FALSE(SimProcess::readAll(folder.path() + "/out/state/Logic_HMIState.xml").empty()) << c.args[0];
    }
}
