// CSocketPackage and its frame reader: frames from real loopback clients reach the listener on
// the framework thread; a frame that breaks the format closes only its own connection.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/net/CSocketPackage.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "tests/framework/net/test_socket_package_client.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;
using TavrelTest::ChannelClient;
using TavrelTest::frame;
using TavrelTest::frameHeader;
using TavrelTest::pumpUntil;
using TavrelTest::utf16;

// --------------------------------------------------------------------------- the frame reader

// Every frame of a stream fed in pieces of the given size.
std::vector<std::string> readAll(const std::string& stream, size_t piece, CSocketFrameReader::EResult& last)
{
    CSocketFrameReader reader;
    std::vector<std::string> frames;
    std::vector<unsigned char> out;
    last = CSocketFrameReader::RESULT_MORE;
    for (size_t at = 0; at < stream.size(); at += piece) {
        std::string chunk = stream.substr(at, piece);
        const unsigned char* data = reinterpret_cast<const unsigned char*>(chunk.data());
        unsigned int size = static_cast<unsigned int>(chunk.size());
        // feed() moves data and size past the bytes it took and stops after a whole frame. A chunk
        // that holds two frames therefore needs a second pass, and the loop ends once nothing of
        // the chunk is left.
        while (size > 0) {
            last = reader.feed(data, size);
            if (last == CSocketFrameReader::RESULT_FRAME) {
                reader.takeFrame(out);
                frames.push_back(std::string(out.begin(), out.end()));
            } else if (last != CSocketFrameReader::RESULT_MORE) {
                // After a bad length the start of the next frame is unknown, so the rest of the
                // stream is given up. last keeps the fault for the caller, next to the frames read
                // before it.
                return frames;
            }
        }
    }
    return frames;
}

// The first frame takes 4 + 8 bytes and the second 4 + 22, since the character above U+FFFF needs
// two units, so piece runs from 1 to 38. Small pieces cut the length word and the surrogate pair;
// the piece of 38 hands over both frames at once.
TEST(SocketFrameReaderTest, FramesComeOutWholeWhateverTheSplit)
{
    std::string first = utf16(L"<a/>");
    std::string second = utf16(L"<b x=\"\U0001F600\"/>");
    std::string stream = frameHeader(static_cast<int32_t>(first.size())) + first +
                         frameHeader(static_cast<int32_t>(second.size())) + second;
    for (size_t piece = 1; piece <= stream.size(); ++piece) {
        CSocketFrameReader::EResult last;
        std::vector<std::string> frames = readAll(stream, piece, last);
        ASSERT_EQ(frames.size(), 2u) << "piece " << piece;
        EXPECT_EQ(frames[0], first) << "piece " << piece;
        EXPECT_EQ(frames[1], second) << "piece " << piece;
    }
}

// Each bad header stands between two good frames: the one before it must come out, the one after
// it must not. In the case of one byte over the limit far fewer bytes follow than the length
// promises, so the refusal has to come from the length word and not from a full body.
TEST(SocketFrameReaderTest, BadLengthsStopTheStream)
{
    struct Case {
        const char* name;
        std::string stream;
        CSocketFrameReader::EResult expected;
    } cases[] = {
        {"zero length", frameHeader(0) + utf16(L"<a/>"), CSocketFrameReader::RESULT_BAD_LENGTH},
        {"negative length", frameHeader(-2) + utf16(L"<a/>"), CSocketFrameReader::RESULT_BAD_LENGTH},
        {"most negative length", frameHeader(INT_MIN), CSocketFrameReader::RESULT_BAD_LENGTH},
        {"one byte over 1 MiB", frameHeader(CSocketFrameReader::MAX_FRAME_BYTES + 1), CSocketFrameReader::RESULT_BAD_LENGTH},
    };
    for (const Case& c : cases) {
        std::string stream = frame(L"<ok/>") + c.stream + frame(L"<after/>");
        CSocketFrameReader::EResult last;
        std::vector<std::string> frames = readAll(stream, stream.size(), last);
        EXPECT_EQ(last, c.expected) << c.name;
        EXPECT_EQ(frames.size(), 1u) << c.name << ": only the frame before the fault";
    }
}

