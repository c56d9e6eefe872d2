// The records of the settings services (cluster, system, vehicle, engineering mode): the
// argument records their proxies build, the answers their settings controllers read, and the
// five-method table the three plain settings services share.
#pragma once

#include "containers/Map.h"
#include "containers/Map2.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

typedef Map2<String, String, tagStringCompare> MapSettingValue;
// Group key -> child map; owns its child maps (each allocated under "Map2").
typedef Map<String, MapSettingValue, tagStringCompare> MapSettingGroup;

// ---------------------------------------------------------------------------------------------
// Arguments.

// setSetting: key, value.
class CData_Inv_setSetting : public Object {
public:
    CData_Inv_setSetting() : m_strKey(), m_strValue() {}
    virtual ~CData_Inv_setSetting() {}

    String m_strKey;
    String m_strValue;

    TAVREL_INV_FIELDS(m_strKey, m_strValue)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_setSetting")
};

// getChildSetting: key, child key.
class CData_Inv_getChildSetting : public Object {
public:
    CData_Inv_getChildSetting() : m_strKey(), m_strChildKey() {}
    virtual ~CData_Inv_getChildSetting() {}

    String m_strKey;
    String m_strChildKey;

    TAVREL_INV_FIELDS(m_strKey, m_strChildKey)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_getChildSetting")
};

// setChildSetting: key, child key, value.
class CData_Inv_setChildSetting : public Object {
public:
    CData_Inv_setChildSetting() : m_strKey(), m_strChildKey(), m_strValue() {}
    virtual ~CData_Inv_setChildSetting() {}

    String m_strKey;
    String m_strChildKey;
    String m_strValue;

    TAVREL_INV_FIELDS(m_strKey, m_strChildKey, m_strValue)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_setChildSetting")
};

// ---------------------------------------------------------------------------------------------
// Answers. Each starts with the CBaseData header (request id, error word).

// Answer to getSetting: key, value as text.
class CData_Rsp_getSetting : public CBaseData {
public:
    CData_Rsp_getSetting() : m_strKey(), m_strValue() {}
    CData_Rsp_getSetting(const String& key, const String& value) : m_strKey(key), m_strValue(value) {}
    virtual ~CData_Rsp_getSetting() {}

    String m_strKey;
    String m_strValue;

    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getSetting")
};

// Answer to getChildSetting: key, child key, value as text.
class CData_Rsp_getChildSetting : public CBaseData {
public:
    CData_Rsp_getChildSetting() : m_strKey(), m_strChildKey(), m_strValue() {}
    CData_Rsp_getChildSetting(const String& key, const String& childKey, const String& value)
        : m_strKey(key), m_strChildKey(childKey), m_strValue(value)
    {
    }
    virtual ~CData_Rsp_getChildSetting() {}

    String m_strKey;
    String m_strChildKey;
    String m_strValue;

    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getChildSetting")
};

// Answer to loadAllSetting: every plain and every grouped setting.
class CData_Rsp_loadAllSetting : public CBaseData {
public:
    CData_Rsp_loadAllSetting() : m_mapSetting(), m_mapChildSetting(true) {}
    virtual ~CData_Rsp_loadAllSetting() {}

    MapSettingValue m_mapSetting;
    MapSettingGroup m_mapChildSetting; // owning

    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_loadAllSetting")

private:
    CData_Rsp_loadAllSetting(const CData_Rsp_loadAllSetting&);
    CData_Rsp_loadAllSetting& operator=(const CData_Rsp_loadAllSetting&);
};

// A setting changed: group key (empty for a plain setting), key, value as text.
class CData_Sig_settingChange : public CBaseData {
public:
    CData_Sig_settingChange() : m_strGroupKey(), m_strKey(), m_strValue() {}
    CData_Sig_settingChange(const String& group, const String& key, const String& value)
        : m_strGroupKey(group), m_strKey(key), m_strValue(value)
    {
    }
    virtual ~CData_Sig_settingChange() {}

    String m_strGroupKey;
    String m_strKey;
    String m_strValue;

    TAVREL_DECLARE_ALLOCATOR("CData_Sig_settingChange")
};

} // namespace Tavrel

// The five settings methods of the system, vehicle and engineering-mode services, ids 0 to 4.
#define TAVREL_SETTING_SERVICE_METHODS(M, X)                                                                 \
    M(X, 0, getSetting, Str, const String&)                                                                  \
    M(X, 1, setSetting, Inv(CData_Inv_setSetting), const String&, const String&)                            \
    M(X, 2, getChildSetting, Inv(CData_Inv_getChildSetting), const String&, const String&)                  \
    M(X, 3, setChildSetting, Inv(CData_Inv_setChildSetting), const String&, const String&, const String&)   \
    M(X, 4, loadAllSetting, None)
