// The HMI-state logic: switches built from the relations, their results, the last modes, the
// mode loop and the power mode.
#include "features/control/hmistate/CLogicBaseHMIState.h"

#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/config/CINIHelper.h"
#include "platform/framework/config/CSXMLElement.h"

namespace Tavrel {

namespace {

// Moves HMI states in and out by building a list of actions, one per affected state, and running
// them as one switch. enterState and leaveState build the list from the configured relations,
// startSwitchState carries it out, and the states report back through notifyStateEnterEnd and
// notifyStateLeaveEnd. Each report leads to checkSwitchResult, which ends the switch once no
// action is pending, deletes dropped states and sends the result event. Requests made while a
// switch runs are turned down, not queued. A state being entered or dropped may be held by its
// action alone, outside the active list.
const wchar_t* const TAG = L"Tavrel";
// Marks a slot in leaveState that asks for no action, so it must differ from all ACTION_ values.
const unsigned int NO_SLOT = 0xFFFFFFFFu;

} // namespace

TAVREL_DEFINE_LOGIC_NAME(HMIState)
TAVREL_LOGIC_DEFINE(HMIState)
TAVREL_LOGIC_DEFINE_LISTENING(HMIState)

CLogicBaseHMIState::CLogicBaseHMIState()
    : CBaseLogic(), m_objConfig(), m_aryActiveState(true), m_aryStateAction(true), m_aryLastMode(),
      m_ePowerMode(static_cast<EHMIStatePowerMode>(1)), m_uiSwitchSerial(0)
{
    // The destructor resets this pointer to NULL, so only one instance may exist at a time.
    s_pInstance = this;
}

// A switch still running holds states that are not (or no longer) among the active ones.
CLogicBaseHMIState::~CLogicBaseHMIState()
{
    // The active list deletes its own states when cleared, so only states held by an action alone
    // are deleted here; deleting an active one too would free it twice.
    for (unsigned int i = 0; i < m_aryStateAction.getCount(); ++i) {
        tagStateAction* action = m_aryStateAction.getItem(i);
        CDataHMIState* state = action->m_pState;
        action->m_pState = NULL;
        bool active = false;
        for (unsigned int j = 0; !active && j < m_aryActiveState.getCount(); ++j) {
            active = m_aryActiveState.getItem(j) == state;
        }
        if (!active) {
            delete state;
        }
    }
    m_aryStateAction.clear();
    m_aryActiveState.clear();
    s_pInstance = NULL;
}

// Until this has run no state is known, and enterState rejects any id as invalid.
void CLogicBaseHMIState::loadLogicConfig(CINIParser* parser)
{
    m_objConfig.loadConfig(parser);
}

// Without a LastModeList child the current list stays as it is. The length is not checked against
// the configured maximum here.
void CLogicBaseHMIState::loadLogicData(CSXMLElement* element)
{
    if (element == NULL) {
        return;
    }
    CSXMLElement* list = element->getSingleChild(L"LastModeList");
    if (list != NULL) {
        CINIHelper::parseUIntValue(list->getAttributeString(L"value"), m_aryLastMode, L',');
    }
}

void CLogicBaseHMIState::saveLogicData(CSXMLElement* element)
{
    if (element == NULL) {
        return;
    }
    // An existing child is reused, so saving into the same element again overwrites the value
    // instead of adding a second list.
    CSXMLElement* list = element->getSingleChild(L"LastModeList");
    if (list == NULL) {
        list = element->addChild(L"LastModeList");
    }
    if (list == NULL) {
        CLog::error2(TAG, L"CLogicBaseHMIState::saveLogicData: out of memory; the last modes are not saved.");
        return;
    }
    String text;
    CINIHelper::saveUIntValue(m_aryLastMode, text, L',');
    if (!list->setAttributeString(L"value", text)) {
        CLog::error2(TAG, L"CLogicBaseHMIState::saveLogicData: out of memory; the last modes are not saved.");
    }
}

void CLogicBaseHMIState::outputLogicLogData(CSXMLElement*) {}

// ---------------------------------------------------------------------------------------------
// Hooks.

void CLogicBaseHMIState::doStateSwitch(CDataHMIState*, unsigned int) {}
void CLogicBaseHMIState::doStateEnterEnd(CDataHMIState*, bool) {}
void CLogicBaseHMIState::doStateLeaveEnd(CDataHMIState*, bool) {}
void CLogicBaseHMIState::doStateAudioLossed(CDataHMIState*) {}

// ---------------------------------------------------------------------------------------------
// Service events.

void CLogicBaseHMIState::onSigServiceAvailable(CData_Sig_serviceAvailable* record)
{
    // The power mode is asked for as soon as the service becomes available; onSigPowerMode handles
    // the mode when it is signalled.
    if (record != NULL && record->m_bAvailable) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseHMIState, getPowerMode(0));
    }
}