TEST(SocketFrameReaderTest, InsideFrameOnlyBetweenTheFirstByteAndTheLast)
{
    CSocketFrameReader reader;
    EXPECT_FALSE(reader.isInsideFrame());
    std::string stream = frame(L"<a/>");
    const unsigned char* data = reinterpret_cast<const unsigned char*>(stream.data());
    unsigned int size = 1;
    EXPECT_EQ(reader.feed(data, size), CSocketFrameReader::RESULT_MORE);
    EXPECT_TRUE(reader.isInsideFrame());
    // The first feed() moved data on by one byte, so 11 of the 12 bytes are left: three of the
    // length word and eight of the text. The reader is outside the frame again even before
    // takeFrame() is called.
    size = static_cast<unsigned int>(stream.size()) - 1;
    EXPECT_EQ(reader.feed(data, size), CSocketFrameReader::RESULT_FRAME);
    EXPECT_FALSE(reader.isInsideFrame());
}

// Frames whose bytes are not UTF-16 text; the length still says where the next one starts.
const struct TextCase {
    const char* name;
    // Cases that hold zero bytes give std::string their length, because a plain literal would end
    // at its first zero byte.
    std::string bytes;
} kNotText[] = {
    {"odd length", "abc"},
    {"lone high surrogate", std::string("\x00\xD8\x41\x00", 4)},
    {"lone low surrogate", std::string("\x00\xDC", 2)},
    {"high surrogate at the end", std::string("\x41\x00\x3D\xD8", 4)},
    {"big-endian lone surrogate", std::string("\xFE\xFF\xD8\x00", 4)},
    {"one byte", std::string("\x00", 1)},
};

// The odd bodies sit between two good frames and are fed byte by byte. The body "abc" has length
// word 3 and the next header begins right after it, so nothing may be rounded to whole units. The
// last byte fed completes the closing frame, which is why last ends as RESULT_FRAME.
TEST(SocketFrameReaderTest, AFrameComesOutAsItCameWhateverItsBytesHold)
{
    for (const TextCase& c : kNotText) {
        std::string stream = frame(L"<ok/>") + frameHeader(static_cast<int32_t>(c.bytes.size())) + c.bytes +
                             frame(L"<after/>");
        CSocketFrameReader::EResult last;
        std::vector<std::string> frames = readAll(stream, 1, last);
        EXPECT_EQ(frames, (std::vector<std::string>{utf16(L"<ok/>"), c.bytes, utf16(L"<after/>")})) << c.name;
        EXPECT_EQ(last, CSocketFrameReader::RESULT_FRAME) << c.name;
    }
}

// --------------------------------------------------------------------------- the package

