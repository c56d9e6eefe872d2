// The inert simulated connectivity and projection services (WIFI, software download, CarBit,
// CarPlay, GAL, CarLife): registered by the adaptor, unavailable until connected, and every
// method accepts its call, returns 0 and answers nothing.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "features/connect/carbit/CAbstSvcBaseCarBit.h"
#include "features/connect/carlife/CAbstSvcBaseCarLife.h"
#include "features/connect/carplay/CAbstSvcBaseCarPlay.h"
#include "features/connect/dlna/CAbstSvcBaseDLNA.h"
#include "features/connect/gal/CAbstSvcBaseGAL.h"
#include "features/connect/swdl/CAbstSvcBaseSWDL.h"
#include "features/connect/wifi/CAbstSvcBaseWIFI.h"
#include "platform/framework/base/CLog.h"
#include "tests/simulation/vr/PluginFixture.h"

namespace {

using namespace Tavrel;

// A default value of each argument type (the methods look at none of them).
template <class T>
typename std::decay<T>::type& arg()
{
    // One object per decayed type, so const String& and String share the same value. Whatever a
    // test assigns through arg is passed again by later calls that take that type.
    static typename std::decay<T>::type value{};
    return value;
}

// Counts the types and picks the matching TEST_ARGS_n. The expansions for one to four types end in
// a comma so that the closing 77u can follow directly, while the form for no types adds nothing
// and leaves 77u as the sole argument.
#define TEST_ARGS(...) TAVREL_PP_CAT(TEST_ARGS_, TAVREL_PP_NARGS(__VA_ARGS__))(__VA_ARGS__)
#define TEST_ARGS_0()
#define TEST_ARGS_1(a) arg<a>(),
#define TEST_ARGS_2(a, b) arg<a>(), arg<b>(),
#define TEST_ARGS_3(a, b, c) arg<a>(), arg<b>(), arg<c>(),
#define TEST_ARGS_4(a, b, c, d) arg<a>(), arg<b>(), arg<c>(), arg<d>(),
// Applied by the TAVREL_METHODS lists to each entry; it needs locals named svc and calls in the
// enclosing scope. The last argument is 77, so a method that handed it back would fail the
// comparison with 0. The counter shows afterwards how many entries were really expanded.
#define TEST_CALL(X, id, name, kind, ...)                                        \
    EXPECT_EQ(svc->name(TEST_ARGS(__VA_ARGS__) 77u), 0u) << #X "::" #name;      \
    ++calls;

// Keeps the id of whatever event arrives and ignores sender and data, because the test asks just
// whether anything came at all.
struct Heard : IEventListener {
    void onDispatchEvent(Object*, unsigned int id, Object*) override { ids.push_back(id); }
    std::vector<unsigned int> ids;
};

class SimConnectTest : public TavrelTest::PluginFixture {
};

// Walks the service behind the proxy through unavailable, available and unavailable again, and
// leaves it disconnected. The ASSERT leaves this helper alone on a null service; the calling test
// carries on.
template <class Proxy>
void expectConnectable(Proxy* proxy)
{
    auto* svc = proxy->getImpService();
    ASSERT_NE(svc, nullptr);
    EXPECT_FALSE(svc->isAvailable());
    svc->connect();
    EXPECT_TRUE(svc->isAvailable());
    svc->disconnect();
    EXPECT_FALSE(svc->isAvailable());
}

TEST_F(SimConnectTest, EveryMethodAnswersNothingAndReturnsZero)
{
    CAbstSvcBaseWIFI wifi;
    CAbstSvcBaseSWDL swdl;
    CAbstSvcBaseCarBit carbit;
    CAbstSvcBaseCarPlay carplay;
    CAbstSvcBaseGAL gal;
    CAbstSvcBaseCarLife carlife;
    Heard heard;
    // Listening starts before initialize, so an event sent during start-up or by the connect and
    // disconnect round trips would also land in heard and fail the test.
    for (CBaseService* proxy : std::vector<CBaseService*>{&wifi, &swdl, &carbit, &carplay, &gal, &carlife}) {
        proxy->addEventListener(&heard);
    }
    ASSERT_TRUE(m_pAdaptor->initialize());
    expectConnectable(&wifi);
    expectConnectable(&swdl);
    expectConnectable(&carbit);
    expectConnectable(&carplay);
    expectConnectable(&gal);
    expectConnectable(&carlife);

    // The capture covers the direct calls and the pump after them, so lines logged while the queue
    // runs are checked too.
    CLog::startCapture();
    unsigned int calls = 0;
    {
        ISvcBaseWIFI* svc = wifi.getImpService();
        // Plants a recognisable text in the shared String value. String arguments of the calls
        // below then carry it, and the captured log must not contain it.
        arg<const String&>() = L"pass-S3cret";
        TAVREL_METHODS_WIFI(TEST_CALL, WIFI)
    }
    {
        ISvcBaseSWDL* svc = swdl.getImpService();
        TAVREL_METHODS_SWDL(TEST_CALL, SWDL)
    }
    {
        ISvcBaseCarBit* svc = carbit.getImpService();
        TAVREL_METHODS_CarBit(TEST_CALL, CarBit)
    }
    {
        ISvcBaseCarPlay* svc = carplay.getImpService();
        TAVREL_METHODS_CarPlay(TEST_CALL, CarPlay)
    }
    pump();
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    // 56 calls in total, one term per list in the order of the blocks above. A method added to or
    // dropped from a list changes the sum and has to be reflected here. GAL and CarLife go through
    // the connection check but have no calls in this count.
    EXPECT_EQ(calls, 11u + 13u + 19u + 13u);
    EXPECT_TRUE(heard.ids.empty());
    for (const CLog::tagEntry& line : lines) {
        EXPECT_EQ(line.text.find(L"S3cret"), std::wstring::npos);
    }
    // Through the proxies and the queue as well: the calls go out, nothing comes back.
    EXPECT_NE(wifi.imp_connect(L"home", L"pw", 0), 0u);
    // Unlike the direct service calls, which return 0, the proxy's imp_ methods must return a
    // non-zero value.
    EXPECT_NE(swdl.imp_checkPackage(0), 0u);
    EXPECT_NE(carplay.imp_getCarplayDeviceList(0), 0u);
    pump();
    EXPECT_TRUE(heard.ids.empty());
    // heard is declared after the proxies and is therefore destroyed before them; unregistering it
    // here keeps them from holding a pointer to a dead listener.
    for (CBaseService* proxy : std::vector<CBaseService*>{&wifi, &swdl, &carbit, &carplay, &gal, &carlife}) {
        proxy->removeEventListener(&heard);
    }
    deleteAdaptor();
}

} // namespace

