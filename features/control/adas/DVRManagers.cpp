// The drive recorder's managers.
#include "features/control/adas/DVRManagers.h"

#include "features/control/adas/ADASManagerFrame.h"
#include "features/control/adas/CLogicBaseADAS.h"

namespace Tavrel {

namespace {

// The proxy's responses the recorder reads.
enum {
    // These ids are numbered separately from the logic's own events: 22 is an enter response here
    // but EVENT_DVR_PAGE_RECORD_COUNT in CLogicBaseADAS, and 28 is EVENT_RESET_DVR there. An id
    // therefore means something only once the sender is known, which is why each handler checks
    // the sender before looking at it.
    RSP_ENTER_DVR_RECORD = 22,
    RSP_ENTER_DVR_BROWER = 28,
    RSP_DELETE_RECORD = 30,
    RSP_DELETE_ALL_RECORD = 31,
    RSP_MOVE_RECORD = 32,
    RSP_MOVE_ALL_RECORD = 33,
    RSP_ENTER_DVR_PLAYER = 36,
    RSP_FORMAT_SD_CARD = 46,
    RSP_RESET_DVR = 47
};

// A command result raises its event with the result; a NULL record raises nothing.
void raiseResult(unsigned int event, Object* record)
{
    CData_Rsp_DVRCommandResult* result = static_cast<CData_Rsp_DVRCommandResult*>(record);
    if (result != NULL) {
        // The event is raised for a failed command too, with false as its value, so listeners must
        // read the value and not take the event itself as success.
        ADASFrame::raise(event, result->m_bResult);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Recording.

CDVRRecord::CDVRRecord() : Object(), IEventListener(), m_uiVideoRecordState(0), m_uiAudioRecordState(0) {}

CDVRRecord::~CDVRRecord() {}

CDVRRecord* CDVRRecord::createObject()
{
    return new CDVRRecord();
}

// Called from CDVRManager::initialize(). Before it, the commands can still be sent, but their
// responses and the record states are not received here.
void CDVRRecord::initialize()
{
    ADASFrame::startListening(this);
}

void CDVRRecord::unInitialize()
{
    ADASFrame::stopListening(this);
}

// Returns the request id at once. The outcome arrives later as RSP_ENTER_DVR_RECORD and goes out
// as EVENT_DVR_RECORD_ENTER; leave() has no such response handled here.
unsigned int CDVRRecord::enter()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, enterDVRRecord(0));
}

unsigned int CDVRRecord::leave()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, leaveDVRRecord(0));
}

// Does not touch m_uiVideoRecordState. The stored state follows the recorder's own signal, so it
// also changes when recording starts or stops without a call from here.
unsigned int CDVRRecord::startVideoRecord()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, startVideoRecord(0));
}

unsigned int CDVRRecord::stopVideoRecord()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, stopVideoRecord(0));
}

unsigned int CDVRRecord::startAudioRecord()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, startAudioRecord(0));
}

unsigned int CDVRRecord::stopAudioRecord()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, stopAudioRecord(0));
}

void CDVRRecord::onDispatchEvent(Object* sender, unsigned int id, Object* record)
{
    if (!ADASFrame::isFromProxy(sender)) {
        return;
    }
    if (id == RSP_ENTER_DVR_RECORD) {
        // The request id is not compared, so any enter response from the proxy is reported,
        // whichever call caused it.
        raiseResult(CLogicBaseADAS::EVENT_DVR_RECORD_ENTER, record);
    } else if (id == ADAS_SIG_VIDEO_RECORD_STATE) {
        CData_Sig_videoRecordState* state = static_cast<CData_Sig_videoRecordState*>(record);
        // Only changes are reported. The stored state starts at 0, so a first signal of 0 raises
        // nothing, while 0, 1, 1, 0 raises two events.
        if (state != NULL && state->m_uiState != m_uiVideoRecordState) {
            m_uiVideoRecordState = state->m_uiState;
            ADASFrame::raise(CLogicBaseADAS::EVENT_VIDEO_RECORD_STATE);
        }
    } else if (id == ADAS_SIG_AUDIO_RECORD_STATE) {
        CData_Sig_audioRecordState* state = static_cast<CData_Sig_audioRecordState*>(record);
        if (state != NULL && state->m_uiState != m_uiAudioRecordState) {
            m_uiAudioRecordState = state->m_uiState;
            ADASFrame::raise(CLogicBaseADAS::EVENT_AUDIO_RECORD_STATE);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Browsing.

CDVRBrower::CDVRBrower() : Object(), IEventListener(), m_eRecordType(DVR_RECORD_TYPE_0), m_iCurPageRecordCount(-1) {}

// The type is fixed for the brower's life. CDVRManager builds one brower for each of its three
// record types.
CDVRBrower::CDVRBrower(EDVRRecordType type) : Object(), IEventListener(), m_eRecordType(type), m_iCurPageRecordCount(-1)
{
}

CDVRBrower::~CDVRBrower() {}

CDVRBrower* CDVRBrower::createObject()
{
    return new CDVRBrower();
}

void CDVRBrower::initialize()
{
    ADASFrame::startListening(this);
}

void CDVRBrower::unInitialize()
{
    ADASFrame::stopListening(this);
}

unsigned int CDVRBrower::enter()
{
    // This is the only request that carries the record type. Leaving, deleting, moving and paging
    // send none, so they are the same request whichever brower makes them.
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, enterDVRBrower(m_eRecordType, 0));
}

unsigned int CDVRBrower::leave()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, leaveDVRBrower(0));
}

