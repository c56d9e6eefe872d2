// Array<T>: the growable array of pointers to T; as a rule it owns and deletes its elements.
// Owning arrays pass elements to Memory::checkPtr before they read or delete them.
#pragma once

#include <cstring>
#include <type_traits>

#include "containers/ContainersInternal.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"

namespace Tavrel {

template <typename T>
class Array : public Object {
public:
    // ownItems false: the array never deletes an element and makes no pointer checks.
    explicit Array(bool ownItems = true)
        : m_bOwnItems(ownItems), m_ppItem(NULL), m_uiCapacity(0), m_uiCount(0), m_uiIterator(0)
    {
    }
    virtual ~Array() { clear(); }

    // Two arrays owning the same elements would delete them twice.
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;

    // Appends the pointer (not tested). False when the block cannot grow: nothing is stored
    // and the caller keeps the element.
    bool addItem(T* item)
    {
        if (m_uiCount + 1ULL > m_uiCapacity && !ensureCapacity(m_uiCount + 1ULL)) {
            return false;
        }
        m_ppItem[m_uiCount++] = item;
        return true;
    }

    // Appends every pointer of other in order. When both arrays own their elements, other
    // hands them over and is left empty without a block; a non-owning receiver leaves other
    // as it was. An owning array cannot take itself over (false); a non-owning one appends
    // its own pointers once more.
    bool addItems(Array& other)
    {
        if (&other == this) {
            return m_bOwnItems ? false : appendOwnPointers();
        }
        if (other.m_uiCount == 0) {
            return true;
        }
        uint64_t needed = uint64_t(m_uiCount) + other.m_uiCount;
        if (needed > m_uiCapacity && !ensureCapacity(needed)) {
            return false;
        }
        for (unsigned int i = 0; i < other.m_uiCount; ++i) {
            m_ppItem[m_uiCount++] = other[i];
        }
        if (m_bOwnItems && other.m_bOwnItems) {
            Memory::free(other.m_ppItem);
            other.m_ppItem = NULL;
            other.m_uiCapacity = 0;
            other.m_uiCount = 0;
            other.m_uiIterator = 0;
        }
        return true;
    }

    // Inserts the pointer at index (not above the count), moving the later ones up by one.
    // False when index is past the count or the block cannot grow: nothing changes.
    bool insertItem(unsigned int index, T* item)
    {
        if (index > m_uiCount || (m_uiCount + 1ULL > m_uiCapacity && !ensureCapacity(m_uiCount + 1ULL))) {
            return false;
        }
        unsigned int later = m_uiCount - index;
        if (later > 0) {
            std::memmove(static_cast<void*>(m_ppItem + index + 1), m_ppItem + index, size_t(later) * sizeof(T*));
        }
        m_ppItem[index] = item;
        ++m_uiCount;
        return true;
    }

    unsigned int getCount() const { return m_uiCount; }
    // True when the array deletes its elements.
    bool ownsItems() const { return m_bOwnItems; }

    // The element at index, NULL when index is not below the count.
    T* getItem(unsigned int index) const { return read(index, "Array::getItem"); }
    T* operator[](unsigned int index) const { return read(index, "Array::operator[]"); }

    // Stores item at index (below the count); an owning array deletes the element it replaces.
    // Storing the pointer already held changes nothing. False past the count.
    bool setItem(unsigned int index, T* item)
    {
        if (index >= m_uiCount) {
            return false;
        }
        if (m_ppItem[index] != item) {
            if (m_bOwnItems) {
                Memory::checkPtr(m_ppItem[index], "Array::setItem");
                delete m_ppItem[index];
            }
            m_ppItem[index] = item;
        }
        return true;
    }

    // Removes the element at index (an owning array deletes it) and moves the later ones down.
    // False, and nothing changes, when index is not below the count.
    // Any integer index; negative ones are past the count.
    template <typename I, typename std::enable_if<std::is_integral<I>::value &&
                                                      !std::is_same<I, decltype(NULL)>::value,
                                                  int>::type = 0>
    bool deleteItem(I index)
    {
        return removeIndex(static_cast<long long>(index));
    }
    // An index of NULL's own integer type comes through a conversion, so that NULL itself, a
    // null pointer constant, takes the pointer form below.
    struct NullTypedIndex {
        NullTypedIndex(decltype(NULL) index) : value(index) {}
        decltype(NULL) value;
    };
    bool deleteItem(NullTypedIndex index) { return removeIndex(static_cast<long long>(index.value)); }
    // Removes the first slot holding item, as deleteItem with its index does. False when absent.
    bool deleteItem(T* item) { return removeAt(indexOf(item), true); }

    // Removes the first slot holding item without deleting it: the caller takes it over.
    bool popItem(T* item) { return removeAt(indexOf(item), false); }

    // Sets the count to n: a smaller count deletes the cut-off elements (when owning), a larger
    // one exposes NULL slots. False, and nothing changes, when the block cannot grow.
    bool resize(unsigned int n)
    {
        if (n > m_uiCapacity && !ensureCapacity(n)) {
            return false;
        }
        for (unsigned int i = n; i < m_uiCount; ++i) {
            if (m_bOwnItems && m_ppItem[i] != NULL) {
                Memory::checkPtr(m_ppItem[i], "Array::resize");
                delete m_ppItem[i];
            }
            m_ppItem[i] = NULL;
        }
        m_uiCount = n;
        if (m_uiIterator > n) {
            m_uiIterator = n;
        }
        return true;
    }

