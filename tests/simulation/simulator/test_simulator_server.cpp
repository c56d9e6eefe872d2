// The simulator server inside the simulation plug-in (loaded with dlopen, never linked): the
// channel opens only when the input settings switch it on, and each document a loopback client
// sends reaches the listeners, in order, on the framework thread.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/config/CSXMLElement.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "simulation/framework/IServiceAdaptor.h"
#include "simulation/simulator/CSimulatorServer.h"
#include "tests/framework/net/test_socket_package_client.h"
#include "tests/support/LeakCheck.h"
#include "tests/support/MimseyFixture.h"

namespace {

using namespace Tavrel;
using TavrelTest::ChannelClient;
using TavrelTest::pumpUntil;
using TavrelTest::utf16;

// The server's class lives in the plug-in, and its type information with it: the sanitizer's
// dynamic-type check, which needs that information here, is off for these calls into it.
#define PLUGIN_CALL __attribute__((no_sanitize("vptr")))
// The attribute covers only the function that carries it, so each server method the tests use has
// its own wrapper. A direct server->addListener() in a test body would be checked again.
PLUGIN_CALL void addListener(CSimulatorServer* server, ISimulatorListener* listener)
{
    server->addListener(listener);
}
PLUGIN_CALL void removeListener(CSimulatorServer* server, ISimulatorListener* listener)
{
    server->removeListener(listener);
}
PLUGIN_CALL void onDataArrived(CSimulatorServer* server, unsigned char* data, int length)
{
    server->onDataArrived(data, length);
}

// depth elements, each inside the one before.
std::wstring nested(int depth)
{
    // nested(2) gives <a><a></a></a>: well-formed text whose only peculiarity is its depth.
    std::wstring text;
    for (int i = 0; i < depth; ++i) {
        text += L"<a>";
    }
    for (int i = 0; i < depth; ++i) {
        text += L"</a>";
    }
    return text;
}

// Hears documents: the root's name and its "ICS" child's key, with the listener's own name.
class RecordingListener : public ISimulatorListener {
public:
    // The trace is kept by reference and shared between listeners, which is what makes the order
    // across them visible. It must outlive the listener.
    RecordingListener(const char* name, std::vector<std::string>& trace) : m_name(name), m_trace(trace) {}

    void onSimulatorInput(CSXMLElement* root) override
    {
        // <A><ICS KeyCode="1" KeyStatus="0"/></A> heard by "first" becomes "first:A key 1/0";
        // without an ICS child the line ends after the root's name.
        std::string line = m_name + ":" + root->getName().toUTF8();
        CSXMLElement* ics = root->getSingleChild(L"ICS");
        if (ics != NULL) {
            // The code is read unsigned and the status signed: 4000000000 is above the largest
            // 32-bit int, and -1 has to keep its sign.
            line += " key " + std::to_string(ics->getAttributeUInt(L"KeyCode")) + "/" +
                    std::to_string(ics->getAttributeInt(L"KeyStatus"));
        }
        // The call is recorded before the list is touched, so a listener that removes itself still
        // shows up in the trace.
        m_trace.push_back(line);
        // Once false this stays false, so a single call on another thread is enough to fail the
        // check.
        onFrameworkThread = onFrameworkThread && CMessageQueue::getInstance()->isFrameworkThread();
        if (server != NULL) {
            if (add != NULL) {
                addListener(server, add);
            }
            if (remove != NULL) {
                removeListener(server, remove);
            }
        }
    }

