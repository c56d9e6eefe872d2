// The simulated Bluetooth phone and settings, reached through proxies the test owns: the call
// sequences, the generated pages, the test incoming call, the pairing code setting, the
// visibility countdown, the profile connections, and a host without a phone proxy.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "features/connect/bluetoothphone/CAbstSvcBaseBTPhone.h"
#include "features/connect/bluetoothsetting/CAbstSvcBaseBTSetting.h"
#include "platform/framework/base/Math.h"
#include "platform/framework/config/CLogicParser.h"
#include "platform/framework/thread/CTimer.h"
#include "tests/support/MimseyFixture.h"

namespace {

using namespace Tavrel;

// A time as "seconds.milliseconds" since 1970.
std::string stamp(const CTime& t)
{
    // The milliseconds are not padded, so 250 ms reads ".250" and a whole second reads ".0". The
    // text serves comparison for equality only; it would not sort as a time.
    return std::to_string(t.getTotalSeconds()) + "." + std::to_string(t.getMillisecond());
}

// Whether a count arrived in the record its id names: answers 21, 31, 33 and 51 and the
// sync-complete signals 1012, 1022, 1032 and 1042.
bool isCountRecordOf(unsigned int id, Object* data)
{
    // The count records share the base CData_BTPhoneCount, which is all the listener needs to read
    // the number. This looks at the derived type as well, so that a right number sent in the wrong
    // record still shows up as a difference. Null data fails the cast and gives false.
    switch (id) {
    case 21: return dynamic_cast<CData_Rsp_requestCallHistoryCount*>(data) != nullptr;
    case 31: return dynamic_cast<CData_Rsp_requestContactCount*>(data) != nullptr;
    case 33: return dynamic_cast<CData_Rsp_searchContact*>(data) != nullptr;
    case 51: return dynamic_cast<CData_Rsp_requestSMSCount*>(data) != nullptr;
    case 1012: return dynamic_cast<CData_SIG_callHistorySyncComplete*>(data) != nullptr;
    case 1022: return dynamic_cast<CData_SIG_phoneBookSyncComplete*>(data) != nullptr;
    case 1032: return dynamic_cast<CData_SIG_favoriteSyncComplete*>(data) != nullptr;
    case 1042: return dynamic_cast<CData_SIG_SMSSyncComplete*>(data) != nullptr;
    default: return false;
    }
}

// Each answer as "id text" (a count in a record of another id's kind says so). A page reads "id start+rows", then the indices of its rows from their
// sample names ("rows:a-b" when they run on from start and each number matches its name), and for
// pages of up to 20 rows the per-row flags: incoming calls, contact ids, message types and statuses.
struct Answers : IEventListener {
    // The index in a sample text ("Sampleton12", "155000000012"), -1 for another text.
    static long long indexOf(const String& text, const char* prefix)
    {
        std::string s = text.toUTF8();
        size_t n = strlen(prefix);
        // A text that is only the prefix is turned away here too, because std::stoll throws on an
        // empty remainder. What follows the prefix must begin with a number; leading zeros are
        // fine, so "155000000025" after the prefix "1550000000" gives 25.
        if (s.size() <= n || s.compare(0, n, prefix) != 0) {
            return -1;
        }
        return std::stoll(s.substr(n));
    }
    static std::string rows(unsigned int start, const std::vector<String>& names, const std::vector<String>& numbers)
    {
        // An empty page adds nothing, which also keeps the range below from computing start + 0 -
        // 1.
        if (names.empty()) {
            return "";
        }
        // Both the name and the number of row k must give start + k. For start 95 and five rows
        // the names must run Sampleton95 to Sampleton99 with matching numbers, and the result is "
        // rows:95-99". One mismatch switches the whole result to the list of name/number pairs, so
        // a failing test prints what really arrived. The two vectors must be equally long.
        bool run = true;
        std::string all;
        for (size_t k = 0; k < names.size(); ++k) {
            long long i = indexOf(names[k], "Sampleton");
            run = run && i == static_cast<long long>(start) + static_cast<long long>(k) &&
                  indexOf(numbers[k], "1550000000") == i;
            all += (k == 0 ? "" : ",") + names[k].toUTF8() + "/" + numbers[k].toUTF8();
        }
        return " rows:" + (run ? std::to_string(start) + "-" + std::to_string(start + names.size() - 1) : all);
    }
    void onDispatchEvent(Object*, unsigned int id, Object* data) override
    {
        // The record's dynamic type picks the format, not the id. Null data, or a record of a type
        // not listed, passes through all the casts and leaves the text empty, so the entry is the
        // bare id, as with "1020" or "4294967294".
        std::string text;
        if (CData_Sig_callStatus* r = dynamic_cast<CData_Sig_callStatus*>(data)) {
            // Fields that are empty leave their slashes standing: call 7 without number or name in
            // status 9 reads "7///9".
            text = std::to_string(r->m_info.m_uiID) + "/" + r->m_info.m_strPhoneNumber.toUTF8() + "/" +
                   r->m_info.m_strContactName.toUTF8() + "/" + std::to_string(static_cast<int>(r->m_info.m_eCallStatus));
        } else if (CData_Rsp_requestCallHistory* h = dynamic_cast<CData_Rsp_requestCallHistory*>(data)) {
            unsigned int n = h->m_aryRows.getCount();
            text = std::to_string(h->m_uiStart) + "+" + std::to_string(n);
            std::vector<String> names, numbers;
            std::string in;
            // Only the latest page is kept, so a test that wants these rows must read them before
            // it asks for another page of the same kind.
            calls.clear();
            for (unsigned int i = 0; i < n; ++i) {
                const CData_CallInfo& c = *h->m_aryRows.getItem(i);
                names.push_back(c.m_strContactName);
                numbers.push_back(c.m_strPhoneNumber);
                in += c.m_bComingCall ? "1" : "0";
                calls.push_back(std::to_string(c.m_uiID) + "|" + c.m_strDeviceAddress.toUTF8() + "|" +
                                std::to_string(c.m_uiTimes) + "|" + stamp(c.m_dialStartTime) + "|" +
                                stamp(c.m_incommingCallTime) + "|" + stamp(c.m_callActiveTime) + "|" +
                                stamp(c.m_callEndTime) + "|" + std::to_string(c.m_uiWord1) + "|" +
                                std::to_string(static_cast<int>(c.m_eCallStatus)) + "|" + std::to_string(c.m_uiWord2));
            }
            // The flags are left out for longer pages to keep the expected texts readable; a page
            // of 100 calls reads just "22 0+100 rows:0-99".
            text += rows(h->m_uiStart, names, numbers) + (n > 0 && n <= 20 ? " in:" + in : "");
        } else if (CData_Rsp_page<CData_ContactInfo>* c = dynamic_cast<CData_Rsp_page<CData_ContactInfo>*>(data)) {
            // Matching on the page template rather than on one answer type lets contacts (32),
            // search results (34) and favorites (42) share this branch. The id in front of the
            // text tells them apart.
            unsigned int n = c->m_aryRows.getCount();
            text = std::to_string(c->m_uiStart) + "+" + std::to_string(n);
            std::vector<String> names, numbers;
            std::vector<unsigned int> ids; // distinct, in order
            contacts.clear();
            for (unsigned int i = 0; i < n; ++i) {
                const CData_ContactInfo& contact = *c->m_aryRows.getItem(i);
                names.push_back(contact.m_strName);
                // A contact counts as well formed only with exactly one phone number whose type
                // repeats the contact's name. In other cases an empty number goes into the list,
                // which cannot match the index, so rows() falls back to printing the whole page.
                const CData_PhoneNumber* number =
                    contact.m_aryPhoneNumbers.getCount() == 1 ? contact.m_aryPhoneNumbers.getItem(0) : NULL;
                numbers.push_back(number != NULL && number->m_strType == contact.m_strName ? number->m_strNumber : String());
                // Repeated contact ids are folded into one. A page whose rows all carry the page's
                // start therefore reads "id:980", while a page with differing ids would list them
                // with commas.
                if (std::find(ids.begin(), ids.end(), contact.m_uiContactID) == ids.end()) {
                    ids.push_back(contact.m_uiContactID);
                }
                // The field count comes first so that an additional field is noticed even though
                // only five keys are looked up. A key that is absent reads "-", which keeps it
                // distinct from a key with an empty value.
                std::string fields = std::to_string(contact.m_mapFields.getCount());
                for (const wchar_t* key : {L"gongshi", L"zhiwei", L"address", L"birthday", L"other"}) {
                    String* value = contact.m_mapFields.getValueByKey(key);
                    fields += "|" + (value != NULL ? value->toUTF8() : std::string("-"));
                }
                contacts.push_back(fields + "|" + contact.m_strIndexKey.toUTF8());
            }
            std::string idText;
            for (unsigned int contactId : ids) {
                idText += (idText.empty() ? "" : ",") + std::to_string(contactId);
            }
            text += rows(c->m_uiStart, names, numbers) + (n > 0 && n <= 20 ? " id:" + idText : "");
        } else if (CData_Rsp_requestSMS* sms = dynamic_cast<CData_Rsp_requestSMS*>(data)) {
            unsigned int n = sms->m_aryRows.getCount();
            text = std::to_string(sms->m_uiStart) + "+" + std::to_string(n);
            std::vector<String> names, numbers;
            std::string types, statuses;
            messages.clear();
            for (unsigned int i = 0; i < n; ++i) {
                const CData_SMSInfo& m = *sms->m_aryRows.getItem(i);
                names.push_back(m.m_strContent);
                numbers.push_back(m.m_strPhoneNumber);
                // One digit per row for type and for status, so a character's position is the
                // row's offset in the page: "type:23 status:10" means type 2, status 1, then type
                // 3, status 0.
                types += std::to_string(m.m_uiSMSType);
                statuses += std::to_string(m.m_uiStatus);
                // The last field joins four texts without separators. An entry that ends in "|"
                // therefore shows that all four are empty.
                messages.push_back(std::to_string(m.m_uiSendStatus) + "|" + stamp(m.m_sendTime) + "|" +
                                   stamp(m.m_receiveTime) + "|" + m.m_strOther.toUTF8() + m.m_strImageAddress.toUTF8() +
                                   m.m_strVoiceAddress.toUTF8() + m.m_strVideoAddress.toUTF8());
            }
            text += rows(sms->m_uiStart, names, numbers) + (n > 0 && n <= 20 ? " type:" + types + " status:" + statuses : "");
        } else if (CData_BTPhoneCount* n = dynamic_cast<CData_BTPhoneCount*>(data)) {
            // The suffix makes the comparison fail when the number is right but the record type
            // does not belong to the id.
            text = std::to_string(n->m_uiCount) + (isCountRecordOf(id, data) ? "" : " in another record");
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
        // Swapping hands over the entries and leaves the log empty, so the next take() reports
        // only what came afterwards. The row details in calls, contacts and messages stay, which
        // lets a test check the page's summary first and its fields after.
        std::vector<std::string> out;
        out.swap(got);
        return out;
    }
    std::vector<std::string> got;
    // The rows of the last page of each kind, "|"-separated fields.
    std::vector<std::string> calls;    // id|address|times|dial|incoming|active|end|word1|status|word2
    std::vector<std::string> contacts; // field count|the five fields|index key
    std::vector<std::string> messages; // send status|send time|receive time|other texts
};

// Drives the simulation plug-in's services directly and records what they send through two
// proxies. SetUp only creates the adaptor; a test calls start() itself, after any settings it
// needs are loaded, and chooses there whether a phone proxy exists. TearDown uses the setting
// proxy without a null check, so a test has to go through start().
class SimBluetoothTest : public TavrelTest::MimseyFixture {
protected:
    void SetUp() override
    {
        // A fatal assertion inside a called function returns from that function only. The wrapper
        // makes SetUp stop as well, so no adaptor is created on a fixture that failed to set up.
        ASSERT_NO_FATAL_FAILURE(MimseyFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(createAdaptor());
    }
    void TearDown() override
    {
        // The adaptor goes first, while the proxies its services report to still exist. The
        // listeners are members of the fixture and are detached before their proxies are deleted.
        deleteAdaptor();
        if (m_pPhoneProxy != nullptr) {
            m_pPhoneProxy->removeEventListener(&m_phone);
        }
        delete m_pPhoneProxy;
        m_pSettingProxy->removeEventListener(&m_setting);
        delete m_pSettingProxy;
        // The parser is a singleton that outlives the test; without this the pairing code loaded
        // by one test would carry over into the next.
        CLogicParser::getInstance()->clearUserItems();
        MimseyFixture::TearDown();
    }
    void start(bool withPhone)
    {
        // The proxies and their listeners must be in place before the adaptor starts. The signal
        // 4294967294 is sent during start-up, and a listener added later would miss it. The same
        // order decides whether the plug-in finds a phone proxy at all.
        m_pSettingProxy = new CAbstSvcBaseBTSetting();
        m_pSettingProxy->addEventListener(&m_setting);
        if (withPhone) {
            m_pPhoneProxy = new CAbstSvcBaseBTPhone();
            m_pPhoneProxy->addEventListener(&m_phone);
        }
        ASSERT_NO_FATAL_FAILURE(startAdaptor());
        pump();
    }
    // These hand out the plug-in's own implementation, so a test passes the request id itself
    // instead of having the proxy assign one. phone() may be used only after start(true), as the
    // proxy is null otherwise.
    ISvcBaseBTPhone* phone() { return m_pPhoneProxy->getImpService(); }
    ISvcBaseBTSetting* setting() { return m_pSettingProxy->getImpService(); }
    // Takes the mangled name, since the plug-in's C++ members are looked up in its symbol table.
    // The result is null when the name is not exported, so callers assert on it before use.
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
    // The call itself moves the manual clock through its waits, before any pump. That is why the
    // time is measured around it and the queued signals are read only afterwards.
    EXPECT_EQ(phone()->dail(L"5550100", 41), 41u);
    // Three waits that each end when the whole second turns: 2 to 3 s.
    EXPECT_GE(CTime::getClockMs() - before, 2000u);
    EXPECT_LE(CTime::getClockMs() - before, 3000u);
    pump();
    EXPECT_EQ(m_phone.take(), (std::vector<std::string>{"1002 100/5550100/My Friend/2", "1002 100/5550100/My Friend/4",
                                                        "1002 100/5550100/My Friend/5", "1002 100/5550100/My Friend/7"}));
    // The id 7 was never dialled: the service keeps no check on it and reports one status for each
    // request, with no number or name. Accept and resume give 7, hold gives 8, reject and end give
    // 9.
    phone()->acceptCall(7, 1);
    phone()->rejectCall(7, 1);
    phone()->holdOnCall(7, 1);
    phone()->resumeCall(7, 1);
    phone()->endCall(7, 1);
    pump();
    EXPECT_EQ(m_phone.take(), (std::vector<std::string>{"1002 7///7", "1002 7///9", "1002 7///8", "1002 7///7",
                                                        "1002 7///9"}));
    // None of these six sends anything to the listener. They differ in what they return: the first
    // four give 0, while the merge and the favorite count hand back the request id 5. The two
    // message calls take a null message here.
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
    // Pairs a request with the one answer it must cause. A page is cut to min(count, total -
    // start) rows and is empty from the total onwards, yet it repeats the start it was asked for.
    // The count 0xFFFFFFFF guards against wrapping: 90 + 4294967295 is 89 in 32 bits, so comparing
    // that sum with the total would go wrong, and the answer must still be the 10 rows 90 to 99.
    struct tagCase {
        std::function<void()> ask;
        std::string answer;
    };
    ISvcBaseBTPhone* p = phone();
    const tagCase cases[] = {
        // 100 calls; every fifth index incoming.
        {[p] { p->requestCallHistory(95, 20, 0); }, "22 95+5 rows:95-99 in:10000"},
        {[p] { p->requestCallHistory(0, 20, 0); }, "22 0+20 rows:0-19 in:10000100001000010000"},
        {[p] { p->requestCallHistory(80, 20, 0); }, "22 80+20 rows:80-99 in:10000100001000010000"},
        {[p] { p->requestCallHistory(81, 20, 0); }, "22 81+19 rows:81-99 in:0000100001000010000"},
        {[p] { p->requestCallHistory(99, 1, 0); }, "22 99+1 rows:99-99 in:0"},
        {[p] { p->requestCallHistory(99, 2, 0); }, "22 99+1 rows:99-99 in:0"},
        {[p] { p->requestCallHistory(0, 100, 0); }, "22 0+100 rows:0-99"},
        {[p] { p->requestCallHistory(0, 101, 0); }, "22 0+100 rows:0-99"},
        {[p] { p->requestCallHistory(100, 5, 0); }, "22 100+0"},
        {[p] { p->requestCallHistory(0, 0, 0); }, "22 0+0"},
        {[p] { p->requestCallHistory(90, 0xFFFFFFFFu, 0); }, "22 90+10 rows:90-99 in:1000010000"},
        {[p] { p->requestCallHistory(0xFFFFFFFFu, 1, 0); }, "22 4294967295+0"},
        // 1000 contacts, each with the page's start as its id.
        {[p] { p->requestContact(998, 20, 0); }, "32 998+2 rows:998-999 id:998"},
        {[p] { p->requestContact(980, 20, 0); }, "32 980+20 rows:980-999 id:980"},
        {[p] { p->requestContact(981, 20, 0); }, "32 981+19 rows:981-999 id:981"},
        {[p] { p->requestContact(999, 1, 0); }, "32 999+1 rows:999-999 id:999"},
        {[p] { p->requestContact(1000, 1, 0); }, "32 1000+0"},
        {[p] { p->requestContact(0, 1001, 0); }, "32 0+1000 rows:0-999"},
        {[p] { p->requestSearchedContactResult(0, 1, 0); }, "34 0+1 rows:0-0 id:0"},
        {[p] { p->requestSearchedContactResult(990, 20, 0); }, "34 990+10 rows:990-999 id:990"},
        {[p] { p->requestSearchedContactResult(1000, 20, 0); }, "34 1000+0"},
        {[p] { p->requestFavorite(999, 3, 0); }, "42 999+1 rows:999-999 id:999"},
        {[p] { p->requestFavorite(40, 2, 0); }, "42 40+2 rows:40-41 id:40"},
        {[p] { p->requestFavorite(1000, 5, 0); }, "42 1000+0"},
        // 10000 messages: type 3 and status 0 for odd indices, 2 and 1 for even ones.
        {[p] { p->requestSMS(9999, 5, 0); }, "52 9999+1 rows:9999-9999 type:3 status:0"},
        {[p] { p->requestSMS(10, 1, 0); }, "52 10+1 rows:10-10 type:2 status:1"},
        {[p] { p->requestSMS(9980, 20, 0); }, "52 9980+20 rows:9980-9999 type:23232323232323232323 status:10101010101010101010"},
        {[p] { p->requestSMS(9981, 20, 0); }, "52 9981+19 rows:9981-9999 type:3232323232323232323 status:0101010101010101010"},
        {[p] { p->requestSMS(10000, 1, 0); }, "52 10000+0"},
        {[p] { p->requestSMS(0, 0, 0); }, "52 0+0"},
        {[p] { p->requestSMS(9990, 0xFFFFFFFFu, 0); }, "52 9990+10 rows:9990-9999 type:2323232323 status:1010101010"},
        {[p] { p->requestCallHistoryCount(0); }, "21 100"},
        {[p] { p->requestContactCount(0); }, "31 1000"},
        {[p] { p->searchContact(L"anything", 0); }, "33 1000"},
        {[p] { p->requestSMSCount(0); }, "51 10000"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.answer);
        // The queue is drained after each request, so the log holds this case's answer alone and
        // an additional signal would fail the comparison.
        c.ask();
        pump();
        EXPECT_EQ(m_phone.take(), std::vector<std::string>{c.answer});
    }
}

// The rows beside their index: a call's times step from the time of the request (dial and
// incoming at it, active 1 to 30 s later, ended 31 to 1030 s later, in whole seconds), drawn in
// the order of its fields; a message is sent and received at it; a contact has its five fields.
TEST_F(SimBluetoothTest, GeneratedRowsTakeTheirTimesFromNow)
{
    start(true);
    // This is 77 hours and 7 seconds, 277207250 ms. The odd 250 ms make it visible which times
    // keep the fraction of the request and which are cut to whole seconds.
    queue()->advance(((3 * 24 + 5) * 3600 + 7) * 1000ull + 250); // not the clock's start, not a whole second
    m_phone.take();
    const CTime now = CTime::getCurrentTime();
    ASSERT_EQ(now.getMillisecond(), 250);
    ISvcBaseBTPhone* p = phone();
    for (unsigned int seed : {29u, 30u}) {
        SCOPED_TRACE(seed);
        // The service draws its values from the same generator, so seeding it again below replays
        // the same numbers. The second seed shows that the rows follow the draws and are not
        // fixed.
        Math::seed(seed);
        p->requestCallHistory(40, 3, 0);
        pump();
        ASSERT_EQ(m_phone.take(), std::vector<std::string>{"22 40+3 rows:40-42 in:100"});
        Math::seed(seed);
        std::vector<std::string> expected;
        // Four draws per row, in this order: times, active, end, word. Adding, dropping or
        // swapping a draw in the service shifts the values that follow, also in later rows, and
        // this loop has to change with it.
        for (int k = 0; k < 3; ++k) {
            int times = Math::random(1, 20);
            long long active = now.getTotalSeconds() + Math::random(1, 30);
            long long end = now.getTotalSeconds() + 30 + Math::random(1, 1000);
            int word = Math::random(1, 10) % 3;
            // Dial and incoming keep the .250 of the request, while active and end are built from
            // its whole seconds and read ".0". With a draw of 1 the call is thus active only 0.75
            // s after it was dialled.
            expected.push_back("0||" + std::to_string(times) + "|" + stamp(now) + "|" + stamp(now) + "|" +
                               std::to_string(active) + ".0|" + std::to_string(end) + ".0|1|0|" + std::to_string(word));
        }
        EXPECT_EQ(m_phone.calls, expected);
    }
    p->requestSMS(6, 2, 0);
    pump();
    ASSERT_EQ(m_phone.take(), std::vector<std::string>{"52 6+2 rows:6-7 type:23 status:10"});
    // Both messages carry the same times, as the manual clock stands still while the page is
    // built.
    EXPECT_EQ(m_phone.messages, std::vector<std::string>(2, "0|" + stamp(now) + "|" + stamp(now) + "|"));
    p->requestContact(7, 1, 0);
    pump();
    ASSERT_EQ(m_phone.take(), std::vector<std::string>{"32 7+1 rows:7-7 id:7"});
    EXPECT_EQ(m_phone.contacts,
              std::vector<std::string>{"5|Sample Works Ltd|developer|1 Sample Road, Sample City|2016.01.16|guys|"});
}

TEST_F(SimBluetoothTest, TheTestIncomingCallRestartsItsCountdown)
{
    start(true);
    // A member function is called here through a plain function pointer with the object as first
    // argument. This relies on the Itanium C++ ABI, which passes "this" that way, and on the
    // mangled name matching the signature.
    void (*startIncoming)(void*) =
        reinterpret_cast<void (*)(void*)>(symbol("_ZN6Tavrel14CImpSvcBTPhone26startTestFirstIncomingCallEv"));
    ASSERT_NE(startIncoming, nullptr);
    // The service's interface is its first base: the same address as the service itself.
    void* service = static_cast<void*>(phone());
    startIncoming(service);
    // Starting again after 10 s must drop the first countdown. Had it kept running, it would fire
    // at 15 s, inside the 14 s that follow. The call comes 15 s after the second start, 25 s after
    // the first, and the further 60 s show that it does not repeat.
    queue()->advance(10000);
    startIncoming(service);
    queue()->advance(14000);
    EXPECT_TRUE(m_phone.take().empty());
    queue()->advance(1000);
    EXPECT_EQ(m_phone.take(), std::vector<std::string>{"1002 200/15500005678/My Friend/6"});
    queue()->advance(60000);
    EXPECT_TRUE(m_phone.take().empty());

    // The completion of a timer other than its own sends nothing.
    void (*complete)(void*, const CTimer*) = reinterpret_cast<void (*)(void*, const CTimer*)>(
        symbol("_ZN6Tavrel14CImpSvcBTPhone15onTimerCompleteEPKNS_6CTimerE"));
    ASSERT_NE(complete, nullptr);
    // A timer the service does not own, passed to its completion handler directly; only the
    // address of the service's own timer may trigger the call.
    CTimer other;
    complete(service, &other);
    pump();
    EXPECT_TRUE(m_phone.take().empty());
}

TEST_F(SimBluetoothTest, PairingCodeIsASetting)
{
    // Loaded before start() so that the setting is already there when the services come up. The
    // other tests load no code and see 1234.
    ASSERT_TRUE(CLogicParser::getInstance()->loadUserItemsFromText(L"[MIMSEY_BT]\npairing_code=9876\n"));
    start(true);
    m_setting.take();
    setting()->startPair(L"10.0.0.3", BT_DEVICE_TYPE_PHONE, 0);
    // With 9876 configured, 1234 is the wrong code, so both the accept and the reject are ignored
    // and only the signal of startPair remains. Status 3 is the request to confirm.
    setting()->acceptPair(L"10.0.0.3", L"1234", 0);
    setting()->rejectPair(L"10.0.0.3", L"1234", 0);
    pump();
    EXPECT_EQ(m_setting.take(), std::vector<std::string>{"1020 10.0.0.3/9876/3"});
    setting()->acceptPair(L"10.0.0.3", L"9876", 0);
    pump();
    // Then the phone's state every 2 s (signal 1002).
    std::vector<std::string> got = m_setting.take();
    // Asserted first, since begin() + 8 would otherwise reach past the end. Only the leading
    // signals are compared because the periodic 1002 goes on for as long as the clock is moved,
    // which makes the total length no fixed number.
    ASSERT_GE(got.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 8),
              (std::vector<std::string>{"1020 10.0.0.3/9876/6", "1021 0:4", "1021 0:0", "1021 1:6", "1021 2:6",
                                        "1021 3:6", "1021 4:6", "1002"}));
    // Connecting the phone profile reaches over to the phone service: the sync starts 1020 and
    // 1010 come first, then the contact, call and favorite counts, then the conference with 2
    // parties and its end with 0.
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
    // The record is as constructed, with visibility off, so no countdown starts and nothing is
    // sent.
    EXPECT_EQ(setting()->setHuDeviceInfo(&info, 3), 0u);
    pump();
    EXPECT_TRUE(m_setting.take().empty());
    info.m_bVisibility = true;
    setting()->setHuDeviceInfo(&info, 3);
    queue()->advance(180000);
    std::vector<std::string> got = m_setting.take();
    // One pairing request plus 180 ticks, one each second. Entry k, for k from 1 to 180, shows 180
    // - k seconds left, hence 179 in the first tick and 0 in the last.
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
    // The profiles still report their connection to the settings listener, although there is no
    // phone service to start a sync on.
    setting()->connectProfile(L"10.0.1.1", BT_PROFILE_PHONE, 0);
    setting()->connectProfile(L"10.0.1.1", BT_PROFILE_MESSAGE, 0);
    pump();
    std::vector<std::string> got = m_setting.take();
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 3),
              (std::vector<std::string>{"4294967294", "1021 4:6", "1021 5:6"}));
    // The symbol is the static pointer itself, so dlsym returns its address and one dereference
    // gives the instance. The first check says that the symbol was found, the second that no phone
    // service was created.
    void** instance = static_cast<void**>(symbol("_ZN6Tavrel14CImpSvcBTPhone11s_pInstanceE"));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(*instance, nullptr);
}