// Records what the package delivers, and on which thread.
class RecordingListener : public ISocketPackageListener {
public:
    void onConnected() override { record("connected"); }
    void onDisconnected() override { record("disconnected"); }
    // Runs inside the delivery of a frame. The bytes are copied and recorded before closeOn is
    // compared, so the frame that makes the listener close its connection still shows in frames
    // and events.
    void onDataArrived(unsigned char* data, int length) override
    {
        std::string bytes(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
        frames.push_back(bytes);
        record("data");
        if (package != NULL && bytes == closeOn) {
            package->closeCurrentConnection();
        }
    }

    unsigned int count(const std::string& kind) const
    {
        unsigned int n = 0;
        for (const std::string& e : events) {
            n += e == kind ? 1 : 0;
        }
        return n;
    }

    std::vector<std::string> events;
    std::vector<std::string> frames;
    // Once a call comes in on a wrong thread this stays false to the end of the test.
    bool allOnFrameworkThread = true;
    std::thread::id testThread = std::this_thread::get_id();
    CSocketPackage* package = NULL; // for closeOn
    std::string closeOn;            // a frame whose connection the listener closes

private:
    void record(const char* kind)
    {
        events.push_back(kind);
        allOnFrameworkThread = allOnFrameworkThread && CMessageQueue::getInstance()->isFrameworkThread() &&
                               std::this_thread::get_id() == testThread;
    }
};

// Each test has its own listener and, once openPackage() is called, a package that TearDown()
// deletes. The listener is a member of the fixture, so it outlives the package that was given its
// address.
class SocketPackageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTime::useManualClock(0);
        CMessageQueue::getInstance()->clear();
        m_pScope = new TavrelTest::MemoryScope();
    }
    void TearDown() override
    {
        // The order matters: first the package, then what it left in the queue, and only then the
        // scope that surrounds their memory. The pointer is null when a test opened no package
        // here or deleted it itself, and delete then does nothing.
        delete m_pPackage;
        CMessageQueue::getInstance()->clear();
        delete m_pScope;
        CTime::useSystemClock();
    }
    // A listening package on a port the system picks.
    CSocketPackage* openPackage(int maxConnections = 0)
    {
        // Port 0 leaves the choice to the system, so tests do not collide over a fixed port;
        // clients ask getBoundPort() for the real one.
        m_pPackage = new CSocketPackage(true, L"", 0, L"SimulationService", 0);
        m_pPackage->setListener(&m_listener);
        // EXPECT is used since the ASSERT macros return without a value and do not compile in a
        // function that returns a pointer.
        EXPECT_TRUE(m_pPackage->open(maxConnections));
        EXPECT_NE(m_pPackage->getBoundPort(), 0u);
        m_listener.package = m_pPackage;
        return m_pPackage;
    }
    // n is the total since the test began or last cleared frames, not the number of new ones.
    bool framesArrived(size_t n)
    {
        return pumpUntil([&] { return m_listener.frames.size() >= n; });
    }

    TavrelTest::MemoryScope* m_pScope = nullptr;
    CSocketPackage* m_pPackage = nullptr;
    RecordingListener m_listener;
};

// The local address of the listening TCP socket on port, as /proc/net/tcp writes it.
std::string listeningAddress(unsigned int port)
{
    // Each row gives slot, local address, remote address and state; state 0A is a listening
    // socket. The heading row fails the state test. Without a match the result is an empty string,
    // which makes the caller's comparison fail.
    std::ifstream table("/proc/net/tcp");
    std::string line;
    char wanted[8];
    // A colon and four upper-case hex digits, as in the table: port 8080 gives :1F90, and a local
    // field 0100007F:1F90 then yields 0100007F.
    snprintf(wanted, sizeof(wanted), ":%04X", port);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        if (state == "0A" && local.size() > 5 && local.substr(local.size() - 5) == wanted) {
            return local.substr(0, local.size() - 5);
        }
    }
    return std::string();
}

TEST_F(SocketPackageTest, AFrameFromALoopbackClientReachesTheListenerOnTheFrameworkThread)
{
    CSocketPackage* package = openPackage();
    ChannelClient client;
    ASSERT_TRUE(client.connect(package->getBoundPort()));
    ASSERT_TRUE(client.sendFrame(L"<Simulator><ICS KeyCode=\"3\"/></Simulator>"));
    ASSERT_TRUE(framesArrived(1));
    EXPECT_EQ(m_listener.frames[0], utf16(L"<Simulator><ICS KeyCode=\"3\"/></Simulator>"));
    client.close();
    ASSERT_TRUE(pumpUntil([&] { return m_listener.count("disconnected") == 1; }));
    EXPECT_EQ(m_listener.events, (std::vector<std::string>{"connected", "data", "disconnected"}));
    EXPECT_TRUE(m_listener.allOnFrameworkThread);
}

TEST_F(SocketPackageTest, ListensOnTheLoopbackAddressOnly)
{
    CSocketPackage* package = openPackage();
    // The table prints the address as a 32-bit word in the machine's order, so on a little-endian
    // machine the bytes 7F 00 00 01 read 0100007F. A socket on all interfaces would read 00000000.
    EXPECT_EQ(listeningAddress(package->getBoundPort()), "0100007F"); // 127.0.0.1
}

