// The simulated telematics box and telematics services behind their proxies: the ids their
// answers come under, the sample data, and the SMS inbox that the calls change.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "features/connect/tbox/CAbstSvcBaseTBox.h"
#include "features/connect/telematics/CAbstSvcBaseTBoxService.h"
#include "tests/simulation/vr/PluginFixture.h"

namespace {

using namespace Tavrel;

// Ids heard on a proxy, with a reading of each record taken while it is delivered (by id).
struct Heard : IEventListener {
    // Adds one entry to each of the three vectors per event, so index i in ids, records and texts
    // is the same event. The text stays empty when no reader is set for the id or when the event
    // carries no record. With the reader for id 60, a count of 20 is kept as "20".
    void onDispatchEvent(Object*, unsigned int id, Object* data) override
    {
        ids.push_back(id);
        records.push_back(data);
        auto reader = readers.find(id);
        texts.push_back(reader != readers.end() && data != NULL ? reader->second(data) : std::string());
    }
    std::vector<unsigned int> ids;
    // Pointers kept for comparing identity. Their contents are read during delivery, through the
    // readers, and not from here afterwards.
    std::vector<Object*> records;
    std::vector<std::string> texts;
    std::map<unsigned int, std::function<std::string(Object*)>> readers;
    // Leaves the readers in place, so those set in SetUp go on working for the next part of a
    // test.
    void clear()
    {
        ids.clear();
        records.clear();
        texts.clear();
    }
};

// Writes the id, an "r" when the read status is 1, and a space: messages 3, 4 and 5 with 5 read
// become "3 4 5r ". The trailing space stays, so expected strings must end with one too, and an
// empty list gives "".
std::string smsIds(const Array<CData_TBoxSMSInfo>& list)
{
    std::string out;
    for (unsigned int i = 0; i < list.getCount(); ++i) {
        out += std::to_string(list.getItem(i)->m_iID) + (list.getItem(i)->m_eReadStatus == 1 ? "r" : "") + " ";
    }
    return out;
}

class SimTelematicsTest : public TavrelTest::PluginFixture {
protected:
    // The listeners are attached before the adaptor is initialised, so nothing sent from then on
    // is missed. The implementations are asserted here because the tests call through them without
    // checking for null.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PluginFixture::SetUp());
        m_pBox = new CAbstSvcBaseTBox();
        m_pProxy = new CAbstSvcBaseTBoxService();
        m_pBox->addEventListener(&m_box);
        m_pProxy->addEventListener(&m_heard);
        ASSERT_TRUE(m_pAdaptor->initialize());
        ASSERT_NE(m_pBox->getImpService(), nullptr);
        ASSERT_NE(m_pProxy->getImpService(), nullptr);
        m_heard.readers[60] = [](Object* r) { return std::to_string(static_cast<CData_Rsp_getSMSCount*>(r)->m_uiCount); };
        m_heard.readers[61] = [](Object* r) { return smsIds(static_cast<CData_Rsp_getSMSList*>(r)->m_arySMS); };
        // Uses the same format as the reader for 61, so a pushed list and a requested list can be
        // compared with the same expected string.
        m_heard.readers[1050] = [](Object* r) { return smsIds(static_cast<CData_Sig_SMSListUpdate*>(r)->m_arySMS); };
        m_heard.readers[62] = [](Object* r) {
            CData_Rsp_deleteSMSItem* d = static_cast<CData_Rsp_deleteSMSItem*>(r);
            return std::to_string(d->m_iValue) + (d->m_bResult ? " true" : " false");
        };
    }
    // Runs in the reverse order of SetUp: adaptor, proxies, base fixture. The two recorders are
    // members, so they outlive the proxies that were given their addresses.
    void TearDown() override
    {
        deleteAdaptor();
        delete m_pProxy;
        delete m_pBox;
        PluginFixture::TearDown();
    }
    ISvcBaseTBoxService* svc() { return m_pProxy->getImpService(); }
    // Delivers what is queued before it reads, so m_heard.texts has to be looked at after this
    // call, not before. The ids are copied but not cleared; without m_heard.clear() the next call
    // returns the earlier ones as well.
    std::vector<unsigned int> heard()
    {
        pump();
        std::vector<unsigned int> out = m_heard.ids;
        return out;
    }

    CAbstSvcBaseTBox* m_pBox = nullptr;
    CAbstSvcBaseTBoxService* m_pProxy = nullptr;
    Heard m_box;
    Heard m_heard;
};

