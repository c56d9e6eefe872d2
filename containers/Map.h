// Map<K, V, Cmp>: an unbalanced search tree from keys to pointers to V, as a rule owning them, with
// a lazily built snapshot of its pairs in key order for iteration and access by index.
#pragma once

#include <cstring>

#include "containers/Compare.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"

namespace Tavrel {

template <typename K, typename V, typename Cmp = tagNumCompare<K>>
class Map : public Object {
public:
    struct tagNode {
        tagNode(const K& k, V* value, tagNode* parent)
            : key(k), pValue(value), pSmaller(NULL), pLarger(NULL), pParent(parent)
        {
        }

        K key;
        V* pValue;
        tagNode* pSmaller;
        tagNode* pLarger;
        tagNode* pParent;

        TAVREL_DECLARE_ALLOCATOR("Map::tagNode")
    };

    // pKey points at the node's key, the node's first field.
    struct tagPair {
        const K* pKey;
        V* pValue;
    };

    // ownItems false: the map deletes no value and makes no pointer checks.
    explicit Map(bool ownItems = true)
        : m_bOwnItems(ownItems), m_pRoot(NULL), m_pPair(NULL), m_uiCount(0), m_uiIterator(0), m_uiPairCount(0),
          m_cmp()
    {
    }
    virtual ~Map() { clear(); }

    // Two maps owning the same values would delete them twice.
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // Stores the pair. False when the key is present or no node can be allocated: the map keeps
    // its old value and the caller keeps the passed one.
    bool addItem(const K& key, V* value)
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

    // Inserts below node: equal keys stop the walk, smaller keys go to the smaller side.
    bool addChild(tagNode* node, const K& key, V* value)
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

    // The value of key, NULL when absent.
    V* getValueByKey(const K& key) const
    {
        tagNode* node = find(key);
        if (m_bOwnItems) {
            Memory::checkPtr(node != NULL ? node->pValue : NULL, "Map::getValueByKey");
        }
        return node != NULL ? node->pValue : NULL;
    }

    V* operator[](const K& key) const
    {
        V* value = getValueByKey(key);
        if (m_bOwnItems) {
            Memory::checkPtr(value, "Map::operator[]");
        }
        return value;
    }

    // The value of pair number index in key order, NULL past the count. Builds the snapshot
    // when there is none and leaves an existing one and the position as they are.
    V* getValueByIndex(unsigned int index)
    {
        if (index >= m_uiCount || (m_pPair == NULL && !buildSnapshot())) {
            return NULL;
        }
        if (m_bOwnItems) {
            Memory::checkPtr(m_pPair[index].pValue, "Map::getValueByIndex");
        }
        return m_pPair[index].pValue;
    }

    unsigned int getCount() const { return m_uiCount; }

    // Rebuilds the snapshot and restarts at its first pair.
    void resetIterator()
    {
        m_uiIterator = 0;
        buildSnapshot();
    }

    // Appends the pairs of node's subtree, in ascending key order, to the snapshot.
    void createIterator(tagNode* node)
    {
        if (node == NULL || m_pPair == NULL) {
            return;
        }
        // In-order walk by parent links, bounded to node's subtree.
        tagNode* current = leftmost(node);
        while (current != NULL && m_uiPairCount < m_uiCount) {
            m_pPair[m_uiPairCount].pKey = &current->key;
            m_pPair[m_uiPairCount].pValue = current->pValue;
            ++m_uiPairCount;
            current = successor(current, node);
        }
    }

    bool hasNext() const { return m_uiIterator < m_uiCount; }

    // The pair at the position, advancing it. Builds the snapshot when a change dropped it;
    // a pair of NULLs once past the count or when the snapshot cannot be built.
    tagPair next()
    {
        tagPair none = {NULL, NULL};
        if (m_uiIterator >= m_uiCount || (m_pPair == NULL && !buildSnapshot())) {
            return none;
        }
        if (m_bOwnItems) {
            Memory::checkPtr(m_pPair[m_uiIterator].pValue, "Map::next");
        }
        return m_pPair[m_uiIterator++];
    }

    // Removes key (an owning map deletes its value). False when absent or the map is empty.
    bool deleteItem(const K& key)
    {
        if (m_pRoot == NULL) {
            return false;
        }
        if (!m_cmp.isEqual(m_pRoot->key, key)) {
            return deleteItemByDLR(m_pRoot, key);
        }
        removeNode(m_pRoot);
        return true;
    }

    // Searches below node (node itself is not compared) and removes the node holding key.
    bool deleteItemByDLR(tagNode* node, const K& key)
    {
        while (node != NULL) {
            tagNode* child = m_cmp.isLess(key, node->key) ? node->pSmaller : node->pLarger;
            if (child == NULL) {
                return false;
            }
            if (m_cmp.isEqual(child->key, key)) {
                removeNode(child);
                return true;
            }
            node = child;
        }
        return false;
    }

    // Deletes the node's value (when owning) and frees the node. The node must be unlinked.
    void deleteNode(tagNode* node)
    {
        if (node == NULL) {
            return;
        }
        if (m_bOwnItems) {
            Memory::checkPtr(node->pValue, "Map::deleteNode");
            if (node->pValue != NULL) {
                delete node->pValue;
            }
        }
        delete node;
    }

    // Removes node's subtree in post-order (smaller subtree, larger subtree, node), unlinking
    // each node from its parent before it is deleted.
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
                deleteNode(current);
                --m_uiCount;
                if (last) {
                    break;
                }
                current = parent;
            }
        }
        dropSnapshot();
    }

    // Deletes every value (when owning) and node.
    void clear()
    {
        dropSnapshot();
        deleteTree(m_pRoot);
        m_pRoot = NULL;
        m_uiCount = 0;
    }

    TAVREL_DECLARE_ALLOCATOR("Map")

protected:
    bool m_bOwnItems;
    tagNode* m_pRoot;
    tagPair* m_pPair;
    unsigned int m_uiCount;
    unsigned int m_uiIterator;
    unsigned int m_uiPairCount;
    Cmp m_cmp;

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

    void unlink(tagNode* node)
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
        deleteNode(node);
        --m_uiCount;
        dropSnapshot();
    }

    void dropSnapshot()
    {
        Memory::free(m_pPair);
        m_pPair = NULL;
        m_uiIterator = 0;
        m_uiPairCount = 0;
    }

    // A fresh snapshot of count pairs; the position is left alone. False when it cannot be allocated.
    bool buildSnapshot()
    {
        Memory::free(m_pPair);
        m_pPair = NULL;
        m_uiPairCount = 0;
        if (m_uiCount == 0) {
            return false;
        }
        m_pPair = static_cast<tagPair*>(Memory::mallocArray(m_uiCount, sizeof(tagPair), "Map::tagPair"));
        if (m_pPair == NULL) {
            return false;
        }
        std::memset(static_cast<void*>(m_pPair), 0, size_t(m_uiCount) * sizeof(tagPair));
        createIterator(m_pRoot);
        return true;
    }
};

} // namespace Tavrel
