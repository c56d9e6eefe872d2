// The call lines: the status machine driven by the phone's signals, the checks in front of each
// call operation, the conference and its clock on the manual clock, and the drop of every call
// when the hands-free profile goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/features/bluetoothphone/BTFixture.h"

namespace {

using namespace Tavrel;

// One step of a scenario: an operation of the manager or a signal of a service.
struct tagStep {
    // STATUS and CONF are signals of the phone service and PROFILE is one of the settings service.
    // TICKS moves the clock, and the other kinds call the manager directly.
    enum Kind { STATUS, DIAL, ACCEPT, REJECT, HOLD, RESUME, END, MERGE, START_CONF, CONF, PROFILE, MUTE, TICKS, CODE } kind;
    unsigned int id;     // call id, parties, profile, or seconds
    const char* number;  // phone number
    unsigned int value;  // call status, profile status, key tone
};

tagStep status(unsigned int id, const char* number, unsigned int value) { return {tagStep::STATUS, id, number, value}; }
// The defaults suit operations without a target, such as MERGE. CONF also uses this form, with the
// number of parties as id.
tagStep op(tagStep::Kind kind, unsigned int id = 0, const char* number = "") { return {kind, id, number, 0}; }
// The tone is kept as a number to fit the shared value field, and run() turns it back into a
// character.
tagStep code(unsigned int id, wchar_t tone) { return {tagStep::CODE, id, "", static_cast<unsigned int>(tone)}; }

class CallLinesTest : public TavrelTest::BTFixture {
protected:
    CCallManager& calls() { return m_pPhoneLogic->m_callManager; }

    // "id:number:status" of every line, in order.
    std::string lines()
    {
        // Two incoming calls read "200:777:6 201:888:6", and no line gives an empty string. A
        // dialled line shows 4294967295, the largest 32-bit unsigned value, until the service has
        // given it an id.
        std::string out;
        for (unsigned int i = 0; i < calls().getCallLineSize(); ++i) {
            const CData_CallInfo& info = calls().getCallLineByIndex(i)->getCallInfo();
            out += (i > 0 ? " " : "") + std::to_string(info.m_uiID) + ":" + info.m_strPhoneNumber.toUTF8() + ":" +
                   std::to_string(static_cast<int>(info.m_eCallStatus));
        }
        return out;
    }

