// The simulated driver assistance behind its proxy: the fixed answers of the answering methods,
// the start-up announcement on the manual clock, and the methods that answer nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "features/control/adas/CAbstSvcBaseADAS.h"
#include "tests/simulation/vr/PluginFixture.h"

namespace {

using namespace Tavrel;

// Each answer as "id request: what it carried".
struct ADASAnswerLog : IEventListener {
    // Turns an event into one line of text by trying the known record types in turn. Id and
    // request id come first, so a whole answer, its order and its payload can be compared as plain
    // strings. For example, a camera signal for camera 201 in state 1 becomes "1004 0: camera 201
    // 1".
    void onDispatchEvent(Object*, unsigned int id, Object* data) override
    {
        // The request id sits in the common base record. The cast gives NULL for an event without
        // data, and the line then shows request 0, as in "1009 0: none".
        CBaseData* header = dynamic_cast<CBaseData*>(data);
        std::string text = std::to_string(id) + " " + std::to_string(header != NULL ? header->getRequestID() : 0) + ":";
        if (data == NULL) {
            text += " none";
        } else if (auto* r = dynamic_cast<CData_Rsp_enterRVC*>(data)) {
            text += " enterRVC " + flag(r->m_bResult);
        } else if (auto* r = dynamic_cast<CData_Rsp_enterAVM*>(data)) {
            text += " enterAVM " + flag(r->m_bResult);
        } else if (auto* r = dynamic_cast<CData_Rsp_DVRCommandResult*>(data)) {
            text += " result " + flag(r->m_bResult);
        } else if (auto* r = dynamic_cast<CData_Sig_guidLineState*>(data)) {
            // The order is rear view flag, state, type, direction. In "line true 1 2 2" the line
            // belongs to the rear view, its state is 1, its type 2 and its direction 2.
            text += " line " + flag(r->m_bRVC) + " " + std::to_string(r->m_objGuideLine.m_eState) + " " +
                    std::to_string(r->m_objGuideLine.m_eType) + " " + std::to_string(r->m_objGuideLine.m_eDirection);
        } else if (auto* r = dynamic_cast<CData_Sig_cameraState*>(data)) {
            text += " camera " + std::to_string(r->m_uiCameraID) + " " + std::to_string(r->m_uiState);
        } else if (auto* r = dynamic_cast<CData_Sig_videoRecordState*>(data)) {
            text += " video " + std::to_string(r->m_uiState);
        } else if (auto* r = dynamic_cast<CData_Sig_audioRecordState*>(data)) {
            text += " audio " + std::to_string(r->m_uiState);
        } else if (auto* r = dynamic_cast<CData_Sig_recordLength*>(data)) {
            text += " length " + std::to_string(r->m_uiLength);
        } else if (auto* r = dynamic_cast<CData_Sig_recordResolution*>(data)) {
            text += " resolution " + std::to_string(r->m_uiResolution);
        } else if (auto* r = dynamic_cast<CData_Sig_radarDistance*>(data)) {
            text += " radar " + std::to_string(r->m_uiRadarID) + " " + std::to_string(r->m_iDistance);
        } else if (auto* r = dynamic_cast<CData_Sig_ADASDeviceType*>(data)) {
            text += " device " + std::to_string(r->m_uiDeviceType);
        } else {
            // A record of a type not listed above matches no expected text, so it fails the
            // comparison instead of passing unnoticed.
            text += " ?";
        }
        answers.push_back(text);
    }
    static std::string flag(bool value) { return value ? "true" : "false"; }
    // Returns the answers collected so far and leaves the log empty, so the next check starts from
    // nothing.
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(answers);
        return out;
    }
    std::vector<std::string> answers;
};

class SimADASTest : public TavrelTest::ProxyFixture<CAbstSvcBaseADAS> {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function. The macro passes the
        // stop on, so the proxy is not used when the base could not set it up.
        ASSERT_NO_FATAL_FAILURE(ProxyFixture::SetUp());
        m_pProxy->addEventListener(&m_log);
    }
    ADASAnswerLog m_log;
};

// One row of the table: the name for the failure trace, the call to make on the proxy, which
// returns its request id, and the text the log must then hold.
struct AnswerCase {
    const char* name;
    std::function<unsigned int(CAbstSvcBaseADAS&)> call;
    // "<request>" stands for the request id; signals carry 0.
    std::string answer;
};

