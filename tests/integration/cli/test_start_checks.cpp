// tavrel-sim as a process on a broken copy of its shipped configuration or with an out folder it
// cannot use: it stops before the host starts, exit 1, naming the file, the line and what is
// wrong. And what it does with the out folder: old frames removed, data that does not parse left.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/integration/cli/CliFixture.h"

using TavrelTest::CliTest;
using TavrelTest::SimProcess;

namespace {

// The tests look for this text on standard output: its absence shows that the run ended before the
// host came up, its presence that the configuration passed the start checks. A change to the
// program's first line has to be made here too, or the checks for its absence would pass without
// proving anything.
const char* const BANNER = "tavrel-sim: the simulated head unit";

// The documented ranges of the configuration's counts, sizes, periods and ports (docs/configuration.md).
struct RangedKey {
    const char* file; // below the configuration folder
    const char* section;
    const char* key;
    // Both ends belong to the range. The type is wider than 32 bits because the refusal test
    // computes max + 1: for thumbnail_disk_size that is 4294967296, which a 32-bit unsigned type
    // would wrap to 0.
    unsigned long long min;
    unsigned long long max;
};
// Two tests walk this table, so a new row is tested just outside its range and at its ends without
// further code. The refusal test also looks rows up by key alone and takes the first match, so a
// key name should stay unique across files and sections.
const RangedKey RANGED[] = {
    {"logic.ini", "ADAS_CONTROLLER", "radar_count", 0, 100},
    {"logic.ini", "ADAS_CONTROLLER", "camera_count", 0, 100},
    {"logic.ini", "APP_MANAGER", "holder_count_in_home_page", 0, 1000},
    {"logic.ini", "APP_MANAGER", "holder_count_in_shortcut_page", 0, 1000},
    {"logic.ini", "APP_MANAGER", "holder_count_in_folder_page", 0, 1000},
    {"logic.ini", "HMISTATE_LASTMODE", "last_mode_max_count", 0, 100},
    {"logic.ini", "MEDIA_IMAGE_CONTROLLER", "thumbnail_width", 0, 2048},
    {"logic.ini", "MEDIA_IMAGE_CONTROLLER", "thumbnail_height", 0, 2048},
    {"logic.ini", "MEDIA_IMAGE_CONTROLLER", "thumbnail_disk_size", 0, 4294967295ull},
    {"logic.ini", "MIMSEY_CLUSTER", "speed_change_step", 0, 65535},
    {"logic.ini", "MIMSEY_CLUSTER", "coolant_change_step", 0, 65535},
    {"logic.ini", "MIMSEY_CLUSTER", "fuel_change_step", 0, 65535},
    {"touch/touch.ini", "TOUCH", "move_threshold", 0, 10000},
    {"touch/touch.ini", "TOUCH", "repeat_first_delay", 10, 60000},
    {"touch/touch.ini", "TOUCH", "repeat_delay", 10, 60000},
    {"touch/touch.ini", "TOUCH", "speed_window", 0, 10000},
    {"touch/touch.ini", "TOUCH", "max_speed", 0, 1000000},
    {"touch/touch.ini", "RENDER", "glyph_cache_capacity", 0, 10000},
    {"touch/touch.ini", "RENDER", "image_cache_capacity", 0, 1000},
    {"touch/touch.ini", "RENDER", "mesh_cache_capacity", 0, 1000},
    {"touch/touch.ini", "RENDER", "big_image_width", 0, 16384},
    {"touch/touch.ini", "RENDER", "big_image_height", 0, 16384},
    {"touch/touch.ini", "RENDER", "big_image_cache_capacity", 0, 1000},
    {"touch/touch.ini", "RENDER", "font_width_scale", 0, 1000},
    {"touch/touch.ini", "RENDER", "font_height_scale", 0, 1000},
    {"touch/touch.ini", "RENDER", "glyph_atlas_size", 0, 16384},
    {"touch/touch.ini", "INPUT", "simulation_service_port", 0, 65535},
    {"touch/touch.ini", "INPUT", "simulator_link_port", 1, 65535},
};

// Gives the wording that both kinds of refusal quote, for example "10 to 60000" for repeat_delay.
std::string rangeText(const RangedKey& k)
{
    return std::to_string(k.min) + " to " + std::to_string(k.max);
}

} // namespace

