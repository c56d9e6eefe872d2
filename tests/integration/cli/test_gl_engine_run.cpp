// tavrel-sim drawing on the GL engine as a process, with leak checking on where the build has it:
// a run of a few frames ends with exit 0, no leak report and its frames written.
#include <gtest/gtest.h>

#include <string>

#include "tests/integration/cli/CliFixture.h"

using TavrelTest::CliTest;

TEST_F(CliTest, GLEngineRunEndsWithoutALeak)
{
    std::string output;
    std::string errors;
    // No suppressions from outside: whatever is left at exit is reported.
    int code = runSim({"--engine", "gl", "--frames", "3"}, output, errors,
                      {"ASAN_OPTIONS=detect_leaks=1", "LSAN_OPTIONS="});
    EXPECT_EQ(code, 0) << errors.substr(errors.size() > 4000 ? errors.size() - 4000 : 0);
    EXPECT_EQ(errors.find("LeakSanitizer"), std::string::npos);
    EXPECT_TRUE(exists(out + "/frame_003.png"));
    EXPECT_FALSE(exists(out + "/frame_004.png"));
}
