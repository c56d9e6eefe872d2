// The simulated application manager.
#include "simulation/appmanager/CImpSvcAPPManager.h"

#include "features/control/appmanager/CAbstSvcBaseAPPManager.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/io/CPath.h"

namespace Tavrel {

// Answers loadAPPList with a freshly built list of sample applications, sent through the proxy as
// response 1. Launching and closing only hand callerId back, and nothing is stored between calls.
TAVREL_IMPSVC_DEFINE(APPManager)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(APPManager)

CImpSvcAPPManager::CImpSvcAPPManager() : m_bAvailable(false) {}

CImpSvcAPPManager::~CImpSvcAPPManager() {}

unsigned int CImpSvcAPPManager::launchAPP(CDataAPP*, unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcAPPManager::closeAPP(CDataAPP*, unsigned int callerId)
{
    return callerId;
}

// The record goes to the framework, which frees it (and the entries) after dispatch.
unsigned int CImpSvcAPPManager::loadAPPList(unsigned int callerId)
{
    CAbstSvcBaseAPPManager* proxy = CAbstSvcBaseAPPManager::getInstance();
    CData_Rsp_loadAPPList* record = new CData_Rsp_loadAPPList();
    // Either part may be missing; deleting a NULL record is harmless.
    if (proxy == NULL || record == NULL) {
        delete record;
        return callerId;
    }
    String folder = CPath::getApplicationFolder();
    for (unsigned int i = 0; i < SAMPLE_APP_COUNT; ++i) {
        CData_APP* app = new CData_APP();
        // The entry joins the list before it is filled, so a failed one can be deleted here
        // without leaving a trace in the record.
        if (app == NULL || !record->m_aryAPP.addItem(app)) {
            delete app;
            CLog::error2(L"HMIApp", L"CImpSvcAPPManager::loadAPPList: out of memory, %u applications listed", i);
            // The entries gathered so far are still sent.
            break;
        }
        // Index 7 gives the name APP7 and the icon icon/app7.png.
        app->m_strName = String::format(L"APP%u", i);
        app->m_strDisplayName = app->m_strName;
        app->m_strIconPath = CPath::generateAbsolutePath(folder, String::format(L"icon/app%u.png", i));
    }
    proxy->dispatchMethodResponse(1, record);
    return callerId;
}

} // namespace Tavrel
