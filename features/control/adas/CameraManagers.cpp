// The camera managers: rear view, around view, SVC and MOD.
#include "features/control/adas/CameraManagers.h"

#include "features/control/adas/ADASManagerFrame.h"
#include "features/control/adas/CLogicBaseADAS.h"
#include "platform/framework/base/CLog.h"

namespace Tavrel {

namespace {

// The ids decide which view takes a camera signal: the rear view compares with 100, while the
// around view searches its own list and then its extra camera. Listed ids stay clear of the extra
// camera's id for up to 100 cameras (200 + 99 = 299).
const unsigned int RVC_CAMERA_ID = 100;
const unsigned int AVM_FIRST_CAMERA_ID = 200;
const unsigned int AVM_EXTRA_CAMERA_ID = 300;

// Each view's enter and leave calls, its exit and enter signals and the logic's events for them.
// The exit handlers of the two camera views drop a signal without a record.
const CADASViewManager::tagView RVC_VIEW = {&ISvcBaseADAS::enterRVC, &ISvcBaseADAS::leaveRVC,
                                            ADAS_SIG_EXIT_RVC, ADAS_SIG_ENTER_RVC,
                                            CLogicBaseADAS::EVENT_RVC_EXIT, CLogicBaseADAS::EVENT_RVC_ENTER, true};
const CADASViewManager::tagView AVM_VIEW = {&ISvcBaseADAS::enterAVM, &ISvcBaseADAS::leaveAVM,
                                            ADAS_SIG_EXIT_AVM, ADAS_SIG_ENTER_AVM,
                                            CLogicBaseADAS::EVENT_AVM_EXIT, CLogicBaseADAS::EVENT_AVM_ENTER, true};
const CADASViewManager::tagView SVC_VIEW = {&ISvcBaseADAS::enterSVC, &ISvcBaseADAS::leaveSVC,
                                            ADAS_SIG_EXIT_SVC, ADAS_SIG_ENTER_SVC,
                                            CLogicBaseADAS::EVENT_SVC_EXIT, CLogicBaseADAS::EVENT_SVC_ENTER, false};
const CADASViewManager::tagView MOD_VIEW = {&ISvcBaseADAS::enterMOD, &ISvcBaseADAS::leaveMOD,
                                            ADAS_SIG_EXIT_MOD, ADAS_SIG_ENTER_MOD,
                                            CLogicBaseADAS::EVENT_MOD_EXIT, CLogicBaseADAS::EVENT_MOD_ENTER, false};

} // namespace

// The camera signals that both camera views take, each to its own handler; the view's exit and
// enter signals go to the frame.
#define TAVREL_CAMERA_SIGNALS_(S)                                           \
    S(ADAS_SIG_GUIDLINE_STATE, onSigGuidLineState, CData_Sig_guidLineState) \
    S(ADAS_SIG_CAMERA_STATE, onSigCameraState, CData_Sig_cameraState)       \
    S(ADAS_SIG_CAMERA_SIZE, onSigCameraSize, CData_Sig_cameraSize)
// The signal id alone decides which record type the pointer is cast to, so id, handler and record
// must agree in each entry of the list above. A NULL record stays NULL through the cast and is
// left to the handler to reject. The return leaves onDispatchEvent() itself, so these signals do
// not reach onViewSignal().
#define TAVREL_CAMERA_ROUTE_(id, handler, Record) \
    case id:                                      \
        handler(static_cast<Record*>(record));    \
        return;

// ---------------------------------------------------------------------------------------------
// Rear view.

CRVCManager::CRVCManager()
    : CADASViewManager(RVC_VIEW), m_objCamera(), m_eFirstLineState(GUIDLINE_STATE_NONE),
      m_eSecondLineState(GUIDLINE_STATE_NONE)
{
}

CRVCManager::~CRVCManager() {}

// The new manager belongs to the caller and does not listen until initialize() is called.
// CLogicBaseADAS holds its manager as a member and does not come through here.
CRVCManager* CRVCManager::createObject()
{
    return new CRVCManager();
}

void CRVCManager::initialize()
{
    CADASViewManager::initialize();
    // The state and size handlers compare incoming records with this id, so it has to be set
    // before they can match a signal for the rear camera. The state is written without an event,
    // and a first signal that also reports state 1 therefore raises nothing.
    m_objCamera.m_uiCameraID = RVC_CAMERA_ID;
    m_objCamera.m_uiState = 1;
}

// Only sends the request. The stored line states change when the proxy signals
// ADAS_SIG_GUIDLINE_STATE, so getGuidLineState() still gives the old state right after this call.
unsigned int CRVCManager::showGuidline(EGuidLineType type)
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, showRVCGuidline(type, 0));
}