    // Starts true, so it also reads true for a listener that heard nothing; it means something
    // only once the trace shows a call.
    bool onFrameworkThread = true;
    CSimulatorServer* server = NULL; // what the listener does to the list during its call
    // add and remove take effect only when server is set too, and are then applied again on each
    // call.
    ISimulatorListener* add = NULL;
    ISimulatorListener* remove = NULL;

private:
    std::string m_name;
    std::vector<std::string>& m_trace;
};

// Loads the plug-in for each test and reaches the server only through function pointers looked up
// by name. A test gets its server either from startChannel(), with the adaptor and an open port,
// or straight from m_getServer(), with no channel. TearDown() copes with both, and with a SetUp()
// that stopped halfway.
class SimulatorServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTime::useManualClock(0);
        CMessageQueue::getInstance()->clear();
        CConfigParser::getInstance()->resetDefaults();
        // Opened before the plug-in is loaded and deleted after it is closed, so the scope spans
        // the plug-in's whole stay in the process.
        m_pScope = new TavrelTest::MemoryScope();
        // RTLD_NOW makes an unresolved symbol fail here instead of at some later call. RTLD_LOCAL
        // keeps the plug-in's symbols out of the global lookup, so they are found through this
        // handle.
        m_pHandle = dlopen(TavrelTest::mimseyPath().c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_pHandle, nullptr) << dlerror();
        m_entry = reinterpret_cast<TavrelServiceAdaptorEntry>(dlsym(m_pHandle, "getInstance"));
        // The server's statics, seams of the plug-in (its header describes the class; nothing is linked).
        m_getServer = reinterpret_cast<CSimulatorServer* (*)()>(
            dlsym(m_pHandle, "_ZN6Tavrel16CSimulatorServer11getInstanceEv"));
        m_boundPort = reinterpret_cast<unsigned int (*)()>(
            dlsym(m_pHandle, "_ZN6Tavrel16CSimulatorServer12getBoundPortEv"));
        m_countListeners = reinterpret_cast<unsigned int (*)()>(
            dlsym(m_pHandle, "_ZN6Tavrel16CSimulatorServer14countListenersEv"));
        m_deleteServer = reinterpret_cast<void (*)()>(dlsym(m_pHandle, "_ZN6Tavrel16CSimulatorServer14deleteInstanceEv"));
        ASSERT_TRUE(m_entry != nullptr && m_getServer != nullptr && m_boundPort != nullptr &&
                    m_countListeners != nullptr && m_deleteServer != nullptr);
    }
    void TearDown() override
    {
        // The adaptor's code lives in the plug-in, so it has to be deleted before dlclose. In
        // tests that never made one this deletes a null pointer, which does nothing.
        delete m_pAdaptor; // deletes the server and its package
        // Null when SetUp() stopped before the lookup: a fatal failure there skips the test body,
        // but TearDown() still runs.
        if (m_deleteServer != nullptr) {
            m_deleteServer(); // a server made without the adaptor
        }
        // Emptied while the plug-in is still mapped; a message pointing into it would dangle after
        // dlclose.
        CMessageQueue::getInstance()->clear();
        if (m_pHandle != NULL) {
            dlclose(m_pHandle);
        }
        CConfigParser::getInstance()->resetDefaults();
        delete m_pScope;
        CTime::useSystemClock();
    }

    // The adaptor initialised with the channel switched on (port 0: the system picks one).
    CSimulatorServer* startChannel()
    {
        // The settings must be in place before initialize(), which is where the channel is opened
        // or left closed.
        InputInfo& input = CConfigParser::getInstance()->getInputInfo();
        input.simulationServiceEnabled = true;
        input.simulationServicePort = 0;
        m_pAdaptor = m_entry();
        m_pAdaptor->initialize();
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_NE(m_boundPort(), 0u);
        return m_getServer();
    }

    // A document as the package hands it over: UTF-16LE bytes.
    void deliver(CSimulatorServer* server, const std::wstring& text)
    {
        // A local, writable copy is enough because the call is direct: no socket or queue is
        // involved, and the listeners have run by the time it returns. <D/> arrives as 8 bytes.
        std::string bytes = utf16(text);
        onDataArrived(server, reinterpret_cast<unsigned char*>(&bytes[0]), static_cast<int>(bytes.size()));
    }

    TavrelTest::MemoryScope* m_pScope = nullptr;
    void* m_pHandle = nullptr;
    IServiceAdaptor* m_pAdaptor = nullptr;
    TavrelServiceAdaptorEntry m_entry = nullptr;
    CSimulatorServer* (*m_getServer)() = nullptr;
    unsigned int (*m_boundPort)() = nullptr;
    unsigned int (*m_countListeners)() = nullptr;
    void (*m_deleteServer)() = nullptr;
    std::vector<std::string> m_trace;
};