void CLogicBaseHMIState::onSigPowerMode(CData_Sig_powerMode* record)
{
    // Only a change is passed on. The member starts as 1, so a first report of 1 sends no event.
    if (record == NULL || record->m_uiPowerMode == static_cast<unsigned int>(m_ePowerMode)) {
        return;
    }
    // Stored before the event goes out, so listeners that read the mode see the new one.
    m_ePowerMode = static_cast<EHMIStatePowerMode>(record->m_uiPowerMode);
    dispatchEvent(EVENT_POWER_MODE_CHANGED, NULL);
}

void CLogicBaseHMIState::onSigShutDown(CBaseData*)
{
    dispatchEvent(EVENT_SHUTDOWN, NULL);
}

unsigned int CLogicBaseHMIState::requestPowerMode(EHMIStatePowerMode mode, const String& text)
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseHMIState, requestPowerMode(mode, text, 0));
}

// ---------------------------------------------------------------------------------------------
// Look-ups.

CDataHMIState* CLogicBaseHMIState::findHMIStateByID(unsigned int id) const
{
    for (unsigned int i = 0; i < m_aryActiveState.getCount(); ++i) {
        CDataHMIState* state = m_aryActiveState.getItem(i);
        if (state != NULL && state->getID() == id) {
            return state;
        }
    }
    return NULL;
}

// Only the direction from an active state to the new one counts. Relations 0 and 1 block, while 2,
// 3 and 4 let the state in; a missing record counts as 0 and blocks. The state itself is skipped,
// so one that is already active does not stand in its own way. This check applies even when
// conflict management is off.
bool CLogicBaseHMIState::checkCanEnter(unsigned int id)
{
    for (unsigned int i = 0; i < m_aryActiveState.getCount(); ++i) {
        CDataHMIState* state = m_aryActiveState.getItem(i);
        if (state != NULL && state->getID() != id && m_objConfig.getRelation(state->getID(), id) < 2) {
            return false;
        }
    }
    return true;
}

// Returns NULL for a state that is not part of the running switch, and the notify methods then
// leave the switch alone. Actions whose state was already deleted hold NULL and are passed over.
CLogicBaseHMIState::tagStateAction* CLogicBaseHMIState::findStateAction(CDataHMIState* state) const
{
    for (unsigned int i = 0; i < m_aryStateAction.getCount(); ++i) {
        tagStateAction* action = m_aryStateAction.getItem(i);
        if (action->m_pState != NULL && action->m_pState == state) {
            return action;
        }
    }
    return NULL;
}

// ---------------------------------------------------------------------------------------------
// Building a switch.

bool CLogicBaseHMIState::addAction(CDataHMIState* state, unsigned int action)
{
    tagStateAction* entry = new tagStateAction(state, action);
    if (entry == NULL || !m_aryStateAction.addItem(entry)) {
        delete entry;
        return false;
    }
    return true;
}

// Removes actions whose goal is already reached. Drop actions always stay, because the state must
// still be deleted when the switch ends.
void CLogicBaseHMIState::filterActions()
{
    // Walks backwards so that deleting an item does not shift those still to be visited.
    for (unsigned int i = m_aryStateAction.getCount(); i-- > 0;) {
        tagStateAction* action = m_aryStateAction.getItem(i);
        unsigned int status = action->m_pState->getStatus();
        if ((action->m_uiAction == ACTION_ENTER && status == CDataHMIState::STATUS_ENTERED) ||
            (action->m_uiAction == ACTION_LEAVE_KEEP && status == CDataHMIState::STATUS_LEFT)) {
            m_aryStateAction.deleteItem(i);
        }
    }
}

// Disposes of the data of a refused request. A caller may pass data that an active state already
// holds, and deleting it would leave that state with a dangling pointer.
void CLogicBaseHMIState::dropData(Object* data)
{
    if (data == NULL) {
        return;
    }
    for (unsigned int i = 0; i < m_aryActiveState.getCount(); ++i) {
        if (m_aryActiveState.getItem(i)->getData() == data) {
            return; // an active state holds it
        }
    }
    delete data;
}

