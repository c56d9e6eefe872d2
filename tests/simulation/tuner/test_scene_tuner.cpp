// tavrel-sim's tuner scene, run as the program: it plays to its end, the DAB calls get nothing
// back, and the preset it saves is back in the presets the next run starts with.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace {

std::string binaryDir()
{
    const char* binary = getenv("TAVREL_BINARY_DIR");
    return binary != NULL ? binary : "";
}

// The program's whole output; rc its exit status.
std::string run(const std::string& command, int& rc)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == NULL) {
        rc = -1;
        return out;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        out.append(buffer, n);
    }
    rc = pclose(pipe);
    return out;
}

// The text of the first line that holds marker, "" when none does.
std::string lineWith(const std::string& text, const std::string& marker)
{
    size_t at = text.find(marker);
    if (at == std::string::npos) {
        return "";
    }
    size_t end = text.find('\n', at);
    return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST(TunerScene, RunsToItsEndAndItsPresetIsBackOnTheNextRun)
{
    std::string program = binaryDir() + "/bin/tavrel-sim";
    if (access(program.c_str(), X_OK) != 0) {
        GTEST_SKIP() << "no " << program;
    }
    char pattern[] = "/tmp/tavrel-scene-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string out = pattern;
    std::string command = "'" + program + "' --out '" + out + "' --frames 0 2>/dev/null";

    int rc = 0;
    std::string first = run(command, rc);
    EXPECT_EQ(rc, 0) << first;
    EXPECT_NE(first.find("scene   Tuner"), std::string::npos);
    EXPECT_NE(lineWith(first, "presets at start, bank 1:").find("6 FM 107200 kHz"), std::string::npos);
    EXPECT_NE(first.find("FM 90900 kHz stereo: Old Town Radio"), std::string::npos);
    EXPECT_NE(first.find("AMFM signal 1001: the scan ended"), std::string::npos);
    // The DAB calls go out and nothing comes back.
    EXPECT_NE(first.find("call    Svc_DAB.playDABStation(2)"), std::string::npos);
    EXPECT_NE(first.find("DAB has 0 stations, play status 0, still seeking up"), std::string::npos);
    EXPECT_NE(first.find("quiet   the simulated DAB service only logs"), std::string::npos);
    EXPECT_EQ(first.find("answer  DAB event"), std::string::npos);

    std::string second = run(command, rc);
    EXPECT_EQ(rc, 0) << second;
    EXPECT_NE(lineWith(second, "presets at start, bank 1:").find("6 FM 88200 kHz"), std::string::npos)
        << lineWith(second, "presets at start, bank 1:");
    ASSERT_EQ(system(("rm -rf '" + out + "'").c_str()), 0);
}

} // namespace
