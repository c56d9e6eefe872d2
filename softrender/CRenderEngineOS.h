// CRenderEngineOS: the software engine's platform layer. There is no display to set up, so every
// operation succeeds without doing anything; tagRenderContext is the (empty) per-session record.
#pragma once

#include "platform/framework/base/Memory.h"
#include "window/tagScreenContext.h"

namespace Tavrel {

// Kept by each session for the interface's sake; nothing to hold without graphics hardware.
struct tagRenderContext {
    void reset() {}
};

class CRenderEngineOS {
public:
    static CRenderEngineOS* getInstance();
    // Does nothing when it was never created.
    static void deleteInstance();

    bool initialize();
    void unInitialize();
    bool initializeSession(const tagScreenContext* screen, tagRenderContext* context);
    void unInitializeSession(const tagScreenContext* screen, tagRenderContext* context);
    bool isInitialized() const { return m_bInitialized; }

    virtual ~CRenderEngineOS() {}

    TAVREL_DECLARE_ALLOCATOR("CRenderEngineOS")

private:
    CRenderEngineOS() : m_bInitialized(false) {}
    CRenderEngineOS(const CRenderEngineOS&);
    CRenderEngineOS& operator=(const CRenderEngineOS&);

    static CRenderEngineOS* s_pInstance;

    bool m_bInitialized;
};

} // namespace Tavrel
