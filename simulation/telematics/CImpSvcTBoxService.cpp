// The simulated telematics services. The sample people, numbers and places are fictitious.
#include "simulation/telematics/CImpSvcTBoxService.h"

#include "features/connect/telematics/CAbstSvcBaseTBoxService.h"

namespace Tavrel {

// Answers telematics requests at once from built-in sample data. A request that has an answer
// allocates a record, fills it and hands it to respond, which passes the caller value along, or to
// signal, which does not; both forward to the CAbstSvcBaseTBoxService proxy. Requests such as
// logout or acceptCall send nothing and just return the caller value. The inbox m_arySMS is built
// by the constructor, changed in place by the SMS calls and given out as copies. Notifications,
// cities and news are rebuilt from constants and arguments for each request, so changes asked for
// there leave no trace.
TAVREL_IMPSVC_DEFINE(TBoxService)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(TBoxService)

const wchar_t* const CImpSvcTBoxService::CITY_CODE_A = L"101010100";
const wchar_t* const CImpSvcTBoxService::CITY_CODE_B = L"101020100";

namespace {

// The message index is appended without padding, so the length varies: index 0 gives 55501000000
// with 11 digits, index 10 gives 555010000010 with 12.
const wchar_t* const SMS_NUMBER_PREFIX = L"5550100000";
// Stands in the status that endCall sends, because the number given to startCall is not kept.
const wchar_t* const CARRIER_SERVICE_NUMBER = L"55501";

} // namespace

// The inbox is filled here and nowhere else, so messages deleted later stay gone for the life of
// the object.
CImpSvcTBoxService::CImpSvcTBoxService() : m_bAvailable(false), m_arySMS()
{
    initSMSList();
}

CImpSvcTBoxService::~CImpSvcTBoxService() {}

void CImpSvcTBoxService::initSMSList()
{
    m_arySMS.clear();
    for (int i = 0; i < 20; ++i) {
        CData_TBoxSMSInfo* sms = new CData_TBoxSMSInfo();
        if (sms == NULL) {
            return;
        }
        // Ids run from 2 to 21 while the texts count from 0 to 19: the message with id 5 is
        // "test3". Deleting and marking go by this id, not by the position in the array.
        sms->m_iID = i + 2;
        sms->m_strName = String::format(L"test%d", i);
        sms->m_strNumber = String(SMS_NUMBER_PREFIX) + String::toString(i);
        sms->m_strContent = String::format(L"test content%d", i);
        sms->m_eReadStatus = SMS_READ_STATUS_UNREAD;
        sms->m_strTimeStamp = String::format(L"2017-10-%d 9:42", i);
        // The array keeps the pointer when it accepts the message; a refused one still belongs to
        // this method and is freed. The inbox then stays usable with the messages added so far,
        // and getSMSListCount reports that smaller number.
        if (!m_arySMS.addItem(sms)) {
            delete sms;
            return;
        }
    }
}

// Records are freed after dispatch, so they get duplicates: handing over the inbox's own objects
// would leave two arrays holding the same messages. If memory runs out, out keeps the copies made
// so far and the caller is not told.
void CImpSvcTBoxService::copySMSList(Array<CData_TBoxSMSInfo>& out) const
{
    for (unsigned int i = 0; i < m_arySMS.getCount(); ++i) {
        CData_TBoxSMSInfo* copy = new CData_TBoxSMSInfo();
        if (copy == NULL) {
            return;
        }
        copy->copyFrom(*m_arySMS.getItem(i));
        if (!out.addItem(copy)) {
            delete copy;
            return;
        }
    }
}

// Records go to the framework, which frees them after dispatch.
void CImpSvcTBoxService::respond(unsigned int id, unsigned int callerId, Object* record)
{
    CAbstSvcBaseTBoxService* proxy = CAbstSvcBaseTBoxService::getInstance();
    // Callers pass the result of new on even when it is null and rely on this test; no answer goes
    // out then. Without a proxy nobody takes the record over, so it is freed here, and deleting a
    // null pointer does nothing.
    if (record == NULL || proxy == NULL) {
        delete record;
        return;
    }
    proxy->dispatchMethodResponse(id, callerId, record);
}

// Ownership works as in respond, but no caller value goes along, so a receiver can't tell which
// request caused the signal. Ids 1005 and 1050 lie in the signal range too, yet are sent through
// respond and do carry it.
void CImpSvcTBoxService::signal(unsigned int id, Object* record)
{
    CAbstSvcBaseTBoxService* proxy = CAbstSvcBaseTBoxService::getInstance();
    if (record == NULL || proxy == NULL) {
        delete record;
        return;
    }
    proxy->dispatchSignal(id, record);
}

void CImpSvcTBoxService::rspGetIsLogined(CData_Rsp_getIsUserLogined& record)
{
    // Stays false after login as well, because login sends the profiles but stores no account
    // state.
    record.m_bLogined = false;
}

void CImpSvcTBoxService::sigGetUserQRInfo(CData_Sig_userQRInfoUpdate& record)
{
    record.m_info.m_strQRText = L"Login QR";
    record.m_info.m_uiValidity = 300;
}

void CImpSvcTBoxService::sigGetUserInfo(CData_Sig_userInfoUpdate& record)
{
    CData_UserInfo& info = record.m_info;
    info.m_strUserID = L"1";
    info.m_iValue = 10000;
    info.m_strGender = L"Gender";
    info.m_strPhoneNumber = L"15550100199";
    info.m_strNickName = L"Sample Driver";
    info.m_strAddress = L"1 Example Street";
    info.m_strHomePage = L"https://www.example.com";
}

void CImpSvcTBoxService::sigGetUserVehicleInfo(CData_Sig_userVehicleInfoUpdate& record)
{
    CData_UserVehicleInfo& info = record.m_info;
    info.m_strVIN = L"SAMPLEVIN00000001";
    info.m_strSeries = L"S100";
    info.m_strModel = L"Sample Model";
    info.m_strText4 = L"Mat";
    info.m_strColour = L"Blue";
    info.m_strPlace = L"Sampletown";
    info.m_strText7 = L"1Hz";
}

unsigned int CImpSvcTBoxService::getIsLogined(unsigned int callerId)
{
    CData_Rsp_getIsUserLogined* record = new CData_Rsp_getIsUserLogined();
    if (record != NULL) {
        rspGetIsLogined(*record);
    }
    respond(0, callerId, record);
    return callerId;
}

unsigned int CImpSvcTBoxService::login(String&, String&, unsigned int callerId)
{
    // Signals 1001 and 1002 are handed to the proxy in this order before login returns. No
    // response with the caller value follows, so a client learns of the login from these two
    // signals.
    getUserInfo(callerId);
    getUserVehicleInfo(callerId);
    return callerId;
}

// Nothing is sent and nothing is reset: getIsLogined gives the same answer before and after.
unsigned int CImpSvcTBoxService::logout(unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcTBoxService::getUserQRInfo(unsigned int callerId)
{
    CData_Sig_userQRInfoUpdate* record = new CData_Sig_userQRInfoUpdate();
    if (record != NULL) {
        sigGetUserQRInfo(*record);
    }
    signal(1000, record);
    return callerId;
}

unsigned int CImpSvcTBoxService::getUserInfo(unsigned int callerId)
{
    CData_Sig_userInfoUpdate* record = new CData_Sig_userInfoUpdate();
    if (record != NULL) {
        sigGetUserInfo(*record);
    }
    signal(1001, record);
    return callerId;
}

unsigned int CImpSvcTBoxService::getUserVehicleInfo(unsigned int callerId)
{
    CData_Sig_userVehicleInfoUpdate* record = new CData_Sig_userVehicleInfoUpdate();
    if (record != NULL) {
        sigGetUserVehicleInfo(*record);
    }
    signal(1002, record);
    return callerId;
}

unsigned int CImpSvcTBoxService::getCSPVersion(unsigned int callerId)
{
    CData_Rsp_getCSPVersion* record = new CData_Rsp_getCSPVersion();
    if (record != NULL) {
        record->m_strVersion = L"CSP version 1.0";
    }
    respond(6, callerId, record);
    return callerId;
}

unsigned int CImpSvcTBoxService::getDealerInfo(unsigned int callerId)
{
    CData_Rsp_getDealerInfo* record = new CData_Rsp_getDealerInfo();
    if (record != NULL) {
        for (int i = 1; i <= 2; ++i) {
            CData_DealerInfo* dealer = new CData_DealerInfo();
            if (dealer == NULL) {
                break;
            }
            dealer->m_strName = String::format(L"Dealer%d", i);
            // Counting starts at 1, so the first dealer is Dealer1 at 10 Example Road with phone
            // 555010001, and the second is Dealer2 at 20 Example Road with 555010002.
            dealer->m_strAddress = String::format(L"%d Example Road", i * 10);
            dealer->m_strPhone = String::format(L"55501000%d", i);
            // A failure ends the list early but not the request: response 7 still goes out with
            // the dealers added so far.
            if (!record->m_aryDealer.addItem(dealer)) {
                delete dealer;
                break;
            }
        }
    }
    respond(7, callerId, record);
    return callerId;
}

// Answered under the signal id: the logic hears the state only as 1005.
unsigned int CImpSvcTBoxService::getRemoteServiceActiveStatus(unsigned int callerId)
{
    CData_Sig_remoteServiceActiveStatus* record = new CData_Sig_remoteServiceActiveStatus();
    if (record != NULL) {
        record->m_bActive = true;
    }
    respond(1005, callerId, record);
    return callerId;
}

// Shared by mute and unMute. The state is not remembered, so muting twice sends 1021 twice with
// the same value.
void CImpSvcTBoxService::sendMute(bool muted)
{
    CData_Sig_TBoxCallMuteStatus* record = new CData_Sig_TBoxCallMuteStatus();
    if (record != NULL) {
        record->m_bMuted = muted;
    }
    signal(1021, record);
}

unsigned int CImpSvcTBoxService::mute(unsigned int callerId)
{
    sendMute(true);
    return callerId;
}

unsigned int CImpSvcTBoxService::unMute(unsigned int callerId)
{
    sendMute(false);
    return callerId;
}

// Builds signal 1020 for both ends of a call, which differ in the state: 4 from startCall, 1 from
// endCall. No call is stored, so nothing checks that one was started before it is ended.
void CImpSvcTBoxService::sendCallStatus(ETBoxCallType type, int state, const String& number)
{
    CData_Sig_TBoxCallStatus* record = new CData_Sig_TBoxCallStatus();
    if (record != NULL) {
        record->m_info.m_eCallType = type;
        record->m_info.m_iCallState = state;
        record->m_info.m_iValue1 = 1;
        record->m_info.m_iValue2 = 1;
        record->m_info.m_strNumber = number;
        record->m_info.m_strText = L"test start call";
    }
    signal(1020, record);
}

unsigned int CImpSvcTBoxService::startCall(ETBoxCallType type, const String& number, unsigned int callerId)
{
    // The call goes to state 4 in a single signal; no earlier states are played through, and the
    // number is passed on as given.
    sendCallStatus(type, 4, number);
    return callerId;
}

unsigned int CImpSvcTBoxService::endCall(int, unsigned int callerId)
{
    // The call id is ignored, so the type is 0 and the number a constant. Starting a call to 123
    // and ending it gives state 4 with 123, then state 1 with 55501.
    sendCallStatus(static_cast<ETBoxCallType>(0), 1, CARRIER_SERVICE_NUMBER);
    return callerId;
}

// No status follows, and the same holds for rejectCall and sendDTMFCode: a client that waits for
// 1020 after one of them gets none.
unsigned int CImpSvcTBoxService::acceptCall(int, unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcTBoxService::rejectCall(int, unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcTBoxService::sendDTMFCode(int, wchar_t, unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcTBoxService::getNotificationCount(unsigned int callerId)
{
    CData_Rsp_getNotificationCount* record = new CData_Rsp_getNotificationCount();
    if (record != NULL) {
        // Both numbers have to agree with getNotificationList, which builds five entries and
        // leaves two of them unread; change them together.
        record->m_uiTotal = 5;
        record->m_uiUnread = 2;
    }
    respond(20, callerId, record);
    return callerId;
}

unsigned int CImpSvcTBoxService::getNotificationList(unsigned int callerId)
{
    CData_Rsp_getNotificationList* record = new CData_Rsp_getNotificationList();
    if (record != NULL) {
        for (int i = 0; i < 5; ++i) {
            CData_TBoxSvcNotification* notification = new CData_TBoxSvcNotification();
            if (notification == NULL) {
                break;
            }
            notification->m_strMessageID = String::format(L"MessageId:%d", i);
            notification->m_strTitle = String::format(L"Title:%d", i);
            notification->m_strBody = String::format(L"Body:%d", i);
            notification->m_strDate = String::format(L"Date:%d", i);
            // Entries 0 and 1 are unread and 2 to 4 are read, which gives the unread count of 2
            // that getNotificationCount reports.
            notification->m_bRead = i >= 2;
            // Alternates through the list: 0, 1, 0, 1, 0.
            notification->m_iValue = i % 2;
            if (!record->m_aryNotification.addItem(notification)) {
                delete notification;
                break;
            }
        }
    }
    respond(21, callerId, record);
    return callerId;
}

// There is no stored notification to mark. This call and the two delete calls below leave the next
// list as it was, with five entries, two of them unread.
unsigned int CImpSvcTBoxService::setNotificationAsRead(const String&, unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcTBoxService::deleteNotification(Array<String>&, unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcTBoxService::deleteAllNotification(unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcTBoxService::requestFavoriteCityList(unsigned int callerId)
{
    CData_Rsp_requestFavoriteCityList* record = new CData_Rsp_requestFavoriteCityList();
    if (record != NULL) {
        const wchar_t* codes[] = {CITY_CODE_A, CITY_CODE_B};
        for (const wchar_t* code : codes) {
            String* text = new String(code);
            // The null test comes first, so a failed allocation is never offered to the list. One
            // branch serves both failures, since deleting null is harmless; the codes added before
            // stay in the answer.
            if (text == NULL || !record->m_aryCityCode.addItem(text)) {
                delete text;
                break;
            }
        }
    }
    respond(30, callerId, record);
    return callerId;
}

namespace {

void addForecast(CData_WeatherForecast& forecast, const wchar_t* time, int entries)
{
    // Set before the entries, so a forecast cut short by lack of memory still has its time.
    forecast.m_strUpdateTime = time;
    for (int i = 0; i < entries; ++i) {
        CData_WeatherForecastInfo* entry = new CData_WeatherForecastInfo();
        if (entry == NULL) {
            return;
        }
        // With eight entries the first and third values run from 1 to 8 and the second from 0 to
        // 7, so neighbouring entries can be told apart on screen.
        entry->m_iValue1 = i + 1;
        entry->m_iValue2 = i;
        entry->m_iValue3 = i + 1;
        if (!forecast.m_aryForecast.addItem(entry)) {
            delete entry;
            return;
        }
    }
}

} // namespace

unsigned int CImpSvcTBoxService::refreshWeatherInfo(const String&, unsigned int callerId)
{
    CData_Rsp_refreshWeatherInfo* record = new CData_Rsp_refreshWeatherInfo();
    if (record != NULL) {
        CData_WeatherInfo& info = record->m_info;
        info.m_strCityCode = CITY_CODE_A;
        info.m_observe.m_strUpdateTime = L"10:25";
        info.m_observe.m_iValue1 = 25;
        info.m_observe.m_iValue2 = 1;
        info.m_observe.m_iValue3 = 1;
        info.m_observe.m_iValue4 = 1;
        info.m_airQuality.m_strUpdateTime = L"11:00";
        info.m_airQuality.m_iValue1 = 30;
        info.m_airQuality.m_iValue2 = 56;
        info.m_alert.m_strUpdateTime = L"12:00";
        info.m_alert.m_aryAlert.addItem(static_cast<EWeatherAlert>(1));
        // The two forecasts differ in time and length alone: eight entries for 09:00, five for
        // 08:00, with the same values in the first five.
        addForecast(info.m_forecast1, L"09:00", 8);
        addForecast(info.m_forecast2, L"08:00", 5);
    }
    respond(31, callerId, record);
    return callerId;
}

unsigned int CImpSvcTBoxService::addFavoriteCity(const String&, unsigned int callerId)
{
    CData_Rsp_addFavoriteCity* record = new CData_Rsp_addFavoriteCity();
    if (record != NULL) {
        // The city is not stored. Success is reported for any code, and requestFavoriteCityList
        // goes on answering with its two constants.
        record->m_bResult = true;
    }
    respond(32, callerId, record);
    return callerId;
}

unsigned int CImpSvcTBoxService::deleteFavoriteCity(Array<String>&, unsigned int callerId)
{
    CData_Rsp_deleteFavoriteCity* record = new CData_Rsp_deleteFavoriteCity();
    if (record != NULL) {
        // As with adding, the codes are not read and the favourite list stays the same.
        record->m_bResult = true;
    }
    respond(33, callerId, record);
    return callerId;
}

unsigned int CImpSvcTBoxService::requestNewsList(unsigned int type, unsigned int start, unsigned int callerId)
{
    CData_Rsp_requestNewsList* record = new CData_Rsp_requestNewsList();
    if (record != NULL) {
        record->m_uiNewsType = type;
        record->m_uiStartIndex = start;
        // There is no last page: a client that keeps asking with a higher start index gets further
        // items.
        record->m_bMore = true;
        // A page has fifteen items: start 15 gives 15 to 29. For the fifteen highest start values
        // the sum wraps round to a small number, the loop does not run and the page is empty.
        for (unsigned int i = start; i < start + 15; ++i) {
            CData_NewsItem* item = new CData_NewsItem();
            if (item == NULL) {
                break;
            }
            // Type 0 from index 0 gives ids 1000 to 1014, type 1 from index 15 gives 2015 to 2029.
            // Ids of different types stay apart as long as the index is below 1000.
            item->m_strNewsID = String::toString((type + 1) * 1000 + i);
            item->m_strTitle = String(L"News Item") + String::toString(i);
            item->m_strTime = L"08:00";
            if (!record->m_aryItem.addItem(item)) {
                delete item;
                break;
            }
        }
    }
    respond(50, callerId, record);
    return callerId;
}

unsigned int CImpSvcTBoxService::requestNewsDetail(const String& newsID, unsigned int callerId)
{
    CData_Rsp_requestNewsDetail* record = new CData_Rsp_requestNewsDetail();
    if (record != NULL) {
        CData_NewsDetail& detail = record->m_detail;
        // The id is not looked up: whatever comes in is echoed and worked into title and body, so
        // id 1003 gives the title "News detail1003". Ids that were never listed get an article
        // too.
        detail.m_strNewsID = newsID;
        detail.m_strTitle = String(L"News detail") + newsID;
        detail.m_strTime = L"12:10";
        detail.m_strSource = L"source";
        detail.m_strBody = String(L"News detail body") + newsID;
    }
    respond(51, callerId, record);
    return callerId;
}

unsigned int CImpSvcTBoxService::getSMSListCount(unsigned int callerId)
{
    CData_Rsp_getSMSCount* record = new CData_Rsp_getSMSCount();
    if (record != NULL) {
        record->m_uiCount = m_arySMS.getCount();
    }
    respond(60, callerId, record);
    return callerId;
}

unsigned int CImpSvcTBoxService::getSMSList(unsigned int callerId)
{
    CData_Rsp_getSMSList* record = new CData_Rsp_getSMSList();
    if (record != NULL) {
        // The answer is a snapshot: marking or deleting messages afterwards does not change a list
        // already sent.
        copySMSList(record->m_arySMS);
    }
    respond(61, callerId, record);
    return callerId;
}

unsigned int CImpSvcTBoxService::deleteSMS(int smsID, unsigned int callerId)
{
    unsigned int i = 0;
    while (i < m_arySMS.getCount()) {
        // The index moves on only when the message is kept. After a removal the next message sits
        // at the same index, and stepping on as well would skip it, which matters when two
        // neighbours share an id.
        if (m_arySMS.getItem(i)->m_iID == smsID) {
            m_arySMS.deleteItem(i);
        } else {
            ++i;
        }
    }
    CData_Rsp_deleteSMSItem* result = new CData_Rsp_deleteSMSItem();
    if (result != NULL) {
        result->m_iValue = 0;
        result->m_bResult = true;
    }
    respond(62, callerId, result);
    // Built after the removal, so it holds what is left: deleting id 7 from the full inbox sends
    // nineteen messages. Its allocation is separate from the result's, so one can go out without
    // the other.
    CData_Sig_SMSListUpdate* update = new CData_Sig_SMSListUpdate();
    if (update != NULL) {
        copySMSList(update->m_arySMS);
    }
    respond(1050, callerId, update);
    return callerId;
}

// Neither a response nor the list update 1050 is sent, unlike in deleteSMS. Clients see the empty
// inbox when they next ask for the list or the count.
unsigned int CImpSvcTBoxService::clearSMSList(unsigned int callerId)
{
    m_arySMS.clear();
    return callerId;
}

unsigned int CImpSvcTBoxService::setSMSRead(int smsID, unsigned int callerId)
{
    // Goes on after a match, so all messages with the id are marked; an unknown id changes
    // nothing. Nothing is sent, and the new status shows in the next copy of the list.
    for (unsigned int i = 0; i < m_arySMS.getCount(); ++i) {
        if (m_arySMS.getItem(i)->m_iID == smsID) {
            m_arySMS.getItem(i)->m_eReadStatus = SMS_READ_STATUS_READ;
        }
    }
    return callerId;
}

} // namespace Tavrel
