// The simulator server: its singleton, the socket package's lifetime and the fan-out of each
// received document to the listeners.
#include "simulation/simulator/CSimulatorServer.h"

#include <cstddef>

#include "platform/framework/base/CLog.h"
#include "platform/framework/base/String.h"
#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/config/CSXMLParser.h"
#include "platform/framework/net/CSocketPackage.h"

namespace Tavrel {

namespace {

const wchar_t* const TAG = L"HMIApp";

} // namespace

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
        // Cleared before the delete, so countListeners and getBoundPort give 0 while the
        // destructor runs instead of reading an object half destroyed.
        s_pInstance = NULL;
        delete server;
    }
}

CSimulatorServer::CSimulatorServer() : m_pPackage(NULL), m_aryListeners() {}

CSimulatorServer::~CSimulatorServer()
{
    if (m_pPackage != NULL) {
        // Detached first, so that the package cannot call back into a server that is being
        // destroyed.
        m_pPackage->setListener(NULL);
        delete m_pPackage;
        m_pPackage = NULL;
    }
}

void CSimulatorServer::initialize()
{
    CConfigParser* config = CConfigParser::getInstance();
    const InputInfo& input = config->getInputInfo();
    if (!input.simulationServiceEnabled) {
        return;
    }
    unsigned int port = input.simulationServicePort;
    int threadAttribute = config->getSysInfo().simulationServiceThreadAttribute;
    // The earlier package goes before the new one is made, so its channel does not stand in the
    // way when both use the same port.
    if (m_pPackage != NULL) {
        m_pPackage->setListener(NULL);
        delete m_pPackage;
        m_pPackage = NULL;
    }
    // The empty address is the loopback address: only programs on this machine can connect.
    m_pPackage = new CSocketPackage(true, String(), port, L"SimulationService", threadAttribute);
    if (m_pPackage == NULL) {
        CLog::error2(TAG, L"CSimulatorServer::initialize: out of memory, the simulation channel stays closed.");
        return;
    }
    // Set before open, so that no call of the package is missed once the channel listens.
    m_pPackage->setListener(this);
    // The success line logs the port the package reports as bound; the failure line has only the
    // configured one to give.
    if (m_pPackage->open(0)) {
        CLog::warning2(TAG, L"CSimulatorServer::initialize: the simulation channel \"SimulationService\" is on: "
                            L"any program on this machine can drive the simulation through 127.0.0.1:%u.",
                       m_pPackage->getBoundPort());
    } else {
        // The unopened package is kept; the next enabled initialize or the destructor deletes it.
        CLog::warning2(TAG, L"CSimulatorServer::initialize: the simulation channel \"SimulationService\" is "
                            L"switched on but could not listen on port %u.", port);
    }
}

void CSimulatorServer::unInitialize()
{
    if (m_pPackage != NULL) {
        // Only closed, not deleted: m_pPackage stays valid for the destructor or a later
        // initialize to free.
        m_pPackage->close();
    }
}

void CSimulatorServer::onConnected() {}

void CSimulatorServer::onDisconnected() {}

void CSimulatorServer::onDataArrived(unsigned char* data, int length)
{
    // A packet that gives no document is dropped; its connection goes on.
    parseData(data, length);
}

bool CSimulatorServer::parseData(unsigned char* data, int length)
{
    // UTF-16 comes in whole code units: an odd count is no text.
    if (data == NULL || length <= 0 || (length % 2) != 0) {
        // For example, 7 bytes are refused here, while 8 go on as four code units.
        return false;
    }
    String text;
    // A lone surrogate becomes U+FFFD and the text is read; the result reports only that.
    String::convertFromBYTE_UTF16(data, static_cast<unsigned int>(length), text);
    // The parser owns the element tree and both end with this call. A listener must copy what it
    // needs during onSimulatorInput; a kept element pointer would dangle.
    CSXMLParser parser;
    parser.setQuiet(true);
    parser.parseFromString(text);
    // The result of the parse is read from the root alone: no root means no document.
    CSXMLElement* root = parser.getRootNode();
    if (root == NULL) {
        return false;
    }
    notifySimulatorInput(root);
    return true; // the tree goes with the parser
}

void CSimulatorServer::notifySimulatorInput(CSXMLElement* root)
{
    if (root == NULL) {
        return;
    }
    // The iterator's position belongs to the list itself, so a listener must not start another
    // notifySimulatorInput from inside its call: that would move this loop's position too.
    m_aryListeners.resetIterator();
    while (m_aryListeners.hasNext()) {
        // The position has moved on before the listener is called. With A, B and C listed, A
        // removing itself puts B at position 0 while the loop goes on at 1, so C is next.
        ISimulatorListener* listener = m_aryListeners.next();
        listener->onSimulatorInput(root);
    }
}

void CSimulatorServer::addListener(ISimulatorListener* listener)
{
    // Refusing duplicates means each listener gets a document once and a single removeListener is
    // enough to take it out.
    if (listener == NULL || findListener(listener) >= 0) {
        return;
    }
    m_aryListeners.addItem(listener);
}

void CSimulatorServer::removeListener(ISimulatorListener* listener)
{
    // NULL needs no test of its own: addListener never stores one, so the search gives -1.
    int index = findListener(listener);
    if (index >= 0) {
        m_aryListeners.deleteItem(static_cast<unsigned int>(index));
    }
}

unsigned int CSimulatorServer::countListeners()
{
    // Reads s_pInstance directly, since getInstance would create the server just to count nothing.
    return s_pInstance != NULL ? s_pInstance->m_aryListeners.getCount() : 0;
}

unsigned int CSimulatorServer::getBoundPort()
{
    // Gives 0 without a server and also before initialize has made a package; otherwise the
    // package is asked.
    return s_pInstance != NULL && s_pInstance->m_pPackage != NULL ? s_pInstance->m_pPackage->getBoundPort() : 0;
}

int CSimulatorServer::findListener(ISimulatorListener* listener) const
{
    for (unsigned int i = 0; i < m_aryListeners.getCount(); ++i) {
        if (m_aryListeners.getItem(i) == listener) {
            return static_cast<int>(i);
        }
    }
    // The result is signed so that "not found" differs from index 0, the first listener.
    return -1;
}

} // namespace Tavrel
