// The host's start-up and shut-down sequences, plug-in loading and the logics' data files.
#include "host/CHost.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include "features/framework/CData_Sig_serviceAvailable.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CINIParser.h"
#include "platform/framework/config/CLogicParser.h"
#include "platform/framework/config/CSXMLParser.h"
#include "platform/framework/io/CFile.h"
#include "platform/framework/io/CFolder.h"
#include "platform/framework/io/CPath.h"
#include "platform/framework/service/CMessageQueue.h"
#include "host/HostFeatures.h"
#include "host/media/HostThumbnailer.h"
#include "simulation/framework/IServiceAdaptor.h"

namespace Tavrel {

const wchar_t* const CHost::SIMULATION_PLUGIN = L"libMimsey.so";
const wchar_t* const CHost::LOGIC_CONFIG_FILE = L"logic.ini";

namespace {

const wchar_t* const TAG = L"Tavrel";

// The client-side service object of every feature of the table.
TAVREL_HOST_FEATURES(TAVREL_CLIENT_SERVICE)

// An absolute form of a folder (relative ones are taken from the current folder), without
// a trailing "/".
String absoluteFolder(const String& folder)
{
    String path = folder;
    if (path.getAt(0) != L'/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof(cwd)) != NULL) {
            path = CPath::generateAbsolutePath(String::convertFromMBCS(cwd), path);
        }
    }
    String trimmed = CFolder::deleteTrailingPathDelimiter(path);
    return trimmed.isEmpty() ? String(L"/") : trimmed;
}

// The folder part of a path ("" without a "/").
String folderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? String() : String::convertFromMBCS(path.c_str(), slash);
}

} // namespace

CHost::CHost()
    : m_aryFeatures(true), m_pPlugin(NULL), m_pAdaptor(NULL), m_bStarted(false), m_bUserItemsLoaded(false),
      m_bApplicationFolderSet(false)
{
}

CHost::~CHost()
{
    shutDown();
}

String CHost::getHostFolder()
{
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&CHost::getHostFolder), &info) != 0 && info.dli_fname != NULL &&
        info.dli_fname[0] == '/') {
        return folderOf(info.dli_fname);
    }
    char exe[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (length <= 0) {
        return String();
    }
    return folderOf(std::string(exe, static_cast<size_t>(length)));
}

IHostFeature* CHost::findFeature(const wchar_t* name) const
{
    for (unsigned int i = 0; i < m_aryFeatures.getCount(); ++i) {
        IHostFeature* feature = m_aryFeatures.getItem(i);
        if (name != NULL && String(feature->getFeatureName()) == name) {
            return feature;
        }
    }
    return NULL;
}

bool CHost::createFeatures()
{
#define TAVREL_HOST_ADD_FEATURE(X)                                                                  \
    {                                                                                              \
        IHostFeature* feature =                                                                    \
            new CHostFeature<CAbstSvcBase##X, CClientSvc##X, CLogicBase##X>(L"" #X);              \
        if (feature == NULL || !m_aryFeatures.addItem(feature)) {                                 \
            delete feature;                                                                        \
            return false;                                                                          \
        }                                                                                          \
    }
    TAVREL_HOST_FEATURES(TAVREL_HOST_ADD_FEATURE)
#undef TAVREL_HOST_ADD_FEATURE
    return true;
}

