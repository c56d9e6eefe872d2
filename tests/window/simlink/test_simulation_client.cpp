// The simulator link: the record parser (split, merged, garbage), the tool's commands, input
// routing, the senders' framing and sequence numbers, and one run over a real loopback socket
// against the simulator tool's own code.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "platform/ndk/CActivityDriver.h"
#include "platform/ndk/NdkStub.h"
#include "tests/support/LeakCheck.h"
#include "tests/window/WindowTestSupport.h"
#include "tools/simtool/SimLink.h"
#include "window/CScreenTouchServer.h"
#include "window/NativeGlue.h"

using namespace Tavrel;
using namespace TavrelTest;
namespace tool = Tavrel::simtool;

namespace {

typedef std::vector<std::string> Texts;
typedef std::vector<uint8_t> Bytes;
typedef CScreenTouchServer::CSimulationClient Client;
// Upper bound for waits on the socket and on the listeners in the link tests. A wait ends as soon
// as its condition holds, so only a failing run spends this long.
const unsigned int WAIT_MS = 10000;

// Concatenates whole or partial records into one piece, so a test decides exactly where the stream
// is cut.
Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Keeps only the error texts, in logging order, so debug lines logged during a case do not disturb
// the comparison.
std::vector<std::wstring> errorsOf(const std::vector<CLog::tagEntry>& lines)
{
    std::vector<std::wstring> texts;
    for (const CLog::tagEntry& line : lines) {
        if (line.level == CLog::LEVEL_ERROR) {
            texts.push_back(line.text);
        }
    }
    return texts;
}

// Keeps every record instead of sending it; the n-th send (from 1) can come up one byte short.
class CapturingClient : public Client {
public:
    // The address and port only satisfy the base constructor. The fixture calls the parser and the
    // senders directly and never connects through them.
    CapturingClient(CScreenTouchServer* server) : Client(server, L"127.0.0.1", 1) {}
    // Stopping here, in the derived destructor, happens while the sendData override and the
    // members it uses still exist. In the base destructor they would already be gone.
    ~CapturingClient() override { stop(); }
    // Copies the bytes, since the caller's buffer need not outlive the call. The lock covers one
    // record only, so it protects the vector but does not keep the records of a block together.
    // The count is compared after the push: with shortSend 2, the second record is stored whole
    // but reported as length - 1.
    unsigned int sendData(const unsigned char* bytes, unsigned int length) override
    {
        std::lock_guard<std::mutex> guard(lock);
        records.push_back(Bytes(bytes, bytes + length));
        return records.size() == shortSend ? length - 1 : length;
    }
    std::mutex lock;
    std::vector<Bytes> records;
    // 0 means no short send, because records holds at least one entry when it is compared.
    // Clearing records restarts the count.
    size_t shortSend = 0;
};

// Reads the 32-bit field at a byte offset. There is no bounds check here, so the caller must know
// that at + 4 lies within the record.
uint32_t word(const Bytes& b, size_t at)
{
    return tool::readWord(b.data() + at);
}

// Runs the link's parser and senders without a socket: bytes go straight into onDataArrived and
// outgoing records end up in CapturingClient. The server object is real, while the listeners only
// record what they hear.
class SimulationClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CConfigParser::getInstance()->resetDefaults();
        // A fixed clock makes the touch texts exact: each one ends in @1000.
        CTime::useManualClock(1000);
        CMessageQueue::getInstance()->clear();
        // Opened before the server and client exist and closed after both are gone, so its
        // lifetime encloses theirs.
        scope.reset(new MemoryScope);
        server.reset(new CScreenTouchServer(9));
        server->m_pListener = &serverListener;
        server->m_screenContext.uiWidth = 800;
        server->m_screenContext.uiHeight = 480;
        server->m_cursorManager.setOwner(server.get(), &server->m_screenContext);
        server->m_cursorManager.m_pListener = &touchListener;
        server->m_cursorManager.m_bEnabled = true;
        client.reset(new CapturingClient(server.get()));
    }
    // The client goes first because it was built on a raw pointer to the server. The queue, clock
    // and configuration are shared by the whole process and are put back so the next test starts
    // clean.
    void TearDown() override
    {
        client.reset();
        server.reset();
        CMessageQueue::getInstance()->clear();
        scope.reset();
        CTime::useSystemClock();
        CConfigParser::getInstance()->resetDefaults();
    }
    // One call stands for one arrival from the socket. Bytes of an unfinished record stay buffered
    // in the client until a later call completes them.
    void feed(const Bytes& bytes) { client->onDataArrived(bytes.data(), static_cast<unsigned int>(bytes.size())); }
    // Touches reach the listener through posted messages, so the queue has to be run before the
    // log is read.
    Texts touches()
    {
        CMessageQueue::getInstance()->runUntilIdle();
        return touchListener.log.take();
    }

    RecordingServerListener serverListener;
    RecordingTouchListener touchListener;
    RecordingSimulatorListener simulatorListener;
    std::unique_ptr<CScreenTouchServer> server;
    std::unique_ptr<CapturingClient> client;
    std::unique_ptr<MemoryScope> scope;
};

