// The programs as a newcomer meets them: --help on each, and messages that say what happened
// (a port in use, a touch-script line that cannot be played, a frame the channel refused).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <signal.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/integration/cli/CliFixture.h"

using TavrelTest::CliTest;
using TavrelTest::ScratchFolder;
using TavrelTest::SimProcess;

namespace {

// A listening socket on 127.0.0.1 with a port picked by the system; -1 on failure.
int listenOnLoopback(unsigned int& port)
{
    // SOCK_CLOEXEC keeps this descriptor out of the programs the tests start: SimProcess forks and
    // calls execve, and without the flag the child would inherit the listening socket.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_in address = {};
    // The port stays 0 from the zeroed struct, which tells bind to pick a free one; getsockname
    // then reads back which one it was.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    // The calls run left to right and stop at the first failure, so port is written only when the
    // socket really listens. From listen on, a client can connect before accept is called, up to
    // the backlog.
    if (fd < 0 || bind(fd, reinterpret_cast<struct sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 4) != 0 ||
        getsockname(fd, reinterpret_cast<struct sockaddr*>(&address), &size) != 0) {
        if (fd >= 0) {
            close(fd);
        }
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

} // namespace

// Runs the four programs with both spellings of the flag. The usage must be the very start of
// standard output (find gives 0, not just a match somewhere), and standard error must stay empty.
TEST(Help, EveryProgramPrintsItsUsageAndExitsZero)
{
    struct Case {
        const char* program;
        std::vector<std::string> names; // what the usage must name
    } cases[] = {
        {"tavrel-sim",
         {"--out", "--config", "--engine", "--frames", "--format", "--touch-script", "--listen", "--port", "--simulator",
          "--simulator-port", "--help"}},
        {"simtool", {"--port", "--out", "--script", "--accept-timeout", "snapshot", "feedback on", "expect"}},
        {"simchannel", {"--port", "--key", "FILE"}},
        {"textshot", {"--text", "--file", "--out", "--font", "--rtl", "--help"}},
    };
    for (const Case& c : cases) {
        for (const char* flag : {"--help", "-h"}) {
            ScratchFolder folder;
            SimProcess program(c.program, {flag}, folder.path());
            EXPECT_EQ(0, program.wait(20000)) << c.program << " " << flag << "\n" << program.errors();
            std::string usage = program.output();
            EXPECT_EQ(0u, usage.find("usage: ")) << c.program << "\n" << usage;
            for (const std::string& name : c.names) {
                EXPECT_NE(std::string::npos, usage.find(name)) << c.program << " does not name " << name;
            }
            EXPECT_EQ("", program.errors()) << c.program;
        }
    }
}

// The test holds the port itself while the program tries to listen on it. Exit code 1 marks a
// failure to start, unlike the 2 that a bad option gives.
TEST_F(CliTest, PortInUseIsSaidInWords)
{
    unsigned int port = 0;
    int taken = listenOnLoopback(port);
    ASSERT_GE(taken, 0);
    std::string output;
    std::string errors;
    EXPECT_EQ(1, runSim({"--listen", "--port", std::to_string(port)}, output, errors)) << output << errors;
    // Closed only now: runSim returns after the program has ended, so the port was taken for the
    // whole run.
    close(taken);
    EXPECT_NE(std::string::npos, errors.find("cannot listen on port " + std::to_string(port) + ": address already in use"))
        << errors;
}

// No --port is given, so the number can only come from the edited touch.ini. SimProcess is used
// directly because runSim blocks until the program ends, and here it must still be running to be
// connected to.
TEST_F(CliTest, ListenTakesItsPortFromTouchIni)
{
    unsigned int port = 0;
    int probe = listenOnLoopback(port); // a port that is free now
    ASSERT_GE(probe, 0);
    // The program has to bind this number itself, so the probe must let go of it before the start.
    close(probe);
    ASSERT_NE(0u, setItem(config + "/touch/touch.ini", "INPUT", "simulation_service_port", std::to_string(port)));
    SimProcess sim("tavrel-sim", {"--config", config, "--out", out, "--listen"}, scratch.path());
    ASSERT_TRUE(sim.waitForOutput("  up: ", 20000)) << sim.output() << sim.errors();
    // The space after the number makes the match exact: without it, port 5012 would also be found
    // in 50123.
    EXPECT_NE(std::string::npos, sim.output().find("  channel  127.0.0.1:" + std::to_string(port) + " ")) << sim.output();
    // The channel is there.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    EXPECT_EQ(0, connect(fd, reinterpret_cast<struct sockaddr*>(&address), sizeof(address)));
    close(fd);
    // wait gives -1 for a process that a signal ended, so the 0 expected below means the program
    // caught SIGTERM and exited by itself.
    sim.signal(SIGTERM);
    EXPECT_EQ(0, sim.wait(20000)) << sim.output() << sim.errors();
}

// Three modes times three broken files, nine runs. In all of them the one expected line must be
// the whole of standard error, with exit code 1, no start banner and no out folder.
TEST_F(CliTest, EveryModeRunsTheSameStartChecks)
{
    const std::string logic = config + "/logic.ini";
    const std::string touch = config + "/touch/touch.ini";
    struct Break {
        const char* name;
        // Called only after SetUp has made a new copy, since it edits that copy and builds the
        // message from the line number it finds there.
        std::function<std::string()> breakIt; // the expected line on stderr
    } breaks[] = {
        {"a touch.ini line that is no item",
         [&] {
             // The number is taken before the header is replaced, as lineOf could not find it
             // afterwards. One line takes the place of one line, so the number still holds.
             unsigned int line = lineOf(touch, "[INPUT]");
             EXPECT_TRUE(replaceLine(touch, "[INPUT]", "garbage"));
             return touch + ", line " + std::to_string(line) +
                    ": no '=': the line is neither a [SECTION] header, a key=value item nor a comment";
         }},
        {"a port beyond 16 bits",
         [&] {
             unsigned int line = setItem(touch, "INPUT", "simulator_link_port", "70000");
             return touch + ", line " + std::to_string(line) +
                    ": [INPUT] simulator_link_port=70000 is outside its range 1 to 65535";
         }},
        {"a count far too large",
         [&] {
             unsigned int line = setItem(logic, "ADAS_CONTROLLER", "radar_count", "2000000000");
             return logic + ", line " + std::to_string(line) +
                    ": [ADAS_CONTROLLER] radar_count=2000000000 is outside its range 0 to 100";
         }},
    };
    // The option values are within their allowed ranges (--port takes 0 to 65535, --simulator-port
    // 1 to 65535), so the broken file is what stops the run.
    const std::vector<std::vector<std::string>> modes = {
        {"--frames", "0"}, {"--listen", "--port", "0"}, {"--simulator", "--simulator-port", "1"}};
    for (const std::vector<std::string>& mode : modes) {
        for (const Break& b : breaks) {
            // The old copy must go first: std::filesystem::copy without an overwrite option fails
            // on files that exist. Removing it also undoes the previous break, so one run has one
            // fault. The out folder goes too, so that the check for it below speaks of this run
            // alone.
            std::filesystem::remove_all(config);
            std::filesystem::remove_all(out);
            SetUp();
            std::string expected = "tavrel-sim: " + b.breakIt() + "\n";
            std::string output;
            std::string errors;
            EXPECT_EQ(1, runSim(mode, output, errors)) << mode[0] << ", " << b.name << "\n" << output << errors;
            EXPECT_EQ(expected, errors) << mode[0] << ", " << b.name;
            EXPECT_EQ(std::string::npos, output.find("tavrel-sim: the simulated head unit")) << mode[0] << ", " << b.name;
            EXPECT_FALSE(exists(out)) << mode[0] << ", " << b.name << ": something was written";
        }
    }
}

// A bad command line ends with exit code 2, nothing on standard output and no out folder. runSim
// puts its own --config and --out before these arguments, so the cases with a second --config also
// require the later value to win.
TEST_F(CliTest, RealClockModesNameTheirBadOptionBeforeAnyCheck)
{
    // Never created, so it stands for a missing configuration folder.
    const std::string none = scratch.path() + "/none";
    struct Case {
        std::vector<std::string> args;
        std::string error; // the first line on stderr
        bool usage;        // the usage follows on stderr
    } cases[] = {
        {{"--listen", "--port", "65536"}, "tavrel-sim: bad port '65536' (0 to 65535)", false},
        {{"--listen", "--port", "-1"}, "tavrel-sim: bad port '-1' (0 to 65535)", false},
        {{"--simulator", "--simulator-port", "0"}, "tavrel-sim: bad simulator port '0' (1 to 65535)", false},
        {{"--simulator", "--simulator-port", "65536"}, "tavrel-sim: bad simulator port '65536' (1 to 65535)", false},
        {{"--listen", "--port"}, "tavrel-sim: missing value after '--port'", true},
        {{"--simulator", "--out"}, "tavrel-sim: missing value after '--out'", true},
        {{"--listen", "--config", ""}, "tavrel-sim: missing value after '--config'", true},
        // Each mode takes only its own port and options.
        {{"--simulator", "--port", "5"}, "tavrel-sim: unknown option '--port'", true},
        {{"--listen", "--simulator-port", "5"}, "tavrel-sim: unknown option '--simulator-port'", true},
        {{"--listen", "--engine", "soft"}, "tavrel-sim: unknown option '--engine'", true},
        {{"--simulator", "--frames", "3"}, "tavrel-sim: unknown option '--frames'", true},
        {{"--simulator", "--engine", "vulkan"}, "tavrel-sim: unknown engine 'vulkan' (soft or gl)", false},
        // --engine takes its value: the next option is read as the next one.
        {{"--simulator", "--engine", "soft", "--simulator-port", "0"},
         "tavrel-sim: bad simulator port '0' (1 to 65535)", false},
        {{"--listen", "--config", none}, "tavrel-sim: no configuration folder '" + none + "'", false},
        {{"--simulator", "--config", none}, "tavrel-sim: no configuration folder '" + none + "'", false},
    };
    for (const Case& c : cases) {
        std::string output;
        std::string errors;
        std::string name = c.args[0] + " " + c.args[1];
        EXPECT_EQ(2, runSim(c.args, output, errors)) << name << "\n" << output << errors;
        std::string line = c.error + "\n";
        EXPECT_EQ(line, errors.substr(0, line.size())) << name;
        // The usage must follow directly after the error line. For "tavrel-sim: missing value
        // after '--port'" that line is 41 characters with its newline, so "usage: " has to start
        // at index 41; a find from there that gives anything else counts as no usage.
        EXPECT_EQ(c.usage, errors.find("usage: ", line.size()) == line.size()) << name << "\n" << errors;
        EXPECT_EQ("", output) << name;
        EXPECT_FALSE(exists(out)) << name << ": the out folder was made";
    }
}

TEST_F(CliTest, TouchScriptIsReadWholeBeforeTheHostStarts)
{
    const std::string script = scratch.path() + "/touch.txt";
    struct Case {
        std::string text; // "" : no file
        // What follows the script's path in the message. 4294967296 is 2 to the power 32: cut to
        // 32 bits it would pass as 0, so it shows that the range is checked on the full number.
        // That wait line also has no newline at its end and must still be read.
        std::string error;
    } cases[] = {
        {"press 0 100 100\nmove 0 abc 100\n", ", line 2: x is not a number ('abc'): move 0 abc 100"},
        // Found before the 6 s of waits are played.
        {"press 0 1 1\nwait 1000\nrelease 0\nwait 5000\nrelease 0\n", ", line 5: finger 0 is not down: release 0"},
        {"press 0 1 1\nrelease 0\ntap 3 4\n",
         ", line 3: unknown command 'tap' (press, move, release, cancel, key or wait): tap 3 4"},
        {"press 0 1 4294967296\n", ", line 1: y is outside -2147483648 to 2147483647 (4294967296): press 0 1 4294967296"},
        {"wait 4294967296", ", line 1: MS is above 4294967295 (4294967296): wait 4294967296"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Without this the last case, which writes no file, would find the script of the case
        // before it.
        std::filesystem::remove(script);
        std::filesystem::remove_all(out);
        if (!c.text.empty()) {
            ASSERT_TRUE(writeFile(script, c.text));
        }
        std::string output;
        std::string errors;
        EXPECT_EQ(1, runSim({"--frames", "0", "--touch-script", script}, output, errors)) << c.text << output << errors;
        // Once, on stderr, before anything started or was written.
        EXPECT_EQ(c.text.empty() ? "tavrel-sim: no touch script '" + script + "'\n" : "tavrel-sim: " + script + c.error + "\n",
                  errors)
            << c.text;
        EXPECT_EQ(std::string::npos, output.find("tavrel-sim: the simulated head unit")) << c.text << output;
        EXPECT_FALSE(exists(out)) << c.text;
    }
}

// Plays the channel's side of the connection in a thread, once closing after the first data it
// receives and once reading to the end, and checks what simchannel reports for its two frames.
TEST(SimChannel, SaysWhenTheChannelClosedTheConnectionAfterAFrame)
{
    ScratchFolder folder;
    // A channel that takes one frame, then closes the connection (as one that is full or stopping does).
    for (bool closes : {true, false}) {
        unsigned int port = 0;
        int server = listenOnLoopback(port);
        ASSERT_GE(server, 0);
        // The socket already listens, so simchannel may connect before this thread reaches accept;
        // the connection waits in the queue.
        std::thread channel([server, closes] {
            int connection = accept(server, NULL, NULL);
            char buffer[4096];
            ssize_t got = connection >= 0 ? recv(connection, buffer, sizeof(buffer), 0) : -1;
            if (closes || got <= 0) {
                close(connection);
                return;
            }
            // Reads on until simchannel closes its end and recv gives 0, so the second frame finds
            // an open connection.
            while (recv(connection, buffer, sizeof(buffer), 0) > 0) {
            }
            close(connection);
        });
        SimProcess sim("simchannel", {"--port", std::to_string(port), "--key", "3:1", "--key", "4:1"}, folder.path());
        // Waiting comes before the join: when the program ends, by itself or killed at the
        // timeout, its connection closes, which ends the recv loop and lets the thread finish. The
        // listening socket is closed last because the thread uses it.
        int code = sim.wait(20000);
        channel.join();
        close(server);
        if (closes) {
            // Key 3 went out before the close, so it is named in the message and key 4 is the 1
            // frame not sent. Standard output stays empty: the first frame is not reported as sent
            // either.
            EXPECT_EQ(1, code);
            EXPECT_EQ("", sim.output());
            EXPECT_EQ("simchannel: the channel closed the connection after ICS key 3 status 1 (see the head unit's "
                      "log); 1 later frame(s) not sent\n",
                      sim.errors());
        } else {
            EXPECT_EQ(0, code) << sim.errors();
            EXPECT_EQ("simchannel: sent ICS key 3 status 1 (110 bytes)\nsimchannel: sent ICS key 4 status 1 (110 bytes)\n",
                      sim.output());
        }
    }
}
