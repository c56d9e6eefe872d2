// simtool and textshot as a user runs them: simtool beside tavrel-sim --simulator, its out folder
// and what it says it saved; textshot on the title it ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/integration/cli/CliFixture.h"

using TavrelTest::CliTest;
using TavrelTest::ScratchFolder;
using TavrelTest::SimProcess;

namespace {

namespace fs = std::filesystem;

// The number after "listening on 127.0.0.1:" in simtool's output; 0 when none.
unsigned int toolPort(const std::string& output)
{
    // The newline in the pattern matters while the tool is still writing: a line received only up
    // to ":412" gives 0 and not a port cut short.
    std::smatch match;
    return std::regex_search(output, match, std::regex("listening on 127\\.0\\.0\\.1:([0-9]+)\n"))
               ? static_cast<unsigned int>(std::stoul(match[1].str()))
               : 0;
}

} // namespace

// The options are taken from the synopsis, the first line of the help, and each then needs a line
// of its own that states its default.
TEST(SimTool, HelpGivesEveryOptionsDefault)
{
    ScratchFolder folder;
    SimProcess tool("simtool", {"--help"}, folder.path());
    ASSERT_EQ(0, tool.wait(20000));
    const std::string usage = tool.output();
    std::string synopsis = usage.substr(0, usage.find('\n'));
    std::vector<std::string> options;
    std::regex option("\\[(--[a-z-]+)");
    for (std::sregex_iterator it(synopsis.begin(), synopsis.end(), option), end; it != end; ++it) {
        options.push_back((*it)[1].str());
    }
    // The fixed count makes an added or removed option show up here, and keeps the loop below from
    // passing on an empty list.
    ASSERT_EQ(4u, options.size()) << synopsis;
    for (const std::string& name : options) {
        std::istringstream lines(usage);
        std::string described;
        for (std::string line; std::getline(lines, line);) {
            // The 3 stands for two leading spaces and one trailing space: for "--out" the first 8
            // characters must be "  --out ". The trailing space keeps an option from matching a
            // longer one that starts the same way.
            if (line.compare(0, name.size() + 3, "  " + name + " ") == 0) {
                described = line;
            }
        }
        EXPECT_NE(std::string::npos, described.find("(default")) << name << ": '" << described << "'";
    }
}

TEST_F(CliTest, SimToolMakesItsOutFolderAndSaysWhatEachFileHolds)
{
    // None of these three levels exists, so the tool has to create the parents as well.
    const std::string blocks = scratch.path() + "/not/yet/there";
    const std::string script = scratch.path() + "/script.txt";
    ASSERT_TRUE(writeFile(script, "start\nfeedback on\nexpect tree 10000\nsnapshot\nexpect snapshot 10000\n"
                                  "debug\nexpect debug 10000\nquit\n"));
    // Port 0 lets the system choose a free port. The tool therefore has to start first, and its
    // output has to be read before tavrel-sim can be told where to connect.
    SimProcess tool("simtool", {"--port", "0", "--out", blocks, "--script", script, "--accept-timeout", "60000"},
                    scratch.path());
    ASSERT_TRUE(tool.waitForOutput("listening on", 20000)) << tool.errors();
    unsigned int port = toolPort(tool.output());
    ASSERT_NE(0u, port) << tool.output();
    SimProcess sim("tavrel-sim", {"--config", config, "--out", out, "--simulator", "--simulator-port", std::to_string(port)},
                   scratch.path());
    EXPECT_EQ(0, tool.wait(90000)) << tool.output() << tool.errors();
    EXPECT_EQ(0, sim.wait(30000)) << sim.output() << sim.errors();

    // "simtool: saved PATH (N bytes)": N is the size of the file at PATH.
    const std::string output = tool.output();
    // The path is matched as text without white space, so the scratch folder's path must not
    // contain any.
    std::regex saved("simtool: saved (\\S+) \\(([0-9]+) bytes\\)\n");
    std::vector<std::string> kinds;
    for (std::sregex_iterator it(output.begin(), output.end(), saved), end; it != end; ++it) {
        std::string path = (*it)[1].str();
        // Position 0 means that the path begins with the out folder; finding it further in would
        // not do.
        EXPECT_EQ(0u, path.find(blocks + "/")) << path;
        // An ASSERT, because file_size throws when the file is missing.
        ASSERT_TRUE(fs::is_regular_file(path)) << path;
        EXPECT_EQ(std::stoull((*it)[2].str()), fs::file_size(path)) << path;
        // Five characters are enough to tell the kinds apart, whatever follows in the name: a name
        // starting with "snapshot" gives "snaps".
        kinds.push_back(fs::path(path).filename().string().substr(0, 5));
    }
    for (const char* kind : {"rende", "snaps", "debug"}) {
        EXPECT_NE(kinds.end(), std::find(kinds.begin(), kinds.end(), kind)) << kind << " not saved:\n" << output;
    }
    EXPECT_EQ(std::string::npos, output.find("could not save")) << output;
}

TEST(SimTool, SaysWhenItCannotMakeItsOutFolder)
{
    ScratchFolder folder;
    const std::string file = folder.path() + "/file";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the tool starts.
    std::ofstream(file) << "x";
    struct Case {
        std::string out;
        std::string error;
    } cases[] = {
        {file, "simtool: cannot create the folder " + file + ": not a directory\n"},
        {file + "/below", "simtool: cannot create the folder " + file + "/below: not a directory\n"},
    };
    for (const Case& c : cases) {
        SimProcess tool("simtool", {"--out", c.out, "--accept-timeout", "0"}, folder.path());
        // The tool exits with 2 here, where tavrel-sim uses 1 for the same kind of failure. The
        // empty standard output checked below shows that it never announced a port.
        EXPECT_EQ(2, tool.wait(20000)) << c.out;
        EXPECT_EQ(c.error, tool.errors());
        EXPECT_EQ("", tool.output());
    }
}

TEST(TextShot, DrawsTheTitleItShips)
{
    ScratchFolder folder;
    const char* source = getenv("TAVREL_SOURCE_DIR");
    // Building a std::string from a null pointer is undefined, so the test has to stop here when
    // the variable is not set.
    ASSERT_TRUE(source != NULL);
    const std::string png = folder.path() + "/title.png";
    SimProcess shot("textshot",
                    {"--file", std::string(source) + "/tools/textshot/title.txt", "--rtl", "--align", "right", "--out", png},
                    folder.path());
    EXPECT_EQ(0, shot.wait(20000)) << shot.errors();
    // A PNG file starts with the byte 0x89 and the letters PNG. The escape ends before the P
    // because P is no hexadecimal digit. An empty file gives npos, not 0, and fails.
    EXPECT_EQ(0u, SimProcess::readAll(png).find("\x89PNG")) << shot.output() << shot.errors();
}
