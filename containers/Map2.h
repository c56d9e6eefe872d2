// Map2<K, V, Cmp>: a balanced (red-black) search tree from keys to values held by value, with a lazily built
// snapshot for iteration; a look-up of an absent key answers the default value.
#pragma once

#include "containers/Compare.h"
#include "containers/ContainersInternal.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"

namespace Tavrel {

template <typename K, typename V, typename Cmp = tagNumCompare<K>>
class Map2 : public Object {
public:
    struct tagNode {
        tagNode(const K& k, const V& v, tagNode* parent)
            : key(k), value(v), pSmaller(NULL), pLarger(NULL), pParent(parent), bRed(true)
        {
        }

        K key;
        V value;
        tagNode* pSmaller;
        tagNode* pLarger;
        tagNode* pParent;
        bool bRed;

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
                m_pRoot->bRed = false;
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
    // True when the key is present (whatever its value).
    bool isExist(const K& key) const { return find(key) != NULL; }

    // Rebuilds the snapshot and restarts at its first pair.
    void resetIterator() const
    {
        m_uiIterator = 0;
        buildSnapshot();
    }

    // Appends the pairs of node's subtree, in ascending key order, to the snapshot.
    void createIterator(tagNode* node) const
    {
        ContainersInternal::treeAppendPairs(node, m_pPair, m_uiPairCount, m_uiCount,
                                            [](tagNode* n) { return &n->value; });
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
        tagNode* child = ContainersInternal::treeFindBelow(node, key, m_cmp);
        if (child == NULL) {
            return 0;
        }
        removeNode(child);
        return 1;
    }

    // Removes node's subtree in post-order, unlinking each node from its parent before its
    // value and key are destroyed and the node freed.
    void deleteTree(tagNode* node)
    {
        if (node == NULL) {
            return;
        }
        ContainersInternal::treeDestroy(m_pRoot, node, [this](tagNode* current) {
            delete current;
            --m_uiCount;
        });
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
    tagNode* find(const K& key) const { return ContainersInternal::treeFind(m_pRoot, key, m_cmp); }

    // Takes node out of the tree (see treeDetach), frees it with its key and value and drops the snapshot.
    void removeNode(tagNode* node)
    {
        ContainersInternal::treeDetach(m_pRoot, node);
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
        if (!ContainersInternal::renewPairs(m_pPair, m_uiPairCount, m_uiCount, "Map2::tagPair")) {
            return false;
        }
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
