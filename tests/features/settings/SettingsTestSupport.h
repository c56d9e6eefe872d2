// Test helper for the settings features: a stand-in settings service that records every call
// it gets, and builders of the settings answers.
#pragma once

#include <string>
#include <vector>

#include "features/framework/SettingRecords.h"
#include "platform/framework/base/String.h"

namespace TavrelTest {

// One call that reached a settings service: "get sysA", "set sysA=1", "getChild g/c",
// "setChild g/c=v", "loadAll".
template <class Iface>
class CRecordingSettings : public Iface {
public:
    void connect() override {}
    void disconnect() override {}
    bool isAvailable() override { return true; }
    unsigned int getSetting(const Tavrel::String& key, unsigned int caller) override
    {
        return add("get " + key.toUTF8(), caller);
    }
    unsigned int setSetting(const Tavrel::String& key, const Tavrel::String& value, unsigned int caller) override
    {
        return add("set " + key.toUTF8() + "=" + value.toUTF8(), caller);
    }
    unsigned int getChildSetting(const Tavrel::String& key, const Tavrel::String& child, unsigned int caller) override
    {
        return add("getChild " + key.toUTF8() + "/" + child.toUTF8(), caller);
    }
    unsigned int setChildSetting(const Tavrel::String& key, const Tavrel::String& child, const Tavrel::String& value,
                                 unsigned int caller) override
    {
        return add("setChild " + key.toUTF8() + "/" + child.toUTF8() + "=" + value.toUTF8(), caller);
    }
    unsigned int loadAllSetting(unsigned int caller) override { return add("loadAll", caller); }

    unsigned int add(const std::string& call, unsigned int caller)
    {
        calls.push_back(call);
        callers.push_back(caller);
        return caller;
    }
    std::vector<std::string> calls;
    std::vector<unsigned int> callers;
};

// A load-all answer: plain pairs, then groups of child pairs.
struct tagGroup {
    const wchar_t* key;
    std::vector<std::pair<const wchar_t*, const wchar_t*>> children;
};
inline Tavrel::CData_Rsp_loadAllSetting* loadAllAnswer(
    const std::vector<std::pair<const wchar_t*, const wchar_t*>>& plain, const std::vector<tagGroup>& groups)
{
    Tavrel::CData_Rsp_loadAllSetting* record = new Tavrel::CData_Rsp_loadAllSetting();
    for (const auto& pair : plain) {
        record->m_mapSetting.setValueByKey(pair.first, pair.second);
    }
    for (const tagGroup& group : groups) {
        Tavrel::MapSettingValue* children = new Tavrel::MapSettingValue();
        for (const auto& pair : group.children) {
            children->setValueByKey(pair.first, pair.second);
        }
        record->m_mapChildSetting.addItem(group.key, children);
    }
    return record;
}

// "key=value" of a plain cache, in key order.
inline std::vector<std::string> pairsOf(const Tavrel::MapSettingValue& map)
{
    std::vector<std::string> out;
    map.resetIterator();
    while (map.hasNext()) {
        Tavrel::MapSettingValue::tagPair pair = map.next();
        out.push_back(pair.pKey->toUTF8() + "=" + pair.pValue->toUTF8());
    }
    return out;
}

} // namespace TavrelTest