TEST_F(SimulatorServerTest, TheChannelIsOffByDefault)
{
    m_pAdaptor = m_entry();
    // Capture starts before initialize(), so a warning logged while starting would be seen.
    CLog::startCapture();
    m_pAdaptor->initialize();
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    // Port 0 stands for a closed channel.
    EXPECT_EQ(m_boundPort(), 0u);
    EXPECT_EQ(Memory::getLiveCount("CSocketPackage"), 0);
    EXPECT_TRUE(lines.empty());
}

TEST_F(SimulatorServerTest, SwitchedOnItWarnsAndADocumentFromALoopbackClientReachesEveryListenerInOrder)
{
    CLog::startCapture();
    CSimulatorServer* server = startChannel();
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    // The warning has to name the port the system picked, not the 0 from the settings.
    std::wstring port = std::to_wstring(m_boundPort());
    bool warned = false;
    // Other lines may be logged as well; one line must match in level, tag, switch name and
    // address together.
    for (const CLog::tagEntry& line : lines) {
        warned = warned || (line.level == CLog::LEVEL_WARNING && line.tag == L"HMIApp" &&
                            line.text.find(L"\"SimulationService\" is on") != std::wstring::npos &&
                            line.text.find(L"127.0.0.1:" + port) != std::wstring::npos);
    }
    EXPECT_TRUE(warned);

    RecordingListener first("first", m_trace), second("second", m_trace);
    addListener(server, &first);
    addListener(server, &second);
    ChannelClient client;
    ASSERT_TRUE(client.connect(m_boundPort()));
    ASSERT_TRUE(client.sendFrame(L"<Simulator><ICS KeyCode=\"4000000000\" KeyStatus=\"-1\"/></Simulator>"));
    // Waits for both listeners, since the document arrives through the socket and is heard only
    // while the queue is pumped.
    ASSERT_TRUE(pumpUntil([&] { return m_trace.size() >= 2; }));
    EXPECT_EQ(m_trace, (std::vector<std::string>{"first:Simulator key 4000000000/-1",
                                                 "second:Simulator key 4000000000/-1"}));
    EXPECT_TRUE(first.onFrameworkThread && second.onFrameworkThread);
    // The server keeps pointers to these stack objects and lives on until TearDown(), so they are
    // taken off the list before they go out of scope.
    removeListener(server, &first);
    removeListener(server, &second);
}

TEST_F(SimulatorServerTest, TwoDocumentsTwoFanOutsAndUnknownContentStillReachesEveryone)
{
    CSimulatorServer* server = startChannel();
    RecordingListener first("first", m_trace), second("second", m_trace);
    addListener(server, &first);
    addListener(server, &second);
    ChannelClient client;
    ASSERT_TRUE(client.connect(m_boundPort()));
    // Both frames go out in one send, so the receiver has to split them by their headers. The
    // expected trace also shows that the first document reaches both listeners before the second
    // reaches either.
    ASSERT_TRUE(client.send(TavrelTest::frame(L"<A><ICS KeyCode=\"1\" KeyStatus=\"0\"/></A>") +
                            TavrelTest::frame(L"<B><Unknown/></B>")));
    ASSERT_TRUE(pumpUntil([&] { return m_trace.size() >= 4; }));
    EXPECT_EQ(m_trace, (std::vector<std::string>{"first:A key 1/0", "second:A key 1/0", "first:B", "second:B"}));
    removeListener(server, &first);
    removeListener(server, &second);
}

