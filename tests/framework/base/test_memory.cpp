// The memory manager: class counts, pointer checks, the allocation fault switch.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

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

// A plug-in that was closed can leave its class name's address to another plug-in's literal. The
// buffer stands for that address: its text changes between the two allocations, which the thread
// that allocated first (its cache) and a fresh thread (the manager's address map) both make. The
// texts differ in their first word, in a later one, or only in length.
TEST(Memory, ANameAtAnotherNamesAddressCountsUnderItsOwnText)
{
    struct Texts {
        const char* first;
        const char* second;
    };
    const Texts texts[] = {
        {"PluginAlpha", "PluginBravo"},
        {"PluginAlphaOne", "PluginAlphaTwo"},
        {"Plugin16CharsAbc", "Plugin16CharsAbd"},
        {"PluginAlphaLonger", "PluginAlpha"},
        {"PluginAlpha", "PluginAlphaLonger"},
    };
    static char literal[32];
    for (const Texts& text : texts) {
        for (bool freshThread : {false, true}) {
            SCOPED_TRACE(std::string(text.first) + " then " + text.second +
                         (freshThread ? ", a fresh thread" : ", the same thread"));
            std::strcpy(literal, text.first);
            void* first = Memory::malloc(8, literal);
            EXPECT_EQ(Memory::getLiveCount(text.first), 1);
            Memory::free(first);

            std::strcpy(literal, text.second);
            void* second = NULL;
            if (freshThread) {
                std::thread([&second] { second = Memory::malloc(8, literal); }).join();
            } else {
                second = Memory::malloc(8, literal);
            }
            EXPECT_EQ(Memory::getLiveCount(text.second), 1);
            EXPECT_EQ(Memory::getLiveCount(text.first), 0);
            Memory::free(second);
            EXPECT_EQ(Memory::getLiveCount(text.second), 0);
        }
    }
}

TEST(Memory, RefusesOverflowingArraySizes)
{
    EXPECT_EQ(Memory::mallocArray(size_t(1) << 62, 16), nullptr);
    void* ok = Memory::mallocArray(4, 4);
    EXPECT_NE(ok, nullptr);
    Memory::free(ok);
}

TEST(Memory, FindsLiveBlocksByStartAndInsideAfterManyAllocationsAndFrees)
{
    long before = Memory::getLiveCount("TestMany");
    std::vector<std::pair<char*, size_t>> live;
    std::vector<char*> freed;
    // Small blocks, the largest small one, and large ones that are kept apart for inside pointers.
    const size_t sizes[] = {8, 24, 61, 1024, 1025, 5000, 40, 16};
    for (size_t i = 0; i < 3000; ++i) {
        size_t size = sizes[i % (sizeof(sizes) / sizeof(sizes[0]))];
        live.emplace_back(static_cast<char*>(Memory::malloc(size, "TestMany")), size);
        ASSERT_NE(live.back().first, nullptr);
    }
    for (size_t i = live.size(); i-- > 0;) {
        if (i % 3 == 0) {
            freed.push_back(live[i].first);
            Memory::free(live[i].first);
            live.erase(live.begin() + static_cast<long>(i));
        }
    }
    EXPECT_EQ(Memory::getLiveCount("TestMany"), before + static_cast<long>(live.size()));
    for (const auto& block : live) {
        EXPECT_TRUE(Memory::checkPtr(block.first, "Test::start"));
        EXPECT_TRUE(Memory::checkPtr(block.first + block.second / 2, "Test::middle"));
        EXPECT_TRUE(Memory::checkPtr(block.first + block.second - 1, "Test::last"));
    }
    ASSERT_GT(live.size(), 0u);

    unsigned int bad = Memory::getBadPointerCount();
    CLog::startCapture();
    for (char* gone : freed) {
        EXPECT_FALSE(Memory::checkPtr(gone, "Test::freed"));
    }
    // Freeing a pointer inside a block is refused and leaves the block live.
    Memory::free(live[0].first + 1);
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    EXPECT_EQ(lines.size(), freed.size() + 1);
    EXPECT_EQ(Memory::getBadPointerCount(), bad + freed.size() + 1);
    EXPECT_TRUE(Memory::checkPtr(live[0].first, "Test::kept"));

    for (const auto& block : live) {
        Memory::free(block.first);
    }
    EXPECT_EQ(Memory::getLiveCount("TestMany"), before);
    Memory::resetBadPointerCount();
}

