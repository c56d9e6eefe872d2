// Array2<T>: the growable array of values (numbers, enumerations, pointers it does not own,
// String, ObjectPtr). The framework fills and reads it too, so its field order is fixed.
#pragma once

#include <cstring>
#include <utility>
#include <functional>
#include <new>
#include <type_traits>

#include "containers/ContainersInternal.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"

namespace Tavrel {

template <typename T>
class Array2 : public Object {
    // Plain values live in raw Memory blocks and are copied bit for bit; values with
    // constructors live in blocks of the type's own array allocation, all default-constructed.
    static constexpr bool kPlain = std::is_trivially_copyable<T>::value;

public:
    // A capacity above 0 allocates the block at once (capacity 0 when that fails).
    explicit Array2(unsigned int capacity = 0)
        : m_pItem(NULL), m_uiCapacity(0), m_uiCount(0), m_uiIterator(0), m_defaultItem()
    {
        if (capacity > 0) {
            m_pItem = allocate(capacity);
            if (m_pItem != NULL) {
                m_uiCapacity = capacity;
            }
        }
    }
    // Deep copy: records that embed an Array2 are copied by value.
    Array2(const Array2& other)
        : Object(), m_pItem(NULL), m_uiCapacity(0), m_uiCount(0), m_uiIterator(0), m_defaultItem()
    {
        copyFrom(other);
    }
    // Deep copy; when the new block cannot be allocated the target keeps what it held.
    Array2& operator=(const Array2& other)
    {
        if (this != &other) {
            copyFrom(other);
        }
        return *this;
    }
    virtual ~Array2() { clear(); }

    // Copies value in after the last one. False when the block cannot grow.
    bool addItem(const T& value)
    {
        if constexpr (kPlain) {
            // Copied first, since growth may move value when it is one of ours; its address
            // goes nowhere, so the copy stays in registers.
            T copy(value);
            if (m_uiCount >= m_uiCapacity && !ensureCapacity(m_uiCount + 1ULL)) {
                return false;
            }
            store(m_pItem, m_uiCount, copy);
            ++m_uiCount;
            return true;
        }
        // With room left no block moves, so value may be one of ours.
        if (m_uiCount < m_uiCapacity) {
            store(m_pItem, m_uiCount, value);
            ++m_uiCount;
            return true;
        }
        return addItemGrowing(value);
    }

    // Copies value in at pos, moving the later values up; a pos past the count appends.
    bool insertItem(unsigned int pos, const T& value)
    {
        if (inBlock(&value)) {
            T copy(value);
            return insertItem(pos, copy);
        }
        if (pos > m_uiCount) {
            pos = m_uiCount;
        }
        if (m_uiCount + 1ULL > m_uiCapacity && !ensureCapacity(m_uiCount + 1ULL)) {
            return false;
        }
        if constexpr (kPlain) {
            std::memmove(static_cast<void*>(m_pItem + pos + 1), m_pItem + pos, size_t(m_uiCount - pos) * sizeof(T));
        } else {
            for (unsigned int i = m_uiCount; i > pos; --i) {
                m_pItem[i] = std::move(m_pItem[i - 1]);
            }
        }
        store(m_pItem, pos, value);
        ++m_uiCount;
        return true;
    }

    // Appends a copy of each of other's values in order; nothing when the block cannot grow.
    bool addItems(const Array2& other)
    {
        unsigned int count = other.m_uiCount;
        if (count == 0) {
            return true;
        }
        uint64_t needed = uint64_t(m_uiCount) + count;
        if (needed > m_uiCapacity && !ensureCapacity(needed)) {
            return false;
        }
        // Reads stay below the slots written, so other may be this array.
        for (unsigned int i = 0; i < count; ++i) {
            store(m_pItem, m_uiCount + i, other.m_pItem[i]);
        }
        m_uiCount += count;
        return true;
    }

    // A copy of the value at index, or of the default value past the count.
    T getItem(unsigned int index) const { return index < m_uiCount ? m_pItem[index] : m_defaultItem; }
    // The same value without the copy; valid until the array changes.
    const T& getItemRef(unsigned int index) const { return index < m_uiCount ? m_pItem[index] : m_defaultItem; }