// The message profile's connection: its sync start on the phone's proxy, and two seconds later its
// count (the phone profile's counts are in PairingCodeIsASetting, the phone's own in GeneratedPages).
TEST_F(SimBluetoothTest, TheMessageProfileSyncsItsCountOnThePhone)
{
    start(true);
    m_phone.take();
    setting()->connectProfile(L"10.0.1.1", BT_PROFILE_MESSAGE, 0);
    pump();
    // The 1000 belongs to the sync signal alone. requestSMSCount answers 10000 in GeneratedPages,
    // so the two numbers must not be taken for one another.
    EXPECT_EQ(m_phone.take(), (std::vector<std::string>{"1040", "1042 1000"}));
}

// Answers go out as answers, naming the call they answer; the phone's count and the settings'
// device list alike.
TEST_F(SimBluetoothTest, AnAnswerNamesTheCallItAnswers)
{
    start(true);
    struct RequestIds : IEventListener {
        void onDispatchEvent(Object*, unsigned int id, Object* data) override
        {
            // An event without a base record is logged with request id 0, which is why the ids
            // returned by the proxy must be shown to differ from 0.
            CBaseData* record = data != nullptr ? data->asBaseData() : nullptr;
            seen.push_back(std::to_string(id) + ":" + std::to_string(record != nullptr ? record->getRequestID() : 0));
        }
        std::vector<std::string> seen;
    } onPhone, onSetting;
    m_pPhoneProxy->addEventListener(&onPhone);
    m_pSettingProxy->addEventListener(&onSetting);
    // Here the calls go through the proxies, which return the id they gave the request; the
    // argument 0 is not that id.
    unsigned int count = m_pPhoneProxy->imp_requestContactCount(0);
    unsigned int list = m_pSettingProxy->imp_getPairedDeviceList(0);
    pump();
    // The listeners live on this function's stack, while the proxies live until TearDown, so they
    // have to be detached before the test returns.
    m_pPhoneProxy->removeEventListener(&onPhone);
    m_pSettingProxy->removeEventListener(&onSetting);
    EXPECT_NE(count, 0u);
    EXPECT_EQ(onPhone.seen, std::vector<std::string>{"31:" + std::to_string(count)});
    EXPECT_EQ(onSetting.seen, std::vector<std::string>{"6:" + std::to_string(list)});
}

} // namespace
