// The adaptor's loops over the simulated features, in the order of MimseyFeatures.h.
#include "simulation/framework/CImpServiceAdaptor.h"

#include <cstddef>

#include "simulation/framework/MimseyFeatures.h"
#include "simulation/simulator/CSimulatorServer.h"

namespace Tavrel {

// Puts simulated services behind the feature proxies and takes them away again, each phase being
// one macro run over the feature table. Start-up registers the services, then starts the simulator
// server, then adds the services as its listeners. Shutdown removes the listeners before the
// server closes, then clears the proxies. Destruction deletes the services first and the server
// after them.
CImpServiceAdaptor* CImpServiceAdaptor::s_pInstance = NULL;

CImpServiceAdaptor* CImpServiceAdaptor::getInstance()
{
    if (s_pInstance == NULL) {
        s_pInstance = new CImpServiceAdaptor();
    }
    return s_pInstance;
}

CImpServiceAdaptor::CImpServiceAdaptor() {}

// A feature's service is created here, and only when its proxy exists.
#define TAVREL_ADAPTOR_REGISTER(X)                                        \
    if (CAbstSvcBase##X::getInstance() != NULL) {                        \
        CAbstSvcBase##X::getInstance()->registerImpService(CImpSvc##X::getInstance()); \
    }
// Reuses the singleton that the register pass created under the same proxy test, so the listener
// is the very object the proxy holds.
#define TAVREL_ADAPTOR_ADD_LISTENER(X)                                    \
    if (CAbstSvcBase##X::getInstance() != NULL) {                        \
        server->addListener(CAdapterSimulatorListener::toListener(CImpSvc##X::getInstance())); \
    }
#define TAVREL_ADAPTOR_REMOVE_LISTENER(X)                                 \
    if (CAbstSvcBase##X::getInstance() != NULL) {                        \
        server->removeListener(CAdapterSimulatorListener::toListener(CImpSvc##X::getInstance())); \
    }
// Clears the proxy whatever implementation it holds, whereas the delete macro clears it only when
// it holds this plug-in's own service.
#define TAVREL_ADAPTOR_UNREGISTER(X)                                      \
    if (CAbstSvcBase##X::getInstance() != NULL) {                        \
        CAbstSvcBase##X::getInstance()->registerImpService(NULL);         \
    }
// A proxy that still holds the service about to be deleted is unregistered first, so that a
// teardown without unInitialize leaves no proxy with a dangling implementation.
#define TAVREL_ADAPTOR_DELETE(X)                                                                  \
    if (CAbstSvcBase##X::getInstance() != NULL &&                                                \
        CImpSvc##X::isInstance(CAbstSvcBase##X::getInstance()->getImpService())) {               \
        CAbstSvcBase##X::getInstance()->registerImpService(NULL);                                 \
    }                                                                                             \
    CImpSvc##X::deleteInstance();

bool CImpServiceAdaptor::initialize()
{
    TAVREL_MIMSEY_FEATURES(TAVREL_ADAPTOR_REGISTER)
    CSimulatorServer* server = CSimulatorServer::getInstance();
    // Without a server the proxies still have their services and the result is still true; only
    // simulator input is absent.
    if (server != NULL) {
        server->initialize();
        TAVREL_MIMSEY_FEATURES(TAVREL_ADAPTOR_ADD_LISTENER)
    }
    return true;
}

void CImpServiceAdaptor::unInitialize()
{
    CSimulatorServer* server = CSimulatorServer::getInstance();
    if (server != NULL) {
        // Has to run while the services exist, because the macro asks each one for its listener
        // pointer.
        TAVREL_MIMSEY_FEATURES(TAVREL_ADAPTOR_REMOVE_LISTENER)
        server->unInitialize();
    }
    TAVREL_MIMSEY_FEATURES(TAVREL_ADAPTOR_UNREGISTER)
}

CImpServiceAdaptor::~CImpServiceAdaptor()
{
    TAVREL_MIMSEY_FEATURES(TAVREL_ADAPTOR_DELETE)
    CSimulatorServer::deleteInstance();
    // Lets a later getInstance build a fresh adaptor instead of returning the deleted one.
    s_pInstance = NULL;
}

} // namespace Tavrel
