// MemoryScope: compares the memory manager's live counts around a scenario.
#include "tests/support/LeakCheck.h"

#include <gtest/gtest.h>

#include "platform/framework/base/Memory.h"

namespace TavrelTest {

// Takes a snapshot of the memory manager's live counts and bad pointer count when built, and
// compares it with the current values when destroyed. A difference fails the running test without
// stopping it, with the changed counts as the message. Objects made inside the scenario must
// therefore be gone before the scope ends.
MemoryScope::MemoryScope()
    : m_before(Tavrel::Memory::getLiveCounts()), m_uiBadBefore(Tavrel::Memory::getBadPointerCount())
{
}

MemoryScope::~MemoryScope()
{
    EXPECT_TRUE(clean()) << diff();
}

bool MemoryScope::clean() const
{
    return Tavrel::Memory::getLiveCounts() == m_before &&
           Tavrel::Memory::getBadPointerCount() == m_uiBadBefore;
}

std::string MemoryScope::diff() const
{
    std::map<std::string, long> after = Tavrel::Memory::getLiveCounts();
    std::map<std::string, long> names = m_before;
    // insert skips names already present, so this becomes the union of both snapshots. Its values
    // are not used; a name missing from one side counts as 0 there.
    names.insert(after.begin(), after.end());
    std::string out;
    for (const auto& entry : names) {
        long b = m_before.count(entry.first) ? m_before.at(entry.first) : 0;
        long a = after.count(entry.first) ? after.at(entry.first) : 0;
        if (a != b) {
            out += (entry.first.empty() ? std::string("(no class name)") : entry.first) + ": " +
                   std::to_string(b) + " -> " + std::to_string(a) + "\n";
        }
    }
    unsigned int bad = Tavrel::Memory::getBadPointerCount();
    if (bad != m_uiBadBefore) {
        out += "bad pointers: " + std::to_string(m_uiBadBefore) + " -> " + std::to_string(bad) + "\n";
    }
    return out;
}

} // namespace TavrelTest
