// The software download feature's logic and its packages.
#include "features/connect/swdl/CLogicBaseSWDL.h"

namespace Tavrel {

// Keeps a local picture of software updates in step with the update service. Requests go out
// through the proxy; reports come back as records, which the handlers check for null and pass to
// the update methods, and these store the values and raise numbered events. Packages sit in an
// array and are found by name, each holding its own download state and raising its events through
// the logic's instance. The install state is one record shared by all packages, so a single
// install is tracked at a time. Several requests are let through only in certain stored states,
// and some change that state before the service answers.
TAVREL_DEFINE_LOGIC_NAME(SWDL)
TAVREL_LOGIC_DEFINE(SWDL)

namespace {

// Packages keep no pointer to the logic, so they reach it through its instance, and with no
// instance the event is dropped. The payload is the sender's own object, here the package's name
// member, not a copy.
void raise(unsigned int id, Object* payload)
{
    CLogicBaseSWDL* logic = CLogicBaseSWDL::getInstance();
    if (logic != NULL) {
        logic->dispatchEvent(id, payload);
    }
}

} // namespace

CDataSWDLPackage::CDataSWDLPackage(const CData_SWDL_PackageInfo& info)
    : Object(), m_info(info), m_downloadStatus(), m_downloadProgress()
{
    // Status 1 is neither 2 nor 5, so start, postpone and cancel all do nothing until the service
    // reports another status.
    m_downloadStatus.m_iStatus = 1;
}

void CDataSWDLPackage::startDownload()
{
    if (m_downloadStatus.m_iStatus != 2) {
        return;
    }
    // Moving to 4 before the request means a second call fails the check above, so one offer gives
    // one start request.
    m_downloadStatus.m_iStatus = 4;
    raise(5, &m_info.m_strName);
    TAVREL_CALL_SERVICE(CAbstSvcBaseSWDL, startDownload(m_info.m_strName, 0));
}

void CDataSWDLPackage::postponeDownload()
{
    if (m_downloadStatus.m_iStatus == 2) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseSWDL, postponeDownload(m_info.m_strName, 0));
    }
}

void CDataSWDLPackage::cancelDownload()
{
    // While offered (2), the request goes out and the status waits for the service's report, so a
    // repeated call sends again. From 5 the status moves to 8 first; a second call then finds
    // neither 2 nor 5 and sends nothing.
    if (m_downloadStatus.m_iStatus == 2) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseSWDL, cancelDownload(m_info.m_strName, 0));
    } else if (m_downloadStatus.m_iStatus == 5) {
        m_downloadStatus.m_iStatus = 8;
        raise(5, &m_info.m_strName);
        TAVREL_CALL_SERVICE(CAbstSvcBaseSWDL, cancelDownload(m_info.m_strName, 0));
    }
}

void CDataSWDLPackage::setDownloadStatus(const CData_SWDL_DownloadStatus& status)
{
    // Nothing is compared here, so a repeated report raises event 5 again, unlike the install
    // status.
    m_downloadStatus.m_iStatus = status.m_iStatus;
    m_downloadStatus.m_iCode = status.m_iCode;
    m_downloadStatus.m_strText = status.m_strText;
    raise(5, &m_info.m_strName);
}

void CDataSWDLPackage::setDownloadProgress(const CData_SWDL_Progress& progress)
{
    m_downloadProgress = progress;
    raise(7, &m_info.m_strName);
}

CLogicBaseSWDL::CLogicBaseSWDL()
    : CBaseLogic(), m_autoCheck(), m_autoDownload(), m_checkPackage(), m_aryPackage(), m_installStatus(),
      m_installProgress()
{
    // The record's own default is 0. Any state other than 2 lets the first checkPackage through.
    m_checkPackage.m_iState = 1;
    // With status 1, cancelInstall and the install of a kind-1 package are refused until the
    // service reports otherwise.
    m_installStatus.m_iStatus = 1;
    s_pInstance = this;
}

CLogicBaseSWDL::~CLogicBaseSWDL()
{
    s_pInstance = NULL;
}

// The answers come through the queue, so listening after the requests loses none.
bool CLogicBaseSWDL::initialize()
{
    // If the base fails, no request is sent and no listener is added.
    if (!CBaseLogic::initialize()) {
        return false;
    }
    syncAutoActionStatus();
    Pattern::addListener(CAbstSvcBaseSWDL::getInstance(), this);
    return true;
}

void CLogicBaseSWDL::unInitialize()
{
    Pattern::stopListening(this, CAbstSvcBaseSWDL::getInstance());
}

void CLogicBaseSWDL::loadLogicConfig(CINIParser*) {}
void CLogicBaseSWDL::loadLogicData(CSXMLElement*) {}
void CLogicBaseSWDL::saveLogicData(CSXMLElement*) {}
void CLogicBaseSWDL::outputLogicLogData(CSXMLElement*) {}

void CLogicBaseSWDL::setAutoCheck(ESWDLAutoAction action, unsigned int value)
{
    // The stored setting is left alone, so a getter still returns the old value until the service
    // reports the new one. The last argument, 0, is the caller id.
    TAVREL_CALL_SERVICE(CAbstSvcBaseSWDL, setAutoCheck(action, value, 0));
}