unsigned int CDVRBrower::deleteRecord(Array2<unsigned int>& ids)
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, deleteRecord(ids, 0));
}

unsigned int CDVRBrower::deleteAll()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, deleteAllRecord(0));
}

unsigned int CDVRBrower::moveRecord(Array2<unsigned int>& ids)
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, moveRecord(ids, 0));
}

unsigned int CDVRBrower::moveAll()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, moveAllRecord(0));
}

unsigned int CDVRBrower::nextPage()
{
    unsigned int request = TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, nextDVRPage(0));
    // A count of -1 means the new page's count is not known yet. It is set without an event, and
    // even when the request id is 0, and stays until the next ADAS_SIG_CUR_PAGE_RECORD_COUNT.
    m_iCurPageRecordCount = -1;
    return request;
}

unsigned int CDVRBrower::previousPage()
{
    unsigned int request = TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, previousDVRPage(0));
    m_iCurPageRecordCount = -1;
    return request;
}

void CDVRBrower::onDispatchEvent(Object* sender, unsigned int id, Object* record)
{
    if (!ADASFrame::isFromProxy(sender)) {
        return;
    }
    // Neither the record type nor the request id is checked, so each listening brower reacts to
    // the same response. With the three that CDVRManager starts, one delete response raises
    // EVENT_DVR_RECORD_DELETE three times, and a page count is stored in all three.
    switch (id) {
    case RSP_ENTER_DVR_BROWER:
        raiseResult(CLogicBaseADAS::EVENT_DVR_BROWER_ENTER, record);
        break;
    case RSP_DELETE_RECORD:
    // Deleting chosen records and deleting all share one event, so a listener cannot tell from it
    // which command finished. Moving works the same way below.
    case RSP_DELETE_ALL_RECORD:
        raiseResult(CLogicBaseADAS::EVENT_DVR_RECORD_DELETE, record);
        break;
    case RSP_MOVE_RECORD:
    case RSP_MOVE_ALL_RECORD:
        raiseResult(CLogicBaseADAS::EVENT_DVR_RECORD_MOVE, record);
        break;
    case ADAS_SIG_CUR_PAGE_RECORD_COUNT:
        if (record != NULL) {
            m_iCurPageRecordCount = static_cast<CData_Sig_curPageRecordCount*>(record)->m_iCount;
            // Raised even when the count is the same as before, unlike the recording states, so
            // listeners hear of every count signal that carries a record.
            ADASFrame::raise(CLogicBaseADAS::EVENT_DVR_PAGE_RECORD_COUNT);
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Playback.

CDVRPlayer::CDVRPlayer() : Object(), IEventListener(), m_uiStatus(0) {}

CDVRPlayer::~CDVRPlayer() {}

CDVRPlayer* CDVRPlayer::createObject()
{
    return new CDVRPlayer();
}

void CDVRPlayer::initialize()
{
    ADASFrame::startListening(this);
}

void CDVRPlayer::unInitialize()
{
    ADASFrame::stopListening(this);
}

unsigned int CDVRPlayer::enter()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, enterDVRPlayer(0));
}

unsigned int CDVRPlayer::leave()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, leaveDVRPlayer(0));
}

