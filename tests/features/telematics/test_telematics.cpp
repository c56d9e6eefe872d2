// The telematics services: the proxy's grouped ids and moved arrays, and the logic's managers
// (user, notifications, weather, news, calls, SMS) with their lists and events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/thread/CTime.h"
#include "tests/features/telematics/TelematicsFixture.h"

namespace {

using namespace Tavrel;

// Builds an owning array of heap Strings. The caller deletes the array, unless it is passed on as
// a record that somebody else deletes.
Array<String>* texts(std::initializer_list<const wchar_t*> items)
{
    Array<String>* out = new Array<String>();
    for (const wchar_t* item : items) {
        out->addItem(new String(item));
    }
    return out;
}

// Fills a request record through its tie(), so the arguments must match the tied fields in number
// and order. For example inv<CData_Inv_getNewsItems>(2u, 10u) sets the first tied field to 2 and
// the second to 10.
template <class R, class... A>
R* inv(A... args)
{
    R* record = new R();
    record->tie() = std::make_tuple(args...);
    return record;
}

// The title is derived from the id, so "A" gets "title A". The caller owns the result until it is
// added to a record's array.
CData_TBoxSvcNotification* notification(const wchar_t* id, bool read)
{
    CData_TBoxSvcNotification* n = new CData_TBoxSvcNotification();
    n->m_strMessageID = id;
    n->m_strTitle = String(L"title ") + id;
    n->m_bRead = read;
    n->m_iValue = 7;
    return n;
}

// The helpers play the service's side: they build an answer or signal record, hand it to the proxy
// and leave its deletion to the dispatch. Tests then compare the requests from sent(), the ids
// from events() and the managers' getters. Both logs are drained by reading, so each check covers
// only what came after the previous one.
class TelematicsTest : public TavrelTest::TelematicsFixture {
protected:
    CUserManager& user() { return m_pLogic->getUserManager(); }
    CNotificationManager& notes() { return m_pLogic->getNotificationManager(); }

