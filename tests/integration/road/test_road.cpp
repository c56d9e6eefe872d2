// The main road end to end: the host starts as the framework would, loads the simulation plug-in
// with dlopen, and a call of the sample logic goes through its proxy and the framework's queue to
// the simulated service and comes back as the logic's event.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "features/control/hmistate/CLogicBaseHMIState.h"
#include "features/control/xxx/CLogicBaseXxx.h"
#include "features/framework/CData_Sig_serviceAvailable.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/io/CPath.h"
#include "platform/framework/service/CMessageQueue.h"
#include "tests/support/HostFixture.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;

// The vectors grow together, one entry per event, so the same index in each describes the same
// event. Only values and the sender's address are kept, never the data object.
struct Recorder : IEventListener {
    void onDispatchEvent(Object* sender, unsigned int id, Object* data) override
    {
        senders.push_back(sender);
        ids.push_back(id);
        // A null pointer or data of another type makes the cast give null, and the request is then
        // recorded as 0.
        CBaseData* header = dynamic_cast<CBaseData*>(data);
        requestIds.push_back(header ? header->getRequestID() : 0);
        CData_Sig_serviceAvailable* available = dynamic_cast<CData_Sig_serviceAvailable*>(data);
        // False stands for two things: the service is not available, or the event was not about
        // availability at all.
        flags.push_back(available != NULL && available->m_bAvailable);
    }
    std::vector<Object*> senders;
    std::vector<unsigned int> ids, requestIds;
    std::vector<bool> flags;
};

// A file that cannot be opened gives an empty string, which then fails the caller's comparison.
// Binary mode keeps the bytes as they are on disk.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Adds nothing of its own; m_settings, m_out, pump(), writeConfig() and useShippedConfig() come
// from HostFixture.
class RoadTest : public TavrelTest::HostFixture {
};

TEST_F(RoadTest, CallOfTheLogicComesBackAsItsEvent)
{
    TavrelTest::MemoryScope scope;
    CHost host;
    ASSERT_TRUE(host.startUp(m_settings));
    ASSERT_NE(host.getServiceAdaptor(), nullptr);
    CAbstSvcBaseXxx* proxy = CAbstSvcBaseXxx::getInstance();
    CLogicBaseXxx* logic = CLogicBaseXxx::getInstance();
    ASSERT_NE(proxy, nullptr);
    ASSERT_NE(logic, nullptr);
    ASSERT_NE(proxy->getImpService(), nullptr);
    EXPECT_TRUE(proxy->getImpService()->isAvailable()); // connected by the host

    // One listener sits on the proxy and sees what the service sends, the other on the logic and
    // sees what the logic makes of it.
    Recorder answers, events;
    proxy->addEventListener(&answers);
    logic->addEventListener(&events);

    // Availability is queued at start-up and delivered only by the loop.
    EXPECT_FALSE(logic->isReady());
    pump();
    EXPECT_EQ(answers.ids, std::vector<unsigned int>{EVENT_ID_SERVICE_AVAILABLE});
    EXPECT_EQ(answers.flags, std::vector<bool>{true});
    EXPECT_TRUE(logic->isReady());

    unsigned int a = logic->funcA(1, 2);
    EXPECT_TRUE(events.ids.empty()); // nothing is dispatched inside the call
    pump();
    // The recorder is never cleared, so the availability event is still first. The call adds 1000
    // and then 0, and the entry at index 2 carries the request number that funcA() returned.
    EXPECT_EQ(answers.ids, (std::vector<unsigned int>{EVENT_ID_SERVICE_AVAILABLE, 1000, 0}));
    EXPECT_EQ(answers.requestIds[2], a);
    EXPECT_EQ(events.ids, (std::vector<unsigned int>{0, 0}));
    for (Object* sender : events.senders) {
        // The listener on the logic must see the logic as sender, not the proxy. The cast is there
        // because the recorder stores Object pointers.
        EXPECT_EQ(sender, static_cast<Object*>(logic));
    }

    // A second call gets a request number of its own, by which its answer can be told from the
    // first. It adds one event to the two already there, hence 3.
    unsigned int b = logic->funcB(CData_Xxx_ParamName(7, L"seven"));
    EXPECT_NE(b, a);
    pump();
    EXPECT_EQ(answers.ids.back(), 1u);
    EXPECT_EQ(answers.requestIds.back(), b);
    EXPECT_EQ(events.ids.size(), 3u);

    // Both listeners are removed before shutDown(), as the proxy and the logic no longer exist
    // after it.
    logic->removeEventListener(&events);
    proxy->removeEventListener(&answers);
    host.shutDown();
    EXPECT_EQ(CAbstSvcBaseXxx::getInstance(), nullptr);
    EXPECT_EQ(CLogicBaseXxx::getInstance(), nullptr);
    // A null getInstance() says nothing about the objects behind the proxy, so their live counts
    // are checked too.
    EXPECT_EQ(Memory::getLiveCount("CImpSvcXxx"), 0);
    EXPECT_EQ(Memory::getLiveCount("CImpServiceAdaptor"), 0);
}

