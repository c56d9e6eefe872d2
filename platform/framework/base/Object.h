// Object: the framework's base class (virtual destructor, reset, reference count).
#pragma once

#include <atomic>

#include "platform/framework/base/Memory.h"

namespace Tavrel {

class CBaseData;

class Object {
public:
    Object() : m_iRefCount(0) {}
    // The reference count belongs to the instance: copies start at 0.
    Object(const Object&) : m_iRefCount(0) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() {}

    // Does nothing here; the framework never calls it by itself.
    virtual void reset() {}
    // The record header when this is a service record, NULL otherwise: the framework's hot
    // paths ask this instead of casting across libraries.
    virtual CBaseData* asBaseData() { return NULL; }

    void addRef() { m_iRefCount.fetch_add(1, std::memory_order_relaxed); }
    // At count 0 the object is deleted through its class allocation.
    void release()
    {
        if (m_iRefCount.fetch_sub(1, std::memory_order_acq_rel) <= 1) {
            delete this;
        }
    }
    int getRefCount() const { return m_iRefCount.load(std::memory_order_relaxed); }

    TAVREL_DECLARE_ALLOCATOR("Object")

private:
    std::atomic<int> m_iRefCount;
};

} // namespace Tavrel