    void run(const tagStep& step)
    {
        switch (step.kind) {
        case tagStep::STATUS: {
            // Not deleted here, since phoneSignal hands the record to the framework.
            CData_Sig_callStatus* record = new CData_Sig_callStatus();
            record->m_info.m_uiID = step.id;
            record->m_info.m_strPhoneNumber = String::convertFromMBCS(step.number);
            record->m_info.m_eCallStatus = static_cast<EBTPhoneCallStatus>(step.value);
            phoneSignal(1002, record);
            break;
        }
        case tagStep::DIAL:
            calls().dail(String::convertFromMBCS(step.number));
            break;
        case tagStep::ACCEPT:
            calls().acceptCall(step.id);
            break;
        case tagStep::REJECT:
            calls().rejectCall(step.id);
            break;
        case tagStep::HOLD:
            calls().holdOnCall(step.id);
            break;
        case tagStep::RESUME:
            calls().resumeCall(step.id);
            break;
        case tagStep::END:
            calls().endCall(step.id);
            break;
        case tagStep::MERGE:
            calls().mergeToConferenceCall();
            break;
        case tagStep::START_CONF:
            calls().reqeustStartConferenceCall();
            break;
        case tagStep::CONF:
            // In the scenarios 2 parties start the conference, while 1 or 0 end it.
            phoneSignal(1003, new CData_SIG_conferenceCall(step.id));
            break;
        case tagStep::PROFILE:
            // For this kind the id is the profile and the value its status. Profile 2 with status
            // 0 is the loss of hands-free; the scenarios show that profile 4, or profile 2 with
            // status 6, changes nothing.
            settingSignal(1021, new CData_Sig_connectProfileStatus(L"10.0.1.1", static_cast<EBTProfile>(step.id),
                                                                   step.value));
            break;
        case tagStep::MUTE:
            calls().mute();
            break;
        case tagStep::TICKS:
            // The queue's clock counts in milliseconds: a step of 3 advances it by 3000.
            queue()->advance(step.id * 1000);
            break;
        case tagStep::CODE:
            calls().sendRequestCode(step.id, static_cast<wchar_t>(step.value));
            break;
        }
        pump();
    }
};

// Each row is a rule of the manager. In these rows status 1 is a dialled call, 6 an incoming one,
// 7 active, 8 held and 9 ended; 2 and 4 are passing states. Operations do not change a line's
// status themselves: after ACCEPT the line still shows 6, and only a signal moves it on.
TEST_F(CallLinesTest, StatusMachine)
{
    struct tagCase {
        const char* name;
        std::vector<tagStep> given; // run first; their calls and events are not looked at
        std::vector<tagStep> when;
        std::string lines;
        // 0 is no call, 1 one call, 2 several, 3 a running conference. It is not simply the line
        // count: a call first seen as active adds a line and leaves the state at 0. Of three lines
        // in state 2 one may end without a change, but a drop during a conference with two lines
        // goes from 3 to 1.
        int conference;
        // Checks the guards as well: an operation that does not fit the line's status, or names an
        // unknown id, must leave no entry here.
        std::vector<std::string> calls;
        // In order of arrival: 3 reports a line, 4 the start of the conference and 6 its end. When
        // a party drops out, 6 must come before the 3 of its line. Losing the hands-free profile
        // removes the lines with no event at all.
        std::vector<unsigned int> events;
    };
    const tagCase cases[] = {
        {"dial: a status-1 line without an id, then the service",
         {}, {op(tagStep::DIAL, 0, "555")}, "4294967295:555:1", 1, {"dail 555"}, {3}},
        {"dial an empty number: nothing", {}, {op(tagStep::DIAL, 0, "")}, "", 0, {}, {}},
        {"dial with one line: conference state 2",
         {status(200, "777", 6)}, {op(tagStep::DIAL, 0, "555")}, "200:777:6 4294967295:555:1", 2, {"dail 555"}, {3}},
        {"the service names the dialled call, then it is active",
         {op(tagStep::DIAL, 0, "555")}, {status(100, "555", 1), status(100, "555", 7)}, "100:555:7", 1, {}, {3, 3}},
        {"passing states are stored and reported; only status 1 names the call",
         {op(tagStep::DIAL, 0, "555")}, {status(100, "555", 2), status(100, "555", 4)}, "4294967295:555:4", 1, {},
         {3, 3}},
        {"an active call nobody dialled here becomes an outgoing line",
         {}, {status(300, "999", 7)}, "300:999:7", 0, {}, {3}},
        {"a second incoming call of the same number is a second line",
         {status(200, "777", 6)}, {status(201, "777", 6)}, "200:777:6 201:777:6", 2, {}, {3}},
        {"two lines of one number: the status ends the line of its id",
         {status(200, "777", 6), status(201, "777", 6)}, {status(201, "777", 9)}, "200:777:6", 1, {}, {3}},
        {"a dialled line is found by its number while its id is unknown, not a known line of that number",
         {status(200, "777", 6), op(tagStep::DIAL, 0, "777")}, {status(201, "777", 1), status(201, "777", 7)},
         "200:777:6 201:777:7", 2, {}, {3, 3}},
        {"a status of another number leaves the dialled line alone", {op(tagStep::DIAL, 0, "555")},
         {status(300, "999", 7)}, "4294967295:555:1 300:999:7", 1, {}, {3}},
        {"an id nobody holds is no line of its number", {status(200, "777", 6)},
         {status(300, "777", 9), status(300, "777", 8)}, "200:777:6", 1, {}, {}},
        {"status 1 or 8 for an unknown call: nothing", {}, {status(5, "1", 1), status(6, "2", 8)}, "", 0, {}, {}},
        {"accept an incoming call", {status(200, "777", 6)}, {op(tagStep::ACCEPT, 200)}, "200:777:6", 1,
         {"acceptCall 200"}, {}},
        {"reject an incoming call", {status(200, "777", 6)}, {op(tagStep::REJECT, 200)}, "200:777:6", 1,
         {"rejectCall 200"}, {}},
        {"accept or reject an active call: nothing", {status(200, "777", 6), status(200, "777", 7)},
         {op(tagStep::ACCEPT, 200), op(tagStep::REJECT, 200), op(tagStep::RESUME, 200)}, "200:777:7", 1, {}, {}},
        {"hold an active call, resume it held", {status(200, "777", 6), status(200, "777", 7)},
         {op(tagStep::HOLD, 200), status(200, "777", 8), op(tagStep::HOLD, 200), op(tagStep::RESUME, 200)},
         "200:777:8", 1, {"holdOnCall 200", "resumeCall 200"}, {3}},
        {"swap: hold the active call, resume the held one",
         {status(200, "777", 6), status(200, "777", 7), status(201, "888", 6), status(201, "888", 7),
          status(200, "777", 8)},
         {op(tagStep::HOLD, 201), op(tagStep::RESUME, 200)}, "200:777:8 201:888:7", 2,
         {"holdOnCall 201", "resumeCall 200"}, {}},
        {"end in any status; a call nobody holds is not sent", {status(200, "777", 6)},
         {op(tagStep::END, 200), op(tagStep::END, 999)}, "200:777:6", 1, {"endCall 200"}, {}},
        {"the last line ends: state 0", {status(200, "777", 6)}, {status(200, "777", 9)}, "", 0, {}, {3}},
        {"one of two lines ends: state 1", {status(200, "777", 6), status(201, "888", 6)}, {status(201, "888", 9)},
         "200:777:6", 1, {}, {3}},
        {"one of three lines ends in state 2: it stays",
         {status(200, "777", 6), status(201, "888", 6), status(202, "999", 6)}, {status(202, "999", 9)},
         "200:777:6 201:888:6", 2, {}, {3}},
        {"join: merge and start in state 2", {status(200, "777", 6), status(201, "888", 6)},
         {op(tagStep::MERGE), op(tagStep::START_CONF)}, "200:777:6 201:888:6", 2,
         {"mergeToConferenceCall", "reqeustStartConferenceCall"}, {}},
        {"merge with one call: nothing; start: sent", {status(200, "777", 6)},
         {op(tagStep::MERGE), op(tagStep::START_CONF)}, "200:777:6", 1, {"reqeustStartConferenceCall"}, {}},
        {"the conference starts", {status(200, "777", 6), status(201, "888", 6)}, {op(tagStep::CONF, 2)},
         "200:777:6 201:888:6", 3, {}, {4}},
        {"a second start while it runs: nothing", {status(200, "777", 6), status(201, "888", 6), op(tagStep::CONF, 2)},
         {op(tagStep::CONF, 2)}, "200:777:6 201:888:6", 3, {}, {}},
        {"a drop in the middle of the conference: state 1, event 6 before the line's 3",
         {status(200, "777", 6), status(201, "888", 6), op(tagStep::CONF, 2)}, {status(201, "888", 9)}, "200:777:6",
         1, {}, {6, 3}},
        {"the conference ends", {status(200, "777", 6), status(201, "888", 6), op(tagStep::CONF, 2)},
         {op(tagStep::CONF, 1)}, "200:777:6 201:888:6", 3, {}, {6}},
        {"a key tone goes to an active line", {status(200, "777", 6), status(200, "777", 7)},
         {code(200, L'#'), code(200, L'5')}, "200:777:7", 1, {"sendRquestCode 200 #", "sendRquestCode 200 5"}, {}},
        {"no key tone to a ringing, held or dialled line, nor to an id nobody holds",
         {status(200, "777", 6), status(201, "888", 6), status(201, "888", 7), status(201, "888", 8),
          op(tagStep::DIAL, 0, "555"), status(202, "555", 1)},
         {code(200, L'1'), code(201, L'2'), code(202, L'3'), code(999, L'4')}, "200:777:6 201:888:8 202:555:1", 2, {},
         {}},
        {"of two lines only the active one takes a key tone",
         {status(200, "777", 6), status(200, "777", 7), status(201, "888", 6)}, {code(201, L'9'), code(200, L'0')},
         "200:777:7 201:888:6", 2, {"sendRquestCode 200 0"}, {}},
        {"mute without a call: nothing", {}, {op(tagStep::MUTE)}, "", 0, {}, {}},
        {"mute with a call", {status(200, "777", 6)}, {op(tagStep::MUTE)}, "200:777:6", 1, {"mute"}, {}},
        {"the hands-free profile goes: every line, no event",
         {status(200, "777", 6), status(201, "888", 6), op(tagStep::CONF, 2)}, {{tagStep::PROFILE, 2, "", 0}}, "", 0,
         {}, {}},
        {"another profile or status: nothing", {status(200, "777", 6)},
         {{tagStep::PROFILE, 4, "", 0}, {tagStep::PROFILE, 2, "", 6}}, "200:777:6", 1, {}, {}},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the whole fixture for each row, so no line, clock or conference carries over
        // and the live-block counts are checked per row. The calls stay paired: the first TearDown
        // undoes the framework's SetUp, and the framework's TearDown undoes the last SetUp here.
        TearDown();
        SetUp();
        for (const tagStep& step : c.given) {
            run(step);
        }
        m_phone.log.take();
        m_events.takeIds();
        for (const tagStep& step : c.when) {
            run(step);
        }
        EXPECT_EQ(lines(), c.lines);
        EXPECT_EQ(calls().getConferenceState(), c.conference);
        EXPECT_EQ(m_phone.log.take(), c.calls);
        EXPECT_EQ(m_events.takeIds(), c.events);
    }
}

// The clock follows the service's conference signal and not the conference state, which already
// falls when one party leaves.
TEST_F(CallLinesTest, ConferenceClockRunsOnTheManualClock)
{
    run(status(200, "777", 6));
    run(status(201, "888", 6));
    run(op(tagStep::CONF, 2));
    // Removes the line events and the start event, so the next check sees the ticks only.
    m_events.takeIds();
    run({tagStep::TICKS, 3, "", 0});
    EXPECT_EQ(calls().getConferenceCallTime(), 3u);
    // One event 5 per second: three seconds in a single advance give three events, not one.
    EXPECT_EQ(m_events.takeIds(), (std::vector<unsigned int>{5, 5, 5}));

    // A party leaves: the clock goes on until the service ends the conference.
    run(status(201, "888", 9));
    // The state is 1 by now, but the clock still runs: 3 + 2 = 5 seconds.
    run({tagStep::TICKS, 2, "", 0});
    EXPECT_EQ(calls().getConferenceCallTime(), 5u);
    run(op(tagStep::CONF, 0));
    // The ticks and the end of the conference are taken out first, so any event found after the
    // next advance would come from a clock that is still running.
    m_events.takeIds();
    run({tagStep::TICKS, 5, "", 0});
    EXPECT_TRUE(m_events.takeIds().empty());
    EXPECT_FALSE(calls().isConferenceClockRunning());

    // A new conference counts from zero.
    run(status(202, "999", 6));
    run(op(tagStep::CONF, 2));
    run({tagStep::TICKS, 1, "", 0});
    // 1 and not 6, because the 5 seconds of the first conference are dropped at the new start.
    EXPECT_EQ(calls().getConferenceCallTime(), 1u);
}

// No end signal arrives from the phone service here. Dropping the lines has to stop the clock as
// well, or it would go on sending event 5 for a conference without calls.
TEST_F(CallLinesTest, TheClockStopsWhenTheHandsFreeProfileGoes)
{
    run(status(200, "777", 6));
    run(status(201, "888", 6));
    run(op(tagStep::CONF, 2));
    run({tagStep::TICKS, 2, "", 0});
    run({tagStep::PROFILE, 2, "", 0});
    // Clears the two ticks from before the loss, so the ten seconds that follow must add nothing.
    m_events.takeIds();
    run({tagStep::TICKS, 10, "", 0});
    EXPECT_FALSE(calls().isConferenceClockRunning());
    EXPECT_TRUE(m_events.takeIds().empty());
}

// Times are checked relative to the moment of dialling. They run from dialled to +7 active, +11
// second call and +13 end of that call.
TEST_F(CallLinesTest, TimesAndFlagsOfTheLines)
{
    queue()->advance(5000);
    run(op(tagStep::DIAL, 0, "555"));
    // Read after the dial, yet equal to its start time, because the manual clock does not move
    // while a step runs.
    long long dialled = CTime::getCurrentTime().getTotalSeconds();
    run(status(100, "555", 1));
    queue()->advance(7000);
    // The dialled line got id 100 from the status 1 above, and this status makes it active 7
    // seconds after the dial.
    run(status(100, "555", 7));
    ASSERT_NE(calls().getCallLineByID(100), nullptr);
    const CData_CallInfo& out = calls().getCallLineByID(100)->getCallInfo();
    EXPECT_FALSE(out.m_bComingCall);
    EXPECT_EQ(out.m_dialStartTime.getTotalSeconds(), dialled);
    EXPECT_EQ(out.m_callActiveTime.getTotalSeconds(), dialled + 7);

    // Resuming a held call keeps its active time.
    run(status(100, "555", 8));
    // The clock goes from +7 to +11. A manager that stamped each change to status 7 would now
    // store +11, while the check expects +7.
    queue()->advance(4000);
    run(status(100, "555", 7));
    EXPECT_EQ(calls().getCallLineByID(100)->getCallInfo().m_callActiveTime.getTotalSeconds(), dialled + 7);

    run(status(200, "777", 6));
    ASSERT_NE(calls().getCallLineByID(200), nullptr);
    const CData_CallInfo& in = calls().getCallLineByID(200)->getCallInfo();
    EXPECT_TRUE(in.m_bComingCall);
    // The call comes in without another advance, so it carries the +11 reached above.
    EXPECT_EQ(in.m_incommingCallTime.getTotalSeconds(), dialled + 11);

    // The ended line is reported with its end time, then removed.
    long long endTime = 0;
    // The end time must be read while the event is delivered, since the line cannot be looked up
    // afterwards. The lambda refers to a local variable; that holds because TearDown unhooks
    // m_events before it does anything else.
    m_events.probe = [&endTime](unsigned int id, Object* payload) {
        if (id == 3 && payload != NULL) {
            endTime = static_cast<CDataCall*>(payload)->getCallInfo().m_callEndTime.getTotalSeconds();
        }
        return std::string();
    };
    queue()->advance(2000);
    run(status(200, "777", 9));
    // 11 + 2 = 13. The variable starts at 0, so a missing event fails here too.
    EXPECT_EQ(endTime, dialled + 13);
    EXPECT_EQ(calls().getCallLineByID(200), nullptr);
}

TEST_F(CallLinesTest, HandsFreeAndMuteFollowTheService)
{
    // The mode is already 0, so asking for it again sends nothing to the service.
    calls().setHandFreeMode(BTPHONE_HANDFREE_MODE_0);
    pump();
    EXPECT_TRUE(m_phone.log.take().empty());
    calls().setHandFreeMode(BTPHONE_HANDFREE_MODE_1);
    pump();
    EXPECT_EQ(m_phone.log.take(), std::vector<std::string>{"setHandFree 1"});
    // The request alone does not change the mode. It stays 0 until the service confirms with
    // signal 1000, and muting follows signal 1001 in the same way.
    EXPECT_EQ(calls().getHandFreeMode(), BTPHONE_HANDFREE_MODE_0);
    phoneSignal(1000, new CData_Sig_handFreeMode(BTPHONE_HANDFREE_MODE_1));
    phoneSignal(1001, new CData_Sig_muteStatus(true));
    EXPECT_EQ(calls().getHandFreeMode(), BTPHONE_HANDFREE_MODE_1);
    EXPECT_TRUE(calls().isMuted());
    EXPECT_EQ(m_events.takeIds(), (std::vector<unsigned int>{1, 2}));
    // Muting needs a call, so a line is opened first; otherwise an empty log would not show that
    // the mute state made the decision.
    run(status(200, "777", 6));
    // The phone is already muted, so mute() sends nothing. It is still muted when unMute() runs,
    // so that request goes out as the only call.
    calls().mute();
    calls().unMute();
    pump();
    EXPECT_EQ(m_phone.log.take(), std::vector<std::string>{"unMute"});
}

TEST_F(CallLinesTest, SignalsOfAnotherSenderAreIgnored)
{
    run(status(200, "777", 6));
    run(status(201, "888", 6));
    m_events.takeIds();
    // The id and record would start the conference if they came from the phone proxy, as two calls
    // are waiting in state 2. Sent through the settings proxy, they must leave the state at 2 and
    // raise no event, so the manager has to check the sender as well as the id.
    m_pSettingProxy->dispatchSignal(1003, new CData_SIG_conferenceCall(2));
    pump();
    EXPECT_EQ(calls().getConferenceState(), 2);
    EXPECT_TRUE(m_events.takeIds().empty());
}

} // namespace