const wchar_t* const BAD_TYPE = L"CScreenTouchServer::CSimulationSocketListener::onReceiveData: Invalid type value of "
                                L"simulator-input.";
const wchar_t* const BAD_STATUS = L"CScreenTouchServer::CSimulationSocketListener::onReceiveData: Invalid cursor "
                                  L"status of simulator-touch.";

// The size is everything buffered when the bad magic is met, not just the bytes before the next
// good record.
std::wstring badData(int size)
{
    return L"CScreenTouchServer::CSimulationSocketListener::onReceiveData: Invalid data, size is " + std::to_wstring(size);
}

} // namespace

// Each case feeds its pieces one by one through the same client, then compares the simulator
// events and the logged errors. Leftover bytes or a started state from one case would leak into
// the next, so each case must consume all it feeds.
TEST_F(SimulationClientTest, ParserSplitMergeAndGarbage)
{
    server->m_pSimulatorListener = &simulatorListener;
    Bytes press = tool::encodeTouch(1, 0, 10, 20, 1);
    // A negative and a large coordinate show that both survive decoding with sign and size: the
    // event reads (-5,30000).
    Bytes move = tool::encodeTouch(1, 1, -5, 30000, 2);
    Bytes key = tool::encodeKey(200, -3, 3);
    Bytes value0 = tool::encodeValue(7, 0, 4);
    Bytes value1 = tool::encodeValue(250, 1, 5);
    Bytes command = tool::encodeCommand(0, 6);
    // Only five bytes long, which is just what the parser skips for an unknown type. The record
    // joined behind it therefore starts exactly where parsing resumes.
    Bytes badType = {0x45, 0x56, 0x45, 0x4E, 9}; // input magic, type 9
    // Seven bytes that do not start with the input magic. Joined with a 16-byte touch they make
    // the 23 bytes named in the expected error, and that touch is lost. Only the press sent as the
    // next piece is heard.
    Bytes garbage = {1, 2, 3, 4, 5, 6, 7};
    // The pieces are separate arrivals, while join inside a piece puts several records into one
    // arrival. Events and errors are expected in order and must match completely.
    struct Case {
        const char* name;
        std::vector<Bytes> pieces;
        Texts events;
        std::vector<std::wstring> errors;
    } cases[] = {
        {"two records in one piece", {join({press, move})}, {"press 1 (10,20)", "move 1 (-5,30000)"}, {}},
        {"a touch in 10 and 6 bytes is processed once, after the second",
         {Bytes(press.begin(), press.begin() + 10), Bytes(press.begin() + 10, press.end())}, {"press 1 (10,20)"}, {}},
        {"a touch in 15 and 1 bytes, a key in the same piece as the last byte",
         {Bytes(press.begin(), press.begin() + 15), join({Bytes(press.begin() + 15, press.end()), key})},
         {"press 1 (10,20)", "key 200 -3"}, {}},
        {"byte by byte", [&] {
             std::vector<Bytes> pieces;
             for (uint8_t b : join({key, command})) {
                 pieces.push_back(Bytes{b});
             }
             return pieces;
         }(),
         {"key 200 -3", "start"}, {}},
        {"value inputs by kind; another kind does nothing",
         {join({value0, value1, tool::encodeValue(1, 2, 9)})}, {"kind0 7", "kind1 250"}, {}},
        {"an invalid type skips magic and type, then parsing goes on", {join({badType, press})}, {"press 1 (10,20)"},
         {BAD_TYPE}},
        {"an invalid touch status is logged", {tool::encodeTouch(1, 3, 0, 0, 1)}, {}, {BAD_STATUS}},
        {"an unknown magic drops everything buffered", {join({garbage, press}), press},
         {"press 1 (10,20)"}, {badData(23)}},
        {"a command above 5 is consumed without effect or log", {join({tool::encodeCommand(9, 1), press})},
         {"press 1 (10,20)"}, {}},
        {"four bytes wait for the rest", {Bytes(command.begin(), command.begin() + 4), Bytes(command.begin() + 4, command.end())},
         {"start"}, {}},
    };
    for (const Case& c : cases) {
        CLog::startCapture();
        Texts events;
        for (const Bytes& piece : c.pieces) {
            feed(piece);
        }
        // The capture ends before the stop command below is fed, so the log of that command is not
        // counted in the case.
        std::vector<std::wstring> errors = errorsOf(CLog::stopCapture());
        EXPECT_EQ(c.events, simulatorListener.log.take()) << c.name;
        EXPECT_EQ(c.errors, errors) << c.name;
        // Without this stop, a later case expecting "start" would fail, since a start while
        // already started is not reported. The take after it throws away the "stop" event this may
        // cause.
        feed(tool::encodeCommand(1, 0)); // stop: the next case starts from a known state
        simulatorListener.log.take();
    }
    EXPECT_TRUE(touches().empty()) << "with a simulator listener nothing reaches the cursor manager";
    EXPECT_FALSE(server->m_cursorManager.isExist(1));
}

