// tavrel-sim as a process and the files of its out folder: links there are replaced, never
// written through; a full disk fails the run without a partial file; SIGINT and SIGTERM stop the
// scripted run between frames with whole files and saved data; one run per out folder.
#include <gtest/gtest.h>

#include <errno.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CSXMLParser.h"
#include "tests/integration/cli/CliFixture.h"

using TavrelTest::CliTest;
using TavrelTest::SimProcess;

namespace {

namespace fs = std::filesystem;

// Starts tavrel-sim on out folders that hold planted links, lie on a tiny disk, get a stop signal
// in mid-run or are already in use, then judges the exit status, the printed text and the files
// left behind. The helpers look at the folder from outside the process and sort its files into
// whole frames, leftover temporary files and state files that do not parse. The lock tests keep
// one process alive while runSim starts others on the same folder, and they end the first one by
// signal, since its run would otherwise go on holding the folder.
const char* const BANNER = "tavrel-sim: the simulated head unit";

// A PNG that ends with its IEND chunk: nothing was cut off.
bool isWholePng(const std::string& path)
{
    // The explicit length 12 is needed because the chunk begins with zero bytes, which would end a
    // plain C string at once.
    static const std::string END("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    std::string bytes = SimProcess::readAll(path);
    // The size is tested first: with fewer than 12 bytes, bytes.size() - END.size() would wrap
    // around and compare would throw.
    return bytes.size() > 8 + END.size() && bytes.compare(0, 4, "\x89PNG") == 0 &&
           bytes.compare(bytes.size() - END.size(), END.size(), END) == 0;
}

// The frames under their own names (frame_NNN.png).
std::vector<std::string> framesIn(const std::string& folder)
{
    std::vector<std::string> frames;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        // extension() is only the last part of the name, so frame_002.png.tmp has ".tmp" and is
        // not taken for a frame. The iterator's order is unspecified; callers use just the number
        // of paths and each path by itself.
        if (name.compare(0, 6, "frame_") == 0 && entry.path().extension() == ".png") {
            frames.push_back(entry.path().string());
        }
    }
    return frames;
}

// Files under folder that a writer left behind under a temporary name.
std::vector<std::string> temporaryFiles(const std::string& folder)
{
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        // Links are left out because they are no file a writer made. The length test keeps
        // name.size() - 4 from wrapping around on short names.
        if (!entry.is_symlink() && (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0)) {
            left.push_back(entry.path().string());
        }
    }
    return left;
}

// The state files (plain "*.xml" files) that are there and do not parse.
std::vector<std::string> brokenStateFiles(const std::string& state)
{
    std::vector<std::string> broken;
    // The switch is static and outlasts this function, so it is set on again at the end, whatever
    // it was before.
    Tavrel::CLog::setEcho(false);
    for (const fs::directory_entry& entry : fs::directory_iterator(state)) {
        // Logic_ADAS.xml.tmp has the extension ".tmp" and is skipped here; temporaryFiles reports
        // such names.
        if (entry.is_symlink() || entry.path().extension() != ".xml") {
            continue;
        }
        Tavrel::CSXMLParser parser;
        if (!parser.parseFromFile(Tavrel::String::convertFromMBCS(entry.path().string().c_str()))) {
            broken.push_back(entry.path().string());
        }
    }
    Tavrel::CLog::setEcho(true);
    return broken;
}

// Hits may overlap, as the search goes on one character after each. "NOT WRITTEN" cannot overlap
// itself, so there the result is the plain number of messages.
size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// "note    thumbnail of NAME: PATH, N bytes" lines of a run: the thumbnails' paths.
std::vector<std::string> thumbnailPaths(const std::string& output)
{
    std::vector<std::string> paths;
    const std::string mark = "thumbnail of ";
    for (size_t at = output.find(mark); at != std::string::npos; at = output.find(mark, at + 1)) {
        // From "thumbnail of A: /x/a.jpg, 900 bytes" this cuts "/x/a.jpg": it starts behind the
        // first ": " and ends before the next ", ". A path that itself holds ", " would come out
        // short.
        size_t start = output.find(": ", at) + 2;
        size_t end = output.find(", ", start);
        paths.push_back(output.substr(start, end - start));
    }
    return paths;
}

} // namespace