// Takes over data whatever the outcome: it goes either to the state or to dropData. A state that
// is already active is entered again only if it has left or failed; otherwise the request is
// refused.
void CLogicBaseHMIState::enterState(unsigned int id, Object* data)
{
    if (isSwitching() || !checkCanEnter(id)) {
        dropData(data);
        return;
    }
    CDataHMIState* state = findHMIStateByID(id);
    bool fresh = false;
    if (state != NULL) {
        if (state->getStatus() != CDataHMIState::STATUS_LEFT && state->getStatus() != CDataHMIState::STATUS_FAILED) {
            dropData(data);
            return;
        }
        // Taken out so that the loop below does not build a leave action for the state itself.
        // notifyStateEnterEnd adds it again at the end of the list, which makes it the newest.
        m_aryActiveState.popItem(state);
    } else {
        const CDataHMIStateConfig::tagHMIState* config = m_objConfig.getStateByID(id);
        if (config == NULL) {
            CLog::error2(TAG, L"CLogicBaseHMIState::enterState, invalid state id <%d>.", static_cast<int>(id));
            dropData(data);
            return;
        }
        state = new CDataHMIState(config);
        if (state == NULL) {
            CLog::error2(TAG, L"CLogicBaseHMIState::enterState: out of memory for state <%d>.", static_cast<int>(id));
            dropData(data);
            return;
        }
        fresh = true;
    }
    state->setData(data);

    bool built = true;
    // If states 3 and 5 are active and their relations to 9 are 4 and 3, the list becomes keep 3,
    // drop 5, enter 9. RELATION_TOGETHER adds no action. With conflict management off, only the
    // enter action is built.
    if (m_objConfig.m_bEnableConflictManagement) {
        for (unsigned int i = 0; built && i < m_aryActiveState.getCount(); ++i) {
            CDataHMIState* active = m_aryActiveState.getItem(i);
            unsigned int relation = m_objConfig.getRelation(active->getID(), id);
            if (relation == CDataHMIStateConfig::RELATION_LEAVE_DROP) {
                built = addAction(active, ACTION_LEAVE_DROP);
            } else if (relation == CDataHMIStateConfig::RELATION_LEAVE_KEEP) {
                built = addAction(active, ACTION_LEAVE_KEEP);
            }
        }
    }
    built = built && addAction(state, ACTION_ENTER);
    if (!built) {
        CLog::error2(TAG, L"CLogicBaseHMIState::enterState: out of memory for the switch to <%d>.", static_cast<int>(id));
        m_aryStateAction.clear();
        // A new state was never in the active list and is simply deleted. A known one goes back
        // there, and is deleted only if the list cannot take it.
        if (fresh || !m_aryActiveState.addItem(state)) {
            delete state;
        }
        return;
    }
    if (m_objConfig.m_bEnableConflictManagement) {
        filterActions();
    }
    startSwitchState();
}