    void count(unsigned int total, unsigned int unread)
    {
        CData_Rsp_getNotificationCount* r = new CData_Rsp_getNotificationCount();
        r->m_uiTotal = total;
        r->m_uiUnread = unread;
        m_pProxy->dispatchMethodResponse(20, 0, r);
    }
    void list(std::initializer_list<std::pair<const wchar_t*, bool>> items)
    {
        CData_Rsp_getNotificationList* r = new CData_Rsp_getNotificationList();
        for (const auto& item : items) {
            r->m_aryNotification.addItem(notification(item.first, item.second));
        }
        m_pProxy->dispatchMethodResponse(21, 0, r);
    }
    // Writes the stored list as one string, in list order: each id, an "r" if it is read, then a
    // space. Unread A, read B and unread C give "A Br C " with the trailing space, and an empty
    // list gives "".
    std::string ids()
    {
        std::string out;
        for (unsigned int i = 0; i < notes().getNotificationSize(); ++i) {
            CData_TBoxSvcNotification* n = notes().getNotificationByIndex(i);
            out += n->m_strMessageID.toUTF8() + (n->m_bRead ? "r" : "") + " ";
        }
        return out;
    }
    // Login (id 1) and logout (id 2) share this record type, so the id alone decides which of the
    // two was answered. The failure code and text differ from the success values so that a test
    // can see which answer was stored.
    void loginAnswer(unsigned int id, bool ok)
    {
        CData_Rsp_loginResult* r = new CData_Rsp_loginResult();
        r->m_bSucceeded = ok;
        r->m_iResultCode = ok ? 0 : 42;
        r->m_strResultText = ok ? L"ok" : L"denied";
        m_pProxy->dispatchMethodResponse(id, 0, r);
    }
    void qr(unsigned int validity)
    {
        CData_Sig_userQRInfoUpdate* r = new CData_Sig_userQRInfoUpdate();
        r->m_info.m_strQRText = L"qr";
        r->m_info.m_uiValidity = validity;
        signal(1000, r);
        // Pumping here makes the code arrive while the manual clock still shows the arrival tick;
        // the caller moves the clock only after this returns.
        pump();
    }
    // Supplies QR code, user info and vehicle info in one go, so that a test can check whether a
    // later login or logout answer drops them.
    void profile()
    {
        signal(1000, new CData_Sig_userQRInfoUpdate());
        CData_Sig_userInfoUpdate* info = new CData_Sig_userInfoUpdate();
        info->m_info.m_strNickName = L"nick";
        signal(1001, info);
        CData_Sig_userVehicleInfoUpdate* vehicle = new CData_Sig_userVehicleInfoUpdate();
        vehicle->m_info.m_strVIN = L"vin";
        signal(1002, vehicle);
        pump();
    }
};

TEST_F(TelematicsTest, EveryGroupedIdReachesItsMethodWithItsArguments)
{
    struct tagCase {
        unsigned int id;
        std::function<Object*()> record;
        const char* call;
    };
    // NULL is cast because a lambda returning plain NULL would get an integer return type, which
    // does not convert to Object*. In the expected texts a DTMF key appears as its character code,
    // so L'#' becomes #35.
    const tagCase cases[] = {
        {0, [] { return (Object*)NULL; }, "getIsLogined()"},
        {1, [] { return inv<CData_Inv_login>(String(L"u"), String(L"p")); }, "login('u','p')"},
        {2, [] { return (Object*)NULL; }, "logout()"},
        {5, [] { return (Object*)NULL; }, "getUserQRInfo()"},
        {3, [] { return (Object*)NULL; }, "getUserInfo()"},
        {4, [] { return (Object*)NULL; }, "getUserVehicleInfo()"},
        {6, [] { return (Object*)NULL; }, "getCSPVersion()"},
        {7, [] { return (Object*)NULL; }, "getDealerInfo()"},
        {8, [] { return (Object*)NULL; }, "getRemoteServiceActiveStatus()"},
        {12, [] { return (Object*)NULL; }, "mute()"},
        {13, [] { return (Object*)NULL; }, "unMute()"},
        {10, [] { return inv<CData_Inv_startCall>(ETBoxCallType(3), String(L"110")); }, "startCall(type3,'110')"},
        {11, [] { return new Metatype<int>(4); }, "endCall(4)"},
        {14, [] { return new Metatype<int>(5); }, "acceptCall(5)"},
        {15, [] { return new Metatype<int>(6); }, "rejectCall(6)"},
        {16, [] { return inv<CData_Inv_sendDTMFCode>(7, wchar_t(L'#')); }, "sendDTMFCode(7,#35)"},
        {20, [] { return (Object*)NULL; }, "getNotificationCount()"},
        {21, [] { return (Object*)NULL; }, "getNotificationList()"},
        {22, [] { return new String(L"m1"); }, "setNotificationAsRead('m1')"},
        {23, [] { return texts({L"a", L"b"}); }, "deleteNotification([a,b])"},
        {24, [] { return (Object*)NULL; }, "deleteAllNotification()"},
        {30, [] { return (Object*)NULL; }, "requestFavoriteCityList()"},
        {31, [] { return new String(L"c1"); }, "refreshWeatherInfo('c1')"},
        {32, [] { return new String(L"c2"); }, "addFavoriteCity('c2')"},
        {33, [] { return texts({L"c3"}); }, "deleteFavoriteCity([c3])"},
        {50, [] { return inv<CData_Inv_getNewsItems>(2u, 10u); }, "requestNewsList(2,10)"},
        {51, [] { return new String(L"n1"); }, "requestNewsDetail('n1')"},
        {60, [] { return (Object*)NULL; }, "getSMSListCount()"},
        {61, [] { return (Object*)NULL; }, "getSMSList()"},
        {62, [] { return new Metatype<int>(8); }, "deleteSMS(8)"},
        {63, [] { return (Object*)NULL; }, "clearSMSList()"},
        {64, [] { return new Metatype<int>(9); }, "setSMSRead(9)"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.call);
        // The record is made just before use and deleted right after the dispatch, which does not
        // take it over.
        Object* record = c.record();
        EXPECT_TRUE(m_pProxy->onDispatchServiceMethod(c.id, 77, record));
        delete record;
        EXPECT_EQ(sent(), std::vector<std::string>{c.call});
    }
    // These ids have no method: 9 lies between the handled 8 and 10, and the others directly
    // follow 16, 24, 51 and 64. The call must return false and must not fall through to a
    // neighbouring method.
    for (unsigned int id : {9u, 17u, 25u, 52u, 65u}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(m_pProxy->onDispatchServiceMethod(id, 77, NULL));
        EXPECT_TRUE(sent().empty());
    }
    // The client's calls come back to the same methods: the imp_ forms use these ids.
    String first(L"u"), second(L"p");
    m_pClient->getUserQRInfo(0);
    m_pClient->getUserInfo(0);
    m_pClient->login(first, second, 0);
    m_pClient->mute(0);
    m_pClient->startCall(ETBoxCallType(1), L"5", 0);
    m_pClient->requestNewsDetail(L"n9", 0);
    // All six calls are collected by one drain, so their order is checked along with their
    // arguments.
    EXPECT_EQ(sent(), (std::vector<std::string>{"getUserQRInfo()", "getUserInfo()", "login('u','p')", "mute()",
                                                "startCall(type1,'5')", "requestNewsDetail('n9')"}));
}

TEST_F(TelematicsTest, TheArrayMethodsMoveTheCallersTextsIntoTheRecord)
{
    Array<String>* ids = texts({L"A", L"B", L"C"});
    EXPECT_NE(m_pClient->deleteNotification(*ids, 0), 0u);
    // The count is 0 as soon as the call returns: the Strings have changed owner and the caller
    // keeps an empty array that it still has to delete.
    EXPECT_EQ(ids->getCount(), 0u);
    Array<String>* codes = texts({L"x"});
    m_pClient->deleteFavoriteCity(*codes, 0);
    EXPECT_EQ(codes->getCount(), 0u);
    // The arrays go before the log is read, yet the calls below still show every text, because the
    // Strings now belong to the request records.
    delete ids;
    delete codes;
    // Each String is deleted once, with the record, after the dispatch.
    EXPECT_EQ(sent(), (std::vector<std::string>{"deleteNotification([A,B,C])", "deleteFavoriteCity([x])"}));
}

TEST_F(TelematicsTest, AFailedBaseInitializeLeavesEveryManagerDeaf)
{
    m_pLogic->unInitialize();
    // The failure switch is static, so it is turned off again straight after the one call it is
    // meant for; left on, it would also fail the initialize() at the end and those of later tests.
    CBaseLogic::setInitializeFailure(true);
    EXPECT_FALSE(m_pLogic->initialize());
    CBaseLogic::setInitializeFailure(false);
    // A connected unit, a count answer and a login answer would each have an effect on a running
    // logic. Here they must cause no event, no request and no stored value.
    setUnit(true, true);
    count(5, 2);
    loginAnswer(1, true);
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(notes().getTotalCount(), 0u);
    EXPECT_FALSE(user().isLogined());
    // Brings the logic back up, so that the fixture's tear-down meets it in its usual state.
    ASSERT_TRUE(m_pLogic->initialize());
}

TEST_F(TelematicsTest, LoginAndLogoutFollowTheAnswersAndAFailureDropsTheAccountData)
{
    struct tagCase {
        const char* name;
        bool loggedInBefore;
        unsigned int answerId;
        bool ok;
        std::vector<unsigned int> events;
        bool loggedInAfter;
        bool dataKept;
    };
    // A refused login ends logged out and without account data even if the user was logged in
    // before. A refused logout changes nothing: the user stays logged in and the data is kept. The
    // event ids are 0 and 1 for login accepted and refused, 2 and 3 for logout.
    const tagCase cases[] = {
        {"login ok", false, 1, true, {0}, true, true},
        {"login refused", false, 1, false, {1}, false, false},
        {"login refused while logged in", true, 1, false, {1}, false, false},
        {"logout ok", true, 2, true, {2}, false, false},
        {"logout refused", true, 2, false, {3}, true, true},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Answer 0 sets the login state directly, so no case depends on how the previous one
        // ended. It has to be followed by profile(), because each case needs account data that can
        // be dropped.
        CData_Rsp_getIsUserLogined* state = new CData_Rsp_getIsUserLogined();
        state->m_bLogined = c.loggedInBefore;
        m_pProxy->dispatchMethodResponse(0, 0, state);
        profile();
        // Setting up the case causes its own requests and events, for example the profile requests
        // after a logged-in answer; they are discarded so that only the login or logout answer is
        // measured.
        sent();
        events();
        loginAnswer(c.answerId, c.ok);
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(user().isLogined(), c.loggedInAfter);
        EXPECT_EQ(user().getUserInfo() != nullptr, c.dataKept);
        EXPECT_EQ(user().getUserVehicleInfo() != nullptr, c.dataKept);
        // The result code and text are stored for successes too, so an accepted answer overwrites
        // an earlier refusal.
        EXPECT_EQ(user().getLastResultCode(), c.ok ? 0 : 42);
        EXPECT_EQ(user().getLastResultText(), c.ok ? L"ok" : L"denied");
    }
}

TEST_F(TelematicsTest, LoginIsSentOnlyWhileLoggedOutAndLogoutOnlyWhileLoggedIn)
{
    String first(L"u"), second(L"p");
    // The user is logged out at this point, so logout() is swallowed and only login() reaches the
    // service. Sending the login does not change the state by itself; that takes an answer.
    user().logout();
    user().login(first, second);
    EXPECT_EQ(sent(), std::vector<std::string>{"login('u','p')"});
    CData_Rsp_getIsUserLogined* state = new CData_Rsp_getIsUserLogined();
    state->m_bLogined = true;
    m_pProxy->dispatchMethodResponse(0, 0, state);
    // A logged-in answer asks for the profile.
    EXPECT_EQ(sent(), (std::vector<std::string>{"getUserInfo()", "getUserVehicleInfo()"}));
    // With the state now logged in the gate is reversed: login() is swallowed and logout() goes
    // out.
    user().login(first, second);
    user().logout();
    EXPECT_EQ(sent(), std::vector<std::string>{"logout()"});
    // Covers the whole test: neither the requests nor the plain state answer raised an event.
    EXPECT_TRUE(events().empty());
}

TEST_F(TelematicsTest, TheQRCodeIsKeptWhileValidAndRequestedAgainAfterwards)
{
    struct tagCase {
        const char* name;
        unsigned int arrival; // the tick counter when the code arrives
        unsigned int validity;
        unsigned int elapsed;
        bool kept;
    };
    // The code is valid while elapsed is less than validity: 299 of 300 is kept and 300 is not,
    // and validity 0 fails at once because 0 is not less than 0. In the last row the clock reaches
    // 0x100000100, whose low 32 bits are 0x100, below the arrival tick; still 0x200, or 512, ticks
    // have passed, more than 300.
    const tagCase cases[] = {
        {"just in time", 1000, 300, 299, true},
        {"expired", 1000, 300, 300, false},
        {"validity 0", 1000, 0, 0, false},
        {"tick counter wrapped", 0xFFFFFF00u, 300, 0x200, false},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTime::useManualClock(c.arrival);
        qr(c.validity);
        EXPECT_EQ(events(), std::vector<unsigned int>{4});
        // The cast makes the addition 64 bits wide, so the clock really moves past the 32-bit
        // limit; added as unsigned int, the sum would wrap before the clock saw it.
        CTime::useManualClock(static_cast<unsigned long long>(c.arrival) + c.elapsed);
        // The getter also does the renewal: when the code has expired it returns null and sends a
        // new request, which is why c.kept decides both checks below.
        CData_UserQRInfo* info = user().getUserQRInfo();
        EXPECT_EQ(info != nullptr, c.kept);
        EXPECT_EQ(sent(), c.kept ? std::vector<std::string>{} : std::vector<std::string>{"getUserQRInfo()"});
    }
}

TEST_F(TelematicsTest, TheConnectedUnitAsksForLoginStateRemoteServiceAndNotificationCount)
{
    // Starts from a disconnected unit, so that the signal below is a change; a repeated connected
    // state would raise no event 0 for the managers to hear.
    setUnit(false, false);
    EXPECT_TRUE(sent().empty());
    CData_Sig_TBoxConnectStatus* on = new CData_Sig_TBoxConnectStatus();
    on->m_bConnected = true;
    boxSignal(1000, on);
    EXPECT_EQ(sent(), (std::vector<std::string>{"getIsLogined()", "getRemoteServiceActiveStatus()",
                                                "getNotificationCount()"}));
    // Event 0 from another sender is not the unit's.
    user().onDispatchEvent(m_pLogic, 0, NULL);
    // The telematics logic uses event id 0 as well, for an accepted login. Without a check of the
    // sender, a login would look like a unit that has just connected.
    EXPECT_TRUE(sent().empty());
}

// The user and notification managers leave the TBox logic with the proxy: once stopped, a
// connected unit asks for nothing.
TEST_F(TelematicsTest, StoppedManagersNoLongerHearTheUnit)
{
    // Disconnected and drained first, so that the later signal is a real change and an empty log
    // can only mean that nobody reacted to it.
    setUnit(false, false);
    sent();
    user().unInitialize();
    m_pLogic->getNotificationManager().unInitialize();
    CData_Sig_TBoxConnectStatus* on = new CData_Sig_TBoxConnectStatus();
    on->m_bConnected = true;
    boxSignal(1000, on);
    EXPECT_TRUE(sent().empty());
    // Both managers are started again, so that the fixture's tear-down finds them as it left them.
    user().initialize();
    m_pLogic->getNotificationManager().initialize();
}

TEST_F(TelematicsTest, VersionDealersAndRemoteService)
{
    // Each read without a stored version returns null and sends a request, even while an earlier
    // one is unanswered, so two reads give two requests. Once the answer is stored, reading sends
    // nothing.
    EXPECT_EQ(user().getCSPVersion(), nullptr);
    EXPECT_EQ(user().getCSPVersion(), nullptr);
    EXPECT_EQ(sent(), (std::vector<std::string>{"getCSPVersion()", "getCSPVersion()"}));
    CData_Rsp_getCSPVersion* version = new CData_Rsp_getCSPVersion();
    version->m_strVersion = L"v1";
    m_pProxy->dispatchMethodResponse(6, 0, version);
    EXPECT_EQ(events(), std::vector<unsigned int>{10});
    ASSERT_NE(user().getCSPVersion(), nullptr);
    EXPECT_EQ(*user().getCSPVersion(), L"v1");
    EXPECT_TRUE(sent().empty());

    // The empty answer comes second on purpose: it must replace the two stored dealers with none,
    // yet still raise 11 and count as loaded. An empty list is therefore different from one that
    // has not arrived.
    for (unsigned int n : {2u, 0u}) {
        SCOPED_TRACE(n);
        CData_Rsp_getDealerInfo* dealers = new CData_Rsp_getDealerInfo();
        for (unsigned int i = 0; i < n; ++i) {
            CData_DealerInfo* dealer = new CData_DealerInfo();
            dealer->m_strName = String::format(L"D%u", i);
            dealers->m_aryDealer.addItem(dealer);
        }
        m_pProxy->dispatchMethodResponse(7, 0, dealers);
        EXPECT_EQ(events(), std::vector<unsigned int>{11});
        EXPECT_TRUE(user().isDealerListLoaded());
        EXPECT_EQ(user().getDealerSize(), n);
    }

    // The same value is delivered twice and raises 12 both times, so this status is not filtered
    // for changes. Id 1005 is sent here by the response path, not as a signal.
    for (int i = 0; i < 2; ++i) {
        CData_Sig_remoteServiceActiveStatus* active = new CData_Sig_remoteServiceActiveStatus();
        active->m_bActive = true;
        m_pProxy->dispatchMethodResponse(1005, 0, active);
    }
    EXPECT_EQ(events(), (std::vector<unsigned int>{12, 12}));
    EXPECT_TRUE(user().isRemoteServiceActive());
}

TEST_F(TelematicsTest, TheListAnswerReplacesTheCountsAndANewNotificationGoesFirst)
{
    // Event 30 stands for a changed total and 31 for a changed unread count. The first answer
    // changes both from 0; the identical second one changes neither and stays silent.
    count(5, 4);
    EXPECT_EQ(events(), (std::vector<unsigned int>{30, 31}));
    count(5, 4);
    EXPECT_TRUE(events().empty());
    // Before the list: counted, raised, not stored.
    CData_Sig_TBoxSvcNotification* early = new CData_Sig_TBoxSvcNotification();
    early->m_notification.m_strMessageID = L"E";
    // The counts go from 5 and 4 to 6 and 5, hence 30 and 31, and 33 announces the notification.
    // There is no 32, because without a loaded list no list has changed.
    signal(1030, early);
    EXPECT_EQ(events(), (std::vector<unsigned int>{30, 31, 33}));
    EXPECT_EQ(notes().getNotificationSize(), 0u);

    // The counts are now taken from the list itself: three entries, of which A and C are unread,
    // so 3 and 2 replace 6 and 5.
    list({{L"A", false}, {L"B", true}, {L"C", false}});
    EXPECT_EQ(events(), (std::vector<unsigned int>{30, 31, 32}));
    EXPECT_EQ(notes().getTotalCount(), 3u);
    EXPECT_EQ(notes().getUnreadCount(), 2u);

    CData_Sig_TBoxSvcNotification* late = new CData_Sig_TBoxSvcNotification();
    late->m_notification.m_strMessageID = L"N";
    late->m_notification.m_iValue = 9;
    signal(1030, late);
    // With the list loaded the new entry is also stored, so 32 follows 33. The counts are raised
    // before both.
    EXPECT_EQ(events(), (std::vector<unsigned int>{30, 31, 33, 32}));
    EXPECT_EQ(ids(), "N A Br C ");
    // The value 9 shows that the stored entry carries more of the signal's record than its id.
    EXPECT_EQ(notes().findNotificationByID(L"N")->m_iValue, 9);
    EXPECT_EQ(notes().getTotalCount(), 4u);
    EXPECT_EQ(notes().getUnreadCount(), 3u);
}

TEST_F(TelematicsTest, ReadsAndDeletesChangeTheListAndSendOnlyTheFoundIds)
{
    // Refused until the list is loaded.
    notes().setNotificationAsRead(L"A");
    // None of the three calls may send anything: with no list loaded there is nothing in which an
    // id could be found.
    notes().deleteNotificationByID(L"A");
    notes().deleteAllNotification();
    EXPECT_TRUE(sent().empty());

    struct tagCase {
        const char* name;
        std::function<void(CNotificationManager&)> act;
        std::vector<std::string> sent;
        std::vector<unsigned int> events;
        std::string after;
        unsigned int total, unread;
    };
    // For A, X and B the unknown X is left out of the request, and the counts fall from 3 and 2 to
    // 1 and 1, because only A was unread. Deleting the read B alone leaves the unread count at 2,
    // so 31 is missing. Marking A a second time sends and raises again, but the unread count drops
    // only once, from 2 to 1.
    const tagCase cases[] = {
        {"read A twice", [](CNotificationManager& m) { m.setNotificationAsRead(L"A"); m.setNotificationAsRead(L"A"); },
         {"setNotificationAsRead('A')", "setNotificationAsRead('A')"}, {31, 31}, "Ar Br C ", 3, 1},
        {"read an unknown id", [](CNotificationManager& m) { m.setNotificationAsRead(L"X"); }, {}, {}, "A Br C ", 3, 2},
        {"delete A, X, B", [](CNotificationManager& m) {
             Array<String>* del = texts({L"A", L"X", L"B"});
             m.deleteNotification(*del);
             EXPECT_EQ(del->getCount(), 3u); // the caller's array is not changed
             delete del;
         },
         {"deleteNotification([A,B])"}, {30, 32, 31}, "C ", 1, 1},
        {"delete the read B only", [](CNotificationManager& m) { m.deleteNotificationByID(L"B"); },
         {"deleteNotification([B])"}, {30, 32}, "A C ", 2, 2},
        {"delete unknown ids", [](CNotificationManager& m) {
             Array<String>* del = texts({L"X", L"Y"});
             m.deleteNotification(*del);
             delete del;
         },
         {}, {}, "A Br C ", 3, 2},
        {"delete all", [](CNotificationManager& m) { m.deleteAllNotification(); }, {"deleteAllNotification()"},
         {30, 32, 31}, "", 0, 0},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list answer restores A, B and C before each case, so the rows do not depend on
        // each other. Its own events are thrown away.
        list({{L"A", false}, {L"B", true}, {L"C", false}});
        events();
        c.act(notes());
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(ids(), c.after);
        EXPECT_EQ(notes().getTotalCount(), c.total);
        EXPECT_EQ(notes().getUnreadCount(), c.unread);
    }
    // Delete all with total 0 does nothing.
    notes().deleteAllNotification();
    // Relies on the "delete all" row being the last one, which leaves the total at 0.
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(events().empty());
}

TEST_F(TelematicsTest, TheUnreadListIsLentAndAnOwningArrayIsRefused)
{
    list({{L"A", false}, {L"B", true}, {L"C", false}});
    pump();
    // Built with false, so the array does not own its items. It receives the manager's own
    // pointers, and the manager goes on deleting them.
    Array<CData_TBoxSvcNotification> lent(false);
    EXPECT_TRUE(notes().getUnreadNotification(lent));
    ASSERT_EQ(lent.getCount(), 2u);
    EXPECT_EQ(lent.getItem(0)->m_strMessageID, L"A");
    EXPECT_EQ(lent.getItem(1)->m_strMessageID, L"C");

    // An owning array would delete the manager's notifications with itself.
    {
        // The inner block ends the owning array's life before the list is checked again, so items
        // wrongly handed to it would already be gone by then.
        Array<CData_TBoxSvcNotification> owning;
        EXPECT_FALSE(notes().getUnreadNotification(owning));
        EXPECT_EQ(owning.getCount(), 0u);
    }
    EXPECT_EQ(ids(), "A Br C ");
    // Comparing addresses, not contents, shows that the entries are lent and not copied.
    EXPECT_EQ(lent.getItem(0), notes().getNotificationByIndex(0));
}

TEST_F(TelematicsTest, WeatherKeepsOneRecordPerCityReplacedPartByPart)
{
    CWeatherManager& weather = m_pLogic->getWeatherManager();
    std::vector<Object*> payloads;
    // Keeps the payload pointer of each event 50, so that the records announced in the two rounds
    // can be compared by address.
    struct Grab : IEventListener {
        std::vector<Object*>* out;
        void onDispatchEvent(Object*, unsigned int id, Object* p) override { if (id == 50) out->push_back(p); }
    } grab;
    grab.out = &payloads;
    m_pLogic->addEventListener(&grab);
    // Round 0 delivers alerts and forecasts, round 1 none. The counts must fall from 2 and 1 to 0,
    // since a new answer replaces the old parts instead of adding to them; the observed value goes
    // from 10 to 11.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CData_Rsp_refreshWeatherInfo* r = new CData_Rsp_refreshWeatherInfo();
        r->m_info.m_strCityCode = L"city";
        r->m_info.m_observe.m_iValue1 = 10 + round;
        if (round == 0) {
            r->m_info.m_alert.m_aryAlert.addItem(EWeatherAlert(1));
            r->m_info.m_alert.m_aryAlert.addItem(EWeatherAlert(2));
            r->m_info.m_forecast1.m_aryForecast.addItem(new CData_WeatherForecastInfo());
            r->m_info.m_forecast2.m_aryForecast.addItem(new CData_WeatherForecastInfo());
        }
        m_pProxy->dispatchMethodResponse(31, 0, r);
        pump();
        CData_WeatherInfo* stored = weather.getWeatherInfo(L"city");
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->m_observe.m_iValue1, 10 + round);
        EXPECT_EQ(stored->m_alert.m_aryAlert.getCount(), round == 0 ? 2u : 0u);
        EXPECT_EQ(stored->m_forecast1.m_aryForecast.getCount(), round == 0 ? 1u : 0u);
        EXPECT_EQ(stored->m_forecast2.m_aryForecast.getCount(), round == 0 ? 1u : 0u);
    }
    // The listener lives on the stack, so it has to leave the logic before the test returns.
    m_pLogic->removeEventListener(&grab);
    ASSERT_EQ(payloads.size(), 2u);
    // Both events carried the same address: the second answer updated the city's record in place
    // instead of creating another.
    EXPECT_EQ(payloads[0], payloads[1]);
    EXPECT_EQ(payloads[0], weather.getWeatherInfo(L"city"));
    EXPECT_EQ(weather.getWeatherInfo(L"other"), nullptr);
}

