// CRenderEngineOS: the no-op platform layer of the software engine.
#include "softrender/CRenderEngineOS.h"

namespace Tavrel {

CRenderEngineOS* CRenderEngineOS::s_pInstance = NULL;

CRenderEngineOS* CRenderEngineOS::getInstance()
{
    if (s_pInstance == NULL) {
        s_pInstance = new CRenderEngineOS;
    }
    return s_pInstance;
}

// Deleting NULL is harmless in C++. Clearing the pointer lets a later getInstance create a fresh,
// uninitialised instance instead of returning a deleted one.
void CRenderEngineOS::deleteInstance()
{
    delete s_pInstance;
    s_pInstance = NULL;
}

bool CRenderEngineOS::initialize()
{
    m_bInitialized = true;
    return true;
}

void CRenderEngineOS::unInitialize()
{
    m_bInitialized = false;
}

// Succeeds whether or not initialize has run; m_bInitialized is not consulted.
bool CRenderEngineOS::initializeSession(const tagScreenContext*, tagRenderContext*)
{
    return true;
}

void CRenderEngineOS::unInitializeSession(const tagScreenContext*, tagRenderContext*)
{
}

} // namespace Tavrel