// Sends each call through the proxy, pumps the queue and compares the complete log with the row's
// text. A missing, additional or misnumbered answer therefore fails the row.
TEST_F(SimADASTest, AnsweringMethodsSendTheirFixedAnswers)
{
    // Static, because the lambdas in the table capture nothing and can still name a static local.
    // Its id 201 comes back in the camera answers.
    static CDataCamera camera;
    camera.m_uiCameraID = 201;
    // Stays empty: deleting and moving records answer true even for an empty list of ids.
    static Array2<unsigned int> ids;
    // The answers are fixed and do not follow the arguments. Asking for TYPE_1 or for BOTH reports
    // line type 2 either way, a record length of 60 is answered with 120, and resetDVR is the one
    // command here that answers false. Rows without "<request>" expect an unsolicited signal with
    // request id 0.
    const std::vector<AnswerCase> cases = {
        {"enterRVC", [](CAbstSvcBaseADAS& p) { return p.imp_enterRVC(0); }, "0 <request>: enterRVC true"},
        {"enterAVM", [](CAbstSvcBaseADAS& p) { return p.imp_enterAVM(0); }, "2 <request>: enterAVM true"},
        {"showRVCGuidline", [](CAbstSvcBaseADAS& p) { return p.imp_showRVCGuidline(GUIDLINE_TYPE_1, 0); }, "1003 0: line true 1 2 2"},
        {"hideRVCGuidline", [](CAbstSvcBaseADAS& p) { return p.imp_hideRVCGuidline(GUIDLINE_TYPE_BOTH, 0); }, "1003 0: line true 2 2 2"},
        {"showAVMGuidline", [](CAbstSvcBaseADAS& p) { return p.imp_showAVMGuidline(GUIDLINE_TYPE_1, ADAS_DIRECTION_1, 0); }, "1003 0: line false 1 2 2"},
        {"hideAVMGuidline", [](CAbstSvcBaseADAS& p) { return p.imp_hideAVMGuidline(GUIDLINE_TYPE_1, ADAS_DIRECTION_1, 0); }, "1003 0: line false 2 2 2"},
        {"openCamera", [](CAbstSvcBaseADAS& p) { return p.imp_openCamera(&camera, 0); }, "1004 0: camera 201 1"},
        {"closeCamera", [](CAbstSvcBaseADAS& p) { return p.imp_closeCamera(&camera, 0); }, "1004 0: camera 201 2"},
        {"enterDVRRecord", [](CAbstSvcBaseADAS& p) { return p.imp_enterDVRRecord(0); }, "22 <request>: result true"},
        {"startVideoRecord", [](CAbstSvcBaseADAS& p) { return p.imp_startVideoRecord(0); }, "1015 0: video 0"},
        {"stopVideoRecord", [](CAbstSvcBaseADAS& p) { return p.imp_stopVideoRecord(0); }, "1015 0: video 5"},
        {"startAudioRecord", [](CAbstSvcBaseADAS& p) { return p.imp_startAudioRecord(0); }, "1016 0: audio 0"},
        {"stopAudioRecord", [](CAbstSvcBaseADAS& p) { return p.imp_stopAudioRecord(0); }, "1016 0: audio 2"},
        {"enterDVRBrower", [](CAbstSvcBaseADAS& p) { return p.imp_enterDVRBrower(DVR_RECORD_TYPE_2, 0); }, "28 <request>: result true"},
        {"deleteRecord", [](CAbstSvcBaseADAS& p) { return p.imp_deleteRecord(ids, 0); }, "30 <request>: result true"},
        {"deleteAllRecord", [](CAbstSvcBaseADAS& p) { return p.imp_deleteAllRecord(0); }, "31 <request>: result true"},
        {"moveRecord", [](CAbstSvcBaseADAS& p) { return p.imp_moveRecord(ids, 0); }, "32 <request>: result true"},
        {"moveAllRecord", [](CAbstSvcBaseADAS& p) { return p.imp_moveAllRecord(0); }, "33 <request>: result true"},
        {"enterDVRPlayer", [](CAbstSvcBaseADAS& p) { return p.imp_enterDVRPlayer(0); }, "36 <request>: result true"},
        {"setRecordLength", [](CAbstSvcBaseADAS& p) { return p.imp_setRecordLength(60, 0); }, "1018 <request>: length 120"},
        {"setRecordResolution", [](CAbstSvcBaseADAS& p) { return p.imp_setRecordResolution(DVR_RECORD_RESOLUTION_0, 0); }, "1019 <request>: resolution 1"},
        {"formatSDCard", [](CAbstSvcBaseADAS& p) { return p.imp_formatSDCard(0); }, "46 <request>: result true"},
        {"resetDVR", [](CAbstSvcBaseADAS& p) { return p.imp_resetDVR(0); }, "47 <request>: result false"},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned int request = c.call(*m_pProxy);
        // The id is needed to build the expected text. As a fatal check it ends the whole test,
        // not just this row.
        ASSERT_NE(request, 0u);
        pump();
        std::string expected = c.answer;
        size_t at = expected.find("<request>");
        if (at != std::string::npos) {
            // 9 is the length of "<request>". With request id 5 the first row becomes "0 5:
            // enterRVC true", while a signal row has no placeholder and is compared as written.
            expected.replace(at, 9, std::to_string(request));
        }
        // The log is compared as a one-element list, so a second answer to the same call would
        // fail here. Taking it also clears it for the next row.
        EXPECT_EQ(m_log.take(), std::vector<std::string>{expected});
    }
    // Called directly: the format and the reset name the call by the caller value they return.
    EXPECT_EQ(m_pService->formatSDCard(77), 77u);
    EXPECT_EQ(m_pService->resetDVR(78), 78u);
    // Returns 0 although it does answer. Its answer is the third entry counted below, behind those
    // of the format and the reset.
    EXPECT_EQ(m_pService->enterRVC(79), 0u);
    // A NULL camera gives 0 and no answer. If it did answer, the count below would be four.
    EXPECT_EQ(m_pService->openCamera(NULL, 80), 0u);
    pump();
    std::vector<std::string> direct = m_log.take();
    ASSERT_EQ(direct.size(), 3u);
    EXPECT_EQ(direct[0], "46 77: result true");
    EXPECT_EQ(direct[1], "47 78: result false");
}

