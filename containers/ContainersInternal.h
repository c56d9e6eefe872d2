// Helpers the container templates share: the growth rule, the overflow-safe block size, and the
// search-tree walks and pair snapshot of Map and Map2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/framework/base/Memory.h"

namespace Tavrel {
namespace ContainersInternal {

// The capacity that holds needed slots, starting from capacity and growing by c * 3 / 2 + 1.
// False when the rule would pass the 32-bit range before reaching needed.
inline bool growCapacity(unsigned int capacity, uint64_t needed, unsigned int& result)
{
    uint64_t c = capacity;
    while (c < needed) {
        c = c * 3 / 2 + 1;
        if (c > UINT32_MAX) {
            return false;
        }
    }
    result = static_cast<unsigned int>(c);
    return true;
}

// True when count elements of elementSize bytes fit in a size_t.
inline bool fitsBytes(uint64_t count, size_t elementSize)
{
    return elementSize == 0 || count <= SIZE_MAX / elementSize;
}

// --- search trees: Node has key, pSmaller, pLarger and pParent; Cmp answers isEqual and isLess ---

// The node holding key in the tree below root, NULL when absent.
template <typename Node, typename K, typename Cmp>
Node* treeFind(Node* root, const K& key, const Cmp& cmp)
{
    Node* node = root;
    while (node != NULL && !cmp.isEqual(key, node->key)) {
        node = cmp.isLess(key, node->key) ? node->pSmaller : node->pLarger;
    }
    return node;
}

template <typename Node>
Node* treeLeftmost(Node* node)
{
    while (node->pSmaller != NULL) {
        node = node->pSmaller;
    }
    return node;
}

// The next node in key order within top's subtree, NULL after its last.
template <typename Node>
Node* treeSuccessor(Node* node, const Node* top)
{
    if (node->pLarger != NULL) {
        return treeLeftmost(node->pLarger);
    }
    while (node != top && node->pParent->pLarger == node) {
        node = node->pParent;
    }
    return node == top ? NULL : node->pParent;
}

// Clears the parent's link to node; node keeps its own parent link.
template <typename Node>
void treeUnlink(Node* node)
{
    Node* parent = node->pParent;
    if (parent != NULL) {
        if (parent->pSmaller == node) {
            parent->pSmaller = NULL;
        } else if (parent->pLarger == node) {
            parent->pLarger = NULL;
        }
    }
}

// Walks down from node (equal keys stop the walk, smaller keys go to the smaller side) and hangs
// make(parent) at the free link where key belongs. The new node; NULL when key is present or
// make answers NULL, and the tree is left as it was.
template <typename Node, typename K, typename Cmp, typename Make>
Node* treeInsertBelow(Node* node, const K& key, const Cmp& cmp, Make make)
{
    while (node != NULL) {
        if (cmp.isEqual(key, node->key)) {
            return NULL;
        }
        Node** link = cmp.isLess(key, node->key) ? &node->pSmaller : &node->pLarger;
        if (*link == NULL) {
            Node* child = make(node);
            if (child == NULL) {
                return NULL;
            }
            *link = child;
            return child;
        }
        node = *link;
    }
    return NULL;
}

// The node holding key below node (node itself is not compared), NULL when absent.
template <typename Node, typename K, typename Cmp>
Node* treeFindBelow(Node* node, const K& key, const Cmp& cmp)
{
    while (node != NULL) {
        Node* child = cmp.isLess(key, node->key) ? node->pSmaller : node->pLarger;
        if (child == NULL) {
            return NULL;
        }
        if (cmp.isEqual(child->key, key)) {
            return child;
        }
        node = child;
    }
    return NULL;
}

// Replaces node in its parent (or as root) by nothing, its only child, or its larger subtree with
// the smaller subtree hung below the larger subtree's smallest node. The caller frees node.
template <typename Node>
void treeDetach(Node*& root, Node* node)
{
    Node* parent = node->pParent;
    Node** link = parent == NULL ? &root : (parent->pSmaller == node ? &parent->pSmaller : &parent->pLarger);
    Node* replacement;
    if (node->pSmaller == NULL) {
        replacement = node->pLarger;
    } else if (node->pLarger == NULL) {
        replacement = node->pSmaller;
    } else {
        Node* smallest = treeLeftmost(node->pLarger);
        smallest->pSmaller = node->pSmaller;
        node->pSmaller->pParent = smallest;
        replacement = node->pLarger;
    }
    *link = replacement;
    if (replacement != NULL) {
        replacement->pParent = parent;
    }
}

// Walks node's subtree (not NULL) in post-order (smaller subtree, larger subtree, node) and hands
// each node, unlinked from its parent, to destroy. root becomes NULL when node is the root.
template <typename Node, typename Destroy>
void treeDestroy(Node*& root, Node* node, Destroy destroy)
{
    if (node == root) {
        root = NULL;
    }
    Node* current = node;
    for (;;) {
        if (current->pSmaller != NULL) {
            current = current->pSmaller;
        } else if (current->pLarger != NULL) {
            current = current->pLarger;
        } else {
            Node* parent = current->pParent;
            treeUnlink(current);
            bool last = current == node;
            destroy(current);
            if (last) {
                break;
            }
            current = parent;
        }
    }
}

// --- pair snapshots: Pair has pKey and pValue ---

// Frees pairs and allocates a zeroed block of count pairs under className, with pairCount at 0.
// False, pairs NULL, when count is 0 or the block cannot be allocated.
template <typename Pair>
bool renewPairs(Pair*& pairs, unsigned int& pairCount, unsigned int count, const char* className)
{
    Memory::free(pairs);
    pairs = NULL;
    pairCount = 0;
    if (count == 0) {
        return false;
    }
    pairs = static_cast<Pair*>(Memory::mallocArray(count, sizeof(Pair), className));
    if (pairs == NULL) {
        return false;
    }
    std::memset(static_cast<void*>(pairs), 0, size_t(count) * sizeof(Pair));
    return true;
}

// Appends the pairs of node's subtree, in ascending key order, to pairs while fewer than count
// are there; valueOf(node) gives a pair's value pointer. Nothing when node or pairs is NULL.
template <typename Pair, typename Node, typename ValueOf>
void treeAppendPairs(Node* node, Pair* pairs, unsigned int& pairCount, unsigned int count, ValueOf valueOf)
{
    if (node == NULL || pairs == NULL) {
        return;
    }
    // In-order walk by parent links, bounded to node's subtree.
    Node* current = treeLeftmost(node);
    while (current != NULL && pairCount < count) {
        pairs[pairCount].pKey = &current->key;
        pairs[pairCount].pValue = valueOf(current);
        ++pairCount;
        current = treeSuccessor(current, node);
    }
}

} // namespace ContainersInternal
} // namespace Tavrel