TEST_F(SocketPackageTest, OtherAddressesAndTheClientSideAreRefused)
{
    struct Case {
        bool server;
        const wchar_t* address;
        unsigned int port;
    } cases[] = {
        {true, L"0.0.0.0", 0}, {true, L"192.168.1.10", 0}, {true, L"localhost6", 0}, {true, L"", 70000}, {false, L"", 0},
    };
    for (const Case& c : cases) {
        // Port 70000 does not fit 16 bits and would wrap to 4464 if it were cut, so it has to be
        // refused rather than bound.
        CSocketPackage package(c.server, c.address, c.port, L"SimulationService", 0);
        CLog::startCapture();
        EXPECT_FALSE(package.open(0)) << c.address;
        std::vector<CLog::tagEntry> lines = CLog::stopCapture();
        EXPECT_FALSE(package.isOpen());
        EXPECT_EQ(package.getBoundPort(), 0u);
        ASSERT_EQ(lines.size(), 1u) << c.address;
        EXPECT_EQ(lines[0].level, CLog::LEVEL_ERROR);
    }
}

TEST_F(SocketPackageTest, TwoFramesInOneWriteAndOneFrameOverManyWrites)
{
    CSocketPackage* package = openPackage();
    ChannelClient together, split;
    ASSERT_TRUE(together.connect(package->getBoundPort()));
    ASSERT_TRUE(together.send(frame(L"<one/>") + frame(L"<two/>")));
    ASSERT_TRUE(framesArrived(2));
    ASSERT_TRUE(split.connect(package->getBoundPort()));
    std::string bytes = frame(L"<three/>");
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The 20 bytes go out one per write, with TCP_NODELAY set. The system may still join some
        // of them before they are read; the reader tests cover the exact splits.
        ASSERT_TRUE(split.send(bytes.substr(i, 1)));
        CMessageQueue::getInstance()->runUntilIdle();
    }
    ASSERT_TRUE(framesArrived(3));
    EXPECT_EQ(m_listener.frames,
              (std::vector<std::string>{utf16(L"<one/>"), utf16(L"<two/>"), utf16(L"<three/>")}));
}

TEST_F(SocketPackageTest, AFrameOfExactlyOneMebibyteArrives)
{
    CSocketPackage* package = openPackage();
    ChannelClient client;
    ASSERT_TRUE(client.connect(package->getBoundPort()));
    // The limit counts body bytes only and is inclusive. Each character takes two bytes, so half
    // as many characters as MAX_FRAME_BYTES fill it exactly, and the length word comes on top.
    std::string body = utf16(std::wstring(CSocketFrameReader::MAX_FRAME_BYTES / 2, L'a'));
    ASSERT_TRUE(client.send(frameHeader(static_cast<int32_t>(body.size())) + body));
    ASSERT_TRUE(framesArrived(1));
    EXPECT_EQ(m_listener.frames[0].size(), static_cast<size_t>(CSocketFrameReader::MAX_FRAME_BYTES));
}

// Each bad connection sends one good frame and then a fault, while another connection stays open
// throughout. The good frame must be delivered, the bad connection closed with a warning, and the
// other one still served.
TEST_F(SocketPackageTest, ABadFrameClosesOnlyItsConnection)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool endStream; // the client stops sending after the bytes
    } cases[] = {
        {"zero length", frameHeader(0), false},
        {"negative length", frameHeader(-1), false},
        {"oversized", frameHeader(CSocketFrameReader::MAX_FRAME_BYTES + 1) + utf16(L"<a/>"), false},
        {"truncated", frameHeader(40) + utf16(L"<Simulator"), true},
        {"truncated header", std::string("\x08\x00", 2), true},
    };
    CSocketPackage* package = openPackage();
    ChannelClient good;
    ASSERT_TRUE(good.connect(package->getBoundPort()));
    size_t expected = 0;
    for (const Case& c : cases) {
        ChannelClient bad;
        ASSERT_TRUE(bad.connect(package->getBoundPort())) << c.name;
        CLog::startCapture();
        ASSERT_TRUE(bad.send(frame(L"<before/>") + c.bytes)) << c.name;
        // Truncated input looks like a slow peer until the stream ends: in one case the header
        // promises 40 bytes and 20 arrive. Only the sending side is shut, so the client can still
        // see the package close the connection.
        if (c.endStream) {
            bad.shutdownWrite();
        }
        // waitClosed() does not run the queue, so the close has to come without help from the
        // framework thread.
        EXPECT_TRUE(bad.waitClosed()) << c.name;
        ASSERT_TRUE(good.sendFrame(L"<still/>")) << c.name;
        // Each case adds one frame from the bad client and one from the good one; after the first
        // case they are frames 0 and 1. The good client sends only after the close, which keeps
        // them in this order.
        expected += 2;
        ASSERT_TRUE(framesArrived(expected)) << c.name;
        std::vector<CLog::tagEntry> lines = CLog::stopCapture();
        EXPECT_EQ(m_listener.frames[expected - 2], utf16(L"<before/>")) << c.name;
        EXPECT_EQ(m_listener.frames[expected - 1], utf16(L"<still/>")) << c.name;
        bool warned = false;
        for (const CLog::tagEntry& line : lines) {
            warned = warned || (line.level == CLog::LEVEL_WARNING && line.tag == L"Tavrel");
        }
        EXPECT_TRUE(warned) << c.name;
    }
    EXPECT_EQ(m_listener.frames.size(), expected);
    EXPECT_TRUE(package->isOpen());
}

