// The settings cache: reads, writes and the four answers.
#include "features/framework/CSettingController.h"

namespace Tavrel {

// Keeps settings as text in a plain map and a map of owned child maps, and converts them to the
// wanted type at each read. A read answers from these maps at once and, on a miss, sends a request
// through a pure virtual hook. The answers come back through the onRsp and onSig methods, which
// test the key with _canContain, store the text and only then call the matching hook. Typed writes
// all turn into text and end in the String overloads, so caching and sending happen in one place.
CSettingController::CSettingController() : Object(), m_mapSetting(), m_mapChildSetting(true) {}

CSettingController::~CSettingController() {}

const String& CSettingController::readSetting(const String& key, bool refresh)
{
    // With refresh set the service is asked even for a cached key, and the old text stays in the
    // map until an answer replaces it.
    if (refresh || !m_mapSetting.isExist(key)) {
        _getSetting(key);
    }
    // A cached value is returned at once; a fresh one comes later with the get answer.
    return m_mapSetting.getValueByKey(key);
}

String CSettingController::getSettingString(const String& key, bool refresh)
{
    return readSetting(key, refresh);
}

int CSettingController::getSettingInt(const String& key, bool refresh)
{
    return String::toInt(readSetting(key, refresh));
}

unsigned int CSettingController::getSettingUInt(const String& key, bool refresh)
{
    return String::toUInt(readSetting(key, refresh));
}

float CSettingController::getSettingFloat(const String& key, bool refresh)
{
    return String::toFloat(readSetting(key, refresh));
}

bool CSettingController::getSettingBool(const String& key, bool refresh)
{
    return String::toBool(readSetting(key, refresh));
}

// Unlike the child reads, this sends no request. The pointer leads to a map the cache owns, so
// don't keep it across a load-all answer, which clears the cache.
const MapSettingValue* CSettingController::getChildSettingCache(const String& key) const
{
    return m_mapChildSetting.getValueByKey(key);
}

const String* CSettingController::readChildSetting(const String& key, const String& childKey)
{
    MapSettingValue* children = m_mapChildSetting.getValueByKey(key);
    if (children != NULL && children->isExist(childKey)) {
        // Points into the cache, not at a copy; the typed getters convert or copy it before they
        // return.
        return &children->getValueByKey(childKey);
    }
    // No record of outstanding requests is kept, so each read before the answer arrives sends
    // another one.
    _getChildSetting(key, childKey);
    return NULL;
}

String CSettingController::getChildSettingString(const String& key, const String& childKey)
{
    const String* value = readChildSetting(key, childKey);
    return value != NULL ? *value : STRING_NULL;
}

int CSettingController::getChildSettingInt(const String& key, const String& childKey)
{
    const String* value = readChildSetting(key, childKey);
    // A result of 0 can mean a cached "0" or a value not cached yet; the caller can't tell them
    // apart here.
    return value != NULL ? String::toInt(*value) : 0;
}

unsigned int CSettingController::getChildSettingUInt(const String& key, const String& childKey)
{
    const String* value = readChildSetting(key, childKey);
    return value != NULL ? String::toUInt(*value) : 0u;
}

float CSettingController::getChildSettingFloat(const String& key, const String& childKey)
{
    const String* value = readChildSetting(key, childKey);
    return value != NULL ? String::toFloat(*value) : 0.0f;
}

bool CSettingController::getChildSettingBool(const String& key, const String& childKey)
{
    const String* value = readChildSetting(key, childKey);
    return value != NULL ? String::toBool(*value) : false;
}

void CSettingController::setSetting(const String& key, const String& value, bool cache)
{
    // Without cache, reads keep giving the old text until a get answer, a change signal or a
    // load-all answer brings the new one.
    if (cache) {
        m_mapSetting.setValueByKey(key, value);
    }
    _setSetting(key, value);
}

void CSettingController::setSetting(const String& key, int value, bool cache)
{
    setSetting(key, String::toString(value), cache);
}

void CSettingController::setSetting(const String& key, unsigned int value, bool cache)
{
    setSetting(key, String::toString(value), cache);
}

void CSettingController::setSetting(const String& key, float value, bool cache)
{
    setSetting(key, String::toString(value, 4), cache);
}

// A bare wide literal as value would pick this overload, because pointer to bool is a standard
// conversion and beats building a String; pass a String to store text.
void CSettingController::setSetting(const String& key, bool value, bool cache)
{
    setSetting(key, String::toString(value), cache);
}

MapSettingValue* CSettingController::childMap(const String& key)
{
    MapSettingValue* children = m_mapChildSetting.getValueByKey(key);
    if (children != NULL) {
        // Reusing the existing map keeps the children already cached for this group.
        return children;
    }
    children = new MapSettingValue(); // owned by the child settings cache from here on
    // When addItem fails the cache has not taken the map over, so it is deleted here and the
    // caller gets NULL.
    if (children != NULL && !m_mapChildSetting.addItem(key, children)) {
        delete children;
        children = NULL;
    }
    return children;
}

void CSettingController::storeChild(const String& key, const String& childKey, const String& value)
{
    MapSettingValue* children = childMap(key);
    // Without a map the value is simply not cached; the callers still send it or raise their
    // event.
    if (children != NULL) {
        children->setValueByKey(childKey, value);
    }
}

void CSettingController::setChildSetting(const String& key, const String& childKey, const String& value, bool cache)
{
    if (cache) {
        storeChild(key, childKey, value);
    }
    _setChildSetting(key, childKey, value);
}

void CSettingController::setChildSetting(const String& key, const String& childKey, unsigned int value, bool cache)
{
    setChildSetting(key, childKey, String::toString(value), cache);
}

void CSettingController::setChildSetting(const String& key, const String& childKey, int value, bool cache)
{
    setChildSetting(key, childKey, String::toString(value), cache);
}

void CSettingController::setChildSetting(const String& key, const String& childKey, bool value, bool cache)
{
    setChildSetting(key, childKey, String::toString(value), cache);
}

void CSettingController::setChildSetting(const String& key, const String& childKey, float value, bool cache)
{
    setChildSetting(key, childKey, String::toString(value, 4), cache);
}

void CSettingController::loadAllSetting()
{
    _loadAllSetting();
}

void CSettingController::onRspGetSetting(Object* record)
{
    CData_Rsp_getSetting* answer = static_cast<CData_Rsp_getSetting*>(record);
    // In CServiceSettingController a key passes when the prefix is found at index 0: with prefix
    // "sys", "sysVolume" is taken, while "mysys" has it at index 2 and is dropped.
    if (answer == NULL || !_canContain(answer->m_strKey)) {
        return;
    }
    m_mapSetting.setValueByKey(answer->m_strKey, answer->m_strValue);
    // Called after the store, so a listener that reads the key during the event gets the new text.
    _onRspGetSetting(record);
}

void CSettingController::onRspGetChildSetting(Object* record)
{
    CData_Rsp_getChildSetting* answer = static_cast<CData_Rsp_getChildSetting*>(record);
    if (answer == NULL || !_canContain(answer->m_strKey)) {
        return;
    }
    storeChild(answer->m_strKey, answer->m_strChildKey, answer->m_strValue);
    _onRspGetChildSetting(record);
}

void CSettingController::onSigSettingChange(Object* record)
{
    CData_Sig_settingChange* change = static_cast<CData_Sig_settingChange*>(record);
    if (change == NULL) {
        return;
    }
    // The group key picks the cache. An empty one means a plain setting; with group "sysA", key
    // "x" and value "1", the text "1" goes under "x" in the child map of "sysA".
    if (change->m_strGroupKey.isEmpty()) {
        if (!_canContain(change->m_strKey)) {
            return;
        }
        m_mapSetting.setValueByKey(change->m_strKey, change->m_strValue);
    } else {
        // A grouped change tests the group key alone.
        if (!_canContain(change->m_strGroupKey)) {
            return;
        }
        storeChild(change->m_strGroupKey, change->m_strKey, change->m_strValue);
    }
    _onSigSettingChange(record);
}

void CSettingController::onRspLoadAllSetting(Object* record)
{
    // Cleared before the cast and the NULL test, so the answer replaces the caches rather than
    // merging into them: a key it lacks is gone afterwards.
    m_mapSetting.clear();
    m_mapChildSetting.clear();
    CData_Rsp_loadAllSetting* answer = static_cast<CData_Rsp_loadAllSetting*>(record);
    if (answer == NULL) {
        return;
    }
    // The iteration position lives in the map itself, so it is reset before each walk.
    answer->m_mapSetting.resetIterator();
    while (answer->m_mapSetting.hasNext()) {
        MapSettingValue::tagPair pair = answer->m_mapSetting.next();
        if (pair.pKey != NULL && _canContain(*pair.pKey)) {
            m_mapSetting.setValueByKey(*pair.pKey, *pair.pValue);
        }
    }
    // A grouped value is taken only when both its group key and its own key carry the prefix;
    // the group's map is made even when none of its values is taken.
    answer->m_mapChildSetting.resetIterator();
    while (answer->m_mapChildSetting.hasNext()) {
        MapSettingGroup::tagPair group = answer->m_mapChildSetting.next();
        if (group.pKey == NULL || !_canContain(*group.pKey)) {
            continue;
        }
        MapSettingValue* children = childMap(*group.pKey);
        if (children == NULL || group.pValue == NULL) {
            continue;
        }
        group.pValue->resetIterator();
        while (group.pValue->hasNext()) {
            MapSettingValue::tagPair child = group.pValue->next();
            if (child.pKey != NULL && _canContain(*child.pKey)) {
                children->setValueByKey(*child.pKey, *child.pValue);
            }
        }
    }
    // Raised once after both walks, even when no key passed the test, as the caches were emptied
    // anyway.
    _onRspLoadAllSetting(record);
}

} // namespace Tavrel