    // Exchanges the elements (and blocks) of the two arrays; nothing is allocated or deleted.
    // Both must have the same ownership (false otherwise, and nothing changes). Both
    // positions go back to the start.
    bool swapItems(Array& other)
    {
        if (other.m_bOwnItems != m_bOwnItems) {
            return false;
        }
        T** items = m_ppItem;
        unsigned int capacity = m_uiCapacity;
        unsigned int count = m_uiCount;
        m_ppItem = other.m_ppItem;
        m_uiCapacity = other.m_uiCapacity;
        m_uiCount = other.m_uiCount;
        other.m_ppItem = items;
        other.m_uiCapacity = capacity;
        other.m_uiCount = count;
        m_uiIterator = 0;
        other.m_uiIterator = 0;
        return true;
    }

    // Deletes every element (when owning) and frees the block.
    void clear()
    {
        if (m_ppItem != NULL) {
            if (m_bOwnItems) {
                for (unsigned int i = 0; i < m_uiCount; ++i) {
                    if (m_ppItem[i] != NULL) {
                        Memory::checkPtr(m_ppItem[i], "Array::clear");
                        delete m_ppItem[i];
                        m_ppItem[i] = NULL;
                    }
                }
            }
            Memory::free(m_ppItem);
            m_ppItem = NULL;
            m_uiCapacity = 0;
        }
        m_uiCount = 0;
        m_uiIterator = 0;
    }

    void resetIterator() { m_uiIterator = 0; }
    bool hasNext() const { return m_uiIterator < m_uiCount; }
    // The element at the position, advancing it; NULL once past the count.
    T* next()
    {
        if (m_uiIterator >= m_uiCount) {
            return NULL;
        }
        if (m_bOwnItems) {
            Memory::checkPtr(m_ppItem[m_uiIterator], "Array::next");
        }
        return m_ppItem[m_uiIterator++];
    }

    // Grows the block (c * 3 / 2 + 1, repeated) until it holds needed slots. False, with the
    // array unchanged, when the block cannot be allocated or the capacity would pass 32 bits.
    bool ensureCapacity(uint64_t needed)
    {
        if (needed <= m_uiCapacity) {
            return true;
        }
        unsigned int capacity = 0;
        if (!ContainersInternal::growCapacity(m_uiCapacity, needed, capacity)) {
            return false;
        }
        T** block = static_cast<T**>(Memory::mallocArray(capacity, sizeof(T*)));
        if (block == NULL) {
            return false;
        }
        if (m_uiCount > 0) {
            std::memcpy(static_cast<void*>(block), m_ppItem, size_t(m_uiCount) * sizeof(T*));
        }
        // The slots past the count read NULL.
        std::memset(static_cast<void*>(block + m_uiCount), 0, size_t(capacity - m_uiCount) * sizeof(T*));
        Memory::free(m_ppItem);
        m_ppItem = block;
        m_uiCapacity = capacity;
        return true;
    }

    TAVREL_DECLARE_ALLOCATOR("Array")

protected:
    bool m_bOwnItems;
    T** m_ppItem;
    unsigned int m_uiCapacity;
    unsigned int m_uiCount;
    unsigned int m_uiIterator;

private:
    T* read(unsigned int index, const char* location) const
    {
        if (index >= m_uiCount) {
            return NULL;
        }
        if (m_bOwnItems) {
            Memory::checkPtr(m_ppItem[index], location);
        }
        return m_ppItem[index];
    }

    // The first slot holding item, or the count when there is none.
    unsigned int indexOf(const T* item) const
    {
        unsigned int i = 0;
        while (i < m_uiCount && m_ppItem[i] != item) {
            ++i;
        }
        return i;
    }

    bool removeIndex(long long index)
    {
        if (index < 0 || index > static_cast<long long>(UINT32_MAX)) {
            return false;
        }
        return removeAt(static_cast<unsigned int>(index), true);
    }

    bool removeAt(unsigned int index, bool destroy)
    {
        if (index >= m_uiCount) {
            return false;
        }
        if (destroy && m_bOwnItems && m_ppItem[index] != NULL) {
            delete m_ppItem[index];
        }
        m_ppItem[index] = NULL;
        unsigned int later = m_uiCount - index - 1;
        if (later > 0) {
            std::memmove(static_cast<void*>(m_ppItem + index), m_ppItem + index + 1, size_t(later) * sizeof(T*));
        }
        m_ppItem[m_uiCount - 1] = NULL;
        --m_uiCount;
        return true;
    }

    bool appendOwnPointers()
    {
        unsigned int count = m_uiCount;
        if (count == 0) {
            return true;
        }
        uint64_t needed = uint64_t(count) * 2;
        if (needed > m_uiCapacity && !ensureCapacity(needed)) {
            return false;
        }
        std::memcpy(static_cast<void*>(m_ppItem + count), m_ppItem, size_t(count) * sizeof(T*));
        m_uiCount = count * 2;
        return true;
    }
};

} // namespace Tavrel
