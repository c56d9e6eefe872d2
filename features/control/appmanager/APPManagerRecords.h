// The app manager's records: one application as the app service describes it, the logic's
// application entry, the load status, and the answer records its service builds (the simulated
// one in the plug-in) and its logic reads.
#pragma once

#include "containers/Array.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

// One application; m_strName is the key by which holders refer to it.
class CData_APP : public Object {
public:
    CData_APP() : m_strName(), m_strIconPath(), m_strDisplayName() {}
    CData_APP(const String& name, const String& iconPath, const String& displayName)
        : m_strName(name), m_strIconPath(iconPath), m_strDisplayName(displayName)
    {
    }
    virtual ~CData_APP() {}

    String m_strName;
    String m_strIconPath;
    String m_strDisplayName;

    TAVREL_DECLARE_ALLOCATOR("CData_APP")
};

// The logic's application entry: the application and where it comes from.
class CDataAPP : public Object {
public:
    enum { ORIGIN_CONFIGURED = 0, ORIGIN_SERVICE = 1 };

    CDataAPP() : m_objAPP(), m_uiOrigin(ORIGIN_CONFIGURED) {}
    CDataAPP(const CData_APP& app, unsigned int origin) : m_objAPP(app), m_uiOrigin(origin) {}
    virtual ~CDataAPP() {}

    const String& getName() const { return m_objAPP.m_strName; }
    const String& getIconPath() const { return m_objAPP.m_strIconPath; }
    const String& getDisplayName() const { return m_objAPP.m_strDisplayName; }

    CData_APP m_objAPP;
    unsigned int m_uiOrigin; // 0 configured in the INI file, 1 reported by the app service

    TAVREL_DECLARE_ALLOCATOR("CDataAPP")
};

// The progress of an application being loaded, as the service reports it.
class CData_APPLoadStatus : public Object {
public:
    CData_APPLoadStatus() : m_uiStatus(0), m_uiProgress(0), m_strText() {}
    virtual ~CData_APPLoadStatus() {}

    unsigned int m_uiStatus;
    unsigned int m_uiProgress;
    String m_strText;

    TAVREL_DECLARE_ALLOCATOR("CData_APPLoadStatus")
};

// ---------------------------------------------------------------------------------------------
// Answers. Each starts with the CBaseData header (request id, error word).

// Response 1 (loadAPPList): the installed applications; deleting the record deletes them.
class CData_Rsp_loadAPPList : public CBaseData {
public:
    CData_Rsp_loadAPPList() : m_aryAPP(true) {}
    virtual ~CData_Rsp_loadAPPList() {}

    Array<CData_APP> m_aryAPP; // owning

    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_loadAPPList")
};

// Signal 1000: an application was uninstalled.
class CData_Sig_APPUninstalled : public CBaseData {
public:
    CData_Sig_APPUninstalled() : m_objAPP() {}
    explicit CData_Sig_APPUninstalled(const CData_APP& app) : m_objAPP(app) {}
    virtual ~CData_Sig_APPUninstalled() {}

    CData_APP m_objAPP;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_APPUninstalled")
};

// Signal 1001: an application was installed.
class CData_Sig_APPInstalled : public CBaseData {
public:
    CData_Sig_APPInstalled() : m_objAPP() {}
    explicit CData_Sig_APPInstalled(const CData_APP& app) : m_objAPP(app) {}
    virtual ~CData_Sig_APPInstalled() {}

    CData_APP m_objAPP;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_APPInstalled")
};

// Signal 1002: the load status (status and text are read).
class CData_Sig_APPLoadStatus : public CBaseData {
public:
    CData_Sig_APPLoadStatus() : m_objStatus() {}
    virtual ~CData_Sig_APPLoadStatus() {}

    CData_APPLoadStatus m_objStatus;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_APPLoadStatus")
};

// Signal 1003: the load progress (the progress is read).
class CData_Sig_APPLoadProgress : public CBaseData {
public:
    CData_Sig_APPLoadProgress() : m_objStatus() {}
    virtual ~CData_Sig_APPLoadProgress() {}

    CData_APPLoadStatus m_objStatus;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_APPLoadProgress")
};

} // namespace Tavrel
