// DLNA: the players' change-only statuses and copied infos on their own signals, the enable
// status, the friend name stored at once, and the order in which the players listen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/connect/dlna/CLogicBaseDLNA.h"
#include "host/ClientService.h"
#include "tests/features/telematics/CallRecorder.h"
#include "tests/features/vr/FeatureFixture.h"

namespace Tavrel {
// Sends signals to the DLNA logic through its proxy and compares the events that come out. Signal
// ids 1000 to 1005 give events 0 to 5, the id less 1000: image status, video status, video info,
// audio status, audio info, enable status. Statuses are compared with the stored value and raise
// on a change alone, while infos raise each time. Calls the other way, from logic to service, end
// in the recorder's log. events() starts afresh at each call, so an expectation covers just the
// signals since the last one.
TAVREL_CLIENT_SERVICE(DLNA)

TAVREL_TEST_RECORDING_SERVICE(DLNA)
} // namespace Tavrel

namespace {

using namespace Tavrel;

using DLNATest = TavrelTest::RecordingFixture<CAbstSvcBaseDLNA, CClientSvcDLNA, CLogicBaseDLNA, CRecordingDLNA>;

TEST_F(DLNATest, PlayerStatusesAndTheEnableStatusRaiseOnlyOnAChange)
{
    struct tagCase {
        const char* name;
        unsigned int id;
        int value;
        std::vector<unsigned int> events;
    };
    const tagCase cases[] = {
        {"image status 0 as stored", 1000, 0, {}},
        {"image playing", 1000, 2, {0}},
        {"image again", 1000, 2, {}},
        {"video playing", 1001, 2, {1}},
        {"audio playing", 1003, 3, {3}},
        {"audio again", 1003, 3, {}},
        {"enabled", 1005, 1, {5}},
        {"enabled again", 1005, 1, {}},
        {"disabled", 1005, 0, {5}},
    };
    // The rows build on each other: each is judged against the status left by the rows before it,
    // so their order matters.
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.id == 1005) {
            signal(1005, new CData_Sig_DLNA_enableStatus(c.value != 0));
        } else {
            // The three players share this payload type; the signal id alone tells them apart.
            signal(c.id, new CData_Sig_DLNA_playerStatus(c.value));
        }
        EXPECT_EQ(events(), c.events);
    }
    EXPECT_EQ(m_pLogic->getImagePlayer().getPlayerStatus(), 2);
    EXPECT_EQ(m_pLogic->getVideoPlayer().getPlayerStatus(), 2);
    EXPECT_EQ(m_pLogic->getAudioPlayer().getPlayerStatus(), 3);
    EXPECT_FALSE(m_pLogic->isEnabled());
    // Responses 1 and 2 (of disableDLNA and setFriendName) are not the video player's signals.
    m_pProxy->dispatchMethodResponse(1, 0, new CBaseData());
    m_pProxy->dispatchMethodResponse(2, 0, new CBaseData());
    // The image status is 2 here, so a null payload read as status 0 would show up as an event.
    signal(1000, NULL);
    EXPECT_TRUE(events().empty());
}

TEST_F(DLNATest, InfosAreCopiedWholeEveryTime)
{
    for (int round = 0; round < 2; ++round) {
        CData_Sig_DLNA_videoInfo* video = new CData_Sig_DLNA_videoInfo();
        video->m_info.m_iValue1 = 5;
        video->m_info.m_strText2 = L"movie";
        video->m_info.m_iValue3 = 9;
        signal(1002, video);
        CData_Sig_DLNA_audioInfo* audio = new CData_Sig_DLNA_audioInfo();
        audio->m_info.m_astrText[7] = L"artist";
        audio->m_info.m_aiValue[3] = 4;
        audio->m_info.m_bFlag = true;
        signal(1004, audio);
    }
    // The second round carries the same contents, and still both events come again.
    EXPECT_EQ(events(), (std::vector<unsigned int>{2, 4, 2, 4}));
    EXPECT_EQ(m_pLogic->getVideoPlayer().getVideoInfo().m_strText2, L"movie");
    EXPECT_EQ(m_pLogic->getVideoPlayer().getVideoInfo().m_iValue3, 9);
    EXPECT_EQ(m_pLogic->getAudioPlayer().getAudioInfo().m_astrText[7], L"artist");
    EXPECT_EQ(m_pLogic->getAudioPlayer().getAudioInfo().m_aiValue[3], 4);
    EXPECT_TRUE(m_pLogic->getAudioPlayer().getAudioInfo().m_bFlag);
}

TEST_F(DLNATest, TheFriendNameIsStoredAtOnceAndTheSwitchesAreSent)
{
    m_pLogic->setFriendName(L"Car");
    // Read before the pump: the name does not wait for the service's answer.
    EXPECT_EQ(m_pLogic->getFriendName(), L"Car");
    m_pLogic->enableDLNA();
    m_pLogic->disableDLNA();
    pump();
    EXPECT_EQ(m_service.log.calls, (std::vector<std::string>{"setFriendName('Car')", "enableDLNA()", "disableDLNA()"}));
    EXPECT_TRUE(events().empty());
}

TEST_F(DLNATest, TheLogicHearsNothingWhenItsBaseFailsAndStopsBeforeItsPlayers)
{
    m_pLogic->unInitialize();
    signal(1000, new CData_Sig_DLNA_playerStatus(4));
    signal(1005, new CData_Sig_DLNA_enableStatus(true));
    EXPECT_TRUE(events().empty());
    CBaseLogic::setInitializeFailure(true);
    EXPECT_FALSE(m_pLogic->initialize());
    // The switch is static on CBaseLogic and not bound to this logic, so it is put back before the
    // next initialize().
    CBaseLogic::setInitializeFailure(false);
    signal(1003, new CData_Sig_DLNA_playerStatus(4));
    EXPECT_TRUE(events().empty());
    ASSERT_TRUE(m_pLogic->initialize());
    // This 4 counts as a change, so the 4 sent while the player was not listening was not kept.
    signal(1003, new CData_Sig_DLNA_playerStatus(4));
    EXPECT_EQ(events(), std::vector<unsigned int>{3});
}

} // namespace
