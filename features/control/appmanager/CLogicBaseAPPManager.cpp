// The app manager's logic: configuration, the application list and its two holder trees.
#include "features/control/appmanager/CLogicBaseAPPManager.h"

#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CINIParser.h"
#include "platform/framework/config/CINIPropertySet.h"
#include "platform/framework/config/CSXMLElement.h"
#include "platform/framework/io/CPath.h"

namespace Tavrel {

// Keeps one list of applications and two holder trees that name its entries. loadLogicConfig puts
// the configured applications at the front of the list and counts them; that count later separates
// them from the entries the service reports. loadLogicData then restores the trees or builds a
// default shortcut page from the configured entries, so it relies on the configuration being
// loaded first. Service answers and signals change the list behind that front, or remove a single
// entry, and the handlers bring both trees into step before raising their event. Listeners
// therefore find list and trees matching.
TAVREL_DEFINE_LOGIC_NAME(APPManager)
TAVREL_LOGIC_DEFINE(APPManager)

namespace {

const wchar_t* const TAG = L"Tavrel";
const wchar_t* const SECTION = L"APP_MANAGER";

String absoluteIconPath(const String& relative)
{
    return CPath::generateAbsolutePath(CPath::getApplicationFolder(), relative);
}

} // namespace

CLogicBaseAPPManager::CLogicBaseAPPManager()
    : CBaseLogic(), m_aryAPPList(true), m_objHomeRoot(), m_objShortcutRoot(), m_uiHomePageHolderCount(0),
      m_uiShortcutPageHolderCount(0), m_uiFolderPageHolderCount(0), m_uiConfiguredAPPCount(0), m_strEmptyIconPath(),
      m_objLoadStatus()
{
    // A new holder starts as an empty slot. Root-only operations such as fillHolderByAPP and
    // matchHolderWithAPPList need the root types set here.
    m_objHomeRoot.m_uiType = CDataAPPHolder::HOLDER_TYPE_HOME_ROOT;
    m_objShortcutRoot.m_uiType = CDataAPPHolder::HOLDER_TYPE_SHORTCUT_ROOT;
    s_pInstance = this;
}

CLogicBaseAPPManager::~CLogicBaseAPPManager()
{
    // Runs before the members are destroyed, so the two trees are torn down with no instance
    // registered.
    s_pInstance = NULL;
}

bool CLogicBaseAPPManager::initialize()
{
    if (!Pattern::startListening(this, CAbstSvcBaseAPPManager::getInstance())) {
        return false;
    }
    // Listening has already begun, so the answer finds its handler. With the service still down
    // this is no failure: onSigServiceAvailable asks for the list later.
    if (TAVREL_CALL_SERVICE(CAbstSvcBaseAPPManager, isAvailable())) {
        loadAPPList();
    }
    return true;
}

void CLogicBaseAPPManager::unInitialize()
{
    Pattern::stopListening(this, CAbstSvcBaseAPPManager::getInstance());
}

void CLogicBaseAPPManager::loadLogicConfig(CINIParser* parser)
{
    // The count describes the list: both start again.
    m_aryAPPList.clear();
    m_uiConfiguredAPPCount = 0;
    // Without the section the list stays empty, while page sizes and the empty icon's path keep
    // their former values.
    if (parser == NULL || parser->getSection(SECTION) == NULL) {
        return;
    }
    m_uiHomePageHolderCount = parser->getItemUInt(SECTION, L"holder_count_in_home_page");
    m_uiShortcutPageHolderCount = parser->getItemUInt(SECTION, L"holder_count_in_shortcut_page");
    m_uiFolderPageHolderCount = parser->getItemUInt(SECTION, L"holder_count_in_folder_page");
    m_strEmptyIconPath = absoluteIconPath(parser->getItemString(SECTION, L"empty_icon_path"));
    // Numbering starts at 1 and a gap ends it: with app_1, app_2 and app_4 present, two
    // applications are read.
    for (unsigned int n = 1;; ++n) {
        String key = String::format(L"app_%u", n);
        if (!parser->hasItem(SECTION, key)) {
            return;
        }
        CINIPropertySet config;
        if (!config.parseFrom(parser->getItemString(SECTION, key))) {
            return;
        }
        CData_APP app(config.getPropertyString(L"name"), absoluteIconPath(config.getPropertyString(L"icon_path")),
                      config.getPropertyString(L"display_name"));
        if (!appendAPP(app, CDataAPP::ORIGIN_CONFIGURED)) {
            return;
        }
        // Counted after the append has succeeded, so the count equals the number of entries at the
        // front of the list.
        ++m_uiConfiguredAPPCount;
    }
}

void CLogicBaseAPPManager::loadLogicData(CSXMLElement* element)
{
    CSXMLElement* data = element != NULL ? element->getSingleChild(L"APPManager") : NULL;
    if (data != NULL) {
        CSXMLElement* home = data->getSingleChild(L"HomeRoot");
        if (home == NULL) {
            return;
        }
        m_objHomeRoot.parseFrom(home);
        CSXMLElement* shortcut = data->getSingleChild(L"ShortcutRoot");
        if (shortcut != NULL) {
            m_objShortcutRoot.parseFrom(shortcut);
            return;
        }
    }
    // The smaller of the two numbers keeps the default within one page: 5 configured applications
    // and 4 slots give 4, 3 applications give 3. As configured entries stand first in the list,
    // the first count entries are all configured ones.
    unsigned int count = m_uiConfiguredAPPCount < m_uiShortcutPageHolderCount ? m_uiConfiguredAPPCount
                                                                              : m_uiShortcutPageHolderCount;
    m_objShortcutRoot.fillHolderByAPP(count, m_aryAPPList);
}

void CLogicBaseAPPManager::saveLogicData(CSXMLElement* element)
{
    // Each child is added only if the one before it exists, so the single test of shortcut below
    // covers the whole chain.
    CSXMLElement* data = element != NULL ? element->addChild(L"APPManager") : NULL;
    CSXMLElement* home = data != NULL ? data->addChild(L"HomeRoot") : NULL;
    CSXMLElement* shortcut = home != NULL ? data->addChild(L"ShortcutRoot") : NULL;
    if (shortcut == NULL) {
        CLog::error2(TAG, L"CLogicBaseAPPManager::saveLogicData: out of memory, the launcher's layout is not saved");
        return;
    }
    m_objHomeRoot.saveTo(home);
    m_objShortcutRoot.saveTo(shortcut);
}

void CLogicBaseAPPManager::outputLogicLogData(CSXMLElement*) {}

unsigned int CLogicBaseAPPManager::launchAPP(CDataAPP* app)
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseAPPManager, launchAPP(app, 0));
}