// Every field of a stored weather record, in one line.
std::string describeWeather(const CData_WeatherInfo* w)
{
    // A missing record becomes a text as well, so a comparison fails with a readable message
    // instead of reading through NULL.
    if (w == NULL) {
        return "null";
    }
    // Writes the update time, then the entries in brackets, with slashes inside an entry and
    // semicolons between entries: {1, 2, 3} and {-4, 5, 6} at time "f1 a" give "f1
    // a[1/2/3;-4/5/6]".
    auto forecast = [](const CData_WeatherForecast& f) {
        std::string out = f.m_strUpdateTime.toUTF8() + "[";
        for (unsigned int i = 0; i < f.m_aryForecast.getCount(); ++i) {
            const CData_WeatherForecastInfo* e = f.m_aryForecast.getItem(i);
            out += (i > 0 ? ";" : "") + std::to_string(e->m_iValue1) + "/" + std::to_string(e->m_iValue2) + "/" +
                   std::to_string(e->m_iValue3);
        }
        return out + "]";
    };
    std::string alerts;
    for (unsigned int i = 0; i < w->m_alert.m_aryAlert.getCount(); ++i) {
        alerts += (i > 0 ? "," : "") + std::to_string(static_cast<int>(w->m_alert.m_aryAlert.getItem(i)));
    }
    const CData_WeatherObserve& o = w->m_observe;
    const CData_AirQuality& a = w->m_airQuality;
    // The parts are joined in a fixed order, which the expected strings must follow: city,
    // observation, air quality, alerts, first forecast, second forecast.
    return w->m_strCityCode.toUTF8() + " | " + o.m_strUpdateTime.toUTF8() + " " + std::to_string(o.m_iValue1) + "," +
           std::to_string(o.m_iValue2) + "," + std::to_string(o.m_iValue3) + "," + std::to_string(o.m_iValue4) +
           " | " + a.m_strUpdateTime.toUTF8() + " " + std::to_string(a.m_iValue1) + "," + std::to_string(a.m_iValue2) +
           " | " + w->m_alert.m_strUpdateTime.toUTF8() + " [" + alerts + "] | " + forecast(w->m_forecast1) + " | " +
           forecast(w->m_forecast2);
}

