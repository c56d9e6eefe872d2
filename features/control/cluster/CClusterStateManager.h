// CClusterStateManager: the cluster's state, theme and IVI mode; raises 100, 101 and 102 on the
// cluster logic when one changes.
#pragma once

#include "features/control/cluster/CClusterManager.h"

namespace Tavrel {

class CClusterStateManager : public CClusterManager {
public:
    enum { EVENT_STATE = 100, EVENT_THEME = 101, EVENT_IVI_MODE = 102 };

    CClusterStateManager() : m_uiState(0), m_uiTheme(0), m_uiIVIMode(0) {}
    virtual ~CClusterStateManager() {}
    static CClusterStateManager* createObject() { return new CClusterStateManager(); }

    // Signals 1100, 1101, 1102 from the cluster proxy; anything else is ignored.
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* data) override;
    // A NULL record is ignored.
    void onSigState(Object* record);
    void onSigTheme(Object* record);
    void onSigIVIMode(Object* record);
    // Local only (nothing goes to the service); raise 101 / 102 when the value changes.
    void setTheme(unsigned int theme);
    void setIVIMode(unsigned int mode);

    unsigned int m_uiState;
    unsigned int m_uiTheme;
    unsigned int m_uiIVIMode;

    TAVREL_DECLARE_ALLOCATOR("CClusterStateManager")
};

} // namespace Tavrel