TEST_F(SocketPackageTest, FramesThatAreNotUTF16TextArriveAndTheirConnectionStaysOpen)
{
    CSocketPackage* package = openPackage();
    ChannelClient client;
    ASSERT_TRUE(client.connect(package->getBoundPort()));
    // One delivered frame first, so that lines logged while the connection is set up are not in
    // the capture below.
    ASSERT_TRUE(client.sendFrame(L"<first/>"));
    ASSERT_TRUE(framesArrived(1));
    std::vector<std::string> expected{utf16(L"<first/>")};
    std::string stream;
    for (const TextCase& c : kNotText) {
        stream += frameHeader(static_cast<int32_t>(c.bytes.size())) + c.bytes;
        expected.push_back(c.bytes);
    }
    stream += frame(L"<last/>");
    expected.push_back(utf16(L"<last/>"));
    CLog::startCapture();
    ASSERT_TRUE(client.send(stream));
    ASSERT_TRUE(framesArrived(expected.size()));
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    EXPECT_EQ(m_listener.frames, expected);
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(client.waitClosed(0));
    EXPECT_EQ(m_listener.count("disconnected"), 0u);
}

TEST_F(SocketPackageTest, TheListenerCanCloseTheConnectionOfAFrame)
{
    CSocketPackage* package = openPackage();
    m_listener.closeOn = utf16(L"<bad");
    ChannelClient bad, good;
    ASSERT_TRUE(bad.connect(package->getBoundPort()));
    ASSERT_TRUE(good.connect(package->getBoundPort()));
    // The frame after the refused one is already on its way; it is not delivered.
    ASSERT_TRUE(bad.send(frame(L"<bad") + frame(L"<dropped/>")));
    ASSERT_TRUE(framesArrived(1));
    EXPECT_TRUE(bad.waitClosed());
    ASSERT_TRUE(good.sendFrame(L"<good/>"));
    ASSERT_TRUE(pumpUntil([&] { return m_listener.frames.size() >= 2 && m_listener.count("disconnected") >= 1; }));
    // Runs what is left in the queue, so that a dropped frame or a second disconnect still waiting
    // there would show in the checks below.
    CMessageQueue::getInstance()->runUntilIdle();
    EXPECT_EQ(m_listener.frames, (std::vector<std::string>{utf16(L"<bad"), utf16(L"<good/>")}));
    EXPECT_EQ(m_listener.count("disconnected"), 1u);
}

TEST_F(SocketPackageTest, APeerBeyondTheLimitIsClosedTheOthersAreServed)
{
    CSocketPackage* package = openPackage(2);
    ChannelClient first, second, third;
    ASSERT_TRUE(first.connect(package->getBoundPort()));
    ASSERT_TRUE(second.connect(package->getBoundPort()));
    // Both places are taken before the third client connects, so it is clear which peer is the one
    // too many.
    ASSERT_TRUE(pumpUntil([&] { return m_listener.count("connected") == 2; }));
    ASSERT_TRUE(third.connect(package->getBoundPort())); // the system accepts it, the package closes it
    EXPECT_TRUE(third.waitClosed());
    ASSERT_TRUE(first.sendFrame(L"<1/>"));
    ASSERT_TRUE(second.sendFrame(L"<2/>"));
    ASSERT_TRUE(framesArrived(2));
    EXPECT_EQ(m_listener.count("connected"), 2u);
}