// Packets that give no document, as UTF-16LE bytes.
std::vector<std::pair<const char*, std::string>> badPackets()
{
    // Nine levels of ten references each over ten characters: 10^10 characters if expanded.
    std::wstring bomb = L"<!DOCTYPE b [<!ENTITY a0 \"aaaaaaaaaa\">";
    // a1 stands for 100 characters, a2 for 1000 and so on up to a9, while the packet itself is
    // only about 550 characters long.
    for (int i = 1; i <= 9; ++i) {
        bomb += L"<!ENTITY a" + std::to_wstring(i) + L" \"";
        for (int k = 0; k < 10; ++k) {
            bomb += L"&a" + std::to_wstring(i - 1) + L";";
        }
        bomb += L"\">";
    }
    bomb += L"]><b>&a9;</b>";
    // The string with the NUL is built with its length, 8, because the constructor would otherwise
    // stop at the NUL and leave a plain <a>. The odd packet is 8 bytes of <a/> plus one.
    return {
        {"not well-formed", utf16(L"<Simulator><ICS KeyCode=\"1\"></Simulator>")},
        {"no root", utf16(L"   ")},
        {"a DOCTYPE", utf16(L"<!DOCTYPE Simulator><Simulator/>")},
        {"an entity bomb", utf16(bomb)},
        {"an external entity", utf16(L"<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>")},
        {"nesting past the limit", utf16(nested(65))},
        {"an undeclared entity", utf16(L"<x>&e;</x>")},
        {"two roots", utf16(L"<a/><b/>")},
        {"a character XML does not allow", utf16(std::wstring(L"<a>\0</a>", 8))},
        {"an odd byte count", utf16(L"<a/>") + "x"},
        {"a comment not closed", utf16(L"<a><!-- </a>")},
    };
}

TEST_F(SimulatorServerTest, APacketThatIsNoDocumentIsDroppedSilentlyAndTheConnectionGoesOn)
{
    CSimulatorServer* server = startChannel();
    RecordingListener listener("l", m_trace);
    addListener(server, &listener);
    ChannelClient client;
    ASSERT_TRUE(client.connect(m_boundPort()));
    // Once a first document is heard the connection has been accepted (and that logged).
    ASSERT_TRUE(client.sendFrame(L"<D0/>"));
    ASSERT_TRUE(pumpUntil([&] { return m_trace.size() == 1; }));
    unsigned int port = m_boundPort();

    // Twelve more documents on the same connection, one before and one after each bad packet.
    std::vector<std::string> expected{"l:D0"};
    std::string stream;
    unsigned int n = 0;
    for (const auto& bad : badPackets()) {
        ++n;
        stream += TavrelTest::frame(L"<D" + std::to_wstring(n) + L"/>");
        // The header is made by hand because the payload is raw bytes, which need not be valid
        // UTF-16. It counts bytes, not characters: 9 for the odd packet.
        stream += TavrelTest::frameHeader(static_cast<int32_t>(bad.second.size())) + bad.second;
        expected.push_back("l:D" + std::to_string(n));
    }
    stream += TavrelTest::frame(L"<D" + std::to_wstring(++n) + L"/>");
    expected.push_back("l:D" + std::to_string(n));
    // D0, then D1 to D11 ahead of the eleven bad packets, then D12. Adding a bad packet changes
    // this number.
    ASSERT_EQ(expected.size(), 13u);
    CLog::startCapture();
    ASSERT_TRUE(client.send(stream));
    bool all = pumpUntil([&] { return m_trace.size() >= expected.size(); });
    // Lets anything still queued run, so that a surplus document or a late log line is caught
    // before the capture ends.
    CMessageQueue::getInstance()->runUntilIdle();
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    // Checked only after stopCapture(), so a failure here does not leave the capture running.
    ASSERT_TRUE(all) << m_trace.size() << " of " << expected.size() << " documents";
    EXPECT_EQ(m_trace, expected);
    // Dropping a bad packet must leave no log line, so each captured line counts as a failure.
    for (const CLog::tagEntry& line : lines) {
        ADD_FAILURE() << "logged: " << String(line.text).toUTF8();
    }
    // The connection and the package are as they were.
    EXPECT_FALSE(client.waitClosed(0));
    EXPECT_EQ(m_boundPort(), port);
    EXPECT_EQ(Memory::getLiveCount("CSocketPackage"), 1);
    ASSERT_TRUE(client.sendFrame(L"<Last/>"));
    ASSERT_TRUE(pumpUntil([&] { return m_trace.size() == expected.size() + 1; }));
    EXPECT_EQ(m_trace.back(), "l:Last");
    removeListener(server, &listener);
}

