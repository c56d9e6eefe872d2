// The memory manager: a side table of live blocks (address -> size, class entry) under one lock:
// a hash table by start address, and an ordered index of the large blocks for pointers inside them.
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
    long live = 0;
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
    static constexpr size_t kInitialSize = 1024;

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

struct State {
    SpinLock lock;
    BlockTable blocks;
    std::set<uintptr_t> large; // starts of the blocks above kSmallBlock
    uintptr_t lowBits = 0;     // the low address bits seen in any block start
    std::unordered_map<std::string, ClassEntry> byName;
    std::unordered_map<const char*, ClassEntry*> byPointer;
    const char* lastName = NULL;
    ClassEntry* lastEntry = NULL;
    ClassEntry unnamed;
    long total = 0;
    unsigned int failCountdown = 0;
    std::string failName;
    bool failNamed = false;
    unsigned int badPointers = 0;
    bool recordChecks = false;
    std::vector<std::pair<const void*, std::string>> checks;
};

// Never destroyed: blocks may be freed by static destructors after main returns.
State& state()
{
    static State* s = new State;
    return *s;
}

ClassEntry* entryFor(State& s, const char* className)
{
    if (className == NULL) {
        return &s.unnamed;
    }
    if (className == s.lastName) {
        return s.lastEntry;
    }
    ClassEntry* entry;
    auto cached = s.byPointer.find(className);
    if (cached != s.byPointer.end()) {
        entry = cached->second;
    } else {
        entry = &s.byName[className];
        s.byPointer[className] = entry;
    }
    s.lastName = className;
    s.lastEntry = entry;
    return entry;
}

// Whether the address is inside a live block. The exact start first; then the nearest block
// start at most kSmallBlock below (blocks do not overlap, so the nearest one decides), probed
// in steps of the smallest alignment seen; then the large blocks.
bool isLive(State& s, const void* ptr)
{
    uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    if (s.blocks.find(address) != NULL) {
        return true;
    }
    uintptr_t bits = s.lowBits | 16;
    uintptr_t step = bits & ~(bits - 1);
    // A small block holding the address starts above address - kSmallBlock.
    uintptr_t lowest = address > kSmallBlock ? address - kSmallBlock + 1 : 0;
    lowest = lowest < step ? step : lowest;
    uintptr_t start = address & ~(step - 1);
    if (start == address) {
        start -= step;
    }
    for (; start >= lowest; start -= step) {
        const Block* block = s.blocks.find(start);
        if (block != NULL) {
            return address - start < (block->size == 0 ? 1 : block->size);
        }
    }
    auto it = s.large.upper_bound(address);
    if (it == s.large.begin()) {
        return false;
    }
    --it;
    const Block* block = s.blocks.find(*it);
    return address - block->address < block->size;
}

// Counts an allocation towards the fault switch; true when this one is to fail.
bool faultHits(State& s, const char* className)
{
    if (s.failCountdown == 0) {
        return false;
    }
    bool counts = !s.failNamed || (className != NULL && s.failName == className);
    return counts && --s.failCountdown == 0;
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
    void* ptr = std::malloc(size == 0 ? 1 : size);
    if (ptr == NULL) {
        // A failed allocation still counts towards the fault switch.
        std::lock_guard<SpinLock> guard(s.lock);
        faultHits(s, className);
        return NULL;
    }
    {
        std::lock_guard<SpinLock> guard(s.lock);
        if (!faultHits(s, className)) {
            uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
            ClassEntry* entry = entryFor(s, className);
            Block block{address, size, entry, {}};
            if (size > kSmallBlock) {
                block.large = s.large.insert(address).first;
            }
            s.blocks.insert(block);
            s.lowBits |= address & 15;
            ++entry->live;
            ++s.total;
            return ptr;
        }
    }
    std::free(ptr);
    return NULL;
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
    bool known = false;
    {
        std::lock_guard<SpinLock> guard(s.lock);
        Block* block = s.blocks.find(reinterpret_cast<uintptr_t>(ptr));
        if (block != NULL) {
            --block->entry->live;
            --s.total;
            if (block->size > kSmallBlock) {
                s.large.erase(block->large);
            }
            s.blocks.erase(block);
            known = true;
        } else {
            ++s.badPointers;
        }
    }
    if (known) {
        std::free(ptr);
        return;
    }
    CLog::error2(L"Tavrel", L"Memory::free: %p was not allocated by the memory manager.", ptr);
}

bool Memory::checkPtr(const void* ptr, const char* location)
{
    State& s = state();
    {
        std::lock_guard<SpinLock> guard(s.lock);
        if (s.recordChecks) {
            s.checks.emplace_back(ptr, location ? location : "");
        }
        if (ptr == NULL || isLive(s, ptr)) {
            return true;
        }
        ++s.badPointers;
    }
    CLog::error2(L"Tavrel", L"Memory::checkPtr: bad pointer %p at %hs.", ptr, location ? location : "");
    return false;
}

long Memory::getLiveCount(const char* className)
{
    State& s = state();
    std::lock_guard<SpinLock> guard(s.lock);
    if (className == NULL) {
        return s.unnamed.live;
    }
    auto it = s.byName.find(className);
    return it == s.byName.end() ? 0 : it->second.live;
}

long Memory::getTotalLiveCount()
{
    State& s = state();
    std::lock_guard<SpinLock> guard(s.lock);
    return s.total;
}

std::map<std::string, long> Memory::getLiveCounts()
{
    State& s = state();
    std::lock_guard<SpinLock> guard(s.lock);
    std::map<std::string, long> counts;
    if (s.unnamed.live != 0) {
        counts[""] = s.unnamed.live;
    }
    for (const auto& named : s.byName) {
        if (named.second.live != 0) {
            counts[named.first] = named.second.live;
        }
    }
    return counts;
}

void Memory::failAllocation(unsigned int nth, const char* className)
{
    State& s = state();
    std::lock_guard<SpinLock> guard(s.lock);
    s.failCountdown = nth;
    s.failNamed = className != NULL;
    s.failName = className ? className : "";
}

unsigned int Memory::getBadPointerCount()
{
    State& s = state();
    std::lock_guard<SpinLock> guard(s.lock);
    return s.badPointers;
}

void Memory::resetBadPointerCount()
{
    State& s = state();
    std::lock_guard<SpinLock> guard(s.lock);
    s.badPointers = 0;
}

void Memory::setRecordChecks(bool on)
{
    State& s = state();
    std::lock_guard<SpinLock> guard(s.lock);
    s.recordChecks = on;
    if (!on) {
        s.checks.clear();
    }
}

std::vector<std::pair<const void*, std::string>> Memory::takeCheckRecords()
{
    State& s = state();
    std::lock_guard<SpinLock> guard(s.lock);
    std::vector<std::pair<const void*, std::string>> out;
    out.swap(s.checks);
    return out;
}

} // namespace Tavrel