unsigned int CLogicBaseAPPManager::loadAPPList()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseAPPManager, loadAPPList(0));
}

// A configured entry wins over a reported one of the same name because it stands in front. The
// list keeps ownership: the pointer is dead once that entry is deleted, for instance when a new
// list arrives.
CDataAPP* CLogicBaseAPPManager::findAPP(const String& name) const
{
    for (unsigned int i = 0; i < m_aryAPPList.getCount(); ++i) {
        CDataAPP* app = m_aryAPPList.getItem(i);
        if (app != NULL && app->getName() == name) {
            return app;
        }
    }
    return NULL;
}

// Call after a change of the list and before the event that announces it. Holders refer to
// applications by name, so replaced entries are found again as long as their names remain.
void CLogicBaseAPPManager::matchHolders()
{
    m_objHomeRoot.matchHolderWithAPPList(m_aryAPPList);
    m_objShortcutRoot.matchHolderWithAPPList(m_aryAPPList);
}

bool CLogicBaseAPPManager::appendAPP(const CData_APP& app, unsigned int origin)
{
    CDataAPP* entry = new CDataAPP(app, origin);
    // The list owns the entry once addItem succeeds; until then it must be deleted here, and
    // delete accepts the NULL of a failed allocation.
    if (entry == NULL || !m_aryAPPList.addItem(entry)) {
        delete entry;
        CLog::error2(TAG, L"CLogicBaseAPPManager: out of memory, %ls is left out", app.m_strName.getBuffer());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Answers and signals.

void CLogicBaseAPPManager::onSigServiceAvailable(CData_Sig_serviceAvailable* record)
{
    // A service that goes away leaves the list as it is; when it returns, the list is requested
    // again.
    if (record != NULL && record->m_bAvailable) {
        loadAPPList();
    }
}

void CLogicBaseAPPManager::onRspLaunchAPP(Object* record)
{
    if (record != NULL) {
        dispatchEvent(EVENT_APP_LAUNCHED, record);
    }
}

void CLogicBaseAPPManager::onRspCloseAPP(Object* record)
{
    if (record != NULL) {
        dispatchEvent(EVENT_APP_CLOSED, record);
    }
}

void CLogicBaseAPPManager::onRspLoadAPPList(CData_Rsp_loadAPPList* record)
{
    if (record == NULL) {
        return;
    }
    // Deleting from the end leaves the configured front untouched: with 2 configured and 3
    // reported entries, indices 4, 3 and 2 go.
    while (m_aryAPPList.getCount() > m_uiConfiguredAPPCount) {
        m_aryAPPList.deleteItem(m_aryAPPList.getCount() - 1);
    }
    for (unsigned int i = 0; i < record->m_aryAPP.getCount(); ++i) {
        CData_APP* app = record->m_aryAPP.getItem(i);
        if (app != NULL && !appendAPP(*app, CDataAPP::ORIGIN_SERVICE)) {
            break;
        }
    }
    matchHolders();
    dispatchEvent(EVENT_APP_LIST_LOADED, NULL);
}

// A configured entry that goes takes the configured count with it, so that the next list
// keeps exactly the configured entries in front.
void CLogicBaseAPPManager::onSigAPPUninstalled(CData_Sig_APPUninstalled* record)
{
    if (record == NULL) {
        return;
    }
    for (unsigned int i = 0; i < m_aryAPPList.getCount(); ++i) {
        CDataAPP* app = m_aryAPPList.getItem(i);
        if (app != NULL && app->getName() == record->m_objAPP.m_strName) {
            m_aryAPPList.deleteItem(i);
            // With 2 configured entries, removing index 1 lowers the count to 1, while removing
            // index 2, a reported entry, leaves it at 2.
            if (i < m_uiConfiguredAPPCount) {
                --m_uiConfiguredAPPCount;
            }
            break;
        }
    }
    // Reached even when no entry had the name, so the event does not prove that the list changed.
    matchHolders();
    dispatchEvent(EVENT_APP_UNINSTALLED, NULL);
}

void CLogicBaseAPPManager::onSigAPPInstalled(CData_Sig_APPInstalled* record)
{
    if (record == NULL) {
        return;
    }
    // Appending at the end keeps the configured entries in front, so their count stays valid.
    appendAPP(record->m_objAPP, CDataAPP::ORIGIN_SERVICE);
    matchHolders();
    dispatchEvent(EVENT_APP_INSTALLED, NULL);
}

void CLogicBaseAPPManager::onSigAPPLoadStatus(CData_Sig_APPLoadStatus* record)
{
    if (record == NULL) {
        return;
    }
    // Status and text are copied singly because the progress in the same object is kept by
    // onSigAPPLoadProgress; assigning the whole status would overwrite it.
    m_objLoadStatus.m_uiStatus = record->m_objStatus.m_uiStatus;
    m_objLoadStatus.m_strText = record->m_objStatus.m_strText;
    dispatchEvent(EVENT_APP_LOAD_STATUS, NULL);
}

void CLogicBaseAPPManager::onSigAPPLoadProgress(CData_Sig_APPLoadProgress* record)
{
    if (record == NULL) {
        return;
    }
    m_objLoadStatus.m_uiProgress = record->m_objStatus.m_uiProgress;
    // The event carries no payload; listeners read the value from m_objLoadStatus, which is why it
    // is stored first.
    dispatchEvent(EVENT_APP_LOAD_PROGRESS, NULL);
}

} // namespace Tavrel
