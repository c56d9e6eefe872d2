// Probes for the map tests: the tree's root and snapshot, its shape as text, checks of its links
// and red-black rules, and its height.
#pragma once

#include <string>

#include "containers/Map.h"
#include "containers/Map2.h"

namespace TavrelTest {

template <typename K, typename V, typename Cmp = Tavrel::tagNumCompare<K>>
class MapProbe : public Tavrel::Map<K, V, Cmp> {
public:
    using Tavrel::Map<K, V, Cmp>::Map;
    typedef typename Tavrel::Map<K, V, Cmp>::tagNode Node;
    Node* root() const { return this->m_pRoot; }
    bool hasSnapshot() const { return this->m_pPair != NULL; }
    unsigned int position() const { return this->m_uiIterator; }
};

template <typename K, typename V, typename Cmp = Tavrel::tagNumCompare<K>>
class Map2Probe : public Tavrel::Map2<K, V, Cmp> {
public:
    Map2Probe() = default;
    Map2Probe(const Map2Probe&) = default;
    Map2Probe& operator=(const Map2Probe&) = default;
    typedef typename Tavrel::Map2<K, V, Cmp>::tagNode Node;
    Node* root() const { return this->m_pRoot; }
    bool hasSnapshot() const { return this->m_pPair != NULL; }
    unsigned int position() const { return this->m_uiIterator; }
};

// "key(smaller,larger)" for a node with children, "key" for a leaf, "" for none.
template <typename Node>
std::string shape(const Node* node)
{
    if (node == NULL) {
        return "";
    }
    std::string text = std::to_string(node->key);
    if (node->pSmaller != NULL || node->pLarger != NULL) {
        text += "(" + shape(node->pSmaller) + "," + shape(node->pLarger) + ")";
    }
    return text;
}

// Every node's parent link points at its parent and the keys keep the search order.
template <typename Node>
bool linksValid(const Node* node, const Node* parent = NULL)
{
    if (node == NULL) {
        return true;
    }
    if (node->pParent != parent) {
        return false;
    }
    if (node->pSmaller != NULL && !(node->pSmaller->key < node->key)) {
        return false;
    }
    if (node->pLarger != NULL && !(node->key < node->pLarger->key)) {
        return false;
    }
    return linksValid(node->pSmaller, node) && linksValid(node->pLarger, node);
}

// The black height of node's subtree when the red-black rules hold below it, -1 otherwise.
template <typename Node>
int blackHeight(const Node* node)
{
    if (node == NULL) {
        return 1;
    }
    if (node->bRed && ((node->pSmaller != NULL && node->pSmaller->bRed) || (node->pLarger != NULL && node->pLarger->bRed))) {
        return -1;
    }
    int smaller = blackHeight(node->pSmaller);
    int larger = blackHeight(node->pLarger);
    if (smaller < 0 || smaller != larger) {
        return -1;
    }
    return smaller + (node->bRed ? 0 : 1);
}

// A black root and the red-black rules below it.
template <typename Node>
bool redBlackValid(const Node* root)
{
    return (root == NULL || !root->bRed) && blackHeight(root) > 0;
}

template <typename Node>
int height(const Node* node)
{
    if (node == NULL) {
        return 0;
    }
    int smaller = height(node->pSmaller);
    int larger = height(node->pLarger);
    return 1 + (smaller > larger ? smaller : larger);
}

} // namespace TavrelTest
