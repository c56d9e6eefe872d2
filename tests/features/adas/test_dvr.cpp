// The drive recorder's managers: format and reset matched by their request ids, the player's
// gating by its status, the browsers' page counts, and the events that come only on a change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/features/adas/ADASFixture.h"

namespace {

using namespace Tavrel;
using Events = std::vector<std::string>;
using Methods = std::vector<std::string>;

class DVRTest : public TavrelTest::ADASFixture {
protected:
    CDVRManager& dvr() { return logic().m_objDVRManager; }
    CDVRPlayer& player() { return logic().m_objDVRManager.m_objPlayer; }
    // Pumps first so that queued work is done before the list is read, then empties the list, so
    // each call returns only the methods recorded since the last clearing.
    Methods sent()
    {
        pump();
        Methods out = m_service.methods();
        m_service.calls.clear();
        return out;
    }
};

TEST_F(DVRTest, FormatAndResetRunUntilTheirOwnResponse)
{
    // The returned id is what the response must carry; 0 means that the request was refused
    // because one is still running.
    unsigned int format = dvr().formatSDCard();
    EXPECT_NE(format, 0u);
    EXPECT_EQ(dvr().formatSDCard(), 0u); // still running
    EXPECT_EQ(dvr().m_uiFormatState, 1u);
    EXPECT_EQ(sent(), Methods{"formatSDCard"});
    // One event for the start; the refused second call raised none.
    EXPECT_EQ(events(), Events{"27"});

    // A response with a foreign request id must change nothing: the state stays 1 and no event
    // comes. Only the matching id below moves it to 2, the state for success.
    respond(46, format + 100, new CData_Rsp_DVRCommandResult(true));
    EXPECT_EQ(dvr().m_uiFormatState, 1u);
    EXPECT_EQ(events(), Events{});
    respond(46, format, new CData_Rsp_DVRCommandResult(true));
    EXPECT_EQ(dvr().m_uiFormatState, 2u);
    EXPECT_EQ(events(), Events{"27"});

    dvr().reset();
    // The id is read from the manager here, and it must still be the first one after the second
    // reset(), which sends nothing while the first is running.
    unsigned int reset = dvr().m_uiResetRequestID;
    dvr().reset();
    EXPECT_EQ(sent(), Methods{"resetDVR"});
    respond(47, reset, new CData_Rsp_DVRCommandResult(false));
    EXPECT_EQ(dvr().m_uiResetState, 3u);
    // The first 28 comes from the start and the second from the failed answer, which sets state 3.
    EXPECT_EQ(events(), (Events{"28", "28"}));

    // A finished run may start again; a format answer does not end a reset.
    EXPECT_NE(dvr().formatSDCard(), 0u);
    respond(47, dvr().m_uiFormatRequestID, new CData_Rsp_DVRCommandResult(true));
    EXPECT_EQ(dvr().m_uiFormatState, 1u);
    EXPECT_EQ(dvr().m_uiResetState, 3u);
    // Even with the right id, a response without a record does not end the run.
    respond(46, dvr().m_uiFormatRequestID, NULL);
    EXPECT_EQ(dvr().m_uiFormatState, 1u);
}

// A player status, the call made in it, and the service methods expected to follow. The argument
// text is compared only when something was sent.
struct PlayerCase {
    unsigned int status;
    std::function<void(CDVRPlayer&)> call;
    Methods sent;
    const char* args;
};

TEST_F(DVRTest, ThePlayerSendsOnlyWhatItsStatusAllows)
{
    auto play = [](CDVRPlayer& p) { p.play(5); };
    auto pause = [](CDVRPlayer& p) { p.pause(); };
    auto resume = [](CDVRPlayer& p) { p.resume(); };
    auto stop = [](CDVRPlayer& p) { p.stop(); };
    // play sends item 5 in status 0 or 4, turns into a resume without an item in 3, and does
    // nothing in 2. pause works only in 2 and resume only in 3, while stop is held back only in 4.
    const std::vector<PlayerCase> cases = {
        {0, play, {"play"}, "5"},         {2, play, {}, ""},           {3, play, {"resume"}, ""},
        {4, play, {"play"}, "5"},         {2, pause, {"pause"}, ""},   {3, pause, {}, ""},
        {0, pause, {}, ""},               {3, resume, {"resume"}, ""}, {2, resume, {}, ""},
        {4, stop, {}, ""},                {3, stop, {"stop"}, ""},     {2, stop, {"stop"}, ""},
        {0, stop, {"stop"}, ""},
    };
    CDVRPlayer& player = dvr().m_objPlayer;
    for (const PlayerCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + (c.sent.empty() ? "-" : c.sent[0]));
        // Set directly, so that each case starts in its status whatever the case before it did.
        player.m_uiStatus = c.status;
        c.call(player);
        pump();
        EXPECT_EQ(m_service.methods(), c.sent);
        if (!m_service.calls.empty()) {
            EXPECT_EQ(m_service.calls[0].args, c.args);
        }
        // The service is shared by all cases, so its list must be empty before the next one.
        m_service.calls.clear();
    }
}

