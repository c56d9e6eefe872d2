// Test helper for the Bluetooth features: both proxies with the host's client-side objects and
// stand-in services that record every call as text, both logics listening, their events
// recorded with a probe, on the manual clock with the live-block counts checked at the end.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "features/connect/bluetoothphone/CLogicBaseBTPhone.h"
#include "features/connect/bluetoothsetting/CLogicBaseBTSetting.h"
#include "host/ClientService.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "tests/support/LeakCheck.h"

namespace Tavrel {
// Placed in namespace Tavrel because the fixture below names the client classes as
// Tavrel::CClientSvcBTPhone and Tavrel::CClientSvcBTSetting.
TAVREL_CLIENT_SERVICE(BTPhone)
TAVREL_CLIENT_SERVICE(BTSetting)
}

namespace TavrelTest {

using namespace Tavrel;

// The text of a call's arguments.
inline std::string describe(unsigned int v) { return std::to_string(v); }
inline std::string describe(int v) { return std::to_string(v); }
// Enums are logged as their number, so an expected text reads "setHandFree 1" and does not depend
// on the enumerator's name.
inline std::string describe(Tavrel::EBTPhoneHandFreeMode v) { return std::to_string(static_cast<int>(v)); }
inline std::string describe(Tavrel::EBTDeviceType v) { return std::to_string(static_cast<int>(v)); }
inline std::string describe(Tavrel::EBTProfile v) { return std::to_string(static_cast<int>(v)); }
// Logs the character itself and not its code: L'#' gives "#", not "35".
inline std::string describe(wchar_t v) { return Tavrel::String(std::wstring(1, v)).toUTF8(); }
inline std::string describe(const Tavrel::String& v) { return v.toUTF8(); }
inline std::string describe(const Tavrel::Array2<unsigned int>& v)
{
    // The comma goes before each item but the first: 4 and 7 give "[4,7]", and an empty array
    // gives "[]".
    std::string out = "[";
    for (unsigned int i = 0; i < v.getCount(); ++i) {
        out += (i > 0 ? "," : "") + std::to_string(v.getItem(i));
    }
    return out + "]";
}
// type/send status/status/number/content/send time set
inline std::string describe(Tavrel::CData_SMSInfo* v)
{
    // A null record is logged as a word, so a test can expect it and the helper does not
    // dereference it.
    if (v == NULL) {
        return "null";
    }
    // The send time is only compared with that of a default CTime. The text says whether a time
    // was set, and expected strings stay free of clock values.
    return std::to_string(v->m_uiSMSType) + "/" + std::to_string(v->m_uiSendStatus) + "/" +
           std::to_string(v->m_uiStatus) + "/" + v->m_strPhoneNumber.toUTF8() + "/" + v->m_strContent.toUTF8() +
           (v->m_sendTime.getTotalSeconds() != Tavrel::CTime().getTotalSeconds() ? "/stamped" : "/unstamped");
}
// id/name/field=value;.../numbers
inline std::string describe(Tavrel::CData_ContactInfo* v)
{
    if (v == NULL) {
        return "null";
    }
    std::string out = std::to_string(v->m_uiContactID) + "/" + v->m_strName.toUTF8() + "/";
    // The map holds its own iteration position, so it must be reset before the walk. Describing a
    // contact moves that position and would upset a walk already under way on the same map.
    v->m_mapFields.resetIterator();
    while (v->m_mapFields.hasNext()) {
        Tavrel::MapContactField::tagPair pair = v->m_mapFields.next();
        out += pair.pKey->toUTF8() + "=" + pair.pValue->toUTF8() + ";";
    }
    out += "/";
    for (unsigned int i = 0; i < v->m_aryPhoneNumbers.getCount(); ++i) {
        // Here the separator follows each number, unlike the arrays above: two numbers end the
        // text as "555;777;", and none leaves it ending in "/".
        out += v->m_aryPhoneNumbers.getItem(i)->m_strNumber.toUTF8() + ";";
    }
    return out;
}
inline std::string describe(Tavrel::CData_BTDeviceInfo* v)
{
    if (v == NULL) {
        return "null";
    }
    return v->m_strName.toUTF8() + "/" + (v->m_bVisibility ? "visible" : "hidden") + "/" +
           std::to_string(v->m_aryProfiles.getCount()) + " profiles/state " + std::to_string(v->m_iDeviceState);
}
inline std::string describe(const Tavrel::Array<Tavrel::CData_Profile>& v)
{
    std::string out = "[";
    for (unsigned int i = 0; i < v.getCount(); ++i) {
        out += (i > 0 ? "," : "") + std::to_string(static_cast<int>(v.getItem(i)->m_eProfile));
    }
    return out + "]";
}

// Closes the argument list that the macro below builds. Each macro argument brings a trailing
// comma, so something must follow the last one, and a method without arguments still makes a valid
// call.
struct tagArgsEnd {
};
// Ends the recursion. For the marker alone this plain overload is preferred to the template, which
// has no describe() for it.
inline std::string describeAll(tagArgsEnd) { return ""; }
template <class A, class... R>
std::string describeAll(const A& first, const R&... rest)
{
    // The rest is described first, so that a space is added only when text follows. The arguments
    // 200 and L'#' give "200" + " " + "#". An empty string as last argument leaves no trace in the
    // text.
    std::string tail = describeAll(rest...);
    return describe(first) + (tail.empty() ? "" : " " + tail);
}

// The calls that reached a stand-in service, as "method args".
struct CallLog {
    unsigned int add(const char* method, const std::string& args, unsigned int callerId)
    {
        calls.push_back(std::string(method) + (args.empty() ? "" : " " + args));
        return callerId;
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        // The swap empties the log while handing it out, so the next check sees only calls made
        // after this one.
        out.swap(calls);
        return out;
    }
    std::vector<std::string> calls;
};

// Applied to a feature's method list, this writes one override per entry. The logged text uses the
// name exactly as the list spells it, so expected strings must say "dail" or
// "reqeustStartConferenceCall".
#define TAVREL_TEST_RECORD_(X, id, name, kind, ...)                                                            \
    unsigned int name(TAVREL_PP_PARAMS(__VA_ARGS__) unsigned int callerId) override                             \
    {                                                                                                          \
        return log.add(#name, ::TavrelTest::describeAll(TAVREL_PP_ARGS(__VA_ARGS__)::TavrelTest::tagArgsEnd()), \
                       callerId);                                                                              \
    }

// New entries in the method list get their recording override without a change here, provided
// describe() has an overload for each of their argument types.
class CRecordingBTPhone : public Tavrel::ISvcBaseBTPhone {
public:
    void connect() override {}
    void disconnect() override {}
    bool isAvailable() override { return available; }
    TAVREL_METHODS_BTPhone(TAVREL_TEST_RECORD_, BTPhone)
    CallLog log;
    bool available = true;
};

class CRecordingBTSetting : public Tavrel::ISvcBaseBTSetting {
public:
    void connect() override {}
    void disconnect() override {}
    bool isAvailable() override { return available; }
    TAVREL_METHODS_BTSetting(TAVREL_TEST_RECORD_, BTSetting)
    CallLog log;
    bool available = false;
};

// Every logic event: the id, and what the probe said about the payload.
struct BTEventLog : Tavrel::IEventListener {
    void onDispatchEvent(Tavrel::Object*, unsigned int id, Tavrel::Object* payload) override
    {
        ids.push_back(id);
        // Without a probe an empty note is stored, so ids and notes keep the same length and
        // index. The probe runs during the event and only its text is kept, so the log does not
        // hold on to the payload.
        notes.push_back(probe ? probe(id, payload) : std::string());
    }
    std::vector<unsigned int> takeIds()
    {
        std::vector<unsigned int> out;
        out.swap(ids);
        // Dropped together with the ids, because a note belongs to the id at the same index.
        notes.clear();
        return out;
    }
    std::vector<unsigned int> ids;
    std::vector<std::string> notes;
    std::function<std::string(unsigned int, Tavrel::Object*)> probe;
};

// Both features wired as the host wires them; the settings logic first, as in the host's table.
class BTFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed start makes every time in a test reproducible; time then moves only when a test
        // advances it.
        Tavrel::CTime::useManualClock(1000000);
        // Emptied before the scope opens, so messages left from earlier do not enter its counts.
        queue()->clear();
        m_pScope = new MemoryScope();
        m_pSettingProxy = new Tavrel::CAbstSvcBaseBTSetting();
        m_pSettingClient = new Tavrel::CClientSvcBTSetting(m_pSettingProxy);
        m_pSettingProxy->setService(m_pSettingClient);
        m_pSettingProxy->addEventListener(m_pSettingClient);
        m_pSettingProxy->registerImpService(&m_setting);
        m_pPhoneProxy = new Tavrel::CAbstSvcBaseBTPhone();
        m_pPhoneClient = new Tavrel::CClientSvcBTPhone(m_pPhoneProxy);
        m_pPhoneProxy->setService(m_pPhoneClient);
        m_pPhoneProxy->addEventListener(m_pPhoneClient);
        m_pPhoneProxy->registerImpService(&m_phone);
        m_pSettingLogic = Tavrel::CLogicBaseBTSetting::createObject();
        m_pPhoneLogic = Tavrel::CLogicBaseBTPhone::createObject();
        ASSERT_TRUE(m_pSettingLogic->initialize());
        ASSERT_TRUE(m_pPhoneLogic->initialize());
        // Added after initialize(), so events raised while the logics start up are not recorded.
        m_pSettingLogic->addEventListener(&m_settingEvents);
        m_pPhoneLogic->addEventListener(&m_events);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: listeners, logics, then clients before the proxies they were
        // built on. The queue is cleared once these are gone and before the scope closes, because
        // records still waiting in it would count as live.
        m_pPhoneLogic->removeEventListener(&m_events);
        m_pSettingLogic->removeEventListener(&m_settingEvents);
        m_pPhoneLogic->unInitialize();
        m_pSettingLogic->unInitialize();
        delete m_pPhoneLogic;
        delete m_pSettingLogic;
        m_pPhoneProxy->removeEventListener(m_pPhoneClient);
        m_pSettingProxy->removeEventListener(m_pSettingClient);
        delete m_pPhoneClient;
        delete m_pPhoneProxy;
        delete m_pSettingClient;
        delete m_pSettingProxy;
        queue()->clear();
        delete m_pScope;
        Tavrel::CTime::useSystemClock();
    }

    static Tavrel::CMessageQueue* queue() { return Tavrel::CMessageQueue::getInstance(); }
    void pump() { queue()->runUntilIdle(); }
    // A signal (or answer) of the phone service, delivered at once.
    void phoneSignal(unsigned int id, Tavrel::Object* record)
    {
        // The tests pass a record made with new and do not delete it: it belongs to the framework
        // from here on.
        m_pPhoneProxy->dispatchSignal(id, record);
        pump();
    }
    void settingSignal(unsigned int id, Tavrel::Object* record)
    {
        // Same steps through the other proxy. The sender matters to the logics, so a signal has to
        // be sent through the proxy of the service it comes from.
        m_pSettingProxy->dispatchSignal(id, record);
        pump();
    }

    MemoryScope* m_pScope = nullptr;
    Tavrel::CAbstSvcBaseBTSetting* m_pSettingProxy = nullptr;
    Tavrel::CClientSvcBTSetting* m_pSettingClient = nullptr;
    Tavrel::CAbstSvcBaseBTPhone* m_pPhoneProxy = nullptr;
    Tavrel::CClientSvcBTPhone* m_pPhoneClient = nullptr;
    Tavrel::CLogicBaseBTSetting* m_pSettingLogic = nullptr;
    Tavrel::CLogicBaseBTPhone* m_pPhoneLogic = nullptr;
    CRecordingBTPhone m_phone;
    CRecordingBTSetting m_setting;
    BTEventLog m_events;
    BTEventLog m_settingEvents;
};

} // namespace TavrelTest