// Waits until the receive thread has queued n items, without running them.
bool queued(unsigned int n)
{
    // Real time, because the manual clock stands still while this waits. At least n items are
    // enough, so a caller that needs the exact number checks it itself.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (CMessageQueue::getInstance()->getPendingCount() < n) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The bound is reached once by number and once by size. The test keeps the listener behind by not
// running the queue, sees reading stop at the bound, then runs the queue and expects every frame.
// frames has to be above held in each case, or there would be nothing left to hold back.
TEST_F(SocketPackageTest, AFullBacklogStopsReadingItsConnectionUntilTheListenerCatchesUp)
{
    struct Case {
        const char* name;
        unsigned int frames;
        size_t characters; // of each frame
        unsigned int held; // frames queued when reading stops
    } cases[] = {
        {"many small frames", 200, 3, CSocketPackage::MAX_QUEUED_FRAMES},
        {"frames of 1 MiB", 6, CSocketFrameReader::MAX_FRAME_BYTES / 2,
         CSocketPackage::MAX_QUEUED_BYTES / CSocketFrameReader::MAX_FRAME_BYTES},
    };
    CSocketPackage* package = openPackage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_listener.frames.clear();
        m_listener.events.clear();
        std::vector<std::string> sent;
        std::string stream;
        for (unsigned int i = 0; i < c.frames; ++i) {
            // Letter and digit together repeat only after 130 frames, so neighbours differ and a
            // swap shows: with i = 27 the short text reads 7bb.
            std::wstring text(c.characters, static_cast<wchar_t>(L'a' + i % 26));
            text[0] = static_cast<wchar_t>(L'0' + i % 10);
            sent.push_back(utf16(text));
            stream += frame(text);
        }
        ChannelClient client, other;
        ASSERT_TRUE(client.connect(package->getBoundPort()));
        bool sentAll = false;
        // A thread of its own is needed because this one has to run the queue that lets the sender
        // go on. sentAll is read only after join().
        std::thread sender([&] { sentAll = client.send(stream); }); // blocks while the package holds
        ASSERT_TRUE(queued(1 + c.held)); // connected, then the frames up to the bound
        // Another connection is still served: once its frame is queued, the first has had its turns.
        ASSERT_TRUE(other.connect(package->getBoundPort()));
        ASSERT_TRUE(other.sendFrame(L"<other/>"));
        ASSERT_TRUE(queued(1 + c.held + 2));
        // The two extra items are the connect and the frame of the other client. The exact count
        // shows that no further frame of the first connection was queued meanwhile.
        EXPECT_EQ(CMessageQueue::getInstance()->getPendingCount(), 1 + c.held + 2);
        // Nothing is lost: every frame arrives, in order.
        ASSERT_TRUE(pumpUntil([&] { return m_listener.frames.size() == c.frames + 1; }, 20000));
        sender.join();
        EXPECT_TRUE(sentAll);
        // Where the other client's frame lands among the first one's is not fixed, so it is taken
        // out before the order is compared.
        std::vector<std::string> first;
        for (const std::string& f : m_listener.frames) {
            if (f != utf16(L"<other/>")) {
                first.push_back(f);
            }
        }
        // Compared inside EXPECT_TRUE, because EXPECT_EQ would print the frames on failure, and
        // these run to a mebibyte each.
        EXPECT_TRUE(first == sent) << first.size() << " of " << sent.size() << " frames, in order or not";
        EXPECT_EQ(m_listener.count("disconnected"), 0u);
        client.close();
        other.close();
        // Both disconnects must be delivered before the next case, which counts pending items from
        // an empty queue and clears the events.
        ASSERT_TRUE(pumpUntil([&] { return m_listener.count("disconnected") == 2; }));
    }
}