unsigned int CRVCManager::hideGuidline(EGuidLineType type)
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, hideRVCGuidline(type, 0));
}

EGuidLineState CRVCManager::getGuidLineState(EGuidLineType type) const
{
    return type == GUIDLINE_TYPE_1 ? m_eFirstLineState : m_eSecondLineState;
}

void CRVCManager::onDispatchEvent(Object* sender, unsigned int id, Object* record)
{
    if (!ADASFrame::isFromProxy(sender)) {
        return;
    }
    switch (id) {
        TAVREL_CAMERA_SIGNALS_(TAVREL_CAMERA_ROUTE_)
    default:
        onViewSignal(id, record);
    }
}

void CRVCManager::onSigGuidLineState(CData_Sig_guidLineState* record)
{
    // The rear and around views both receive this signal. m_bRVC splits it: this manager drops
    // records without the flag and CAVMManager drops those with it, so a record is handled by one
    // of the two.
    if (record == NULL || !record->m_bRVC) {
        return;
    }
    EGuidLineState state = record->m_objGuideLine.m_eState;
    switch (record->m_objGuideLine.m_eType) {
    case GUIDLINE_TYPE_1:
        if (state != m_eFirstLineState) {
            m_eFirstLineState = state;
            ADASFrame::raise(CLogicBaseADAS::EVENT_GUIDLINE_STATE);
        }
        break;
    case GUIDLINE_TYPE_2:
        if (state != m_eSecondLineState) {
            m_eSecondLineState = state;
            ADASFrame::raise(CLogicBaseADAS::EVENT_GUIDLINE_STATE);
        }
        break;
    case GUIDLINE_TYPE_BOTH:
        // One differing line is enough, and both are stored before the single event, so a listener
        // reads a matching pair. With the first line at 1 and the second at 0, a signal of 1
        // changes only the second and raises one event; repeating it raises none.
        if (state != m_eFirstLineState || state != m_eSecondLineState) {
            m_eFirstLineState = state;
            m_eSecondLineState = state;
            ADASFrame::raise(CLogicBaseADAS::EVENT_GUIDLINE_STATE);
        }
        break;
    default:
        break;
    }
}

void CRVCManager::onSigCameraState(CData_Sig_cameraState* record)
{
    if (record == NULL || record->m_uiCameraID != m_objCamera.m_uiCameraID || record->m_uiState == m_objCamera.m_uiState) {
        return;
    }
    // Stored before the event is raised, because the event carries no data and listeners read the
    // new state from m_objCamera.
    m_objCamera.m_uiState = record->m_uiState;
    ADASFrame::raise(CLogicBaseADAS::EVENT_CAMERA_STATE);
}

