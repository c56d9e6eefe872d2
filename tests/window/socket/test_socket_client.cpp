// CSocketClient against a loopback peer: loopback-only hosts, pieces of the receive size,
// reconnecting after a lost connection, sends without a connection, the heartbeat switches,
// and stopping while it retries.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/framework/base/CLog.h"
#include "platform/framework/net/CSocketClient.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "tests/window/WindowTestSupport.h"
#include "tools/simtool/SimLink.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// Runs a CSocketClient subclass over real loopback TCP, with simtool::SimLinkServer as the peer,
// and checks its callbacks, return values and state. RecordingClient turns each callback into a
// log entry. The tests wait for a number of entries, with WAIT_MS as the upper limit, before they
// check what happened, so no fixed sleeps are needed. The heartbeat test also replaces the
// process-wide clock and message queue and puts them back at its end.
const unsigned int WAIT_MS = 10000;

class RecordingClient : public CSocketClient {
public:
    RecordingClient(const String& host, unsigned int port, bool reconnect, unsigned int piece)
        : CSocketClient(host, port, reconnect, piece)
    {
    }
    // Stops here because the callbacks use log, lock and pieces: once this body ends, those
    // members are destroyed and virtual calls no longer reach the overrides. It also covers a test
    // that a failed ASSERT leaves early.
    ~RecordingClient() override { stop(); }
    void onConnected() override { log.add("connected"); }
    void onDisconnected() override { log.add("disconnected"); }
    void onDataArrived(const unsigned char* bytes, unsigned int length) override
    {
        std::lock_guard<std::mutex> guard(lock);
        pieces.push_back(std::string(reinterpret_cast<const char*>(bytes), length));
        // Logged after the piece is stored, so a test that has waited for this entry finds the
        // bytes in pieces.
        log.add("data " + std::to_string(length));
    }
    std::string received()
    {
        std::lock_guard<std::mutex> guard(lock);
        std::string all;
        for (const std::string& piece : pieces) {
            all += piece;
        }
        return all;
    }
    EventLog log;
    std::mutex lock;
    std::vector<std::string> pieces;
};

// A port nothing listens on: bound, read back, closed.
unsigned int unusedPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed sin_port makes bind pick a free port, which getsockname then reads back in
    // network byte order.
    struct sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<struct sockaddr*>(&address), sizeof(address));
    socklen_t size = sizeof(address);
    getsockname(fd, reinterpret_cast<struct sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

} // namespace

TEST(SocketClient, OnlyLoopbackHostsAreAccepted)
{
    struct Case {
        const wchar_t* host;
        unsigned int port;
        bool accepted;
    } cases[] = {
        {L"127.0.0.1", 6666, true}, {L"127.5.6.7", 6666, true},  {L"localhost", 6666, true},
        {L"10.0.0.1", 6666, false}, {L"192.168.1.2", 6666, false}, {L"0.0.0.0", 6666, false},
        {L"example.org", 6666, false}, {L"", 6666, false},        {L"127.0.0.1", 0, false},
        {L"127.0.0.1", 70000, false},
    };
    for (const Case& c : cases) {
        // Capturing starts before the client is built, so an error logged by either the
        // constructor or start is caught.
        CLog::startCapture();
        RecordingClient client(c.host, c.port, true, 256);
        bool started = client.start(true);
        std::vector<CLog::tagEntry> lines = CLog::stopCapture();
        EXPECT_EQ(c.accepted, client.isHostAccepted()) << std::string(c.host, c.host + wcslen(c.host));
        if (!c.accepted) {
            EXPECT_FALSE(started);
            // Has to be an ASSERT, since the next line reads lines[0].
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(CLog::LEVEL_ERROR, lines[0].level);
        }
        client.stop();
    }
}

