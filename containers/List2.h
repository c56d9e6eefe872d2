// List2<T>: a doubly linked list of values (numbers, ObjectPtr) with cheap appends and removals
// at both ends; reads with no element to return answer the default value. It owns no pointers.
#pragma once

#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"

namespace Tavrel {

template <typename T>
class List2 : public Object {
public:
    struct tagNode {
        explicit tagNode(const T& v) : value(v), pPrevious(NULL), pNext(NULL) {}

        T value;
        tagNode* pPrevious;
        tagNode* pNext;

        TAVREL_DECLARE_PLAIN_ALLOCATOR()
    };

    List2() : m_pHead(NULL), m_pTail(NULL), m_pPosition(NULL), m_uiPosition(0), m_uiCount(0), m_defaultValue() {}
    virtual ~List2() { clear(); }

    List2(const List2&) = delete;
    List2& operator=(const List2&) = delete;

    // Appends a copy of value. False when no node can be allocated.
    bool addLast(const T& value)
    {
        tagNode* node = new tagNode(value);
        if (node == NULL) {
            return false;
        }
        node->pPrevious = m_pTail;
        if (m_pTail != NULL) {
            m_pTail->pNext = node;
        } else {
            m_pHead = node;
            m_pPosition = node;
            m_uiPosition = 0;
        }
        m_pTail = node;
        ++m_uiCount;
        return true;
    }

    // Places a copy of value so that it takes index pos; a pos at or past the count appends
    // (on an empty list every pos does). False when no node can be allocated.
    bool insert(unsigned int pos, const T& value)
    {
        if (pos >= m_uiCount) {
            return addLast(value);
        }
        tagNode* node = new tagNode(value);
        if (node == NULL) {
            return false;
        }
        tagNode* at = m_pHead;
        for (unsigned int i = 0; i < pos; ++i) {
            at = at->pNext;
        }
        node->pPrevious = at->pPrevious;
        node->pNext = at;
        if (at->pPrevious != NULL) {
            at->pPrevious->pNext = node;
        } else {
            m_pHead = node;
        }
        at->pPrevious = node;
        if (pos <= m_uiPosition) {
            ++m_uiPosition;
        }
        ++m_uiCount;
        return true;
    }

    // Removes the tail and returns its value; a copy of the default value when empty.
    T popLast()
    {
        if (m_pTail == NULL) {
            return m_defaultValue;
        }
        T value = m_pTail->value;
        removeNode(m_pTail, m_uiCount - 1);
        return value;
    }

    // Removes the head and returns its value; a copy of the default value when empty.
    T popFirst()
    {
        if (m_pHead == NULL) {
            return m_defaultValue;
        }
        T value = m_pHead->value;
        removeNode(m_pHead, 0);
        return value;
    }

    // Removes one element equal to value, looking at the head, then the tail, then from the
    // second element onwards. False when none matches.
    bool deleteItem(const T& value)
    {
        if (m_pHead == NULL) {
            return false;
        }
        if (m_pHead->value == value) {
            removeNode(m_pHead, 0);
            return true;
        }
        if (m_pTail->value == value) {
            removeNode(m_pTail, m_uiCount - 1);
            return true;
        }
        unsigned int index = 1;
        for (tagNode* node = m_pHead->pNext; node != NULL && node != m_pTail; node = node->pNext, ++index) {
            if (node->value == value) {
                removeNode(node, index);
                return true;
            }
        }
        return false;
    }

    // The value at index, walking from the nearer end; the default value past the count.
    const T& getItem(unsigned int index) const
    {
        if (index >= m_uiCount) {
            return m_defaultValue;
        }
        const tagNode* node;
        if (index < m_uiCount / 2) {
            node = m_pHead;
            for (unsigned int i = 0; i < index; ++i) {
                node = node->pNext;
            }
        } else {
            node = m_pTail;
            for (unsigned int i = m_uiCount - 1; i > index; --i) {
                node = node->pPrevious;
            }
        }
        return node->value;
    }

    // The tail's value, or the default value when empty.
    const T& getLast() const { return m_pTail != NULL ? m_pTail->value : m_defaultValue; }

    unsigned int getCount() const { return m_uiCount; }

    // Destroys every value and frees the nodes.
    void clear()
    {
        tagNode* node = m_pHead;
        m_pHead = NULL;
        m_pTail = NULL;
        m_pPosition = NULL;
        m_uiPosition = 0;
        m_uiCount = 0;
        while (node != NULL) {
            tagNode* following = node->pNext;
            delete node;
            node = following;
        }
    }

protected:
    tagNode* m_pHead;
    tagNode* m_pTail;
    tagNode* m_pPosition;
    unsigned int m_uiPosition;
    unsigned int m_uiCount;
    T m_defaultValue;

private:
    // Unlinks the node at index, destroys its value and frees it.
    void removeNode(tagNode* node, unsigned int index)
    {
        if (node->pPrevious != NULL) {
            node->pPrevious->pNext = node->pNext;
        } else {
            m_pHead = node->pNext;
        }
        if (node->pNext != NULL) {
            node->pNext->pPrevious = node->pPrevious;
        } else {
            m_pTail = node->pPrevious;
        }
        --m_uiCount;
        if (m_uiCount == 0) {
            m_pPosition = NULL;
            m_uiPosition = 0;
        } else if (node == m_pPosition) {
            m_pPosition = m_pHead;
            m_uiPosition = 0;
        } else if (index < m_uiPosition) {
            --m_uiPosition;
        }
        delete node;
    }
};

} // namespace Tavrel