bool CHost::startUp(const tagSettings& settings)
{
    if (m_bStarted || m_aryFeatures.getCount() != 0 || m_pPlugin != NULL) {
        CLog::error2(TAG, L"CHost::startUp: already started");
        return false;
    }
    m_settings = settings;
    String out = absoluteFolder(settings.strOutFolder.isEmpty() ? String(L"out") : settings.strOutFolder);
    m_strStateFolder = settings.strStateFolder.isEmpty() ? CPath::generateAbsolutePath(out, L"state")
                                                         : absoluteFolder(settings.strStateFolder);
    m_bStarted = true; // from here on shutDown undoes whatever was done
    // The framework's thumbnail conversion runs on the imaging library.
    HostThumbnailer::install();

    CINIParser config;
    if (!loadConfig(config)) {
        return false;
    }
    // Before the plug-in and the logics read their paths.
    if (!m_settings.strConfigFolder.isEmpty()) {
        m_strPreviousApplicationFolder = CPath::getApplicationFolder();
        CPath::setApplicationFolder(absoluteFolder(m_settings.strConfigFolder));
        m_bApplicationFolderSet = true;
    }

    // 1, 2: every proxy, each with its client-side service object installed.
    if (!createFeatures()) {
        CLog::error2(TAG, L"CHost::startUp: out of memory for the feature table");
        return false;
    }
    for (unsigned int i = 0; i < m_aryFeatures.getCount(); ++i) {
        if (!m_aryFeatures.getItem(i)->constructProxy()) {
            CLog::error2(TAG, L"CHost::startUp: cannot construct the proxy of %s",
                         m_aryFeatures.getItem(i)->getFeatureName());
            return false;
        }
    }

    // 3: the simulation registers its services with the proxies that exist now.
    if (settings.bLoadSimulation && !loadSimulation()) {
        return false;
    }

    // 4, 5: every logic with its configuration before its data, then every initialize, so that
    // all logics exist before the first one starts.
    for (unsigned int i = 0; i < m_aryFeatures.getCount(); ++i) {
        IHostFeature* feature = m_aryFeatures.getItem(i);
        if (!feature->createLogic()) {
            CLog::error2(TAG, L"CHost::startUp: cannot create the logic of %s", feature->getFeatureName());
            return false;
        }
        feature->getLogic()->loadLogicConfig(&config);
        loadLogicData(feature);
    }
    for (unsigned int i = 0; i < m_aryFeatures.getCount(); ++i) {
        IHostFeature* feature = m_aryFeatures.getItem(i);
        if (!feature->getLogic()->initialize()) {
            CLog::warning2(TAG, L"CHost::startUp: the logic of %s did not initialize", feature->getFeatureName());
        }
    }

    // 6: connect, and queue each availability for the loop to deliver.
    for (unsigned int i = 0; i < m_aryFeatures.getCount(); ++i) {
        IHostFeature* feature = m_aryFeatures.getItem(i);
        IBaseService* implementation = feature->getImplementation();
        if (implementation == NULL) {
            continue;
        }
        implementation->connect();
        CMessageQueue::getInstance()->postServiceAvailable(
            feature->getProxy(), new CData_Sig_serviceAvailable(implementation->isAvailable()));
    }
    return true;
}

bool CHost::shutDown()
{
    if (!m_bStarted) {
        return true;
    }
    bool saved = true;
    for (unsigned int i = 0; i < m_aryFeatures.getCount(); ++i) {
        saved = saveLogicData(m_aryFeatures.getItem(i)) && saved;
    }
    // Later features may use earlier ones: undo in reverse order.
    for (unsigned int i = m_aryFeatures.getCount(); i-- > 0;) {
        CBaseLogic* logic = m_aryFeatures.getItem(i)->getLogic();
        if (logic != NULL) {
            logic->unInitialize();
        }
    }
    for (unsigned int i = 0; i < m_aryFeatures.getCount(); ++i) {
        IHostFeature* feature = m_aryFeatures.getItem(i);
        if (feature->getImplementation() != NULL) {
            feature->getImplementation()->disconnect();
        }
        feature->setClientAvailable(false);
    }
    unloadSimulation();
    if (m_bUserItemsLoaded) {
        CLogicParser::getInstance()->clearUserItems();
        m_bUserItemsLoaded = false;
    }
    for (unsigned int i = m_aryFeatures.getCount(); i-- > 0;) {
        m_aryFeatures.getItem(i)->destroyLogic();
    }
    for (unsigned int i = m_aryFeatures.getCount(); i-- > 0;) {
        m_aryFeatures.getItem(i)->destroyProxy();
    }
    m_aryFeatures.clear();
    m_aryDataUnreadable.clear();
    if (m_bApplicationFolderSet) {
        CPath::setApplicationFolder(m_strPreviousApplicationFolder);
        m_bApplicationFolderSet = false;
    }
    // Whatever is still queued was meant for the objects just destroyed.
    CMessageQueue::getInstance()->clear();
    m_bStarted = false;
    return saved;
}

void CHost::run()
{
    CMessageQueue::getInstance()->run();
}

void CHost::quit()
{
    CMessageQueue::getInstance()->quit();
}

bool CHost::loadConfig(CINIParser& parser)
{
    if (m_settings.strConfigFolder.isEmpty()) {
        return true;
    }
    String path = CPath::generateAbsolutePath(absoluteFolder(m_settings.strConfigFolder), LOGIC_CONFIG_FILE);
    if (!CFile::isExist(path)) {
        CLog::warning2(TAG, L"CHost::loadConfig: no %s, the logics get an empty configuration", path.getBuffer());
        return true;
    }
    if (!parser.parseFromFile(path)) {
        CLog::error2(TAG, L"CHost::loadConfig: cannot read %s", path.getBuffer());
        return false;
    }
    // The same file gives the simulation its user items ("MIMSEY_..." sections), read when
    // its services are made and connected.
    m_bUserItemsLoaded = CLogicParser::getInstance()->loadUserItems(path);
    return true;
}

