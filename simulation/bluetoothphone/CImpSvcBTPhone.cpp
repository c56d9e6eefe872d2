// The simulated Bluetooth phone.
#include "simulation/bluetoothphone/CImpSvcBTPhone.h"

#include "features/connect/bluetoothphone/CAbstSvcBaseBTPhone.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Math.h"
#include "platform/framework/thread/CTime.h"

namespace Tavrel {

// Imitates a paired phone with made-up calls, contacts and messages. Each method builds a record
// and passes it through send to the phone proxy, as a signal for call, mute and hands-free changes
// and as a response for counts and pages. The rows are generated from their index on each request,
// so no phone book is stored and changes to favourites have no effect. Call control keeps no list
// of calls either: it reports the new status for whatever id it is given. Two test entry points
// play an incoming call, by way of the timer, and a conference call.
TAVREL_IMPSVC_DEFINE(BTPhone)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(BTPhone)

const String CImpSvcBTPhone::SAMPLE_NUMBER_PREFIX(L"1550000000");
const String CImpSvcBTPhone::SAMPLE_SURNAME(L"Sampleton");
const String CImpSvcBTPhone::INCOMING_NUMBER(L"15500005678");
const String CImpSvcBTPhone::CALLER_NAME(L"My Friend");

namespace {

const wchar_t* const TAG = L"HMIApp";

// Every answer goes through the phone proxy; without one it is dropped.
void send(unsigned int id, Object* record, bool response)
{
    // response selects the kind of message: true for an answer to a request, false for a signal.
    Simulated::send<CAbstSvcBaseBTPhone>(id, record, response);
}

// The rows start, start + 1, ... below start + count and below size (no wrap-around).
unsigned int pageEnd(unsigned int start, unsigned int count, unsigned int size)
{
    // A start at or past the end gives an empty range, so the page is sent without rows.
    if (start >= size) {
        return start;
    }
    // Comparing with size - start keeps start + count from overflowing for a huge count. With size
    // 100, start 95 and count 10, only 5 rows remain, so the end is 100; with start 10 it is 20.
    return size - start < count ? size : start + count;
}

} // namespace

CImpSvcBTPhone::CImpSvcBTPhone() : m_bAvailable(false), m_timer()
{
    // The timer is only prepared here; startTestFirstIncomingCall starts it. The repeat count of 1
    // makes each start report one call.
    m_timer.setListener(this);
    m_timer.setDelay(INCOMING_CALL_DELAY_MS);
    m_timer.setRepeatCount(1);
}

CImpSvcBTPhone::~CImpSvcBTPhone()
{
    // The timer holds this object as its listener, so a running timer is stopped before the object
    // goes away.
    if (m_timer.isRunning()) {
        m_timer.stop();
    }
}

String CImpSvcBTPhone::sampleNumber(unsigned int i)
{
    // The index is appended as plain decimal, without padding: 7 gives 15500000007, while 12 gives
    // 155000000012, one digit longer. The cast matches %d, and %ls needs the wide buffer rather
    // than the String.
    return String::format(L"%ls%d", SAMPLE_NUMBER_PREFIX.getBuffer(), static_cast<int>(i));
}

String CImpSvcBTPhone::sampleName(unsigned int i)
{
    return String::format(L"%ls%d", SAMPLE_SURNAME.getBuffer(), static_cast<int>(i));
}

// Every call change in this class goes out through here as signal 1002. The receiver matches it to
// a call by callId.
void CImpSvcBTPhone::sendCallStatus(unsigned int callId, const String& number, const String& name,
                                    EBTPhoneCallStatus status)
{
    CData_Sig_callStatus* record = new CData_Sig_callStatus();
    // A status that could not be built is only logged; the calling method carries on and returns
    // as usual.
    if (record == NULL) {
        CLog::error2(TAG, L"CImpSvcBTPhone::sendCallStatus: out of memory, status %d not sent", status);
        return;
    }
    record->m_info.m_uiID = callId;
    record->m_info.m_strPhoneNumber = number;
    record->m_info.m_strContactName = name;
    record->m_info.m_eCallStatus = status;
    send(1002, record, false);
}

// Picks the record class that belongs to a message id; all of them carry just the count and share
// one base, so sendCount can handle them alike. Ownership passes to the caller.
CData_BTPhoneCount* CImpSvcBTPhone::newCountRecord(unsigned int id, unsigned int count)
{
    switch (id) {
    case 21: return new CData_Rsp_requestCallHistoryCount(count);
    case 31: return new CData_Rsp_requestContactCount(count);
    case 33: return new CData_Rsp_searchContact(count);
    case 51: return new CData_Rsp_requestSMSCount(count);
    case 1012: return new CData_SIG_callHistorySyncComplete(count);
    case 1022: return new CData_SIG_phoneBookSyncComplete(count);
    case 1032: return new CData_SIG_favoriteSyncComplete(count);
    case 1042: return new CData_SIG_SMSSyncComplete(count);
    // An id outside the list gives NULL, which sendCount treats like a failed allocation: it logs
    // and sends nothing.
    default: return NULL;
    }
}

void CImpSvcBTPhone::sendCount(unsigned int id, unsigned int count)
{
    CData_BTPhoneCount* record = newCountRecord(id, count);
    if (record == NULL) {
        CLog::error2(TAG, L"CImpSvcBTPhone::sendCount: out of memory, answer %u not sent", id);
        return;
    }
    send(id, record, true);
}

unsigned int CImpSvcBTPhone::setHandFree(EBTPhoneHandFreeMode mode, unsigned int callerId)
{
    // The requested mode is echoed as the new one, so the switch appears to succeed at once.
    CData_Sig_handFreeMode* record = new CData_Sig_handFreeMode(mode);
    if (record != NULL) {
        send(1000, record, false);
    }
    return callerId;
}

unsigned int CImpSvcBTPhone::mute(unsigned int callerId)
{
    // mute and unMute use the same signal and differ only in the flag. The current state is not
    // kept, so muting twice reports it twice.
    CData_Sig_muteStatus* record = new CData_Sig_muteStatus(true);
    if (record != NULL) {
        send(1001, record, false);
    }
    return callerId;
}

unsigned int CImpSvcBTPhone::unMute(unsigned int callerId)
{
    CData_Sig_muteStatus* record = new CData_Sig_muteStatus(false);
    if (record != NULL) {
        send(1001, record, false);
    }
    return callerId;
}

// Plays an outgoing call from dialling to active: four status signals with a wait of one second
// between them. callerId is returned only after the last one, so the caller is held for the whole
// sequence.
unsigned int CImpSvcBTPhone::dail(const String& number, unsigned int callerId)
{
    String dialled(number); // the argument's record is the framework's
    // The four signals carry the same call id, which makes them one call to the receiver. The
    // local copy of the number is used for each, including those sent after a wait.
    sendCallStatus(DIALLED_CALL_ID, dialled, CALLER_NAME, BTPHONE_CALL_STATUS_2);
    waitSleep(1);
    sendCallStatus(DIALLED_CALL_ID, dialled, CALLER_NAME, BTPHONE_CALL_STATUS_4);
    waitSleep(1);
    sendCallStatus(DIALLED_CALL_ID, dialled, CALLER_NAME, BTPHONE_CALL_STATUS_5);
    waitSleep(1);
    sendCallStatus(DIALLED_CALL_ID, dialled, CALLER_NAME, BTPHONE_CALL_STATUS_ACTIVE);
    return callerId;
}

unsigned int CImpSvcBTPhone::acceptCall(unsigned int callId, unsigned int callerId)
{
    // Number and name are left empty here and in the other call-control methods; the id and status
    // alone describe the change. Any id is accepted, since there is no list to check it against.
    sendCallStatus(callId, String(), String(), BTPHONE_CALL_STATUS_ACTIVE);
    return callerId;
}

unsigned int CImpSvcBTPhone::rejectCall(unsigned int callId, unsigned int callerId)
{
    sendCallStatus(callId, String(), String(), BTPHONE_CALL_STATUS_ENDED);
    return callerId;
}

unsigned int CImpSvcBTPhone::holdOnCall(unsigned int callId, unsigned int callerId)
{
    sendCallStatus(callId, String(), String(), BTPHONE_CALL_STATUS_HELD);
    return callerId;
}

unsigned int CImpSvcBTPhone::resumeCall(unsigned int callId, unsigned int callerId)
{
    // Resuming reports the same status as accepting: a held call simply becomes active again.
    sendCallStatus(callId, String(), String(), BTPHONE_CALL_STATUS_ACTIVE);
    return callerId;
}

unsigned int CImpSvcBTPhone::endCall(unsigned int callId, unsigned int callerId)
{
    // Ending and rejecting produce the same signal, so the receiver cannot tell from it which was
    // asked for.
    sendCallStatus(callId, String(), String(), BTPHONE_CALL_STATUS_ENDED);
    return callerId;
}

unsigned int CImpSvcBTPhone::sendRquestCode(unsigned int, wchar_t, unsigned int)
{
    return 0;
}

unsigned int CImpSvcBTPhone::reqeustStartConferenceCall(unsigned int)
{
    return 0;
}

unsigned int CImpSvcBTPhone::mergeToConferenceCall(unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcBTPhone::resyncCallHistory(unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcBTPhone::requestCallHistoryCount(unsigned int callerId)
{
    // The same size limits the pages in requestCallHistory, so a caller that pages up to this
    // count gets every row.
    sendCount(21, CALL_HISTORY_SIZE);
    return callerId;
}

unsigned int CImpSvcBTPhone::requestCallHistory(unsigned int start, unsigned int count, unsigned int callerId)
{
    CData_Rsp_requestCallHistory* record = new CData_Rsp_requestCallHistory();
    if (record == NULL) {
        CLog::error2(TAG, L"CImpSvcBTPhone::requestCallHistory: out of memory, page %u not sent", start);
        return callerId;
    }
    // The start is sent back so that the receiver can place the page, even when it has no rows.
    record->m_uiStart = start;
    unsigned int end = pageEnd(start, count, CALL_HISTORY_SIZE);
    for (unsigned int i = start; i < end; ++i) {
        CData_CallInfo* info = new CData_CallInfo();
        // The row is added before it is filled, so the record owns it from then on. If adding
        // fails it is deleted here, and the rows already added still go out as a shorter page.
        if (info == NULL || !record->m_aryRows.addItem(info)) {
            delete info;
            break;
        }
        CTime now = CTime::getCurrentTime();
        info->m_strPhoneNumber = sampleNumber(i);
        info->m_strContactName = sampleName(i);
        info->m_uiTimes = static_cast<unsigned int>(Math::random(1, 20));
        info->m_dialStartTime = now;
        info->m_incommingCallTime = now;
        // The call becomes active at most 30 seconds after its start, and the end adds 30 to its
        // own random part of at least 1, so the end falls after the active time.
        info->m_callActiveTime = CTime(now.getTotalSeconds() + Math::random(1, 30));
        info->m_callEndTime = CTime(now.getTotalSeconds() + 30 + Math::random(1, 1000));
        info->m_uiWord1 = 1;
        // Every fifth row is an incoming call: 0, 5, 10 and so on.
        info->m_bComingCall = i % 5 == 0;
        // The remainder keeps the value between 0 and 2.
        info->m_uiWord2 = static_cast<unsigned int>(Math::random(1, 10) % 3);
    }
    send(22, record, true);
    return callerId;
}

unsigned int CImpSvcBTPhone::resyncPhoneContact(unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcBTPhone::requestContactCount(unsigned int callerId)
{
    sendCount(31, CONTACT_SIZE);
    return callerId;
}

// Every contact of a page carries the page's start as its id.
void CImpSvcBTPhone::sendContactPage(unsigned int id, unsigned int start, unsigned int count)
{
    CData_Rsp_page<CData_ContactInfo>* record = NULL;
    // The id chooses the record class: 32 for contacts, 34 for search results, and otherwise
    // favourites, which requestFavorite asks for with 42. The rows are the same in each case, and
    // the id is used again as the response id at the end.
    if (id == 32) {
        record = new CData_Rsp_requestContact();
    } else if (id == 34) {
        record = new CData_Rsp_requestSearchedContactResult();
    } else {
        record = new CData_Rsp_requestFavorite();
    }
    if (record == NULL) {
        CLog::error2(TAG, L"CImpSvcBTPhone::sendContactPage: out of memory, page %u not sent", start);
        return;
    }
    record->m_uiStart = start;
    // Pairs of key and value; each contact gets the same set.
    static const wchar_t* const FIELDS[][2] = {
        {L"gongshi", L"Sample Works Ltd"}, {L"zhiwei", L"developer"}, {L"address", L"1 Sample Road, Sample City"},
        {L"birthday", L"2016.01.16"},     {L"other", L"guys"},
    };
    unsigned int end = pageEnd(start, count, CONTACT_SIZE);
    for (unsigned int i = start; i < end; ++i) {
        CData_ContactInfo* contact = new CData_ContactInfo();
        if (contact == NULL || !record->m_aryRows.addItem(contact)) {
            delete contact;
            break;
        }
        contact->m_uiContactID = start;
        contact->m_strName = sampleName(i);
        for (const auto& field : FIELDS) {
            String* value = new String(field[1]);
            // The map takes over the value when it is added. On failure only this field is
            // dropped, and the contact keeps its other fields.
            if (value == NULL || !contact->m_mapFields.addItem(String(field[0]), value)) {
                delete value;
            }
        }
        // The single number is labelled with the contact's own name. If it cannot be added, the
        // contact stays in the page without a number.
        CData_PhoneNumber* number = new CData_PhoneNumber(sampleName(i), sampleNumber(i));
        if (number == NULL || !contact->m_aryPhoneNumbers.addItem(number)) {
            delete number;
        }
    }
    send(id, record, true);
}

unsigned int CImpSvcBTPhone::requestContact(unsigned int start, unsigned int count, unsigned int callerId)
{
    sendContactPage(32, start, count);
    return callerId;
}

unsigned int CImpSvcBTPhone::searchContact(const String&, unsigned int callerId)
{
    // The search text is ignored and every contact counts as a match, which agrees with
    // requestSearchedContactResult paging over the same contacts.
    sendCount(33, CONTACT_SIZE);
    return callerId;
}

unsigned int CImpSvcBTPhone::requestSearchedContactResult(unsigned int start, unsigned int count,
                                                          unsigned int callerId)
{
    sendContactPage(34, start, count);
    return callerId;
}

unsigned int CImpSvcBTPhone::requestPhoneContactIndexKeyTable(unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcBTPhone::resyncFavorite(unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcBTPhone::requestFavoriteCount(unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcBTPhone::requestFavorite(unsigned int start, unsigned int count, unsigned int callerId)
{
    // Favourites are the sample contacts again, cut at CONTACT_SIZE, whatever was added or removed
    // before.
    sendContactPage(42, start, count);
    return callerId;
}

unsigned int CImpSvcBTPhone::addToFavorite(CData_ContactInfo*, unsigned int callerId)
{
    // The contact is neither read nor kept, so it stays the caller's business.
    return callerId;
}

unsigned int CImpSvcBTPhone::removeFavoriteByID(unsigned int, unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcBTPhone::removeFavoriteByArray(const Array2<unsigned int>&, unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcBTPhone::removeAllFavorite(unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcBTPhone::resyncSMS(unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcBTPhone::requestSMSCount(unsigned int callerId)
{
    // requestSMS cuts its pages at the same size.
    sendCount(51, SMS_SIZE);
    return callerId;
}

unsigned int CImpSvcBTPhone::requestSMS(unsigned int start, unsigned int count, unsigned int callerId)
{
    CData_Rsp_requestSMS* record = new CData_Rsp_requestSMS();
    if (record == NULL) {
        CLog::error2(TAG, L"CImpSvcBTPhone::requestSMS: out of memory, page %u not sent", start);
        return callerId;
    }
    record->m_uiStart = start;
    unsigned int end = pageEnd(start, count, SMS_SIZE);
    for (unsigned int i = start; i < end; ++i) {
        CData_SMSInfo* sms = new CData_SMSInfo();
        // As with the call history, a message that cannot be added ends the page early and the
        // earlier ones are still sent.
        if (sms == NULL || !record->m_aryRows.addItem(sms)) {
            delete sms;
            break;
        }
        CTime now = CTime::getCurrentTime();
        // Odd rows get type 3 and status 0, even rows type 2 and status 1, so any page of two or
        // more rows shows both kinds.
        sms->m_uiSMSType = i % 2 == 1 ? 3 : 2;
        sms->m_uiStatus = i % 2 == 1 ? 0 : 1;
        sms->m_sendTime = now;
        sms->m_receiveTime = now;
        sms->m_strPhoneNumber = sampleNumber(i);
        sms->m_strContent = sampleName(i);
    }
    send(52, record, true);
    return callerId;
}

unsigned int CImpSvcBTPhone::sendSMS(CData_SMSInfo*, unsigned int)
{
    // This method and saveDraftSMS return 0 instead of callerId, and the message is not read.
    return 0;
}

unsigned int CImpSvcBTPhone::saveDraftSMS(CData_SMSInfo*, unsigned int)
{
    return 0;
}

void CImpSvcBTPhone::onTimer(const CTimer*, unsigned int) {}

void CImpSvcBTPhone::onTimerComplete(const CTimer* timer)
{
    // Only this object's own timer triggers the call; a completion from another one is ignored.
    if (timer == &m_timer) {
        sendCallStatus(INCOMING_CALL_ID, INCOMING_NUMBER, CALLER_NAME, BTPHONE_CALL_STATUS_INCOMING);
    }
}

void CImpSvcBTPhone::startTestFirstIncomingCall()
{
    // A run still waiting is stopped first, so asking twice leads to one incoming call, not two.
    if (m_timer.isRunning()) {
        m_timer.stop();
    }
    m_timer.start();
}

// Reports a conference call with 2 after a wait of 20 seconds and with 0 after 10 more. The method
// returns only when both waits are over. Each record is built after its wait, and a failed first
// one does not hold back the second.
void CImpSvcBTPhone::startTestConferenceCall()
{
    waitSleep(20);
    CData_SIG_conferenceCall* started = new CData_SIG_conferenceCall(2);
    if (started != NULL) {
        send(1003, started, false);
    }
    waitSleep(10);
    CData_SIG_conferenceCall* ended = new CData_SIG_conferenceCall(0);
    if (ended != NULL) {
        send(1003, ended, false);
    }
}

void CImpSvcBTPhone::waitSleep(int seconds)
{
    Simulated::waitSleep(seconds);
}

} // namespace Tavrel
