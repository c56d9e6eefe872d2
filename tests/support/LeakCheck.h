// Test helper: the memory manager's live counts and bad-pointer count must be the same at
// the end of a scope as at its start.
#pragma once

#include <map>
#include <string>

namespace TavrelTest {

class MemoryScope {
public:
    MemoryScope();
    // Adds a test failure when a class count changed or a bad pointer was seen.
    ~MemoryScope();
    // The class names whose counts differ, as "name: before -> after" lines.
    std::string diff() const;
    bool clean() const;

private:
    std::map<std::string, long> m_before;
    unsigned int m_uiBadBefore;
};

} // namespace TavrelTest