TEST_F(SocketPackageTest, APeerSilentInsideAFrameIsClosedOneIdleBetweenFramesStaysOpen)
{
    CSocketPackage* package = openPackage();
    package->setStallTimeout(50);
    ChannelClient idle, stalled;
    ASSERT_TRUE(idle.connect(package->getBoundPort()));
    ASSERT_TRUE(idle.sendFrame(L"<idle/>"));
    ASSERT_TRUE(framesArrived(1));
    ASSERT_TRUE(stalled.connect(package->getBoundPort()));
    // The frame has 62 bytes, so 31 are sent: the length word and 27 of the 58 body bytes.
    std::string partial = frame(L"<Simulator><ICS/></Simulator>");
    ASSERT_TRUE(stalled.send(partial.substr(0, partial.size() / 2)));
    CLog::startCapture();
    bool closed = false;
    // The clock may move before the package has read the partial frame, so one step is not sure to
    // trip the time-out. Each step adds as much as the time-out and waits up to 10 ms of real
    // time, about 5 seconds at most for the 500 steps.
    for (int step = 0; step < 500 && !closed; ++step) {
        CTime::advanceClock(50);
        CMessageQueue::getInstance()->runUntilIdle();
        closed = stalled.waitClosed(10);
    }
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    EXPECT_TRUE(closed);
    bool logged = false;
    for (const CLog::tagEntry& line : lines) {
        logged = logged || (line.level == CLog::LEVEL_WARNING && line.text.find(L"inside a frame") != std::wstring::npos);
    }
    EXPECT_TRUE(logged);
    // The idle peer was silent longer, between frames: it is still served.
    CTime::advanceClock(1000);
    ASSERT_TRUE(pumpUntil([&] { return m_listener.count("disconnected") == 1; }));
    EXPECT_FALSE(idle.waitClosed(0));
    ASSERT_TRUE(idle.sendFrame(L"<still/>"));
    ASSERT_TRUE(framesArrived(2));
    EXPECT_EQ(m_listener.frames[1], utf16(L"<still/>"));
    EXPECT_EQ(m_listener.count("disconnected"), 1u);
}

TEST_F(SocketPackageTest, CloseDropsWhatIsQueuedAndTheNextOpenServesAgain)
{
    CSocketPackage* package = openPackage();
    {
        ChannelClient client;
        ASSERT_TRUE(client.connect(package->getBoundPort()));
        ASSERT_TRUE(client.sendFrame(L"<late/>"));
        // Both items are waiting and none has run, so close() meets a queue with deliveries in it.
        ASSERT_TRUE(queued(2)); // connected, data
        package->close();
        EXPECT_TRUE(client.waitClosed());
    }
    EXPECT_FALSE(package->isOpen());
    EXPECT_EQ(package->getBoundPort(), 0u);
    CMessageQueue::getInstance()->runUntilIdle();
    EXPECT_TRUE(m_listener.events.empty());

    ASSERT_TRUE(package->open(0));
    ChannelClient again;
    // The port is asked for again, because with port 0 the system may pick another one at each
    // open.
    ASSERT_TRUE(again.connect(package->getBoundPort()));
    ASSERT_TRUE(again.sendFrame(L"<again/>"));
    ASSERT_TRUE(framesArrived(1));
    EXPECT_EQ(m_listener.frames[0], utf16(L"<again/>"));
}

TEST_F(SocketPackageTest, DeliveriesQueuedWhenThePackageIsDeletedAreDropped)
{
    CSocketPackage* package = openPackage();
    ChannelClient client;
    ASSERT_TRUE(client.connect(package->getBoundPort()));
    ASSERT_TRUE(client.sendFrame(L"<late/>"));
    ASSERT_TRUE(queued(2));
    delete package;
    // The test deleted the package itself; without this TearDown() would delete it a second time.
    m_pPackage = nullptr;
    CMessageQueue::getInstance()->runUntilIdle();
    EXPECT_TRUE(m_listener.events.empty());
    // Dropping a delivery also has to free its message object, which would otherwise outlive the
    // package.
    EXPECT_EQ(Memory::getLiveCount("CSocketPackage::CMessage"), 0);
}

} // namespace