// Each answer's record is copied field by field into the city's one stored record; a second
// answer replaces every field, the alert values and both forecasts' entries included.
TEST_F(TelematicsTest, AWeatherAnswerCopiesEveryFieldOfEveryPart)
{
    struct tagAnswer {
        const char* tag;
        std::vector<int> alerts;
        std::vector<std::vector<int>> first, second; // forecast entries
        const char* expected;
    };
    // The second answer empties the alerts and the first forecast and grows the second one from
    // one entry to two, so leftovers from the first answer would show up in the text.
    const tagAnswer answers[] = {
        {"a", {3, 1, 2}, {{1, 2, 3}, {-4, 5, 6}}, {{7, 8, 9}},
         "c9 | obs a 11,-12,13,14 | air a 21,-22 | alert a [3,1,2] | f1 a[1/2/3;-4/5/6] | f2 a[7/8/9]"},
        {"b", {}, {}, {{10, 20, 30}, {40, 50, 60}},
         "c9 | obs b 111,-112,113,114 | air b 121,-122 | alert b [] | f1 b[] | f2 b[10/20/30;40/50/60]"},
    };
    CWeatherManager& weather = m_pLogic->getWeatherManager();
    // Shifts every number by 100 for the second answer, so 11 becomes 111 and -12 becomes -112.
    // Within an answer the observation and air values all differ, so a swapped or skipped field
    // changes the text.
    int base = 0;
    for (const tagAnswer& answer : answers) {
        SCOPED_TRACE(answer.tag);
        String tag = String::convertFromMBCS(answer.tag);
        CData_Rsp_refreshWeatherInfo* r = new CData_Rsp_refreshWeatherInfo();
        CData_WeatherInfo& in = r->m_info;
        in.m_strCityCode = L"c9";
        in.m_observe.m_strUpdateTime = L"obs " + tag;
        in.m_observe.m_iValue1 = base + 11;
        in.m_observe.m_iValue2 = -(base + 12);
        in.m_observe.m_iValue3 = base + 13;
        in.m_observe.m_iValue4 = base + 14;
        in.m_airQuality.m_strUpdateTime = L"air " + tag;
        in.m_airQuality.m_iValue1 = base + 21;
        in.m_airQuality.m_iValue2 = -(base + 22);
        in.m_alert.m_strUpdateTime = L"alert " + tag;
        for (int alert : answer.alerts) {
            in.m_alert.m_aryAlert.addItem(static_cast<EWeatherAlert>(alert));
        }
        // Remembers the entry addresses in the order they are added, first forecast before second,
        // for the comparison after the dispatch. They are only compared, never followed.
        std::vector<const CData_WeatherForecastInfo*> sent;
        auto entries = [&sent](CData_WeatherForecast& f, const String& time, const std::vector<std::vector<int>>& rows) {
            f.m_strUpdateTime = time;
            for (const std::vector<int>& row : rows) {
                CData_WeatherForecastInfo* e = new CData_WeatherForecastInfo();
                e->m_iValue1 = row[0];
                e->m_iValue2 = row[1];
                e->m_iValue3 = row[2];
                f.m_aryForecast.addItem(e);
                sent.push_back(e);
            }
        };
        entries(in.m_forecast1, L"f1 " + tag, answer.first);
        entries(in.m_forecast2, L"f2 " + tag, answer.second);
        // The record is given away here, so neither r nor the reference in may be used afterwards.
        m_pProxy->dispatchMethodResponse(31, 0, r);
        pump();
        const CData_WeatherInfo* stored = weather.getWeatherInfo(L"c9");
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(describeWeather(stored), answer.expected);
        // The entries are the answer's own, now the stored record's.
        std::vector<const CData_WeatherForecastInfo*> kept;
        // Walks the forecasts in the same order in which they were filled, so equal vectors prove
        // both the identity and the order of the entries.
        for (const CData_WeatherForecast* f : {&stored->m_forecast1, &stored->m_forecast2}) {
            for (unsigned int i = 0; i < f->m_aryForecast.getCount(); ++i) {
                kept.push_back(f->m_aryForecast.getItem(i));
            }
        }
        EXPECT_EQ(kept, sent);
        base += 100;
    }
}