// The same records as in the parser test, but with no simulator listener set: touches pass through
// the cursor manager, the key goes to the server's listener, and the value input leaves no trace
// in either log.
TEST_F(SimulationClientTest, WithoutSimulatorListenerTouchesAndKeysGoToTheServer)
{
    // This is a process-wide setting. TearDown resets the defaults, so it does not carry over to
    // other tests.
    CConfigParser::getInstance()->getSysInfo().inputLogging = true;
    CLog::startCapture();
    // The last argument of each encoder is the sequence number. The key's 77 comes back in the log
    // line as [0077], padded to four digits.
    feed(join({tool::encodeTouch(2, 0, 100, 50, 1), tool::encodeTouch(2, 1, 104, 50, 2), tool::encodeTouch(2, 2, 108, 50, 3),
               tool::encodeKey(42, 1, 77), tool::encodeValue(5, 0, 8)}));
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    EXPECT_EQ((Texts{"press 2 (100,50) v(0,0) @1000", "move 2 (104,50) v(5000,0) @1000", "release 2 (108,50) v(5000,0) @1000"}),
              touches());
    EXPECT_EQ((Texts{"key 42 1"}), serverListener.log.take());
    bool logged = false;
    for (const CLog::tagEntry& line : lines) {
        logged = logged
            || line.text == L"CScreenTouchServer::CSimulationSocketListener::onReceiveData: [0077] Hard Key: Code=42, Status=1";
    }
    EXPECT_TRUE(logged);
}