TEST_F(SimTelematicsTest, TheBoxAnswersEveryQueryWithItsFixedValuesUnderTheLogicsIds)
{
    // The status readers give "-" for a false flag, so a mismatch in the list of texts shows which
    // status was wrong.
    m_box.readers[0] = [](Object* r) { return std::string(static_cast<CData_Rsp_getTBoxConnectStatus*>(r)->m_bConnected ? "connected" : "-"); };
    m_box.readers[1004] = [](Object* r) { return std::string(static_cast<CData_Sig_TBoxEnableStatus*>(r)->m_bEnabled ? "enabled" : "-"); };
    m_box.readers[1005] = [](Object* r) { return std::string(static_cast<CData_Sig_TBoxLoginStatus*>(r)->m_bLoggedIn ? "logged in" : "-"); };
    m_box.readers[1006] = [](Object* r) { return std::string(static_cast<CData_Sig_TBoxConfigStatus*>(r)->m_bConfigured ? "configured" : "-"); };
    m_box.readers[1] = [](Object* r) {
        CData_TBoxVersionInfo& v = static_cast<CData_Rsp_getTBoxVersionInfo*>(r)->m_info;
        // The serial number goes in by its length, 10 in the expected text, and so does the SIM
        // number below, with 11.
        return v.m_strMPUVersion.toUTF8() + "|" + v.m_strMCUVersion.toUTF8() + "|" + v.m_strHWVersion.toUTF8() + "|" +
               v.m_strProtocolVersion.toUTF8() + "|" + std::to_string(v.m_strSerialNumber.length());
    };
    m_box.readers[2] = [](Object* r) {
        CData_TBoxSIMStatus& s = static_cast<CData_Rsp_getSIMStatus*>(r)->m_status;
        return std::to_string(s.m_uiSIMStatus) + "|" + std::to_string(s.m_strSIMNumber.length());
    };
    m_box.readers[7] = [](Object* r) {
        CData_TBoxTrafficSummary& t = static_cast<CData_Rsp_getTrafficDataSummary*>(r)->m_summary;
        return std::to_string(t.m_uiCounter1) + "," + std::to_string(t.m_uiCounter2);
    };
    ISvcBaseTBox* box = m_pBox->getImpService();
    // The call returns the number passed as its last argument and sends no event: the first id
    // heard, 1004, belongs to the query on the next line. That query still reports "enabled", so
    // the false given here changes nothing.
    EXPECT_EQ(box->setTBoxEnableStatus(false, 5), 5u);
    box->getTBoxEnableStatus(6);
    box->getTBoxConnectStatus(7);
    box->getTBoxLoginStatus(8);
    box->getTBoxConfigStatus(9);
    box->getTBoxVersionInfo(10);
    box->getTBoxVersionInfo(11);
    box->getSIMStatus(12);
    box->getTrafficDataSummary(13);
    pump();
    // The answers arrive in the order of the calls. The connect status comes under 0, while the
    // enable, login and config statuses come under 1004 to 1006; the version is asked for twice
    // and so appears twice.
    EXPECT_EQ(m_box.ids, (std::vector<unsigned int>{1004, 0, 1005, 1006, 1, 1, 2, 7}));
    EXPECT_EQ(m_box.texts, (std::vector<std::string>{"enabled", "connected", "logged in", "configured",
                                                     "MPU Version 01|MCU Version 0.0.1|HW_V1.0|CommuProtl_V1.0|10",
                                                     "MPU Version 01|MCU Version 0.0.1|HW_V1.0|CommuProtl_V1.0|10",
                                                     "1|11", "2,2"}));
    // Entries 4 and 5 are the two version answers. Their texts are equal but the records differ,
    // so an answer gets its own object instead of sharing one.
    EXPECT_NE(m_box.records[4], m_box.records[5]);
}

TEST_F(SimTelematicsTest, TheInboxCountsDeletesMarksAndClears)
{
    // The inbox starts with 20 messages, ids 2 to 21, which the rest of the test counts down from.
    svc()->getSMSListCount(1);
    EXPECT_EQ(heard(), std::vector<unsigned int>{60});
    EXPECT_EQ(m_heard.texts.back(), "20");
    m_heard.clear();

    svc()->deleteSMS(2, 2);
    // There is no message 99. The call is still answered with "0 true" and followed by a list
    // update, and that list is the same as the one before it.
    svc()->deleteSMS(99, 3);
    svc()->setSMSRead(5, 4);
    svc()->getSMSList(5);
    svc()->getSMSListCount(6);
    // A delete brings two events, its answer 62 and the list update 1050. setSMSRead brings none;
    // its effect shows in the list requested after it. The last two ids answer getSMSList and
    // getSMSListCount.
    EXPECT_EQ(heard(), (std::vector<unsigned int>{62, 1050, 62, 1050, 61, 60}));
    std::string rest;
    // Ids 3 to 21 are the 19 messages left once 2 is deleted, in the format of smsIds().
    for (int id = 3; id <= 21; ++id) {
        rest += std::to_string(id) + " ";
    }
    EXPECT_EQ(m_heard.texts[0], "0 true");
    EXPECT_EQ(m_heard.texts[1], rest);
    EXPECT_EQ(m_heard.texts[2], "0 true");
    EXPECT_EQ(m_heard.texts[3], rest);
    // The first six characters of rest, "3 4 5 ", are replaced by "3 4 5r ". The update heard just
    // before, sent ahead of the marking, still shows 5 as unread.
    EXPECT_EQ(m_heard.texts[4], "3 4 5r " + rest.substr(std::string("3 4 5 ").size()));
    EXPECT_EQ(m_heard.texts[5], "19");
    m_heard.clear();

    // Clearing sends no event of its own, unlike a delete; it shows in the count of 0 and the
    // empty list that follow.
    svc()->clearSMSList(7);
    svc()->getSMSListCount(8);
    svc()->getSMSList(9);
    EXPECT_EQ(heard(), (std::vector<unsigned int>{60, 61}));
    EXPECT_EQ(m_heard.texts[0], "0");
    EXPECT_EQ(m_heard.texts[1], "");
}