// A matching detail answer is copied field by field; the images stay until their own signal.
TEST_F(TelematicsTest, AMatchingNewsDetailCopiesEveryField)
{
    CNewsManager& news = m_pLogic->getNewsManager();
    // Sets the id that the manager waits for. Without it the image signal and the detail answers
    // for "n7" would not match and would be ignored.
    news.requestNewsDetail(L"n7");
    CData_Sig_newsImageUpdate* images = new CData_Sig_newsImageUpdate();
    images->m_strNewsID = L"n7";
    CData_NewsImageInfo* image = new CData_NewsImageInfo();
    images->m_aryImage.addItem(image);
    signal(1040, images);
    pump();
    // The second round has an empty title and body: empty texts must overwrite the earlier ones,
    // not be taken as "no change".
    const wchar_t* const rounds[][4] = {{L"Title", L"10:00", L"Wire", L"Body text"}, {L"", L"11:30", L"Desk", L""}};
    for (const auto& fields : rounds) {
        CData_Rsp_requestNewsDetail* r = new CData_Rsp_requestNewsDetail();
        r->m_detail.m_strNewsID = L"n7";
        r->m_detail.m_strTitle = fields[0];
        r->m_detail.m_strTime = fields[1];
        r->m_detail.m_strSource = fields[2];
        r->m_detail.m_strBody = fields[3];
        r->m_detail.m_aryImage.addItem(new CData_NewsImageInfo()); // not read
        m_pProxy->dispatchMethodResponse(51, 0, r);
        pump();
        const CData_NewsDetail* detail = news.getLastNewsDetail();
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->m_strNewsID, L"n7");
        EXPECT_EQ(detail->m_strTitle, fields[0]);
        EXPECT_EQ(detail->m_strTime, fields[1]);
        EXPECT_EQ(detail->m_strSource, fields[2]);
        EXPECT_EQ(detail->m_strBody, fields[3]);
        ASSERT_EQ(detail->m_aryImage.getCount(), 1u);
        // The address is still that of the image from signal 1040, although each answer brought an
        // image of its own.
        EXPECT_EQ(detail->m_aryImage.getItem(0), image);
    }
    // The images raised 62 before any detail had arrived, and each of the two answers then raised
    // 61.
    EXPECT_EQ(events(), (std::vector<unsigned int>{62, 61, 61}));
}

