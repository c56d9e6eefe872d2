// The memory manager: a side table of live blocks (address -> size, class entry), sharded by
// address with a lock per shard: hash tables by start address, and an ordered index of the large
// blocks for pointers inside them. It never reads a block it did not hand out.
#include "platform/framework/base/Memory.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

#include "platform/framework/base/CLog.h"

namespace Tavrel {

namespace {

struct ClassEntry {
    std::atomic<long> live{0};
};

struct Block {
    uintptr_t address; // 0: free slot
    size_t size;
    ClassEntry* entry;
    std::set<uintptr_t>::iterator large; // valid only for blocks above kSmallBlock
};

// Blocks up to this size are found from an inside pointer by probing the starts below it.
const size_t kSmallBlock = 1024;

// Open addressing with linear probing; deletion shifts the run back, so no tombstones.
class BlockTable {
public:
    BlockTable() : m_slots(kInitialSize), m_mask(kInitialSize - 1) {}

    Block* find(uintptr_t address)
    {
        for (size_t i = slotOf(address);; i = (i + 1) & m_mask) {
            Block& slot = m_slots[i];
            if (slot.address == address) {
                return &slot;
            }
            if (slot.address == 0) {
                return NULL;
            }
        }
    }

    // The address must not be in the table.
    void insert(const Block& block)
    {
        if ((m_count + 1) * 2 > m_slots.size()) {
            grow();
        }
        place(block);
        ++m_count;
    }

    void erase(Block* block)
    {
        size_t hole = static_cast<size_t>(block - m_slots.data());
        m_slots[hole].address = 0;
        for (size_t i = (hole + 1) & m_mask; m_slots[i].address != 0; i = (i + 1) & m_mask) {
            size_t home = slotOf(m_slots[i].address);
            // Move the entry into the hole unless its home lies cyclically in (hole, i].
            bool stays = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
            if (!stays) {
                m_slots[hole] = m_slots[i];
                m_slots[i].address = 0;
                hole = i;
            }
        }
        --m_count;
    }

private:
    static constexpr size_t kInitialSize = 128;

    size_t slotOf(uintptr_t address) const
    {
        uint64_t h = static_cast<uint64_t>(address >> 4) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h ^ (h >> 29)) & m_mask;
    }

    void place(const Block& block)
    {
        size_t i = slotOf(block.address);
        while (m_slots[i].address != 0) {
            i = (i + 1) & m_mask;
        }
        m_slots[i] = block;
    }

    void grow()
    {
        std::vector<Block> old(m_slots.size() * 2);
        old.swap(m_slots);
        m_mask = m_slots.size() - 1;
        for (const Block& block : old) {
            if (block.address != 0) {
                place(block);
            }
        }
    }