TEST_F(DVRTest, StatesAndSettingsRaiseTheirEventsOnlyOnAChange)
{
    // Fixes the starting point, so that the first status 2 counts as a change and the second does
    // not.
    player().m_uiStatus = 0;
    send(1017, new CData_Sig_DVRPlayerStatus(2));
    send(1017, new CData_Sig_DVRPlayerStatus(2));
    send(1015, new CData_Sig_videoRecordState(0)); // 0 already
    send(1015, new CData_Sig_videoRecordState(5));
    send(1016, new CData_Sig_audioRecordState(2));
    send(1016, new CData_Sig_audioRecordState(2));
    send(1018, new CData_Sig_recordLength(60)); // 60 from the start
    send(1018, new CData_Sig_recordLength(120));
    send(1019, new CData_Sig_recordResolution(1));
    send(1019, new CData_Sig_recordResolution(1));
    // Ten signals give five events: each repeated value is silent, and so are the record state 0
    // and the length 60, which match what is already held.
    EXPECT_EQ(events(), (Events{"24", "16", "17", "25", "26"}));
    EXPECT_EQ(player().m_uiStatus, 2u);
    EXPECT_EQ(dvr().m_objRecord.m_uiVideoRecordState, 5u);
    EXPECT_EQ(dvr().m_objRecord.m_uiAudioRecordState, 2u);
    EXPECT_EQ(dvr().m_uiRecordLength, 120u);
    EXPECT_EQ(dvr().m_eRecordResolution, DVR_RECORD_RESOLUTION_1);
    // The record settings go out as responses under the signal ids.
    respond(1018, 3, new CData_Sig_recordLength(90));
    EXPECT_EQ(events(), Events{"25"});
    respond(22, 4, new CData_Rsp_DVRCommandResult(false));
    respond(36, 5, new CData_Rsp_DVRCommandResult(true));
    EXPECT_EQ(events(), (Events{"15=false", "23=true"}));
}

TEST_F(DVRTest, BrowsersKeepTheirPageCountAndAreFoundByType)
{
    EXPECT_EQ(dvr().getDVRBrowerByType(DVR_RECORD_TYPE_1), &dvr().m_objBrowerType1);
    EXPECT_EQ(dvr().getDVRBrowerByType(DVR_RECORD_TYPE_2), &dvr().m_objBrowerType2);
    // A type outside the known ones falls back to the type 0 browser, so the result is not NULL.
    EXPECT_EQ(dvr().getDVRBrowerByType(static_cast<EDVRRecordType>(7)), &dvr().m_objBrowerType0);
    EXPECT_EQ(dvr().m_objBrowerType2.m_eRecordType, DVR_RECORD_TYPE_2);

    CDVRBrower& browser = dvr().m_objBrowerType2;
    // -1 stands for a count not known yet, which keeps it apart from an empty page with 0 records.
    EXPECT_EQ(browser.m_iCurPageRecordCount, -1);
    send(1021, new CData_Sig_curPageRecordCount(6));
    send(1021, new CData_Sig_curPageRecordCount(6));
    // Each signal reaches all three browsers and each raises 22 even when the count is the same,
    // so two signals give six events.
    EXPECT_EQ(events(), (Events{"22", "22", "22", "22", "22", "22"}));
    EXPECT_EQ(dvr().m_objBrowerType0.m_iCurPageRecordCount, 6);
    // Turning the page makes this browser's count unknown until the next signal; the other
    // browsers keep their 6.
    browser.nextPage();
    EXPECT_EQ(browser.m_iCurPageRecordCount, -1);
    EXPECT_EQ(dvr().m_objBrowerType1.m_iCurPageRecordCount, 6);
    // Gives the browser a known count again, as otherwise the -1 after previousPage() would prove
    // nothing.
    send(1021, new CData_Sig_curPageRecordCount(2));
    browser.previousPage();
    EXPECT_EQ(browser.m_iCurPageRecordCount, -1);

    Array2<unsigned int> ids;
    ids.addItem(11);
    browser.enter();
    browser.deleteRecord(ids);
    browser.moveAll();
    browser.leave();
    // Nothing was cleared before, so the two page turns from above come first in the list.
    EXPECT_EQ(sent(), (Methods{"nextDVRPage", "previousDVRPage", "enterDVRBrower", "deleteRecord", "moveAllRecord",
                               "leaveDVRBrower"}));
}

TEST_F(DVRTest, RecordingCallsTheServicesMethods)
{
    CDVRRecord& record = dvr().m_objRecord;
    dvr().enter();
    record.enter();
    record.startVideoRecord();
    record.stopAudioRecord();
    record.leave();
    dvr().setRecordLength(30);
    dvr().setRecordResolution(DVR_RECORD_RESOLUTION_1);
    dvr().m_objPlayer.playPrevious();
    dvr().leave();
    // The names are those of the service's methods, not of the managers' own: playPrevious()
    // arrives as "playPrev", and enter() becomes "enterDVR" or "enterDVRRecord" depending on the
    // object.
    EXPECT_EQ(sent(), (Methods{"enterDVR", "enterDVRRecord", "startVideoRecord", "stopAudioRecord", "leaveDVRRecord",
                               "setRecordLength", "setRecordResolution", "playPrev", "leaveDVR"}));
}

} // namespace
