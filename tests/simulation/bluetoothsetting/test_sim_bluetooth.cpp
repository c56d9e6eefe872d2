// The simulated Bluetooth phone and settings, reached through proxies the test owns: the call
// sequences, the generated pages, the test incoming call, the pairing code setting, the
// visibility countdown, the profile connections, and a host without a phone proxy.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <string>
#include <vector>

#include "features/connect/bluetoothphone/CAbstSvcBaseBTPhone.h"
#include "features/connect/bluetoothsetting/CAbstSvcBaseBTSetting.h"
#include "platform/framework/config/CLogicParser.h"
#include "tests/support/MimseyFixture.h"

namespace {

using namespace Tavrel;

// Each answer as "id text".
struct Answers : IEventListener {
    void onDispatchEvent(Object*, unsigned int id, Object* data) override
    {
        std::string text;
        if (CData_Sig_callStatus* r = dynamic_cast<CData_Sig_callStatus*>(data)) {
            text = std::to_string(r->m_info.m_uiID) + "/" + r->m_info.m_strPhoneNumber.toUTF8() + "/" +
                   r->m_info.m_strContactName.toUTF8() + "/" + std::to_string(static_cast<int>(r->m_info.m_eCallStatus));
        } else if (CData_Rsp_requestCallHistory* h = dynamic_cast<CData_Rsp_requestCallHistory*>(data)) {
            text = std::to_string(h->m_uiStart) + "+" + std::to_string(h->m_aryRows.getCount());
            if (h->m_aryRows.getCount() > 0) {
                text += h->m_aryRows.getItem(0)->m_bComingCall ? " in" : " out";
            }
        } else if (CData_Rsp_page<CData_ContactInfo>* c = dynamic_cast<CData_Rsp_page<CData_ContactInfo>*>(data)) {
            text = std::to_string(c->m_uiStart) + "+" + std::to_string(c->m_aryRows.getCount());
            for (unsigned int i = 0; i < c->m_aryRows.getCount(); ++i) {
                text += " " + std::to_string(c->m_aryRows.getItem(i)->m_uiContactID);
            }
        } else if (CData_Rsp_requestSMS* s = dynamic_cast<CData_Rsp_requestSMS*>(data)) {
            text = std::to_string(s->m_uiStart) + "+" + std::to_string(s->m_aryRows.getCount());
            if (s->m_aryRows.getCount() > 0) {
                text += " " + std::to_string(s->m_aryRows.getItem(0)->m_uiSMSType) + "/" +
                        std::to_string(s->m_aryRows.getItem(0)->m_uiStatus);
            }
        } else if (CData_BTPhoneCount* n = dynamic_cast<CData_BTPhoneCount*>(data)) {
            text = std::to_string(n->m_uiCount);
        } else if (CData_SIG_conferenceCall* f = dynamic_cast<CData_SIG_conferenceCall*>(data)) {
            text = std::to_string(f->m_uiParties);
        } else if (CData_Sig_pairStatus* p = dynamic_cast<CData_Sig_pairStatus*>(data)) {
            text = p->m_strAddress.toUTF8() + "/" + p->m_strPairingCode.toUTF8() + "/" + std::to_string(p->m_uiPairStatus);
        } else if (CData_Sig_connectProfileStatus* ps = dynamic_cast<CData_Sig_connectProfileStatus*>(data)) {
            text = std::to_string(static_cast<int>(ps->m_eProfile)) + ":" + std::to_string(ps->m_uiStatus);
        } else if (CData_Sig_updateBTHuDeviceInfo* hu = dynamic_cast<CData_Sig_updateBTHuDeviceInfo*>(data)) {
            text = std::to_string(hu->m_info.m_iDeviceState) + "/" + std::to_string(hu->m_info.m_uiVisibleTime) + "/" +
                   std::to_string(hu->m_info.m_aryProfiles.getCount());
        }
        got.push_back(std::to_string(id) + (text.empty() ? "" : " " + text));
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(got);
        return out;
    }
    std::vector<std::string> got;
};

class SimBluetoothTest : public TavrelTest::MimseyFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MimseyFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(createAdaptor());
    }
    void TearDown() override
    {
        deleteAdaptor();
        if (m_pPhoneProxy != nullptr) {
            m_pPhoneProxy->removeEventListener(&m_phone);
        }
        delete m_pPhoneProxy;
        m_pSettingProxy->removeEventListener(&m_setting);
        delete m_pSettingProxy;
        CLogicParser::getInstance()->clearUserItems();
        MimseyFixture::TearDown();
    }
    void start(bool withPhone)
    {
        m_pSettingProxy = new CAbstSvcBaseBTSetting();
        m_pSettingProxy->addEventListener(&m_setting);
        if (withPhone) {
            m_pPhoneProxy = new CAbstSvcBaseBTPhone();
            m_pPhoneProxy->addEventListener(&m_phone);
        }
        ASSERT_NO_FATAL_FAILURE(startAdaptor());
        pump();
    }
    ISvcBaseBTPhone* phone() { return m_pPhoneProxy->getImpService(); }
    ISvcBaseBTSetting* setting() { return m_pSettingProxy->getImpService(); }
    void* symbol(const char* name) { return dlsym(m_pHandle, name); }

    CAbstSvcBaseBTPhone* m_pPhoneProxy = nullptr;
    CAbstSvcBaseBTSetting* m_pSettingProxy = nullptr;
    Answers m_phone;
    Answers m_setting;
};

