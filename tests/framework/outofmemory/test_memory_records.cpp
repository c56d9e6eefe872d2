// The memory manager when its own records cannot grow (the global operator new fails while
// std::malloc works): the allocation fails, the block is given back, every record stays as it
// was, and the next allocation works.
#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "platform/framework/base/Memory.h"
#include "tests/support/FailingNew.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

struct Counts {
    long live;
    size_t blocks;
    size_t large;
    bool operator==(const Counts& o) const { return live == o.live && blocks == o.blocks && large == o.large; }
};

Counts countsOf(const char* className)
{
    return Counts{Memory::getLiveCount(className), Memory::getBlockCount(), Memory::getLargeBlockCount()};
}

} // namespace

// Blocks are allocated until the armed failure of operator new lands inside one allocation: the
// growth of the block table, or the insert into the large-block index.
TEST(MemoryRecords, AFailedRecordFailsTheAllocationAndLeavesEveryRecordAsItWas)
{
    struct Case {
        const char* name;
        size_t size;
        unsigned int nth; // the call of operator new that fails within one allocation
    };
    const Case cases[] = {
        {"small block, the table cannot grow", 24, 1},
        {"large block, its index cannot take it", 4096, 1},
        {"large block, the table cannot grow after the index took it", 4096, 2},
    };
    const char* const kName = "TestRecords";
    Memory::free(Memory::malloc(1, kName)); // the name is recorded: only the blocks' records grow
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryScope scope;
        // Blocks of both kinds made before: they must stay known.
        std::vector<std::pair<char*, size_t>> kept;
        kept.reserve(1 << 17);
        for (size_t i = 0; i < 80; ++i) {
            size_t size = i % 5 == 0 ? 4096 : 24;
            kept.emplace_back(static_cast<char*>(Memory::malloc(size, kName)), size);
            ASSERT_NE(kept.back().first, nullptr);
        }
        bool hit = false;
        while (!hit && kept.size() < kept.capacity()) {
            const Counts before = countsOf(kName);
            failOperatorNew(c.nth);
            char* block = static_cast<char*>(Memory::malloc(c.size, kName));
            hit = operatorNewFailed();
            failOperatorNew(0);
            if (!hit) {
                ASSERT_NE(block, nullptr);
                kept.emplace_back(block, c.size);
                continue;
            }
            EXPECT_EQ(block, nullptr);
            EXPECT_TRUE(countsOf(kName) == before);
        }
        ASSERT_TRUE(hit) << "no allocation needed a record to grow";
        // The records take the next block, and every earlier one is still known by its start and
        // by its last byte.
        char* next = static_cast<char*>(Memory::malloc(c.size, kName));
        ASSERT_NE(next, nullptr);
        kept.emplace_back(next, c.size);
        unsigned int bad = Memory::getBadPointerCount();
        for (const auto& block : kept) {
            EXPECT_TRUE(Memory::checkPtr(block.first, "Test::start"));
            EXPECT_TRUE(Memory::checkPtr(block.first + block.second - 1, "Test::last"));
        }
        EXPECT_EQ(Memory::getBadPointerCount(), bad);
        for (const auto& block : kept) {
            Memory::free(block.first);
        }
    }
}

// A class name seen for the first time that cannot be recorded fails the allocation; the next
// allocation records it.
TEST(MemoryRecords, ANewClassNameThatCannotBeRecordedFailsTheAllocation)
{
    MemoryScope scope;
    static unsigned int s_run = 0;
    char name[32];
    std::snprintf(name, sizeof(name), "TestUnrecordedName%u", ++s_run); // new in every run
    const Counts before = countsOf(name);
    failOperatorNew(1);
    void* first = Memory::malloc(8, name);
    EXPECT_TRUE(operatorNewFailed());
    failOperatorNew(0);
    EXPECT_EQ(first, nullptr);
    EXPECT_TRUE(countsOf(name) == before);

    void* second = Memory::malloc(8, name);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Memory::getLiveCount(name), before.live + 1);
    Memory::free(second);
}

// A known name passed at an address not seen before (the same literal in another library) is
// found by its text; that the address cannot be remembered does not fail the allocation.
TEST(MemoryRecords, AKnownNameAtANewAddressIsCountedEvenWhenTheAddressCannotBeKept)
{
    MemoryScope scope;
    static char copy[] = "TestKnown";
    Memory::free(Memory::malloc(8, "TestKnown"));
    failOperatorNew(1);
    void* block = Memory::malloc(8, copy);
    EXPECT_TRUE(operatorNewFailed());
    failOperatorNew(0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Memory::getLiveCount("TestKnown"), 1);
    Memory::free(block);
}
