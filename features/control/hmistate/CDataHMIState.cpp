// The HMI state object: its requests, the answers of the audio and layer logics, and the
// reports to the HMI-state logic.
#include "features/control/hmistate/CDataHMIState.h"

#include "containers/Metatype.h"
#include "features/control/audiocontroller/CLogicBaseAudioController.h"
#include "features/control/hmistate/CLogicBaseHMIState.h"
#include "features/control/layercontroller/CLogicBaseLayerController.h"

namespace Tavrel {

namespace {

unsigned int typeOf(const CDataHMIStateConfig::tagHMIState* config)
{
    if (config == NULL) {
        return CDataHMIState::TYPE_NONE;
    }
    return (config->m_uiAudio != 0 ? CDataHMIState::TYPE_AUDIO : 0) | (config->m_uiLayer != 0 ? CDataHMIState::TYPE_LAYER : 0);
}

bool isFrom(Object* sender, Object* logic)
{
    return logic != NULL && sender == logic;
}

// The request id or layer id of a Metatype<unsigned int> payload; false for any other payload.
bool readId(Object* data, unsigned int& id)
{
    Metatype<unsigned int>* box = dynamic_cast<Metatype<unsigned int>*>(data);
    if (box == NULL) {
        return false;
    }
    id = box->getValue();
    return true;
}

// An answer carrying the request id sent (0: none sent, nothing is its answer).
bool answers(Object* data, unsigned int sent)
{
    unsigned int request = 0;
    return readId(data, request) && request != 0 && request == sent;
}

} // namespace

// Counted: the state holds one reference from the first step that needs it to its end, each
// step running inside it one more.
struct CDataHMIState::tagLiveness {
    unsigned int m_uiHolders;
    bool m_bAlive;

    static tagLiveness* create()
    {
        tagLiveness* token = new tagLiveness();
        if (token != NULL) {
            token->m_uiHolders = 1;
            token->m_bAlive = true;
        }
        return token;
    }
    void release()
    {
        if (--m_uiHolders == 0) {
            delete this;
        }
    }

    TAVREL_DECLARE_PLAIN_ALLOCATOR()
};

// Held by a step for as long as it runs: alive() tells whether the state still lives. Without a
// token (no memory for one) the state counts as gone, so that the step touches nothing more.
class CDataHMIState::CLivenessHold {
public:
    explicit CLivenessHold(CDataHMIState* state) : m_pToken(NULL)
    {
        if (state->m_pLiveness == NULL) {
            state->m_pLiveness = tagLiveness::create();
        }
        m_pToken = state->m_pLiveness;
        if (m_pToken != NULL) {
            ++m_pToken->m_uiHolders;
        }
    }
    ~CLivenessHold()
    {
        if (m_pToken != NULL) {
            m_pToken->release();
        }
    }
    bool alive() const { return m_pToken != NULL && m_pToken->m_bAlive; }

private:
    CLivenessHold(const CLivenessHold&);
    CLivenessHold& operator=(const CLivenessHold&);

