// CarPlay: the requests on availability, the device list, the stream and night-mode statuses,
// and the connect status that clears the applications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/connect/carplay/CLogicBaseCarPlay.h"
#include "host/ClientService.h"
#include "tests/features/telematics/CallRecorder.h"
#include "tests/features/vr/FeatureFixture.h"

namespace Tavrel {
// Sends CarPlay answers and signals into the logic through its proxy and checks the event ids it
// raises, the requests it makes and the state it keeps. The fixture's helpers build one record per
// call and deliver it at once, so a test reads as a series of service messages. The logic carries
// its flags, device list and application statuses from one message to the next, and the case
// tables rely on that order.
TAVREL_CLIENT_SERVICE(CarPlay)

TAVREL_TEST_RECORDING_SERVICE(CarPlay)
} // namespace Tavrel

namespace {

using namespace Tavrel;

class CarPlayTest
    : public TavrelTest::RecordingFixture<CAbstSvcBaseCarPlay, CClientSvcCarPlay, CLogicBaseCarPlay, CRecordingCarPlay> {
protected:
    // Delivers enable and night-mode records alike, the ids 1000 and 1005 included, as method
    // responses with request id 0. The logic acts on them all the same, so these answers are not
    // matched to a request as CarBit's first two are.
    void flag(unsigned int id, bool value)
    {
        CData_Rsp_CarPlay_flag* r = new CData_Rsp_CarPlay_flag();
        r->m_bValue = value;
        m_pProxy->dispatchMethodResponse(id, 0, r);
    }
    // The number in a pair is the connect status, where 2 is what getConnectedDevice() looks for.
    // An empty list would be delivered as a record without devices.
    void devices(std::initializer_list<std::pair<const wchar_t*, int>> list)
    {
        CData_Rsp_getCarplayDeviceList* r = new CData_Rsp_getCarplayDeviceList();
        for (const auto& d : list) {
            CData_CarPlay_deviceInfo* info = new CData_CarPlay_deviceInfo();
            info->m_strText1 = d.first;
            info->m_iConnectStatus = d.second;
            r->m_aryDevice.addItem(info);
        }
        m_pProxy->dispatchMethodResponse(4, 0, r);
    }
    void app(const wchar_t* name, int status)
    {
        CData_Sig_CarPlay_appStatus* r = new CData_Sig_CarPlay_appStatus();
        r->m_strApp = name;
        r->m_eStatus = ECarplayAppStatus(status);
        signal(1004, r);
    }
    // The third value is fixed at 7 so that a test can see that the record was kept beyond the two
    // values that steer the logic.
    void connectStatus(int first, int second)
    {
        CData_Sig_CarPlay_connectStatus* r = new CData_Sig_CarPlay_connectStatus();
        r->m_status.m_iValue1 = first;
        r->m_status.m_iValue2 = second;
        r->m_status.m_iValue3 = 7;
        signal(1001, r);
    }
};

TEST_F(CarPlayTest, AvailabilityAsksForDevicesEnableAndNightMode)
{
    signal(EVENT_ID_SERVICE_AVAILABLE, new CData_Sig_serviceAvailable(false));
    EXPECT_TRUE(sent().empty());
    signal(EVENT_ID_SERVICE_AVAILABLE, new CData_Sig_serviceAvailable(true));
    EXPECT_EQ(sent(), (std::vector<std::string>{"getCarplayDeviceList()", "getEnable()", "getNightMode()"}));
}

// Each row starts from the state the row before it left. Id 1 with false raises 0 twice though
// nothing changes, while 1000 with false is silent until true arrives. Night mode starts as false,
// so 9 with false is silent and 9 with true raises 2.
TEST_F(CarPlayTest, EnableAnswersAlwaysRaiseSignalsAndNightModeOnlyOnAChange)
{
    struct tagCase {
        unsigned int id;
        bool value;
        std::vector<unsigned int> events;
    };
    const tagCase cases[] = {
        {1, false, {0}}, {1, false, {0}}, {1000, false, {}}, {1000, true, {0}},
        {9, false, {}},  {9, true, {2}},  {1005, true, {}},  {1005, false, {2}},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + (c.value ? " true" : " false"));
        flag(c.id, c.value);
        EXPECT_EQ(events(), c.events);
    }
    EXPECT_TRUE(m_pLogic->isEnabled());
    EXPECT_FALSE(m_pLogic->isNightMode());
}