    // Moves the values after index down by one. False, and nothing changes, past the count.
    bool deleteItem(unsigned int index)
    {
        if (index >= m_uiCount) {
            return false;
        }
        if constexpr (kPlain) {
            std::memmove(static_cast<void*>(m_pItem + index), m_pItem + index + 1,
                         size_t(m_uiCount - index - 1) * sizeof(T));
        } else {
            for (unsigned int i = index; i + 1 < m_uiCount; ++i) {
                m_pItem[i] = std::move(m_pItem[i + 1]);
            }
            // The vacated slot lets go of its copy (an ObjectPtr releases its reference).
            m_pItem[m_uiCount - 1] = T();
        }
        --m_uiCount;
        return true;
    }

    unsigned int getCount() const { return m_uiCount; }

    void resetIterator() { m_uiIterator = 0; }
    bool hasNext() const { return m_uiIterator < m_uiCount; }
    // The value at the position, advancing it; the default value once past the count.
    T next() { return m_uiIterator < m_uiCount ? m_pItem[m_uiIterator++] : m_defaultItem; }

    // Destroys every value (last to first) and frees the block.
    void clear()
    {
        release(m_pItem);
        m_pItem = NULL;
        m_uiCapacity = 0;
        m_uiCount = 0;
        m_uiIterator = 0;
    }

    // Lets go of every value (last to first) but keeps the block for the next fill.
    void clearKeepingBlock()
    {
        if constexpr (!kPlain) {
            for (unsigned int i = m_uiCount; i > 0; --i) {
                m_pItem[i - 1] = T();
            }
        }
        m_uiCount = 0;
        m_uiIterator = 0;
    }

    // Grows the block (c * 3 / 2 + 1, repeated) until it holds needed values. False, with the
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
        T* block = allocate(capacity);
        if (block == NULL) {
            return false;
        }
        if constexpr (kPlain) {
            if (m_uiCount > 0) {
                std::memcpy(static_cast<void*>(block), m_pItem, size_t(m_uiCount) * sizeof(T));
            }
        } else {
            // The old block is freed right after: its values are moved, not copied.
            for (unsigned int i = 0; i < m_uiCount; ++i) {
                block[i] = std::move(m_pItem[i]);
            }
        }
        release(m_pItem);
        m_pItem = block;
        m_uiCapacity = capacity;
        return true;
    }

    TAVREL_DECLARE_ALLOCATOR("Array2")

protected:
    T* m_pItem;
    unsigned int m_uiCapacity;
    unsigned int m_uiCount;
    unsigned int m_uiIterator;
    T m_defaultItem;

private:
    // addItem once the block is full.
    bool addItemGrowing(const T& value)
    {
        if (inBlock(&value)) {
            T copy(value);
            return addItemGrowing(copy);
        }
        if (!ensureCapacity(m_uiCount + 1ULL)) {
            return false;
        }
        store(m_pItem, m_uiCount, value);
        ++m_uiCount;
        return true;
    }

    static T* allocate(unsigned int capacity)
    {
        if (!ContainersInternal::fitsBytes(capacity, sizeof(T))) {
            return NULL;
        }
        if constexpr (kPlain) {
            return static_cast<T*>(Memory::mallocArray(capacity, sizeof(T)));
        } else {
            return new (std::nothrow) T[capacity];
        }
    }

    static void release(T* block)
    {
        if (block == NULL) {
            return;
        }
        if constexpr (kPlain) {
            Memory::free(block);
        } else {
            delete[] block;
        }
    }

    static void store(T* block, unsigned int index, const T& value)
    {
        if constexpr (kPlain) {
            ::new (static_cast<void*>(block + index)) T(value);
        } else {
            block[index] = value;
        }
    }

    bool inBlock(const T* p) const
    {
        std::less<const T*> less;
        return m_pItem != NULL && !less(p, m_pItem) && less(p, m_pItem + m_uiCapacity);
    }

    // The target takes a new block of other's values, or stays as it was when that fails.
    bool copyFrom(const Array2& other)
    {
        if (other.m_uiCount == 0) {
            clear();
            return true;
        }
        T* block = allocate(other.m_uiCount);
        if (block == NULL) {
            return false;
        }
        for (unsigned int i = 0; i < other.m_uiCount; ++i) {
            store(block, i, other.m_pItem[i]);
        }
        clear();
        m_pItem = block;
        m_uiCapacity = other.m_uiCount;
        m_uiCount = other.m_uiCount;
        return true;
    }
};

} // namespace Tavrel