// Each case gets a fresh copy of the configuration, breaks one thing in it and foretells the whole
// of standard error. Comparing for equality, not searching, also proves that the program stops at
// the first problem and prints nothing else there.
TEST_F(CliTest, BrokenConfigurationStopsBeforeTheHostStarts)
{
    // The lambdas below capture these paths by reference and use them after the folder has been
    // deleted and rebuilt, which works because SetUp puts the copy back at the same place.
    const std::string logic = config + "/logic.ini";
    const std::string touch = config + "/touch/touch.ini";
    struct Case {
        const char* name;
        // A function rather than a ready string, because the line number has to be read from the
        // fresh copy, just before it is broken.
        std::function<std::string()> breakIt; // breaks the copy; the expected line on stderr
    } cases[] = {
        {"a property set left open",
         [&] {
             unsigned int line = lineOf(logic, "source_01=");
             // The value has 30 characters from "{" to the last "a" of media, so character 31 is
             // the place just past its end, where the closing brace is missing.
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
             // The line has to be looked up before the replacement: afterwards the file no longer
             // holds the text "[HMISTATE]" at that place.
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
        {"a touch setting that is not of its type",
         [&] {
             // setItem itself returns the line it wrote, so no separate lookup is needed here.
             unsigned int line = setItem(touch, "INPUT", "simulation_service_enabled", "maybe");
             return touch + ", line " + std::to_string(line) + ": [INPUT] simulation_service_enabled is not a boolean";
         }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(config); // a fresh copy for each case
        std::filesystem::remove_all(out);
        // The framework has already called SetUp once for this test; calling it again restores the
        // configuration just deleted. The out folder has to go as well, or a leftover from one
        // case would fail the check below that nothing was written.
        SetUp();
        // breakIt does its damage while this string is built, so this line has to stay between
        // SetUp and runSim.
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
    // The closing bracket matters: without it the search could stop at the header of
    // HMISTATE_LASTMODE, another section of this file.
    size_t section = text.find("[HMISTATE]");
    ASSERT_NE(std::string::npos, section);
    size_t next = text.find("\n[", section);
    // next is the newline before the following header, and the + 1 takes that newline along but
    // leaves the "[". With section at 100 and next at 250, 151 characters go and the following
    // header moves to 100. If no section follows, everything to the end of the file goes.
    text.erase(section, next == std::string::npos ? std::string::npos : next + 1 - section);
    ASSERT_TRUE(writeFile(config + "/logic.ini", text));
    std::string output;
    std::string errors;
    // Unlike a configuration that is refused, this failure is reported by the scene, so the error
    // is looked for on standard output.
    EXPECT_EQ(1, runSim({"--frames", "0"}, output, errors)) << output << errors;
    EXPECT_NE(std::string::npos, output.find("error   no switch ended")) << output;
    EXPECT_EQ(std::string::npos, output.find("tavrel-sim: done")) << output;
}

TEST_F(CliTest, DataThatDoesNotParseIsLeftAndNamed)
{
    const std::string data = out + "/state/Logic_VR.xml";
    std::filesystem::create_directories(out + "/state");
    // Neither element is closed, so no XML parser can accept the text.
    ASSERT_TRUE(writeFile(data, "<Logic_VR><unclosed>"));
    std::string output;
    std::string errors;
    ASSERT_EQ(0, runSim({"--frames", "0"}, output, errors)) << output << errors;
    // The path directly after the colon and the newline directly after the path prove that this
    // file is the only one named. The program prints the absolute path, so the expected one is
    // made absolute too.
    EXPECT_NE(std::string::npos, output.find("; logic data saved; left as they were (they do not parse): " +
                                             std::filesystem::absolute(data).string() + "\n"))
        << output;
    EXPECT_EQ("<Logic_VR><unclosed>", SimProcess::readAll(data));
    // The others were saved.
    EXPECT_FALSE(SimProcess::readAll(out + "/state/Logic_HMIState.xml").empty());
}

// The configuration is intact here, so the out folder is the only thing that can stop the run. One
// case has a plain file where a parent folder is needed, the other a plain file in place of the
// state folder inside a usable out folder.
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
        // Each case needs its own out folder, which runSim has no parameter for, so the process is
        // started directly.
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
    // The first two names are written again by the run of two frames and the other three are not.
    // Together they cover the three picture extensions and a number of more than three digits.
    const char* frames[] = {"frame_001.png", "frame_002.png", "frame_003.png", "frame_004.jpg", "frame_1000.bmp"};
    // Near misses, each differing from a frame's name in one way: two digits, another extension,
    // no frame number, text after the extension, text before the name.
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
    // The count is the number of entries in frames; the folder called frame_005.bmp must not add
    // to it.
    EXPECT_NE(std::string::npos, output.find("  out      " + out + ": 5 old frames removed\n")) << output;
    // The run writes new files under these two names, so their existence says nothing; only the
    // changed content shows that the old ones are gone.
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

TEST_F(CliTest, NumbersBeyondTheirRangesAreRefusedBeforeTheHostStarts)
{
    struct Case {
        const RangedKey* key;
        std::string value;
        bool number; // a whole number, outside the range; else no number at all
    };
    std::vector<Case> cases;
    for (const RangedKey& k : RANGED) {
        // Storing the address is sound because k refers to an element of the static table, which
        // outlives the vector. For radar_count this adds 101.
        cases.push_back({&k, std::to_string(k.max + 1), true});
        // With a minimum of 0 there is no unsigned number below it: the subtraction would wrap to
        // 18446744073709551615. For repeat_delay this adds 9, for simulator_link_port 0.
        if (k.min > 0) {
            cases.push_back({&k, std::to_string(k.min - 1), true});
        }
    }
    auto find = [](const char* key) {
        for (const RangedKey& k : RANGED) {
            // Converted to std::string because == on two char pointers compares addresses, not
            // text.
            if (std::string(k.key) == key) {
                return &k;
            }
        }
        // The cast gives this return the same type as the one above, which a lambda with a deduced
        // return type requires.
        return static_cast<const RangedKey*>(NULL);
    };
    // What a user writes: far too many, a number the getter would read as 0, hexadecimal and
    // signed forms, a port beyond 16 bits, a period of 0, and texts that are no number.
    cases.push_back({find("radar_count"), "2000000000", true});
    cases.push_back({find("holder_count_in_folder_page"), "12800000", true});
    // This is 2 to the power 32: its low 32 bits are all 0, so a reader that cut it to 32 bits
    // would see a value inside the range.
    cases.push_back({find("speed_change_step"), "4294967296", true});
    // Larger than 18446744073709551615, the most 64 bits can hold, and still to be reported as out
    // of range, not as text that is no number.
    cases.push_back({find("thumbnail_disk_size"), "99999999999999999999999", true});
    // Hexadecimal 65 is 101, one above the maximum. Read as decimal 65 it would have been inside
    // the range.
    cases.push_back({find("camera_count"), "0x65", true});
    cases.push_back({find("camera_count"), "-1", true});
    // Cut to 16 bits this would be 4464, a valid port, so the check has to see the full number.
    cases.push_back({find("simulator_link_port"), "70000", true});
    cases.push_back({find("repeat_delay"), "0", true});
    cases.push_back({find("radar_count"), "ten", false});
    cases.push_back({find("radar_count"), "", false});
    // The amount lies inside 0 to 1000000; it is refused only because it is not whole.
    cases.push_back({find("max_speed"), "1.5", false});
    for (const Case& c : cases) {
        // find returns NULL for a key that is no longer in the table; this stops the test before
        // the pointer is used.
        ASSERT_TRUE(c.key != NULL);
        std::filesystem::remove_all(config);
        std::filesystem::remove_all(out);
        SetUp();
        const std::string file = config + "/" + c.key->file;
        unsigned int line = setItem(file, c.key->section, c.key->key, c.value);
        ASSERT_NE(0u, line);
        // The message quotes the value as written, so 0x65 is expected back as 0x65 and not as
        // 101.
        std::string item = std::string("[") + c.key->section + "] " + c.key->key + "=" + c.value;
        std::string expected = "tavrel-sim: " + file + ", line " + std::to_string(line) + ": " + item +
                               (c.number ? " is outside its range " + rangeText(*c.key)
                                         : " is not a whole number (its range: " + rangeText(*c.key) + ")") +
                               "\n";
        std::string output;
        std::string errors;
        EXPECT_EQ(1, runSim({"--frames", "0"}, output, errors)) << item << "\n" << output << errors;
        EXPECT_EQ(expected, errors) << item;
        EXPECT_EQ(std::string::npos, output.find(BANNER)) << item << ": the host started";
        EXPECT_FALSE(exists(out)) << item << ": something was written";
    }
}

// The ends themselves must be accepted. Cases with exit code 1 also pass the start checks; they
// fail later, when a scene finds that it has nothing to work with.
TEST_F(CliTest, NumbersAtTheEdgesOfTheirRangesRun)
{
    struct Case {
        const char* name;
        std::function<bool(const RangedKey&)> atMin; // which keys take their minimum (the others keep their value)
        bool atMax;                                  // every other key at its maximum
        int code;
        std::string line; // on standard output
    } cases[] = {
        {"every key at its maximum", [](const RangedKey&) { return false; }, true, 0, "tavrel-sim: done: "},
        // A launcher without home or folder pages and no thumbnails are what the scenes then say.
        {"every key at its minimum but the page and thumbnail sizes",
         [](const RangedKey& k) {
             std::string key = k.key;
             // At 0 these keys leave the scenes without pages or pictures, so they keep their
             // shipped values here; three of them get cases of their own below.
             return key != "holder_count_in_home_page" && key != "holder_count_in_folder_page" &&
                    key != "thumbnail_width" && key != "thumbnail_height";
         },
         false, 0, "tavrel-sim: done: "},
        {"no holders on a home page",
         [](const RangedKey& k) { return std::string(k.key) == "holder_count_in_home_page"; }, false, 1,
         "error   the launcher has no home pages or no applications"},
        {"no holders on a folder page",
         [](const RangedKey& k) { return std::string(k.key) == "holder_count_in_folder_page"; }, false, 1,
         "error   APP1 could not be dropped onto APP2"},
        {"thumbnails of no width",
         [](const RangedKey& k) { return std::string(k.key) == "thumbnail_width"; }, false, 1,
         "error   the pictures or their thumbnails did not arrive"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(config);
        std::filesystem::remove_all(out);
        SetUp();
        for (const RangedKey& k : RANGED) {
            // A key that neither condition selects keeps its shipped value. atMax alone decides
            // which end is written.
            if (c.atMin(k) || c.atMax) {
                ASSERT_NE(0u, setItem(config + "/" + k.file, k.section, k.key, std::to_string(c.atMax ? k.max : k.min)));
            }
        }
        std::string output;
        std::string errors;
        // A frame and the gesture too: the render and touch settings are used.
        EXPECT_EQ(c.code, runSim({"--frames", "1", "--touch-script"}, output, errors)) << c.name << "\n" << errors;
        EXPECT_NE(std::string::npos, output.find(BANNER)) << c.name;
        EXPECT_NE(std::string::npos, output.find(c.line)) << c.name << "\n" << output;
        // The refusals that name a place in a file hold this piece of text, so its absence shows
        // that a failing case did not fail on its configuration.
        EXPECT_EQ(std::string::npos, errors.find(".ini, line ")) << c.name << "\n" << errors;
    }
}

TEST_F(CliTest, ConfigFolderCoversTheStationDictionaryAndTheMediaLibrary)
{
    // A station renamed and a song renamed in the copy: the run names them as the copy does.
    const std::string stations = config + "/tuner/stations.ini";
    ASSERT_TRUE(replaceLine(stations, "station_01=", "station_01={area=1, frequency=88000, name=Renamed FM}"));
    const std::string music = config + "/media/library/music/";
    // This form of rename throws when the source does not exist, so a song missing from the
    // shipped library ends the test here.
    std::filesystem::rename(music + "01 Morning Drive.mp3", music + "01 Copied Song.mp3");
    std::string output;
    std::string errors;
    ASSERT_EQ(0, runSim({"--frames", "0"}, output, errors)) << output << errors;
    EXPECT_NE(std::string::npos, output.find("FM 88000 kHz stereo: Renamed FM")) << output;
    // The shipped names must be absent as well: finding only the new ones would not rule out that
    // the shipped folder was read too.
    EXPECT_EQ(std::string::npos, output.find("Harbour FM")) << output;
    EXPECT_NE(std::string::npos, output.find("play(01 Copied Song)")) << output;
    EXPECT_EQ(std::string::npos, output.find("Morning Drive")) << output;
}
