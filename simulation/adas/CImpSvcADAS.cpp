// The simulated driver assistance.
#include "simulation/adas/CImpSvcADAS.h"

#include "features/control/adas/CAbstSvcBaseADAS.h"

namespace Tavrel {

// Plays the driver-assistance device towards the application. A call either builds a record and
// hands it to the CAbstSvcBaseADAS proxy, as a signal or as a response, or simply returns. connect
// marks the service available, sends the device type and starts a one-shot timer, whose completion
// sends the around-view signal and the radar distances. The private helpers fetch the proxy on
// each use, while formatSDCard and resetDVR fetch it themselves because they name the caller. The
// methods do not look at the availability flag and keep nothing from call to call, so they work in
// any order.
TAVREL_IMPSVC_DEFINE(ADAS)

CImpSvcADAS::CImpSvcADAS() : m_bAvailable(false), m_timer() {}

// Destroying the timer cancels a pending announcement.
CImpSvcADAS::~CImpSvcADAS() {}

void CImpSvcADAS::connect()
{
    // Set before the first signal goes out, so whoever reacts to the device type by asking
    // isAvailable already gets true.
    m_bAvailable = true;
    signal(ADAS_SIG_DEVICE_TYPE, new CData_Sig_ADASDeviceType(DEVICE_TYPE));
    // Listener, delay and repeat count are set before start. With a count of 1 the timer completes
    // after one delay of 3000 ms.
    m_timer.setListener(this);
    m_timer.setDelay(START_UP_DELAY_MS);
    m_timer.setRepeatCount(1);
    m_timer.start();
}

// A pending announcement still comes.
void CImpSvcADAS::disconnect()
{
    // Only the flag changes. signal does not look at it, so signals still go out while isAvailable
    // returns false.
    m_bAvailable = false;
}

bool CImpSvcADAS::isAvailable()
{
    return m_bAvailable;
}

void CImpSvcADAS::onTimer(const CTimer*, unsigned int) {}

// The timer argument is not compared with anything because the object owns a single timer. Five
// signals leave in a fixed order: the around view first, then one distance per table row.
void CImpSvcADAS::onTimerComplete(const CTimer*)
{
    static const unsigned int DISTANCES[][2] = {{1, 100}, {2, 10}, {3, 50}, {4, 200}};
    signal(ADAS_SIG_ENTER_AVM, NULL);
    // Each row decays to a pointer to its two values: radar[0] is the radar and radar[1] its
    // distance. The first row becomes the record (1, 100).
    for (const unsigned int* radar : DISTANCES) {
        signal(ADAS_SIG_RADAR_DISTANCE, new CData_Sig_radarDistance(radar[0], static_cast<int>(radar[1])));
    }
}

// The enter-AVM signal alone goes without a record; any other whose record could not be built
// is not sent.
void CImpSvcADAS::signal(unsigned int id, Object* record)
{
    if (id == ADAS_SIG_ENTER_AVM) {
        CAbstSvcBaseADAS* proxy = CAbstSvcBaseADAS::getInstance();
        if (proxy != NULL) {
            proxy->dispatchSignal(id, record);
        }
        // Leaving here keeps the signal without a record from also going through Simulated::signal
        // below.
        return;
    }
    Simulated::signal(CAbstSvcBaseADAS::getInstance(), id, record);
}

// For the call being dispatched.
void CImpSvcADAS::respond(unsigned int id, Object* record)
{
    Simulated::respond(CAbstSvcBaseADAS::getInstance(), id, record);
}

// Always line type 2 and direction 2, whatever the call named.
void CImpSvcADAS::sendGuidLine(bool rvc, EGuidLineState state)
{
    // rvc tells the two views apart: true from the reversing-camera methods, false from the
    // around-view ones. Only it and the state vary between calls.
    signal(ADAS_SIG_GUIDLINE_STATE,
           new CData_Sig_guidLineState(rvc, CData_GuideLine(state, GUIDLINE_TYPE_2, ADAS_DIRECTION_2)));
}

// ---------------------------------------------------------------------------------------------
// The answering methods.

unsigned int CImpSvcADAS::enterRVC(unsigned int)
{
    respond(0, new CData_Rsp_enterRVC(true));
    return 0;
}

unsigned int CImpSvcADAS::enterAVM(unsigned int)
{
    // The around view answers under id 2, the reversing camera under 0. Neither entry is
    // remembered, so entering twice gives the same answer twice.
    respond(2, new CData_Rsp_enterAVM(true));
    return 0;
}

unsigned int CImpSvcADAS::showRVCGuidline(EGuidLineType, unsigned int)
{
    // The requested line type is dropped; the signal is the whole answer, and no response is sent.
    sendGuidLine(true, GUIDLINE_STATE_SHOW);
    return 0;
}

unsigned int CImpSvcADAS::hideRVCGuidline(EGuidLineType, unsigned int)
{
    sendGuidLine(true, GUIDLINE_STATE_HIDE);
    return 0;
}

unsigned int CImpSvcADAS::showAVMGuidline(EGuidLineType, EADASDirection, unsigned int)
{
    // The direction is dropped along with the type, so calls for different directions produce
    // identical signals.
    sendGuidLine(false, GUIDLINE_STATE_SHOW);
    return 0;
}

unsigned int CImpSvcADAS::hideAVMGuidline(EGuidLineType, EADASDirection, unsigned int)
{
    sendGuidLine(false, GUIDLINE_STATE_HIDE);
    return 0;
}

// The proxy calls with the camera's clone only; a direct caller's NULL camera answers nothing.
unsigned int CImpSvcADAS::openCamera(CDataCamera* camera, unsigned int)
{
    if (camera != NULL) {
        // Only the id is taken from the camera, and the record gets its own number rather than the
        // pointer. The second value is the state: 1 after opening, 2 after closing.
        signal(ADAS_SIG_CAMERA_STATE, new CData_Sig_cameraState(camera->m_uiCameraID, 1));
    }
    return 0;
}

unsigned int CImpSvcADAS::closeCamera(CDataCamera* camera, unsigned int)
{
    // A camera can be closed without having been opened, since no list of open cameras is kept.
    if (camera != NULL) {
        signal(ADAS_SIG_CAMERA_STATE, new CData_Sig_cameraState(camera->m_uiCameraID, 2));
    }
    return 0;
}

// The recorder commands that answer with a plain result share one record type, so the response id
// tells them apart: 22 here, 28 for the browser, 30 to 33 for deleting and moving, 36 for the
// player, 46 for the format and 47 for the reset.
unsigned int CImpSvcADAS::enterDVRRecord(unsigned int)
{
    respond(22, new CData_Rsp_DVRCommandResult(true));
    return 0;
}

unsigned int CImpSvcADAS::startVideoRecord(unsigned int)
{
    // Video and audio recording report through signals with a state number. Starting sends 0 for
    // both; stopping sends 5 for video and 2 for audio.
    signal(ADAS_SIG_VIDEO_RECORD_STATE, new CData_Sig_videoRecordState(0));
    return 0;
}

unsigned int CImpSvcADAS::stopVideoRecord(unsigned int)
{
    signal(ADAS_SIG_VIDEO_RECORD_STATE, new CData_Sig_videoRecordState(5));
    return 0;
}

unsigned int CImpSvcADAS::startAudioRecord(unsigned int)
{
    signal(ADAS_SIG_AUDIO_RECORD_STATE, new CData_Sig_audioRecordState(0));
    return 0;
}

unsigned int CImpSvcADAS::stopAudioRecord(unsigned int)
{
    signal(ADAS_SIG_AUDIO_RECORD_STATE, new CData_Sig_audioRecordState(2));
    return 0;
}

unsigned int CImpSvcADAS::enterDVRBrower(EDVRRecordType, unsigned int)
{
    respond(28, new CData_Rsp_DVRCommandResult(true));
    return 0;
}

// The ids are not read, so an empty list is answered with success just like a full one.
unsigned int CImpSvcADAS::deleteRecord(Array2<unsigned int>&, unsigned int)
{
    respond(30, new CData_Rsp_DVRCommandResult(true));
    return 0;
}

unsigned int CImpSvcADAS::deleteAllRecord(unsigned int)
{
    respond(31, new CData_Rsp_DVRCommandResult(true));
    return 0;
}

unsigned int CImpSvcADAS::moveRecord(Array2<unsigned int>&, unsigned int)
{
    respond(32, new CData_Rsp_DVRCommandResult(true));
    return 0;
}

unsigned int CImpSvcADAS::moveAllRecord(unsigned int)
{
    respond(33, new CData_Rsp_DVRCommandResult(true));
    return 0;
}

unsigned int CImpSvcADAS::enterDVRPlayer(unsigned int)
{
    respond(36, new CData_Rsp_DVRCommandResult(true));
    return 0;
}

// The recording logic hears these under the signal ids, though they go out as responses.
unsigned int CImpSvcADAS::setRecordLength(unsigned int, unsigned int)
{
    respond(ADAS_SIG_RECORD_LENGTH, new CData_Sig_recordLength(RECORD_LENGTH));
    return 0;
}

unsigned int CImpSvcADAS::setRecordResolution(EDVRRecordResolution, unsigned int)
{
    // The requested resolution is ignored and the constant sent back, as with the length: asking
    // for a length of 60 is still answered with 120.
    respond(ADAS_SIG_RECORD_RESOLUTION, new CData_Sig_recordResolution(RECORD_RESOLUTION));
    return 0;
}

// Unlike the methods above, this one passes callerId on with the response and also returns it,
// instead of relying on the call being dispatched.
unsigned int CImpSvcADAS::formatSDCard(unsigned int callerId)
{
    CAbstSvcBaseADAS* proxy = CAbstSvcBaseADAS::getInstance();
    // The record is created only once a proxy is there to take it, so nothing is left to free when
    // there is none.
    if (proxy != NULL) {
        Simulated::respond(proxy, 46, callerId, new CData_Rsp_DVRCommandResult(true));
    }
    return callerId;
}

unsigned int CImpSvcADAS::resetDVR(unsigned int callerId)
{
    CAbstSvcBaseADAS* proxy = CAbstSvcBaseADAS::getInstance();
    if (proxy != NULL) {
        // The result is false, which lets the application's handling of a failed command be
        // exercised.
        Simulated::respond(proxy, 47, callerId, new CData_Rsp_DVRCommandResult(false));
    }
    return callerId;
}

// ---------------------------------------------------------------------------------------------
// Accepted without answer.

unsigned int CImpSvcADAS::leaveRVC(unsigned int)
{
    return 0;
}

// enterAVM stored nothing, so there is nothing to undo here; the same holds for the other leave
// methods.
unsigned int CImpSvcADAS::leaveAVM(unsigned int)
{
    return 0;
}

unsigned int CImpSvcADAS::enterAPA(unsigned int)
{
    return 0;
}

unsigned int CImpSvcADAS::leaveAPA(unsigned int)
{
    return 0;
}

unsigned int CImpSvcADAS::enterDVR(unsigned int)
{
    return 0;
}

unsigned int CImpSvcADAS::leaveDVR(unsigned int)
{
    return 0;
}

unsigned int CImpSvcADAS::enterSVC(unsigned int)
{
    return 0;
}

unsigned int CImpSvcADAS::leaveSVC(unsigned int)
{
    return 0;
}

unsigned int CImpSvcADAS::enterMOD(unsigned int)
{
    return 0;
}

unsigned int CImpSvcADAS::leaveMOD(unsigned int)
{
    return 0;
}

// The camera pointer is not touched in this method or the next two, so NULL is accepted.
unsigned int CImpSvcADAS::setCameraPos(CDataCamera*, unsigned int)
{
    return 0;
}

unsigned int CImpSvcADAS::zoomCamera(CDataCamera*, unsigned int)
{
    return 0;
}

unsigned int CImpSvcADAS::changeCameraColor(CDataCamera*, unsigned int)
{
    return 0;
}

unsigned int CImpSvcADAS::doCameraTouch(unsigned int, int, int, EADASTouchType, unsigned int)
{
    return 0;
}

unsigned int CImpSvcADAS::leaveDVRRecord(unsigned int)
{
    return 0;
}

unsigned int CImpSvcADAS::leaveDVRBrower(unsigned int)
{
    return 0;
}

unsigned int CImpSvcADAS::nextDVRPage(unsigned int)
{
    return 0;
}

unsigned int CImpSvcADAS::previousDVRPage(unsigned int)
{
    return 0;
}

unsigned int CImpSvcADAS::leaveDVRPlayer(unsigned int)
{
    return 0;
}

// The index is ignored and no playback position is kept, so pause, resume, stop and the track
// steps have no state to act on.
unsigned int CImpSvcADAS::play(unsigned int, unsigned int)
{
    return 0;
}

unsigned int CImpSvcADAS::pause(unsigned int)
{
    return 0;
}

unsigned int CImpSvcADAS::resume(unsigned int)
{
    return 0;
}

unsigned int CImpSvcADAS::stop(unsigned int)
{
    return 0;
}

unsigned int CImpSvcADAS::playNext(unsigned int)
{
    return 0;
}

unsigned int CImpSvcADAS::playPrev(unsigned int)
{
    return 0;
}

unsigned int CImpSvcADAS::startHorizontalParkIn(unsigned int)
{
    return 0;
}

unsigned int CImpSvcADAS::startVerticalParkIn(unsigned int)
{
    return 0;
}

unsigned int CImpSvcADAS::startParkOut(unsigned int)
{
    return 0;
}
} // namespace Tavrel
