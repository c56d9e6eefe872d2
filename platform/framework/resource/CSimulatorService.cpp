// CSimulatorService: the singleton and its screen source.
#include "platform/framework/resource/CSimulatorService.h"

namespace Tavrel {

// Creates the simulator service on first use and forwards a screen capture to the host's function
// when one is set. Without a source or buffer, captureScreen returns with the pixels untouched.
CSimulatorService* CSimulatorService::s_pInstance = NULL;

CSimulatorService* CSimulatorService::getInstance()
{
    if (s_pInstance == NULL) {
        s_pInstance = new CSimulatorService();
    }
    return s_pInstance;
}

void CSimulatorService::deleteInstance()
{
    delete s_pInstance;
    s_pInstance = NULL;
}

void CSimulatorService::captureScreen(unsigned char* pixels, unsigned int width, unsigned int height) const
{
    if (m_source && pixels != NULL) {
        m_source(pixels, width, height);
    }
}

} // namespace Tavrel
