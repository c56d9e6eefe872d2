// The Bluetooth road end to end through the host and the simulation plug-in: the head unit pairs
// and connects the simulated phone, whose profile connections synchronise the phone's lists and
// play the test incoming call and conference; the lists load page by page; calls are dialled and
// ended; a message is sent; the state folder keeps no paired device. All of it on the manual clock.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "features/connect/bluetoothphone/CLogicBaseBTPhone.h"
#include "features/connect/bluetoothsetting/CLogicBaseBTSetting.h"
#include "platform/framework/base/CLog.h"
#include "tests/support/HostFixture.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;

class BluetoothRoadTest : public TavrelTest::HostFixture {
protected:
    std::string addresses(CLogicBaseBTSetting* logic, bool paired)
    {
        std::string out;
        for (unsigned int i = 0; i < logic->getOutDeviceSize(paired); ++i) {
            CDataBTOutDevice* d = logic->getOutDeviceByIndex(i, paired);
            out += (i > 0 ? " " : "") + d->getName().toUTF8() + ":" + std::to_string(d->getPairStatus());
        }
        return out;
    }
};

TEST_F(BluetoothRoadTest, PairConnectSyncCallAndMessage)
{
    TavrelTest::MemoryScope scope;
    CLog::startCapture();
    CHost host;
    ASSERT_TRUE(host.startUp(m_settings));
    pump();
    CLogicBaseBTSetting* setting = CLogicBaseBTSetting::getInstance();
    CLogicBaseBTPhone* phone = CLogicBaseBTPhone::getInstance();
    ASSERT_NE(setting, nullptr);
    ASSERT_NE(phone, nullptr);
    TavrelTest::IdLog phoneEvents;
    phone->addEventListener(&phoneEvents);

    // The first requests: the head unit and three paired devices, shown as paired.
    EXPECT_TRUE(setting->isReady());
    EXPECT_EQ(addresses(setting, true), "BT_OUT0:6 BT_OUT1:6 BT_OUT2:6");

    setting->getHuDevice()->open();
    pump();
    EXPECT_EQ(setting->getHuDevice()->getDeviceState(), BT_HU_STATE_OPEN);
    setting->startSearchOutDevice();
    pump();
    EXPECT_EQ(addresses(setting, false), "BT_OUT_NEW_0:0 BT_OUT_NEW_1:0 BT_OUT_NEW_2:0 BT_OUT_NEW_3:0 BT_OUT_NEW_4:0");

    // Pairing: the code the service reported goes back with the accept.
    CDataBTOutDevice* found = setting->getOutDeviceByIndex(0, false);
    found->startPair();
    pump();
    ASSERT_EQ(found->getPairStatus(), BT_PAIR_STATUS_CONFIRM);
    EXPECT_FALSE(found->getInfo().m_strPinCode.isEmpty());
    unsigned long long before = CTime::getClockMs();
    found->acceptPair();
    pump();
    // 37 simulated seconds of busy waits (five of 1 s, 2 s, 20 s and 10 s), at once; each wait ends
    // when the whole second turns, so the first may be short by up to a second.
    EXPECT_GT(CTime::getClockMs() - before, 36000u);
    EXPECT_LE(CTime::getClockMs() - before, 37000u);
    CDataBTOutDevice* connected = setting->getOutDeviceByAddress(L"10.0.0.0", true);
    ASSERT_NE(connected, nullptr);
    EXPECT_EQ(connected->getPairStatus(), BT_PAIR_STATUS_PAIRED);
    EXPECT_TRUE(connected->isDeviceConnectProfile(BT_PROFILE_PHONE));
    EXPECT_FALSE(connected->isDeviceConnectProfile(BT_PROFILE_0));
    EXPECT_EQ(setting->getOutDeviceByAddress(L"10.0.0.0", false), nullptr);

    // The phone profile synchronised the lists, played the conference and the incoming call.
    EXPECT_EQ(phone->m_callHistoryManager.getCallHistorySize(), 1000u);
    EXPECT_EQ(phone->m_phoneBookManager.getPhoneContactSize(), 1000u);
    EXPECT_EQ(phone->m_favoriteManager.getFavoriteSize(), 1000u);
    std::vector<unsigned int> seen = phoneEvents.ids;
    auto at = [&seen](unsigned int id) {
        for (size_t i = 0; i < seen.size(); ++i) {
            if (seen[i] == id) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    EXPECT_GE(at(4), 0);
    EXPECT_GT(at(6), at(4));
    ASSERT_EQ(phone->m_callManager.getCallLineSize(), 1u);
    ASSERT_NE(phone->m_callManager.getCallLineByID(200), nullptr);
    EXPECT_EQ(phone->m_callManager.getCallLineByID(200)->getCallInfo().m_eCallStatus, BTPHONE_CALL_STATUS_INCOMING);

    // The message profile synchronises the messages.
    connected->connectProfile(BT_PROFILE_MESSAGE);
    pump();
    EXPECT_EQ(phone->m_smsManager.getSMSSize(), 1000u);

    // The lists page by page.
    phone->m_phoneBookManager.requestPhoneContact(0, 30);
    pump();
    EXPECT_EQ(phone->m_phoneBookManager.getPhoneContactRealSize(), 40u);
    ASSERT_NE(phone->m_phoneBookManager.getPhoneContactByIndex(25), nullptr);
    EXPECT_EQ(phone->m_phoneBookManager.getPhoneContactByIndex(25)->getName(), L"Sampleton25");
    EXPECT_EQ(phone->m_phoneBookManager.getPhoneContactByIndex(25)->getField(L"zhiwei"), L"developer");
    EXPECT_EQ(phone->m_phoneBookManager.getPhoneContactByPhoneNumber(L"155000000025"),
              phone->m_phoneBookManager.getPhoneContactByIndex(25));
    phone->m_callHistoryManager.requestCallHistory(95, 10);
    pump();
    EXPECT_EQ(phone->m_callHistoryManager.getCallHistoryRealSize(), 20u); // the phone has 100 calls
    ASSERT_NE(phone->m_callHistoryManager.getCallHistoryByIndex(95), nullptr);
    ASSERT_NE(phone->m_callHistoryManager.getCallHistoryByIndex(96), nullptr);
    EXPECT_TRUE(phone->m_callHistoryManager.getCallHistoryByIndex(95)->getCallInfo().m_bComingCall);
    EXPECT_FALSE(phone->m_callHistoryManager.getCallHistoryByIndex(96)->getCallInfo().m_bComingCall);
    phone->m_smsManager.requestSMSs(0, 1);
    pump();
    ASSERT_NE(phone->m_smsManager.getSMSByIndex(1), nullptr);
    EXPECT_EQ(phone->m_smsManager.getSMSByIndex(1)->getSMSType(), 3u);

    // Calls: take the incoming one, dial a second, end both.
    CCallManager& calls = phone->m_callManager;
    calls.acceptCall(200);
    pump();
    ASSERT_NE(calls.getCallLineByID(200), nullptr);
    EXPECT_EQ(calls.getCallLineByID(200)->getCallInfo().m_eCallStatus, BTPHONE_CALL_STATUS_ACTIVE);
    calls.dail(L"5550100");
    pump();
    ASSERT_EQ(calls.getCallLineSize(), 2u);
    EXPECT_EQ(calls.getConferenceState(), CCallManager::CONFERENCE_SECOND_CALL);
    CDataCall* dialled = calls.getCallLineByPhoneNumber(L"5550100");
    ASSERT_NE(dialled, nullptr);
    EXPECT_EQ(dialled->getCallInfo().m_eCallStatus, BTPHONE_CALL_STATUS_ACTIVE);
    calls.endCall(dialled->getCallInfo().m_uiID);
    calls.endCall(200);
    pump();
    EXPECT_EQ(calls.getCallLineSize(), 0u);
    EXPECT_EQ(calls.getConferenceState(), CCallManager::CONFERENCE_NONE);

    // A message and a draft go to the phone.
    CDataSMSItem message;
    message.getSMSInfo().m_strPhoneNumber = L"5550100";
    message.getSMSInfo().m_strContent = L"On my way";
    phone->m_smsManager.sendSMS(&message);
    phone->m_smsManager.saveDraftSMS(&message);
    pump();

    phone->removeEventListener(&phoneEvents);
    host.shutDown();
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    for (const CLog::tagEntry& line : lines) {
        EXPECT_EQ(String(line.text).toUTF8().find("1234"), std::string::npos) << String(line.text).toUTF8();
    }
}

// A device file an earlier version left in the state folder: the logic does not read it, and the
// host's next save of the logic's data holds no device, neither the old one nor the service's.
TEST_F(BluetoothRoadTest, TheStateFolderHoldsNoPairedDevice)
{
    TavrelTest::MemoryScope scope;
    std::string file = m_out + "/state/" + CLogicBaseBTSetting::NAME.toUTF8() + ".xml";
    ASSERT_EQ(system(("mkdir -p '" + m_out + "/state'").c_str()), 0);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << "<Logic_BTSetting><PairedDevice address=\"10.9.9.9\" name=\"OLD_PHONE\" type=\"1\" "
           "connectable=\"false\"/></Logic_BTSetting>";
    CHost host;
    ASSERT_TRUE(host.startUp(m_settings));
    EXPECT_EQ(addresses(CLogicBaseBTSetting::getInstance(), true), "");
    pump();
    EXPECT_EQ(addresses(CLogicBaseBTSetting::getInstance(), true), "BT_OUT0:6 BT_OUT1:6 BT_OUT2:6");
    host.shutDown();
    std::ifstream saved(file, std::ios::binary);
    ASSERT_TRUE(saved.good()) << file;
    std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Logic_BTSetting"), std::string::npos) << text;
    EXPECT_EQ(text.find("PairedDevice"), std::string::npos) << text;
    EXPECT_EQ(text.find("OLD_PHONE"), std::string::npos) << text;
    EXPECT_EQ(text.find("BT_OUT"), std::string::npos) << text;
}

} // namespace
