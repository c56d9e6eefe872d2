// A scratch folder with a copy of tavrel-sim's shipped configuration, for the tests that run the
// programs as processes and break one file of that copy.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/integration/cli/SimProcess.h"

namespace TavrelTest {

class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch.path().empty());
        const char* source = getenv("TAVREL_SOURCE_DIR");
        ASSERT_TRUE(source != NULL && source[0] != '\0') << "TAVREL_SOURCE_DIR is not set";
        config = scratch.path() + "/config";
        out = scratch.path() + "/out";
        std::filesystem::copy(std::string(source) + "/apps/tavrel-sim/config", config,
                              std::filesystem::copy_options::recursive);
    }

    // The 1-based number of the first line of file that starts with text; 0 when none.
    static unsigned int lineOf(const std::string& file, const std::string& text)
    {
        std::ifstream in(file);
        std::string line;
        for (unsigned int number = 1; std::getline(in, line); ++number) {
            if (line.compare(0, text.size(), text) == 0) {
                return number;
            }
        }
        return 0;
    }
    // Replaces the first line that starts with text by replacement; false when there is none.
    static bool replaceLine(const std::string& file, const std::string& text, const std::string& replacement)
    {
        std::string content = SimProcess::readAll(file);
        size_t at = content.compare(0, text.size(), text) == 0 ? 0 : content.find("\n" + text);
        if (at == std::string::npos) {
            return false;
        }
        at += at == 0 && content.compare(0, text.size(), text) == 0 ? 0 : 1;
        size_t end = content.find('\n', at);
        content.replace(at, (end == std::string::npos ? content.size() : end) - at, replacement);
        return writeFile(file, content);
    }
    static bool writeFile(const std::string& file, const std::string& content)
    {
        std::ofstream outFile(file, std::ios::binary | std::ios::trunc);
        outFile << content;
        return static_cast<bool>(outFile);
    }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }

    // tavrel-sim with the copied configuration and the scratch out folder, then the arguments;
    // environment as SimProcess takes it.
    int runSim(const std::vector<std::string>& extra, std::string& output, std::string& errors,
               const std::vector<std::string>& environment = std::vector<std::string>())
    {
        std::vector<std::string> args = {"--config", config, "--out", out};
        args.insert(args.end(), extra.begin(), extra.end());
        SimProcess sim("tavrel-sim", args, scratch.path(), environment);
        int code = sim.wait(120000);
        output = sim.output();
        errors = sim.errors();
        return code;
    }

    ScratchFolder scratch;
    std::string config;
    std::string out;
};

} // namespace TavrelTest
