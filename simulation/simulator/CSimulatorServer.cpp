// The simulator server's singleton and listener list.
#include "simulation/simulator/CSimulatorServer.h"

#include <cstddef>

namespace Tavrel {

CSimulatorServer* CSimulatorServer::s_pInstance = NULL;

CSimulatorServer* CSimulatorServer::getInstance()
{
    if (s_pInstance == NULL) {
        s_pInstance = new CSimulatorServer();
    }
    return s_pInstance;
}

void CSimulatorServer::deleteInstance()
{
    if (s_pInstance != NULL) {
        CSimulatorServer* server = s_pInstance;
        s_pInstance = NULL;
        delete server;
    }
}

CSimulatorServer::CSimulatorServer() : m_aryListeners() {}

// The listeners themselves are not touched.
CSimulatorServer::~CSimulatorServer() {}

void CSimulatorServer::initialize() {}

void CSimulatorServer::unInitialize() {}

void CSimulatorServer::addListener(ISimulatorListener* listener)
{
    if (listener == NULL || findListener(listener) >= 0) {
        return;
    }
    m_aryListeners.addItem(listener);
}

void CSimulatorServer::removeListener(ISimulatorListener* listener)
{
    int index = findListener(listener);
    if (index >= 0) {
        m_aryListeners.deleteItem(static_cast<unsigned int>(index));
    }
}

unsigned int CSimulatorServer::countListeners()
{
    return s_pInstance != NULL ? s_pInstance->m_aryListeners.getCount() : 0;
}

int CSimulatorServer::findListener(ISimulatorListener* listener) const
{
    for (unsigned int i = 0; i < m_aryListeners.getCount(); ++i) {
        if (m_aryListeners.getItem(i) == listener) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace Tavrel