void CLogicBaseHMIState::leaveState(unsigned int id)
{
    if (isSwitching()) {
        return;
    }
    CDataHMIState* leaving = findHMIStateByID(id);
    if (leaving == NULL) {
        return;
    }
    // From here on the state is held by its drop action alone, and checkSwitchResult deletes it at
    // the end. Taking it out first also keeps it out of the slots below.
    m_aryActiveState.popItem(leaving);
    bool built = addAction(leaving, ACTION_LEAVE_DROP);
    unsigned int count = m_aryActiveState.getCount();
    if (built && m_objConfig.m_bEnableConflictManagement && count != 0) {
        // Slot i concerns the i-th remaining state: what the leaving state's end does to it.
        unsigned int* slots = static_cast<unsigned int*>(Memory::mallocArray(count, sizeof(unsigned int)));
        built = slots != NULL;
        if (built) {
            for (unsigned int i = 0; i < count; ++i) {
                slots[i] = NO_SLOT;
            }
            slots[0] = ACTION_ENTER;
            for (unsigned int j = 1; j < count; ++j) {
                // For remaining states A, B, C with A -> B = 4, A -> C = 2 and B -> C = 4, the
                // slots end as keep, keep, enter, so only C comes back. A state's own round as j
                // is over before it serves as i, so a later ACTION_LEAVE_KEEP is never overwritten
                // by ACTION_ENTER.
                for (unsigned int i = 0; i < j; ++i) {
                    unsigned int relation = m_objConfig.getRelation(m_aryActiveState.getItem(i)->getID(),
                                                                    m_aryActiveState.getItem(j)->getID());
                    if (relation == CDataHMIStateConfig::RELATION_TOGETHER) {
                        slots[j] = ACTION_ENTER;
                    } else if (relation == CDataHMIStateConfig::RELATION_LEAVE_KEEP) {
                        slots[i] = ACTION_LEAVE_KEEP;
                        slots[j] = ACTION_ENTER;
                    }
                }
            }
            // An empty slot (no relation to an earlier state lets it be active) asks for nothing.
            for (unsigned int i = 0; built && i < count; ++i) {
                if (slots[i] != NO_SLOT) {
                    built = addAction(m_aryActiveState.getItem(i), slots[i]);
                }
            }
            Memory::free(slots);
        }
    }
    if (!built) {
        CLog::error2(TAG, L"CLogicBaseHMIState::leaveState: out of memory for the switch from <%d>.", static_cast<int>(id));
        m_aryStateAction.clear();
        // Undoes the pop above; the state returns at the end of the list, not necessarily at its
        // old place.
        if (!m_aryActiveState.addItem(leaving)) {
            delete leaving;
        }
        return;
    }
    // Many slots ask for what already holds, such as entering an entered state. The drop action
    // for the leaving state always survives, so the switch is never empty.
    filterActions();
    startSwitchState();
}

// ---------------------------------------------------------------------------------------------
// Running a switch.

// An action may end the switch at once, and a listener of its end may start the next switch:
// the walk stops when its own switch is over. A leave action for a state that is neither
// entering nor entered (left after an interruption, or failed) has nothing to leave: it is done.
void CLogicBaseHMIState::startSwitchState()
{
    // Identifies this walk. If an action ends the switch and a listener starts another, the number
    // has moved on and this loop does not touch the new switch's actions.
    unsigned int serial = ++m_uiSwitchSerial;
    dispatchEvent(EVENT_SWITCH_BEGIN, NULL);
    for (unsigned int i = 0; serial == m_uiSwitchSerial && i < m_aryStateAction.getCount(); ++i) {
        tagStateAction* action = m_aryStateAction.getItem(i);
        CDataHMIState* state = action->m_pState;
        // An earlier action may already have settled this one, or its state may have been deleted
        // by checkSwitchResult.
        if (state == NULL || action->m_uiResult != RESULT_PENDING) {
            continue;
        }
        if (action->m_uiAction == ACTION_ENTER) {
            // The call may end the switch and delete both state and action, so neither is used
            // after it.
            state->enter();
            continue;
        }
        unsigned int status = state->getStatus();
        if (status == CDataHMIState::STATUS_ENTERING || status == CDataHMIState::STATUS_ENTERED) {
            state->leave();
        } else {
            action->m_uiResult = RESULT_SUCCEEDED;
            // May clear the action list, so action must not be used after this call.
            checkSwitchResult();
        }
    }
}

// The hook runs first, while the state is certain to exist. A state outside the running switch
// causes nothing further here.
void CLogicBaseHMIState::notifyStateEnterEnd(CDataHMIState* state, bool ok)
{
    doStateEnterEnd(state, ok);
    tagStateAction* action = findStateAction(state);
    if (action == NULL) {
        return;
    }
    action->m_uiResult = ok ? RESULT_SUCCEEDED : RESULT_FAILED;
    // A kept state that comes back is still in the active list, so it is neither added twice nor
    // recorded again as a last mode.
    if (ok && !isExist(state->getID())) {
        if (m_aryActiveState.addItem(state)) {
            storeLastMode(state);
        } else {
            CLog::error2(TAG, L"CLogicBaseHMIState::notifyStateEnterEnd: out of memory; state <%d> is dropped.",
                         static_cast<int>(state->getID()));
            // Turns the success into a failure, so that checkSwitchResult deletes the state, which
            // no list owns.
            action->m_uiResult = RESULT_FAILED;
        }
    }
    // May delete the state, so nothing may use it after this call.
    checkSwitchResult();
}

