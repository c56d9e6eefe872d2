// CDataHMIState: one live HMI state: enters and leaves its configured state by asking the audio
// controller for its source and the layer controller for its layer, and reports every step as
// an event of the HMI-state logic. Created and deleted by the HMI-state logic.
#pragma once

#include "features/control/hmistate/CDataHMIStateConfig.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

// Framework thread only, inside HMI calls and the audio and layer logics' event dispatches.
// A state may be deleted by the HMI-state logic inside its own notify call: every step that
// ends with notifyState... touches nothing after it.
class CDataHMIState : public Object, public IEventListener {
public:
    enum EType {
        TYPE_NONE = 0,
        TYPE_AUDIO = 1,
        TYPE_LAYER = 2,
        TYPE_AUDIO_LAYER = 3
    };
    enum EStatus {
        STATUS_LEFT = 0,
        STATUS_ENTERING = 1,
        STATUS_ENTERED = 2,
        STATUS_LEAVING = 3,
        STATUS_FAILED = 4
    };
    // Of the audio and of the layer.
    enum EResourceStatus {
        RESOURCE_NONE = 0,
        RESOURCE_REQUESTING = 1,
        RESOURCE_HELD = 2,
        RESOURCE_REQUEST_REFUSED = 3,
        RESOURCE_RELEASING = 4,
        RESOURCE_RELEASE_REFUSED = 5
    };
    // The events the state raises on the HMI-state logic, with itself as payload.
    enum EEvent {
        EVENT_ENTER_BEGIN = 3,
        EVENT_ENTERED = 4,
        EVENT_ENTER_FAILED = 5,
        EVENT_LEAVE_BEGIN = 6,
        EVENT_LEFT = 7,
        EVENT_LEAVE_FAILED = 8,
        EVENT_AUDIO_REQUESTED = 9,
        EVENT_AUDIO_GRANTED = 10,
        EVENT_AUDIO_REFUSED = 11,
        EVENT_LAYER_REQUESTED = 12,
        EVENT_LAYER_GRANTED = 13,
        EVENT_LAYER_REFUSED = 14,
        EVENT_AUDIO_RELEASE_SENT = 15,
        EVENT_AUDIO_RELEASED = 16,
        EVENT_AUDIO_RELEASE_REFUSED = 17,
        EVENT_LAYER_RELEASE_SENT = 18,
        EVENT_LAYER_RELEASED = 19,
        EVENT_LAYER_RELEASE_REFUSED = 20
    };

    // Listens to the audio-controller and layer-controller logics (both should exist).
    explicit CDataHMIState(const CDataHMIStateConfig::tagHMIState* config);
    // Stops listening to whichever of the two logics still exists; deletes the data object.
    virtual ~CDataHMIState();

    // An instance under "CDataHMIState" with no configuration (type 0, every status and id 0,
    // no data) that listens to nothing; the HMI-state logic never uses it.
    static CDataHMIState* createObject();

    // Keeps data (owned); a previous, different data object is deleted.
    void setData(Object* data);
    Object* getData() const { return m_pData; }

    // From status 0 or 4 only.
    void enter();
    // From status 1 or 2 only.
    void leave();

    void requestAudio();
    void releaseAudio();
    void requestLayer();
    void releaseLayer();

    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;

    const CDataHMIStateConfig::tagHMIState* getConfig() const { return m_pConfig; }
    // The configured id, 0 without a configuration.
    unsigned int getID() const { return m_pConfig != NULL ? m_pConfig->m_uiID : 0; }
    unsigned int getType() const { return m_uiType; }
    unsigned int getStatus() const { return m_uiStatus; }
    unsigned int getAudioStatus() const { return m_uiAudioStatus; }
    unsigned int getLayerStatus() const { return m_uiLayerStatus; }
    unsigned int getAudioRequestID() const { return m_uiAudioRequestID; }
    unsigned int getAudioReleaseID() const { return m_uiAudioReleaseID; }

    TAVREL_DECLARE_ALLOCATOR("CDataHMIState")

protected:
    // The answer handlers, routed by onDispatchEvent from the two logics' events.
    void onAudioRequestSuccess(Object* data);
    void onAudioRequestFailed(Object* data);
    void onAudioReleaseSuccess(Object* data);
    void onAudioReleaseFailed(Object* data);
    void onActiveSourceChanged(Object* data);
    void onLayerRequestSuccess(Object* data);
    void onLayerRequestFailed(Object* data);
    void onLayerReleaseSuccess(Object* data);
    void onLayerReleaseFailed(Object* data);

    void dealwithAudioRequestResult(bool ok);
    void dealwithLayerRequestResult(bool ok);
    void dealwithAudioReleaseResult(bool ok);
    void dealwithLayerReleaseResult(bool ok);

    // CBaseLogic::dispatchEvent of the HMI-state logic with this state as payload.
    void dispatchEvent(unsigned int id);

    const CDataHMIStateConfig::tagHMIState* m_pConfig; // not owned: the configuration's record
    unsigned int m_uiType;
    unsigned int m_uiStatus;
    unsigned int m_uiAudioStatus;
    unsigned int m_uiLayerStatus;
    unsigned int m_uiAudioRequestID;
    unsigned int m_uiAudioReleaseID;
    Object* m_pData; // owned

private:
    // For createObject: nothing configured, listens to nothing.
    CDataHMIState();
    CDataHMIState(const CDataHMIState&);
    CDataHMIState& operator=(const CDataHMIState&);

    bool isLayerAnswer(Object* data) const;
    // Ends the entering or the leaving, ok or failed: the status and its event, then the HMI-state
    // logic is told (the last thing a step does: it may delete this state).
    void endEnter(bool ok);
    void endLeave(bool ok);
    // The result of a request of one resource, the same for the audio and the layer: status and
    // other are the two resources' status fields, alone the type with this resource only. True
    // when the state went on entering without being complete: the other resource may follow.
    bool settleRequest(bool ok, unsigned int& status, const unsigned int& other, unsigned int alone,
                       unsigned int grantedEvent, unsigned int refusedEvent, void (CDataHMIState::*release)());
    // The result of a release of one resource: the leaving ends on a refusal or once the other is none.
    void settleRelease(bool ok, unsigned int& status, const unsigned int& other, unsigned int releasedEvent,
                       unsigned int refusedEvent);
    // The step of enter() that requests the audio before the layer: false when the state was
    // deleted (or the entry ended) inside it, so that the layer must not be requested.
    bool requestAudioThenGoOn();

    // Shared with the steps that must know whether the state survived a call (defined in the
    // .cpp): made by the first such step, marked dead by the destructor, freed by the last holder.
    struct tagLiveness;
    class CLivenessHold;
    tagLiveness* m_pLiveness;
    // The service gave the source to another: its release notice is still due, and is taken once.
    bool m_bAudioReleaseDue;
};

} // namespace Tavrel