TEST_F(SimTelematicsTest, AccountAnswersComeUnderTheIdsTheLogicHears)
{
    String first(L"user"), second(L"secret");
    // One login brings two events. The numbers passed last in these calls play no part in the ids
    // heard.
    svc()->login(first, second, 1);
    EXPECT_EQ(heard(), (std::vector<unsigned int>{1001, 1002}));
    m_heard.clear();
    svc()->getRemoteServiceActiveStatus(2);
    svc()->getUserQRInfo(3);
    svc()->getIsLogined(4);
    svc()->logout(5);
    // Four calls, three events in all, so the ids cannot be matched to the calls by position.
    EXPECT_EQ(heard(), (std::vector<unsigned int>{1005, 1000, 0}));
}

TEST_F(SimTelematicsTest, NewsPagesAndWeatherFollowTheSampleRules)
{
    m_heard.readers[50] = [](Object* r) {
        CData_Rsp_requestNewsList* n = static_cast<CData_Rsp_requestNewsList*>(r);
        std::string out = std::to_string(n->m_uiNewsType) + "/" + std::to_string(n->m_uiStartIndex) +
                          (n->m_bMore ? "+" : "-") + std::to_string(n->m_aryItem.getCount());
        // Items 0 and 14 are the first and last of a page of 15, so this reader fits full pages; a
        // shorter page has no item 14.
        out += " " + n->m_aryItem.getItem(0)->m_strNewsID.toUTF8() + " " + n->m_aryItem.getItem(14)->m_strNewsID.toUTF8();
        return out + " " + n->m_aryItem.getItem(0)->m_strTitle.toUTF8() + " " + n->m_aryItem.getItem(14)->m_strTitle.toUTF8();
    };
    m_heard.readers[31] = [](Object* r) {
        CData_WeatherInfo& w = static_cast<CData_Rsp_refreshWeatherInfo*>(r)->m_info;
        // Takes the fourth entry of the first forecast, so that forecast needs at least four. Its
        // three values are written without separators: "434" stands for 4, 3 and 4.
        const CData_WeatherForecastInfo* e = w.m_forecast1.m_aryForecast.getItem(3);
        return w.m_strCityCode.toUTF8() + " " + std::to_string(w.m_forecast1.m_aryForecast.getCount()) + " " +
               std::to_string(w.m_forecast2.m_aryForecast.getCount()) + " " + std::to_string(e->m_iValue1) +
               std::to_string(e->m_iValue2) + std::to_string(e->m_iValue3);
    };
    m_heard.readers[51] = [](Object* r) {
        CData_NewsDetail& d = static_cast<CData_Rsp_requestNewsDetail*>(r)->m_detail;
        return d.m_strTitle.toUTF8() + "|" + d.m_strBody.toUTF8();
    };
    svc()->requestNewsList(2, 10, 1);
    svc()->refreshWeatherInfo(L"101020100", 2);
    svc()->requestNewsDetail(L"3010", 3);
    EXPECT_EQ(heard(), (std::vector<unsigned int>{50, 31, 51}));
    // For type 2 from index 10 the page has 15 items with more to follow. The last index is 10 +
    // 14 = 24, and both the ids, 3010 to 3024, and the titles follow the index.
    EXPECT_EQ(m_heard.texts[0], "2/10+15 3010 3024 News Item10 News Item24");
    // The answer carries the sample's own city code, not the 101020100 that was asked for. The two
    // forecasts have 8 and 5 entries.
    EXPECT_EQ(m_heard.texts[1], "101010100 8 5 434");
    // Title and body are built from the id that was passed in.
    EXPECT_EQ(m_heard.texts[2], "News detail3010|News detail body3010");
}

} // namespace