// The rows form one running sequence on one client, so their order matters: each row lists the
// flags left by all commands so far. Repeating start or stop logs again but sends no second event.
// Command 3 clears feedback and leaves the snapshot request standing, while command 1 clears all
// three flags.
TEST_F(SimulationClientTest, CommandsSetTheFlagsAndTellTheHost)
{
    server->m_pSimulatorListener = &simulatorListener;
    struct Case {
        uint8_t command;
        bool started, feedback, snapshot;
        Texts simulator;
        Texts host;
        std::wstring log;
    } cases[] = {
        {0, true, false, false, {"start"}, {}, L"CScreenTouchServer received CMD_TYPE_SIMULATOR_START."},
        {0, true, false, false, {}, {}, L"CScreenTouchServer received CMD_TYPE_SIMULATOR_START."},
        {2, true, true, false, {}, {"feedback"}, L"CScreenTouchServer received CMD_TYPE_FEEDBACK_START."},
        {4, true, true, true, {}, {"feedback"}, L"CScreenTouchServer received CMD_TYPE_SNAPSHOT_REQUEST."},
        {5, true, true, true, {}, {"debug 1 0"}, L"CScreenTouchServer received CMD_TYPE_DEBUGDATA_REQUEST."},
        {3, true, false, true, {}, {}, L"CScreenTouchServer received CMD_TYPE_FEEDBACK_STOP."},
        {1, false, false, false, {"stop"}, {}, L"CScreenTouchServer received CMD_TYPE_SIMULATOR_STOP."},
        {1, false, false, false, {}, {}, L"CScreenTouchServer received CMD_TYPE_SIMULATOR_STOP."},
    };
    for (const Case& c : cases) {
        CLog::startCapture();
        feed(tool::encodeCommand(c.command, 1));
        std::vector<CLog::tagEntry> lines = CLog::stopCapture();
        std::string name = "command " + std::to_string(c.command);
        EXPECT_EQ(c.started, client->m_bStarted.load()) << name;
        EXPECT_EQ(c.feedback, client->m_bFeedback.load()) << name;
        EXPECT_EQ(c.snapshot, client->m_bSnapshotRequested.load()) << name;
        EXPECT_EQ(c.simulator, simulatorListener.log.take()) << name;
        EXPECT_EQ(c.host, serverListener.log.take()) << name;
        // Exactly one line per command, also for the repeated ones. It is an ASSERT because
        // lines[0] is read next.
        ASSERT_EQ(1u, lines.size()) << name;
        EXPECT_EQ(CLog::LEVEL_DEBUG, lines[0].level);
        EXPECT_EQ(L"Tavrel", lines[0].tag);
        EXPECT_EQ(c.log, lines[0].text);
    }
    // After the stop a snapshot goes out only after a new request.
    const unsigned char pixels[4] = {1, 2, 3, 4};
    // The request from row 4 outlived the feedback stop but not the simulator stop, so this send
    // must do nothing.
    client->sendBackScreenSnapshot(1, 1, pixels);
    EXPECT_TRUE(client->records.empty());
    feed(tool::encodeCommand(4, 2));
    client->sendBackScreenSnapshot(1, 1, pixels);
    // One pixel is 4 bytes, less than a full chunk, so the block is just a header and a last
    // record.
    EXPECT_EQ(2u, client->records.size());
    EXPECT_FALSE(client->m_bSnapshotRequested.load()) << "the send clears the request it serves";
}

