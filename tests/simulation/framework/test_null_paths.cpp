// The simulation plug-in when an allocation fails: the adaptor still wires what it could, a
// service that could not be made is registered as none, no answer or announcement goes out
// without its record, and nothing is left once the adaptor is gone.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/base/Memory.h"
#include "platform/framework/config/CLogicParser.h"
#include "platform/framework/io/CPath.h"
#include "platform/framework/service/CMessageQueue.h"
#include "simulation/framework/IServiceAdaptor.h"
#include "simulation/framework/MimseyFeatures.h"
#include "tests/support/FailEach.h"
#include "tests/support/LeakCheck.h"
#include "tests/support/MimseyFixture.h"

namespace {

using namespace Tavrel;
using TavrelTest::FailNth;
using TavrelTest::failEachAllocation;
using TavrelTest::MemoryScope;

// Every event a proxy delivers: its id and whether it came with a record.
struct RecordLog : IEventListener {
    void onDispatchEvent(Object*, unsigned int id, Object* data) override
    {
        ids.push_back(id);
        withRecord.push_back(data != NULL);
    }
    std::vector<unsigned int> ids;
    std::vector<bool> withRecord;
};

// One proxy of every simulated feature, each with a log, as the host builds them.
struct AllProxies {
#define TAVREL_TEST_PROXY_(X) CAbstSvcBase##X m_##X;
    TAVREL_MIMSEY_FEATURES(TAVREL_TEST_PROXY_)
#undef TAVREL_TEST_PROXY_
    std::vector<std::unique_ptr<RecordLog>> logs;
    std::vector<std::string> names;
    // Whether each proxy holds a service, in the table's order.
    std::vector<bool> registered() const
    {
        std::vector<bool> out;
#define TAVREL_TEST_HELD_(X) out.push_back(m_##X.getImpService() != NULL);
        TAVREL_MIMSEY_FEATURES(TAVREL_TEST_HELD_)
#undef TAVREL_TEST_HELD_
        return out;
    }
    AllProxies()
    {
#define TAVREL_TEST_LISTEN_(X)                                \
    logs.emplace_back(new RecordLog);                         \
    names.push_back(#X);                                      \
    m_##X.addEventListener(logs.back().get());
        TAVREL_MIMSEY_FEATURES(TAVREL_TEST_LISTEN_)
#undef TAVREL_TEST_LISTEN_
    }
    ~AllProxies()
    {
        unsigned int i = 0;
#define TAVREL_TEST_UNLISTEN_(X) m_##X.removeEventListener(logs[i++].get());
        TAVREL_MIMSEY_FEATURES(TAVREL_TEST_UNLISTEN_)
#undef TAVREL_TEST_UNLISTEN_
    }
};

// The services read their media folders when they are made: a small tree in a temporary
// application folder, so that the sweep stays short.
class MimseyNullPathsTest : public TavrelTest::MimseyFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MimseyFixture::SetUp());
        char pattern[] = "/tmp/tavrel-nullsim-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_app = pattern;
        for (const char* folder : {"/music", "/music/sub", "/video", "/pictures"}) {
            ASSERT_EQ(mkdir((m_app + folder).c_str(), 0755), 0);
        }
        for (const char* file : {"/music/one.mp3", "/music/sub/two.mp3", "/video/clip.mp4", "/pictures/a.png"}) {
            std::ofstream(m_app + file) << "x";
        }
        CPath::setApplicationFolder(String::convertFromMBCS(m_app.c_str()));
        // CSimulatorServer::countListeners, a test seam of the plug-in (no header: never linked).
        m_countListeners = reinterpret_cast<unsigned int (*)()>(
            dlsym(m_pHandle, "_ZN6Tavrel16CSimulatorServer14countListenersEv"));
        ASSERT_NE(m_countListeners, nullptr);
        ASSERT_TRUE(CLogicParser::getInstance()->loadUserItemsFromText(
            L"[MIMSEY_MEDIA]\nvideo_root=video\nimage_root=pictures\naudio_root=music\n"));
    }
    void TearDown() override
    {
        deleteAdaptor();
        CLogicParser::getInstance()->clearUserItems();
        CPath::setApplicationFolder(String());
        MimseyFixture::TearDown();
        ASSERT_EQ(system(("rm -rf '" + m_app + "'").c_str()), 0);
    }
    unsigned int listenerCount() { return m_countListeners(); }

    std::string m_app;
    unsigned int (*m_countListeners)() = nullptr;
};