// Of two devices with status 2 the first in the list wins, so b is returned and not c. The second
// list leaves one device, which makes index 1 out of range and its result null.
TEST_F(CarPlayTest, ADeviceListReplacesTheWholeListAndADeletionAsksAgainOnlyOnSuccess)
{
    devices({{L"a", 0}, {L"b", 2}, {L"c", 2}});
    EXPECT_EQ(events(), std::vector<unsigned int>{1});
    EXPECT_EQ(m_pLogic->getConnectedDevice()->m_strText1, L"b");
    devices({{L"d", 0}});
    pump();
    EXPECT_EQ(m_pLogic->getDevicesCount(), 1u);
    EXPECT_EQ(m_pLogic->getConnectedDevice(), nullptr);
    EXPECT_EQ(m_pLogic->getDeviceByIndex(1), nullptr);
    // Clears the earlier requests, so the one list request expected below can come only from the
    // two deletion answers.
    sent();
    for (int result : {0, 1}) {
        CData_Rsp_CarPlay_deleteDevice* r = new CData_Rsp_CarPlay_deleteDevice();
        r->m_iResult = result;
        m_pProxy->dispatchMethodResponse(7, 0, r);
    }
    EXPECT_EQ(sent(), std::vector<std::string>{"getCarplayDeviceList()"});
}

TEST_F(CarPlayTest, AudioStreamsAreKeptPerSourceOneToSix)
{
    struct tagCase {
        int type;
        int status;
        std::vector<unsigned int> events;
    };
    const tagCase cases[] = {{3, 1, {12}}, {0, 1, {}}, {7, 1, {}}, {9, 1, {}}, {6, 4, {12}}};
    // The fixture's log holds ids alone, so this second listener reads the source type from the
    // payload of event 12.
    struct Payload : IEventListener {
        void onDispatchEvent(Object*, unsigned int id, Object* p) override
        {
            if (id == 12) {
                types.push_back(static_cast<CData_CarPlay_audioSource*>(p)->m_eSourceType);
            }
        }
        std::vector<int> types;
    } payload;
    m_pLogic->addEventListener(&payload);
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.type);
        CData_Sig_CarPlay_audioStreamStatus* r = new CData_Sig_CarPlay_audioStreamStatus();
        r->m_source.m_eSourceType = ECarplayAudioSourceType(c.type);
        r->m_source.m_iStreamStatus = c.status;
        signal(1003, r);
        EXPECT_EQ(events(), c.events);
    }
    // The listener is a local object and must be taken off before it goes out of scope, or the
    // logic would keep a dangling pointer.
    m_pLogic->removeEventListener(&payload);
    EXPECT_EQ(payload.types, (std::vector<int>{3, 6}));
    EXPECT_EQ(m_pLogic->getAudioStreamStatus(ECarplayAudioSourceType(3)), 1);
    EXPECT_EQ(m_pLogic->getAudioStreamStatus(ECarplayAudioSourceType(6)), 4);
    for (int none : {0, 1, 7, 9, -1}) {
        if (none != 1) {
            EXPECT_EQ(m_pLogic->getAudioStreamStatus(ECarplayAudioSourceType(none)), 0) << none;
        }
    }
}

// Event 10 follows every status here, even a repeated one. A second value of 2 asks for the device
// list again. A first value of 0 drops maps and music together with a single 13, raised before 10,
// so a listener handling 10 already finds them gone; with nothing left to drop, the 13 is missing.
TEST_F(CarPlayTest, ALostConnectionForgetsTheApplicationsBeforeItsEvent)
{
    app(L"maps", 2);
    app(L"music", 1);
    EXPECT_EQ(events(), (std::vector<unsigned int>{13, 13}));
    EXPECT_EQ(m_pLogic->getAppStatus(L"maps"), ECarplayAppStatus(2));
    sent();
    struct tagCase {
        const char* name;
        int first, second;
        std::vector<unsigned int> events;
        std::vector<std::string> sent;
        int maps;
    };
    const tagCase cases[] = {
        {"connected", 2, 0, {10}, {}, 2},
        {"device list changed", 2, 2, {10}, {"getCarplayDeviceList()"}, 2},
        {"lost", 0, 0, {13, 10}, {}, 0},
        {"lost, nothing left", 0, 0, {10}, {}, 0},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        connectStatus(c.first, c.second);
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(m_pLogic->getAppStatus(L"maps"), ECarplayAppStatus(c.maps));
    }
    EXPECT_EQ(m_pLogic->getConnectStatus().m_iValue3, 7);

    CData_Sig_CarPlay_videoStreamStatus* video = new CData_Sig_CarPlay_videoStreamStatus();
    video->m_iStatus = 0;
    signal(1002, video);
    EXPECT_TRUE(events().empty());
}

// No sent() is needed first, because this logic makes its start-up requests when the service
// reports itself available. The hard key and touch operations reach the service under other names,
// doHardKey and doTouch, with their arguments in the same order.
TEST_F(CarPlayTest, OperationsForwardTheirArguments)
{
    m_pLogic->setEnable(true);
    m_pLogic->connectDevice(L"d1");
    m_pLogic->requestDisplayNative(2);
    m_pLogic->sendHardKey(5, -1);
    m_pLogic->sendTouch(1, ECarplayTouchType(2), 30, 40);
    EXPECT_EQ(sent(), (std::vector<std::string>{"setEnable(true)", "connectDevice('d1')", "requestDisplayNative(2)",
                                                "doHardKey(5,-1)", "doTouch(1,2,30,40)"}));
}

} // namespace
