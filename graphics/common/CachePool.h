// CachePool<K, V, Cmp>: the bounded object cache of the imaging library and the GL engine, with an
// optional second level that keeps evicted objects someone else still references.
#pragma once

#include "containers/Array2.h"
#include "containers/Map2.h"
#include "graphics/common/ObjectPtr.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/resource/CacheObject.h"

namespace Tavrel {

// V derives CacheObject.
template <typename K, typename V, typename Cmp>
class CachePool : public Object {
public:
    typedef Map2<K, ObjectPtr<V>, Cmp> CacheMap;

    CachePool() : m_uiCapacity(10), m_bTwoLevel(false) {}
    virtual ~CachePool()
    {
        m_mapTwoLevel.clear();
        m_mapCache.clear();
    }

    // The owner sets these after construction; capacity 0 keeps nothing.
    void setCapacity(unsigned int capacity) { m_uiCapacity = capacity; }
    unsigned int getCapacity() const { return m_uiCapacity; }
    void setTwoLevel(bool on) { m_bTwoLevel = on; }
    bool isTwoLevel() const { return m_bTwoLevel; }

    // Level one holds the live entries, level two the evicted ones still referenced elsewhere.
    // The owner empties the pool by clearing both and removes a key with deleteItem on both.
    CacheMap& getLevelOne() { return m_mapCache; }
    CacheMap& getLevelTwo() { return m_mapTwoLevel; }

    // A level-one hit counts a use; a level-two hit (two-level on) does not; a miss is null.
    ObjectPtr<V> getCacheObject(const K& key)
    {
        ObjectPtr<V> object = m_mapCache.getValueByKey(key);
        V* raw = object.getRaw();
        if (raw != NULL) {
            raw->addUseCount();
            return object;
        }
        if (m_bTwoLevel) {
            return m_mapTwoLevel.getValueByKey(key);
        }
        return ObjectPtr<V>();
    }

    // Counts a use, makes room and stores the object under key. A key already present keeps its
    // entry; an object that is not stored and that nobody else references is freed.
    void addCacheObject(const K& key, CacheObject* object)
    {
        if (object == NULL || m_uiCapacity == 0) {
            return;
        }
        V* value = dynamic_cast<V*>(object);
        if (value == NULL) {
            return;
        }
        ObjectPtr<V> held(value);
        value->addUseCount();
        removeOldCacheObject();
        m_mapCache.addItem(key, held);
    }

    // Makes room for one entry in level one: the entry with the smallest stamp goes (on equal
    // stamps the one with fewer uses, then the first in key order); with two-level on it moves
    // to level two when someone else still references it.
    void removeOldCacheObject()
    {
        if (m_uiCapacity == 0) {
            return;
        }
        unsigned long long n1 = m_mapCache.getCount();
        unsigned long long n2 = m_mapTwoLevel.getCount();
        if (n1 < m_uiCapacity) {
            if (n1 + n2 >= m_uiCapacity) {
                removeOldTwoLevelCacheObject();
            }
            return;
        }
        // The sweep runs first, so a victim moved to level two now waits for the next sweep.
        removeOldTwoLevelCacheObject();
        const K* victimKey = NULL;
        V* victim = NULL;
        m_mapCache.resetIterator();
        while (m_mapCache.hasNext()) {
            typename CacheMap::tagPair pair = m_mapCache.next();
            if (pair.pKey == NULL) {
                break;
            }
            V* candidate = pair.pValue->getRaw();
            if (candidate == NULL) {
                continue;
            }
            // The first entry starts as the victim, so entries of any stamp can be evicted.
            if (victim == NULL || candidate->getStamp() < victim->getStamp() ||
                (candidate->getStamp() == victim->getStamp() && candidate->getUseCount() < victim->getUseCount())) {
                victim = candidate;
                victimKey = pair.pKey;
            }
        }
        if (victim == NULL) {
            return;
        }
        K key(*victimKey);
        if (m_bTwoLevel && victim->getRefCount() > 1) {
            m_mapTwoLevel.addItem(key, ObjectPtr<V>(victim));
        }
        m_mapCache.deleteItem(key);
    }

    // Drops the level-two entries that only the pool still references.
    void removeOldTwoLevelCacheObject()
    {
        if (!m_bTwoLevel || m_mapTwoLevel.getCount() == 0) {
            return;
        }
        Array2<K> keys;
        m_mapTwoLevel.resetIterator();
        while (m_mapTwoLevel.hasNext()) {
            typename CacheMap::tagPair pair = m_mapTwoLevel.next();
            if (pair.pKey == NULL) {
                break;
            }
            V* object = pair.pValue->getRaw();
            if (object != NULL && object->getRefCount() == 1) {
                keys.addItem(*pair.pKey);
            }
        }
        for (unsigned int i = 0; i < keys.getCount(); ++i) {
            m_mapTwoLevel.deleteItem(keys.getItem(i));
        }
    }

private:
    CachePool(const CachePool&);
    CachePool& operator=(const CachePool&);

    unsigned int m_uiCapacity;
    bool m_bTwoLevel;
    CacheMap m_mapCache;
    CacheMap m_mapTwoLevel;
};

} // namespace Tavrel
