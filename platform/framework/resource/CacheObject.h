// CacheObject: base of every object kept in a CachePool (images, glyphs, textures, programs, meshes):
// a name, a use count and a stamp that orders eviction.
#pragma once

#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CacheObject : public Object {
public:
    // The stamp starts as the next value of one process-wide, strictly increasing counter.
    CacheObject();
    virtual ~CacheObject() {}

    void setCacheName(const String& name) { m_strCacheName = name; }
    const String& getCacheName() const { return m_strCacheName; }

    // One more use; it also renews the stamp, so the least recently used entry is evicted first.
    void addUseCount();
    unsigned int getUseCount() const { return m_uiUseCount; }

    long long getStamp() const { return m_llStamp; }
    // For tests: the pool only compares stamps.
    void setStamp(long long stamp) { m_llStamp = stamp; }

    // The next value of the stamp counter.
    static long long nextStamp();

private:
    String m_strCacheName;
    unsigned int m_uiUseCount;
    long long m_llStamp;
};

} // namespace Tavrel