// The listener's view of a packet: the root's name, its "v" attribute and its text.
class TextListener : public ISimulatorListener {
public:
    void onSimulatorInput(CSXMLElement* root) override
    {
        // A missing "v" or missing text leaves its place empty: <After/> is heard as "After||".
        heard.push_back(root->getName().str() + L"|" + root->getAttributeString(L"v").str() + L"|" +
                        root->getText().str());
    }
    std::vector<std::wstring> heard;
};

TEST_F(SimulatorServerTest, ALoneSurrogateIsReadAsTheReplacementCharacter)
{
    // The stray halves are spliced in as raw little-endian bytes: 00 D8 is U+D800, 00 DC is U+DC00
    // and 3D D8 is U+D83D. They are built with an explicit length because a zero byte would end
    // the string. The big-endian case is 20 bytes: the FE FF mark and nine two-byte units.
    struct Case {
        const char* name;
        std::string bytes;
        // Each stray half gives its own U+FFFD, so two highs in a row give two. The first expected
        // value is split into two literals because the b would otherwise be read as another digit
        // of the hex escape.
        std::wstring heard;
    } cases[] = {
        {"a lone high surrogate in a value", utf16(L"<S v=\"a") + std::string("\x00\xD8", 2) + utf16(L"b\"/>"),
         L"S|a\xFFFD" L"b|"},
        {"a lone low surrogate in the text", utf16(L"<S>") + std::string("\x00\xDC", 2) + utf16(L"</S>"), L"S||\xFFFD"},
        {"a high surrogate before the end tag", utf16(L"<S>x") + std::string("\x3D\xD8", 2) + utf16(L"</S>"),
         L"S||x\xFFFD"},
        {"big-endian, two highs", std::string("\xFE\xFF\x00<\x00S\x00>\xD8\x00\xD8\x00\x00<\x00/\x00S\x00>", 20),
         L"S||\xFFFD\xFFFD"},
        {"a pair is one character", utf16(L"<S>\U0001F600</S>"), L"S||\U0001F600"},
    };
    CSimulatorServer* server = startChannel();
    TextListener listener;
    addListener(server, &listener);
    ChannelClient client;
    ASSERT_TRUE(client.connect(m_boundPort()));
    std::string stream;
    for (const Case& c : cases) {
        stream += TavrelTest::frameHeader(static_cast<int32_t>(c.bytes.size())) + c.bytes;
    }
    stream += TavrelTest::frame(L"<After/>"); // the same connection goes on
    ASSERT_TRUE(client.send(stream));
    // The five cases and the closing <After/> make six documents.
    ASSERT_TRUE(pumpUntil([&] { return listener.heard.size() >= sizeof(cases) / sizeof(cases[0]) + 1; }));
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        EXPECT_EQ(String(listener.heard[i]).toUTF8(), String(cases[i].heard).toUTF8()) << cases[i].name;
    }
    EXPECT_EQ(listener.heard.back(), L"After||");
    EXPECT_FALSE(client.waitClosed(0));
    removeListener(server, &listener);
}

