// CacheObject: the stamp counter behind eviction order.
#include "platform/framework/resource/CacheObject.h"

#include <atomic>

namespace Tavrel {

namespace {
std::atomic<long long> g_llStampCounter(0);
} // namespace

long long CacheObject::nextStamp()
{
    return g_llStampCounter.fetch_add(1, std::memory_order_relaxed) + 1;
}

CacheObject::CacheObject() : m_uiUseCount(0), m_llStamp(nextStamp()) {}

void CacheObject::addUseCount()
{
    ++m_uiUseCount;
    // nextStamp() without the call through the library's symbol table: every cache hit comes here.
    m_llStamp = g_llStampCounter.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace Tavrel