namespace {

TEST_F(SimConnectTest, DLNAAnswersEachSwitchWithItsEnableStatusRepeatsToo)
{
    CAbstSvcBaseDLNA dlna;
    struct Enabled : IEventListener {
        void onDispatchEvent(Object*, unsigned int id, Object* data) override
        {
            // The cast relies on the data of each event heard here being an enableStatus object.
            // Id and flag are joined into one text, such as "1005 on", so order, id and state are
            // compared together.
            seen.push_back(std::to_string(id) + (static_cast<CData_Sig_DLNA_enableStatus*>(data)->m_bEnabled ? " on" : " off"));
        }
        std::vector<std::string> seen;
    } heard;
    dlna.addEventListener(&heard);
    ASSERT_TRUE(m_pAdaptor->initialize());
    // Ends with the service disconnected, so the switches below are answered in that state.
    expectConnectable(&dlna);
    ISvcBaseDLNA* svc = dlna.getImpService();
    EXPECT_EQ(svc->enableDLNA(5), 5u);
    // The second enable changes nothing in the state but must still produce its own "1005 on". The
    // switches return the number passed in, whereas setFriendName returns 0 and adds no event.
    EXPECT_EQ(svc->enableDLNA(6), 6u);
    EXPECT_EQ(svc->disableDLNA(7), 7u);
    EXPECT_EQ(svc->setFriendName(L"Car", 8), 0u);
    pump();
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"1005 on", "1005 on", "1005 off"}));
    dlna.removeEventListener(&heard);
    deleteAdaptor();
}

} // namespace