unsigned int CDVRPlayer::playNext()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, playNext(0));
}

unsigned int CDVRPlayer::playPrevious()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, playPrev(0));
}

// Acts on the last status the proxy signalled. Paused playback is resumed and index is ignored;
// while playing nothing is sent; in any other status the record at index is requested. The status
// is not changed here, so two quick calls before the next signal both send a request.
void CDVRPlayer::play(unsigned int index)
{
    if (m_uiStatus == STATUS_PAUSED) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, resume(0));
    } else if (m_uiStatus != STATUS_PLAYING) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, play(index, 0));
    }
}

void CDVRPlayer::pause()
{
    // Sent only while playing. These playback methods return nothing, so a caller learns of the
    // effect through EVENT_DVR_PLAYER_STATUS alone.
    if (m_uiStatus == STATUS_PLAYING) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, pause(0));
    }
}

void CDVRPlayer::resume()
{
    if (m_uiStatus == STATUS_PAUSED) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, resume(0));
    }
}

void CDVRPlayer::stop()
{
    // Sent in any status but stopped, so paused playback can be stopped without resuming it first.
    if (m_uiStatus != STATUS_STOPPED) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, stop(0));
    }
}

void CDVRPlayer::onDispatchEvent(Object* sender, unsigned int id, Object* record)
{
    if (!ADASFrame::isFromProxy(sender)) {
        return;
    }
    if (id == RSP_ENTER_DVR_PLAYER) {
        raiseResult(CLogicBaseADAS::EVENT_DVR_PLAYER_ENTER, record);
    } else if (id == ADAS_SIG_DVR_PLAYER_STATUS) {
        CData_Sig_DVRPlayerStatus* status = static_cast<CData_Sig_DVRPlayerStatus*>(record);
        if (status != NULL && status->m_uiStatus != m_uiStatus) {
            // Stored before the event, since play(), pause(), resume() and stop() choose by this
            // value and a listener may call them from the event.
            m_uiStatus = status->m_uiStatus;
            ADASFrame::raise(CLogicBaseADAS::EVENT_DVR_PLAYER_STATUS);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The recorder.

CDVRManager::CDVRManager()
    : Object(), IEventListener(), m_objRecord(), m_objBrowerType0(DVR_RECORD_TYPE_0), m_objBrowerType2(DVR_RECORD_TYPE_2),
      m_objBrowerType1(DVR_RECORD_TYPE_1), m_objPlayer(), m_uiRecordLength(60),
      m_eRecordResolution(DVR_RECORD_RESOLUTION_0), m_uiFormatState(OPERATION_IDLE), m_uiResetState(OPERATION_IDLE),
      m_uiFormatRequestID(0), m_uiResetRequestID(0)
{
}

CDVRManager::~CDVRManager() {}

CDVRManager* CDVRManager::createObject()
{
    return new CDVRManager();
}

void CDVRManager::initialize()
{
    // The manager and its five parts are separate listeners on the proxy, and the browers start in
    // the order type 0, 2, 1. Reordering these calls changes which of them raises its event first.
    ADASFrame::startListening(this);
    m_objRecord.initialize();
    m_objBrowerType0.initialize();
    m_objBrowerType2.initialize();
    m_objBrowerType1.initialize();
    m_objPlayer.initialize();
}

void CDVRManager::unInitialize()
{
    ADASFrame::stopListening(this);
    m_objRecord.unInitialize();
    m_objBrowerType0.unInitialize();
    m_objBrowerType2.unInitialize();
    m_objBrowerType1.unInitialize();
    m_objPlayer.unInitialize();
}

unsigned int CDVRManager::enter()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, enterDVR(0));
}

unsigned int CDVRManager::leave()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, leaveDVR(0));
}

unsigned int CDVRManager::setRecordLength(unsigned int length)
{
    // m_uiRecordLength keeps its old value until the recorder signals the new one, so a refused
    // request leaves nothing to undo. The resolution below works the same way.
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, setRecordLength(length, 0));
}

unsigned int CDVRManager::setRecordResolution(EDVRRecordResolution resolution)
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, setRecordResolution(resolution, 0));
}