TEST_F(SimBluetoothTest, CallSequences)
{
    start(true);
    unsigned long long before = CTime::getClockMs();
    EXPECT_EQ(phone()->dail(L"5550100", 41), 41u);
    EXPECT_GE(CTime::getClockMs() - before, 2000u);
    pump();
    EXPECT_EQ(m_phone.take(), (std::vector<std::string>{"1002 100/5550100/My Friend/2", "1002 100/5550100/My Friend/4",
                                                        "1002 100/5550100/My Friend/5", "1002 100/5550100/My Friend/7"}));
    phone()->acceptCall(7, 1);
    phone()->rejectCall(7, 1);
    phone()->holdOnCall(7, 1);
    phone()->resumeCall(7, 1);
    phone()->endCall(7, 1);
    pump();
    EXPECT_EQ(m_phone.take(), (std::vector<std::string>{"1002 7///7", "1002 7///9", "1002 7///8", "1002 7///7",
                                                        "1002 7///9"}));
    EXPECT_EQ(phone()->sendRquestCode(7, L'1', 5), 0u);
    EXPECT_EQ(phone()->reqeustStartConferenceCall(5), 0u);
    EXPECT_EQ(phone()->sendSMS(NULL, 5), 0u);
    EXPECT_EQ(phone()->saveDraftSMS(NULL, 5), 0u);
    EXPECT_EQ(phone()->mergeToConferenceCall(5), 5u);
    EXPECT_EQ(phone()->requestFavoriteCount(5), 5u);
    pump();
    EXPECT_TRUE(m_phone.take().empty());
}

TEST_F(SimBluetoothTest, GeneratedPages)
{
    start(true);
    struct tagCase {
        std::function<void()> ask;
        std::string answer;
    };
    ISvcBaseBTPhone* p = phone();
    const tagCase cases[] = {
        {[p] { p->requestCallHistory(95, 20, 0); }, "22 95+5 in"},
        {[p] { p->requestCallHistory(100, 5, 0); }, "22 100+0"},
        {[p] { p->requestCallHistory(0, 0, 0); }, "22 0+0"},
        {[p] { p->requestCallHistory(90, 0xFFFFFFFFu, 0); }, "22 90+10 in"},
        {[p] { p->requestContact(998, 20, 0); }, "32 998+2 998 998"},
        {[p] { p->requestSearchedContactResult(0, 1, 0); }, "34 0+1 0"},
        {[p] { p->requestFavorite(999, 3, 0); }, "42 999+1 999"},
        {[p] { p->requestSMS(9999, 5, 0); }, "52 9999+1 3/0"},
        {[p] { p->requestSMS(10, 1, 0); }, "52 10+1 2/1"},
        {[p] { p->requestCallHistoryCount(0); }, "21 100"},
        {[p] { p->requestContactCount(0); }, "31 1000"},
        {[p] { p->searchContact(L"anything", 0); }, "33 1000"},
        {[p] { p->requestSMSCount(0); }, "51 10000"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.answer);
        c.ask();
        pump();
        EXPECT_EQ(m_phone.take(), std::vector<std::string>{c.answer});
    }
}

