// The phone's proxy: every id reaches its method with its record unpacked, the gaps go to the
// base, the records handed over are copies; and the logic's start-up.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/features/bluetoothphone/BTFixture.h"

namespace {

using namespace Tavrel;

class PhoneProxyTest : public TavrelTest::BTFixture {
};

Object* u(unsigned int v) { return new Metatype<unsigned int>(v); }
// Builds the argument record for a paged request. R can be any record with m_uiStart and
// m_uiCount, so each list's own type goes through the same helper.
template <class R>
Object* pageArgs(unsigned int start, unsigned int count)
{
    R* record = new R();
    record->m_uiStart = start;
    record->m_uiCount = count;
    return record;
}

// Sends every listed id through invoke and compares the one call that reaches the phone. Then it
// sends ids without a method and expects them at the base class, in order, with no call to the
// phone.
TEST_F(PhoneProxyTest, EveryIdReachesItsMethod)
{
    struct tagCase {
        unsigned int id;
        // A function instead of a ready record, so that each record is made when its case runs.
        std::function<Object*()> record;
        std::string call;
    };
    // The cast on NULL is needed: without it the lambda would return an integer type, which does
    // not convert to Object*. An empty place between slashes is an empty string, as in
    // "0/0/0//a/unstamped", where the number was never set.
    const tagCase cases[] = {
        {0, [] { return new Metatype<int>(1); }, "setHandFree 1"},
        {1, [] { return (Object*)NULL; }, "mute"},
        {2, [] { return (Object*)NULL; }, "unMute"},
        {6, [] { return new String(L"555"); }, "dail 555"},
        {7, [] { return u(3); }, "acceptCall 3"},
        {8, [] { return u(3); }, "rejectCall 3"},
        {9, [] { return u(3); }, "holdOnCall 3"},
        {10, [] { return u(3); }, "resumeCall 3"},
        {11, [] { return u(3); }, "endCall 3"},
        {12,
         [] {
             CData_Inv_sendRquestCode* r = new CData_Inv_sendRquestCode();
             r->m_uiCallID = 3;
             r->m_code = L'#';
             return r;
         },
         "sendRquestCode 3 #"},
        {13, [] { return (Object*)NULL; }, "reqeustStartConferenceCall"},
        {14, [] { return (Object*)NULL; }, "mergeToConferenceCall"},
        {20, [] { return (Object*)NULL; }, "resyncCallHistory"},
        {21, [] { return (Object*)NULL; }, "requestCallHistoryCount"},
        {22, [] { return pageArgs<CData_Inv_requestCallHistory>(40, 20); }, "requestCallHistory 40 20"},
        {30, [] { return (Object*)NULL; }, "resyncPhoneContact"},
        {31, [] { return (Object*)NULL; }, "requestContactCount"},
        {32, [] { return pageArgs<CData_Inv_requestContact>(0, 20); }, "requestContact 0 20"},
        {33, [] { return new String(L"Ann"); }, "searchContact Ann"},
        {34, [] { return pageArgs<CData_Inv_requestSearchedContactResult>(20, 20); },
         "requestSearchedContactResult 20 20"},
        {35, [] { return (Object*)NULL; }, "requestPhoneContactIndexKeyTable"},
        {40, [] { return (Object*)NULL; }, "resyncFavorite"},
        {41, [] { return (Object*)NULL; }, "requestFavoriteCount"},
        {42, [] { return pageArgs<CData_Inv_requestFavorite>(0, 20); }, "requestFavorite 0 20"},
        {45,
         [] {
             CData_ContactInfo* c = new CData_ContactInfo();
             c->m_uiContactID = 4;
             return c;
         },
         "addToFavorite 4///"},
        {46, [] { return u(4); }, "removeFavoriteByID 4"},
        {47,
         [] {
             Array2<unsigned int>* a = new Array2<unsigned int>();
             a->addItem(4);
             a->addItem(5);
             return a;
         },
         "removeFavoriteByArray [4,5]"},
        {48, [] { return (Object*)NULL; }, "removeAllFavorite"},
        {50, [] { return (Object*)NULL; }, "resyncSMS"},
        {51, [] { return (Object*)NULL; }, "requestSMSCount"},
        {52, [] { return pageArgs<CData_Inv_requestSMS>(9980, 20); }, "requestSMS 9980 20"},
        {53,
         [] {
             CData_SMSInfo* s = new CData_SMSInfo();
             s->m_strContent = L"a";
             return s;
         },
         "sendSMS 0/0/0//a/unstamped"},
        {54, [] { return new CData_SMSInfo(); }, "saveDraftSMS 0/0/0///unstamped"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.id);
        m_pPhoneProxy->invoke(c.id, c.record());
        pump();
        // Comparing the whole log also catches an id that reaches a second method besides its own.
        EXPECT_EQ(m_phone.log.take(), std::vector<std::string>{c.call});
    }
    CBaseService::startRecordingBaseDispatch();
    // These ids lie between the groups of methods, and 1000 lies far beyond the last. An id that
    // gets a method must move from here to the table above.
    const unsigned int gaps[] = {3, 4, 5, 15, 16, 17, 18, 19, 23, 29, 36, 39, 43, 44, 49, 55, 1000};
    for (unsigned int id : gaps) {
        m_pPhoneProxy->invoke(id, NULL);
    }
    pump();
    std::vector<CBaseService::tagBaseDispatch> base = CBaseService::stopRecordingBaseDispatch();
    // Has to stop the test on a mismatch, since the loop below uses the recorded entries to index
    // gaps.
    ASSERT_EQ(base.size(), sizeof(gaps) / sizeof(gaps[0]));
    for (size_t i = 0; i < base.size(); ++i) {
        EXPECT_EQ(base[i].methodId, gaps[i]);
    }
    EXPECT_TRUE(m_phone.log.take().empty());
}

// Calls the imp_ methods directly, changes the caller's records, and pumps only then. The log must
// show the values from the time of the call.
TEST_F(PhoneProxyTest, RecordsHandedOverAreCopies)
{
    CData_SMSInfo sms;
    sms.m_strPhoneNumber = L"1";
    sms.m_strContent = L"before";
    m_pPhoneProxy->imp_sendSMS(&sms, 0);
    m_pPhoneProxy->imp_saveDraftSMS(&sms, 0);
    CData_ContactInfo info;
    info.m_uiContactID = 8;
    info.m_mapFields.addItem(L"zhiwei", new String(L"developer"));
    info.m_aryPhoneNumbers.addItem(new CData_PhoneNumber(L"home", L"42"));
    m_pPhoneProxy->imp_addToFavorite(&info, 0);
    Array2<unsigned int> ids;
    ids.addItem(1);
    m_pPhoneProxy->imp_removeFavoriteByArray(ids, 0);
    // Touches every level of the records: a string, an id, the field map, a number inside the list
    // and the array's length. A shallow copy would let the cleared map or the changed number "0"
    // show up in the log.
    sms.m_strContent = L"after";
    info.m_uiContactID = 9;
    info.m_mapFields.clear();
    info.m_aryPhoneNumbers.getItem(0)->m_strNumber = L"0";
    ids.addItem(2);
    // A NULL message is refused with 0 and leaves no entry, so the log below has four calls, not
    // five.
    EXPECT_EQ(m_pPhoneProxy->imp_sendSMS(NULL, 0), 0u);
    pump();
    EXPECT_EQ(m_phone.log.take(),
              (std::vector<std::string>{"sendSMS 0/0/0/1/before/unstamped", "saveDraftSMS 0/0/0/1/before/unstamped",
                                        "addToFavorite 8//zhiwei=developer;/42;", "removeFavoriteByArray [1]"}));
}

// When the base fails to initialise, the managers must not take signals either. An incoming call
// and a history of 5 rows are sent, and the second logic has to stay at 0 lines and 0 rows.
TEST_F(PhoneProxyTest, AFailedBaseInitializeLeavesEveryManagerDeaf)
{
    CLogicBaseBTPhone* second = CLogicBaseBTPhone::createObject();
    m_pPhoneLogic->unInitialize();
    CBaseLogic::setInitializeFailure(true);
    EXPECT_FALSE(second->initialize());
    // The switch is static, so it would also hit the fixture's logic. It has to be off before that
    // one is initialised again at the end.
    CBaseLogic::setInitializeFailure(false);
    // The lambda is called on the spot; it only builds the record inside the argument.
    phoneSignal(1002, [] {
        CData_Sig_callStatus* r = new CData_Sig_callStatus();
        r->m_info.m_uiID = 1;
        r->m_info.m_strPhoneNumber = L"5";
        r->m_info.m_eCallStatus = BTPHONE_CALL_STATUS_INCOMING;
        return r;
    }());
    phoneSignal(1012, new CData_SIG_callHistorySyncComplete(5));
    EXPECT_EQ(second->m_callManager.getCallLineSize(), 0u);
    EXPECT_EQ(second->m_callHistoryManager.getCallHistorySize(), 0u);
    delete second;
    // The fixture's logic is the published one again.
    m_pPhoneLogic->initialize();
}

// The signal goes straight to the proxy. Readiness changes from false to true once it is pumped,
// and no event reaches the listeners, so a user of the logic has to ask isReady.
TEST_F(PhoneProxyTest, ReadyFollowsTheServiceAlthoughTheLogicIgnoresIt)
{
    EXPECT_FALSE(m_pPhoneLogic->isReady());
    m_pPhoneProxy->dispatchSignal(EVENT_ID_SERVICE_AVAILABLE, new CData_Sig_serviceAvailable(true));
    pump();
    EXPECT_TRUE(m_pPhoneLogic->isReady());
    EXPECT_TRUE(m_events.takeIds().empty());
}

} // namespace