TEST_F(TelematicsTest, FavouritesComeWithAvailabilityAndAfterASuccessfulChange)
{
    CWeatherManager& weather = m_pLogic->getWeatherManager();
    // The false signal is drained on its own first, so the request below can only come from the
    // service becoming available.
    signal(EVENT_ID_SERVICE_AVAILABLE, new CData_Sig_serviceAvailable(false));
    EXPECT_TRUE(sent().empty());
    signal(EVENT_ID_SERVICE_AVAILABLE, new CData_Sig_serviceAvailable(true));
    EXPECT_EQ(sent(), std::vector<std::string>{"requestFavoriteCityList()"});

    CData_Rsp_requestFavoriteCityList* favourites = new CData_Rsp_requestFavoriteCityList();
    favourites->m_aryCityCode.addItem(new String(L"c1"));
    favourites->m_aryCityCode.addItem(new String(L"c2"));
    favourites->m_aryCityCode.addItem(new String(L"c3"));
    m_pProxy->dispatchMethodResponse(30, 0, favourites);
    EXPECT_EQ(events(), std::vector<unsigned int>{51});
    EXPECT_EQ(weather.getFavoriteCityCount(), 3u);
    EXPECT_EQ(weather.getFavoriteCityIDByIndex(1), L"c2");
    // An index past the end gives an empty string.
    EXPECT_EQ(weather.getFavoriteCityIDByIndex(5), L"");
    EXPECT_TRUE(weather.isFavoriteCity(L"c3"));
    // "c" is only the beginning of the stored codes, so the lookup must compare whole codes.
    EXPECT_FALSE(weather.isFavoriteCity(L"c"));

    struct tagCase {
        unsigned int id;
        bool result;
        std::vector<std::string> sent;
    };
    // Ids 32 and 33 are the answers to adding and deleting. A success makes the manager ask for
    // the whole list again instead of editing its copy; a failure sends nothing. No event is
    // raised in either case, since that waits for the new list.
    const tagCase cases[] = {{32, true, {"requestFavoriteCityList()"}}, {32, false, {}},
                             {33, true, {"requestFavoriteCityList()"}}, {33, false, {}}};
    for (const tagCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + (c.result ? " ok" : " failed"));
        if (c.id == 32) {
            CData_Rsp_addFavoriteCity* r = new CData_Rsp_addFavoriteCity();
            r->m_bResult = c.result;
            m_pProxy->dispatchMethodResponse(32, 0, r);
        } else {
            CData_Rsp_deleteFavoriteCity* r = new CData_Rsp_deleteFavoriteCity();
            r->m_bResult = c.result;
            m_pProxy->dispatchMethodResponse(33, 0, r);
        }
        EXPECT_EQ(sent(), c.sent);
        EXPECT_TRUE(events().empty());
    }
    Array<String>* del = texts({L"c1"});
    weather.deleteFavoriteCity(*del);
    // The caller's array is emptied here, unlike with the notification manager's
    // deleteNotification, which leaves it as it was.
    EXPECT_EQ(del->getCount(), 0u);
    delete del;
    EXPECT_EQ(sent(), std::vector<std::string>{"deleteFavoriteCity([c1])"});
}