void CRVCManager::onSigCameraSize(CData_Sig_cameraSize* record)
{
    if (record == NULL || record->m_uiCameraID != m_objCamera.m_uiCameraID) {
        return;
    }
    // The signal is dropped only when all four values match. A change in just one of them, such as
    // the width, stores the whole rectangle and raises one event once it is complete.
    if (record->m_iX == m_objCamera.m_iViewX && record->m_iY == m_objCamera.m_iViewY &&
        record->m_iWidth == m_objCamera.m_iViewWidth && record->m_iHeight == m_objCamera.m_iViewHeight) {
        return;
    }
    m_objCamera.m_iViewX = record->m_iX;
    m_objCamera.m_iViewY = record->m_iY;
    m_objCamera.m_iViewWidth = record->m_iWidth;
    m_objCamera.m_iViewHeight = record->m_iHeight;
    ADASFrame::raise(CLogicBaseADAS::EVENT_CAMERA_SIZE);
}

// ---------------------------------------------------------------------------------------------
// Around view.

CAVMManager::CAVMManager() : CADASViewManager(AVM_VIEW), m_aryCamera(true), m_objAVMCamera(), m_aryGuideLine(true) {}

CAVMManager::~CAVMManager() {}

CAVMManager* CAVMManager::createObject()
{
    return new CAVMManager();
}

void CAVMManager::initialize()
{
    CADASViewManager::initialize();
    // Every initialize() builds the lines anew in GUIDLINE_STATE_NONE, so states from an earlier
    // run are lost without an event.
    initGuideLineArray();
}

unsigned int CAVMManager::showGuidline(EGuidLineType type, EADASDirection direction)
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, showAVMGuidline(type, direction, 0));
}

unsigned int CAVMManager::hideGuidline(EGuidLineType type, EADASDirection direction)
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, hideAVMGuidline(type, direction, 0));
}

CDataCamera* CAVMManager::getCameraByID(unsigned int id)
{
    for (unsigned int i = 0; i < m_aryCamera.getCount(); ++i) {
        CDataCamera* camera = m_aryCamera.getItem(i);
        if (camera != NULL && camera->m_uiCameraID == id) {
            return camera;
        }
    }
    // The extra camera is outside m_aryCamera, so getCameraCount() and getCameraByIndex() do not
    // include it; looking it up by id is how the state signal reaches it.
    return m_objAVMCamera.m_uiCameraID == id ? &m_objAVMCamera : NULL;
}

CData_GuideLine* CAVMManager::getGuideLine(EGuidLineType type, EADASDirection direction) const
{
    for (unsigned int i = 0; i < m_aryGuideLine.getCount(); ++i) {
        CData_GuideLine* line = m_aryGuideLine.getItem(i);
        // Both values must match exactly. The lines are stored only as type 1 or type 2, so asking
        // for GUIDLINE_TYPE_BOTH finds nothing and returns NULL.
        if (line != NULL && line->m_eType == type && line->m_eDirection == direction) {
            return line;
        }
    }
    return NULL;
}

EGuidLineState CAVMManager::getGuidLineState(EGuidLineType type, EADASDirection direction) const
{
    CData_GuideLine* line = getGuideLine(type, direction);
    return line != NULL ? line->m_eState : GUIDLINE_STATE_NONE;
}

void CAVMManager::setGuidLineState(CData_GuideLine* line, EGuidLineState state)
{
    // Accepting NULL lets callers pass the result of getGuideLine() straight in, so a signal for a
    // direction without a line simply has no effect.
    if (line == NULL || line->m_eState == state) {
        return;
    }
    line->m_eState = state;
    ADASFrame::raise(CLogicBaseADAS::EVENT_GUIDLINE_STATE);
}

void CAVMManager::initCameraArray(unsigned int count)
{
    // The array owns its cameras, so a pointer from getCameraByID() or getCameraByIndex() must not
    // be kept across this call.
    m_aryCamera.clear();
    for (unsigned int i = 0; i < count; ++i) {
        CDataCamera* camera = new CDataCamera();
        // A camera the array did not take is still owned here and is deleted; deleting NULL does
        // nothing. The cameras added before the failure stay, so getCameraCount() can be lower
        // than the count asked for.
        if (camera == NULL || !m_aryCamera.addItem(camera)) {
            delete camera;
            CLog::error2(L"Tavrel", L"CAVMManager::initCameraArray: out of memory, %u of %u cameras", i, count);
            break;
        }
        // The array holds this same object, so numbering it after the add is enough. Index 2
        // becomes camera 202.
        camera->m_uiCameraID = AVM_FIRST_CAMERA_ID + i;
    }
    // Placed after the loop so that the extra camera gets its id even when count is 0 or the loop
    // stopped early.
    m_objAVMCamera.m_uiCameraID = AVM_EXTRA_CAMERA_ID;
}

