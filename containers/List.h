// List<T>: a doubly linked list of pointers to T that, as a rule, owns and deletes its elements;
// the touch tracks keep their recent points in it, oldest first. A list that loses its head keeps
// that node for its next append, so a list that slides (append one, drop the oldest) allocates
// no node.
#pragma once

#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"

namespace Tavrel {

template <typename T>
class List : public Object {
public:
    struct tagNode {
        tagNode(T* item, tagNode* previous) : pItem(item), pPrevious(previous), pNext(NULL) {}

        T* pItem;
        tagNode* pPrevious;
        tagNode* pNext;

        TAVREL_DECLARE_PLAIN_ALLOCATOR()
    };

    // ownItems false: the list deletes no element and makes no pointer checks.
    explicit List(bool ownItems = true)
        : m_bOwnItems(ownItems), m_pHead(NULL), m_pTail(NULL), m_pPosition(NULL), m_uiCount(0), m_pSpare(NULL)
    {
    }
    virtual ~List()
    {
        while (m_pHead != NULL) {
            removeFirst();
        }
        delete m_pSpare;
    }

    // Two lists owning the same elements would delete them twice.
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    // Appends item at the tail. False when no node can be allocated: the caller keeps item.
    bool append(T* item)
    {
        tagNode* node = m_pSpare;
        if (node != NULL) {
            m_pSpare = NULL;
            *node = tagNode(item, m_pTail);
        } else {
            node = new tagNode(item, m_pTail);
            if (node == NULL) {
                return false;
            }
        }
        if (m_pTail != NULL) {
            m_pTail->pNext = node;
        } else {
            m_pHead = node;
            m_pPosition = node;
        }
        m_pTail = node;
        ++m_uiCount;
        return true;
    }

    // Removes the head, deleting its element when owning. False on an empty list.
    bool removeFirst()
    {
        if (m_pHead == NULL) {
            return false;
        }
        T* item = unlinkFirst();
        if (m_bOwnItems) {
            Memory::checkPtr(item, "List::deleteNode");
            delete item;
        }
        return true;
    }

    // Removes the head and hands its element to the caller, who then owns it; NULL on an empty list.
    T* takeFirst()
    {
        if (m_pHead == NULL) {
            return NULL;
        }
        T* item = unlinkFirst();
        if (m_bOwnItems) {
            Memory::checkPtr(item, "List::takeFirst");
        }
        return item;
    }

    // The oldest and the newest element; NULL on an empty list.
    T* getFirst() const { return read(m_pHead, "List::getFirst"); }
    T* getLast() const { return read(m_pTail, "List::getLast"); }

    unsigned int getCount() const { return m_uiCount; }

protected:
    bool m_bOwnItems;
    tagNode* m_pHead;
    tagNode* m_pTail;
    tagNode* m_pPosition;
    unsigned int m_uiCount;
    tagNode* m_pSpare; // the last node let go, kept for the next append

private:
    // Takes the head node out (kept as the spare when there is none) and returns its element.
    T* unlinkFirst()
    {
        tagNode* node = m_pHead;
        m_pHead = node->pNext;
        if (m_pHead != NULL) {
            m_pHead->pPrevious = NULL;
        } else {
            m_pTail = NULL;
        }
        if (m_pPosition == node) {
            m_pPosition = m_pHead;
        }
        --m_uiCount;
        T* item = node->pItem;
        if (m_pSpare == NULL) {
            m_pSpare = node;
        } else {
            delete node;
        }
        return item;
    }

    T* read(const tagNode* node, const char* location) const
    {
        if (node == NULL) {
            return NULL;
        }
        if (m_bOwnItems) {
            Memory::checkPtr(node->pItem, location);
        }
        return node->pItem;
    }
};

} // namespace Tavrel
