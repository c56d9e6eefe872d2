// CLogicBaseAPPManager: the app manager's logic: the applications configured in its INI section
// followed by those the app service reports, the launcher's two holder trees (home and shortcut
// pages) kept in step with every change of that list and stored in the logic's data, the page
// sizes, and the last load status the service signalled.
#pragma once

#include "features/control/appmanager/CAbstSvcBaseAPPManager.h"
#include "features/control/appmanager/CDataAPPHolder.h"
#include "features/framework/CData_Sig_serviceAvailable.h"
#include "platform/framework/service/CBaseLogic.h"

// E(X, proxy event id, handler, record type), in routing order.
#define TAVREL_EVENTS_APPManager(E, X)                                                          \
    E(X, ::Tavrel::EVENT_ID_SERVICE_AVAILABLE, onSigServiceAvailable, CData_Sig_serviceAvailable) \
    E(X, 0, onRspLaunchAPP, Object)                                                            \
    E(X, 1, onRspLoadAPPList, CData_Rsp_loadAPPList)                                           \
    E(X, 2, onRspCloseAPP, Object)                                                             \
    E(X, 1000, onSigAPPUninstalled, CData_Sig_APPUninstalled)                                  \
    E(X, 1001, onSigAPPInstalled, CData_Sig_APPInstalled)                                      \
    E(X, 1002, onSigAPPLoadStatus, CData_Sig_APPLoadStatus)                                    \
    E(X, 1003, onSigAPPLoadProgress, CData_Sig_APPLoadProgress)

namespace Tavrel {

// Framework thread only. Calls the service through CAbstSvcBaseAPPManager::getService() with
// caller id 0.
//
// Events it raises (payloads live only during the dispatch):
//   0 an application was uninstalled   none
//   1 an application was installed     none
//   2 the application list arrived     none
//   3 launchAPP answered               the response record
//   4 load status                      none
//   5 load progress                    none
//   6 closeAPP answered                the response record
class CLogicBaseAPPManager : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(APPManager)

public:
    enum {
        EVENT_APP_UNINSTALLED = 0,
        EVENT_APP_INSTALLED = 1,
        EVENT_APP_LIST_LOADED = 2,
        EVENT_APP_LAUNCHED = 3,
        EVENT_APP_LOAD_STATUS = 4,
        EVENT_APP_LOAD_PROGRESS = 5,
        EVENT_APP_CLOSED = 6
    };

    CLogicBaseAPPManager();
    virtual ~CLogicBaseAPPManager();

    // The base initialisation; when it succeeds the logic listens on the proxy and, if the
    // service is available, asks for the list.
    virtual bool initialize() override;
    virtual void unInitialize() override;
    // Section "APP_MANAGER": the three page sizes, "empty_icon_path", and "app_1", "app_2", ...
    // up to the first missing or unreadable one ({name=, display_name=, icon_path=}). Icon
    // paths are made absolute from the application folder.
    virtual void loadLogicConfig(CINIParser* parser) override;
    // "APPManager" with "HomeRoot" and "ShortcutRoot"; without "APPManager" or "ShortcutRoot"
    // the shortcut root gets the configured applications as its default page.
    virtual void loadLogicData(CSXMLElement* element) override;
    // A new "APPManager" child on every call, holding both trees.
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    // The service's methods with caller id 0; the request id (0: nothing sent). The service
    // gets a copy of app.
    unsigned int launchAPP(CDataAPP* app);
    unsigned int loadAPPList();
    // The first entry of the list with that name, NULL when none.
    CDataAPP* findAPP(const String& name) const;

    Array<CDataAPP> m_aryAPPList;          // owning: the configured applications, then the reported ones
    CDataAPPHolder m_objHomeRoot;          // type 0
    CDataAPPHolder m_objShortcutRoot;      // type 1
    unsigned int m_uiHomePageHolderCount;
    unsigned int m_uiShortcutPageHolderCount;
    unsigned int m_uiFolderPageHolderCount;
    unsigned int m_uiConfiguredAPPCount;   // entries at the front of m_aryAPPList with origin 0
    String m_strEmptyIconPath;             // absolute
    CData_APPLoadStatus m_objLoadStatus;

protected:
    // Both trees follow the list.
    void matchHolders();
    // A new entry at the end of the list; false when memory ran out (nothing added).
    bool appendAPP(const CData_APP& app, unsigned int origin);
};

} // namespace Tavrel