TEST(SocketClient, DeliversPiecesAndReconnectsAfterALostConnection)
{
    simtool::SimLinkServer peer;
    ASSERT_TRUE(peer.listen(0));
    RecordingClient client(L"127.0.0.1", peer.port(), true, 4);
    // A short interval lets the second connection below come well within WAIT_MS.
    client.setReconnectInterval(10);
    EXPECT_EQ(0u, client.sendData(reinterpret_cast<const unsigned char*>("x"), 1)) << "not connected yet";
    ASSERT_TRUE(client.start(true));
    ASSERT_TRUE(peer.accept(WAIT_MS));
    ASSERT_TRUE(client.log.waitFor(1, WAIT_MS));
    EXPECT_TRUE(client.isConnected());

    const std::string text = "0123456789";
    ASSERT_TRUE(peer.sendRaw(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    // One "connected" plus three pieces: 10 bytes at a receive size of 4 arrive as 4, 4 and 2.
    ASSERT_TRUE(client.log.waitFor(1 + 3, WAIT_MS));
    EXPECT_EQ(text, client.received());
    for (const std::string& piece : client.pieces) {
        EXPECT_LE(piece.size(), 4u);
    }

    const unsigned char hello[] = "hello";
    EXPECT_EQ(5u, client.sendData(hello, 5));

    peer.dropClient();
    ASSERT_TRUE(peer.accept(WAIT_MS)) << "the client comes back by itself";
    // Waits for the second "connected" and not for a total count, so the log then ends with
    // "disconnected", "connected".
    ASSERT_TRUE(client.log.waitUntil(
        [](const std::vector<std::string>& events) {
            return std::count(events.begin(), events.end(), std::string("connected")) == 2;
        },
        WAIT_MS));
    std::vector<std::string> events = client.log.take();
    EXPECT_EQ("connected", events.front());
    EXPECT_EQ("disconnected", events[events.size() - 2]);
    EXPECT_EQ("connected", events.back());
    client.stop();
    EXPECT_FALSE(client.isConnected());
    // receive returns true on a time-out, so false here means that the connection really ended.
    EXPECT_FALSE(peer.receive(WAIT_MS)) << "the stop closed the connection";
}

TEST(SocketClient, WithoutReconnectTheRunEndsWithTheConnection)
{
    simtool::SimLinkServer peer;
    ASSERT_TRUE(peer.listen(0));
    RecordingClient client(L"localhost", peer.port(), false, 256);
    // This can return before accept is called, because the system completes the connection for a
    // listening socket by itself.
    ASSERT_TRUE(client.start(false)) << "connects on the caller's thread";
    EXPECT_TRUE(client.isConnected());
    ASSERT_TRUE(peer.accept(WAIT_MS));
    peer.dropClient();
    ASSERT_TRUE(client.log.waitFor(2, WAIT_MS));
    EXPECT_EQ((std::vector<std::string>{"connected", "disconnected"}), client.log.take());
    // Waits for the thread to end; the "disconnected" entry alone does not show that it has.
    client.waitFor();
    EXPECT_FALSE(client.isRunning());

    RecordingClient nobody(L"127.0.0.1", unusedPort(), false, 256);
    EXPECT_FALSE(nobody.start(false)) << "nothing listens there";
}

TEST(SocketClient, StopEndsARetryingThread)
{
    RecordingClient client(L"127.0.0.1", unusedPort(), true, 256);
    // Far longer than the test should take, so a stop that sat out the interval would be noticed.
    client.setReconnectInterval(60000);
    ASSERT_TRUE(client.start(true));
    client.stop(); // wakes the wait between attempts
    EXPECT_FALSE(client.isRunning());
    // No attempt succeeded, so neither "connected" nor "disconnected" may be logged.
    EXPECT_TRUE(client.log.take().empty());
}

TEST(SocketClient, HeartbeatRunsOnlyWhenSwitchedOnAndConnectedAndSendsNothing)
{
    CTime::useManualClock(0);
    CMessageQueue::getInstance()->clear();
    {
        // The inner scope destroys the client, then the peer, before the shared queue is cleared
        // and the system clock comes back.
        simtool::SimLinkServer peer;
        ASSERT_TRUE(peer.listen(0));
        RecordingClient client(L"127.0.0.1", peer.port(), true, 256);
        client.enableHeartBeat(true);
        EXPECT_FALSE(client.isHeartBeatRunning()) << "not connected";
        ASSERT_TRUE(client.start(false));
        ASSERT_TRUE(peer.accept(WAIT_MS));
        ASSERT_TRUE(client.log.waitFor(1, WAIT_MS));
        // The thread starts it after onConnected: wait for that without sleeping.
        for (int i = 0; i < 100000 && !client.isHeartBeatRunning(); ++i) {
            std::this_thread::yield();
        }
        EXPECT_TRUE(client.isHeartBeatRunning());
        client.stopHeartBeat();
        EXPECT_FALSE(client.isHeartBeatRunning());
        client.startHeartBeat();
        EXPECT_TRUE(client.isHeartBeatRunning());
        // Moves the queue on by three default periods, enough for a running heartbeat to fall due.
        CMessageQueue::getInstance()->advance(3 * CSocketClient::DEFAULT_HEARTBEAT_MS);
        peer.drain();
        // drain drops the peer's socket when it reads the end of the connection, so this also
        // shows that the link stayed up.
        EXPECT_TRUE(peer.isConnected());
        EXPECT_TRUE(peer.parser.sequences.empty() && peer.parser.errors.empty()) << "no byte on the wire";
        EXPECT_TRUE(client.isConnected());
        client.enableHeartBeat(false);
        EXPECT_FALSE(client.isHeartBeatRunning());
        client.stop();
    }
    CMessageQueue::getInstance()->clear();
    CTime::useSystemClock();
}