TEST_F(RoadTest, CallsStillQueuedAtShutDownAreDroppedAndFreed)
{
    TavrelTest::MemoryScope scope;
    CHost host;
    ASSERT_TRUE(host.startUp(m_settings));
    CLogicBaseXxx::getInstance()->funcA(1, 1);
    CLogicBaseXxx::getInstance()->funcB(CData_Xxx_ParamName());
    pump();
    CLogicBaseXxx::getInstance()->funcA(2, 2); // dispatched never
    // A single pass, where pump() would have delivered everything, so that shutDown() meets a
    // queue that is not empty.
    CMessageQueue::getInstance()->runOnce();    // half of the answers still queued
    host.shutDown();
    // The queue outlives the host, so whatever shutDown() left in it would still be counted here.
    EXPECT_EQ(CMessageQueue::getInstance()->getPendingCount(), 0u);
}

TEST_F(RoadTest, StartUpWithoutThePluginFailsAndShutsDownCleanly)
{
    TavrelTest::MemoryScope scope;
    m_settings.strPluginFolder = String::convertFromMBCS(m_out.c_str()); // holds no plug-in
    CLog::startCapture();
    CHost host;
    EXPECT_FALSE(host.startUp(m_settings));
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    bool said = false;
    for (const CLog::tagEntry& line : lines) {
        // The error has to name the library file, so that the log tells which plug-in is missing.
        said = said || (line.level == CLog::LEVEL_ERROR && line.text.find(L"libMimsey.so") != std::wstring::npos);
    }
    EXPECT_TRUE(said);
    // Called twice on purpose: once on a host that never came up, once on a host already shut
    // down.
    host.shutDown();
    host.shutDown();
    EXPECT_EQ(CAbstSvcBaseXxx::getInstance(), nullptr);
}

TEST_F(RoadTest, LogicDataIsSavedToTheStateFolderAndAnUnreadableFileIsKept)
{
    struct tagCase {
        const char* name;
        std::string stateFolder; // empty: the default under the output folder
    };
    for (const tagCase& c : {tagCase{"default", ""}, tagCase{"setting", m_out + "/elsewhere"}}) {
        SCOPED_TRACE(c.name);
        TavrelTest::MemoryScope scope;
        m_settings.strStateFolder = String::convertFromMBCS(c.stateFolder.c_str());
        // Without a setting the file is m_out/state/Logic_Xxx.xml, with it
        // m_out/elsewhere/Logic_Xxx.xml.
        std::string file = (c.stateFolder.empty() ? m_out + "/state" : c.stateFolder) + "/Logic_Xxx.xml";
        {
            // The block ends this host's life before the file is read and a second host starts on
            // the same folder.
            CHost host;
            ASSERT_TRUE(host.startUp(m_settings));
            host.shutDown();
        }
        std::string saved = readFile(file);
        EXPECT_NE(saved.find("<Logic_Xxx"), std::string::npos) << saved;

        // Start again with the file spoilt: it is reported, and left as it was.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << "<Logic_Xxx><broken";
        {
            // The temporary stream above closed at the end of its statement, so the spoilt text is
            // on disk before this host reads it.
            CHost host;
            // An unreadable data file does not stop the start-up, unlike a malformed
            // configuration.
            ASSERT_TRUE(host.startUp(m_settings));
            host.shutDown();
        }
        // A shutdown would normally save the logic's data here; the unchanged text shows that it
        // did not overwrite the file it could not read.
        EXPECT_EQ(readFile(file), "<Logic_Xxx><broken");
    }
}