TEST_F(CliTest, LinksInTheOutFolderAreReplacedNeverWrittenThrough)
{
    std::string output;
    std::string errors;
    // A first run names the thumbnails; without their records the next run makes them again.
    ASSERT_EQ(0, runSim({"--frames", "0"}, output, errors)) << output << errors;
    std::vector<std::string> thumbnails = thumbnailPaths(output);
    ASSERT_FALSE(thumbnails.empty()) << output;
    fs::remove_all(out + "/state");
    fs::remove_all(out + "/thumbnails");
    // The folders must exist again before the next run, because the links are planted inside them.
    fs::create_directories(out + "/state");
    fs::create_directories(out + "/thumbnails");

    const std::string outside = scratch.path() + "/outside";
    fs::create_directories(outside);
    // at is the link's own place in the out folder, victim the file outside that it points to.
    struct Link {
        std::string at;
        std::string victim;
    };
    // The first link sits at a file's final name, the others at temporary names, so the run meets
    // links both where a file ends up and where it may first be written.
    std::vector<Link> links = {
        {out + "/frame_002.png", outside + "/precious.txt"},
        {out + "/state/Logic_ADAS.xml.tmp", outside + "/victim.txt"},
        {out + "/state/Logic_HMIState.xml.tmp", outside + "/not-there-yet.txt"}, // dangling
    };
    for (const std::string& thumbnail : thumbnails) {
        std::string name = fs::path(thumbnail).filename().string();
        links.push_back({thumbnail + ".part.jpg", outside + "/" + name + ".txt"});
    }
    for (const Link& link : links) {
        // symlink() does not need its target to exist, so this one stays dangling; a write through
        // it would create the file, which the check after the run would see.
        if (link.victim != outside + "/not-there-yet.txt") {
            ASSERT_TRUE(writeFile(link.victim, "keep"));
        }
        ASSERT_EQ(0, symlink(link.victim.c_str(), link.at.c_str())) << link.at;
    }

    // Three frames are enough to reach frame_002.png, where a link waits.
    ASSERT_EQ(0, runSim({"--frames", "3"}, output, errors)) << output << errors;
    for (const Link& link : links) {
        if (link.victim == outside + "/not-there-yet.txt") {
            EXPECT_FALSE(exists(link.victim));
        } else {
            EXPECT_TRUE(SimProcess::readAll(link.victim) == "keep") << link.victim << " changed through " << link.at;
        }
    }
    // Every victim but the dangling one was written beforehand: two thumbnails make five links and
    // four files. An extra file means that something was written outside. The sum needs thumbnails
    // with distinct file names.
    EXPECT_EQ(links.size() - 1, static_cast<size_t>(std::distance(fs::directory_iterator(outside), fs::directory_iterator())));
    // What was written is in the out folder under its own name, a plain file.
    EXPECT_FALSE(fs::is_symlink(out + "/frame_002.png"));
    // Reading follows links, so this check alone would also accept a link to a whole PNG; the
    // is_symlink check before it rules that out.
    EXPECT_TRUE(isWholePng(out + "/frame_002.png"));
    EXPECT_TRUE(brokenStateFiles(out + "/state").empty());
    // brokenStateFiles says nothing about a file that is absent, so the presence of this one is
    // tested separately.
    EXPECT_FALSE(SimProcess::readAll(out + "/state/Logic_ADAS.xml").empty());
    for (const std::string& thumbnail : thumbnails) {
        EXPECT_FALSE(fs::is_symlink(thumbnail)) << thumbnail;
        // JPEG data begin with these two bytes. An empty or missing thumbnail fails here as well.
        EXPECT_EQ(0, SimProcess::readAll(thumbnail).compare(0, 2, "\xFF\xD8")) << thumbnail;
    }
}

