// The WIFI feature: its proxy's packing (a NULL device info sends nothing), the head unit's and
// the found devices' operations with their status gates, the device list and the signals, and
// that no password reaches the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/connect/wifi/CLogicBaseWIFI.h"
#include "host/ClientService.h"
#include "platform/framework/base/CLog.h"
#include "tests/features/telematics/CallRecorder.h"
#include "tests/features/vr/FeatureFixture.h"

namespace Tavrel {
// Runs the WIFI operations of the head unit and of found networks against a recording service and
// compares the calls as text, such as "connect('home','pw')". The device objects check their own
// status before they call the service, so the tables list a status, an operation, what must be
// sent and the status afterwards. In the other direction, signals change the logic's devices and
// raise events. Each reading of sent() or events() covers only what came since the reading before,
// so the order of the checks matters.
TAVREL_CLIENT_SERVICE(WIFI)

TAVREL_TEST_RECORDING_SERVICE(WIFI)
} // namespace Tavrel

namespace {

using namespace Tavrel;

// The result is on the heap and belongs to the caller. The status is a plain int so that the tests
// can write it as a number.
CData_WIFIDeviceInfo* info(const wchar_t* ssid, int connectStatus = 0)
{
    CData_WIFIDeviceInfo* i = new CData_WIFIDeviceInfo();
    i->m_strSSID = ssid;
    i->m_strIP = L"10.0.0.2";
    i->m_eConnectStatus = EWIFIConnectStatus(connectStatus);
    return i;
}

class WIFITest : public TavrelTest::RecordingFixture<CAbstSvcBaseWIFI, CClientSvcWIFI, CLogicBaseWIFI, CRecordingWIFI> {
protected:
    // Sends one update holding all the given devices and pumps at once, so the device list is up
    // to date when this returns.
    void found(std::initializer_list<std::pair<const wchar_t*, int>> devices)
    {
        CData_Sig_updateWIFIDevice* r = new CData_Sig_updateWIFIDevice();
        for (const auto& d : devices) {
            r->m_aryDevice.addItem(info(d.first, d.second));
        }
        signal(1000, r);
        pump();
    }
    // Writes the list as SSID and status number, each followed by a space: "a" with status 0 and
    // "b" with 4 give "a0 b4 ", and an empty list gives "".
    std::string ssids()
    {
        std::string out;
        for (unsigned int i = 0; i < m_pLogic->getOutDeviceSize(); ++i) {
            const CData_WIFIDeviceInfo& d = m_pLogic->getOutDeviceByIndex(i)->getDeviceInfo();
            out += d.m_strSSID.toUTF8() + std::to_string(int(d.m_eConnectStatus)) + " ";
        }
        return out;
    }
};

TEST_F(WIFITest, TheHeadUnitsOperationsSendOnlyFromTheRightStatus)
{
    struct tagCase {
        const char* name;
        int enableStatus;
        void (CDataWIFIHuDevice::*op)();
        std::vector<std::string> sent;
        int enableAfter;
        int modeAfter;
    };
    // As the row names say, 1 is closed, 2 opening and 3 open. Opening sends only from 1 and moves
    // to 2 at once, without waiting for an answer; closing sends from 2 and 3 and moves to 0. A
    // refused open still ends with mode 1. The access point operations change the mode to 2 or 0
    // and leave the enable status at 3.
    const tagCase cases[] = {
        {"open when closed", 1, &CDataWIFIHuDevice::open, {"openWIFIHuDevcie()"}, 2, 1},
        {"open while opening", 2, &CDataWIFIHuDevice::open, {}, 2, 1},
        {"open when open", 3, &CDataWIFIHuDevice::open, {}, 3, 1},
        {"close when open", 3, &CDataWIFIHuDevice::close, {"closeWIFIHuDevcie()"}, 0, 0},
        {"close while opening", 2, &CDataWIFIHuDevice::close, {"closeWIFIHuDevcie()"}, 0, 0},
        {"close when closed", 1, &CDataWIFIHuDevice::close, {}, 1, 0},
        {"access point on", 3, &CDataWIFIHuDevice::enableSelfAsAccessPoint, {"enableSelfAsAccessPoint()"}, 3, 2},
        {"access point off", 3, &CDataWIFIHuDevice::disableSelfAsAccessPoint, {"disableSelfAsAccessPoint()"}, 3, 0},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device for each row, so that neither status nor mode carries over.
        CDataWIFIHuDevice device;
        device.setDeviceEnableStatus(EWIFIEnableStatus(c.enableStatus));
        (device.*c.op)();
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(int(device.getDeviceInfo().m_eEnableStatus), c.enableAfter);
        EXPECT_EQ(device.getDeviceInfo().m_iMode, c.modeAfter);
        // Open means status 3 only; a device that is still opening is not open.
        EXPECT_EQ(device.isOpen(), c.enableAfter == 3);
    }
    CDataWIFIHuDevice fresh;
    // Defaults of a device that nothing has touched: a limit of 5 and access point status 1.
    EXPECT_EQ(fresh.getDeviceInfo().m_uiAPConnectedNumberLimit, 5u);
    EXPECT_EQ(int(fresh.getDeviceInfo().m_eAPEnableStatus), 1);
}

TEST_F(WIFITest, AFoundNetworkConnectsDisconnectsAndIsForgottenFromTheRightStatus)
{
    struct tagCase {
        const char* name;
        int status;
        void (CDataWIFIOutDevice::*op)();
        std::vector<std::string> sent;
        int after;
    };
    // Connecting sends from 0 and moves to 2 before any answer; while 2 or 4 is set, a second
    // connect sends nothing. Disconnecting sends from 4 but not from 2. Forgetting is sent even
    // while connecting and leaves the status alone.
    const tagCase cases[] = {
        {"connect", 0, &CDataWIFIOutDevice::connect, {"connect('home','pw')"}, 2},
        {"connect while connecting", 2, &CDataWIFIOutDevice::connect, {}, 2},
        {"connect when connected", 4, &CDataWIFIOutDevice::connect, {}, 4},
        {"disconnect when connected", 4, &CDataWIFIOutDevice::disConnect, {"disConnect('home')"}, 0},
        {"disconnect while connecting", 2, &CDataWIFIOutDevice::disConnect, {}, 2},
        {"forget", 2, &CDataWIFIOutDevice::forget, {"forget('home')"}, 2},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDataWIFIOutDevice device;
        CData_WIFIDeviceInfo* i = info(L"home", c.status);
        i->m_strPassword = L"pw";
        // The device copies the info: the original is deleted next, and the operation still sends
        // "home" and "pw".
        device.syncDeviceInfo(*i);
        delete i;
        (device.*c.op)();
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(int(device.getDeviceInfo().m_eConnectStatus), c.after);
    }
}

TEST_F(WIFITest, TheDeviceListMergesBySSIDAndASearchStartsItEmpty)
{
    found({{L"a", 0}, {L"b", 0}});
    // The second update changes b in place and appends c, while a stays although this update lacks
    // it, which gives "a0 b4 c0 ". Each update raises one event, however many devices it holds.
    found({{L"b", 4}, {L"c", 0}});
    EXPECT_EQ(events(), (std::vector<unsigned int>{2, 2}));
    EXPECT_EQ(ssids(), "a0 b4 c0 ");
    // b is the active device because its status is 4.
    EXPECT_EQ(m_pLogic->getActiveDevice(), m_pLogic->getOutDeviceBySSID(L"b"));
    EXPECT_EQ(m_pLogic->getOutDeviceBySSID(L"x"), nullptr);
    // Three devices have the indexes 0 to 2, so 3 is the first one out of range and gives null.
    EXPECT_EQ(m_pLogic->getOutDeviceByIndex(3), nullptr);

    // An index out of range and a NULL device both leave the list as it is.
    m_pLogic->deleteOutDevcieByIndex(7);
    m_pLogic->deleteOutDevcie(NULL);
    EXPECT_EQ(ssids(), "a0 b4 c0 ");
    m_pLogic->deleteOutDevcie(m_pLogic->getOutDeviceBySSID(L"b"));
    // With b already gone, index 0 is a, and only c remains. The active device was b, so there is
    // none now.
    m_pLogic->deleteOutDevcieByIndex(0);
    EXPECT_EQ(ssids(), "c0 ");
    EXPECT_EQ(m_pLogic->getActiveDevice(), nullptr);
    // Deleting changes the local list only; the service is not told.
    EXPECT_TRUE(sent().empty());

    m_pLogic->startSearchOutDevice();
    EXPECT_EQ(ssids(), "");
    m_pLogic->stopSearchOutDevice();
    EXPECT_EQ(sent(), (std::vector<std::string>{"startSearchDevice()", "stopSearchDevice()"}));
    // Only the search's start and stop raise events, so the deletions above raised none.
    EXPECT_EQ(events(), (std::vector<unsigned int>{10, 11}));
}

TEST_F(WIFITest, SignalsSetTheHeadUnitsStatusesAndTheInfoAnswerRaisesNothing)
{
    CData_Sig_connectWIFIStatus* connect = new CData_Sig_connectWIFIStatus();
    // Differs from the connect status on purpose: the check below expects 4, so reading the wrong
    // field would show.
    connect->m_iValue = 9;
    connect->m_eConnectStatus = EWIFIConnectStatus(4);
    signal(1001, connect);
    CData_Sig_enableWIFIStatus* enable = new CData_Sig_enableWIFIStatus();
    enable->m_eEnableStatus = EWIFIEnableStatus(3);
    signal(1002, enable);
    CData_Sig_enableAPStatus* ap = new CData_Sig_enableAPStatus();
    ap->m_eAPEnableStatus = EWIFIAPEnableStatus(2);
    signal(1003, ap);
    signal(1004, new CData_Sig_passwordErrorWIFI());
    EXPECT_EQ(events(), (std::vector<unsigned int>{1, 0, 17, 15}));
    const CData_WIFIDeviceInfo& hu = m_pLogic->getHuDevice().getDeviceInfo();
    EXPECT_EQ(int(hu.m_eConnectStatus), 4);
    EXPECT_EQ(int(hu.m_eEnableStatus), 3);
    EXPECT_EQ(int(hu.m_eAPEnableStatus), 2);

    CData_Rsp_getWIFIHuDevcieInfo* answer = new CData_Rsp_getWIFIHuDevcieInfo();
    answer->m_info.m_strSSID = L"car";
    // An answer to a request goes through dispatchMethodResponse instead of as a signal. The logic
    // takes its info over but raises no event.
    m_pProxy->dispatchMethodResponse(0, 0, answer);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(m_pLogic->getHuDevice().getDeviceInfo().m_strSSID, L"car");
    CData_Sig_updateWIFIHuDeviceInfo* update = new CData_Sig_updateWIFIHuDeviceInfo();
    update->m_info.m_strSSID = L"car2";
    signal(1005, update);
    // A signal without a record raises nothing and keeps the SSID, so a single 18 is expected for
    // the two signals.
    signal(1005, NULL);
    EXPECT_EQ(events(), std::vector<unsigned int>{18});
    EXPECT_EQ(m_pLogic->getHuDevice().getDeviceInfo().m_strSSID, L"car2");

    signal(EVENT_ID_SERVICE_AVAILABLE, new CData_Sig_serviceAvailable(true));
    // When the service becomes available, the logic asks for the head unit's info by itself.
    EXPECT_EQ(sent(), std::vector<std::string>{"getWIFIHuDevcieInfo()"});
}

TEST_F(WIFITest, ANullDeviceInfoSendsNothingAndAPasswordNeverReachesTheLog)
{
    CLog::startCapture();
    // At debug level the capture also holds the most detailed lines, where an argument would be
    // most likely to appear.
    CLog::setLevel(CLog::LEVEL_DEBUG);
    EXPECT_EQ(m_pClient->setWIFIHuDevcieInfo(NULL, 0), 0u);
    m_pLogic->getHuDevice().setSSID(L"car");
    m_pLogic->getHuDevice().setPassword(L"ap-S3cret");
    m_pLogic->getHuDevice().saveDeviceInfo();
    // Changed after the save but before the queue runs; the text below must still show the old
    // password.
    m_pLogic->getHuDevice().setPassword(L"changed");
    found({{L"home", 0}});
    ASSERT_NE(m_pLogic->getOutDeviceBySSID(L"home"), nullptr);
    m_pLogic->getOutDeviceBySSID(L"home")->setPassword(L"home-S3cret");
    m_pLogic->getOutDeviceBySSID(L"home")->connect();
    // The device info travels as a copy taken when the call was made.
    EXPECT_EQ(sent(), (std::vector<std::string>{"setWIFIHuDevcieInfo({car/ap-S3cret})", "connect('home','home-S3cret')"}));
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    // The level is shared by the whole process, so it is set back for later tests.
    CLog::setLevel(CLog::LEVEL_INFO);
    bool nullLogged = false;
    for (const CLog::tagEntry& line : lines) {
        // "S3cret" is the part both passwords share, so one search covers the head unit's and the
        // network's.
        EXPECT_EQ(line.text.find(L"S3cret"), std::wstring::npos);
        nullLogged = nullLogged || line.text.find(L"setWIFIHuDevcieInfo") != std::wstring::npos;
    }
    EXPECT_TRUE(nullLogged); // the refused call says so, without any argument
}

} // namespace