// Checks the framing by size. A record has 10 bytes in front (magic, type, position in the block,
// length) and a 4-byte sequence number at the end. A header is thus 14 bytes, or 22 with a
// snapshot's width and height, and a full chunk is 10 + 200 + 4 = 214.
TEST_F(SimulationClientTest, BlocksGoOutAsHeaderChunksAndLastRecord)
{
    struct Case {
        const char* name;
        std::function<void()> send;
        std::vector<size_t> sizes;
        uint8_t type;
        uint32_t blockLength;
        size_t shortSend;
    } cases[] = {
        {"a 10 x 10 snapshot", [&] {
             client->m_bSnapshotRequested = true;
             std::vector<unsigned char> pixels(400, 0x11);
             client->sendBackScreenSnapshot(10, 10, pixels.data());
         },
         {22, 214, 214, 14}, 1, 400, 0},
        {"450 bytes", [&] {
             std::vector<unsigned char> block(450);
             for (size_t i = 0; i < block.size(); ++i) {
                 block[i] = static_cast<unsigned char>(i);
             }
             client->sendBackData(3, block.data(), 450);
         },
         {14, 214, 214, 64}, 3, 450, 0},
        {"an empty block still has its last record", [&] { client->sendBackData(0, NULL, 0); }, {14, 14}, 0, 0, 0},
        {"a short chunk ends the chunks; the last record still follows", [&] {
             std::vector<unsigned char> block(650, 0x22);
             client->sendBackData(2, block.data(), 650);
         },
         {14, 214, 64}, 2, 650, 2},
        {"a snapshot nobody asked for sends nothing", [&] {
             std::vector<unsigned char> pixels(4, 0);
             client->sendBackScreenSnapshot(1, 1, pixels.data());
         },
         {}, 1, 0, 0},
    };
    // Kept across the cases because the client's counter runs on from block to block.
    uint32_t sequence = 0;
    for (const Case& c : cases) {
        client->records.clear();
        // Set after records is cleared, so the short send counts from the first record of this
        // case.
        client->shortSend = c.shortSend;
        c.send();
        std::vector<size_t> sizes;
        for (const Bytes& record : client->records) {
            sizes.push_back(record.size());
            // Nine bytes is the smallest record: magic, type and sequence number. The check must
            // come before the reads below, as size() - 4 would wrap around on a shorter one.
            ASSERT_GE(record.size(), 9u);
            EXPECT_EQ(tool::OUTPUT_MAGIC, word(record, 0)) << c.name;
            EXPECT_EQ(c.type, record[4]) << c.name;
            EXPECT_EQ(++sequence, word(record, record.size() - 4)) << c.name << ": one counter, from 1";
        }
        EXPECT_EQ(c.sizes, sizes) << c.name;
        if (!client->records.empty()) {
            // Byte 5 tells the position in a block: 0 for the header, 1 for a chunk, 2 for the
            // last record.
            EXPECT_EQ(0, client->records[0][5]) << c.name;
            EXPECT_EQ(c.blockLength, word(client->records[0], 6)) << c.name;
            const Bytes& last = client->records.back();
            EXPECT_EQ(2, last[5]) << c.name;
            // The header announces the whole block, the last record only its own share: 50 for 450
            // bytes, 0 for 400.
            EXPECT_EQ(c.blockLength % 200, word(last, 6)) << c.name;
        }
    }
    // The 450-byte block's last record carries bytes 400 to 449; the snapshot header its size.
    client->records.clear();
    std::vector<unsigned char> block(450);
    for (size_t i = 0; i < block.size(); ++i) {
        // The pattern does not repeat every 200 bytes: byte 200 holds 200 and byte 400 holds 149.
        // A chunk cut from the wrong offset would therefore not match.
        block[i] = static_cast<unsigned char>(i % 251);
    }
    client->sendBackData(3, block.data(), 450);
    // Cutting 10 bytes in front and 4 behind leaves the payload. Index 0 is the header, 1 and 2
    // are the full chunks and 3 is the last record.
    EXPECT_EQ(Bytes(block.begin() + 400, block.end()), Bytes(client->records[3].begin() + 10, client->records[3].end() - 4));
    EXPECT_EQ(Bytes(block.begin() + 200, block.begin() + 400), Bytes(client->records[2].begin() + 10, client->records[2].end() - 4));
    client->records.clear();
    client->m_bSnapshotRequested = true;
    std::vector<unsigned char> pixels(3 * 2 * 4, 0);
    client->sendBackScreenSnapshot(3, 2, pixels.data());
    // Width and height follow the ten common bytes, at offsets 10 and 14. Unequal sides reveal a
    // swap.
    EXPECT_EQ(3u, word(client->records[0], 10));
    EXPECT_EQ(2u, word(client->records[0], 14));
}

TEST_F(SimulationClientTest, TextsAreSizedFromTheirUtf16Form)
{
    client->sendBackRenderTree(L"tree");
    EXPECT_TRUE(client->records.empty()) << "the render tree needs feedback";
    client->m_bFeedback = true;
    client->sendBackRenderTree(L"");
    EXPECT_TRUE(client->records.empty());
    // U+1F600 takes a surrogate pair: 4 bytes, not 2.
    client->sendBackRenderTree(String(L"a\U0001F600"));
    ASSERT_EQ(2u, client->records.size());
    EXPECT_EQ(6u, word(client->records[0], 6));
    // The code units D83D and DE00 go out low byte first. With the two bytes of 'a' this gives the
    // length of 6 checked above.
    EXPECT_EQ((Bytes{'a', 0, 0x3D, 0xD8, 0x00, 0xDE}), Bytes(client->records[1].begin() + 10, client->records[1].end() - 4));

    struct Case {
        int kind;
        int type; // -1: nothing sent
    } cases[] = {{0, 2}, {1, 3}, {2, -1}};
    // Kind 0 goes out as type 2 and kind 1 as type 3, while another kind sends nothing. "dbg" is
    // three UTF-16 units, hence the length of 6.
    for (const Case& c : cases) {
        client->records.clear();
        client->sendBackDebugData(c.kind, L"dbg");
        if (c.type < 0) {
            EXPECT_TRUE(client->records.empty()) << "kind " << c.kind;
        } else {
            ASSERT_EQ(2u, client->records.size()) << "kind " << c.kind;
            EXPECT_EQ(c.type, client->records[0][4]);
            EXPECT_EQ(6u, word(client->records[0], 6));
        }
    }
    client->records.clear();
    // The empty text sends no record at all, so the only one counted below is the end notice. That
    // is a bare record of type 4 with neither a position byte nor a length.
    client->sendBackDebugData(0, L"");
    client->notifyDebugDataSendEnd();
    ASSERT_EQ(1u, client->records.size());
    EXPECT_EQ(9u, client->records[0].size());
    EXPECT_EQ(4, client->records[0][4]);
}

