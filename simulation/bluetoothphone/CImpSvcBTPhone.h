// CImpSvcBTPhone: the simulated Bluetooth phone: call-status sequences for dialling and call
// control, a test incoming call 15 s after it is asked for, a test conference, and the paged
// lists generated from each row's index (100 calls, 1000 contacts, 10000 messages).
#pragma once

#include "features/connect/bluetoothphone/ISvcBaseBTPhone.h"
#include "platform/framework/base/String.h"
#include "platform/framework/thread/CTimer.h"
#include "platform/framework/thread/ITimerListener.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcBTPhone : public ISvcBaseBTPhone, public ITimerListener, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(BTPhone)

public:
    static constexpr unsigned int CALL_HISTORY_SIZE = 100;
    static constexpr unsigned int CONTACT_SIZE = 1000;
    static constexpr unsigned int SMS_SIZE = 10000;
    static constexpr unsigned int INCOMING_CALL_DELAY_MS = 15000;
    static constexpr unsigned int DIALLED_CALL_ID = 100;
    static constexpr unsigned int INCOMING_CALL_ID = 200;

    static const String SAMPLE_NUMBER_PREFIX;  // ten digits, the row index follows
    static const String SAMPLE_SURNAME;        // the row index follows
    static const String INCOMING_NUMBER;       // eleven digits
    static const String CALLER_NAME;           // "My Friend"

    virtual unsigned int setHandFree(EBTPhoneHandFreeMode mode, unsigned int callerId) override;
    virtual unsigned int mute(unsigned int callerId) override;
    virtual unsigned int unMute(unsigned int callerId) override;
    // Statuses 2, 4, 5, 7 for call 100, a second apart (blocks about 3 s).
    virtual unsigned int dail(const String& number, unsigned int callerId) override;
    virtual unsigned int acceptCall(unsigned int callId, unsigned int callerId) override;
    virtual unsigned int rejectCall(unsigned int callId, unsigned int callerId) override;
    virtual unsigned int holdOnCall(unsigned int callId, unsigned int callerId) override;
    virtual unsigned int resumeCall(unsigned int callId, unsigned int callerId) override;
    virtual unsigned int endCall(unsigned int callId, unsigned int callerId) override;
    virtual unsigned int sendRquestCode(unsigned int callId, wchar_t code, unsigned int callerId) override;
    virtual unsigned int reqeustStartConferenceCall(unsigned int callerId) override;
    virtual unsigned int mergeToConferenceCall(unsigned int callerId) override;
    virtual unsigned int resyncCallHistory(unsigned int callerId) override;
    virtual unsigned int requestCallHistoryCount(unsigned int callerId) override;
    virtual unsigned int requestCallHistory(unsigned int start, unsigned int count, unsigned int callerId) override;
    virtual unsigned int resyncPhoneContact(unsigned int callerId) override;
    virtual unsigned int requestContactCount(unsigned int callerId) override;
    virtual unsigned int requestContact(unsigned int start, unsigned int count, unsigned int callerId) override;
    virtual unsigned int searchContact(const String& text, unsigned int callerId) override;
    virtual unsigned int requestSearchedContactResult(unsigned int start, unsigned int count,
                                                      unsigned int callerId) override;
    virtual unsigned int requestPhoneContactIndexKeyTable(unsigned int callerId) override;
    virtual unsigned int resyncFavorite(unsigned int callerId) override;
    virtual unsigned int requestFavoriteCount(unsigned int callerId) override;
    virtual unsigned int requestFavorite(unsigned int start, unsigned int count, unsigned int callerId) override;
    virtual unsigned int addToFavorite(CData_ContactInfo* contact, unsigned int callerId) override;
    virtual unsigned int removeFavoriteByID(unsigned int contactId, unsigned int callerId) override;
    virtual unsigned int removeFavoriteByArray(const Array2<unsigned int>& contactIds, unsigned int callerId) override;
    virtual unsigned int removeAllFavorite(unsigned int callerId) override;
    virtual unsigned int resyncSMS(unsigned int callerId) override;
    virtual unsigned int requestSMSCount(unsigned int callerId) override;
    virtual unsigned int requestSMS(unsigned int start, unsigned int count, unsigned int callerId) override;
    virtual unsigned int sendSMS(CData_SMSInfo* sms, unsigned int callerId) override;
    virtual unsigned int saveDraftSMS(CData_SMSInfo* sms, unsigned int callerId) override;

    virtual void onTimer(const CTimer* timer, unsigned int tick) override;
    // The service's own timer: the test incoming call (call 200, status 6).
    virtual void onTimerComplete(const CTimer* timer) override;

    // (Re)starts the 15 s countdown to the test incoming call.
    void startTestFirstIncomingCall();
    // 20 s, a two-party conference, 10 s, its end (blocks about 30 s).
    void startTestConferenceCall();
    // Returns once the clock's whole seconds have advanced by seconds.
    void waitSleep(int seconds);

    // A new record for a count the phone's proxy carries: the answers 21, 31, 33 and 51 and the
    // sync-complete signals 1012, 1022, 1032 and 1042 (the settings service sends those). NULL for
    // another id, or when memory runs out.
    static CData_BTPhoneCount* newCountRecord(unsigned int id, unsigned int count);

    TAVREL_DECLARE_ALLOCATOR("CImpSvcBTPhone")

private:
    void sendCallStatus(unsigned int callId, const String& number, const String& name, EBTPhoneCallStatus status);
    void sendCount(unsigned int id, unsigned int count);
    void sendContactPage(unsigned int id, unsigned int start, unsigned int count);
    static String sampleNumber(unsigned int i);
    static String sampleName(unsigned int i);

    CTimer m_timer; // the test incoming call
};

} // namespace Tavrel
