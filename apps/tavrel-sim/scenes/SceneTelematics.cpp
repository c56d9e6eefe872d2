// tavrel-sim's telematics scene: the unit connected and enabled, a login with the QR code, the
// weather of a favourite city, a page of news with one item's detail, and the notifications.
// No login text or QR data is printed: only their lengths.
#include "apps/tavrel-sim/SimScript.h"
#include "features/connect/tbox/CLogicBaseTBox.h"
#include "features/connect/telematics/CLogicBaseTBoxService.h"

namespace Tavrel {

namespace {

// Gives the log text for one TBox message. The id alone decides which record type data is cast to,
// and static_cast does no run-time check, so each case must name the record its id really carries.
// With id 2 and a SIM status of 3 the text is "TBox response 2 (SIM status 3)".
std::string describeTBox(unsigned int id, Object* data)
{
    switch (id) {
    case 0: return std::string("TBox response 0 (connect status) ") +
                   (static_cast<CData_Rsp_getTBoxConnectStatus*>(data)->m_bConnected ? "connected" : "disconnected");
    case 1: return "TBox response 1 (version) " + static_cast<CData_Rsp_getTBoxVersionInfo*>(data)->m_info.m_strMPUVersion.toUTF8();
    case 2: return "TBox response 2 (SIM status " + std::to_string(static_cast<CData_Rsp_getSIMStatus*>(data)->m_status.m_uiSIMStatus) + ")";
    case 7: return "TBox response 7 (traffic summary)";
    case 1004: return std::string("TBox answer 1004 (enable status) ") +
                      (static_cast<CData_Sig_TBoxEnableStatus*>(data)->m_bEnabled ? "enabled" : "disabled");
    // An id without a case gives an empty string, so a new message needs its own case here before
    // it has a text.
    default: return std::string();
    }
}

// The counterpart of describeTBox for the service's messages. The two number their messages
// separately: id 0 is the connect status there and the login state here, so the functions can't be
// swapped or merged.
std::string describeService(unsigned int id, Object* data)
{
    switch (id) {
    case 0: return std::string("TBoxService response 0 (logged in) ") +
                   (static_cast<CData_Rsp_getIsUserLogined*>(data)->m_bLogined ? "yes" : "no");
    // The braces give r its own scope; without them the later case labels would jump past its
    // initialisation, which C++ rejects.
    case 20: {
        CData_Rsp_getNotificationCount* r = static_cast<CData_Rsp_getNotificationCount*>(data);
        return "TBoxService response 20 (notifications) " + std::to_string(r->m_uiTotal) + " total, " +
               std::to_string(r->m_uiUnread) + " unread";
    }
    case 21: return "TBoxService response 21 (notification list)";
    case 30: return "TBoxService response 30 (favourite cities) " +
                    std::to_string(static_cast<CData_Rsp_requestFavoriteCityList*>(data)->m_aryCityCode.getCount());
    case 31: return "TBoxService response 31 (weather of city " +
                    static_cast<CData_Rsp_refreshWeatherInfo*>(data)->m_info.m_strCityCode.toUTF8() + ")";
    case 50: {
        // For type 0, start index 20 and 20 rows the text reads "(news type 0 from 20) 20 items":
        // the count is that of this answer, not of the whole list.
        CData_Rsp_requestNewsList* r = static_cast<CData_Rsp_requestNewsList*>(data);
        return "TBoxService response 50 (news type " + std::to_string(r->m_uiNewsType) + " from " +
               std::to_string(r->m_uiStartIndex) + ") " + std::to_string(r->m_aryItem.getCount()) + " items";
    }
    case 51: return "TBoxService response 51 (news detail " +
                    static_cast<CData_Rsp_requestNewsDetail*>(data)->m_detail.m_strNewsID.toUTF8() + ")";
    case 1000: return "TBoxService signal 1000 (QR code, " +
                      std::to_string(static_cast<CData_Sig_userQRInfoUpdate*>(data)->m_info.m_strQRText.length()) + " characters)";
    case 1001: return "TBoxService signal 1001 (user profile)";
    case 1002: return "TBoxService signal 1002 (vehicle profile)";
    case 1005: return std::string("TBoxService answer 1005 (remote services) ") +
                      (static_cast<CData_Sig_remoteServiceActiveStatus*>(data)->m_bActive ? "active" : "inactive");
    default: return std::string();
    }
}

} // namespace

// Each step makes its request, logs the call, pumps, and only then reads the result from the
// logic's managers, since the answers come back as messages and not as return values. Only a
// failed hear() or a missing QR code ends the scene with false; missing weather, news or
// notifications just leave out their lines.
bool sceneTelematics(CSimScript& script)
{
    // The || stops at the first failure, so TBoxService is not heard when TBox could not be.
    if (!script.hear<CAbstSvcBaseTBox, CLogicBaseTBox>("TBox", describeTBox) ||
        !script.hear<CAbstSvcBaseTBoxService, CLogicBaseTBoxService>("TBoxService", describeService)) {
        return false;
    }
    CLogicBaseTBox* box = CLogicBaseTBox::getInstance();
    CLogicBaseTBoxService* logic = CLogicBaseTBoxService::getInstance();
    // A reference into the logic, so the reads after each pump() see what the answers have
    // changed.
    CUserManager& user = logic->getUserManager();

    script.wait(500);
    // This goes to the service directly and returns just a request id; the state itself is read
    // from box after the pump.
    unsigned int id = CAbstSvcBaseTBox::getService()->getTBoxEnableStatus(0);
    script.call("Svc_TBox.getTBoxEnableStatus() -> request " + std::to_string(id));
    script.pump();
    // The inner parentheses are needed: + binds tighter than ?:, so without them the joined string
    // would become the condition.
    script.line("note", std::string("the unit is ") + (box->isConnected() ? "connected" : "not connected") + " and " +
                            (box->isEnabled() ? "enabled" : "not enabled") + "; telematics calls " +
                            (logic->getCallManager().getTBoxCallServiceAvailable() ? "possible" : "not possible"));

    script.wait(500);
    // NULL means that no code is kept yet and that this very call has asked for one, so the same
    // getter is called again after the pump to fetch what arrived.
    CData_UserQRInfo* qr = user.getUserQRInfo();
    script.call(std::string("Logic_TBoxService user.getUserQRInfo() -> ") + (qr != NULL ? "kept" : "none yet, asked for"));
    script.pump();
    qr = user.getUserQRInfo();
    // The login below takes its account from the code's text, so the scene can't go on without it.
    if (qr == NULL) {
        script.line("error", "no QR code arrived");
        return false;
    }
    script.line("note", "QR code of " + std::to_string(qr->m_strQRText.length()) + " characters, valid for " +
                            std::to_string(qr->m_uiValidity) + " ticks");
    // The QR code stands for the user's account here; neither text is printed.
    String account = qr->m_strQRText;
    String secret;
    user.login(account, secret);
    script.call("Logic_TBoxService user.login(" + std::to_string(account.length()) + " characters, " +
                std::to_string(secret.length()) + " characters)");
    script.pump();
    // The two profiles are checked separately, as either may be missing after the login; with
    // neither the line reads "profile of nobody, vehicle none".
    script.line("note", std::string("profile of ") +
                            (user.getUserInfo() != NULL ? user.getUserInfo()->m_strNickName.toUTF8() : std::string("nobody")) +
                            ", vehicle " +
                            (user.getUserVehicleInfo() != NULL ? user.getUserVehicleInfo()->m_strModel.toUTF8() : std::string("none")));

    script.wait(500);
    CWeatherManager& weather = logic->getWeatherManager();
    // The first favourite's code is both what is asked for and the key under which the result is
    // looked up after the pump.
    String city = weather.getFavoriteCityIDByIndex(0);
    weather.refreshWeatherInfo(city);
    script.call("Logic_TBoxService weather.refreshWeatherInfo(\"" + city.toUTF8() + "\")");
    script.pump();
    CData_WeatherInfo* info = weather.getWeatherInfo(city);
    // NULL here means that nothing is kept under the requested code. The lookup is then repeated
    // with one fixed city code; if that finds nothing either, the weather line is left out and the
    // scene goes on.
    if (info == NULL) {
        script.line("note", "the service answered for another city than the one asked for");
        info = weather.getWeatherInfo(String(L"101010100"));
    }
    if (info != NULL) {
        script.line("note", "weather observed at " + info->m_observe.m_strUpdateTime.toUTF8() + ": " +
                                std::to_string(info->m_observe.m_iValue1) + ", forecasts of " +
                                std::to_string(info->m_forecast1.m_aryForecast.getCount()) + " and " +
                                std::to_string(info->m_forecast2.m_aryForecast.getCount()) + " entries");
    }

    script.wait(500);
    // The same list object is used before and after the pump, so the page that requestNextPage()
    // brings shows up in its getNewsCount().
    CDataNewsList* news = logic->getNewsManager().getNewsList(0);
    news->requestNextPage();
    script.call("Logic_TBoxService news list 0: requestNextPage()");
    script.pump();
    // Item 0 is dereferenced without a further check, so this guard must stay ahead of it. An
    // empty list skips the detail step without failing the scene.
    if (news->getNewsCount() > 0) {
        String first = news->getNewsByIndex(0)->m_strNewsID;
        logic->getNewsManager().requestNewsDetail(first);
        script.call("Logic_TBoxService news.requestNewsDetail(\"" + first.toUTF8() + "\")");
        // The detail is read through getLastNewsDetail(), so the answer has to be pumped through
        // before the title is printed.
        script.pump();
        script.line("note", "news detail: " + logic->getNewsManager().getLastNewsDetail()->m_strTitle.toUTF8());
    }

    script.wait(500);
    CNotificationManager& notes = logic->getNotificationManager();
    notes.syncNotification();
    script.call("Logic_TBoxService notifications.syncNotification()");
    script.pump();
    script.line("note", std::to_string(notes.getNotificationSize()) + " notifications in the list");
    // Index 0 is taken for the newest entry, which relies on the list's order. With an empty list
    // the NULL check skips the read mark and the count line.
    CData_TBoxSvcNotification* newest = notes.getNotificationByIndex(0);
    if (newest != NULL) {
        script.line("note", "notification \"" + newest->m_strTitle.toUTF8() + "\" received");
        notes.setNotificationAsRead(newest->m_strMessageID);
        script.call("Logic_TBoxService notifications.setNotificationAsRead(\"" + newest->m_strMessageID.toUTF8() + "\")");
        // Pumped before the counts are read, so that they can reflect the entry just marked as
        // read.
        script.pump();
        script.line("note", std::to_string(notes.getUnreadCount()) + " of " + std::to_string(notes.getTotalCount()) +
                                " notifications unread");
    }
    script.wait(500);
    return true;
}

} // namespace Tavrel
