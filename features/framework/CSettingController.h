// CSettingController: the cache of one settings service's values, plain (key -> text) and
// grouped (group key -> child key -> text), read at once in five forms whether or not the
// service has answered. CServiceSettingController<Proxy> is the concrete controllers' common
// part: the requests through the proxy's service object, the answers heard on the proxy, a key
// prefix and the event raised on the holder logic.
#pragma once

#include "features/framework/FeaturePattern.h"
#include "features/framework/SettingRecords.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseLogic.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

// Framework thread only.
class CSettingController : public Object {
public:
    CSettingController();
    virtual ~CSettingController();

    // --- plain reads: the cached text converted; an absent key (or refresh) asks the service ---
    String getSettingString(const String& key, bool refresh);
    int getSettingInt(const String& key, bool refresh);
    unsigned int getSettingUInt(const String& key, bool refresh);
    float getSettingFloat(const String& key, bool refresh);
    bool getSettingBool(const String& key, bool refresh);

    // --- grouped reads: a cached value is never asked again; an absent one is asked for and
    // reads as STRING_NULL / 0 / 0.0 / false ---
    String getChildSettingString(const String& key, const String& childKey);
    int getChildSettingInt(const String& key, const String& childKey);
    unsigned int getChildSettingUInt(const String& key, const String& childKey);
    float getChildSettingFloat(const String& key, const String& childKey);
    bool getChildSettingBool(const String& key, const String& childKey);

    // --- writes: cache set stores the text at once; the text always goes to the service ---
    void setSetting(const String& key, const String& value, bool cache);
    void setSetting(const String& key, int value, bool cache);
    void setSetting(const String& key, unsigned int value, bool cache);
    void setSetting(const String& key, float value, bool cache);
    void setSetting(const String& key, bool value, bool cache);
    void setChildSetting(const String& key, const String& childKey, const String& value, bool cache);
    void setChildSetting(const String& key, const String& childKey, unsigned int value, bool cache);
    void setChildSetting(const String& key, const String& childKey, int value, bool cache);
    void setChildSetting(const String& key, const String& childKey, bool value, bool cache);
    void setChildSetting(const String& key, const String& childKey, float value, bool cache);
    void loadAllSetting();

    // --- answers (a NULL record is ignored; a key without the prefix is dropped, no event) ---
    void onRspGetSetting(Object* record);
    void onRspGetChildSetting(Object* record);
    // Empties both caches first, even for a NULL record (which raises nothing).
    void onRspLoadAllSetting(Object* record);
    void onSigSettingChange(Object* record);

    // Read-only views of the caches.
    const MapSettingValue& getSettingCache() const { return m_mapSetting; }
    // The child map of a group, NULL when none.
    const MapSettingValue* getChildSettingCache(const String& key) const;
    unsigned int getChildSettingGroupCount() const { return m_mapChildSetting.getCount(); }

protected:
    virtual void _getSetting(const String& key) = 0;
    virtual void _setSetting(const String& key, const String& value) = 0;
    virtual void _getChildSetting(const String& key, const String& childKey) = 0;
    virtual void _setChildSetting(const String& key, const String& childKey, const String& value) = 0;
    virtual void _loadAllSetting() = 0;
    virtual void _onRspGetSetting(Object* record) = 0;
    virtual void _onRspGetChildSetting(Object* record) = 0;
    virtual void _onRspLoadAllSetting(Object* record) = 0;
    virtual void _onSigSettingChange(Object* record) = 0;
    virtual bool _canContain(const String& key) = 0;

    MapSettingValue m_mapSetting;
    MapSettingGroup m_mapChildSetting; // owning: one Map2 per group

private:
    const String& readSetting(const String& key, bool refresh);
    // NULL when the value is not cached (it has been asked for then).
    const String* readChildSetting(const String& key, const String& childKey);
    // The child map of a group, created when missing (NULL when memory runs out).
    MapSettingValue* childMap(const String& key);
    void storeChild(const String& key, const String& childKey, const String& value);

    CSettingController(const CSettingController&);
    CSettingController& operator=(const CSettingController&);
};

// The answer ids a controller takes from its proxy, and the event it raises on its holder.
struct tagSettingIds {
    unsigned int getAnswer;
    unsigned int childAnswer;
    unsigned int loadAllAnswer;
    unsigned int changeSignal;
    unsigned int holderEvent;
};

