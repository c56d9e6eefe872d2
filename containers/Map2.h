// Map2<K, V, Cmp>: an unbalanced search tree from keys to values held by value, with a lazily built
// snapshot for iteration; a look-up of an absent key answers the default value.
#pragma once

#include <cstring>

#include "containers/Compare.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"

namespace Tavrel {

template <typename K, typename V, typename Cmp = tagNumCompare<K>>
class Map2 : public Object {
public:
    struct tagNode {
        tagNode(const K& k, const V& v, tagNode* parent)
            : key(k), value(v), pSmaller(NULL), pLarger(NULL), pParent(parent)
        {
        }

        K key;
        V value;
        tagNode* pSmaller;
        tagNode* pLarger;
        tagNode* pParent;

        TAVREL_DECLARE_ALLOCATOR("Map2::tagNode")
    };

    // Pointers to the key and the value inside a node; valid until the map changes.
    struct tagPair {
        const K* pKey;
        V* pValue;
    };

    Map2()
        : m_pRoot(NULL), m_pPair(NULL), m_uiCount(0), m_uiIterator(0), m_uiPairCount(0), m_cmp(), m_defaultKey(),
          m_defaultValue()
    {
    }
    // Deep copy, as assignment does: records that embed a Map2 are copied by value.
    Map2(const Map2& other) : Map2() { copyFrom(other); }
    // Clears the target, then copies other's pairs in key order; other's snapshot is rebuilt and
    // its position stands at its count afterwards. Assigning a map to itself changes nothing.
    Map2& operator=(const Map2& other)
    {
        if (this != &other) {
            clear();
            copyFrom(other);
        }
        return *this;
    }
    virtual ~Map2() { clear(); }

    // Stores copies of key and value. False when the key is present (its old value stays) or
    // no node can be allocated.
    bool addItem(const K& key, const V& value)
    {
        bool added;
        if (m_pRoot == NULL) {
            m_pRoot = new tagNode(key, value, NULL);
            added = m_pRoot != NULL;
            if (added) {
                m_uiCount = 1;
            }
        } else {
            added = addChild(m_pRoot, key, value);
        }
        dropSnapshot();
        return added;
    }

    // Inserts copies below node: equal keys stop the walk, smaller keys go to the smaller side.
    bool addChild(tagNode* node, const K& key, const V& value)
    {
        while (node != NULL) {
            if (m_cmp.isEqual(key, node->key)) {
                return false;
            }
            tagNode** link = m_cmp.isLess(key, node->key) ? &node->pSmaller : &node->pLarger;
            if (*link == NULL) {
                tagNode* child = new tagNode(key, value, node);
                if (child == NULL) {
                    return false;
                }
                *link = child;
                ++m_uiCount;
                dropSnapshot();
                return true;
            }
            node = *link;
        }
        return false;
    }

    // The value of key, or the default value when absent. The reference lives until the map changes.
    const V& getValueByKey(const K& key) const
    {
        tagNode* node = find(key);
        return node != NULL ? node->value : m_defaultValue;
    }

    // Replaces the value of a present key, else adds the pair. False when the pair cannot be added.
    bool setValueByKey(const K& key, const V& value)
    {
        tagNode* node = find(key);
        if (node == NULL) {
            return addItem(key, value);
        }
        node->value = value;
        dropSnapshot();
        return true;
    }

    unsigned int getCount() const { return m_uiCount; }

    // Rebuilds the snapshot and restarts at its first pair.
    void resetIterator() const
    {
        m_uiIterator = 0;
        buildSnapshot();
    }

    // Appends the pairs of node's subtree, in ascending key order, to the snapshot.
    void createIterator(tagNode* node) const
    {
        if (node == NULL || m_pPair == NULL) {
            return;
        }
        tagNode* current = leftmost(node);
        while (current != NULL && m_uiPairCount < m_uiCount) {
            m_pPair[m_uiPairCount].pKey = &current->key;
            m_pPair[m_uiPairCount].pValue = &current->value;
            ++m_uiPairCount;
            current = successor(current, node);
        }
    }

    bool hasNext() const { return m_uiIterator < m_uiCount; }

    // The pair at the position, advancing it. Builds the snapshot when a change dropped it;
    // a pair of NULLs once past the count or when the snapshot cannot be built.
    tagPair next() const
    {
        tagPair none = {NULL, NULL};
        if (m_uiIterator >= m_uiCount || (m_pPair == NULL && !buildSnapshot())) {
            return none;
        }
        return m_pPair[m_uiIterator++];
    }

    // Removes key with its value: 1 when removed, 0 when absent or the map is empty.
    int deleteItem(const K& key)
    {
        if (m_pRoot == NULL) {
            return 0;
        }
        if (!m_cmp.isEqual(m_pRoot->key, key)) {
            return deleteItemByDLR(m_pRoot, key);
        }
        removeNode(m_pRoot);
        return 1;
    }