void CLogicBaseHMIState::notifyStateLeaveEnd(CDataHMIState* state, bool ok)
{
    doStateLeaveEnd(state, ok);
    tagStateAction* action = findStateAction(state);
    if (action == NULL) {
        return;
    }
    // The active list is not changed here: a kept state stays in it, and a dropped one is deleted
    // by checkSwitchResult.
    action->m_uiResult = ok ? RESULT_SUCCEEDED : RESULT_FAILED;
    checkSwitchResult();
}

void CLogicBaseHMIState::notifyStateAudioLossed(CDataHMIState* state)
{
    doStateAudioLossed(state);
}

// From the last action to the first; a pending one ends the check. A state that is dropped (a
// failed enter or drop, a succeeded drop) is deleted when its action is visited, and the
// action forgets it; its result still counts at every later check.
void CLogicBaseHMIState::checkSwitchResult()
{
    if (m_aryStateAction.getCount() == 0) {
        return;
    }
    bool failed = false;
    for (unsigned int i = m_aryStateAction.getCount(); i-- > 0;) {
        tagStateAction* action = m_aryStateAction.getItem(i);
        if (action->m_uiResult == RESULT_PENDING) {
            return;
        }
        if (action->m_uiResult == RESULT_FAILED) {
            failed = true;
        }
        CDataHMIState* state = action->m_pState;
        if (state == NULL) {
            continue;
        }
        // A failed ACTION_LEAVE_KEEP makes the whole switch fail, but its state stays active.
        bool drop = action->m_uiAction == ACTION_LEAVE_DROP ||
                    (action->m_uiAction == ACTION_ENTER && action->m_uiResult == RESULT_FAILED);
        if (drop) {
            action->m_pState = NULL;
            // Removed before the delete so that the owning list never holds a freed state. A state
            // that was being newly entered is not in the list.
            m_aryActiveState.popItem(state);
            delete state;
        }
    }
    // Cleared before the event, so that a listener starting the next switch builds it in an empty
    // list.
    m_aryStateAction.clear();
    dispatchEvent(failed ? EVENT_SWITCH_FAILED : EVENT_SWITCH_SUCCEEDED, NULL);
}

// ---------------------------------------------------------------------------------------------
// Last modes and the mode loop.

// One entry is dropped at most, so a longer list loaded from the data shrinks one per store.
void CLogicBaseHMIState::storeLastMode(CDataHMIState* state)
{
    const CDataHMIStateConfig::tagHMIState* config = state->getConfig();
    if (config == NULL || !config->m_bLastMode) {
        return;
    }
    // An id already listed is removed and added again at the end, so the list holds it once,
    // newest last. With a maximum of 2, storing 5 into 5,7 gives 7,5; storing 9 then gives 7,5,9
    // and drops the 7, leaving 5,9.
    for (unsigned int i = 0; i < m_aryLastMode.getCount(); ++i) {
        if (m_aryLastMode.getItem(i) == config->m_uiID) {
            m_aryLastMode.deleteItem(i);
            break;
        }
    }
    m_aryLastMode.addItem(config->m_uiID);
    if (m_aryLastMode.getCount() > m_objConfig.m_uiLastModeMaxCount) {
        m_aryLastMode.deleteItem(0u);
    }
}

// Goes from the newest entry to the oldest and tries only the first that the active states allow.
// Nothing further is tried if enterState then refuses it, for instance because that state is
// already entered.
void CLogicBaseHMIState::restoreLastMode()
{
    for (unsigned int i = m_aryLastMode.getCount(); i-- > 0;) {
        unsigned int id = m_aryLastMode.getItem(i);
        if (checkCanEnter(id)) {
            enterState(id, NULL);
            return;
        }
    }
}

void CLogicBaseHMIState::swtichToNextLoopMode()
{
    unsigned int next = 0;
    // The newest active state that has a successor decides; 0 from the look-up means to go on with
    // the next older one. With pairs 1 -> 2 and 2 -> 1 and only state 2 active, the next mode is
    // 1.
    for (unsigned int i = m_aryActiveState.getCount(); next == 0 && i-- > 0;) {
        next = m_objConfig.getNextStateForModeLoop(m_aryActiveState.getItem(i)->getID());
    }
    if (next == 0) {
        next = m_objConfig.getDefaultLoopMode();
    }
    // Without a successor or a default there is nothing to enter, and the active states stay as
    // they are.
    if (next != 0) {
        enterState(next, NULL);
    }
}

} // namespace Tavrel