// Proxy: a settings proxy whose service object has getSetting, setSetting, getChildSetting,
// setChildSetting and loadAllSetting. The holder is found afresh at every raise.
template <class Proxy>
class CServiceSettingController : public CSettingController, public IEventListener {
public:
    typedef CBaseLogic* (*HolderFn)();

    CServiceSettingController(const wchar_t* prefix, const tagSettingIds& ids, HolderFn holder)
        : CSettingController(), m_strPrefix(prefix), m_ids(ids), m_pHolder(holder)
    {
    }
    virtual ~CServiceSettingController() {}

    // Starts and stops hearing the proxy's answers.
    void initialize()
    {
        Pattern::addListener(Proxy::getInstance(), static_cast<IEventListener*>(this));
    }
    void unInitialize()
    {
        Pattern::removeListener(Proxy::getInstance(), static_cast<IEventListener*>(this));
    }

    const String& getPrefix() const { return m_strPrefix; }

    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* record) override
    {
        if (!Pattern::isSender(sender, Proxy::getInstance())) {
            return;
        }
        if (id == m_ids.getAnswer) {
            onRspGetSetting(record);
        } else if (id == m_ids.childAnswer) {
            onRspGetChildSetting(record);
        } else if (id == m_ids.loadAllAnswer) {
            onRspLoadAllSetting(record);
        } else if (id == m_ids.changeSignal) {
            onSigSettingChange(record);
        }
    }

protected:
    virtual void _getSetting(const String& key) override { TAVREL_CALL_SERVICE(Proxy, getSetting(key, 0)); }
    virtual void _setSetting(const String& key, const String& value) override
    {
        TAVREL_CALL_SERVICE(Proxy, setSetting(key, value, 0));
    }
    virtual void _getChildSetting(const String& key, const String& childKey) override
    {
        TAVREL_CALL_SERVICE(Proxy, getChildSetting(key, childKey, 0));
    }
    virtual void _setChildSetting(const String& key, const String& childKey, const String& value) override
    {
        TAVREL_CALL_SERVICE(Proxy, setChildSetting(key, childKey, value, 0));
    }
    virtual void _loadAllSetting() override { TAVREL_CALL_SERVICE(Proxy, loadAllSetting(0)); }
    virtual void _onRspGetSetting(Object* record) override { raise(record); }
    virtual void _onRspGetChildSetting(Object* record) override { raise(record); }
    virtual void _onRspLoadAllSetting(Object* record) override { raise(record); }
    virtual void _onSigSettingChange(Object* record) override { raise(record); }
    virtual bool _canContain(const String& key) override { return key.indexOf(m_strPrefix, 0) == 0; }

private:
    void raise(Object* record)
    {
        CBaseLogic* holder = m_pHolder != NULL ? m_pHolder() : NULL;
        if (holder != NULL) {
            holder->dispatchEvent(m_ids.holderEvent, record);
        }
    }

    String m_strPrefix;
    tagSettingIds m_ids;
    HolderFn m_pHolder;
};

} // namespace Tavrel

// A concrete controller over Proxy: inside namespace Tavrel in the feature's header,
//     TAVREL_SETTING_CONTROLLER_DECLARE(CSystemController, CAbstSvcBaseSystem)
// and in its .cpp, where the holder logic is complete,
//     TAVREL_SETTING_CONTROLLER_DEFINE(CSystemController, CAbstSvcBaseSystem, L"sys", ids, CLogicBaseSystem)
#define TAVREL_SETTING_CONTROLLER_DECLARE(Name, Proxy)                 \
    class Name : public ::Tavrel::CServiceSettingController<Proxy> {   \
    public:                                                            \
        Name();                                                        \
        virtual ~Name();                                               \
        /* A new controller, allocated under its class name. */        \
        static Name* createObject();                                   \
        TAVREL_DECLARE_ALLOCATOR(#Name)                                \
    };

#define TAVREL_SETTING_CONTROLLER_DEFINE(Name, Proxy, prefix, ids, Logic)                          \
    namespace {                                                                                    \
    ::Tavrel::CBaseLogic* holderOf##Name() { return Logic::getInstance(); }                        \
    }                                                                                              \
    Name::Name() : ::Tavrel::CServiceSettingController<Proxy>(prefix, ids, &holderOf##Name) {}     \
    Name::~Name() {}                                                                               \
    Name* Name::createObject() { return new Name(); }
