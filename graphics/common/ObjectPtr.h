// ObjectPtr<T>: the reference-counting pointer over the framework's Object, used by the imaging
// library, both render engines and the render tree's cache-data slots.
#pragma once

#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"

namespace Tavrel {

template <class T>
class ObjectPtr {
public:
    ObjectPtr() : m_pObject(NULL) {}

    ObjectPtr(T* object) : m_pObject(object)
    {
        if (m_pObject != NULL) {
            Memory::checkPtr(m_pObject, "ObjectPtr::ObjectPtr(T*)");
            m_pObject->addRef();
        }
    }

    ObjectPtr(const ObjectPtr& other) : m_pObject(other.m_pObject)
    {
        if (m_pObject != NULL) {
            Memory::checkPtr(m_pObject, "ObjectPtr::ObjectPtr(ObjectPtr&)");
            m_pObject->addRef();
        }
    }

    virtual ~ObjectPtr() { free(); }

    ObjectPtr& operator=(const ObjectPtr& other)
    {
        attach(other.m_pObject);
        return *this;
    }

    ObjectPtr& operator=(T* object)
    {
        attach(object);
        return *this;
    }

    T* operator->() const
    {
        Memory::checkPtr(m_pObject, "ObjectPtr::operator->");
        return m_pObject;
    }

    operator T*() const
    {
        Memory::checkPtr(m_pObject, "ObjectPtr::operator_T*");
        return m_pObject;
    }

    T* getRaw() const
    {
        Memory::checkPtr(m_pObject, "ObjectPtr::getRaw");
        return m_pObject;
    }

    void free()
    {
        if (m_pObject != NULL) {
            Memory::checkPtr(m_pObject, "ObjectPtr::free");
            T* old = m_pObject;
            m_pObject = NULL;
            old->release();
        }
    }

    // Arrays of ObjectPtr come from the memory manager under "ObjectPtr".
    TAVREL_DECLARE_ALLOCATOR("ObjectPtr")

private:
    // The checks come in the order "free", "attach", but the new object is referenced before the
    // old one is released: the old one may be the only owner of the new one (a child held by its
    // parent).
    void attach(T* object)
    {
        if (object == m_pObject) {
            return;
        }
        T* old = m_pObject;
        if (old != NULL) {
            Memory::checkPtr(old, "ObjectPtr::free");
        }
        if (object != NULL) {
            Memory::checkPtr(object, "ObjectPtr::attach");
            object->addRef();
        }
        m_pObject = object;
        if (old != NULL) {
            old->release();
        }
    }

    T* m_pObject;
};

} // namespace Tavrel