void CLogicBaseSWDL::setAutoDownload(ESWDLAutoAction action, unsigned int value)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseSWDL, setAutoDownload(action, value, 0));
}

void CLogicBaseSWDL::syncAutoActionStatus()
{
    // The answers arrive as events 1 and 3 and end in updateAutoCheck and updateAutoDownload.
    TAVREL_CALL_SERVICE(CAbstSvcBaseSWDL, getAutoCheck(0));
    TAVREL_CALL_SERVICE(CAbstSvcBaseSWDL, getAutoDownload(0));
}

void CLogicBaseSWDL::checkPackage()
{
    if (m_checkPackage.m_iState == 2) {
        return;
    }
    // The state changes and event 3 goes out before the request, so listeners see the check begin
    // at once. Of two quick calls, the second finds state 2 and returns; the next request can go
    // only after a report stores another state.
    m_checkPackage.m_iState = 2;
    dispatchEvent(3, NULL);
    TAVREL_CALL_SERVICE(CAbstSvcBaseSWDL, checkPackage(0));
}

CDataSWDLPackage* CLogicBaseSWDL::getPackageByName(const String& name) const
{
    // A linear search for an exact match. It returns the stored package itself, not a copy, and
    // updatePackageInfo relies on it to keep one entry per name.
    for (unsigned int i = 0; i < m_aryPackage.getCount(); ++i) {
        if (m_aryPackage.getItem(i)->getName() == name) {
            return m_aryPackage.getItem(i);
        }
    }
    return NULL;
}

CDataSWDLPackage* CLogicBaseSWDL::installable(const String& name) const
{
    CDataSWDLPackage* package = getPackageByName(name);
    if (package == NULL) {
        return NULL;
    }
    // The kind decides which record is asked: kind 2 looks at the package's own download status,
    // kind 1 at the shared install record. Any other kind, including the default 0, cannot be
    // installed.
    switch (package->getPackageInfo().m_iKind) {
    case 2:
        // A package at status 7 is still refused while the install record holds a name, even its
        // own.
        return package->getDownloadStatus().m_iStatus == 7 && m_installStatus.m_strName.isEmpty() ? package : NULL;
    case 1:
        return name == m_installStatus.m_strName && m_installStatus.m_iStatus == 2 ? package : NULL;
    default:
        return NULL;
    }
}

void CLogicBaseSWDL::startInstall(const String& name)
{
    CDataSWDLPackage* package = installable(name);
    if (package == NULL) {
        return;
    }
    // A kind-2 package takes the install slot by writing its name, which makes installable refuse
    // further kind-2 packages. For kind 1 the name is already there, as installable has just
    // compared it.
    if (package->getPackageInfo().m_iKind == 2) {
        m_installStatus.m_strName = name;
    }
    // Status 4 also makes a repeated call fail for kind 1, which needs status 2.
    m_installStatus.m_iStatus = 4;
    dispatchEvent(8, NULL);
    TAVREL_CALL_SERVICE(CAbstSvcBaseSWDL, startInstall(name, 0));
}

void CLogicBaseSWDL::postponeInstall(const String& name)
{
    // The install record stays as it is; only a report from the service changes it.
    if (installable(name) != NULL) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseSWDL, postponeInstall(name, 0));
    }
}

void CLogicBaseSWDL::declineInstall(const String& name)
{
    if (installable(name) != NULL) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseSWDL, declineInstall(name, 0));
    }
}

void CLogicBaseSWDL::checkInstallStatus()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseSWDL, checkInstallStatus(0));
}

void CLogicBaseSWDL::cancelInstall()
{
    if (m_installStatus.m_iStatus != 5) {
        return;
    }
    // Status 8 fails the check above, so a second call sends nothing. No name is needed because
    // there is only one install record.
    m_installStatus.m_iStatus = 8;
    dispatchEvent(8, NULL);
    TAVREL_CALL_SERVICE(CAbstSvcBaseSWDL, cancelInstall(0));
}

void CLogicBaseSWDL::updateAutoCheck(ESWDLAutoAction action, unsigned int value)
{
    // The response and the signal both end here, so equal values raise one event at most. If the
    // first answer is action 0 with value 0, it matches the defaults and raises none.
    if (m_autoCheck.m_eAction != action || m_autoCheck.m_uiValue != value) {
        m_autoCheck.m_eAction = action;
        m_autoCheck.m_uiValue = value;
        dispatchEvent(1, NULL);
    }
}

void CLogicBaseSWDL::updateAutoDownload(ESWDLAutoAction action, unsigned int value)
{
    if (m_autoDownload.m_eAction != action || m_autoDownload.m_uiValue != value) {
        m_autoDownload.m_eAction = action;
        m_autoDownload.m_uiValue = value;
        dispatchEvent(2, NULL);
    }
}