    // Searches below node (node itself is not compared) and removes the node holding key.
    int deleteItemByDLR(tagNode* node, const K& key)
    {
        while (node != NULL) {
            tagNode* child = m_cmp.isLess(key, node->key) ? node->pSmaller : node->pLarger;
            if (child == NULL) {
                return 0;
            }
            if (m_cmp.isEqual(child->key, key)) {
                removeNode(child);
                return 1;
            }
            node = child;
        }
        return 0;
    }

    // Removes node's subtree in post-order, unlinking each node from its parent before its
    // value and key are destroyed and the node freed.
    void deleteTree(tagNode* node)
    {
        if (node == NULL) {
            return;
        }
        if (node == m_pRoot) {
            m_pRoot = NULL;
        }
        tagNode* current = node;
        for (;;) {
            if (current->pSmaller != NULL) {
                current = current->pSmaller;
            } else if (current->pLarger != NULL) {
                current = current->pLarger;
            } else {
                tagNode* parent = current->pParent;
                unlink(current);
                bool last = current == node;
                delete current;
                --m_uiCount;
                if (last) {
                    break;
                }
                current = parent;
            }
        }
        dropSnapshot();
    }

    void clear()
    {
        dropSnapshot();
        deleteTree(m_pRoot);
        m_pRoot = NULL;
        m_uiCount = 0;
    }

    TAVREL_DECLARE_ALLOCATOR("Map2")

protected:
    tagNode* m_pRoot;
    // The snapshot and the position change while a constant map is read (assignment source).
    mutable tagPair* m_pPair;
    unsigned int m_uiCount;
    mutable unsigned int m_uiIterator;
    mutable unsigned int m_uiPairCount;
    Cmp m_cmp;
    K m_defaultKey;
    V m_defaultValue;

private:
    tagNode* find(const K& key) const
    {
        tagNode* node = m_pRoot;
        while (node != NULL && !m_cmp.isEqual(key, node->key)) {
            node = m_cmp.isLess(key, node->key) ? node->pSmaller : node->pLarger;
        }
        return node;
    }

    static tagNode* leftmost(tagNode* node)
    {
        while (node->pSmaller != NULL) {
            node = node->pSmaller;
        }
        return node;
    }

    // The next node in key order within top's subtree, NULL after its last.
    static tagNode* successor(tagNode* node, const tagNode* top)
    {
        if (node->pLarger != NULL) {
            return leftmost(node->pLarger);
        }
        while (node != top && node->pParent->pLarger == node) {
            node = node->pParent;
        }
        return node == top ? NULL : node->pParent;
    }

    static void unlink(tagNode* node)
    {
        tagNode* parent = node->pParent;
        if (parent != NULL) {
            if (parent->pSmaller == node) {
                parent->pSmaller = NULL;
            } else if (parent->pLarger == node) {
                parent->pLarger = NULL;
            }
        }
    }

    // Replaces node in its parent (or as root) by nothing, its only child, or its larger
    // subtree with the smaller subtree hung below the larger subtree's smallest node.
    void removeNode(tagNode* node)
    {
        tagNode* parent = node->pParent;
        tagNode** link = parent == NULL ? &m_pRoot : (parent->pSmaller == node ? &parent->pSmaller : &parent->pLarger);
        tagNode* replacement;
        if (node->pSmaller == NULL) {
            replacement = node->pLarger;
        } else if (node->pLarger == NULL) {
            replacement = node->pSmaller;
        } else {
            tagNode* smallest = leftmost(node->pLarger);
            smallest->pSmaller = node->pSmaller;
            node->pSmaller->pParent = smallest;
            replacement = node->pLarger;
        }
        *link = replacement;
        if (replacement != NULL) {
            replacement->pParent = parent;
        }
        delete node;
        --m_uiCount;
        dropSnapshot();
    }

    void dropSnapshot() const
    {
        Memory::free(m_pPair);
        m_pPair = NULL;
        m_uiIterator = 0;
        m_uiPairCount = 0;
    }

    // A fresh snapshot of count pairs; the position is left alone. False when it cannot be allocated.
    bool buildSnapshot() const
    {
        Memory::free(m_pPair);
        m_pPair = NULL;
        m_uiPairCount = 0;
        if (m_uiCount == 0) {
            return false;
        }
        m_pPair = static_cast<tagPair*>(Memory::mallocArray(m_uiCount, sizeof(tagPair), "Map2::tagPair"));
        if (m_pPair == NULL) {
            return false;
        }
        std::memset(static_cast<void*>(m_pPair), 0, size_t(m_uiCount) * sizeof(tagPair));
        createIterator(m_pRoot);
        return true;
    }

    // Copies other's pairs in key order through setValueByKey; other's position ends at its count.
    void copyFrom(const Map2& other)
    {
        other.resetIterator();
        while (other.hasNext()) {
            tagPair pair = other.next();
            if (pair.pKey == NULL) {
                break;
            }
            setValueByKey(*pair.pKey, *pair.pValue);
        }
    }
};

} // namespace Tavrel
