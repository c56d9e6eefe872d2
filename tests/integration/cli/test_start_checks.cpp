// tavrel-sim as a process on a broken copy of its shipped configuration or with an out folder it
// cannot use: it stops before the host starts, exit 1, naming the file, the line and what is
// wrong. And what it does with the out folder: old frames removed, data that does not parse left.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/integration/cli/CliFixture.h"

using TavrelTest::CliTest;
using TavrelTest::SimProcess;

namespace {

const char* const BANNER = "tavrel-sim: the simulated head unit";

} // namespace

TEST_F(CliTest, BrokenConfigurationStopsBeforeTheHostStarts)
{
    const std::string logic = config + "/logic.ini";
    const std::string touch = config + "/touch/touch.ini";
    struct Case {
        const char* name;
        std::function<std::string()> breakIt; // breaks the copy; the expected line on stderr
    } cases[] = {
        {"a property set left open",
         [&] {
             unsigned int line = lineOf(logic, "source_01=");
             EXPECT_TRUE(replaceLine(logic, "source_01=", "source_01={id=1, name=radio, group=media"));
             return logic + ", line " + std::to_string(line) +
                    ": the property set of source_01 does not parse: character 31: '}' expected";
         }},
        {"bytes that are not text",
         [&] {
             writeFile(logic, std::string("[A]\nkey=v\xff\xfe\x01", 12));
             return logic + ", line 2: byte 6 is not UTF-8 text (0xFF)";
         }},
        {"no logic.ini", [&] {
             std::remove(logic.c_str());
             return logic + " cannot be read: no such file or directory";
         }},
        {"a line that is no item",
         [&] {
             unsigned int line = lineOf(logic, "[HMISTATE]");
             EXPECT_TRUE(replaceLine(logic, "[HMISTATE]", "HMISTATE"));
             return logic + ", line " + std::to_string(line) +
                    ": no '=': the line is neither a [SECTION] header, a key=value item nor a comment";
         }},
        {"a section header not closed",
         [&] {
             unsigned int line = lineOf(logic, "[HMISTATE]");
             EXPECT_TRUE(replaceLine(logic, "[HMISTATE]", "[HMISTATE"));
             return logic + ", line " + std::to_string(line) + ": the section header is not closed by ']'";
         }},
        {"a touch setting that is no number",
         [&] {
             unsigned int line = lineOf(touch, "move_threshold=");
             EXPECT_TRUE(replaceLine(touch, "move_threshold=", "move_threshold=ten"));
             return touch + ", line " + std::to_string(line) + ": [TOUCH] move_threshold is not an unsigned integer";
         }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(config); // a fresh copy for each case
        std::filesystem::remove_all(out);
        SetUp();
        std::string expected = "tavrel-sim: " + c.breakIt() + "\n";
        std::string output;
        std::string errors;
        EXPECT_EQ(1, runSim({"--frames", "0"}, output, errors)) << c.name << "\n" << output << errors;
        EXPECT_EQ(expected, errors) << c.name;
        EXPECT_EQ(std::string::npos, output.find(BANNER)) << c.name << ": the host started\n" << output;
        EXPECT_FALSE(exists(out)) << c.name << ": something was written";
    }
}

TEST_F(CliTest, SceneThatSeesNoSwitchFails)
{
    // Parses, but configures no HMI state: every switch is ignored.
    std::string text = SimProcess::readAll(config + "/logic.ini");
    size_t section = text.find("[HMISTATE]");
    ASSERT_NE(std::string::npos, section);
    size_t next = text.find("\n[", section);
    text.erase(section, next == std::string::npos ? std::string::npos : next + 1 - section);
    ASSERT_TRUE(writeFile(config + "/logic.ini", text));
    std::string output;
    std::string errors;
    EXPECT_EQ(1, runSim({"--frames", "0"}, output, errors)) << output << errors;
    EXPECT_NE(std::string::npos, output.find("error   no switch ended")) << output;
    EXPECT_EQ(std::string::npos, output.find("tavrel-sim: done")) << output;
}

TEST_F(CliTest, DataThatDoesNotParseIsLeftAndNamed)
{
    const std::string data = out + "/state/Logic_VR.xml";
    std::filesystem::create_directories(out + "/state");
    ASSERT_TRUE(writeFile(data, "<Logic_VR><unclosed>"));
    std::string output;
    std::string errors;
    ASSERT_EQ(0, runSim({"--frames", "0"}, output, errors)) << output << errors;
    EXPECT_NE(std::string::npos, output.find("; logic data saved; left as they were (they do not parse): " +
                                             std::filesystem::absolute(data).string() + "\n"))
        << output;
    EXPECT_EQ("<Logic_VR><unclosed>", SimProcess::readAll(data));
    // The others were saved.
    EXPECT_FALSE(SimProcess::readAll(out + "/state/Logic_HMIState.xml").empty());
}

TEST_F(CliTest, UnusableOutFolderIsFoundBeforeTheHostStarts)
{
    const std::string file = scratch.path() + "/a-file";
    ASSERT_TRUE(writeFile(file, "not a folder"));
    struct Case {
        std::string out;
        std::string error;
    } cases[] = {
        {file + "/out", "tavrel-sim: cannot create the folder " + file + "/out: not a directory\n"},
        {out, "tavrel-sim: cannot create the folder " + out + "/state: not a directory\n"},
    };
    std::filesystem::create_directories(out);
    ASSERT_TRUE(writeFile(out + "/state", "a file where the state folder goes"));
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--config", config, "--out", c.out, "--frames", "1"};
        TavrelTest::SimProcess sim("tavrel-sim", args, scratch.path());
        EXPECT_EQ(1, sim.wait(120000)) << sim.output() << sim.errors();
        EXPECT_EQ(c.error, sim.errors());
        EXPECT_EQ(std::string::npos, sim.output().find(BANNER)) << sim.output();
    }
}

TEST_F(CliTest, FramesOfAnEarlierRunAreRemovedAndNothingElse)
{
    std::filesystem::create_directories(out + "/frame_005.bmp"); // a folder: not a frame
    const char* frames[] = {"frame_001.png", "frame_002.png", "frame_003.png", "frame_004.jpg", "frame_1000.bmp"};
    const char* others[] = {"frame_01.png", "frame_001.txt", "notes.png", "frame_001.png.bak", "myframe_001.png"};
    for (const char* name : frames) {
        ASSERT_TRUE(writeFile(out + "/" + name, "old"));
    }
    for (const char* name : others) {
        ASSERT_TRUE(writeFile(out + "/" + name, "keep"));
    }
    std::string output;
    std::string errors;
    ASSERT_EQ(0, runSim({"--frames", "2"}, output, errors)) << output << errors;
    EXPECT_NE(std::string::npos, output.find("  out      " + out + ": 5 old frames removed\n")) << output;
    EXPECT_NE("old", SimProcess::readAll(out + "/frame_001.png"));
    EXPECT_NE("old", SimProcess::readAll(out + "/frame_002.png"));
    for (const char* name : {"frame_003.png", "frame_004.jpg", "frame_1000.bmp"}) {
        EXPECT_FALSE(exists(out + "/" + name)) << name;
    }
    for (const char* name : others) {
        EXPECT_EQ("keep", SimProcess::readAll(out + "/" + name)) << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(out + "/frame_005.bmp"));
}