// Two threads send 20 rounds each, and the captured stream is then walked block by block. A
// snapshot is 10 records, a render tree 9 and an end notice 1, so a full run gives 200 + 180 + 20
// = 400. Since the capture locks per record only, blocks stay whole only if the client itself
// holds back other senders for the length of a block.
TEST_F(SimulationClientTest, BlocksFromTwoThreadsNeverInterleave)
{
    client->m_bFeedback = true;
    std::vector<unsigned char> pixels(20 * 20 * 4, 0x33); // 1600 bytes: header and 8 chunks + last
    std::wstring text(700, L'x');                         // 1400 bytes: header and 7 chunks + last
    std::thread render([&] {
        for (int i = 0; i < 20; ++i) {
            // Requested anew each round because a send uses up the request. Only this thread sends
            // snapshots, so no round is skipped.
            client->m_bSnapshotRequested = true;
            client->sendBackScreenSnapshot(20, 20, pixels.data());
        }
    });
    std::thread host([&] {
        for (int i = 0; i < 20; ++i) {
            client->sendBackRenderTree(String(text));
            client->notifyDebugDataSendEnd();
        }
    });
    render.join();
    host.join();
    // Read without the lock, which is fine once both threads are joined.
    std::vector<uint32_t> sequences;
    size_t i = 0;
    while (i < client->records.size()) {
        const Bytes& first = client->records[i];
        sequences.push_back(word(first, first.size() - 4));
        // This has to be tested before byte 5 is looked at: in an end notice that byte already
        // belongs to the sequence number. Such a record stands alone between blocks.
        if (first[4] == 4) {
            ++i;
            continue;
        }
        ASSERT_EQ(0, first[5]) << "record " << i << " should open a block";
        uint8_t type = first[4];
        ++i;
        while (i < client->records.size() && client->records[i][5] == 1) {
            ASSERT_EQ(type, client->records[i][4]) << "a chunk of another block at record " << i;
            sequences.push_back(word(client->records[i], client->records[i].size() - 4));
            ++i;
        }
        // A stream that ends in the middle of a block stops here instead of being read past its
        // end.
        ASSERT_LT(i, client->records.size());
        ASSERT_EQ(type, client->records[i][4]);
        ASSERT_EQ(2, client->records[i][5]);
        sequences.push_back(word(client->records[i], client->records[i].size() - 4));
        ++i;
    }
    ASSERT_EQ(client->records.size(), sequences.size());
    for (size_t k = 0; k < sequences.size(); ++k) {
        EXPECT_EQ(k + 1, sequences[k]) << "sequence numbers are unique and in wire order";
    }
}

