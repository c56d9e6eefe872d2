// tavrel-sim's driver-assistance scene: the reverse gear, injected on the driver-assistance proxy
// as the simulated service would send it, brings the reversing camera: the HMI state's camera
// mode takes its full-screen layer, the rear view is entered with its guide lines and camera,
// the radar distances come closer; out of reverse it all goes again.
#include <string>

#include "apps/tavrel-sim/SimScript.h"
#include "features/control/adas/CLogicBaseADAS.h"
#include "features/control/hmistate/CLogicBaseHMIState.h"
#include "features/control/layercontroller/CLogicBaseLayerController.h"

namespace Tavrel {

namespace {

// Puts one ADAS message into words for the script's log. The id picks the record type and a
// dynamic_cast checks that the payload really is that type. An id without a case gives an empty
// string, so a newly used signal needs its own case here to be described.
std::string describeADAS(unsigned int id, Object* data)
{
    // A payload that is null or of another type makes the cast yield NULL, and the text then says
    // request 0. Only case 0 uses this text; the signals answer no request.
    CBaseData* header = dynamic_cast<CBaseData*>(data);
    std::string request = " to request " + std::to_string(header != NULL ? header->getRequestID() : 0);
    switch (id) {
    case 0:
        return "ADAS response 0 (enterRVC)" + request;
    case ADAS_SIG_REVERSE_GEAR: {
        CData_Sig_reverseGear* record = dynamic_cast<CData_Sig_reverseGear*>(data);
        // A missing or mistyped record reads as "off" here, while the radar, guide line and camera
        // cases fall back to their bare title.
        return std::string("ADAS signal 1000 (reverse gear): ") + (record != NULL && record->m_bReverseGear ? "on" : "off");
    }
    case ADAS_SIG_RADAR_DISTANCE: {
        CData_Sig_radarDistance* record = dynamic_cast<CData_Sig_radarDistance*>(data);
        return record == NULL ? std::string("ADAS signal 1001 (radar distance)")
                              : "ADAS signal 1001 (radar distance): radar " + std::to_string(record->m_uiRadarID) + " at " +
                                    std::to_string(record->m_iDistance) + " cm";
    }
    case ADAS_SIG_GUIDLINE_STATE: {
        CData_Sig_guidLineState* record = dynamic_cast<CData_Sig_guidLineState*>(data);
        if (record == NULL) {
            return "ADAS signal 1003 (guide line)";
        }
        // The reference points into the record, so it may only be taken after the NULL test above.
        const CData_GuideLine& line = record->m_objGuideLine;
        // A line state that is neither show nor hide adds no word, so the text then ends after the
        // direction.
        return std::string("ADAS signal 1003 (guide line): ") + (record->m_bRVC ? "rear view" : "around view") +
               " line type " + std::to_string(line.m_eType) + " direction " + std::to_string(line.m_eDirection) +
               (line.m_eState == GUIDLINE_STATE_SHOW ? " shown" : line.m_eState == GUIDLINE_STATE_HIDE ? " hidden" : "");
    }
    case ADAS_SIG_CAMERA_STATE: {
        CData_Sig_cameraState* record = dynamic_cast<CData_Sig_cameraState*>(data);
        // The std::string in the first branch gives both branches of the conditional the same
        // type. A camera state other than 1 or 2 is left out: camera 100 in state 1 reads "camera
        // 100 opened", in state 3 just "camera 100".
        return record == NULL ? std::string("ADAS signal 1004 (camera)")
                              : "ADAS signal 1004 (camera): camera " + std::to_string(record->m_uiCameraID) +
                                    (record->m_uiState == 1 ? " opened" : record->m_uiState == 2 ? " closed" : "");
    }
    default:
        return std::string();
    }
}

// Describes the two layer answers without their request number. A NULL record reads as layer 0
// "refused" or "not found". SceneHMIState.cpp has a function of the same name that does print the
// request; the unnamed namespaces keep the two apart.
std::string describeLayer(unsigned int id, Object* data)
{
    if (id == 0) {
        CData_Rsp_requestLayer* record = dynamic_cast<CData_Rsp_requestLayer*>(data);
        return "LayerController response 0 (requestLayer): layer " +
               std::to_string(record != NULL ? record->m_uiLayerID : 0) +
               (record != NULL && record->m_bResult ? " created" : " refused");
    }
    if (id == 1) {
        CData_Rsp_releaseLayer* record = dynamic_cast<CData_Rsp_releaseLayer*>(data);
        return "LayerController response 1 (releaseLayer): layer " +
               std::to_string(record != NULL ? record->m_uiLayerID : 0) +
               (record != NULL && record->m_bResult ? " released" : " not found");
    }
    return std::string();
}

// "radars 1: 100, 2: 10, ..." in centimetres, "-" for no distance yet.
std::string radarsOf(const CRadarManager& radars)
{
    std::string text = "radars";
    for (unsigned int i = 0; i < radars.getRadarSize(); ++i) {
        // The index stays below getRadarSize(), and the pointer is used without a NULL test on the
        // strength of that.
        const CDataRadar* radar = radars.getRadarByIndex(i);
        // Any negative distance means that none is known, so 0 is still printed as a real
        // distance. Radar 1 at -1 and radar 2 at 25 give "radars 1: -, 2: 25 cm".
        text += (i == 0 ? " " : ", ") + std::to_string(radar->m_uiRadarID) + ": " +
                (radar->m_iDistance < 0 ? std::string("-") : std::to_string(radar->m_iDistance) + " cm");
    }
    return text;
}

// Reads the manager's present values and changes nothing, so play() can call it at the start, in
// reverse and at the end to show the difference.
std::string rearViewOf(const CRVCManager& rvc)
{
    // The lambda returns plain C strings; the concatenation below works because it starts from a
    // std::string.
    auto state = [](EGuidLineState s) { return s == GUIDLINE_STATE_SHOW ? "shown" : s == GUIDLINE_STATE_HIDE ? "hidden" : "none"; };
    return std::string("rear view: guide line 1 ") + state(rvc.m_eFirstLineState) + ", guide line 2 " +
           state(rvc.m_eSecondLineState) + ", camera " + std::to_string(rvc.m_objCamera.m_uiCameraID) + " state " +
           std::to_string(rvc.m_objCamera.m_uiState);
}

// Hears the HMI state's events: every switch must end with event 1 or 2.
struct tagSwitchEnds : IEventListener {
    void onDispatchEvent(Object*, unsigned int id, Object*) override
    {
        // The "or" binds tighter than the conditional, so this adds one for either event. Event 2
        // counts in both fields: three ends with one failure leave ended at 3 and failed at 1.
        ended += id == 1 || id == 2 ? 1 : 0;
        failed += id == 2 ? 1 : 0;
    }
    unsigned int ended = 0;
    unsigned int failed = 0;
};

class CADASScene {
public:
    // Registers m_ends with the HMI state at once, so hmi must not be NULL; sceneADAS() tests that
    // first. The scene owns none of the three objects it is given.
    CADASScene(CSimScript& script, CLogicBaseADAS* adas, CLogicBaseHMIState* hmi)
        : m_script(script), m_pADAS(adas), m_pHMI(hmi)
    {
        m_pHMI->addEventListener(&m_ends);
    }
    // m_ends dies with the scene, so it has to be taken off the HMI state here, which also covers
    // the early returns from play().
    ~CADASScene() { m_pHMI->removeEventListener(&m_ends); }
    bool play();

private:
    // The gear as the simulated service would signal it: on the proxy's signal path.
    void injectGear(bool reverse);
    void injectDistance(unsigned int radar, int distance);
    // The camera mode enters or leaves through the HMI state; false when its switch did not
    // end, or failed.
    bool switchCamera(bool enter);

