// CLogicBaseHMIState: the state machine of the head unit's modes: turns each request to enter or
// leave a state into one switch of actions from the configured relations, lets the state
// objects carry them out and reports the switch; keeps the last modes (in its XML data), the
// mode loop and the HMI-state service's power mode.
#pragma once

#include "containers/Array.h"
#include "containers/Array2.h"
#include "features/control/hmistate/CAbstSvcBaseHMIState.h"
#include "features/control/hmistate/CDataHMIState.h"
#include "features/control/hmistate/CDataHMIStateConfig.h"
#include "features/framework/CData_Sig_serviceAvailable.h"
#include "platform/framework/service/CBaseLogic.h"

// E(X, proxy event id, handler, record type), in routing order.
#define TAVREL_EVENTS_HMIState(E, X)                                                             \
    E(X, ::Tavrel::EVENT_ID_SERVICE_AVAILABLE, onSigServiceAvailable, CData_Sig_serviceAvailable) \
    E(X, 1000, onSigPowerMode, CData_Sig_powerMode)                                              \
    E(X, 1010, onSigShutDown, CBaseData)

namespace Tavrel {

// Framework thread only; actions may complete inside enterState and leaveState themselves.
// The audio-controller and layer-controller logics must exist before the first state enters.
//
// Events it raises:
//   0      a switch begins                                   none
//   1      a switch ended and every action succeeded        none
//   2      a switch ended and at least one action failed    none
//   3..20  progress of one state (CDataHMIState::EEvent)     the CDataHMIState
//   30     the power mode changed                            none
//   40     the service announced a shutdown                 none
// Every switch ends with 1 or 2: steps that send nothing are settled at once.
class CLogicBaseHMIState : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(HMIState)

public:
    enum {
        EVENT_SWITCH_BEGIN = 0,
        EVENT_SWITCH_SUCCEEDED = 1,
        EVENT_SWITCH_FAILED = 2,
        EVENT_POWER_MODE_CHANGED = 30,
        EVENT_SHUTDOWN = 40
    };
    enum {
        ACTION_ENTER = 0,
        ACTION_LEAVE_KEEP = 1,
        ACTION_LEAVE_DROP = 2
    };
    enum {
        RESULT_PENDING = 0,
        RESULT_SUCCEEDED = 1,
        RESULT_FAILED = 2
    };

    // One action of the running switch.
    struct tagStateAction {
        tagStateAction() : m_pState(NULL), m_uiAction(ACTION_ENTER), m_uiResult(RESULT_PENDING) {}
        tagStateAction(CDataHMIState* state, unsigned int action)
            : m_pState(state), m_uiAction(action), m_uiResult(RESULT_PENDING)
        {
        }

        CDataHMIState* m_pState; // not owned; NULL once the switch deleted the state
        unsigned int m_uiAction;
        unsigned int m_uiResult;

        TAVREL_DECLARE_PLAIN_ALLOCATOR()
    };

    CLogicBaseHMIState();
    // Deletes the active states and any state a running switch still holds.
    virtual ~CLogicBaseHMIState();

    virtual bool initialize() override;
    virtual void unInitialize() override;
    // m_objConfig.loadConfig.
    virtual void loadLogicConfig(CINIParser* parser) override;
    // The last-mode list from the attribute "value" of the child "LastModeList" ("3,7").
    virtual void loadLogicData(CSXMLElement* element) override;
    // The last-mode list into the child "LastModeList" (taken or added), attribute "value".
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    // False when an active state with another id has a relation below 2 to id.
    virtual bool checkCanEnter(unsigned int id);
    // Hooks for subclasses; nothing here. doStateSwitch is never called by this class.
    virtual void doStateSwitch(CDataHMIState* state, unsigned int action);
    virtual void doStateEnterEnd(CDataHMIState* state, bool ok);
    virtual void doStateLeaveEnd(CDataHMIState* state, bool ok);
    virtual void doStateAudioLossed(CDataHMIState* state);

    // Starts a switch that enters the state. Ignored while a switch runs, when checkCanEnter
    // refuses, for an id without configuration (logged) or a state that is busy. data is taken
    // over in every case: the state keeps it, and an ignored call deletes it (unless it is the
    // data object an active state already holds).
    void enterState(unsigned int id, Object* data);
    // Starts a switch that leaves and drops the active state and enters again the states it
    // interrupted. Ignored while a switch runs or when no active state has the id.
    void leaveState(unsigned int id);
    // Enters the mode-loop successor of the newest active state that has one, else the
    // default loop mode.
    void swtichToNextLoopMode();
    // Enters the newest last mode that checkCanEnter allows.
    void restoreLastMode();

    bool isSwitching() const { return m_aryStateAction.getCount() != 0; }
    // The first active state with that configured id, NULL when none.
    CDataHMIState* findHMIStateByID(unsigned int id) const;
    bool isExist(unsigned int id) const { return findHMIStateByID(id) != NULL; }

    // Called by the state objects; a state may be deleted inside these.
    void notifyStateEnterEnd(CDataHMIState* state, bool ok);
    void notifyStateLeaveEnd(CDataHMIState* state, bool ok);
    void notifyStateAudioLossed(CDataHMIState* state);

    // The service's requestPowerMode(mode, text, 0); the request id.
    unsigned int requestPowerMode(EHMIStatePowerMode mode, const String& text);
    EHMIStatePowerMode getPowerMode() const { return m_ePowerMode; }

    CDataHMIStateConfig m_objConfig;
    Array<CDataHMIState> m_aryActiveState;   // owning, oldest first; kept states stay with status 0
    Array<tagStateAction> m_aryStateAction;  // owning: the running switch, empty when idle
    Array2<unsigned int> m_aryLastMode;      // ids of last-mode states, newest last
    EHMIStatePowerMode m_ePowerMode;         // the power mode last reported; 1 at construction

protected:
    void startSwitchState();
    // The first action of the running switch whose state is that object, NULL when none.
    tagStateAction* findStateAction(CDataHMIState* state) const;
    // Ends the switch with event 1 or 2 once every action has a result; deletes the states
    // it drops on the way.
    void checkSwitchResult();
    void storeLastMode(CDataHMIState* state);

private:
    bool addAction(CDataHMIState* state, unsigned int action);
    // Removes, from the last to the first, enter actions of entered states and leave-and-keep
    // actions of left states.
    void filterActions();
    // An ignored enterState's data object.
    void dropData(Object* data);

    unsigned int m_uiSwitchSerial; // one more for every switch started
};

} // namespace Tavrel