TEST_F(CliTest, AFullDiskFailsTheRunAndLeavesNoPartialFile)
{
    const std::string disk = scratch.path() + "/disk";
    fs::create_directories(disk);
    // Mounting needs privileges that a test run often lacks, so a refusal skips the test instead
    // of failing it.
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=200k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << strerror(errno) << "); the full-disk run needs one";
    }
    // Unmounts on each way out of the test, a failed ASSERT included. It is declared before the
    // SimProcess and so destroyed after it; MNT_DETACH takes the mount out of the tree even if
    // something still uses it.
    struct Unmount {
        std::string path;
        ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
    } unmount{disk};
    // Only the out folder lies on the small disk. The process's own output goes to the scratch
    // folder, so the messages checked below still find room.
    const std::string full = disk + "/out";
    // Six frames of about 60 KiB each do not fit beside the thumbnails and copies.
    SimProcess sim("tavrel-sim", {"--config", config, "--out", full, "--frames", "6"}, scratch.path());
    // Six times 60 KiB is about 360 KiB against the disk's 200 KiB, so some writes must fail.
    EXPECT_EQ(1, sim.wait(120000)) << sim.output() << sim.errors();
    std::string output = sim.output();
    std::string errors = sim.errors();

    // Each failure is named, and none is called a success.
    EXPECT_NE(std::string::npos, output.find("NOT WRITTEN")) << output;
    EXPECT_NE(std::string::npos, output.find(" not written\n")) << output;
    EXPECT_NE(std::string::npos, errors.find("CHost::saveLogicData: cannot write " + full + "/state/")) << errors;
    EXPECT_NE(std::string::npos, errors.find("tavrel-sim: the logic data were not all saved")) << errors;
    EXPECT_EQ(std::string::npos, output.find("logic data saved")) << output;
    EXPECT_EQ(std::string::npos, output.find("tavrel-sim: done:")) << output;

    // Nothing partial under a real name, nothing left under a temporary one.
    std::vector<std::string> frames = framesIn(full);
    EXPECT_LT(frames.size(), 6u);
    // Each frame is either there or reported: with two files in the folder, the output must hold
    // four "NOT WRITTEN".
    EXPECT_EQ(count(output, "NOT WRITTEN"), 6u - frames.size()) << output;
    for (const std::string& frame : frames) {
        EXPECT_TRUE(isWholePng(frame)) << frame << ", " << fs::file_size(frame) << " bytes";
    }
    // Comparing with an empty vector, rather than asking empty(), lets a failure print the paths.
    EXPECT_EQ(std::vector<std::string>(), temporaryFiles(full));
    // A state file that is missing is accepted on a full disk; one that is there must parse.
    EXPECT_EQ(std::vector<std::string>(), brokenStateFiles(full + "/state"));
}

TEST_F(CliTest, ASignalStopsTheRunBetweenFramesWithWholeFilesAndSavedData)
{
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        // Frames left from the SIGINT round would otherwise be counted in the SIGTERM round, where
        // the number of files must match the printed one.
        fs::remove_all(out);
        // Output files of their own: the last run's lines must not be taken for this one's.
        const std::string logs = scratch.path() + "/logs-" + std::to_string(signal);
        fs::create_directories(logs);
        SimProcess sim("tavrel-sim", {"--config", config, "--out", out, "--frames", "1000"}, logs);
        // With 1000 frames asked for, the signal sent after the third finds the run still far from
        // its end.
        ASSERT_TRUE(sim.waitForOutput("  frame 3/1000 ", 120000)) << sim.output() << sim.errors();
        sim.signal(signal);
        // The scripted run reports 130 for both signals. By shell convention that is 128 + 2,
        // SIGINT's number; SIGTERM would be 143, so the status is the program's own choice.
        EXPECT_EQ(130, sim.wait(120000)) << sim.output() << sim.errors();
        std::string output = sim.output();

        std::vector<std::string> frames = framesIn(out);
        // The third frame's line was printed before the signal, so at least three files must
        // exist. Fewer than 1000 shows that the run really was cut off.
        ASSERT_GE(frames.size(), 3u);
        ASSERT_LT(frames.size(), 1000u);
        std::string name = signal == SIGINT ? "SIGINT" : "SIGTERM";
        EXPECT_NE(std::string::npos, output.find("tavrel-sim: stopped by " + name + " after " +
                                                 std::to_string(frames.size()) + " of 1000 frames: "))
            << output;
        EXPECT_NE(std::string::npos, output.find("; logic data saved\n")) << output;
        for (const std::string& frame : frames) {
            EXPECT_TRUE(isWholePng(frame)) << frame;
        }
        EXPECT_EQ(std::vector<std::string>(), temporaryFiles(out));
        // Every logic's data were saved, and they parse.
        EXPECT_TRUE(exists(out + "/state/Logic_HMIState.xml"));
        // distance walks the folder and counts each entry, so the parse check that follows cannot
        // pass on an almost empty folder.
        EXPECT_GE(std::distance(fs::directory_iterator(out + "/state"), fs::directory_iterator()), 30);
        EXPECT_EQ(std::vector<std::string>(), brokenStateFiles(out + "/state"));
    }
}

