// The diagnostic feature: every command is kept, handed to the hook and announced; results go
// back with the last command, in a record under "CBaseData".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/control/diagnostic/CLogicBaseDiagnostic.h"
#include "host/ClientService.h"
#include "tests/features/vr/CommandHook.h"
#include "tests/features/vr/FeatureFixture.h"

namespace Tavrel {
// Drives the diagnostic logic from both ends: command signals go in through the proxy, and replies
// come out at a recording service. A signal with id 1000 replaces the stored command and its
// parameters, then the hook doDiagCommand runs, then event 0 is raised. replyDiagResult takes the
// command stored at that moment, and the service sees the call once the queue is pumped. The tests
// therefore pump between a command and its reply.
TAVREL_CLIENT_SERVICE(Diagnostic)
}

namespace {

using namespace Tavrel;

class CRecordingDiagnostic : public ISvcBaseDiagnostic {
public:
    void connect() override {}
    void disconnect() override {}
    bool isAvailable() override { return true; }
    unsigned int replyDiagResult(const String& command, const String& result, unsigned int callerId) override
    {
        calls.push_back({command.toUTF8(), result.toUTF8(), callerId});
        return callerId;
    }
    struct tagCall {
        std::string command;
        std::string result;
        unsigned int callerId;
    };
    std::vector<tagCall> calls;
};

class CHookedDiagnostic : public CLogicBaseDiagnostic, public TavrelTest::CommandHookLog {
public:
    void doDiagCommand() override { note(*this); }
};

using TavrelTest::command;

class DiagnosticTest : public TavrelTest::FeatureFixture<CAbstSvcBaseDiagnostic, CClientSvcDiagnostic,
                                                         CHookedDiagnostic, CRecordingDiagnostic> {
protected:
    void SetUp() override
    {
        FeatureFixture::SetUp();
        // The log gets the address of the live event list, so each hook call can note how many
        // events had come by then. m_pLogic needs the base SetUp before this.
        m_pLogic->eventsSoFar = &m_events.ids;
    }
};

TEST_F(DiagnosticTest, EveryCommandIsStoredWithFreshParametersBeforeEventZero)
{
    signal(1000, command(L"requestSwitchSources", {{L"Param", L"0"}, {L"Old", L"x"}}));
    signal(1000, command(L"requestReadSourceMode", {{L"Param", L"5"}}));
    signal(1000, command(L"requestReadSourceMode", {{L"Param", L"5"}}));
    pump();
    EXPECT_EQ(m_events.ids, (std::vector<unsigned int>{0, 0, 0}));
    // The entries read command/Param/Old: the second ends in an empty Old, so a new command drops
    // the parameters of the one before.
    EXPECT_EQ(m_pLogic->seen, (std::vector<std::string>{"requestSwitchSources/0/x", "requestReadSourceMode/5/",
                                                        "requestReadSourceMode/5/"}));
    // Hook call k saw k earlier events (0, 1, 2): each command's hook runs before its own event,
    // and after the events of the commands before it.
    EXPECT_EQ(m_pLogic->eventsBefore, (std::vector<size_t>{0, 1, 2}));
    EXPECT_EQ(m_pLogic->getCommand(), L"requestReadSourceMode");
    EXPECT_EQ(m_pLogic->getParamUInt(L"Param"), 5u);
}

TEST_F(DiagnosticTest, ParameterGettersConvertTheTextOrTheEmptyDefault)
{
    signal(1000, command(L"c", {{L"n", L"-12"}, {L"f", L"0.25"}, {L"b", L"on"}}));
    pump();
    EXPECT_EQ(m_pLogic->getParamInt(L"n"), -12);
    EXPECT_EQ(m_pLogic->getParamUInt(L"n"), 0u); // a negative text gives 0 unsigned
    EXPECT_FLOAT_EQ(m_pLogic->getParamFloat(L"f"), 0.25f);
    EXPECT_TRUE(m_pLogic->getParamBool(L"b"));
    EXPECT_EQ(m_pLogic->getParamString(L"absent"), L"");
    EXPECT_EQ(m_pLogic->getParamUInt(L"absent"), 0u);
    EXPECT_FALSE(m_pLogic->getParamBool(L"absent"));
}

TEST_F(DiagnosticTest, ResultGoesBackWithTheLastCommandInACBaseDataRecord)
{
    long records = Memory::getLiveCount("CBaseData");
    unsigned int early = m_pLogic->replyDiagResult(L"early");
    // The record exists between the reply and the pump that delivers it, and is freed by the end
    // of that pump.
    EXPECT_EQ(Memory::getLiveCount("CBaseData"), records + 1);
    pump();
    EXPECT_EQ(Memory::getLiveCount("CBaseData"), records);
    signal(1000, command(L"requestSwitchSources", {{L"Param", L"2"}}));
    pump();
    unsigned int later = m_pLogic->replyDiagResult(L"");
    pump();
    ASSERT_EQ(m_service.calls.size(), 2u);
    EXPECT_EQ(m_service.calls[0].command, ""); // before any command
    EXPECT_EQ(m_service.calls[0].result, "early");
    EXPECT_EQ(m_service.calls[0].callerId, early);
    EXPECT_EQ(m_service.calls[1].command, "requestSwitchSources");
    EXPECT_EQ(m_service.calls[1].result, "");
    EXPECT_EQ(m_service.calls[1].callerId, later);
    EXPECT_EQ(Memory::getLiveCount("CBaseData"), records);
}

TEST_F(DiagnosticTest, OnlyCommandSignalsOfTheDiagnosticProxyAreHandled)
{
    Object other;
    CData_Sig_diagCommand* cmd = command(L"c", {});
    struct tagCase {
        const char* name;
        Object* sender;
        unsigned int id;
        size_t events;
    };
    const tagCase cases[] = {
        {"VR's command id on the diagnostic proxy", m_pProxy, 1001, 0},
        {"command from another sender", &other, 1000, 0},
        {"a response id", m_pProxy, 0, 0},
        {"command from the proxy", m_pProxy, 1000, 1},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_events.clear();
        // Called directly, past the queue. Each of the first three rows spoils just the sender or
        // just the id of the row that passes.
        m_pLogic->onDispatchEvent(c.sender, c.id, cmd);
        EXPECT_EQ(m_events.ids.size(), c.events);
    }
    // onDispatchEvent does not take the data over: the same cmd serves all four cases and is
    // deleted once here.
    delete cmd;
}

TEST_F(DiagnosticTest, UnknownMethodsGoToTheBase)
{
    CBaseService::startRecordingBaseDispatch();
    EXPECT_FALSE(m_pProxy->onDispatchServiceMethod(1, 4, NULL));
    EXPECT_EQ(CBaseService::stopRecordingBaseDispatch().size(), 1u);
    m_pProxy->registerImpService(NULL);
    // With the service unregistered the call ends in the proxy: no crash on the null service, and
    // nothing recorded.
    m_pProxy->imp_replyDiagResult(L"c", L"r", 0);
    pump();
    EXPECT_TRUE(m_service.calls.empty());
}

} // namespace