namespace {

// Server 0 with its link, as the host starts it, against the simulator tool's server.
class SimulatorLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CConfigParser::getInstance()->resetDefaults();
        CMessageQueue::getInstance()->clear();
        // Port 0 lets the system pick a free one, so parallel runs do not collide. The real number
        // is known only after listen and must be in the configuration before the server starts its
        // link.
        ASSERT_TRUE(tool.listen(0));
        CConfigParser::getInstance()->getInputInfo().simulatorLinkPort = tool.port();
        window = ndk::createNativeWindow(64, 32, 0);
        scope.reset(new MemoryScope);
    }
    void TearDown() override
    {
        // Also cleans up when a failed ASSERT left a test before unInitialize. It comes before the
        // window is released, because the server was given that window.
        CScreenTouchServer::deleteInstance(CScreenTouchServer::ALL_INSTANCES);
        CMessageQueue::getInstance()->clear();
        ANativeWindow_release(window);
        CConfigParser::getInstance()->resetDefaults();
        scope.reset();
    }
    // Brings server 0 up in the host's order: listeners, sizes and the simulation switch first,
    // then the app and its window, and initialize last, since that is where the link is created.
    // The checks are EXPECT because a gtest ASSERT cannot be used in a function that returns a
    // value. The caller does not own the result.
    CScreenTouchServer* start(bool simulation)
    {
        CScreenTouchServer* server = CScreenTouchServer::getInstance(0);
        server->m_pListener = &serverListener;
        server->m_screenContext.uiWidth = 64;
        server->m_screenContext.uiHeight = 32;
        server->m_cursorManager.m_pListener = &touchListener;
        server->m_cursorManager.m_bEnabled = true;
        server->m_bSimulation = simulation;
        server->setAndroidApp(driver.getApp());
        EXPECT_TRUE(driver.postWindow(window));
        EXPECT_TRUE(server->initialize());
        return server;
    }
    Texts touches(size_t count)
    {
        EXPECT_TRUE(touchLogWait(count));
        return touchListener.log.take();
    }
    // Runs posted messages until count touches were heard or the time is up.
    bool touchLogWait(size_t count)
    {
        // The steady clock is not moved by changes to the system time. The deadline is looked at
        // only when the queue had nothing to run, so messages already posted are handled first.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
        while (touchListener.log.peek().size() < count) {
            if (CMessageQueue::getInstance()->runUntilIdle() == 0) {
                if (std::chrono::steady_clock::now() > deadline) {
                    return false;
                }
                std::this_thread::yield();
            }
        }
        return true;
    }

    // The member shares its name with the namespace alias. Writing tool:: still finds the
    // namespace, since lookup before :: ignores objects, while tool. means this member.
    tool::SimLinkServer tool;
    std::unique_ptr<MemoryScope> scope;
    CActivityDriver driver{&process_cmd};
    ANativeWindow* window = NULL;
    RecordingServerListener serverListener;
    RecordingTouchListener touchListener;
    RecordingSimulatorListener simulatorListener;
};

} // namespace

// With the switch off there must be neither a client object nor a live socket object, and
// accept(0) finds no connection waiting.
TEST_F(SimulatorLinkTest, NoLinkUnlessSwitchedOn)
{
    CScreenTouchServer* server = start(false);
    EXPECT_EQ(nullptr, server->m_pSimulationClient.load());
    EXPECT_EQ(0, Memory::getLiveCount("CSocketClient"));
    EXPECT_FALSE(tool.accept(0));
    server->unInitialize();
}

