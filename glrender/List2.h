// List2<T>: a doubly linked list of values (copies of T; for ObjectPtr a shared reference) with
// appends and removals at both ends and insertion before a position. Pyrost keeps the renderers
// of a frame, the saved blend states, the free render-target textures and an atlas's free cells in it.
#pragma once

#include <new>

#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"

namespace Tavrel {

template <typename T>
class List2 : public Object {
public:
    List2() : m_pHead(NULL), m_pTail(NULL), m_pPosition(NULL), m_uiPosition(0), m_uiCount(0), m_default() {}
    virtual ~List2() { clear(); }

    unsigned int getCount() const { return m_uiCount; }

    void addLast(const T& value)
    {
        tagNode* node = makeNode(value);
        if (node == NULL) {
            return;
        }
        node->pPrev = m_pTail;
        if (m_pTail != NULL) {
            m_pTail->pNext = node;
        } else {
            m_pHead = node;
            m_pPosition = node;
            m_uiPosition = 0;
        }
        m_pTail = node;
        ++m_uiCount;
    }

    // 0: the new head; inside: before the element at pos, which it replaces at that index;
    // pos >= count (an unsigned wrap on an empty list included): appended.
    void insert(unsigned int pos, const T& value)
    {
        if (pos >= m_uiCount) {
            addLast(value);
            return;
        }
        tagNode* node = makeNode(value);
        if (node == NULL) {
            return;
        }
        tagNode* at = m_pHead;
        for (unsigned int i = 0; i < pos; ++i) {
            at = at->pNext;
        }
        node->pNext = at;
        node->pPrev = at->pPrev;
        if (at->pPrev != NULL) {
            at->pPrev->pNext = node;
        } else {
            m_pHead = node;
        }
        at->pPrev = node;
        ++m_uiCount;
    }

    T popLast()
    {
        if (m_pTail == NULL) {
            return m_default;
        }
        T value = m_pTail->value;
        removeNode(m_pTail);
        return value;
    }

    T popFirst()
    {
        if (m_pHead == NULL) {
            return m_default;
        }
        T value = m_pHead->value;
        removeNode(m_pHead);
        return value;
    }

    // Removes the first element equal to value, searching from the head.
    bool deleteItem(const T& value)
    {
        for (tagNode* node = m_pHead; node != NULL; node = node->pNext) {
            if (node->value == value) {
                removeNode(node);
                return true;
            }
        }
        return false;
    }

    // The default value past the count; the walk starts from the nearer end.
    const T& getItem(unsigned int index) const
    {
        if (index >= m_uiCount) {
            return m_default;
        }
        if (index < m_uiCount / 2) {
            tagNode* node = m_pHead;
            for (unsigned int i = 0; i < index; ++i) {
                node = node->pNext;
            }
            return node->value;
        }
        tagNode* node = m_pTail;
        for (unsigned int i = m_uiCount - 1; i > index; --i) {
            node = node->pPrev;
        }
        return node->value;
    }

    const T& getLast() const { return m_pTail != NULL ? m_pTail->value : m_default; }

    void clear()
    {
        tagNode* node = m_pHead;
        while (node != NULL) {
            tagNode* next = node->pNext;
            destroyNode(node);
            node = next;
        }
        m_pHead = NULL;
        m_pTail = NULL;
        m_pPosition = NULL;
        m_uiPosition = 0;
        m_uiCount = 0;
    }

private:
    List2(const List2&);
    List2& operator=(const List2&);

    struct tagNode {
        T value;
        tagNode* pPrev;
        tagNode* pNext;
    };

    static tagNode* makeNode(const T& value)
    {
        void* block = Memory::malloc(sizeof(tagNode));
        if (block == NULL) {
            return NULL;
        }
        tagNode* node = new (block) tagNode{value, NULL, NULL};
        return node;
    }

    static void destroyNode(tagNode* node)
    {
        node->~tagNode();
        Memory::free(node);
    }

    void removeNode(tagNode* node)
    {
        if (node->pPrev != NULL) {
            node->pPrev->pNext = node->pNext;
        } else {
            m_pHead = node->pNext;
        }
        if (node->pNext != NULL) {
            node->pNext->pPrev = node->pPrev;
        } else {
            m_pTail = node->pPrev;
        }
        if (m_pPosition == node) {
            m_pPosition = m_pHead;
            m_uiPosition = 0;
        }
        destroyNode(node);
        --m_uiCount;
        if (m_uiCount == 0) {
            m_pHead = NULL;
            m_pTail = NULL;
            m_pPosition = NULL;
            m_uiPosition = 0;
        }
    }

    tagNode* m_pHead;
    tagNode* m_pTail;
    tagNode* m_pPosition;  // iteration position; only reset here
    unsigned int m_uiPosition;
    unsigned int m_uiCount;
    T m_default;
};

} // namespace Tavrel
