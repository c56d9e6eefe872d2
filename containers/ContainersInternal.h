// Helpers the container templates share: the growth rule, the overflow-safe block size, and the
// red-black search tree walks and pair snapshot of Map and Map2.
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

// --- search trees: Node has key, pSmaller, pLarger, pParent and bRed; Cmp answers isEqual and isLess.
// The trees are red-black (the root and every NULL link black, no red node with a red child, the
// same number of black nodes on every path down), so look-ups, inserts and removals take
// O(log n) steps whatever the order of the keys, and every walk is a loop, never a recursion. ---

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

// Turns x's larger child up into x's place: x becomes its smaller child.
template <typename Node>
void treeRotateSmaller(Node*& root, Node* x)
{
    Node* y = x->pLarger;
    x->pLarger = y->pSmaller;
    if (y->pSmaller != NULL) {
        y->pSmaller->pParent = x;
    }
    y->pParent = x->pParent;
    if (x->pParent == NULL) {
        root = y;
    } else if (x->pParent->pSmaller == x) {
        x->pParent->pSmaller = y;
    } else {
        x->pParent->pLarger = y;
    }
    y->pSmaller = x;
    x->pParent = y;
}

// Turns x's smaller child up into x's place: x becomes its larger child.
template <typename Node>
void treeRotateLarger(Node*& root, Node* x)
{
    Node* y = x->pSmaller;
    x->pSmaller = y->pLarger;
    if (y->pLarger != NULL) {
        y->pLarger->pParent = x;
    }
    y->pParent = x->pParent;
    if (x->pParent == NULL) {
        root = y;
    } else if (x->pParent->pLarger == x) {
        x->pParent->pLarger = y;
    } else {
        x->pParent->pSmaller = y;
    }
    y->pLarger = x;
    x->pParent = y;
}

template <typename Node>
inline bool treeIsRed(const Node* node)
{
    return node != NULL && node->bRed;
}

// Restores the red-black rules after node was hung, red, at a free link of the tree.
template <typename Node>
void treeInsertFixup(Node*& root, Node* node)
{
    node->bRed = true;
    while (treeIsRed(node->pParent)) {
        Node* parent = node->pParent;
        Node* grand = parent->pParent;  // a red parent is never the root
        if (parent == grand->pSmaller) {
            Node* uncle = grand->pLarger;
            if (treeIsRed(uncle)) {
                parent->bRed = false;
                uncle->bRed = false;
                grand->bRed = true;
                node = grand;
                continue;
            }
            if (node == parent->pLarger) {
                node = parent;
                treeRotateSmaller(root, node);
                parent = node->pParent;
            }
            parent->bRed = false;
            grand->bRed = true;
            treeRotateLarger(root, grand);
        } else {
            Node* uncle = grand->pSmaller;
            if (treeIsRed(uncle)) {
                parent->bRed = false;
                uncle->bRed = false;
                grand->bRed = true;
                node = grand;
                continue;
            }
            if (node == parent->pSmaller) {
                node = parent;
                treeRotateLarger(root, node);
                parent = node->pParent;
            }
            parent->bRed = false;
            grand->bRed = true;
            treeRotateSmaller(root, grand);
        }
    }
    root->bRed = false;
}

// Puts v (may be NULL) in u's place below u's parent.
template <typename Node>
void treeTransplant(Node*& root, Node* u, Node* v)
{
    if (u->pParent == NULL) {
        root = v;
    } else if (u->pParent->pSmaller == u) {
        u->pParent->pSmaller = v;
    } else {
        u->pParent->pLarger = v;
    }
    if (v != NULL) {
        v->pParent = u->pParent;
    }
}

// Restores the red-black rules after a black node left the place now held by node (may be
// NULL) below parent.
template <typename Node>
void treeEraseFixup(Node*& root, Node* node, Node* parent)
{
    while (node != root && !treeIsRed(node)) {
        if (node == parent->pSmaller) {
            Node* sibling = parent->pLarger;
            if (treeIsRed(sibling)) {
                sibling->bRed = false;
                parent->bRed = true;
                treeRotateSmaller(root, parent);
                sibling = parent->pLarger;
            }
            if (!treeIsRed(sibling->pSmaller) && !treeIsRed(sibling->pLarger)) {
                sibling->bRed = true;
                node = parent;
                parent = node->pParent;
            } else {
                if (!treeIsRed(sibling->pLarger)) {
                    sibling->pSmaller->bRed = false;
                    sibling->bRed = true;
                    treeRotateLarger(root, sibling);
                    sibling = parent->pLarger;
                }
                sibling->bRed = parent->bRed;
                parent->bRed = false;
                sibling->pLarger->bRed = false;
                treeRotateSmaller(root, parent);
                node = root;
                parent = NULL;
            }
        } else {
            Node* sibling = parent->pSmaller;
            if (treeIsRed(sibling)) {
                sibling->bRed = false;
                parent->bRed = true;
                treeRotateLarger(root, parent);
                sibling = parent->pSmaller;
            }
            if (!treeIsRed(sibling->pSmaller) && !treeIsRed(sibling->pLarger)) {
                sibling->bRed = true;
                node = parent;
                parent = node->pParent;
            } else {
                if (!treeIsRed(sibling->pSmaller)) {
                    sibling->pLarger->bRed = false;
                    sibling->bRed = true;
                    treeRotateSmaller(root, sibling);
                    sibling = parent->pSmaller;
                }
                sibling->bRed = parent->bRed;
                parent->bRed = false;
                sibling->pSmaller->bRed = false;
                treeRotateLarger(root, parent);
                node = root;
                parent = NULL;
            }
        }
    }
    if (node != NULL) {
        node->bRed = false;
    }
}

// Takes node out of the tree, relinking (never copying) the nodes that stay, and rebalances.
// Every other node keeps its key and value; node is left unlinked. The caller frees node.
template <typename Node>
void treeDetach(Node*& root, Node* node)
{
    bool removedRed = node->bRed;
    Node* hole;        // what takes the removed black's place, may be NULL
    Node* holeParent;
    if (node->pSmaller == NULL) {
        hole = node->pLarger;
        holeParent = node->pParent;
        treeTransplant(root, node, node->pLarger);
    } else if (node->pLarger == NULL) {
        hole = node->pSmaller;
        holeParent = node->pParent;
        treeTransplant(root, node, node->pSmaller);
    } else {
        Node* next = treeLeftmost(node->pLarger);
        removedRed = next->bRed;
        hole = next->pLarger;
        if (next->pParent == node) {
            holeParent = next;
        } else {
            holeParent = next->pParent;
            treeTransplant(root, next, next->pLarger);
            next->pLarger = node->pLarger;
            next->pLarger->pParent = next;
        }
        treeTransplant(root, node, next);
        next->pSmaller = node->pSmaller;
        next->pSmaller->pParent = next;
        next->bRed = node->bRed;
    }
    if (!removedRed) {
        treeEraseFixup(root, hole, holeParent);
    }
    node->pSmaller = NULL;
    node->pLarger = NULL;
    node->pParent = NULL;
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
