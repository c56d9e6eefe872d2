// The voice-recognition feature: its proxy's packing, and its logic's status, command and data
// handling, through the framework's queue with a stand-in service that records what it gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/control/vr/CLogicBaseVR.h"
#include "platform/framework/config/CSXMLParser.h"
#include "host/ClientService.h"
#include "tests/features/vr/CommandHook.h"
#include "tests/features/vr/FeatureFixture.h"

namespace Tavrel {
// Checks the voice-recognition logic and its proxy from both ends of the framework's queue.
// Signals put in with signal() reach the logic when pump() runs, and the logic's own calls travel
// through the proxy to CRecordingVR, which keeps them in order. The results are therefore checked
// after a pump, except where a test dispatches a record directly or looks at what still waits in
// the queue. Live counts kept per allocation name show who owns a record or document at each
// point.
TAVREL_CLIENT_SERVICE(VR)
}

namespace {

using namespace Tavrel;

// One call that reached the service.
struct tagCall {
    std::string method;
    std::string command;
    std::string result;
    // Pairs in the order the map's iterator yields them, which need not be the order in which they
    // were set.
    std::vector<std::pair<std::string, std::string>> params;
    unsigned int callerId;
};

// The iterator's position belongs to the map itself and moves even through a const reference, so
// the reset must come first: a map that was already walked would yield nothing. The walk leaves
// the position at the end.
std::vector<std::pair<std::string, std::string>> pairsOf(const MapStringString& map)
{
    std::vector<std::pair<std::string, std::string>> out;
    map.resetIterator();
    while (map.hasNext()) {
        MapStringString::tagPair pair = map.next();
        out.emplace_back(pair.pKey->toUTF8(), pair.pValue->toUTF8());
    }
    return out;
}

// Copies its arguments into plain strings during the call, so a test can still compare them after
// the framework has freed the record that carried them. Each recorded method answers with the
// caller id it was given.
class CRecordingVR : public ISvcBaseVR {
public:
    void connect() override {}
    void disconnect() override {}
    bool isAvailable() override { return true; }
    unsigned int startVR(unsigned int callerId) override { return add({"startVR", "", "", {}, callerId}); }
    unsigned int stopVR(unsigned int callerId) override { return add({"stopVR", "", "", {}, callerId}); }
    unsigned int replyVRCommandResult(const String& command, const String& result, unsigned int callerId) override
    {
        return add({"replyVRCommandResult", command.toUTF8(), result.toUTF8(), {}, callerId});
    }
    unsigned int executeUserCommand(const String& command, const MapStringString& params, unsigned int callerId) override
    {
        return add({"executeUserCommand", command.toUTF8(), "", pairsOf(params), callerId});
    }
    unsigned int add(const tagCall& call)
    {
        calls.push_back(call);
        return call.callerId;
    }
    std::vector<tagCall> calls;
};

// A logic whose hook records what it sees when a command arrives.
class CHookedVR : public CLogicBaseVR, public TavrelTest::CommandHookLog {
public:
    // Called when a command arrives. What note() keeps in seen reads as command, Param and Old
    // joined by slashes, so "requestMusic/7/" is a command whose map held no Old.
    void doVRCommand() override { note(*this); }
};

using TavrelTest::command;

// A parsed document, allocated under "CSXMLParser".
CSXMLParser* document(const wchar_t* text)
{
    // The caller owns the parser, and the tests pass it straight on to a CData_Sig_VRData. A
    // failed parse is reported with EXPECT because ASSERT contains a plain return and cannot be
    // used in a function that returns a value.
    CSXMLParser* parser = new CSXMLParser();
    EXPECT_TRUE(parser->parseFromString(text));
    return parser;
}

class VRTest : public TavrelTest::FeatureFixture<CAbstSvcBaseVR, CClientSvcVR, CHookedVR, CRecordingVR> {
protected:
    void SetUp() override
    {
        FeatureFixture::SetUp();
        // Must follow the base's SetUp, as it uses m_pLogic. The logic gets a pointer to the live
        // list of event ids, so that its hook can note how many events were heard before it ran.
        m_pLogic->eventsSoFar = &m_events.ids;
    }
};

TEST_F(VRTest, StatusRaisesEventZeroOnlyWhenItChanges)
{
    struct tagCase {
        const char* name;
        std::vector<unsigned int> statuses;
        // How many events the row must raise, all with id 0.
        size_t events;
        unsigned int last;
    };
    // Each row starts from status 0. In the last one, 1, 2, 2, 1 makes three changes (0 to 1, 1 to
    // 2, 2 to 1) and the repeated 2 raises nothing, hence three events from four signals.
    const tagCase cases[] = {
        {"started", {1}, 1, 1},
        {"started twice", {1, 1}, 1, 1},
        {"first status 0", {0}, 0, 0},
        {"started, stopped, stopped, started", {1, 2, 2, 1}, 3, 1},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One logic per row, because the status left by the row before would decide whether the
        // first signal counts as a change.
        CLogicBaseVR* logic = CLogicBaseVR::createObject(); // fresh, status 0
        TavrelTest::EventLog events;
        logic->addEventListener(&events);
        for (unsigned int status : c.statuses) {
            // Lives on the stack and is handed to the logic directly: the queue would free it
            // after dispatch. The sender must be the proxy, or the logic ignores the event.
            CData_Sig_VRStatus record(status);
            logic->onDispatchEvent(m_pProxy, 1000, &record);
        }
        // With parentheses this vector is c.events copies of 0, so one comparison checks the
        // number of events and their ids.
        EXPECT_EQ(events.ids, std::vector<unsigned int>(c.events, 0u));
        EXPECT_EQ(logic->getVRStatus(), c.last);
        // The logic goes first, while the listener it points to is still in scope.
        delete logic;
    }
}

TEST_F(VRTest, EveryCommandIsStoredWithFreshParametersBeforeEventOne)
{
    // All three commands are signalled before the single pump, so the checks below also show that
    // hook and event alternate for each command instead of running in two groups.
    signal(1001, command(L"requestNavigation", {{L"Param", L"3"}, {L"Old", L"x"}}));
    signal(1001, command(L"requestMusic", {{L"Param", L"7"}}));
    signal(1001, command(L"requestMusic", {{L"Param", L"7"}})); // a repeat raises again
    pump();
    EXPECT_EQ(m_events.ids, (std::vector<unsigned int>{1, 1, 1}));
    // The hook ran before each event and saw the new command, without the old parameters.
    EXPECT_EQ(m_pLogic->seen,
              (std::vector<std::string>{"requestNavigation/3/x", "requestMusic/7/", "requestMusic/7/"}));
    // The number of events already heard at each hook call. 0, 1, 2 means each hook ran before its
    // own command's event and after the event of the command before.
    EXPECT_EQ(m_pLogic->eventsBefore, (std::vector<size_t>{0, 1, 2}));
    EXPECT_EQ(m_pLogic->getCommand(), L"requestMusic");
    for (Object* sender : m_events.senders) {
        EXPECT_EQ(sender, static_cast<Object*>(m_pLogic));
    }
}

TEST_F(VRTest, ParameterGettersConvertTheTextOrTheEmptyDefault)
{
    signal(1001, command(L"c", {{L"n", L"42"}, {L"neg", L"-3"}, {L"f", L"2.5"}, {L"on", L"true"}, {L"hex", L"0x10"}}));
    pump();
    struct tagCase {
        const wchar_t* name;
        const wchar_t* text;
        int i;
        unsigned int u;
        float f;
        bool b;
    };
    // Negative text gives 0 as unsigned instead of wrapping, "2.5" is cut to 2 for the integers,
    // and "0x10" is read as hexadecimal 16 by all three number getters. "true" is no number and
    // gives 0, yet counts as true, as does every other text in the table; the absent name yields
    // the empty string, zeros and false.
    const tagCase cases[] = {
        {L"n", L"42", 42, 42u, 42.0f, true},
        {L"neg", L"-3", -3, 0u, -3.0f, true},
        {L"f", L"2.5", 2, 2u, 2.5f, true},
        {L"on", L"true", 0, 0u, 0.0f, true},
        {L"hex", L"0x10", 16, 16u, 16.0f, true},
        {L"absent", L"", 0, 0u, 0.0f, false},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(String(c.name).toUTF8());
        EXPECT_EQ(m_pLogic->getParamString(c.name), c.text);
        EXPECT_EQ(m_pLogic->getParamInt(c.name), c.i);
        EXPECT_EQ(m_pLogic->getParamUInt(c.name), c.u);
        EXPECT_FLOAT_EQ(m_pLogic->getParamFloat(c.name), c.f);
        EXPECT_EQ(m_pLogic->getParamBool(c.name), c.b);
    }
}

TEST_F(VRTest, VRDataIsTakenOverAndTheFormerDocumentDeleted)
{
    // A baseline, so that the checks count only the documents made in this test.
    long parsers = Memory::getLiveCount("CSXMLParser");
    EXPECT_EQ(m_pLogic->getVRData(), nullptr);

    signal(1002, new CData_Sig_VRData(document(L"<vr><a/></vr>")));
    pump();
    // ASSERT, since the next line dereferences the pointer.
    ASSERT_NE(m_pLogic->getVRData(), nullptr);
    EXPECT_EQ(m_pLogic->getVRData()->getName(), L"vr");
    // The record was freed after dispatch, the document lives on in the logic.
    EXPECT_EQ(Memory::getLiveCount("CSXMLParser"), parsers + 1);

    signal(1002, new CData_Sig_VRData(document(L"<second/>")));
    pump();
    EXPECT_EQ(m_pLogic->getVRData()->getName(), L"second");
    // Still one above the baseline although two documents were made: taking the second deleted the
    // first.
    EXPECT_EQ(Memory::getLiveCount("CSXMLParser"), parsers + 1);
    EXPECT_EQ(m_events.ids, (std::vector<unsigned int>{2, 2}));

    // A data signal nobody takes frees its document with the record.
    m_pLogic->unInitialize();
    signal(1002, new CData_Sig_VRData(document(L"<unheard/>")));
    pump();
    // The one left is "second", which the logic keeps while uninitialized.
    EXPECT_EQ(Memory::getLiveCount("CSXMLParser"), parsers + 1);
    ASSERT_TRUE(m_pLogic->initialize());
    // The logic's destruction (TearDown) deletes the document it holds: the scope checks it.
}

TEST_F(VRTest, ReplySendsTheLastCommandWithTheResult)
{
    // No command has arrived yet, but the reply is sent all the same, with an empty command.
    unsigned int before = m_pLogic->replyVRCommandResult(L"early");
    pump();
    signal(1001, command(L"requestPhoneCall", {{L"Param", L"1"}}));
    // The command must be delivered before the next reply, because the reply uses the command the
    // logic has stored when it is called.
    pump();
    unsigned int after = m_pLogic->replyVRCommandResult(L"done");
    pump();
    ASSERT_EQ(m_service.calls.size(), 2u);
    EXPECT_EQ(m_service.calls[0].method, "replyVRCommandResult");
    EXPECT_EQ(m_service.calls[0].command, ""); // before any command
    EXPECT_EQ(m_service.calls[0].result, "early");
    EXPECT_EQ(m_service.calls[0].callerId, before); // the framework's value, not the logic's 0
    EXPECT_EQ(m_service.calls[1].command, "requestPhoneCall");
    EXPECT_EQ(m_service.calls[1].result, "done");
    EXPECT_EQ(m_service.calls[1].callerId, after);
}

TEST_F(VRTest, ExecuteUserCommandSendsACopyAndLeavesTheCallersMapAtItsEnd)
{
    MapStringString params;
    params.setValueByKey(L"b", L"2");
    params.setValueByKey(L"a", L"1");
    unsigned int id = m_pLogic->executeUserCommand(L"open", params);
    // A nonzero id means the call was queued.
    EXPECT_NE(id, 0u);
    EXPECT_FALSE(params.hasNext()); // walked with a fresh snapshot, its position at the end
    params.setValueByKey(L"a", L"changed"); // after the call: not what travels
    pump();
    ASSERT_EQ(m_service.calls.size(), 1u);
    EXPECT_EQ(m_service.calls[0].method, "executeUserCommand");
    EXPECT_EQ(m_service.calls[0].command, "open");
    // The keys were set as b, a and arrive as a, b: the map is walked in key order. The value of a
    // is the one from before the change, as the queued record has its own copy.
    EXPECT_EQ(m_service.calls[0].params, (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(m_service.calls[0].callerId, id);
}

// Each method travels under its id with its record, freed once after dispatch.
TEST_F(VRTest, EachMethodPacksItsRecordUnderItsClassNameAndFreesItOnce)
{
    MapStringString params;
    params.setValueByKey(L"k", L"v");
    struct tagCase {
        const char* method;
        // A plain function pointer, which only lambdas without captures convert to; proxy and map
        // are therefore passed as arguments.
        unsigned int (*call)(CAbstSvcBaseVR* proxy, const MapStringString& params);
        const char* className; // NULL: no record
    };
    const tagCase cases[] = {
        {"startVR", [](CAbstSvcBaseVR* p, const MapStringString&) { return p->imp_startVR(0); }, NULL},
        {"stopVR", [](CAbstSvcBaseVR* p, const MapStringString&) { return p->imp_stopVR(0); }, NULL},
        {"replyVRCommandResult",
         [](CAbstSvcBaseVR* p, const MapStringString&) { return p->imp_replyVRCommandResult(L"c", L"r", 0); }, "Object"},
        {"executeUserCommand",
         [](CAbstSvcBaseVR* p, const MapStringString& m) { return p->imp_executeUserCommand(L"c", m, 0); }, "Object"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.method);
        m_service.calls.clear();
        long objects = Memory::getLiveCount("Object");
        CBaseService::startRecordingBaseDispatch();
        unsigned int id = c.call(m_pProxy, params);
        EXPECT_NE(id, 0u);
        // Between call and pump the record waits in the queue, so the count is one higher for the
        // two methods with arguments and unchanged for the other two.
        EXPECT_EQ(Memory::getLiveCount("Object"), objects + (c.className != NULL ? 1 : 0));
        pump();
        EXPECT_TRUE(CBaseService::stopRecordingBaseDispatch().empty()); // routed, not the base's
        EXPECT_EQ(Memory::getLiveCount("Object"), objects);
        ASSERT_EQ(m_service.calls.size(), 1u);
        EXPECT_EQ(m_service.calls[0].method, c.method);
        EXPECT_EQ(m_service.calls[0].callerId, id);
    }
    // The client-side object forwards the logic's calls to the same imp_ members.
    m_service.calls.clear();
    m_pLogic->startVR();
    m_pLogic->stopVR();
    pump();
    ASSERT_EQ(m_service.calls.size(), 2u);
    EXPECT_EQ(m_service.calls[0].method, "startVR");
    EXPECT_EQ(m_service.calls[1].method, "stopVR");
}

TEST_F(VRTest, UnknownMethodsGoToTheBaseAndCallsWithoutAnImplementationAreDropped)
{
    CBaseService::startRecordingBaseDispatch();
    // 4 is not one of the proxy's method ids, so the base gets it with caller id 9 unchanged, and
    // the base's false comes back.
    EXPECT_FALSE(m_pProxy->onDispatchServiceMethod(4, 9, NULL));
    std::vector<CBaseService::tagBaseDispatch> base = CBaseService::stopRecordingBaseDispatch();
    ASSERT_EQ(base.size(), 1u);
    EXPECT_EQ(base[0].methodId, 4u);
    EXPECT_EQ(base[0].callerId, 9u);

    m_pProxy->registerImpService(NULL);
    // Without an implementation a known id still counts as handled and gives true; nothing is
    // called.
    EXPECT_TRUE(m_pProxy->onDispatchServiceMethod(1, 9, NULL));
    m_pProxy->imp_replyVRCommandResult(L"c", L"r", 0);
    pump();
    EXPECT_TRUE(m_service.calls.empty());
}

TEST_F(VRTest, OnlyTheVRProxysEventsAreHandled)
{
    Object other;
    CData_Sig_VRStatus status(1);
    // Used by two rows. A direct dispatch does not free its data, so the test deletes it at the
    // end.
    CData_Sig_diagCommand* cmd = command(L"c", {});
    struct tagCase {
        const char* name;
        Object* sender;
        unsigned int id;
        Object* data;
        size_t events;
    };
    // The last row is the counter-check: the same command record that is ignored from another
    // sender raises an event when the proxy sends it, so the zero above comes from the sender and
    // not from the record.
    const tagCase cases[] = {
        {"status from another sender", &other, 1000, &status, 0},
        {"command from another sender", &other, 1001, cmd, 0},
        {"unhandled id from the proxy", m_pProxy, 1003, &status, 0},
        {"availability from the proxy", m_pProxy, EVENT_ID_SERVICE_AVAILABLE, NULL, 0},
        {"command from the proxy", m_pProxy, 1001, cmd, 1},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_events.clear();
        m_pLogic->onDispatchEvent(c.sender, c.id, c.data);
        EXPECT_EQ(m_events.ids.size(), c.events);
    }
    // The status record carries 1, so 0 here shows that neither the foreign sender nor id 1003 got
    // it stored.
    EXPECT_EQ(m_pLogic->getVRStatus(), 0u);
    delete cmd;
}

} // namespace
