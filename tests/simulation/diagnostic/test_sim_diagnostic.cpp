// The simulated diagnostic service behind its proxy: replyDiagResult's log lines, the source-switch
// sequence on an empty result (20 every 4 s, then 127), its restart, the other command senders
// and the busy wait on the manual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/control/diagnostic/CAbstSvcBaseDiagnostic.h"
#include "tests/simulation/vr/PluginFixture.h"

namespace {

using namespace Tavrel;

class SimDiagnosticTest : public TavrelTest::ProxyFixture<CAbstSvcBaseDiagnostic> {
};

// Calls the service directly with three pairs of texts and expects exactly three log lines per
// call: in, the texts, out. The return value is the number passed in.
TEST_F(SimDiagnosticTest, CommandAndResultAreLoggedInFullAndAnswerNothing)
{
    struct tagCase {
        const char* name;
        const wchar_t* command;
        const wchar_t* result;
        const char* logged; // the middle line
    };
    const tagCase cases[] = {
        {"known command", L"requestReadSourceMode", L"FM 87.5",
         "CImpSvcDiagnostic::replyDiagResult strCommand : requestReadSourceMode strResult : FM 87.5"},
        {"any command", L"unlock pin=4711", L"ok",
         "CImpSvcDiagnostic::replyDiagResult strCommand : unlock pin=4711 strResult : ok"},
        // The texts are arguments of the line, never its format.
        {"percent signs", L"%s%n", L"100%",
         "CImpSvcDiagnostic::replyDiagResult strCommand : %s%n strResult : 100%"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLog::startCapture();
        EXPECT_EQ(m_pService->replyDiagResult(c.command, c.result, 77), 77u);
        std::vector<std::string> lines = linesOf(CLog::stopCapture(), L"HMIApp");
        EXPECT_EQ(lines, (std::vector<std::string>{"CImpSvcDiagnostic::replyDiagResult in", c.logged,
                                                   "CImpSvcDiagnostic::replyDiagResult out"}));
    }
    // 100 s is longer than the 80 s a full sequence takes, so one started by any of the three
    // cases would have shown up.
    queue()->advance(100000);
    EXPECT_TRUE(m_answers.answers.empty()); // a non-empty result starts nothing
}

TEST_F(SimDiagnosticTest, EmptyResultPlaysTwentySourceSwitchesThen127)
{
    // Goes through the proxy, so the request and the answers both take the whole path. The empty
    // second text is what starts the sequence.
    m_pProxy->imp_replyDiagResult(L"requestSwitchSources", L"", 0);
    queue()->advance(20 * 4000);
    std::vector<std::string> expected;
    for (unsigned int n = 0; n < 20; ++n) {
        expected.push_back(std::to_string(n));
    }
    expected.push_back("127");
    EXPECT_EQ(m_answers.params(), expected);
    for (size_t i = 0; i < m_answers.answers.size(); ++i) {
        const TavrelTest::tagAnswer& answer = m_answers.answers[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(answer.id, 1000u);
        EXPECT_EQ(answer.sender, static_cast<Object*>(m_pProxy));
        EXPECT_EQ(answer.command, "requestSwitchSources");
        EXPECT_TRUE(answer.extrasEmpty);
        // Answer i is due after i + 1 periods: 0 at 4000 ms, 19 at 80000 ms. The 21st, 127, has no
        // period of its own and shares the 80000 ms of 19.
        EXPECT_EQ(answer.atMs, 4000ull * (i < 20 ? i + 1 : 20));
    }
    // Ten more periods bring nothing, which shows that the sequence stops after 127 and does not
    // start over.
    queue()->advance(40000);
    EXPECT_EQ(m_answers.answers.size(), 21u);
}

// start() is called whether or not the sequence runs: the framework's timer restarts it.
TEST_F(SimDiagnosticTest, EmptyResultWhileRunningRestartsTheSequence)
{
    m_pService->replyDiagResult(L"c", L"", 0);
    queue()->advance(9000); // 0 at 4 s, 1 at 8 s
    // Restarts both the count and the running period. The step that was due at 12 s is dropped,
    // and the next answer is 0 at 9 + 4 = 13 s.
    m_pService->replyDiagResult(L"c", L"", 0);
    queue()->advance(8000); // 0 at 13 s, 1 at 17 s
    EXPECT_EQ(m_answers.params(), (std::vector<std::string>{"0", "1", "0", "1"}));
    EXPECT_EQ(m_answers.answers[2].atMs, 13000ull);
    // A non-empty result leaves the running sequence alone.
    m_pService->replyDiagResult(L"c", L"ok", 0);
    // The clock goes from 17 s to 21 s, one period after the last step. Getting 2 shows that the
    // count went on; a restart would have given 0 again.
    queue()->advance(4000);
    EXPECT_EQ(m_answers.params().back(), "2");
}

TEST_F(SimDiagnosticTest, CommandSendersAndTheirNames)
{
    // The number handed to the member comes back as the text of the answer's parameter, here "3",
    // under the command that belongs to that member.
    callMember("CImpSvcDiagnostic", "requestCurrentSource", 3);
    callMember("CImpSvcDiagnostic", "switchSource", 9);
    // Looks up a member function by class, name and parameter code, "v" standing for no
    // parameters, and calls it as a plain function with the object as first argument. This depends
    // on a calling convention that passes the object pointer that way.
    void (*skip)(void*) = reinterpret_cast<void (*)(void*)>(symbol("CImpSvcDiagnostic", "sendSkipSignal", "v"));
    ASSERT_NE(skip, nullptr);
    skip(service("CImpSvcDiagnostic"));
    pump();
    ASSERT_EQ(m_answers.answers.size(), 3u);
    EXPECT_EQ(m_answers.answers[0].command, "requestReadSourceMode");
    EXPECT_EQ(m_answers.answers[1].command, "requestSwitchSources");
    EXPECT_EQ(m_answers.answers[2].command, "requestSkipWelcomeCfmScreenLogin");
    // sendSkipSignal takes no number, so the final "1" is supplied by the service itself.
    EXPECT_EQ(m_answers.params(), (std::vector<std::string>{"3", "9", "1"}));

    struct tagName {
        const char* constant;
        const char* text;
    };
    // Pairs the name of each constant with its exact text. The texts are compared letter by
    // letter, so irregular capitals such as in requestFmSeekStart and requestSetFMFrequencyStart
    // matter.
    const tagName names[] = {
        {"DIAGNOSTIC_COMMAND_REQUESTSKIPWELCOMECFMSCREENLOGIN", "requestSkipWelcomeCfmScreenLogin"},
        {"DIAGNOSTIC_COMMAND_REQUESTSWITCHSOURCES", "requestSwitchSources"},
        {"DIAGNOSTIC_COMMAND_REQUESTREADSOURCEMODE", "requestReadSourceMode"},
        {"DIAGNOSTIC_COMMAND_REQUESTSETMEDIAPLAYCONTROL", "requestSetMediaPlayControl"},
        {"DIAGNOSTIC_COMMAND_REQUESTSETMEDIAPLAYMODESTART", "requestSetMediaPlayModeStart"},
        {"DIAGNOSTIC_COMMAND_REQUESTSETTRACKTIMEZERO", "requestSetTrackTimeZero"},
        {"DIAGNOSTIC_COMMAND_REQUESTSETFMFREQUENCYSTART", "requestSetFMFrequencyStart"},
        {"DIAGNOSTIC_COMMAND_REQUESTSETAMFREQUENCY", "requestSetAMFrequency"},
        {"DIAGNOSTIC_COMMAND_REQUESTFMSEEKSTART", "requestFmSeekStart"},
        {"DIAGNOSTIC_COMMAND_REQUESTAMSEEKSTART", "requestAmSeekStart"},
        {"DIAGNOSTIC_COMMAND_PARAM", "Param"},
    };
    for (const tagName& name : names) {
        EXPECT_EQ(constant("CImpSvcDiagnostic", name.constant), name.text);
    }
}

TEST_F(SimDiagnosticTest, BusyWaitEndsOnTheManualClock)
{
    // Same lookup as for sendSkipSignal, with "i" for the single int parameter.
    void (*waitSleep)(void*, int) = reinterpret_cast<void (*)(void*, int)>(symbol("CImpSvcDiagnostic", "waitSleep", "i"));
    ASSERT_NE(waitSleep, nullptr);
    struct tagCase {
        int seconds;
        unsigned long long atLeastMs;
        unsigned long long atMostMs;
    };
    // Zero and negative seconds must return without the clock moving. For 37 the wait may end up
    // to 999 ms early, giving 36001 to 37000 ms, which leaves room for a wait that counts in whole
    // seconds.
    for (tagCase c : {tagCase{0, 0, 0}, tagCase{-3, 0, 0}, tagCase{37, 36001, 37000}}) {
        SCOPED_TRACE(c.seconds);
        unsigned long long start = CTime::getClockMs();
        // Nothing else here advances the clock, so it has to move during the call itself or the
        // wait would not end.
        waitSleep(service("CImpSvcDiagnostic"), c.seconds);
        unsigned long long waited = CTime::getClockMs() - start;
        EXPECT_GE(waited, c.atLeastMs);
        EXPECT_LE(waited, c.atMostMs);
    }
}

} // namespace
