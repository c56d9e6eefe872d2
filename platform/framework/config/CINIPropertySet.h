// CINIPropertySet: a set of key=value properties written inside one INI value, where values may
// be nested sets. Read by the logics' config loaders (layers, audio sources, HMI states, ...).
//
// Syntax:  {key=value, key2="a, quoted {value}", sub1={k=v, sub={}}}
//   braces around comma-separated key=value pairs; white space around keys, values and the
//   punctuation is ignored; a value is plain text, a nested set in braces, or text in double
//   quotes, which it must be when it holds ',', '{', '}', '=' or '"' (inside quotes \" stands for
//   " and \\ for \; no other escape). {} is the empty set. Keys are non-empty and hold none of
//   those characters; a repeated key takes the last value. Sets nest at most MAX_DEPTH deep.
//   Anything else does not parse.
#pragma once

#include "containers/Map.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/config/CINIValueMap.h"

namespace Tavrel {

class CINIPropertySet : public Object {
public:
    static constexpr unsigned int MAX_DEPTH = 64;

    CINIPropertySet();
    virtual ~CINIPropertySet();

    // Replaces the properties with those of text. False, with the set empty and one error line
    // (with the position), when text is not a property set.
    bool parseFrom(const String& text);
    void clear();

    unsigned int getCount() const { return m_mapValues.getCount(); }
    bool hasProperty(const String& key) const;
    // The value text: the unquoted text of a plain or quoted value, the source text of a nested
    // set (from its '{' to its '}'); "" when absent.
    String getPropertyString(const String& key) const;
    // Typed readings: 0 / 0.0 / false when absent or when the text is not a number of the type
    // (decimal or 0x hexadecimal; a negative text gives 0 for the unsigned getter). True is
    // "true", "yes", "on" (any case) or a non-zero number.
    int getPropertyInt(const String& key) const;
    unsigned int getPropertyUInt(const String& key) const;
    bool getPropertyBool(const String& key) const;
    float getPropertyFloat(const String& key) const;
    // The nested set of that key, NULL when the key is absent or its value is not a set.
    // Owned by this set.
    CINIPropertySet* getPropertySet(const String& key) const;

    // Every property in ascending code-point order of the keys: resetIterator, then next while
    // hasNext. next gives the key and the value text (as getPropertyString does); false past
    // the end. Changing the set restarts nothing: call resetIterator again.
    void resetIterator() const { m_mapValues.resetIterator(); }
    bool hasNext() const { return m_mapValues.hasNext(); }
    bool next(String& key, String& value) const;

    TAVREL_DECLARE_ALLOCATOR("CINIPropertySet")

private:
    CINIPropertySet(const CINIPropertySet&);
    CINIPropertySet& operator=(const CINIPropertySet&);

    friend class CINIPropertySetReader;

    CINIValueMap m_mapValues;
    Map<String, CINIPropertySet, tagStringCompare> m_mapSets; // owns the nested sets
};

} // namespace Tavrel