// Each item's id is its index in the whole list, so page(3, 10, 5, false) carries the ids "10" to
// "14" and a test can tell from an id which page an item came from.
CData_Rsp_requestNewsList* page(unsigned int type, unsigned int start, unsigned int n, bool more)
{
    CData_Rsp_requestNewsList* r = new CData_Rsp_requestNewsList();
    r->m_uiNewsType = type;
    r->m_uiStartIndex = start;
    r->m_bMore = more;
    for (unsigned int i = 0; i < n; ++i) {
        CData_NewsItem* item = new CData_NewsItem();
        item->m_strNewsID = String::toString(start + i);
        r->m_aryItem.addItem(item);
    }
    return r;
}

TEST_F(TelematicsTest, ANewsListTakesOnlyThePageThatContinuesIt)
{
    CNewsManager& news = m_pLogic->getNewsManager();
    CDataNewsList* list = news.getNewsList(3);
    ASSERT_NE(list, nullptr);
    // The list object is kept per type, so asking again returns the same pointer and its contents.
    EXPECT_EQ(news.getNewsList(3), list);
    list->requestNextPage();
    EXPECT_EQ(sent(), std::vector<std::string>{"requestNewsList(3,0)"});

    struct tagCase {
        const char* name;
        unsigned int type, start, n;
        bool more;
        unsigned int count;
        std::vector<unsigned int> events;
    };
    // The rows build on each other. After the first page the list holds 10 items and accepts only
    // type 3 starting at 10, so the pages starting at 0 and 20 and the one of type 4 are dropped
    // without an event. The last page then brings the count to 15.
    const tagCase cases[] = {
        {"first page", 3, 0, 10, true, 10, {60}},
        {"repeated first page", 3, 0, 10, true, 10, {}},
        {"a page that overtook another", 3, 20, 10, true, 10, {}},
        {"another type", 4, 10, 10, true, 10, {}},
        {"last page", 3, 10, 5, false, 15, {60}},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_pProxy->dispatchMethodResponse(50, 0, page(c.type, c.start, c.n, c.more));
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(list->getNewsCount(), c.count);
    }
    // Id "12" came with the last page, so finding it shows that the lookup covers appended items
    // too.
    ASSERT_NE(list->getNewsByID(L"12"), nullptr);
    EXPECT_EQ(list->getNewsByID(L"12")->m_strNewsID, L"12");
    // The last page said that no more follow, so this call must send nothing.
    list->requestNextPage();
    EXPECT_TRUE(sent().empty());
    // Refreshing empties the list at once, raises 60 for that, and asks for the page at index 0.
    // It also sets hasMore() back to true; otherwise the list could not be paged again.
    list->refresh();
    EXPECT_EQ(events(), std::vector<unsigned int>{60});
    EXPECT_EQ(sent(), std::vector<std::string>{"requestNewsList(3,0)"});
    EXPECT_EQ(list->getNewsCount(), 0u);
    EXPECT_TRUE(list->hasMore());
}

TEST_F(TelematicsTest, TheNewsDetailAndItsImagesAreTakenOnlyForTheRequestedId)
{
    CNewsManager& news = m_pLogic->getNewsManager();
    news.requestNewsDetail(L"n1");
    EXPECT_EQ(sent(), std::vector<std::string>{"requestNewsDetail('n1')"});
    // The unrequested "n2" comes first. If the manager took its detail or images, there would be
    // two more events and a window in which the wrong item is stored.
    for (const wchar_t* id : {L"n2", L"n1"}) {
        CData_Rsp_requestNewsDetail* r = new CData_Rsp_requestNewsDetail();
        r->m_detail.m_strNewsID = id;
        r->m_detail.m_strTitle = String(L"t") + id;
        m_pProxy->dispatchMethodResponse(51, 0, r);
        CData_Sig_newsImageUpdate* images = new CData_Sig_newsImageUpdate();
        images->m_strNewsID = id;
        images->m_aryImage.addItem(new CData_NewsImageInfo());
        signal(1040, images);
    }
    EXPECT_EQ(events(), (std::vector<unsigned int>{61, 62}));
    EXPECT_EQ(news.getLastNewsDetail()->m_strTitle, L"tn1");
    EXPECT_EQ(news.getLastNewsDetail()->m_aryImage.getCount(), 1u);
}