bool CHost::loadSimulation()
{
    String folder = m_settings.strPluginFolder.isEmpty() ? getHostFolder() : absoluteFolder(m_settings.strPluginFolder);
    if (folder.isEmpty()) {
        CLog::error2(TAG, L"CHost::loadSimulation: cannot tell the folder of the host");
        return false;
    }
    // Always an absolute path: dlopen must not search for a bare name.
    String path = CPath::generateAbsolutePath(folder, SIMULATION_PLUGIN);
    std::string file = path.toUTF8();
    m_pPlugin = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_pPlugin == NULL) {
        const char* reason = dlerror();
        CLog::error2(TAG, L"CHost::loadSimulation: cannot load %s: %hs", path.getBuffer(), reason ? reason : "");
        return false;
    }
    TavrelServiceAdaptorEntry entry = reinterpret_cast<TavrelServiceAdaptorEntry>(dlsym(m_pPlugin, "getInstance"));
    m_pAdaptor = entry != NULL ? entry() : NULL;
    if (m_pAdaptor == NULL) {
        CLog::error2(TAG, L"CHost::loadSimulation: %s gives no service adaptor", path.getBuffer());
        dlclose(m_pPlugin);
        m_pPlugin = NULL;
        return false;
    }
    CLog::info(TAG, L"CHost::loadSimulation: %s", path.getBuffer());
    m_pAdaptor->initialize();
    return true;
}

void CHost::unloadSimulation()
{
    if (m_pAdaptor != NULL) {
        m_pAdaptor->unInitialize();
        // Queued calls and answers may hold records built by the plug-in: free them while its
        // code is still loaded.
        CMessageQueue::getInstance()->clear();
        delete m_pAdaptor;
        m_pAdaptor = NULL;
        CMessageQueue::getInstance()->clear();
    }
    if (m_pPlugin != NULL) {
        dlclose(m_pPlugin);
        m_pPlugin = NULL;
    }
}

String CHost::getLogicDataPath(IHostFeature* feature) const
{
    return CPath::generateAbsolutePath(m_strStateFolder, feature->getLogicName() + L".xml");
}

// The logic's element is the root of its file; a logic without a file gets an empty element.
void CHost::loadLogicData(IHostFeature* feature)
{
    String path = getLogicDataPath(feature);
    CSXMLParser parser;
    bool unreadable = false;
    if (CFile::isExist(path) && !parser.parseFromFile(path)) {
        CLog::error2(TAG, L"CHost::loadLogicData: %s does not parse; it is left as it is", path.getBuffer());
        unreadable = true;
    }
    m_aryDataUnreadable.addItem(unreadable);
    CSXMLElement* root = parser.getRootNode();
    if (root == NULL) {
        root = parser.createRootNode(feature->getLogicName());
    }
    if (root != NULL) {
        feature->getLogic()->loadLogicData(root);
    }
}

// A fresh element for every save, written over the file only once it is complete. A file that
// did not parse at start-up is kept, not overwritten.
bool CHost::saveLogicData(IHostFeature* feature)
{
    CBaseLogic* logic = feature->getLogic();
    if (logic == NULL) {
        return true;
    }
    unsigned int index = 0;
    while (index < m_aryFeatures.getCount() && m_aryFeatures.getItem(index) != feature) {
        ++index;
    }
    if (m_aryDataUnreadable.getItem(index)) {
        CLog::warning2(TAG, L"CHost::saveLogicData: %s is kept, the data of %s is not saved",
                       getLogicDataPath(feature).getBuffer(), feature->getLogicName().getBuffer());
        return true;
    }
    CSXMLParser parser;
    CSXMLElement* root = parser.createRootNode(feature->getLogicName());
    if (root == NULL) {
        CLog::error2(TAG, L"CHost::saveLogicData: out of memory for %s", feature->getLogicName().getBuffer());
        return false;
    }
    logic->saveLogicData(root);
    if (!CFolder::createFolder(m_strStateFolder)) {
        CLog::error2(TAG, L"CHost::saveLogicData: cannot create %s", m_strStateFolder.getBuffer());
        return false;
    }
    String path = getLogicDataPath(feature);
    if (!parser.saveToFile(path)) {
        CLog::error2(TAG, L"CHost::saveLogicData: cannot write %s", path.getBuffer());
        return false;
    }
    return true;
}

} // namespace Tavrel