// Follows one connection through its whole life: start, input from the tool, data sent back,
// switch to a simulator listener, reconnect and shutdown. The steps build on each other, so the
// logs are emptied between them to keep the counts passed to waitFor exact.
TEST_F(SimulatorLinkTest, EndToEndOverLoopback)
{
    CLog::startCapture();
    CScreenTouchServer* server = start(true);
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    bool warned = false;
    for (const CLog::tagEntry& line : lines) {
        warned = warned || (line.level == CLog::LEVEL_WARNING && line.text.find(L"simulator link on") != std::wstring::npos);
    }
    EXPECT_TRUE(warned) << "switching the link on is logged as a warning";
    Client* client = server->m_pSimulationClient.load();
    ASSERT_NE(nullptr, client);
    EXPECT_EQ(std::wstring(L"SimulationInput"), client->getThreadName().str());
    // A short interval makes the link come back quickly after dropClient, well within WAIT_MS.
    client->setReconnectInterval(20);
    ASSERT_TRUE(tool.accept(WAIT_MS));
    // Drops what the host heard during start, so that the key below is the first entry counted.
    serverListener.log.take();

    // Touches and keys from the tool, through the cursor manager and the host's listener.
    ASSERT_TRUE(tool.sendTouch(3, tool::TOUCH_PRESS, 10, 12));
    ASSERT_TRUE(tool.sendTouch(3, tool::TOUCH_RELEASE, 11, 12));
    ASSERT_TRUE(tool.sendKey(66, 0));
    // The link posts touches from its own thread, and they are delivered only while this thread
    // runs the queue.
    Texts heard = touches(2);
    ASSERT_EQ(2u, heard.size());
    // Only the start of the text is compared, because the clock runs freely here and speed and
    // time differ from run to run.
    EXPECT_EQ(0u, heard[0].find("press 3 (10,12)"));
    EXPECT_EQ(0u, heard[1].find("release 3 (11,12)"));
    ASSERT_TRUE(serverListener.log.waitFor(1, WAIT_MS));
    EXPECT_EQ((Texts{"key 66 0"}), serverListener.log.take());

    // A snapshot request: the host hears it, the render thread sends the frame back.
    ASSERT_TRUE(tool.sendCommand(tool::CMD_FEEDBACK_START));
    ASSERT_TRUE(tool.sendCommand(tool::CMD_SNAPSHOT_REQUEST));
    // Both commands reach the host as "feedback". Waiting for the two matters: a snapshot sent
    // before its request has arrived would send nothing.
    ASSERT_TRUE(serverListener.log.waitFor(2, WAIT_MS));
    EXPECT_EQ((Texts{"feedback", "feedback"}), serverListener.log.take());
    std::vector<unsigned char> frame(64 * 32 * 4);
    for (size_t i = 0; i < frame.size(); ++i) {
        frame[i] = static_cast<unsigned char>(i * 7);
    }
    // Sends from a second thread, as a renderer would. The join before the next send fixes the
    // order, so the snapshot is block 0.
    std::thread render([&] { client->sendBackScreenSnapshot(64, 32, frame.data()); });
    render.join();
    client->sendBackRenderTree(L"<group/>");
    client->sendBackDebugData(1, L"d");
    client->notifyDebugDataSendEnd();
    // The end notice is sent last and the stream keeps its order, so once the tool has seen it the
    // three blocks before it are complete.
    ASSERT_TRUE(tool.waitForDebugEnds(1, WAIT_MS));
    ASSERT_EQ(3u, tool.parser.blocks.size());
    EXPECT_TRUE(tool.parser.errors.empty());
    const tool::Block& snapshot = tool.parser.blocks[0];
    EXPECT_EQ(tool::DATA_SNAPSHOT, snapshot.type);
    EXPECT_EQ(64u, snapshot.width);
    EXPECT_EQ(32u, snapshot.height);
    EXPECT_TRUE(snapshot.complete());
    // The frame is 8192 bytes: 40 full chunks and a last record of 192, put together again by the
    // tool's parser.
    EXPECT_EQ(Bytes(frame.begin(), frame.end()), snapshot.data);
    EXPECT_EQ("<group/>", tool::utf16ToUtf8(tool.parser.blocks[1].data));
    EXPECT_EQ(tool::DATA_DEBUG_KIND1, tool.parser.blocks[2].type);
    // The sends above make 47 records: 42 for the snapshot, 2 for the tree, 2 for the debug text
    // and the end notice. A lost or repeated record would shift the numbers.
    for (size_t i = 0; i < tool.parser.sequences.size(); ++i) {
        EXPECT_EQ(i + 1, tool.parser.sequences[i]);
    }

    // With a simulator listener the tool's input goes to it.
    server->m_pSimulatorListener = &simulatorListener;
    // No start was sent on this link before, so this one is reported as an event.
    ASSERT_TRUE(tool.sendCommand(tool::CMD_SIMULATOR_START));
    ASSERT_TRUE(tool.sendTouch(4, tool::TOUCH_PRESS, 1, 2));
    ASSERT_TRUE(simulatorListener.log.waitFor(2, WAIT_MS));
    EXPECT_EQ((Texts{"start", "press 4 (1,2)"}), simulatorListener.log.take());
    // Touch 4 went to the simulator listener alone, so the cursor manager must not know it.
    EXPECT_FALSE(server->m_cursorManager.isExist(4));

    // The link reconnects after the tool dropped it.
    tool.dropClient();
    // The second accept succeeds only if the link dialled again by itself. The value sent next
    // shows that the new connection also carries input.
    ASSERT_TRUE(tool.accept(WAIT_MS));
    ASSERT_TRUE(tool.sendValue(9, 1));
    ASSERT_TRUE(simulatorListener.log.waitFor(1, WAIT_MS));
    EXPECT_EQ((Texts{"kind1 9"}), simulatorListener.log.take());

    server->m_pSimulatorListener = NULL;
    // Shutting down must end the link completely: the client pointer is cleared, no socket object
    // stays alive, and the tool sees the connection close.
    server->unInitialize();
    EXPECT_EQ(nullptr, server->m_pSimulationClient.load());
    EXPECT_EQ(0, Memory::getLiveCount("CSocketClient"));
    EXPECT_FALSE(tool.receive(WAIT_MS)) << "the link closed its connection";
}