TEST_F(TelematicsTest, CallOperationsPassTheUnitsGate)
{
    CTBoxCallManager& calls = m_pLogic->getCallManager();
    // Calls every operation in a fixed order, so the expected vectors also check that the ones let
    // through keep that order.
    auto all = [&calls]() {
        calls.startCall(ETBoxCallType(1), L"1");
        calls.endcall(1);
        calls.acceptCall(1);
        calls.mute();
        calls.unMute();
        calls.rejectCall(1);
        calls.sendDTMFCode(1, L'5');
    };
    struct tagCase {
        const char* name;
        bool connected, enabled;
        std::vector<std::string> sent;
    };
    const std::vector<std::string> every = {"startCall(type1,'1')", "endCall(1)", "acceptCall(1)", "mute()",
                                            "unMute()", "rejectCall(1)", "sendDTMFCode(1,#53)"};
    // Rejecting a call and sending a DTMF code need only a connected unit; the other five
    // operations also need it enabled. Without a connection nothing passes, even if the unit is
    // enabled. The key L'5' is logged as its character code 53.
    const tagCase cases[] = {
        {"disconnected", false, true, {}},
        {"connected, not enabled", true, false, {"rejectCall(1)", "sendDTMFCode(1,#53)"}},
        {"connected and enabled", true, true, every},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        setUnit(c.connected, c.enabled);
        EXPECT_EQ(calls.getTBoxCallServiceAvailable(), c.connected && c.enabled);
        all();
        EXPECT_EQ(sent(), c.sent);
    }
}

TEST_F(TelematicsTest, CallStatusIsCopiedAndMuteRaisesOnlyOnAChange)
{
    CData_Sig_TBoxCallStatus* status = new CData_Sig_TBoxCallStatus();
    status->m_info.m_eCallType = ETBoxCallType(2);
    status->m_info.m_iCallState = 4;
    status->m_info.m_iValue2 = 1;
    status->m_info.m_strNumber = L"123";
    status->m_info.m_strText = L"t";
    signal(1020, status);
    // Starting from not muted, the first true is a change, the second is not and false is one
    // again, so three signals raise 21 twice.
    for (bool muted : {true, true, false}) {
        CData_Sig_TBoxCallMuteStatus* m = new CData_Sig_TBoxCallMuteStatus();
        m->m_bMuted = muted;
        signal(1021, m);
    }
    EXPECT_EQ(events(), (std::vector<unsigned int>{20, 21, 21}));
    const CData_TBoxCallInfo& info = m_pLogic->getCallManager().getCallInfo();
    EXPECT_EQ(info.m_eCallType, ETBoxCallType(2));
    EXPECT_EQ(info.m_iCallState, 4);
    EXPECT_EQ(info.m_iValue2, 1);
    EXPECT_EQ(info.m_strNumber, L"123");
    EXPECT_EQ(info.m_strText, L"t");
    EXPECT_FALSE(m_pLogic->getCallManager().isMuted());
}

TEST_F(TelematicsTest, TheSMSListIsRebuiltFromCopiesAndChangesOnlyWithTheServicesList)
{
    // This manager is created by the test and not taken from the logic, so the test also has to
    // start, stop and delete it.
    CTBoxSMSManager* sms = CTBoxSMSManager::createObject();
    sms->initialize();
    CData_Rsp_getSMSList* answer = new CData_Rsp_getSMSList();
    // Ids 10, 11 and 12 get unread, read and unread, which makes the unread count 2.
    const ESMSReadStatus statuses[] = {SMS_READ_STATUS_UNREAD, SMS_READ_STATUS_READ, SMS_READ_STATUS_UNREAD};
    for (int i = 0; i < 3; ++i) {
        CData_TBoxSMSInfo* info = new CData_TBoxSMSInfo();
        info->m_iID = 10 + i;
        info->m_strContent = String::format(L"c%d", i);
        info->m_eReadStatus = statuses[i];
        answer->m_arySMS.addItem(info);
    }
    m_pProxy->dispatchMethodResponse(61, 0, answer);
    EXPECT_EQ(events(), std::vector<unsigned int>{70});
    EXPECT_EQ(sms->getSMSCount(), 3u);
    EXPECT_EQ(sms->getUnreadSMSCount(), 2u);
    ASSERT_NE(sms->getSMSByID(11), nullptr);
    EXPECT_EQ(sms->getSMSByID(11)->getContent(), L"c1");

    // Access by index is checked and translated: 5 is past the three entries and sends nothing, 0
    // becomes id 10 and 2 becomes id 12. Access by id is passed on unchecked, so 99 and 7 are sent
    // although the list has neither.
    sms->deleteSMSByIndex(5);
    sms->deleteSMSByIndex(0);
    sms->deleteSMSByID(99);
    sms->setSMSReadByIndex(2);
    sms->setSMSReadByID(7);
    EXPECT_EQ(sent(), (std::vector<std::string>{"deleteSMS(10)", "deleteSMS(99)", "setSMSRead(12)", "setSMSRead(7)"}));
    // Sending the requests does not touch the stored entries.
    EXPECT_EQ(sms->getSMSCount(), 3u);

    // An accepted delete raises 73 and a refused one 74. Neither answer removes an entry, and the
    // new message below raises 71 without being added, so the count stays at 3.
    for (bool ok : {true, false}) {
        CData_Rsp_deleteSMSItem* r = new CData_Rsp_deleteSMSItem();
        r->m_bResult = ok;
        m_pProxy->dispatchMethodResponse(62, 0, r);
    }
    CData_Sig_newSMS* fresh = new CData_Sig_newSMS();
    fresh->m_sms.m_iID = 50;
    signal(1052, fresh);
    EXPECT_EQ(events(), (std::vector<unsigned int>{73, 74, 71}));
    EXPECT_EQ(sms->getSMSCount(), 3u);

    // An unrequested list update is handled like the answer to id 61: it replaces the entries and
    // raises 70. This one is empty, so the count falls from 3 to 0.
    m_pProxy->dispatchMethodResponse(1050, 0, new CData_Sig_SMSListUpdate());
    EXPECT_EQ(events(), std::vector<unsigned int>{70});
    EXPECT_EQ(sms->getSMSCount(), 0u);
    // The request is sent even though the list is already empty.
    sms->clearSMSList();
    EXPECT_EQ(sent(), std::vector<std::string>{"clearSMSList()"});
    // Stopped before it is deleted, so that nothing keeps delivering to the deleted object.
    sms->unInitialize();
    delete sms;
}

} // namespace
