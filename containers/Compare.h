// Key comparators of Map and Map2: stateless types answering isEqual(a, b) and isLess(a, b).
// A key type may serve as its own comparator by declaring the same two members.
#pragma once

#include <functional>

#include "platform/framework/base/String.h"

namespace Tavrel {

// Numbers, enumerations and pointers, by value in the order of T (signed for int).
template <typename T>
struct tagNumCompare {
    bool isEqual(const T& a, const T& b) const { return a == b; }
    bool isLess(const T& a, const T& b) const { return std::less<T>()(a, b); }
};

// String keys by String::compare.
struct tagStringCompare {
    bool isEqual(const String& a, const String& b) const { return a.compare(b) == 0; }
    bool isLess(const String& a, const String& b) const { return a.compare(b) < 0; }
};

// String keys by String::compareReverse (from the last character backwards).
struct tagStringReverseCompare {
    bool isEqual(const String& a, const String& b) const { return a.compareReverse(b) == 0; }
    bool isLess(const String& a, const String& b) const { return a.compareReverse(b) < 0; }
};

// const char* keys by the address itself, never by the characters.
struct tagCharPtrCompare {
    bool isEqual(const char* a, const char* b) const { return a == b; }
    bool isLess(const char* a, const char* b) const { return std::less<const char*>()(a, b); }
};

} // namespace Tavrel
