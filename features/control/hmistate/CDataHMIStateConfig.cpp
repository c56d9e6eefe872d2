// The HMI state configuration's INI readers and look-ups.
#include "features/control/hmistate/CDataHMIStateConfig.h"

#include "containers/Array2.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CINIHelper.h"
#include "platform/framework/config/CINIParser.h"
#include "platform/framework/config/CINIPropertySet.h"

namespace Tavrel {

namespace {

// Turns four INI sections into owned arrays of states, relation records and loop pairs plus a few
// settings, and answers look-ups by walking those arrays from the front. The states have to be
// loaded before the mode loop and the last mode, because both resolve ids or names against
// m_aryState. Relations are stored as plain ids and are not checked against the states. The
// look-ups that return a number use 0 for "not found", so a state configured with id 0 could not
// be told from a missing one.
const wchar_t* const TAG = L"Tavrel";

} // namespace

// Conflict management starts on, so an INI without that key leaves it on. The maximum count starts
// at 0; without a HMISTATE_LASTMODE section, storeLastMode then removes an entry right after
// adding one, and an empty list stays empty.
CDataHMIStateConfig::CDataHMIStateConfig()
    : m_aryState(true), m_aryRelation(true), m_aryModeLoopPair(true), m_bEnableConflictManagement(true),
      m_pDefaultLoopMode(NULL), m_pDefaultLastMode(NULL), m_uiLastModeMaxCount(0)
{
}

CDataHMIStateConfig::~CDataHMIStateConfig() {}

// Nothing is cleared first: a second call would append to the arrays, and since the look-ups take
// the first match, the older records would still win.
void CDataHMIStateConfig::loadConfig(CINIParser* parser)
{
    if (parser == NULL) {
        return;
    }
    loadHMIStateConfig(parser);
    loadRelationConfig(parser);
    loadModeLoopConfig(parser);
    loadLastModeConfig(parser);
}

// One state per item, in ascending order of the item names; the first value that is not a
// property set ends the section, the states before it stay.
void CDataHMIStateConfig::loadHMIStateConfig(CINIParser* parser)
{
    CINIParser::tagSection* section = parser->getSection(L"HMISTATE");
    if (section == NULL) {
        return;
    }
    section->resetIterator();
    while (section->hasNext()) {
        CINIParser::tagSection::tagPair item = section->next();
        if (item.pKey == NULL) {
            break;
        }
        CINIPropertySet set;
        if (!set.parseFrom(*item.pValue)) {
            CLog::error2(TAG, L"CDataHMIStateConfig::loadHMIStateConfig: item \"%s\" is not a property set; "
                              L"the states after it are not read.",
                         item.pKey->getBuffer());
            break;
        }
        tagHMIState* state = new tagHMIState();
        if (state == NULL) {
            CLog::error2(TAG, L"CDataHMIStateConfig::loadHMIStateConfig: out of memory.");
            break;
        }
        state->m_uiID = set.getPropertyUInt(L"id");
        state->m_strName = set.getPropertyString(L"name");
        state->m_bLastMode = set.getPropertyBool(L"lastmode");
        state->m_uiAudio = set.getPropertyUInt(L"audio");
        state->m_uiLayer = set.getPropertyUInt(L"layer");
        state->m_uiSubLayer = set.getPropertyUInt(L"sublayer");
        state->m_bFullScreen = set.getPropertyBool(L"fullscreen");
        state->m_uiReqOrder = set.getPropertyUInt(L"reqorder");
        // The array owns the state only once addItem succeeds; until then it has to be deleted
        // here.
        if (!m_aryState.addItem(state)) {
            delete state;
            CLog::error2(TAG, L"CDataHMIStateConfig::loadHMIStateConfig: out of memory.");
            break;
        }
    }
}

// The matrix: "state_order" gives the ids, row_i the relations from the i-th state to the
// others (the diagonal is read and ignored). A missing or short row ends the reading; the
// records of the rows before it stay.
void CDataHMIStateConfig::loadRelationConfig(CINIParser* parser)
{
    const String section(L"HMISTATE_RELATION");
    if (parser->getSection(section) == NULL) {
        return;
    }
    // Checked first so that a missing key keeps the default instead of being converted to a bool.
    if (parser->hasItem(section, L"enable_conflict_management")) {
        m_bEnableConflictManagement = String::toBool(parser->getItemString(section, L"enable_conflict_management"));
    }
    Array2<unsigned int> order;
    CINIHelper::parseUIntValue(parser->getItemString(section, L"state_order"), order, L',');
    unsigned int count = order.getCount();
    Array2<unsigned int> row;
    for (unsigned int i = 0; i < count; ++i) {
        // Row keys count from 1 while the index counts from 0: the first id in "state_order" is
        // described by row_1.
        String key = String::format(L"row_%d", static_cast<int>(i + 1));
        if (!parser->hasItem(section, key)) {
            CLog::error2(TAG, L"CDataHMIStateConfig::loadRelationConfig: Row count is not equal state count.");
            return;
        }
        CINIHelper::parseUIntValue(parser->getItemString(section, key), row, L',');
        // Columns are matched to ids by position alone, so a row of another length cannot be
        // assigned, and getItem(j) below relies on the equal counts.
        if (row.getCount() != count) {
            CLog::error2(TAG, L"CDataHMIStateConfig::loadRelationConfig: Relation count is not equal state count.");
            return;
        }
        for (unsigned int j = 0; j < count; ++j) {
            if (j == i) {
                continue;
            }
            // With state_order 3,5,9 and row_2 = 2,0,4 this stores 5 -> 3 as 2 and 5 -> 9 as 4;
            // the 0 in the middle is the diagonal. Three states give six records in all.
            tagHMIStateRelation* relation = new tagHMIStateRelation(order.getItem(i), order.getItem(j), row.getItem(j));
            if (relation == NULL || !m_aryRelation.addItem(relation)) {
                // Serves both failures: deleting NULL does nothing, and a record the array did not
                // take is still owned here.
                delete relation;
                CLog::error2(TAG, L"CDataHMIStateConfig::loadRelationConfig: out of memory.");
                return;
            }
        }
    }
}

// "default": the id of the state the loop falls back to; "loop_pair": {name=successor name, ...}
// read in ascending key order, an entry naming an unknown state on either side is skipped.
void CDataHMIStateConfig::loadModeLoopConfig(CINIParser* parser)
{
    const String section(L"HMISTATE_MODELOOP");
    if (parser->getSection(section) == NULL) {
        return;
    }
    // An id that no loaded state has gives NULL; getDefaultLoopMode then returns 0 and the loop
    // has no fallback.
    m_pDefaultLoopMode = innerGetStateByID(parser->getItemUInt(section, L"default"));
    String text = parser->getItemString(section, L"loop_pair");
    if (text.isEmpty()) {
        return;
    }
    CINIPropertySet pairs;
    if (!pairs.parseFrom(text)) {
        CLog::error2(TAG, L"CDataHMIStateConfig::loadModeLoopConfig: \"loop_pair\" is not a property set; "
                          L"there is no mode loop.");
        return;
    }
    String from;
    String to;
    pairs.resetIterator();
    while (pairs.hasNext() && pairs.next(from, to)) {
        unsigned int fromID = getStateIDByName(from);
        unsigned int toID = getStateIDByName(to);
        // 0 means the name was not found. If A has id 1 and B has id 2, {A=B,B=A} becomes the
        // pairs 1 -> 2 and 2 -> 1, a loop of two.
        if (fromID == 0 || toID == 0) {
            continue;
        }
        tagHMIStateModeLoopPair* pair = new tagHMIStateModeLoopPair(fromID, toID);
        if (pair == NULL || !m_aryModeLoopPair.addItem(pair)) {
            delete pair;
            CLog::error2(TAG, L"CDataHMIStateConfig::loadModeLoopConfig: out of memory.");
            return;
        }
    }
}

// The default is given by name here, not by id as in the mode loop, and an unknown name leaves
// NULL. The count read last is the limit storeLastMode applies to its list.
void CDataHMIStateConfig::loadLastModeConfig(CINIParser* parser)
{
    const String section(L"HMISTATE_LASTMODE");
    if (parser->getSection(section) == NULL) {
        return;
    }
    String name = parser->getItemString(section, L"default");
    m_pDefaultLastMode = name.isEmpty() ? NULL : innerGetStateByName(name);
    m_uiLastModeMaxCount = parser->getItemUInt(section, L"last_mode_max_count");
}

// The pointer stays owned by m_aryState, so callers must not delete it. Of two states with the
// same id, the later one is never found.
CDataHMIStateConfig::tagHMIState* CDataHMIStateConfig::innerGetStateByID(unsigned int id) const
{
    for (unsigned int i = 0; i < m_aryState.getCount(); ++i) {
        tagHMIState* state = m_aryState.getItem(i);
        if (state != NULL && state->m_uiID == id) {
            return state;
        }
    }
    return NULL;
}

CDataHMIStateConfig::tagHMIState* CDataHMIStateConfig::innerGetStateByName(const String& name) const
{
    for (unsigned int i = 0; i < m_aryState.getCount(); ++i) {
        tagHMIState* state = m_aryState.getItem(i);
        if (state != NULL && state->m_strName == name) {
            return state;
        }
    }
    return NULL;
}

CDataHMIStateConfig::tagHMIState* CDataHMIStateConfig::getStateByID(unsigned int id) const
{
    return innerGetStateByID(id);
}

unsigned int CDataHMIStateConfig::getStateIDByName(const String& name) const
{
    const tagHMIState* state = innerGetStateByName(name);
    return state != NULL ? state->m_uiID : 0;
}

// Direction matters: 3 -> 5 and 5 -> 3 are separate records. The 0 for a missing record equals
// RELATION_EXCLUSIVE, so a pair that was not configured, or whose row was not read, makes
// checkCanEnter refuse the entry.
unsigned int CDataHMIStateConfig::getRelation(unsigned int from, unsigned int to) const
{
    for (unsigned int i = 0; i < m_aryRelation.getCount(); ++i) {
        const tagHMIStateRelation* relation = m_aryRelation.getItem(i);
        if (relation != NULL && relation->m_uiFrom == from && relation->m_uiTo == to) {
            return relation->m_uiRelation;
        }
    }
    return 0;
}

// A second pair with the same starting state is never reached, so each state has at most one
// successor.
unsigned int CDataHMIStateConfig::getNextStateForModeLoop(unsigned int id) const
{
    for (unsigned int i = 0; i < m_aryModeLoopPair.getCount(); ++i) {
        const tagHMIStateModeLoopPair* pair = m_aryModeLoopPair.getItem(i);
        if (pair != NULL && pair->m_uiFrom == id) {
            return pair->m_uiTo;
        }
    }
    return 0;
}

unsigned int CDataHMIStateConfig::getDefaultLoopMode() const
{
    return m_pDefaultLoopMode != NULL ? m_pDefaultLoopMode->m_uiID : 0;
}

} // namespace Tavrel
