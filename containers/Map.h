// Map<K, V, Cmp>: a balanced (red-black) search tree from keys to pointers to V, as a rule owning them, with
// a lazily built snapshot of its pairs in key order for iteration and access by index.
#pragma once

#include "containers/Compare.h"
#include "containers/ContainersInternal.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"

namespace Tavrel {

template <typename K, typename V, typename Cmp = tagNumCompare<K>>
class Map : public Object {
public:
    struct tagNode {
        tagNode(const K& k, V* value, tagNode* parent)
            : key(k), pValue(value), pSmaller(NULL), pLarger(NULL), pParent(parent), bRed(true)
        {
        }

        K key;
        V* pValue;
        tagNode* pSmaller;
        tagNode* pLarger;
        tagNode* pParent;
        bool bRed;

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
                m_pRoot->bRed = false;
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
        tagNode* child = ContainersInternal::treeInsertBelow(
            node, key, m_cmp, [&key, &value](tagNode* parent) { return new tagNode(key, value, parent); });
        if (child == NULL) {
            return false;
        }
        ContainersInternal::treeInsertFixup(m_pRoot, child);
        ++m_uiCount;
        dropSnapshot();
        return true;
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
        ContainersInternal::treeAppendPairs(node, m_pPair, m_uiPairCount, m_uiCount,
                                            [](tagNode* n) { return n->pValue; });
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
        tagNode* child = ContainersInternal::treeFindBelow(node, key, m_cmp);
        if (child == NULL) {
            return false;
        }
        removeNode(child);
        return true;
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
        ContainersInternal::treeDestroy(m_pRoot, node, [this](tagNode* current) {
            deleteNode(current);
            --m_uiCount;
        });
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
    tagNode* find(const K& key) const { return ContainersInternal::treeFind(m_pRoot, key, m_cmp); }

    // Takes node out of the tree (see treeDetach), frees it with its value (when owning) and drops the snapshot.
    void removeNode(tagNode* node)
    {
        ContainersInternal::treeDetach(m_pRoot, node);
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
        if (!ContainersInternal::renewPairs(m_pPair, m_uiPairCount, m_uiCount, "Map::tagPair")) {
            return false;
        }
        createIterator(m_pRoot);
        return true;
    }
};

} // namespace Tavrel
