// CLogicBaseSWDL: software updates: the automatic check and download settings, the check for
// packages, the packages the update service announces with their download, and the install.
#pragma once

#include "containers/Array.h"
#include "features/connect/swdl/CAbstSvcBaseSWDL.h"
#include "platform/framework/service/CBaseLogic.h"

// E(X, proxy event id, handler, record type).
#define TAVREL_EVENTS_SWDL(E, X)                                                \
    E(X, 1, onRspGetAutoCheck, CData_Rsp_SWDL_autoAction)                        \
    E(X, 1000, onSigAutoCheck, CData_Rsp_SWDL_autoAction)                        \
    E(X, 3, onRspGetAutoDownload, CData_Rsp_SWDL_autoAction)                     \
    E(X, 1001, onSigAutoDownload, CData_Rsp_SWDL_autoAction)                     \
    E(X, 1002, onSigCheckPackage, CData_Sig_SWDL_checkPackage)                   \
    E(X, 1003, onSigPackageDetected, CData_Sig_SWDL_packageDetected)             \
    E(X, 1004, onSigDownloadStatus, CData_Sig_SWDL_downloadStatus)               \
    E(X, 1005, onSigDownloadProgress, CData_Sig_SWDL_downloadProgress)           \
    E(X, 1006, onSigInstallStatus, CData_Sig_SWDL_installStatus)                 \
    E(X, 1007, onSigInstallProgress, CData_Sig_SWDL_installProgress)

namespace Tavrel {

// One announced package with its download. Events 5 and 7 (on the logic) carry its name.
class CDataSWDLPackage : public Object {
public:
    // Download status 1 ("initial"), progress all zero.
    explicit CDataSWDLPackage(const CData_SWDL_PackageInfo& info);
    virtual ~CDataSWDLPackage() {}

    // Only when offered (status 2): status 4, event 5, then the request.
    void startDownload();
    // Only when offered; the status stays.
    void postponeDownload();
    // Offered: the request, no event. Cancellable (5): status 8, event 5, then the request.
    void cancelDownload();
    // Copy the fields; events 5 and 7.
    void setDownloadStatus(const CData_SWDL_DownloadStatus& status);
    void setDownloadProgress(const CData_SWDL_Progress& progress);

    const String& getName() const { return m_info.m_strName; }
    CData_SWDL_PackageInfo& getPackageInfo() { return m_info; }
    const CData_SWDL_DownloadStatus& getDownloadStatus() const { return m_downloadStatus; }
    const CData_SWDL_Progress& getDownloadProgress() const { return m_downloadProgress; }

    TAVREL_DECLARE_ALLOCATOR("CDataSWDLPackage")

protected:
    CData_SWDL_PackageInfo m_info;
    CData_SWDL_DownloadStatus m_downloadStatus;
    CData_SWDL_Progress m_downloadProgress;
};

// Events: 1 auto check, 2 auto download, 3 check state, 4 a package announced (its name),
// 5 download status and 7 download progress (the package's name), 8 install status, 9 install
// progress. A package is installed only when its kind's conditions hold: a kind-2 package once
// downloaded (7) with no install pending, a kind-1 package when the service waits for it (2).
class CLogicBaseSWDL : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(SWDL)

public:
    CLogicBaseSWDL();
    virtual ~CLogicBaseSWDL();

    // Asks for both settings, then listens on the proxy.
    virtual bool initialize() override;
    virtual void unInitialize() override;
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    // Sent as they are; the stored settings change when the service reports them.
    void setAutoCheck(ESWDLAutoAction action, unsigned int value);
    void setAutoDownload(ESWDLAutoAction action, unsigned int value);
    void syncAutoActionStatus();
    // Sent once until the service reports a state other than 2 (checking).
    void checkPackage();
    bool havePackageAvailable() const { return m_aryPackage.getCount() > 0; }
    unsigned int getPackageCount() const { return m_aryPackage.getCount(); }
    CDataSWDLPackage* getPackageByIndex(unsigned int index) const { return m_aryPackage.getItem(index); }
    CDataSWDLPackage* getPackageByName(const String& name) const;
    void startInstall(const String& name);
    void postponeInstall(const String& name);
    void declineInstall(const String& name);
    void checkInstallStatus();
    // Only when cancellable (5): status 8, event 8, then the request.
    void cancelInstall();

    const CData_SWDL_AutoCheck& getAutoCheck() const { return m_autoCheck; }
    const CData_SWDL_AutoDownload& getAutoDownload() const { return m_autoDownload; }
    const CData_SWDL_CheckPackage& getCheckPackage() const { return m_checkPackage; }
    const CData_SWDL_InstallStatus& getInstallStatus() const { return m_installStatus; }
    const CData_SWDL_Progress& getInstallProgress() const { return m_installProgress; }

    void updateAutoCheck(ESWDLAutoAction action, unsigned int value);
    void updateAutoDownload(ESWDLAutoAction action, unsigned int value);
    void updateCheckPackage(const CData_SWDL_CheckPackage& check);
    void updatePackageInfo(const CData_SWDL_PackageInfo& info);
    void updateDownloadStatus(const String& name, const CData_SWDL_DownloadStatus& status);
    void updateDownloadProgress(const String& name, const CData_SWDL_Progress& progress);
    void updateInstallStatus(const CData_SWDL_InstallStatus& status);
    void updateInstallProgress(const CData_SWDL_Progress& progress);

protected:
    // The package of that name when its kind's install conditions hold, else NULL.
    CDataSWDLPackage* installable(const String& name) const;

    CData_SWDL_AutoCheck m_autoCheck;
    CData_SWDL_AutoDownload m_autoDownload;
    CData_SWDL_CheckPackage m_checkPackage;
    Array<CDataSWDLPackage> m_aryPackage;
    CData_SWDL_InstallStatus m_installStatus;
    CData_SWDL_Progress m_installProgress;
};

} // namespace Tavrel