TEST_F(SimBluetoothTest, TheTestIncomingCallRestartsItsCountdown)
{
    start(true);
    void (*startIncoming)(void*) =
        reinterpret_cast<void (*)(void*)>(symbol("_ZN6Tavrel14CImpSvcBTPhone26startTestFirstIncomingCallEv"));
    ASSERT_NE(startIncoming, nullptr);
    // The service's interface is its first base: the same address as the service itself.
    void* service = static_cast<void*>(phone());
    startIncoming(service);
    queue()->advance(10000);
    startIncoming(service);
    queue()->advance(14000);
    EXPECT_TRUE(m_phone.take().empty());
    queue()->advance(1000);
    EXPECT_EQ(m_phone.take(), std::vector<std::string>{"1002 200/15500005678/My Friend/6"});
    queue()->advance(60000);
    EXPECT_TRUE(m_phone.take().empty());
}

TEST_F(SimBluetoothTest, PairingCodeIsASetting)
{
    ASSERT_TRUE(CLogicParser::getInstance()->loadUserItemsFromText(L"[MIMSEY_BT]\npairing_code=9876\n"));
    start(true);
    m_setting.take();
    setting()->startPair(L"10.0.0.3", BT_DEVICE_TYPE_PHONE, 0);
    setting()->acceptPair(L"10.0.0.3", L"1234", 0);
    setting()->rejectPair(L"10.0.0.3", L"1234", 0);
    pump();
    EXPECT_EQ(m_setting.take(), std::vector<std::string>{"1020 10.0.0.3/9876/3"});
    setting()->acceptPair(L"10.0.0.3", L"9876", 0);
    pump();
    // Then the phone's state every 2 s (signal 1002).
    std::vector<std::string> got = m_setting.take();
    ASSERT_GE(got.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 8),
              (std::vector<std::string>{"1020 10.0.0.3/9876/6", "1021 0:4", "1021 0:0", "1021 1:6", "1021 2:6",
                                        "1021 3:6", "1021 4:6", "1002"}));
    std::vector<std::string> onPhone = m_phone.take();
    ASSERT_GE(onPhone.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(onPhone.begin(), onPhone.begin() + 7),
              (std::vector<std::string>{"1020", "1010", "1022 1000", "1012 1000", "1032 1000", "1003 2", "1003 0"}));
}

TEST_F(SimBluetoothTest, HeadUnitVisibilityAndProfiles)
{
    start(true);
    EXPECT_EQ(m_setting.take(), std::vector<std::string>{"4294967294"});
    setting()->getHuDeviceInfo(0);
    pump();
    EXPECT_EQ(m_setting.take(), std::vector<std::string>{"1001 1/0/5"});
    CData_BTDeviceInfo info;
    EXPECT_EQ(setting()->setHuDeviceInfo(&info, 3), 0u);
    pump();
    EXPECT_TRUE(m_setting.take().empty());
    info.m_bVisibility = true;
    setting()->setHuDeviceInfo(&info, 3);
    queue()->advance(180000);
    std::vector<std::string> got = m_setting.take();
    ASSERT_EQ(got.size(), 181u);
    EXPECT_EQ(got[0], "1020 10.0.2.1/1234/3");
    EXPECT_EQ(got[1], "1001 1/179/5");
    EXPECT_EQ(got[180], "1001 1/0/5");

    Array<CData_Profile> none;
    setting()->disConnect(L"10.0.1.1", none, 0);
    setting()->disConnectProfile(L"10.0.1.1", BT_PROFILE_MESSAGE, 0);
    setting()->disConnectProfile(L"10.0.1.1", BT_PROFILE_HANDSFREE, 0);
    pump();
    EXPECT_EQ(m_setting.take(), (std::vector<std::string>{"1020 10.0.1.1/1234/0", "1021 5:5", "1021 5:6", "1021 2:0"}));
}

TEST_F(SimBluetoothTest, WithoutAPhoneProxyThePhoneIsLeftAlone)
{
    start(false);
    setting()->connectProfile(L"10.0.1.1", BT_PROFILE_PHONE, 0);
    setting()->connectProfile(L"10.0.1.1", BT_PROFILE_MESSAGE, 0);
    pump();
    std::vector<std::string> got = m_setting.take();
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 3),
              (std::vector<std::string>{"4294967294", "1021 4:6", "1021 5:6"}));
    void** instance = static_cast<void**>(symbol("_ZN6Tavrel14CImpSvcBTPhone11s_pInstanceE"));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(*instance, nullptr);
}

} // namespace