TEST_F(CliTest, ASecondRunOnTheSameOutFolderRefusesBeforeDoingAnything)
{
    const std::string logs = scratch.path() + "/first";
    fs::create_directories(logs);
    SimProcess first("tavrel-sim", {"--config", config, "--out", out, "--frames", "1000"}, logs);
    ASSERT_TRUE(first.waitForOutput("  frame 2/1000 ", 120000)) << first.output() << first.errors();
    // The first run is still adding frames, so this list is a snapshot: later only the survival of
    // these paths is checked, not the number of files.
    std::vector<std::string> framesBefore = framesIn(out);

    std::string output;
    std::string errors;
    EXPECT_EQ(1, runSim({"--frames", "1"}, output, errors)) << output << errors;
    // The whole error text is compared, so any further message would fail too.
    EXPECT_EQ("tavrel-sim: the out folder " + out + " is in use by another tavrel-sim (it holds " + out +
                  "/.tavrel-sim.lock); wait for it to end or give another --out\n",
              errors);
    // The banner's absence shows that the refusal came before the run announced itself.
    EXPECT_EQ(std::string::npos, output.find(BANNER)) << output;
    // The first run's frames were not removed as old ones.
    for (const std::string& frame : framesBefore) {
        EXPECT_TRUE(exists(frame)) << frame;
    }

    first.signal(SIGINT);
    // The exit status is there only once the process has ended, so the next run does not compete
    // with it for the lock.
    EXPECT_EQ(130, first.wait(120000)) << first.output() << first.errors();
    // The lock went with the first run.
    EXPECT_EQ(0, runSim({"--frames", "0"}, output, errors)) << output << errors;
}

TEST_F(CliTest, ALockFileThatIsALinkIsRefused)
{
    fs::create_directories(out);
    const std::string target = scratch.path() + "/made-by-the-lock";
    // The target does not exist. Opening the lock through the link with creation allowed would
    // make it, which is what the check on target looks for.
    ASSERT_EQ(0, symlink(target.c_str(), (out + "/.tavrel-sim.lock").c_str()));
    std::string output;
    std::string errors;
    EXPECT_EQ(1, runSim({"--frames", "0"}, output, errors)) << output << errors;
    EXPECT_EQ("tavrel-sim: cannot lock the out folder " + out + ": " + out + "/.tavrel-sim.lock is a link\n", errors);
    EXPECT_FALSE(exists(target));
    EXPECT_EQ(std::string::npos, output.find(BANNER)) << output;
}

TEST_F(CliTest, EveryModeHoldsTheOutFolderForItsRun)
{
    const std::string logs = scratch.path() + "/listener";
    fs::create_directories(logs);
    // A listener has no frame count to reach; it keeps the folder until the SIGTERM below, through
    // all the rows.
    SimProcess listener("tavrel-sim", {"--config", config, "--out", out, "--listen", "--port", "0"}, logs);
    ASSERT_TRUE(listener.waitForOutput("  up: ", 20000)) << listener.output() << listener.errors();
    const std::string refused = "tavrel-sim: the out folder " + out + " is in use by another tavrel-sim (it holds " +
                                out + "/.tavrel-sim.lock); wait for it to end or give another --out\n";
    // One row per mode. Port 0 lets the second listener get a free port of its own, so it cannot
    // fail over the first one's port instead of the folder.
    struct Row {
        const char* name;
        std::vector<std::string> args;
    } rows[] = {{"scripted", {"--frames", "0"}},
                {"listen", {"--listen", "--port", "0"}},
                {"simulator", {"--simulator", "--simulator-port", "1"}}};
    for (const Row& row : rows) {
        std::string output;
        std::string errors;
        EXPECT_EQ(1, runSim(row.args, output, errors)) << row.name << output << errors;
        EXPECT_EQ(refused, errors) << row.name;
    }
    listener.signal(SIGTERM);
    // A listener ended by a signal returns 0, unlike the scripted run with its 130: for it, a
    // signal is the normal end.
    EXPECT_EQ(0, listener.wait(20000)) << listener.output() << listener.errors();
}

TEST_F(CliTest, TheWriteCheckNeverWritesThroughALink)
{
    fs::create_directories(out);
    const std::string victim = scratch.path() + "/victim.txt";
    const std::string missing = scratch.path() + "/made-by-the-check";
    ASSERT_TRUE(writeFile(victim, "precious"));
    ASSERT_EQ(0, symlink(victim.c_str(), (out + "/.tavrel-sim-write-check").c_str()));
    std::string output;
    std::string errors;
    EXPECT_EQ(0, runSim({"--frames", "0"}, output, errors)) << output << errors;
    // Unchanged content also rules out that the file was merely opened and emptied.
    EXPECT_EQ("precious", SimProcess::readAll(victim));
    EXPECT_FALSE(fs::is_symlink(out + "/.tavrel-sim-write-check")); // the check removed its entry
    // symlink() fails if the name is taken, so this second case depends on the first run having
    // removed its entry. The link now dangles: the first case would show an overwritten file, this
    // one a newly created file.
    ASSERT_EQ(0, symlink(missing.c_str(), (out + "/.tavrel-sim-write-check").c_str()));
    EXPECT_EQ(0, runSim({"--frames", "0"}, output, errors)) << output << errors;
    EXPECT_FALSE(exists(missing));
}
