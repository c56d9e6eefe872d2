// The simulated voice-recognition service behind its proxy: the status signals, the timed
// navigation commands on the manual clock (15 every 2 s, then 255), the command record's layout
// and the other command senders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/control/vr/CAbstSvcBaseVR.h"
#include "tests/simulation/vr/PluginFixture.h"

namespace {

using namespace Tavrel;

class SimVRTest : public TavrelTest::ProxyFixture<CAbstSvcBaseVR> {
protected:
    std::vector<unsigned int> statuses() const
    {
        std::vector<unsigned int> out;
        for (const TavrelTest::tagAnswer& answer : m_answers.answers) {
            if (answer.type == "VRStatus") {
                out.push_back(answer.status);
            }
        }
        return out;
    }
    static std::vector<std::string> numbers(unsigned int from, unsigned int to)
    {
        std::vector<std::string> out;
        for (unsigned int n = from; n <= to; ++n) {
            out.push_back(std::to_string(n));
        }
        return out;
    }
};

TEST_F(SimVRTest, StartedRecognitionPlaysFifteenNavigationCommandsThen255)
{
    m_pProxy->imp_startVR(0);
    pump();
    ASSERT_EQ(m_answers.answers.size(), 1u);
    EXPECT_EQ(m_answers.answers[0].id, 1000u);
    EXPECT_EQ(statuses(), std::vector<unsigned int>{1});

    queue()->advance(15 * 2000);
    std::vector<std::string> expected = numbers(0, 14);
    expected.push_back("255");
    EXPECT_EQ(m_answers.params(), expected);
    ASSERT_EQ(m_answers.answers.size(), 17u);
    for (size_t i = 1; i < m_answers.answers.size(); ++i) {
        const TavrelTest::tagAnswer& answer = m_answers.answers[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(answer.id, 1001u);
        EXPECT_EQ(answer.sender, static_cast<Object*>(m_pProxy));
        EXPECT_EQ(answer.command, "requestNavigation");
        EXPECT_TRUE(answer.extrasEmpty);
        // 2 s apart; the completion command comes with the last tick.
        EXPECT_EQ(answer.atMs, 2000ull * (i < 16 ? i : 15));
    }
    queue()->advance(10000); // the sequence has ended
    EXPECT_EQ(m_answers.answers.size(), 17u);
}

TEST_F(SimVRTest, StartWhileRunningOnlyResendsTheStatus)
{
    m_pProxy->imp_startVR(0);
    queue()->advance(3000); // command 0 at 2 s
    m_pProxy->imp_startVR(0);
    queue()->advance(1000); // command 1 at 4 s: the sequence was not restarted
    EXPECT_EQ(statuses(), (std::vector<unsigned int>{1, 1}));
    EXPECT_EQ(m_answers.params(), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(m_answers.answers.back().atMs, 4000ull);
}

TEST_F(SimVRTest, StopSendsStatusTwoAndEndsTheSequence)
{
    m_pProxy->imp_stopVR(0); // without a start: only the status
    pump();
    EXPECT_EQ(statuses(), std::vector<unsigned int>{2});

    m_pProxy->imp_startVR(0);
    queue()->advance(4500); // commands 0 and 1
    m_pProxy->imp_stopVR(0);
    queue()->advance(60000);
    EXPECT_EQ(statuses(), (std::vector<unsigned int>{2, 1, 2}));
    EXPECT_EQ(m_answers.params(), (std::vector<std::string>{"0", "1"}));

    // A new start after a stop plays a new sequence from 0.
    m_pProxy->imp_startVR(0);
    queue()->advance(2000);
    EXPECT_EQ(m_answers.params().back(), "0");
}

TEST_F(SimVRTest, MethodsReturnTheCallerValueAndRepliesAreNotAnswered)
{
    MapStringString params;
    params.setValueByKey(L"Param", L"1");
    EXPECT_EQ(m_pService->replyVRCommandResult(L"c", L"r", 41), 41u);
    EXPECT_EQ(m_pService->executeUserCommand(L"c", params, 42), 42u);
    EXPECT_EQ(m_pService->stopVR(43), 43u);
    EXPECT_EQ(m_pService->startVR(44), 44u);
    m_pService->stopVR(0);
    pump();
    EXPECT_EQ(statuses(), (std::vector<unsigned int>{2, 1, 2})); // nothing else was sent
    EXPECT_EQ(m_answers.answers.size(), 3u);

    // Through the proxy as well: no answer for the reply and the user command.
    m_answers.answers.clear();
    m_pProxy->imp_replyVRCommandResult(L"requestNavigation", L"ok", 0);
    m_pProxy->imp_executeUserCommand(L"open", params, 0);
    pump();
    EXPECT_TRUE(m_answers.answers.empty());
}

TEST_F(SimVRTest, EveryCommandSenderSendsItsNameWithTheNumberAsParam)
{
    struct tagCase {
        const char* member;
        const char* constant;
        const char* text;
    };
    const tagCase cases[] = {
        {"gotoPlace", "VR_COMMAND_REQUESTNAVIGATION", "requestNavigation"},
        {"phoneCall", "VR_COMMAND_REQUESTPHONECALL", "requestPhoneCall"},
        {"findLocation", "VR_COMMAND_REQUESTLOCATIONSERVICE", "requestLocationService"},
        {"playMusic", "VR_COMMAND_REQUESTMUSIC", "requestMusic"},
        {"playRadio", "VR_COMMAND_REQUESTRADIO", "requestRadio"},
    };
    EXPECT_EQ(constant("CImpSvcVR", "VR_COMMAND_PARAM"), "Param");
    unsigned int n = 7;
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.member);
        EXPECT_EQ(constant("CImpSvcVR", c.constant), c.text);
        m_answers.answers.clear();
        callMember("CImpSvcVR", c.member, n);
        pump();
        ASSERT_EQ(m_answers.answers.size(), 1u);
        EXPECT_EQ(m_answers.answers[0].id, 1001u);
        EXPECT_EQ(m_answers.answers[0].command, c.text);
        EXPECT_EQ(m_answers.params(), std::vector<std::string>{std::to_string(n)});
        n += 100;
    }
}

TEST_F(SimVRTest, AnswerRecordsAreNewUnderCBaseDataAndFreedOnce)
{
    long records = Memory::getLiveCount("CBaseData");
    m_pProxy->imp_startVR(0);
    m_pProxy->imp_startVR(0);
    queue()->runOnce(); // the first call: its status record is queued
    EXPECT_EQ(Memory::getLiveCount("CBaseData"), records + 1);
    queue()->runOnce(); // the second call: a second, new record
    EXPECT_EQ(Memory::getLiveCount("CBaseData"), records + 2);
    pump();
    EXPECT_EQ(Memory::getLiveCount("CBaseData"), records);
    ASSERT_EQ(m_answers.answers.size(), 2u);

    callMember("CImpSvcVR", "gotoPlace", 1); // the command record too
    EXPECT_EQ(Memory::getLiveCount("CBaseData"), records + 1);
    pump();
    EXPECT_EQ(Memory::getLiveCount("CBaseData"), records);
}

TEST_F(SimVRTest, AvailabilityIsTheServicesOwnFlag)
{
    EXPECT_FALSE(m_pService->isAvailable());
    m_pService->startVR(0); // answered while unavailable
    pump();
    EXPECT_EQ(statuses(), std::vector<unsigned int>{1});
    m_pService->connect();
    EXPECT_TRUE(m_pService->isAvailable());
    m_pService->disconnect();
    EXPECT_FALSE(m_pService->isAvailable());
}

} // namespace