TEST_F(SimulatorServerTest, TheListenerList)
{
    // Each case: the list as built, then one document; the trace shows who heard it.
    CSimulatorServer* server = m_getServer();
    RecordingListener a("a", m_trace), b("b", m_trace), c("c", m_trace), late("late", m_trace);
    struct Case {
        const char* name;
        // Run inside the loop and not while the table is built, so each case starts from an empty
        // list.
        std::function<void()> build;
        std::vector<std::string> heard;
        unsigned int count;
    } cases[] = {
        {"registration order", [&] { addListener(server, &a); addListener(server, &b); addListener(server, &c); },
         {"a:D", "b:D", "c:D"}, 3},
        {"null and a second add are ignored",
         [&] { addListener(server, NULL); addListener(server, &a); addListener(server, &b); addListener(server, &a); },
         {"a:D", "b:D"}, 2},
        {"removing one not listed does nothing, removal keeps the order",
         [&] { addListener(server, &a); addListener(server, &b); addListener(server, &c);
               removeListener(server, &late); removeListener(server, &a); },
         {"b:D", "c:D"}, 2},
        {"one added during the fan-out is reached in it",
         [&] { addListener(server, &a); a.server = server; a.add = &late; },
         {"a:D", "late:D"}, 2},
        {"one removing itself makes the next one miss the document",
         [&] { addListener(server, &a); addListener(server, &b); addListener(server, &c);
               // During a's call the list a, b, c shrinks to b, c. The walk goes on at the second
               // place, which now holds c, so b is passed over although it stays listed.
               a.server = server; a.remove = &a; },
         {"a:D", "c:D"}, 2},
    };
    for (Case& entry : cases) {
        m_trace.clear();
        entry.build();
        deliver(server, L"<D/>");
        EXPECT_EQ(m_trace, entry.heard) << entry.name;
        // Counted after the delivery, so changes made during the fan-out are included: the case
        // that adds "late" starts with one listener and ends with two.
        EXPECT_EQ(m_countListeners(), entry.count) << entry.name;
        // The four listeners are shared by the cases. Without clearing their actions, a would add
        // "late" again in the next case. Removing one that is not listed does nothing.
        for (RecordingListener* l : {&a, &b, &c, &late}) {
            removeListener(server, l);
            l->server = NULL;
            l->add = l->remove = NULL;
        }
    }
    EXPECT_EQ(m_countListeners(), 0u);
}

TEST_F(SimulatorServerTest, UnInitializeClosesAndKeepsThePackageASecondInitializeReplacesIt)
{
    CSimulatorServer* server = startChannel();
    RecordingListener listener("l", m_trace);
    addListener(server, &listener);
    // Closing the channel frees neither the package nor the listener list.
    m_pAdaptor->unInitialize();
    EXPECT_EQ(m_boundPort(), 0u);
    EXPECT_EQ(Memory::getLiveCount("CSocketPackage"), 1);
    EXPECT_EQ(m_countListeners(), 1u); // the adaptor removes only the services it added

    m_pAdaptor->initialize();
    // Still one: the new package takes the old one's place instead of joining it.
    EXPECT_EQ(Memory::getLiveCount("CSocketPackage"), 1);
    ASSERT_NE(m_boundPort(), 0u);
    ChannelClient client;
    // The port is read again because the system picks one at each opening.
    ASSERT_TRUE(client.connect(m_boundPort()));
    ASSERT_TRUE(client.sendFrame(L"<Again/>"));
    // The listener was added before the restart and is still reached, since the list belongs to
    // the server and not to the package.
    ASSERT_TRUE(pumpUntil([&] { return m_trace.size() >= 1; }));
    EXPECT_EQ(m_trace, (std::vector<std::string>{"l:Again"}));
    // Has to come before the adaptor is deleted, because the server goes with it and the pointer
    // is then dead.
    removeListener(server, &listener);

    delete m_pAdaptor;
    // Keeps TearDown() from deleting the adaptor a second time.
    m_pAdaptor = nullptr;
    EXPECT_EQ(Memory::getLiveCount("CSocketPackage"), 0);
    EXPECT_EQ(Memory::getLiveCount("CSimulatorServer"), 0);
}

} // namespace
