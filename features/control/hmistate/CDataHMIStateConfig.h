// CDataHMIStateConfig: the HMI states, their relations, the mode loop and the last-mode settings,
// read once from four INI sections by the HMI-state logic, which owns it.
#pragma once

#include "containers/Array.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CINIParser;

class CDataHMIStateConfig {
public:
    // One state: what it holds while it is active.
    struct tagHMIState {
        tagHMIState()
            : m_uiID(0), m_strName(), m_bLastMode(false), m_uiAudio(0), m_uiLayer(0), m_uiSubLayer(0),
              m_bFullScreen(false), m_uiReqOrder(0)
        {
        }

        unsigned int m_uiID;      // "id"; 0 is never a valid state
        String m_strName;         // "name"
        bool m_bLastMode;         // "lastmode": entering it records it in the last-mode list
        unsigned int m_uiAudio;   // "audio": the source it holds, 0 none
        unsigned int m_uiLayer;   // "layer": the layer it holds, 0 none
        unsigned int m_uiSubLayer; // "sublayer": a sub-layer of that layer, 0 the whole layer
        bool m_bFullScreen;       // "fullscreen"
        unsigned int m_uiReqOrder; // "reqorder": 0 both at once, 1 audio first, other: layer first

        TAVREL_DECLARE_PLAIN_ALLOCATOR()
    };

    // What happens to an active state (from) when another (to) wants to enter.
    struct tagHMIStateRelation {
        tagHMIStateRelation() : m_uiFrom(0), m_uiTo(0), m_uiRelation(0) {}
        tagHMIStateRelation(unsigned int from, unsigned int to, unsigned int relation)
            : m_uiFrom(from), m_uiTo(to), m_uiRelation(relation)
        {
        }

        unsigned int m_uiFrom;
        unsigned int m_uiTo;
        unsigned int m_uiRelation;

        TAVREL_DECLARE_PLAIN_ALLOCATOR()
    };

    // The mode loop's successor of one state.
    struct tagHMIStateModeLoopPair {
        tagHMIStateModeLoopPair() : m_uiFrom(0), m_uiTo(0) {}
        tagHMIStateModeLoopPair(unsigned int from, unsigned int to) : m_uiFrom(from), m_uiTo(to) {}

        unsigned int m_uiFrom;
        unsigned int m_uiTo;

        TAVREL_DECLARE_PLAIN_ALLOCATOR()
    };

    // The relation values.
    enum {
        RELATION_EXCLUSIVE = 0,   // 0 and 1: to may not enter while from is active
        RELATION_EXCLUSIVE_1 = 1,
        RELATION_TOGETHER = 2,    // both may be active
        RELATION_LEAVE_DROP = 3,  // from leaves and is dropped
        RELATION_LEAVE_KEEP = 4   // from leaves, stays active, and comes back when to leaves
    };

    CDataHMIStateConfig();
    virtual ~CDataHMIStateConfig();
    CDataHMIStateConfig(const CDataHMIStateConfig&) = delete;
    CDataHMIStateConfig& operator=(const CDataHMIStateConfig&) = delete;

    // "HMISTATE", "HMISTATE_RELATION", "HMISTATE_MODELOOP" and "HMISTATE_LASTMODE", in that order.
    void loadConfig(CINIParser* parser);
    void loadHMIStateConfig(CINIParser* parser);
    void loadRelationConfig(CINIParser* parser);
    void loadModeLoopConfig(CINIParser* parser);
    void loadLastModeConfig(CINIParser* parser);

    // The first state with that id, NULL when none.
    tagHMIState* getStateByID(unsigned int id) const;
    // The id of the first state with that name, 0 when none.
    unsigned int getStateIDByName(const String& name) const;
    // The relation from -> to of the first record of that pair; 0 without a record.
    unsigned int getRelation(unsigned int from, unsigned int to) const;
    // The mode-loop successor of id, 0 when it has none.
    unsigned int getNextStateForModeLoop(unsigned int id) const;
    // The id of the default loop mode, 0 when there is none.
    unsigned int getDefaultLoopMode() const;

    Array<tagHMIState> m_aryState;                  // owning
    Array<tagHMIStateRelation> m_aryRelation;       // owning
    Array<tagHMIStateModeLoopPair> m_aryModeLoopPair; // owning
    bool m_bEnableConflictManagement;               // true unless configured
    const tagHMIState* m_pDefaultLoopMode;          // not owned: one of m_aryState, or NULL
    const tagHMIState* m_pDefaultLastMode;          // not owned: kept, not used by the logic
    unsigned int m_uiLastModeMaxCount;

protected:
    tagHMIState* innerGetStateByID(unsigned int id) const;
    tagHMIState* innerGetStateByName(const String& name) const;
};

} // namespace Tavrel