TEST_F(RoadTest, AShutDownRewritesOnlyTheDataFilesThatChanged)
{
    TavrelTest::MemoryScope scope;
    useShippedConfig();
    const std::string state = m_out + "/state";
    // Each file of the state folder by name: its inode and modification time.
    auto snapshot = [&state]() {
        std::map<std::string, std::pair<ino_t, long long>> files;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(state)) {
            struct stat info;
            if (lstat(entry.path().c_str(), &info) == 0) {
                // A file replaced by a new one shows in the inode, one written in place in the
                // time. The time is one number in nanoseconds: 5 s and 7 ns become 5000000007.
                files[entry.path().filename().string()] = {
                    info.st_ino, static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
            }
        }
        return files;
    };
    // One whole life of a host on the same state folder. A failed ASSERT leaves only this lambda,
    // not the test that calls it.
    auto round = [this](bool switchMode) {
        CHost host;
        ASSERT_TRUE(host.startUp(m_settings));
        pump();
        if (switchMode) {
            ASSERT_NE(nullptr, CLogicBaseHMIState::getInstance());
            CLogicBaseHMIState::getInstance()->swtichToNextLoopMode();
            pump();
        }
        EXPECT_TRUE(host.shutDown());
    };

    round(false);
    auto first = snapshot();
    // Guards the comparisons below, which would prove nothing on an empty or nearly empty folder.
    ASSERT_GE(first.size(), 30u);
    const std::string hmiState = readFile(state + "/Logic_HMIState.xml");

    // Nothing changed: no file is written again, none is added.
    round(false);
    EXPECT_EQ(first, snapshot());

    // The HMI state moves on: its file alone is written.
    round(true);
    auto third = snapshot();
    ASSERT_EQ(first.size(), third.size());
    for (const auto& file : first) {
        bool written = file.first == "Logic_HMIState.xml";
        // Checks both directions: the one file must have changed and no other may have. A name
        // missing from the third snapshot would be inserted as zeros and so count as changed.
        EXPECT_EQ(written, third[file.first] != file.second) << file.first;
    }
    // New stamps alone could come from rewriting the same text, so the content is compared as
    // well.
    EXPECT_NE(hmiState, readFile(state + "/Logic_HMIState.xml"));
}

TEST_F(RoadTest, MalformedConfigurationStopsTheStartUp)
{
    TavrelTest::MemoryScope scope;
    writeConfig("[UNCLOSED\nkey=value\n");
    CHost host;
    EXPECT_FALSE(host.startUp(m_settings));
    // After a failed start the same host object is shut down and used again below with a good
    // configuration.
    host.shutDown();

    writeConfig("[XXX]\nkey=value\n");
    ASSERT_TRUE(host.startUp(m_settings));
    host.shutDown();
}

TEST_F(RoadTest, TheConfigurationFolderIsTheApplicationFolderWhileTheHostIsUp)
{
    CPath::setApplicationFolder(L"/opt/before");
    // The folder is set without a slash at its end and comes back with one.
    const String before(L"/opt/before/");
    writeConfig("[XXX]\nkey=value\n");
    {
        CHost host;
        ASSERT_TRUE(host.startUp(m_settings));
        EXPECT_EQ(String::convertFromMBCS((m_out + "/").c_str()), CPath::getApplicationFolder());
        host.shutDown();
        // Checked while the host object still exists: shutDown() puts the old folder back, not the
        // destructor.
        EXPECT_EQ(before, CPath::getApplicationFolder());

        // A configuration that stops the start-up, or none at all, leaves it as it is.
        writeConfig("[UNCLOSED\n");
        EXPECT_FALSE(host.startUp(m_settings));
        // Checked before shutDown(), so the failed start-up itself must have left the folder
        // alone.
        EXPECT_EQ(before, CPath::getApplicationFolder());
        host.shutDown();
        // Without a configuration folder the host still starts, and the application folder stays
        // the one set before.
        m_settings.strConfigFolder = String();
        ASSERT_TRUE(host.startUp(m_settings));
        EXPECT_EQ(before, CPath::getApplicationFolder());
        host.shutDown();
    }
    EXPECT_EQ(before, CPath::getApplicationFolder());
    // The folder belongs to the whole process, so it is emptied for the tests that run after this
    // one.
    CPath::setApplicationFolder(String());
}

} // namespace
