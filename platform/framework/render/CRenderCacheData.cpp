// CRenderCacheSlot: the list of slots that hold cache data, and releasing them all.
#include "platform/framework/render/CRenderCacheData.h"

#include <mutex>

namespace Tavrel {

namespace {

// The list is the render thread's; the lock only keeps a stray slot destroyed elsewhere from
// corrupting it.
std::mutex& listLock()
{
    static std::mutex lock;
    return lock;
}

CRenderCacheSlot* s_pHead = NULL;
unsigned int s_uiHeld = 0;

} // namespace

CRenderCacheSlot::CRenderCacheSlot() : m_pRaw(NULL), m_bLinked(false), m_pPrev(NULL), m_pNext(NULL) {}

CRenderCacheSlot::~CRenderCacheSlot()
{
    release();
}

void CRenderCacheSlot::set(CRenderCacheData* data)
{
    if (data == m_pRaw) {
        if (data == NULL) {
            unlink();
        }
        return;
    }
    if (data != NULL) {
        link();
    }
    // The old data's destructor may reach other slots (a cache data holding items): keep the
    // assignment outside the lock.
    m_pRaw = data;
    m_pData = data;
    if (data == NULL) {
        unlink();
    }
}

void CRenderCacheSlot::link()
{
    std::lock_guard<std::mutex> guard(listLock());
    if (m_bLinked) {
        return;
    }
    m_pPrev = NULL;
    m_pNext = s_pHead;
    if (s_pHead != NULL) {
        s_pHead->m_pPrev = this;
    }
    s_pHead = this;
    m_bLinked = true;
    ++s_uiHeld;
}

void CRenderCacheSlot::unlink()
{
    std::lock_guard<std::mutex> guard(listLock());
    if (!m_bLinked) {
        return;
    }
    if (m_pPrev != NULL) {
        m_pPrev->m_pNext = m_pNext;
    } else {
        s_pHead = m_pNext;
    }
    if (m_pNext != NULL) {
        m_pNext->m_pPrev = m_pPrev;
    }
    m_pPrev = NULL;
    m_pNext = NULL;
    m_bLinked = false;
    --s_uiHeld;
}

unsigned int CRenderCacheSlot::releaseAll()
{
    unsigned int released = 0;
    for (;;) {
        CRenderCacheSlot* slot;
        {
            std::lock_guard<std::mutex> guard(listLock());
            slot = s_pHead;
        }
        if (slot == NULL) {
            return released;
        }
        slot->release();
        ++released;
    }
}

unsigned int CRenderCacheSlot::getHeldCount()
{
    std::lock_guard<std::mutex> guard(listLock());
    return s_uiHeld;
}

} // namespace Tavrel