    std::vector<Block> m_slots;
    size_t m_mask;
    size_t m_count = 0;
};

// The hold times are a few table operations: a spin lock that yields when taken costs far less
// than a mutex on the uncontended path every check takes.
class SpinLock {
public:
    void lock()
    {
        while (m_taken.exchange(true, std::memory_order_acquire)) {
            while (m_taken.load(std::memory_order_relaxed)) {
                std::this_thread::yield();
            }
        }
    }
    void unlock() { m_taken.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_taken{false};
};

const size_t kShardCount = 32;

struct Shard {
    SpinLock lock;
    BlockTable blocks;
    char pad[64];  // keeps neighbouring shards' locks off one cache line
};

// The live blocks are spread over shards by address, each under its own lock, so threads that
// allocate at once rarely meet; live counts are atomic; names, the large-block index, the fault
// switch and the check records have locks of their own, off the common path.
struct State {
    Shard shards[kShardCount];
    SpinLock largeLock;
    std::set<uintptr_t> large; // starts of the blocks above kSmallBlock
    std::atomic<uintptr_t> lowBits{0}; // the low address bits seen in any block start
    std::mutex namesLock;
    std::unordered_map<std::string, ClassEntry> byName;
    std::unordered_map<const char*, ClassEntry*> byPointer;
    ClassEntry unnamed;
    std::atomic<long> total{0};
    std::atomic<bool> failArmed{false};
    SpinLock failLock;
    unsigned int failCountdown = 0;
    std::string failName;
    bool failNamed = false;
    std::atomic<unsigned int> badPointers{0};
    std::atomic<bool> recordChecks{false};
    SpinLock checksLock;
    std::vector<std::pair<const void*, std::string>> checks;
};

// Never destroyed: blocks may be freed by static destructors after main returns.
State& state()
{
    static State* s = new State;
    return *s;
}

Shard& shardOf(State& s, uintptr_t address)
{
    uint64_t h = static_cast<uint64_t>(address >> 4) * 0x9E3779B97F4A7C15ull;
    return s.shards[h >> 59];
}

ClassEntry* entryFor(State& s, const char* className)
{
    if (className == NULL) {
        return &s.unnamed;
    }
    // Class names are literals: one thread asks for the same few again and again.
    thread_local const char* lastName = NULL;
    thread_local ClassEntry* lastEntry = NULL;
    if (className == lastName) {
        return lastEntry;
    }
    ClassEntry* entry;
    {
        std::lock_guard<std::mutex> guard(s.namesLock);
        auto cached = s.byPointer.find(className);
        if (cached != s.byPointer.end()) {
            entry = cached->second;
        } else {
            entry = &s.byName[className];
            s.byPointer[className] = entry;
        }
    }
    lastName = className;
    lastEntry = entry;
    return entry;
}

// The block starting at address: its size, false when no live block starts there.
bool findStart(State& s, uintptr_t address, size_t& size)
{
    Shard& shard = shardOf(s, address);
    std::lock_guard<SpinLock> guard(shard.lock);
    const Block* block = shard.blocks.find(address);
    if (block == NULL) {
        return false;
    }
    size = block->size;
    return true;
}

// Whether the address is inside a live block. The exact start first; then the nearest block
// start at most kSmallBlock below (blocks do not overlap, so the nearest one decides), probed
// in steps of the smallest alignment seen; then the large blocks.
bool isLive(State& s, const void* ptr)
{
    uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    size_t size = 0;
    if (findStart(s, address, size)) {
        return true;
    }
    uintptr_t bits = s.lowBits.load(std::memory_order_relaxed) | 16;
    uintptr_t step = bits & ~(bits - 1);
    // A small block holding the address starts above address - kSmallBlock.
    uintptr_t lowest = address > kSmallBlock ? address - kSmallBlock + 1 : 0;
    lowest = lowest < step ? step : lowest;
    uintptr_t start = address & ~(step - 1);
    if (start == address) {
        start -= step;
    }
    for (; start >= lowest; start -= step) {
        if (findStart(s, start, size)) {
            return address - start < (size == 0 ? 1 : size);
        }
    }
    uintptr_t largeStart;
    {
        std::lock_guard<SpinLock> guard(s.largeLock);
        auto it = s.large.upper_bound(address);
        if (it == s.large.begin()) {
            return false;
        }
        --it;
        largeStart = *it;
    }
    return findStart(s, largeStart, size) && address - largeStart < size;
}

// Counts an allocation towards the fault switch; true when this one is to fail.
bool faultHits(State& s, const char* className)
{
    if (!s.failArmed.load(std::memory_order_acquire)) {
        return false;
    }
    std::lock_guard<SpinLock> guard(s.failLock);
    if (s.failCountdown == 0) {
        return false;
    }
    bool counts = !s.failNamed || (className != NULL && s.failName == className);
    if (counts && --s.failCountdown == 0) {
        s.failArmed.store(false, std::memory_order_release);
        return true;
    }
    return false;
}

const size_t kMaxBlock = size_t(1) << 40;

} // namespace

void* Memory::malloc(size_t size)
{
    return malloc(size, NULL);
}

void* Memory::malloc(size_t size, const char* className)
{
    if (size > kMaxBlock) {
        return NULL;
    }
    State& s = state();
    // A failed allocation still counts towards the fault switch.
    if (faultHits(s, className)) {
        return NULL;
    }
    void* ptr = std::malloc(size == 0 ? 1 : size);
    if (ptr == NULL) {
        return NULL;
    }
    uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    ClassEntry* entry = entryFor(s, className);
    Block block{address, size, entry, {}};
    if (size > kSmallBlock) {
        std::lock_guard<SpinLock> guard(s.largeLock);
        block.large = s.large.insert(address).first;
    }
    {
        Shard& shard = shardOf(s, address);
        std::lock_guard<SpinLock> guard(shard.lock);
        shard.blocks.insert(block);
    }
    uintptr_t low = address & 15;
    if ((s.lowBits.load(std::memory_order_relaxed) & low) != low) {
        s.lowBits.fetch_or(low, std::memory_order_relaxed);
    }
    entry->live.fetch_add(1, std::memory_order_relaxed);
    s.total.fetch_add(1, std::memory_order_relaxed);
    return ptr;
}

void* Memory::mallocArray(size_t count, size_t elementSize, const char* className)
{
    if (elementSize != 0 && count > kMaxBlock / elementSize) {
        return NULL;
    }
    return malloc(count * elementSize, className);
}

void Memory::free(void* ptr)
{
    if (ptr == NULL) {
        return;
    }
    State& s = state();
    uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    ClassEntry* entry = NULL;
    bool large = false;
    std::set<uintptr_t>::iterator largeIt;
    {
        Shard& shard = shardOf(s, address);
        std::lock_guard<SpinLock> guard(shard.lock);
        Block* block = shard.blocks.find(address);
        if (block != NULL) {
            entry = block->entry;
            large = block->size > kSmallBlock;
            largeIt = block->large;
            shard.blocks.erase(block);
        }
    }
    if (entry == NULL) {
        s.badPointers.fetch_add(1, std::memory_order_relaxed);
        CLog::error2(L"Tavrel", L"Memory::free: %p was not allocated by the memory manager.", ptr);
        return;
    }
    if (large) {
        std::lock_guard<SpinLock> guard(s.largeLock);
        s.large.erase(largeIt);
    }
    entry->live.fetch_sub(1, std::memory_order_relaxed);
    s.total.fetch_sub(1, std::memory_order_relaxed);
    std::free(ptr);
}

bool Memory::checkPtr(const void* ptr, const char* location)
{
    State& s = state();
    if (s.recordChecks.load(std::memory_order_relaxed)) {
        std::lock_guard<SpinLock> guard(s.checksLock);
        s.checks.emplace_back(ptr, location ? location : "");
    }
    if (ptr == NULL || isLive(s, ptr)) {
        return true;
    }
    s.badPointers.fetch_add(1, std::memory_order_relaxed);
    CLog::error2(L"Tavrel", L"Memory::checkPtr: bad pointer %p at %hs.", ptr, location ? location : "");
    return false;
}

long Memory::getLiveCount(const char* className)
{
    State& s = state();
    if (className == NULL) {
        return s.unnamed.live.load(std::memory_order_relaxed);
    }
    std::lock_guard<std::mutex> guard(s.namesLock);
    auto it = s.byName.find(className);
    return it == s.byName.end() ? 0 : it->second.live.load(std::memory_order_relaxed);
}

long Memory::getTotalLiveCount()
{
    return state().total.load(std::memory_order_relaxed);
}

std::map<std::string, long> Memory::getLiveCounts()
{
    State& s = state();
    std::map<std::string, long> counts;
    long unnamed = s.unnamed.live.load(std::memory_order_relaxed);
    if (unnamed != 0) {
        counts[""] = unnamed;
    }
    std::lock_guard<std::mutex> guard(s.namesLock);
    for (const auto& named : s.byName) {
        long live = named.second.live.load(std::memory_order_relaxed);
        if (live != 0) {
            counts[named.first] = live;
        }
    }
    return counts;
}

void Memory::failAllocation(unsigned int nth, const char* className)
{
    State& s = state();
    std::lock_guard<SpinLock> guard(s.failLock);
    s.failCountdown = nth;
    s.failNamed = className != NULL;
    s.failName = className ? className : "";
    s.failArmed.store(nth != 0, std::memory_order_release);
}

unsigned int Memory::getBadPointerCount()
{
    return state().badPointers.load(std::memory_order_relaxed);
}

void Memory::resetBadPointerCount()
{
    state().badPointers.store(0, std::memory_order_relaxed);
}

void Memory::setRecordChecks(bool on)
{
    State& s = state();
    std::lock_guard<SpinLock> guard(s.checksLock);
    s.recordChecks.store(on, std::memory_order_relaxed);
    if (!on) {
        s.checks.clear();
    }
}

std::vector<std::pair<const void*, std::string>> Memory::takeCheckRecords()
{
    State& s = state();
    std::lock_guard<SpinLock> guard(s.checksLock);
    std::vector<std::pair<const void*, std::string>> out;
    out.swap(s.checks);
    return out;
}

} // namespace Tavrel
