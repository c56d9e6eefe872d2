// The programs as a newcomer meets them: --help on each, and messages that say what happened
// (a port in use, a touch-script line that cannot be played, a frame the channel refused).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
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

TEST_F(CliTest, PortInUseIsSaidInWords)
{
    unsigned int port = 0;
    int taken = listenOnLoopback(port);
    ASSERT_GE(taken, 0);
    std::string output;
    std::string errors;
    EXPECT_EQ(1, runSim({"--listen", "--port", std::to_string(port)}, output, errors)) << output << errors;
    close(taken);
    EXPECT_NE(std::string::npos, errors.find("cannot listen on port " + std::to_string(port) + ": address already in use"))
        << errors;
}

TEST_F(CliTest, TouchScriptLineThatCannotBePlayedSaysWhy)
{
    const std::string script = scratch.path() + "/touch.txt";
    ASSERT_TRUE(writeFile(script, "press 0 100 100\nmove 0 abc 100\n"));
    std::string output;
    std::string errors;
    EXPECT_EQ(1, runSim({"--frames", "0", "--touch-script", script}, output, errors)) << output << errors;
    EXPECT_NE(std::string::npos, output.find("tavrel-sim: the touch script " + script +
                                             " cannot be played: line 2: x is not a number ('abc'): move 0 abc 100\n"))
        << output;
}

TEST(SimChannel, SaysWhenTheChannelClosedTheConnectionAfterAFrame)
{
    ScratchFolder folder;
    // A channel that takes one frame, then closes the connection (as one that is full or stopping does).
    for (bool closes : {true, false}) {
        unsigned int port = 0;
        int server = listenOnLoopback(port);
        ASSERT_GE(server, 0);
        std::thread channel([server, closes] {
            int connection = accept(server, NULL, NULL);
            char buffer[4096];
            ssize_t got = connection >= 0 ? recv(connection, buffer, sizeof(buffer), 0) : -1;
            if (closes || got <= 0) {
                close(connection);
                return;
            }
            while (recv(connection, buffer, sizeof(buffer), 0) > 0) {
            }
            close(connection);
        });
        SimProcess sim("simchannel", {"--port", std::to_string(port), "--key", "3:1", "--key", "4:1"}, folder.path());
        int code = sim.wait(20000);
        channel.join();
        close(server);
        if (closes) {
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