void CAVMManager::initGuideLineArray()
{
    // The two tables are read in step, one entry of each per line. Adding a line means extending
    // both, along with the loop bound and the number in the error text.
    static const EGuidLineType TYPES[] = {GUIDLINE_TYPE_2, GUIDLINE_TYPE_1, GUIDLINE_TYPE_2, GUIDLINE_TYPE_1};
    static const EADASDirection DIRECTIONS[] = {ADAS_DIRECTION_1, ADAS_DIRECTION_1, ADAS_DIRECTION_2, ADAS_DIRECTION_2};
    // The array owns the lines, so a pointer from getGuideLine() must not be kept across this
    // call.
    m_aryGuideLine.clear();
    for (unsigned int i = 0; i < 4; ++i) {
        CData_GuideLine* line = new CData_GuideLine(GUIDLINE_STATE_NONE, TYPES[i], DIRECTIONS[i]);
        if (line == NULL || !m_aryGuideLine.addItem(line)) {
            delete line;
            CLog::error2(L"Tavrel", L"CAVMManager::initGuideLineArray: out of memory, %u of 4 lines", i);
            break;
        }
    }
}

void CAVMManager::onDispatchEvent(Object* sender, unsigned int id, Object* record)
{
    if (!ADASFrame::isFromProxy(sender)) {
        return;
    }
    switch (id) {
        TAVREL_CAMERA_SIGNALS_(TAVREL_CAMERA_ROUTE_)
    default:
        onViewSignal(id, record);
    }
}

void CAVMManager::onSigGuidLineState(CData_Sig_guidLineState* record)
{
    if (record == NULL || record->m_bRVC) {
        return;
    }
    const CData_GuideLine& line = record->m_objGuideLine;
    if (line.m_eType == GUIDLINE_TYPE_BOTH) {
        setGuidLineState(getGuideLine(GUIDLINE_TYPE_1, line.m_eDirection), line.m_eState);
        setGuidLineState(getGuideLine(GUIDLINE_TYPE_2, line.m_eDirection), line.m_eState);
    } else {
        setGuidLineState(getGuideLine(line.m_eType, line.m_eDirection), line.m_eState);
    }
}

void CAVMManager::onSigCameraState(CData_Sig_cameraState* record)
{
    // A NULL record and an unknown id both end as a NULL camera, so the test below covers them
    // together. Once initCameraArray() has run, the rear camera's id 100 matches nothing here.
    CDataCamera* camera = record != NULL ? getCameraByID(record->m_uiCameraID) : NULL;
    if (camera == NULL || camera->m_uiState == record->m_uiState) {
        return;
    }
    camera->m_uiState = record->m_uiState;
    ADASFrame::raise(CLogicBaseADAS::EVENT_CAMERA_STATE);
}

// The around view takes the signal and keeps its cameras' rectangles as they are.
void CAVMManager::onSigCameraSize(CData_Sig_cameraSize*) {}

// ---------------------------------------------------------------------------------------------
// SVC and MOD.

CSVCManager::CSVCManager() : CADASViewManager(SVC_VIEW) {}

CSVCManager* CSVCManager::createObject()
{
    return new CSVCManager();
}

// Neither this class nor CSVCManager overrides onDispatchEvent() or adds state; they differ only
// in the view table handed to CADASViewManager.
CMODManager::CMODManager() : CADASViewManager(MOD_VIEW) {}

CMODManager* CMODManager::createObject()
{
    return new CMODManager();
}

} // namespace Tavrel
