// The memory manager: class counts, pointer checks, the allocation fault switch.
#include <gtest/gtest.h>

#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;

namespace {

struct Named : public Object {
    int value = 7;
    TAVREL_DECLARE_ALLOCATOR("TestNamed")
};

} // namespace

TEST(Memory, CountsLiveBlocksPerClassName)
{
    TavrelTest::MemoryScope scope;
    long before = Memory::getLiveCount("TestNamed");
    Named* a = new Named;
    Named* b = new Named;
    EXPECT_EQ(Memory::getLiveCount("TestNamed"), before + 2);
    delete a;
    EXPECT_EQ(Memory::getLiveCount("TestNamed"), before + 1);
    b->release(); // count 0: released at once
    EXPECT_EQ(Memory::getLiveCount("TestNamed"), before);
}

TEST(Memory, CheckPtrAcceptsNullAndInteriorPointersAndLogsForeignOnes)
{
    char* block = static_cast<char*>(Memory::malloc(16));
    EXPECT_TRUE(Memory::checkPtr(NULL, "Test::null"));
    EXPECT_TRUE(Memory::checkPtr(block, "Test::start"));
    EXPECT_TRUE(Memory::checkPtr(block + 15, "Test::inside"));
    unsigned int bad = Memory::getBadPointerCount();
    int onStack = 0;
    CLog::startCapture();
    EXPECT_FALSE(Memory::checkPtr(&onStack, "Array::getItem"));
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find(L"Array::getItem"), std::wstring::npos);
    Memory::free(block);
    EXPECT_FALSE(Memory::checkPtr(block, "Test::freed"));
    EXPECT_EQ(Memory::getBadPointerCount(), bad + 2);
    Memory::resetBadPointerCount();
}

TEST(Memory, FailsTheNthNextAllocationOfOneClass)
{
    Memory::failAllocation(2, "TestNamed");
    void* unnamed = Memory::malloc(8); // not counted: another class
    Named* first = new Named;
    Named* second = new Named; // the second named one fails, constructor skipped
    Named* third = new Named;
    EXPECT_NE(unnamed, nullptr);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(third, nullptr);
    delete first;
    delete third;
    Memory::free(unnamed);
}

TEST(Memory, RefusesOverflowingArraySizes)
{
    EXPECT_EQ(Memory::mallocArray(size_t(1) << 62, 16), nullptr);
    void* ok = Memory::mallocArray(4, 4);
    EXPECT_NE(ok, nullptr);
    Memory::free(ok);
}