TEST(Memory, KeepsCountsAcrossThreads)
{
    long before = Memory::getLiveCount("TestThreads");
    unsigned int bad = Memory::getBadPointerCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            std::vector<char*> mine;
            for (int round = 0; round < 200; ++round) {
                for (int i = 0; i < 20; ++i) {
                    mine.push_back(static_cast<char*>(Memory::malloc(24, "TestThreads")));
                }
                for (char* block : mine) {
                    Memory::checkPtr(block + 5, "Test::thread");
                    Memory::free(block);
                }
                mine.clear();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(Memory::getLiveCount("TestThreads"), before);
    EXPECT_EQ(Memory::getBadPointerCount(), bad);
}

// Blocks made on one thread and checked and freed on another, small and large, while counts are
// read: the counts come back and no live block is ever reported bad.
TEST(Memory, BlocksHandedBetweenThreadsStayKnown)
{
    long before = Memory::getLiveCount("TestHandOff");
    unsigned int bad = Memory::getBadPointerCount();
    const int kThreads = 4;
    const int kBlocks = 2000;
    std::vector<std::vector<char*>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &made] {
            for (int i = 0; i < kBlocks; ++i) {
                size_t size = (i % 10 == 0) ? 4096 : 16 + size_t(i % 7) * 8;
                made[t].push_back(static_cast<char*>(Memory::malloc(size, "TestHandOff")));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(Memory::getLiveCount("TestHandOff"), before + kThreads * kBlocks);
    threads.clear();
    for (int t = 0; t < kThreads; ++t) {
        // Each thread frees the blocks of the next one.
        threads.emplace_back([t, &made] {
            std::vector<char*>& theirs = made[(t + 1) % kThreads];
            for (size_t i = 0; i < theirs.size(); ++i) {
                size_t inside = (i % 10 == 0) ? 4000 : 8;
                Memory::checkPtr(theirs[i] + inside, "Test::handOff");
                Memory::getLiveCounts();
                Memory::free(theirs[i]);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(Memory::getLiveCount("TestHandOff"), before);
    EXPECT_EQ(Memory::getBadPointerCount(), bad);
}

// Checks of blocks that stay live, from threads that take no part in the writing, while other
// threads fill, grow and empty the tables around them: a check never misses a live block.
TEST(Memory, ChecksDuringGrowthAndRemovalNeverMissALiveBlock)
{
    unsigned int bad = Memory::getBadPointerCount();
    std::vector<char*> kept;
    for (int i = 0; i < 64; ++i) {
        kept.push_back(static_cast<char*>(Memory::malloc(16 + size_t(i % 5) * 16, "TestKept")));
    }
    std::atomic<bool> done{false};
    std::atomic<int> misses{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 2; ++r) {
        readers.emplace_back([&] {
            while (!done.load()) {
                for (char* block : kept) {
                    if (!Memory::checkPtr(block, "Test::kept") || !Memory::checkPtr(block + 15, "Test::kept")) {
                        misses.fetch_add(1);
                    }
                }
            }
        });
    }
    std::vector<std::thread> writers;
    for (int w = 0; w < 2; ++w) {
        writers.emplace_back([] {
            std::vector<char*> mine;
            for (int round = 0; round < 4; ++round) {
                for (int i = 0; i < 5000; ++i) {
                    mine.push_back(static_cast<char*>(Memory::malloc(32, "TestChurn")));
                }
                for (char* block : mine) {
                    Memory::free(block);
                }
                mine.clear();
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    done.store(true);
    for (std::thread& reader : readers) {
        reader.join();
    }
    for (char* block : kept) {
        Memory::free(block);
    }
    EXPECT_EQ(misses.load(), 0);
    EXPECT_EQ(Memory::getBadPointerCount(), bad);
    EXPECT_EQ(Memory::getLiveCount("TestKept"), 0);
}

// --- blocks a thread keeps for reuse ---

// A freed block that the thread keeps is freed for checkPtr and free alike; a second free of it
// is refused, so it is not handed out twice.
TEST(Memory, AKeptBlockIsFreedForChecksAndFrees)
{
    long before = Memory::getLiveCount("TestKeptFree");
    unsigned int bad = Memory::getBadPointerCount();
    char* block = static_cast<char*>(Memory::malloc(40, "TestKeptFree"));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(Memory::checkPtr(block, "Test::live"));
    Memory::free(block);
    CLog::startCapture();
    EXPECT_FALSE(Memory::checkPtr(block, "Test::start"));
    EXPECT_FALSE(Memory::checkPtr(block + 20, "Test::inside"));
    Memory::free(block);
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(Memory::getBadPointerCount(), bad + 3);
    EXPECT_EQ(Memory::getLiveCount("TestKeptFree"), before);

    char* first = static_cast<char*>(Memory::malloc(40, "TestKeptFree"));
    char* second = static_cast<char*>(Memory::malloc(40, "TestKeptFree"));
    EXPECT_NE(first, second);
    EXPECT_EQ(Memory::getLiveCount("TestKeptFree"), before + 2);
    Memory::free(first);
    Memory::free(second);
    Memory::resetBadPointerCount();
}

// A kept block handed out again counts under its new class name and is live up to its new size.
TEST(Memory, AReusedBlockCountsUnderItsNewNameAndSize)
{
    void* old = Memory::malloc(40, "TestReuseOld");
    Memory::free(old);
    char* block = static_cast<char*>(Memory::malloc(33, "TestReuseNew"));
    ASSERT_EQ(static_cast<void*>(block), old) << "the thread's last freed block of the size class";
    EXPECT_EQ(Memory::getLiveCount("TestReuseOld"), 0);
    EXPECT_EQ(Memory::getLiveCount("TestReuseNew"), 1);
    unsigned int bad = Memory::getBadPointerCount();
    EXPECT_TRUE(Memory::checkPtr(block + 32, "Test::last"));
    CLog::startCapture();
    EXPECT_FALSE(Memory::checkPtr(block + 33, "Test::past"));
    CLog::stopCapture();
    EXPECT_EQ(Memory::getBadPointerCount(), bad + 1);
    Memory::free(block);
    EXPECT_EQ(Memory::getLiveCount("TestReuseNew"), 0);
    Memory::resetBadPointerCount();
}

// Sizes on both sides of the size classes' edges, each allocated after the one below it was
// freed: a reused block has room for every byte of its new size (the checked build's
// AddressSanitizer reports a write past the block).
TEST(Memory, EverySizeHasRoomForItsBytesAlsoWhenReused)
{
    const size_t edges[] = {16, 1024, 1280, 2048, 4096, 160 * 1024, 256 * 1024};
    std::vector<size_t> sizes = {0, 1};
    for (size_t edge : edges) {
        sizes.insert(sizes.end(), {edge - 1, edge, edge + 1});
    }
    for (size_t i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE(sizes[i]);
        if (i > 0) {
            Memory::free(Memory::malloc(sizes[i - 1], "TestEdges"));
        }
        char* block = static_cast<char*>(Memory::malloc(sizes[i], "TestEdges"));
        ASSERT_NE(block, nullptr);
        std::memset(block, 0x5a, sizes[i]);
        if (sizes[i] > 0) {
            EXPECT_TRUE(Memory::checkPtr(block + sizes[i] - 1, "Test::last"));
        }
        Memory::free(block);
    }
    EXPECT_EQ(Memory::getLiveCount("TestEdges"), 0);
}

#if defined(__SANITIZE_ADDRESS__)
// A kept block is poisoned whole, and a live one past its size.
TEST(Memory, KeptBlocksAndTheRoomPastASizeArePoisoned)
{
    char* block = static_cast<char*>(Memory::malloc(20, "TestPoison"));
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(__asan_address_is_poisoned(block + 19));
    EXPECT_TRUE(__asan_address_is_poisoned(block + 20));
    Memory::free(block);
    EXPECT_TRUE(__asan_address_is_poisoned(block));
    char* again = static_cast<char*>(Memory::malloc(24, "TestPoison"));
    ASSERT_EQ(again, block);
    EXPECT_FALSE(__asan_address_is_poisoned(again + 23));
    EXPECT_TRUE(__asan_address_is_poisoned(again + 24));
    Memory::free(again);
}
#endif

// A check remembered by one thread does not outlive a free on another.
TEST(Memory, AFreeOnAnotherThreadEndsARememberedCheck)
{
    unsigned int bad = Memory::getBadPointerCount();
    char* block = static_cast<char*>(Memory::malloc(24, "TestRemembered"));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(Memory::checkPtr(block, "Test::first"));
    EXPECT_TRUE(Memory::checkPtr(block, "Test::again"));
    std::thread([block] { Memory::free(block); }).join();
    CLog::startCapture();
    EXPECT_FALSE(Memory::checkPtr(block, "Test::freed"));
    CLog::stopCapture();
    EXPECT_EQ(Memory::getBadPointerCount(), bad + 1);
    Memory::resetBadPointerCount();
}

// A thread's kept blocks stay within its budget (1 MiB), and go back, records and all, when the
// thread ends.
TEST(Memory, AThreadKeepsAtMostItsBudgetAndGivesItBackWhenItEnds)
{
    const size_t blocks = Memory::getBlockCount();
    const size_t large = Memory::getLargeBlockCount();
    size_t kept = 0;
    std::thread([&kept] {
        std::vector<void*> mine;
        for (int i = 0; i < 600; ++i) {
            mine.push_back(Memory::malloc(i % 2 == 0 ? 4096 : 48, "TestBudget"));
        }
        for (int i = 0; i < 600; ++i) {
            mine.push_back(Memory::malloc(8000, "TestBudget"));
        }
        for (void* block : mine) {
            Memory::free(block);
        }
        kept = Memory::getKeptBytes();
    }).join();
    EXPECT_GT(kept, 0u);
    EXPECT_LE(kept, size_t(1) << 20);
    EXPECT_EQ(Memory::getBlockCount(), blocks);
    EXPECT_EQ(Memory::getLargeBlockCount(), large);
    EXPECT_EQ(Memory::getLiveCount("TestBudget"), 0);
}

// Blocks of a size the thread stopped using are given back over time, so that the size it uses
// now is kept: a budget filled once is not held by stale blocks for ever.
TEST(Memory, AFullBudgetMakesRoomForTheSizesInUse)
{
    const size_t before = Memory::getBlockCount();
    size_t recorded = 0;
    std::thread([before, &recorded] {
        std::vector<void*> mine;
        for (int i = 0; i < 256; ++i) {
            mine.push_back(Memory::malloc(4096, "TestStale"));
        }
        for (void* block : mine) {
            Memory::free(block);
        }
        mine.clear();
        for (int round = 0; round < 20; ++round) {
            for (int i = 0; i < 2000; ++i) {
                mine.push_back(Memory::malloc(64, "TestFresh"));
            }
            for (void* block : mine) {
                Memory::free(block);
            }
            mine.clear();
        }
        recorded = Memory::getBlockCount() - before;
    }).join();
    // All 2000 small blocks kept at the end; without room made, only the 256 stale ones.
    EXPECT_GE(recorded, 2000u);
    EXPECT_EQ(Memory::getLiveCount("TestStale"), 0);
    EXPECT_EQ(Memory::getLiveCount("TestFresh"), 0);
}