TEST_F(MimseyNullPathsTest, InitializeWiresWhatItCouldAndTheAdaptorLeavesNothing)
{
    // The plug-in's load-time statics first, outside the sweep's scopes.
    {
        AllProxies proxies;
        startAdaptor();
        pump();
        deleteAdaptor();
    }
    unsigned int unregistered = 0;
    unsigned int failures = failEachAllocation([&](unsigned int n) {
        MemoryScope scope;
        AllProxies proxies;
        createAdaptor();
        ASSERT_NE(m_pAdaptor, nullptr);
        bool ok;
        {
            FailNth fault(n);
            ok = m_pAdaptor->initialize();
        }
        EXPECT_TRUE(ok) << "nothing in initialize fails visibly";
        std::vector<bool> held = proxies.registered();
        EXPECT_LE(listenerCount(), held.size());
        for (size_t i = 0; i < held.size(); ++i) {
            unregistered += held[i] ? 0 : 1;
        }
        pump();
        for (size_t i = 0; i < proxies.logs.size(); ++i) {
            const RecordLog& log = *proxies.logs[i];
            for (size_t k = 0; k < log.ids.size(); ++k) {
                EXPECT_TRUE(log.withRecord[k]) << proxies.names[i] << " sent event " << log.ids[k] << " without its record";
            }
        }
        m_pAdaptor->unInitialize();
        EXPECT_EQ(listenerCount(), 0u);
        EXPECT_EQ(proxies.registered(), std::vector<bool>(held.size(), false));
        queue()->clear();
        delete m_pAdaptor;
        m_pAdaptor = NULL;
    });
    EXPECT_GT(failures, 31u) << "at least every service's own allocation";
    EXPECT_GT(unregistered, 0u) << "a service that could not be made is registered as none";
}

// Services asked for by their proxies' calls: each call's answers come whole or not at all.
TEST_F(MimseyNullPathsTest, AnAnswerThatCannotBeBuiltIsNotSent)
{
    AllProxies proxies;
    startAdaptor();
    pump();
    struct tagCase {
        const char* name;
        std::function<void()> call;
        RecordLog* log;
    };
    const tagCase cases[] = {
        {"audio source request", [&] { proxies.m_AudioController.imp_requestSource(3u, 0); }, proxies.logs[22].get()},
        {"layer request", [&] { proxies.m_LayerController.imp_requestLayer(7u, true, 2u, true, 0, 0, 100, 50, 0); },
         proxies.logs[23].get()},
        {"power mode", [&] { proxies.m_HMIState.imp_requestPowerMode(static_cast<EHMIStatePowerMode>(1), L"why", 0); },
         proxies.logs[24].get()},
        {"application list", [&] { proxies.m_APPManager.imp_loadAPPList(0); }, proxies.logs[29].get()},
        {"cluster setting", [&] { proxies.m_Cluster.imp_getSetting(L"SpeedUnit", 0); }, proxies.logs[30].get()},
        {"rear camera", [&] { proxies.m_ADAS.imp_enterRVC(0); }, proxies.logs[4].get()},
        {"SD card format", [&] { proxies.m_ADAS.imp_formatSDCard(0); }, proxies.logs[4].get()},
        {"sample service", [&] { proxies.m_Xxx.imp_funcA(1, 2, 0); }, proxies.logs[0].get()},
        {"media devices", [&] { proxies.m_MediaDevice.imp_getDevices(0); }, proxies.logs[13].get()},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole answer, for comparison (a second call: the first may change what it answers).
        c.call();
        pump();
        c.log->ids.clear();
        c.log->withRecord.clear();
        c.call();
        pump();
        std::vector<unsigned int> whole = c.log->ids;
        ASSERT_FALSE(whole.empty());
        c.log->ids.clear();
        c.log->withRecord.clear();
        failEachAllocation([&](unsigned int n) {
            MemoryScope scope;
            c.call();
            {
                // The call is dispatched inside the pump: the service answers there.
                FailNth fault(n);
                pump();
            }
            pump();
            for (size_t k = 0; k < c.log->ids.size(); ++k) {
                EXPECT_TRUE(c.log->withRecord[k]) << "event " << c.log->ids[k] << " without its record";
            }
            EXPECT_LE(c.log->ids.size(), whole.size());
            c.log->ids.clear();
            c.log->withRecord.clear();
        });
    }
    deleteAdaptor();
}

} // namespace