    tagLiveness* m_pToken;
};

CDataHMIState::CDataHMIState()
    : Object(), IEventListener(), m_pConfig(NULL), m_uiType(TYPE_NONE), m_uiStatus(STATUS_LEFT),
      m_uiAudioStatus(RESOURCE_NONE), m_uiLayerStatus(RESOURCE_NONE), m_uiAudioRequestID(0), m_uiAudioReleaseID(0),
      m_pData(NULL), m_pLiveness(NULL), m_bAudioReleaseDue(false)
{
}

CDataHMIState::CDataHMIState(const CDataHMIStateConfig::tagHMIState* config)
    : Object(), IEventListener(), m_pConfig(config), m_uiType(typeOf(config)), m_uiStatus(STATUS_LEFT),
      m_uiAudioStatus(RESOURCE_NONE), m_uiLayerStatus(RESOURCE_NONE), m_uiAudioRequestID(0), m_uiAudioReleaseID(0),
      m_pData(NULL), m_pLiveness(NULL), m_bAudioReleaseDue(false)
{
    Pattern::addListener(CLogicBaseAudioController::getInstance(), this);
    Pattern::addListener(CLogicBaseLayerController::getInstance(), this);
}

// At shut-down the host may have destroyed either logic already.
CDataHMIState::~CDataHMIState()
{
    Pattern::removeListener(CLogicBaseAudioController::getInstance(), this);
    Pattern::removeListener(CLogicBaseLayerController::getInstance(), this);
    if (m_pLiveness != NULL) {
        m_pLiveness->m_bAlive = false;
        m_pLiveness->release();
        m_pLiveness = NULL;
    }
    delete m_pData;
    m_pData = NULL;
}

CDataHMIState* CDataHMIState::createObject()
{
    return new CDataHMIState();
}

void CDataHMIState::setData(Object* data)
{
    if (m_pData != NULL && m_pData != data) {
        delete m_pData;
    }
    m_pData = data;
}

void CDataHMIState::dispatchEvent(unsigned int id)
{
    CLogicBaseHMIState* logic = CLogicBaseHMIState::getInstance();
    if (logic != NULL) {
        logic->dispatchEvent(id, this);
    }
}

// ---------------------------------------------------------------------------------------------
// Entering and leaving.

void CDataHMIState::enter()
{
    if (m_uiStatus != STATUS_LEFT && m_uiStatus != STATUS_FAILED) {
        return;
    }
    m_uiStatus = STATUS_ENTERING;
    dispatchEvent(EVENT_ENTER_BEGIN);
    switch (m_uiType) {
    case TYPE_NONE:
        endEnter(true);
        return;
    case TYPE_AUDIO:
        requestAudio();
        return;
    case TYPE_LAYER:
        requestLayer();
        return;
    default:
        if (m_pConfig->m_uiReqOrder == 0) {
            if (requestAudioThenGoOn()) {
                requestLayer();
            }
        } else if (m_pConfig->m_uiReqOrder == 1) {
            requestAudio();
        } else {
            requestLayer();
        }
        return;
    }
}

bool CDataHMIState::requestAudioThenGoOn()
{
    CLivenessHold hold(this);
    requestAudio();
    return hold.alive() && m_uiStatus == STATUS_ENTERING;
}

void CDataHMIState::leave()
{
    if (m_uiStatus != STATUS_ENTERING && m_uiStatus != STATUS_ENTERED) {
        return;
    }
    m_uiStatus = STATUS_LEAVING;
    dispatchEvent(EVENT_LEAVE_BEGIN);
    if (m_uiType != TYPE_NONE) {
        // A release may end the leaving at once (nothing to wait for, or a refusal), and the
        // HMI-state logic may then delete this state.
        CLivenessHold hold(this);
        if (m_uiAudioStatus == RESOURCE_HELD) {
            releaseAudio();
            if (!hold.alive() || m_uiStatus != STATUS_LEAVING) {
                return;
            }
        }
        if (m_uiLayerStatus == RESOURCE_HELD) {
            releaseLayer();
            if (!hold.alive() || m_uiStatus != STATUS_LEAVING) {
                return;
            }
        }
        if (m_uiAudioStatus != RESOURCE_NONE || m_uiLayerStatus != RESOURCE_NONE) {
            return; // waits for the answers
        }
    }
    endLeave(true);
}

// ---------------------------------------------------------------------------------------------
// The four requests. A request that sends nothing gets no answer, so it is settled here: a
// returned id 0 means the source is already this state's (request) or already released
// (release), or that nothing could be sent; a layer call that returns false is a refusal.

void CDataHMIState::requestAudio()
{
    if (m_uiStatus == STATUS_LEAVING || m_pConfig == NULL) {
        return;
    }
    m_uiAudioStatus = RESOURCE_REQUESTING;
    m_bAudioReleaseDue = false;
    dispatchEvent(EVENT_AUDIO_REQUESTED);
    CLogicBaseAudioController* audio = CLogicBaseAudioController::getInstance();
    m_uiAudioRequestID = audio != NULL ? audio->requestSource(m_pConfig->m_uiAudio) : 0;
    if (m_uiAudioRequestID == 0) {
        dealwithAudioRequestResult(audio != NULL && audio->m_uiActiveSource == m_pConfig->m_uiAudio);
    }
}

void CDataHMIState::releaseAudio()
{
    if (m_uiAudioStatus != RESOURCE_HELD || m_pConfig == NULL) {
        return;
    }
    m_uiAudioStatus = RESOURCE_RELEASING;
    dispatchEvent(EVENT_AUDIO_RELEASE_SENT);
    CLogicBaseAudioController* audio = CLogicBaseAudioController::getInstance();
    m_uiAudioReleaseID = audio != NULL ? audio->releaseSource(m_pConfig->m_uiAudio) : 0;
    if (m_uiAudioReleaseID == 0) {
        dealwithAudioReleaseResult(audio != NULL && audio->m_uiActiveSource != m_pConfig->m_uiAudio);
    }
}

void CDataHMIState::requestLayer()
{
    if (m_uiStatus == STATUS_LEAVING || m_pConfig == NULL) {
        return;
    }
    m_uiLayerStatus = RESOURCE_REQUESTING;
    dispatchEvent(EVENT_LAYER_REQUESTED);
    CLogicBaseLayerController* layer = CLogicBaseLayerController::getInstance();
    bool sent = false;
    if (layer != NULL) {
        sent = m_pConfig->m_uiSubLayer != 0
                   ? layer->requestLayer(m_pConfig->m_uiLayer, m_pConfig->m_uiSubLayer, m_pConfig->m_bFullScreen)
                   : layer->requestLayer(m_pConfig->m_uiLayer, m_pConfig->m_bFullScreen);
    }
    if (!sent) {
        dealwithLayerRequestResult(false);
    }
}

void CDataHMIState::releaseLayer()
{
    if (m_uiLayerStatus != RESOURCE_HELD || m_pConfig == NULL) {
        return;
    }
    m_uiLayerStatus = RESOURCE_RELEASING;
    dispatchEvent(EVENT_LAYER_RELEASE_SENT);
    CLogicBaseLayerController* layer = CLogicBaseLayerController::getInstance();
    bool sent = false;
    if (layer != NULL) {
        sent = m_pConfig->m_uiSubLayer != 0 ? layer->releaseLayer(m_pConfig->m_uiLayer, m_pConfig->m_uiSubLayer)
                                            : layer->releaseLayer(m_pConfig->m_uiLayer);
    }
    if (!sent) {
        dealwithLayerReleaseResult(false);
    }
}

// ---------------------------------------------------------------------------------------------
// Answers. The handlers do not look at the state's own status.

void CDataHMIState::onDispatchEvent(Object* sender, unsigned int id, Object* data)
{
    if (isFrom(sender, CLogicBaseAudioController::getInstance())) {
        switch (id) {
        case CLogicBaseAudioController::EVENT_REQUEST_SOURCE_SUCCESS:
            onAudioRequestSuccess(data);
            return;
        case CLogicBaseAudioController::EVENT_REQUEST_SOURCE_FAILED:
            onAudioRequestFailed(data);
            return;
        case CLogicBaseAudioController::EVENT_RELEASE_SOURCE_SUCCESS:
            onAudioReleaseSuccess(data);
            return;
        case CLogicBaseAudioController::EVENT_RELEASE_SOURCE_FAILED:
            onAudioReleaseFailed(data);
            return;
        case CLogicBaseAudioController::EVENT_ACTIVE_SOURCE_CHANGED:
            onActiveSourceChanged(data);
            return;
        default:
            return;
        }
    }
    if (isFrom(sender, CLogicBaseLayerController::getInstance())) {
        switch (id) {
        case CLogicBaseLayerController::EVENT_REQUEST_LAYER_SUCCESS:
            onLayerRequestSuccess(data);
            return;
        case CLogicBaseLayerController::EVENT_REQUEST_LAYER_FAILED:
            onLayerRequestFailed(data);
            return;
        case CLogicBaseLayerController::EVENT_RELEASE_LAYER_SUCCESS:
            onLayerReleaseSuccess(data);
            return;
        case CLogicBaseLayerController::EVENT_RELEASE_LAYER_FAILED:
            onLayerReleaseFailed(data);
            return;
        default:
            return;
        }
    }
}

void CDataHMIState::onAudioRequestSuccess(Object* data)
{
    if (answers(data, m_uiAudioRequestID)) {
        dealwithAudioRequestResult(true);
    }
}

void CDataHMIState::onAudioRequestFailed(Object* data)
{
    if (answers(data, m_uiAudioRequestID)) {
        dealwithAudioRequestResult(false);
    }
}

// Our own release by its id, or any release of our source (request id 0: the service gave it
// to another requester). A state without a source takes none.
void CDataHMIState::onAudioReleaseSuccess(Object* data)
{
    CData_AudioController_ReleaseSource* release = dynamic_cast<CData_AudioController_ReleaseSource*>(data);
    if (release == NULL || m_pConfig == NULL) {
        return;
    }
    bool ours = m_uiAudioReleaseID != 0 && release->m_uiRequestID == m_uiAudioReleaseID;
    bool ourSource = m_pConfig->m_uiAudio != 0 && release->m_uiSource == m_pConfig->m_uiAudio;
    if (!ours && !ourSource) {
        return;
    }
    // The service confirms one release up to three times (its answer, its notice, and another
    // notice with the next source request): only the first is news. A source given to another
    // is released by the service's notice even though the audio status already says none.
    if (m_uiAudioStatus != RESOURCE_HELD && m_uiAudioStatus != RESOURCE_RELEASING && !m_bAudioReleaseDue) {
        return;
    }
    m_bAudioReleaseDue = false;
    dealwithAudioReleaseResult(true);
}

void CDataHMIState::onAudioReleaseFailed(Object* data)
{
    if (answers(data, m_uiAudioReleaseID)) {
        dealwithAudioReleaseResult(false);
    }
}

// The source was given to another: the state stays as it is, the HMI-state logic is told.
void CDataHMIState::onActiveSourceChanged(Object*)
{
    CLogicBaseAudioController* audio = CLogicBaseAudioController::getInstance();
    if (m_pConfig == NULL || audio == NULL || m_uiAudioStatus != RESOURCE_HELD ||
        audio->m_uiActiveSource == m_pConfig->m_uiAudio) {
        return;
    }
    m_uiAudioStatus = RESOURCE_NONE;
    m_bAudioReleaseDue = true;
    CLogicBaseHMIState* logic = CLogicBaseHMIState::getInstance();
    if (logic != NULL) {
        logic->notifyStateAudioLossed(this);
    }
}

bool CDataHMIState::isLayerAnswer(Object* data) const
{
    unsigned int layer = 0;
    return m_pConfig != NULL && m_pConfig->m_uiLayer != 0 && readId(data, layer) &&
           (layer == m_pConfig->m_uiLayer || layer == m_pConfig->m_uiSubLayer);
}

void CDataHMIState::onLayerRequestSuccess(Object* data)
{
    if (isLayerAnswer(data)) {
        dealwithLayerRequestResult(true);
    }
}

void CDataHMIState::onLayerRequestFailed(Object* data)
{
    if (isLayerAnswer(data)) {
        dealwithLayerRequestResult(false);
    }
}

void CDataHMIState::onLayerReleaseSuccess(Object* data)
{
    if (isLayerAnswer(data)) {
        dealwithLayerReleaseResult(true);
    }
}

void CDataHMIState::onLayerReleaseFailed(Object* data)
{
    if (isLayerAnswer(data)) {
        dealwithLayerReleaseResult(false);
    }
}

// ---------------------------------------------------------------------------------------------
// Results. Each notifyState... call is the last thing a step does: it may delete this state.

void CDataHMIState::endEnter(bool ok)
{
    m_uiStatus = ok ? STATUS_ENTERED : STATUS_FAILED;
    dispatchEvent(ok ? EVENT_ENTERED : EVENT_ENTER_FAILED);
    CLogicBaseHMIState* logic = CLogicBaseHMIState::getInstance();
    if (logic != NULL) {
        logic->notifyStateEnterEnd(this, ok);
    }
}

// A state that was left takes no later release notice.
void CDataHMIState::endLeave(bool ok)
{
    m_uiStatus = ok ? STATUS_LEFT : STATUS_FAILED;
    m_bAudioReleaseDue = false;
    dispatchEvent(ok ? EVENT_LEFT : EVENT_LEAVE_FAILED);
    CLogicBaseHMIState* logic = CLogicBaseHMIState::getInstance();
    if (logic != NULL) {
        logic->notifyStateLeaveEnd(this, ok);
    }
}

bool CDataHMIState::settleRequest(bool ok, unsigned int& status, const unsigned int& other, unsigned int alone,
                                  unsigned int grantedEvent, unsigned int refusedEvent, void (CDataHMIState::*release)())
{
    if (!ok) {
        status = RESOURCE_REQUEST_REFUSED;
        dispatchEvent(refusedEvent);
        endEnter(false);
        return false;
    }
    status = RESOURCE_HELD;
    dispatchEvent(grantedEvent);
    if (m_uiStatus == STATUS_LEAVING) {
        (this->*release)();
        return false;
    }
    if (m_uiType == alone || (m_uiType == TYPE_AUDIO_LAYER && other == RESOURCE_HELD)) {
        endEnter(true);
        return false;
    }
    return true;
}

void CDataHMIState::settleRelease(bool ok, unsigned int& status, const unsigned int& other, unsigned int releasedEvent,
                                  unsigned int refusedEvent)
{
    if (!ok) {
        status = RESOURCE_RELEASE_REFUSED;
        dispatchEvent(refusedEvent);
        endLeave(false);
        return;
    }
    status = RESOURCE_NONE;
    dispatchEvent(releasedEvent);
    if (other == RESOURCE_NONE) {
        endLeave(true);
    }
}

void CDataHMIState::dealwithAudioRequestResult(bool ok)
{
    if (settleRequest(ok, m_uiAudioStatus, m_uiLayerStatus, TYPE_AUDIO, EVENT_AUDIO_GRANTED, EVENT_AUDIO_REFUSED,
                      &CDataHMIState::releaseAudio) &&
        m_uiType == TYPE_AUDIO_LAYER && m_pConfig->m_uiReqOrder == 1) {
        requestLayer();
    }
}

// The layer first for every order but 0 and 1, as enter() has it: the audio follows the grant.
void CDataHMIState::dealwithLayerRequestResult(bool ok)
{
    if (settleRequest(ok, m_uiLayerStatus, m_uiAudioStatus, TYPE_LAYER, EVENT_LAYER_GRANTED, EVENT_LAYER_REFUSED,
                      &CDataHMIState::releaseLayer) &&
        m_uiType == TYPE_AUDIO_LAYER && m_pConfig->m_uiReqOrder != 0 && m_pConfig->m_uiReqOrder != 1) {
        requestAudio();
    }
}

void CDataHMIState::dealwithAudioReleaseResult(bool ok)
{
    settleRelease(ok, m_uiAudioStatus, m_uiLayerStatus, EVENT_AUDIO_RELEASED, EVENT_AUDIO_RELEASE_REFUSED);
}

void CDataHMIState::dealwithLayerReleaseResult(bool ok)
{
    settleRelease(ok, m_uiLayerStatus, m_uiAudioStatus, EVENT_LAYER_RELEASED, EVENT_LAYER_RELEASE_REFUSED);
}

} // namespace Tavrel
