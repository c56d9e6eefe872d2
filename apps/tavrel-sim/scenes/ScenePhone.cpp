// tavrel-sim's phone scene: the head unit pairs and connects the simulated phone, whose phone
// profile synchronises the lists; the lists load their first page; a call is taken and a second
// one dialled, the phone joins them into a conference, the calls end; a message is sent. The
// pairing code is never printed.
#include "apps/tavrel-sim/SimScript.h"
#include "features/connect/bluetoothphone/CLogicBaseBTPhone.h"
#include "features/connect/bluetoothsetting/CLogicBaseBTSetting.h"

namespace Tavrel {

namespace {

// Words the Bluetooth settings events. Where a record is read, its cast is tested and a "?" stands
// for a missing or different one, so an odd event still leaves a line in the log.
std::string describeSetting(unsigned int id, Object* data)
{
    switch (id) {
    // The answer and the signal carry the same record class and so share a case; only the label
    // differs.
    case 0:
    case 1001: {
        CData_Sig_updateBTHuDeviceInfo* r = dynamic_cast<CData_Sig_updateBTHuDeviceInfo*>(data);
        return "BTSetting " + std::string(id == 0 ? "answer 0" : "signal 1001") + " (head unit) state " +
               (r != NULL ? std::to_string(r->m_info.m_iDeviceState) : "?");
    }
    case 6: {
        CData_Rsp_getPairedDeviceList* r = dynamic_cast<CData_Rsp_getPairedDeviceList*>(data);
        return "BTSetting answer 6 (paired devices): " + (r != NULL ? std::to_string(r->m_aryDevices.getCount()) : "?");
    }
    case 1002:
        return "BTSetting signal 1002 (phone signal and battery)";
    case 1010: {
        CData_Sig_searchDeviceUpdate* r = dynamic_cast<CData_Sig_searchDeviceUpdate*>(data);
        // Only the first device of the record is named. d is NULL for a missing record too, so the
        // one test below covers both.
        CData_BTDeviceInfo* d = r != NULL ? r->m_aryDevices.getItem(0) : NULL;
        return "BTSetting signal 1010 (found) " + (d != NULL ? d->m_strName.toUTF8() : std::string("?"));
    }
    case 1011:
        return "BTSetting signal 1011 (search finished)";
    // Only the address and the status number are logged. Anything added here has to respect the
    // rule that the pairing code is not printed.
    case 1020: {
        CData_Sig_pairStatus* r = dynamic_cast<CData_Sig_pairStatus*>(data);
        return "BTSetting signal 1020 (pair status) " +
               (r != NULL ? r->m_strAddress.toUTF8() + " " + std::to_string(r->m_uiPairStatus) : std::string("?"));
    }
    case 1021: {
        CData_Sig_connectProfileStatus* r = dynamic_cast<CData_Sig_connectProfileStatus*>(data);
        return "BTSetting signal 1021 (profile) " +
               (r != NULL ? std::to_string(static_cast<int>(r->m_eProfile)) + " status " + std::to_string(r->m_uiStatus)
                          : std::string("?"));
    }
    default:
        return std::string();
    }
}

// The order of the tests matters: fixed ids come first, then any record that holds a count, then
// the page answers. What matches none of them gives an empty string.
std::string describePhone(unsigned int id, Object* data)
{
    if (id == 1002) {
        CData_Sig_callStatus* r = dynamic_cast<CData_Sig_callStatus*>(data);
        return "BTPhone signal 1002 (call) " +
               (r != NULL ? std::to_string(r->m_info.m_uiID) + " status " +
                                std::to_string(static_cast<int>(r->m_info.m_eCallStatus))
                          : std::string("?"));
    }
    if (id == 1003) {
        CData_SIG_conferenceCall* r = dynamic_cast<CData_SIG_conferenceCall*>(data);
        return "BTPhone signal 1003 (conference) " + (r != NULL ? std::to_string(r->m_uiParties) : std::string("?"));
    }
    // Tested by id ahead of the count test below, so these are reported as a start whatever record
    // they carry.
    if (id == 1010 || id == 1020 || id == 1040) {
        return "BTPhone signal " + std::to_string(id) + " (synchronisation started)";
    }
    // Goes by the record's class and not by id: one branch serves every list that reports a row
    // count, and the printed id tells them apart. NULL or another class falls through to the page
    // test.
    if (CData_BTPhoneCount* r = dynamic_cast<CData_BTPhoneCount*>(data)) {
        return "BTPhone signal " + std::to_string(id) + " (synchronised) " + std::to_string(r->m_uiCount) + " rows";
    }
    // One id for each kind of list; the rows are not counted here, because the scene prints the
    // sizes itself.
    if (id == 22 || id == 32 || id == 42 || id == 52) {
        return "BTPhone answer " + std::to_string(id) + " (a page)";
    }
    return std::string();
}

// Reads the call lines as they are at the moment, so the scene calls it again after each change
// instead of keeping the text.
std::string callLines(CCallManager& calls)
{
    std::string out;
    for (unsigned int i = 0; i < calls.getCallLineSize(); ++i) {
        const CData_CallInfo& info = calls.getCallLineByIndex(i)->getCallInfo();
        out += (i > 0 ? ", " : "") + info.m_strPhoneNumber.toUTF8() + " (" + info.m_strContactName.toUTF8() +
               ") status " + std::to_string(static_cast<int>(info.m_eCallStatus));
    }
    // Each line adds some text, so an empty string means there are no calls at all.
    return out.empty() ? "none" : out;
}

} // namespace

// Each stage needs the one before: the lists and calls need the phone profile, which comes with
// the pairing. Requests only take effect in the logic's state once script.pump() has delivered the
// answers, so the state is read after a pump.
bool scenePhone(CSimScript& script)
{
    if (!script.hear<CAbstSvcBaseBTSetting, CLogicBaseBTSetting>("BTSetting", describeSetting) ||
        !script.hear<CAbstSvcBaseBTPhone, CLogicBaseBTPhone>("BTPhone", describePhone)) {
        return false;
    }
    CLogicBaseBTSetting* setting = CLogicBaseBTSetting::getInstance();
    CLogicBaseBTPhone* phone = CLogicBaseBTPhone::getInstance();

    // 1. Pair and connect.
    setting->getHuDevice()->open();
    script.call("Logic_BTSetting head unit open()");
    script.pump();
    setting->startSearchOutDevice();
    script.call("Logic_BTSetting.startSearchOutDevice()");
    script.pump();
    // Asked for with false while the device is only found; after the pairing the lookup by address
    // passes true.
    CDataBTOutDevice* device = setting->getOutDeviceByIndex(0, false);
    if (device == NULL) {
        script.line("error", "no device was found");
        return false;
    }
    // Kept as a value of its own, because the device is looked up again by this address once it is
    // paired.
    String address = device->getAddress();
    device->startPair();
    script.call("pair " + device->getName().toUTF8() + " (" + address.toUTF8() + ")");
    script.pump();
    // The pairing takes two steps: startPair has to bring the device to the confirm status before
    // acceptPair makes sense.
    if (device->getPairStatus() != BT_PAIR_STATUS_CONFIRM) {
        script.line("error", "no pairing code to confirm");
        return false;
    }
    device->acceptPair();
    script.call("accept the pairing code the phone reported (not shown); the phone's profiles connect");
    script.pump();
    // The pointer from the search is replaced, not reused: the paired device may be a different
    // object. The profile calls further down go through this new pointer.
    device = setting->getOutDeviceByAddress(address, true);
    if (device == NULL || !device->isDeviceConnectProfile(BT_PROFILE_PHONE)) {
        script.line("error", "the phone is not connected");
        return false;
    }
    // Requested separately, before the lists are loaded, since the message list depends on it.
    device->connectProfile(BT_PROFILE_MESSAGE);
    script.call("connect the message profile");
    script.pump();

    // 2. The lists.
    phone->m_callHistoryManager.requestCallHistory(0, 20);
    phone->m_phoneBookManager.requestPhoneContact(0, 20);
    phone->m_favoriteManager.requestFavorite(0, 20);
    phone->m_smsManager.requestSMSs(0, 20);
    script.call("the first page of the call history, contacts, favourites and messages");
    // One pump serves all four requests, so the first rows are looked up only after it.
    script.pump();
    CDataCallRecord* call = phone->m_callHistoryManager.getCallHistoryByIndex(0);
    CDataContact* contact = phone->m_phoneBookManager.getPhoneContactByIndex(0);
    CDataContact* favorite = phone->m_favoriteManager.getFavoriteByIndex(0);
    CDataSMSItem* sms = phone->m_smsManager.getSMSByIndex(0);
    // All four first rows are used without further tests in the lines below, so a single missing
    // one ends the scene.
    if (call == NULL || contact == NULL || favorite == NULL || sms == NULL) {
        script.line("error", "a list has no first row");
        return false;
    }
    script.line("list", "call history: " + std::to_string(phone->m_callHistoryManager.getCallHistorySize()) +
                            " rows; first " + call->getCallInfo().m_strContactName.toUTF8() + " " +
                            call->getCallInfo().m_strPhoneNumber.toUTF8());
    script.line("list", "contacts: " + std::to_string(phone->m_phoneBookManager.getPhoneContactSize()) +
                            " rows; first " + contact->getName().toUTF8() + " " +
                            contact->getPhoneByIndex(0)->m_strNumber.toUTF8());
    script.line("list", "favourites: " + std::to_string(phone->m_favoriteManager.getFavoriteSize()) +
                            " rows; first " + favorite->getName().toUTF8());
    script.line("list", "messages: " + std::to_string(phone->m_smsManager.getSMSSize()) + " rows; first from " +
                            sms->getPhoneNumber().toUTF8() + ": " + sms->getContent().toUTF8());

    // 3. Two calls joined into a conference.
    CCallManager& calls = phone->m_callManager;
    CDataCall* ringing = calls.getCallLineByIndex(0);
    // An incoming call is optional: without one the scene goes straight on to dialling.
    if (ringing != NULL) {
        // The number is copied first, so the call object is not needed after the pump, which may
        // change the lines.
        unsigned int id = ringing->getCallInfo().m_uiID;
        calls.acceptCall(id);
        script.call("take the incoming call " + std::to_string(id));
        script.pump();
    }
    calls.dail(L"5550100");
    script.call("dial 5550100");
    script.pump();
    script.line("lines", callLines(calls) + "; conference state " + std::to_string(calls.getConferenceState()));
    calls.mergeToConferenceCall();
    script.call("merge into a conference (the simulated phone does not answer it)");
    script.pump();
    // The merge gets no answer, so the conference comes from dropping and reconnecting the phone
    // profile. The pump between the two calls lets the disconnection finish before the connection
    // is asked for.
    device->disConnectProfile(BT_PROFILE_PHONE);
    script.pump();
    device->connectProfile(BT_PROFILE_PHONE);
    script.call("reconnect the phone profile: the phone plays its test conference");
    script.pump();
    script.line("lines", callLines(calls) + "; conference state " + std::to_string(calls.getConferenceState()));
    script.line("clock", "conference clock " + std::to_string(calls.getConferenceCallTime()) +
                             " s: the phone's start and end of the conference, 10 simulated seconds apart, are "
                             "delivered together once its busy wait returns");

    // 4. End the calls.
    for (unsigned int guard = 0; calls.getCallLineSize() > 0 && guard < 8; ++guard) {
        // Index 0 is read anew each turn, because an ended call leaves the list and the next one
        // moves up: with two calls, the second is at 0 on the second turn. The guard stops after
        // eight turns if a line stays.
        unsigned int id = calls.getCallLineByIndex(0)->getCallInfo().m_uiID;
        calls.endCall(id);
        script.call("end call " + std::to_string(id));
        // Needed inside the loop: the loop's condition sees the shorter list only after the end of
        // the call has been delivered.
        script.pump();
    }
    script.line("lines", callLines(calls));
    // Reached with lines left when the guard ran out. They were printed just before, so the log
    // shows which calls stayed.
    if (calls.getCallLineSize() != 0) {
        return false;
    }

    // 5. A message and a draft.
    CDataSMSItem message;
    // getSMSInfo() gives access to the item's own data, so these assignments fill the message
    // itself. The same item is then sent and saved as a draft, and it lives until the scene
    // returns.
    message.getSMSInfo().m_strPhoneNumber = L"5550100";
    message.getSMSInfo().m_strContent = L"On my way";
    phone->m_smsManager.sendSMS(&message);
    script.call("send \"On my way\" to 5550100");
    phone->m_smsManager.saveDraftSMS(&message);
    script.call("keep it as a draft too");
    // Set before the pump that delivers both requests, so an answer to either would count against
    // the silence expected below.
    unsigned int mark = script.mark();
    script.pump();
    return script.expectQuiet(mark, "the phone takes the message and the draft without an answer");
}

} // namespace Tavrel
