// The software download feature's records: the settings, check, package, download and install
// records and the answers the logic reads. The numbers and texts are the update service's.
#pragma once

#include "features/framework/FeaturePattern.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

// Holds the data exchanged between the update service and the logic. The plain records are what
// the logic and its packages store, while the response and signal classes wrap such values as
// event payloads. The logic's handlers unwrap a payload and copy it into the stored record, often
// after comparing the two to avoid needless events. Numbers start at zero here, and the logic
// replaces some of the starting states with its own.
enum ESWDLAutoAction : int { SWDL_AUTO_ACTION_NONE = 0 };

// The stored setting only; the argument record for the request is CData_Inv_SWDL_setAutoCheck.
class CData_SWDL_AutoCheck : public Object {
public:
    CData_SWDL_AutoCheck() : m_eAction(SWDL_AUTO_ACTION_NONE), m_uiValue(0) {}
    virtual ~CData_SWDL_AutoCheck() {}
    ESWDLAutoAction m_eAction;
    unsigned int m_uiValue;
};

// Also the argument record of setAutoDownload.
class CData_SWDL_AutoDownload : public Object {
public:
    CData_SWDL_AutoDownload() : m_eAction(SWDL_AUTO_ACTION_NONE), m_uiValue(0) {}
    virtual ~CData_SWDL_AutoDownload() {}
    ESWDLAutoAction m_eAction;
    unsigned int m_uiValue;
    // The fields stand in the order of setAutoDownload's arguments, action then value; keep the
    // two in step.
    TAVREL_INV_FIELDS(m_eAction, m_uiValue)
    TAVREL_DECLARE_ALLOCATOR("CData_SWDL_AutoDownload")
};

class CData_Inv_SWDL_setAutoCheck : public Object {
public:
    CData_Inv_SWDL_setAutoCheck() : m_eAction(SWDL_AUTO_ACTION_NONE), m_uiValue(0) {}
    virtual ~CData_Inv_SWDL_setAutoCheck() {}
    ESWDLAutoAction m_eAction;
    unsigned int m_uiValue;
    TAVREL_INV_FIELDS(m_eAction, m_uiValue)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_SWDL_setAutoCheck")
};

// The logic compares and copies these fields one by one, so a new field must be added in
// updateCheckPackage as well.
class CData_SWDL_CheckPackage : public Object {
public:
    CData_SWDL_CheckPackage() : m_iState(0), m_iCode(0) {}
    virtual ~CData_SWDL_CheckPackage() {}
    int m_iState;
    int m_iCode;
    String m_strText;
};

// Kinds 1 and 2 are acted on; the further fields are passed on unchanged.
class CData_SWDL_PackageInfo : public Object {
public:
    // Kind 0 matches neither installable kind, so a record that was not filled in cannot start an
    // install.
    CData_SWDL_PackageInfo() : m_iKind(0), m_iValue(0) {}
    CData_SWDL_PackageInfo(const CData_SWDL_PackageInfo& other) = default;
    CData_SWDL_PackageInfo& operator=(const CData_SWDL_PackageInfo& other) = default;
    virtual ~CData_SWDL_PackageInfo() {}
    int m_iKind;
    // The key by which the logic finds a package; requests and download reports use it too.
    String m_strName;
    String m_strText1;
    String m_strText2;
    // Besides the kind, the one field refreshed when a known package is announced again; the texts
    // stay as first announced.
    int m_iValue;
    String m_strText3;
    String m_strText4;
    String m_strText5;
};

// Copied field by field in setDownloadStatus, so a new field needs a line there.
class CData_SWDL_DownloadStatus : public Object {
public:
    CData_SWDL_DownloadStatus() : m_iStatus(0), m_iCode(0) {}
    virtual ~CData_SWDL_DownloadStatus() {}
    int m_iStatus;
    int m_iCode;
    String m_strText;
};

class CData_SWDL_Progress : public Object {
public:
    CData_SWDL_Progress() : m_ucFlag(0), m_iValue1(0), m_iValue2(0), m_iValue3(0), m_iValue4(0), m_iValue5(0), m_iValue6(0) {}
    // Progress is stored by whole assignment, so a new field is carried along without a change in
    // the logic.
    CData_SWDL_Progress(const CData_SWDL_Progress& other) = default;
    CData_SWDL_Progress& operator=(const CData_SWDL_Progress& other) = default;
    virtual ~CData_SWDL_Progress() {}
    unsigned char m_ucFlag;
    int m_iValue1;
    int m_iValue2;
    int m_iValue3;
    String m_strText;
    int m_iValue4;
    int m_iValue5;
    int m_iValue6;
};

// Here too the logic compares and copies each field by hand, in updateInstallStatus.
class CData_SWDL_InstallStatus : public Object {
public:
    CData_SWDL_InstallStatus() : m_iStatus(0), m_iCode(0) {}
    virtual ~CData_SWDL_InstallStatus() {}
    // The package the install concerns; while it is not empty, no kind-2 package can start.
    String m_strName;
    int m_iStatus;
    int m_iCode;
    String m_strText;
};

// Responses 1 and 3, signals 1000 and 1001.
class CData_Rsp_SWDL_autoAction : public CBaseData {
public:
    CData_Rsp_SWDL_autoAction() : m_eAction(SWDL_AUTO_ACTION_NONE), m_uiValue(0) {}
    ESWDLAutoAction m_eAction;
    unsigned int m_uiValue;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_SWDL_autoAction")
};

class CData_Sig_SWDL_checkPackage : public CBaseData {
public:
    CData_SWDL_CheckPackage m_check;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_SWDL_checkPackage")
};

class CData_Sig_SWDL_packageDetected : public CBaseData {
public:
    CData_SWDL_PackageInfo m_info;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_SWDL_packageDetected")
};

class CData_Sig_SWDL_downloadStatus : public CBaseData {
public:
    String m_strName;
    CData_SWDL_DownloadStatus m_status;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_SWDL_downloadStatus")
};

class CData_Sig_SWDL_downloadProgress : public CBaseData {
public:
    // Selects the package whose progress this is; an unknown name is ignored.
    String m_strName;
    CData_SWDL_Progress m_progress;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_SWDL_downloadProgress")
};

class CData_Sig_SWDL_installStatus : public CBaseData {
public:
    CData_SWDL_InstallStatus m_status;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_SWDL_installStatus")
};

class CData_Sig_SWDL_installProgress : public CBaseData {
public:
    // No name is sent, since progress belongs to the single install.
    CData_SWDL_Progress m_progress;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_SWDL_installProgress")
};

} // namespace Tavrel