// The response is matched by the request id kept here: the framework delivers it only after
// this call has returned.
unsigned int CDVRManager::formatSDCard()
{
    // One format at a time: a further call while one runs sends nothing and returns 0, the same
    // value as a request that could not be made. After success or failure a new format may start.
    if (m_uiFormatState == OPERATION_RUNNING) {
        return 0;
    }
    unsigned int request = TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, formatSDCard(0));
    if (request == 0) {
        // No request was made, so the state and request id of the previous format stay as they
        // were and no event is raised.
        return 0;
    }
    // Id and state are both set before the event, so a listener reading m_uiFormatState finds
    // OPERATION_RUNNING. One format thus raises EVENT_FORMAT_SD_CARD twice, at the start and at
    // the result.
    m_uiFormatRequestID = request;
    m_uiFormatState = OPERATION_RUNNING;
    ADASFrame::raise(CLogicBaseADAS::EVENT_FORMAT_SD_CARD);
    return request;
}

void CDVRManager::reset()
{
    // Works like formatSDCard() but keeps its own state and request id, so a running format does
    // not block a reset. It returns nothing; whether a reset began shows in m_uiResetState.
    if (m_uiResetState == OPERATION_RUNNING) {
        return;
    }
    unsigned int request = TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, resetDVR(0));
    if (request == 0) {
        return;
    }
    m_uiResetRequestID = request;
    m_uiResetState = OPERATION_RUNNING;
    ADASFrame::raise(CLogicBaseADAS::EVENT_RESET_DVR);
}

CDVRBrower* CDVRManager::getDVRBrowerByType(EDVRRecordType type)
{
    if (type == DVR_RECORD_TYPE_1) {
        return &m_objBrowerType1;
    }
    if (type == DVR_RECORD_TYPE_2) {
        return &m_objBrowerType2;
    }
    // Any value other than types 1 and 2 ends here, so the result is never NULL. The brower is a
    // member of this manager and must not be deleted by the caller.
    return &m_objBrowerType0;
}

void CDVRManager::onDispatchEvent(Object* sender, unsigned int id, Object* record)
{
    // Every case below reads the record, so a NULL one is dropped here once for all of them.
    if (!ADASFrame::isFromProxy(sender) || record == NULL) {
        return;
    }
    switch (id) {
    case ADAS_SIG_RECORD_LENGTH: {
        unsigned int length = static_cast<CData_Sig_recordLength*>(record)->m_uiLength;
        // The length starts at 60, so a first signal of 60 raises nothing, while 120 is stored and
        // reported.
        if (length != m_uiRecordLength) {
            m_uiRecordLength = length;
            ADASFrame::raise(CLogicBaseADAS::EVENT_RECORD_LENGTH);
        }
        break;
    }
    case ADAS_SIG_RECORD_RESOLUTION: {
        EDVRRecordResolution resolution =
            static_cast<EDVRRecordResolution>(static_cast<CData_Sig_recordResolution*>(record)->m_uiResolution);
        if (resolution != m_eRecordResolution) {
            m_eRecordResolution = resolution;
            ADASFrame::raise(CLogicBaseADAS::EVENT_RECORD_RESOLUTION);
        }
        break;
    }
    case RSP_FORMAT_SD_CARD:
    case RSP_RESET_DVR: {
        CData_Rsp_DVRCommandResult* result = static_cast<CData_Rsp_DVRCommandResult*>(record);
        // Both responses carry the same record type and share this path; format selects the
        // matching request id, state and event.
        bool format = id == RSP_FORMAT_SD_CARD;
        // Accepts only the answer to the request kept by formatSDCard() or reset(). If format
        // request 7 is running and a response for request 5 arrives, it is ignored and the state
        // stays OPERATION_RUNNING.
        if (result->getRequestID() != (format ? m_uiFormatRequestID : m_uiResetRequestID)) {
            break;
        }
        (format ? m_uiFormatState : m_uiResetState) = result->m_bResult ? OPERATION_SUCCEEDED : OPERATION_FAILED;
        // The event carries no result, so the state above is stored first for listeners to read
        // success or failure from.
        ADASFrame::raise(format ? CLogicBaseADAS::EVENT_FORMAT_SD_CARD : CLogicBaseADAS::EVENT_RESET_DVR);
        break;
    }
    default:
        break;
    }
}

} // namespace Tavrel
