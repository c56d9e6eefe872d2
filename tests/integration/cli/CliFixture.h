// A scratch folder with a copy of tavrel-sim's shipped configuration, for the tests that run the
// programs as processes and break one file of that copy.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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
    // Sets key=value in section of an INI file: the key's line is replaced, else the item goes
    // right after the section header, else a new section at the end. The item's line number; 0
    // when the file cannot be written.
    static unsigned int setItem(const std::string& file, const std::string& section, const std::string& key,
                                const std::string& value)
    {
        std::vector<std::string> lines;
        std::istringstream in(SimProcess::readAll(file));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        size_t at = lines.size();
        bool inSection = false;
        for (size_t i = 0; i < lines.size() && at == lines.size(); ++i) {
            if (!lines[i].empty() && lines[i][0] == '[') {
                inSection = lines[i] == "[" + section + "]";
            } else if (inSection && lines[i].compare(0, key.size() + 1, key + "=") == 0) {
                at = i;
            }
        }
        std::string item = key + "=" + value;
        if (at < lines.size()) {
            lines[at] = item;
        } else {
            size_t header = 0;
            while (header < lines.size() && lines[header] != "[" + section + "]") {
                ++header;
            }
            if (header == lines.size()) {
                lines.push_back("[" + section + "]");
            }
            at = header + 1;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), item);
        }
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\n";
        }
        return writeFile(file, text) ? static_cast<unsigned int>(at + 1) : 0;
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