TEST_F(SimADASTest, ConnectAnnouncesTheDeviceThenTheAroundViewAndRadarsThreeSecondsLater)
{
    // The connection is made on the service itself, and its signals are then watched on the proxy.
    // The device type is sent at once and needs only a pump, while the rest waits for the clock.
    m_pService->connect();
    EXPECT_TRUE(m_pService->isAvailable());
    pump();
    EXPECT_EQ(m_log.take(), std::vector<std::string>{"1020 0: device 1"});
    // One millisecond short of the delay, to pin its length: nothing may come at 2999, and the
    // single step further down completes the 3000.
    queue()->advance(2999);
    EXPECT_TRUE(m_log.take().empty());
    m_pService->disconnect(); // the announcement still comes
    EXPECT_FALSE(m_pService->isAvailable());
    queue()->advance(1);
    const std::vector<std::string> announcement = {"1009 0: none", "1001 0: radar 1 100", "1001 0: radar 2 10",
                                                   "1001 0: radar 3 50", "1001 0: radar 4 200"};
    EXPECT_EQ(m_log.take(), announcement);
    // The announcement is made once per connect and does not repeat, however far the clock runs.
    queue()->advance(10000);
    EXPECT_TRUE(m_log.take().empty());

    m_pService->connect();
    // No pump in between: advancing the clock also delivers what is already queued, so the device
    // type and the delayed part land in one log, in that order.
    queue()->advance(3000);
    std::vector<std::string> again = {"1020 0: device 1"};
    again.insert(again.end(), announcement.begin(), announcement.end());
    EXPECT_EQ(m_log.take(), again);
}

// Makes all the calls first and pumps once, since none of them may leave anything in the log.
// Should one answer, the logged line begins with the event id, which helps to find the method.
TEST_F(SimADASTest, TheOtherMethodsAnswerNothing)
{
    CDataCamera camera;
    CAbstSvcBaseADAS& p = *m_pProxy;
    p.imp_leaveRVC(0);
    p.imp_leaveAVM(0);
    p.imp_enterAPA(0);
    p.imp_leaveAPA(0);
    p.imp_enterDVR(0);
    p.imp_leaveDVR(0);
    p.imp_enterSVC(0);
    p.imp_leaveSVC(0);
    p.imp_enterMOD(0);
    p.imp_leaveMOD(0);
    p.imp_setCameraPos(&camera, 0);
    p.imp_zoomCamera(&camera, 0);
    p.imp_changeCameraColor(&camera, 0);
    p.imp_doCameraTouch(1, 2, 3, ADAS_TOUCH_DOWN, 0);
    p.imp_leaveDVRRecord(0);
    p.imp_leaveDVRBrower(0);
    p.imp_nextDVRPage(0);
    p.imp_previousDVRPage(0);
    p.imp_leaveDVRPlayer(0);
    p.imp_play(3, 0);
    p.imp_pause(0);
    p.imp_resume(0);
    p.imp_stop(0);
    p.imp_playNext(0);
    p.imp_playPrev(0);
    p.imp_startHorizontalParkIn(0);
    p.imp_startVerticalParkIn(0);
    p.imp_startParkOut(0);
    pump();
    EXPECT_TRUE(m_log.take().empty());
    // Called directly, these return 0 and not the caller value 9, unlike formatSDCard and
    // resetDVR, which return the value they were given.
    EXPECT_EQ(m_pService->play(3, 9), 0u);
    EXPECT_EQ(m_pService->startParkOut(9), 0u);
}

} // namespace