    CSimScript& m_script;
    CLogicBaseADAS* m_pADAS;
    CLogicBaseHMIState* m_pHMI;
    tagSwitchEnds m_ends;
};

void CADASScene::injectGear(bool reverse)
{
    // The signal goes in at the proxy, so it takes the same road to the logic as one from the
    // service. The record is handed over here and the scene does not touch it again.
    CAbstSvcBaseADAS::getInstance()->dispatchSignal(ADAS_SIG_REVERSE_GEAR, new CData_Sig_reverseGear(reverse));
    m_script.call(std::string("injected on Svc_ADAS: signal 1000, reverse gear ") + (reverse ? "on" : "off"));
    // Pumped before returning, because play() tests isReverseGear() straight after this call.
    m_script.pump();
}

// Neither logs nor pumps, unlike injectGear(): the caller injects several distances first and then
// writes one line and pumps once for all of them.
void CADASScene::injectDistance(unsigned int radar, int distance)
{
    CAbstSvcBaseADAS::getInstance()->dispatchSignal(ADAS_SIG_RADAR_DISTANCE, new CData_Sig_radarDistance(radar, distance));
}

bool CADASScene::switchCamera(bool enter)
{
    unsigned int id = m_pHMI->m_objConfig.getStateIDByName(L"camera");
    // Both counters are copied before the call, since the HMI state can raise its events inside
    // enterState() or leaveState(). Copied later, a switch that ended at once would look as if it
    // had never ended.
    unsigned int ended = m_ends.ended;
    unsigned int failed = m_ends.failed;
    if (enter) {
        m_pHMI->enterState(id, NULL);
    } else {
        m_pHMI->leaveState(id);
    }
    m_script.call("Logic_HMIState." + std::string(enter ? "enterState(" : "leaveState(") + std::to_string(id) +
                  " camera) - " + (enter ? "the camera's full-screen layer" : "the camera's layer goes"));
    m_script.pump();
    // Three ways to fail: the switch is still running, no end event came (as when the call is
    // ignored), or the failure count moved. Going from ended 0, failed 0 to 1 and 0 is good; to 1
    // and 1 is a failure.
    if (m_pHMI->isSwitching() || m_ends.ended == ended || m_ends.failed != failed) {
        m_script.line("error", "the camera mode's switch did not end well");
        return false;
    }
    return true;
}

bool CADASScene::play()
{
    // Both are references to the logic's own managers, so the later tests and notes see what the
    // signals and answers have changed meanwhile.
    CRVCManager& rvc = m_pADAS->m_objRVCManager;
    CCarStatusManager& status = m_pADAS->m_objCarStatusManager;
    m_script.line("note", "device type " + std::to_string(status.m_uiDeviceType) + "; around view entered at start-up; " +
                              radarsOf(m_pADAS->m_objRadarManager));
    m_script.line("note", rearViewOf(rvc));

    m_script.wait(1000);
    injectGear(true);
    // Proves that the injected signal got from the proxy into the logic's car status; the steps
    // after it make sense only in reverse.
    if (!status.isReverseGear()) {
        m_script.line("error", "the vehicle status did not take the reverse gear");
        return false;
    }
    // The layer comes before the rear view is entered, and goes last on the way out, so the view
    // has its layer for as long as it is entered.
    if (!switchCamera(true)) {
        return false;
    }
    unsigned int id = rvc.enter();
    m_script.call("Logic_ADAS.m_objRVCManager.enter() -> request " + std::to_string(id));
    m_script.pump();
    id = rvc.showGuidline(GUIDLINE_TYPE_BOTH);
    m_script.call("Logic_ADAS.m_objRVCManager.showGuidline(both) -> request " + std::to_string(id) +
                  " (the simulated service reports line type 2)");
    m_script.pump();
    id = rvc.m_objCamera.open();
    m_script.call("camera 100 open() -> request " + std::to_string(id) + " (already in state 1: no camera event)");
    m_script.pump();
    m_script.line("note", rearViewOf(rvc));

    // Backing toward an obstacle behind radars 2 and 3.
    const int approach[] = {60, 40, 25};
    // Radar 3 is kept 15 cm farther away than radar 2: the rounds inject 60 and 75, 40 and 55,
    // then 25 and 40.
    for (int distance : approach) {
        m_script.wait(500);
        injectDistance(2, distance);
        injectDistance(3, distance + 15);
        m_script.call("injected on Svc_ADAS: radar 2 at " + std::to_string(distance) + " cm, radar 3 at " +
                      std::to_string(distance + 15) + " cm");
        m_script.pump();
    }
    // Must repeat the last value of the approach array, which is 25; if that array changes, this
    // number and the text below have to follow.
    injectDistance(2, 25);
    m_script.call("injected on Svc_ADAS: radar 2 at 25 cm again (no change: no event)");
    m_script.pump();
    m_script.line("note", radarsOf(m_pADAS->m_objRadarManager));

    m_script.wait(1000);
    injectGear(false);
    if (status.isReverseGear()) {
        m_script.line("error", "the vehicle status kept the reverse gear");
        return false;
    }
    // Undoes the reverse part in the order lines, camera, rear view, layer. Each step is pumped
    // before the next, so its answers are printed beneath its own call.
    id = rvc.hideGuidline(GUIDLINE_TYPE_BOTH);
    m_script.call("Logic_ADAS.m_objRVCManager.hideGuidline(both) -> request " + std::to_string(id));
    m_script.pump();
    id = rvc.m_objCamera.close();
    m_script.call("camera 100 close() -> request " + std::to_string(id));
    m_script.pump();
    id = rvc.leave();
    m_script.call("Logic_ADAS.m_objRVCManager.leave() -> request " + std::to_string(id) + " (not answered)");
    m_script.pump();
    if (!switchCamera(false)) {
        return false;
    }
    m_script.line("note", rearViewOf(rvc));
    return true;
}

} // namespace

bool sceneADAS(CSimScript& script)
{
    CLogicBaseADAS* adas = CLogicBaseADAS::getInstance();
    CLogicBaseHMIState* hmi = CLogicBaseHMIState::getInstance();
    // The layer controller's logic is not used directly here, but the camera mode's switch needs a
    // layer from it, so its absence is reported before anything starts.
    if (adas == NULL || hmi == NULL || CLogicBaseLayerController::getInstance() == NULL) {
        script.line("error", "the driver-assistance, HMI state and layer controller logics must all be up");
        return false;
    }
    // The tests stop at the first proxy that cannot be heard. HMIState is heard without a
    // describing function, and tagSwitchEnds separately counts how its switches end.
    if (!script.hear<CAbstSvcBaseADAS, CLogicBaseADAS>("ADAS", describeADAS) ||
        !script.hear<CAbstSvcBaseLayerController, CLogicBaseLayerController>("LayerController", describeLayer) ||
        !script.hear<CAbstSvcBaseHMIState, CLogicBaseHMIState>("HMIState")) {
        return false;
    }
    CADASScene scene(script, adas, hmi);
    return scene.play();
}

} // namespace Tavrel
