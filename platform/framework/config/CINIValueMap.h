// CINIValueMap: the map of an INI section or a property set (name -> value text, ascending
// code-point order of the names) with a presence test. Used by CINIParser and CINIPropertySet.
#pragma once

#include "containers/Map2.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CINIValueMap : public Map2<String, String, tagStringCompare> {
public:
    // An absent key and an empty value read alike through getValueByKey, which answers the
    // map's own default value for an absent key.
    bool hasKey(const String& key) const { return &getValueByKey(key) != &m_defaultValue; }
};

} // namespace Tavrel