void CLogicBaseSWDL::updateCheckPackage(const CData_SWDL_CheckPackage& check)
{
    // After checkPackage has stored state 2, a report of 2 with the same code and text raises no
    // second event 3.
    if (m_checkPackage.m_iState != check.m_iState || m_checkPackage.m_iCode != check.m_iCode ||
        m_checkPackage.m_strText != check.m_strText) {
        m_checkPackage.m_iState = check.m_iState;
        m_checkPackage.m_iCode = check.m_iCode;
        m_checkPackage.m_strText = check.m_strText;
        dispatchEvent(3, NULL);
    }
}

// A known package takes only the announced kind and value; a new one is appended.
void CLogicBaseSWDL::updatePackageInfo(const CData_SWDL_PackageInfo& info)
{
    CDataSWDLPackage* package = getPackageByName(info.m_strName);
    if (package != NULL) {
        package->getPackageInfo().m_iKind = info.m_iKind;
        package->getPackageInfo().m_iValue = info.m_iValue;
    } else {
        package = new CDataSWDLPackage(info);
        // If the array does not take the package, nothing else points to it, so it is deleted
        // here.
        if (package != NULL && !m_aryPackage.addItem(package)) {
            delete package;
        }
    }
    // dispatchEvent takes a non-const object while info is const, hence the copy. It ends with
    // this method, so a listener must not keep the pointer.
    String name = info.m_strName;
    dispatchEvent(4, &name);
}

void CLogicBaseSWDL::updateDownloadStatus(const String& name, const CData_SWDL_DownloadStatus& status)
{
    // A report for a name that was not announced before is dropped without an event.
    CDataSWDLPackage* package = getPackageByName(name);
    if (package != NULL) {
        package->setDownloadStatus(status);
    }
}

void CLogicBaseSWDL::updateDownloadProgress(const String& name, const CData_SWDL_Progress& progress)
{
    CDataSWDLPackage* package = getPackageByName(name);
    if (package != NULL) {
        package->setDownloadProgress(progress);
    }
}

void CLogicBaseSWDL::updateInstallStatus(const CData_SWDL_InstallStatus& status)
{
    if (m_installStatus.m_strName != status.m_strName || m_installStatus.m_iStatus != status.m_iStatus ||
        m_installStatus.m_iCode != status.m_iCode || m_installStatus.m_strText != status.m_strText) {
        // The reported name replaces the stored one, so an empty name frees the slot for the next
        // kind-2 package.
        m_installStatus.m_strName = status.m_strName;
        m_installStatus.m_iStatus = status.m_iStatus;
        m_installStatus.m_iCode = status.m_iCode;
        m_installStatus.m_strText = status.m_strText;
        dispatchEvent(8, NULL);
    }
}

void CLogicBaseSWDL::updateInstallProgress(const CData_SWDL_Progress& progress)
{
    // Progress is not compared, so each report raises event 9, even with unchanged values.
    m_installProgress = progress;
    dispatchEvent(9, NULL);
}

void CLogicBaseSWDL::onRspGetAutoCheck(CData_Rsp_SWDL_autoAction* record)
{
    if (record != NULL) {
        updateAutoCheck(record->m_eAction, record->m_uiValue);
    }
}

void CLogicBaseSWDL::onSigAutoCheck(CData_Rsp_SWDL_autoAction* record)
{
    // The signal carries the same record type as the response, so one path handles both.
    onRspGetAutoCheck(record);
}

void CLogicBaseSWDL::onRspGetAutoDownload(CData_Rsp_SWDL_autoAction* record)
{
    if (record != NULL) {
        updateAutoDownload(record->m_eAction, record->m_uiValue);
    }
}

void CLogicBaseSWDL::onSigAutoDownload(CData_Rsp_SWDL_autoAction* record)
{
    onRspGetAutoDownload(record);
}

void CLogicBaseSWDL::onSigCheckPackage(CData_Sig_SWDL_checkPackage* record)
{
    if (record != NULL) {
        updateCheckPackage(record->m_check);
    }
}

void CLogicBaseSWDL::onSigPackageDetected(CData_Sig_SWDL_packageDetected* record)
{
    if (record != NULL) {
        updatePackageInfo(record->m_info);
    }
}

void CLogicBaseSWDL::onSigDownloadStatus(CData_Sig_SWDL_downloadStatus* record)
{
    // The name travels beside the status because it selects the package; the install signal has
    // its name inside the status record.
    if (record != NULL) {
        updateDownloadStatus(record->m_strName, record->m_status);
    }
}

void CLogicBaseSWDL::onSigDownloadProgress(CData_Sig_SWDL_downloadProgress* record)
{
    if (record != NULL) {
        updateDownloadProgress(record->m_strName, record->m_progress);
    }
}

void CLogicBaseSWDL::onSigInstallStatus(CData_Sig_SWDL_installStatus* record)
{
    if (record != NULL) {
        updateInstallStatus(record->m_status);
    }
}

void CLogicBaseSWDL::onSigInstallProgress(CData_Sig_SWDL_installProgress* record)
{
    if (record != NULL) {
        updateInstallProgress(record->m_progress);
    }
}

} // namespace Tavrel
