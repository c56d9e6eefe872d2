// The memory manager: a side table of live blocks (address -> size, class entry), sharded by
// address, written under a sequence per shard and read without a lock: hash tables by start
// address, and an ordered index of the large blocks for pointers inside them. It never reads a
// block it did not hand out, and it never throws: a block that its records cannot take is given
// back and the allocation fails.
#include "platform/framework/base/Memory.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

#include "platform/framework/base/CLog.h"

namespace Tavrel {

namespace {

struct ClassEntry {
    std::atomic<long> live{0};
    const char* name = NULL; // the text it counts under (its key in the name map)
};

struct Block {
    uintptr_t address; // 0: free slot
    size_t size;
    ClassEntry* entry;
};

// Blocks up to this size are found from an inside pointer by probing the starts below it.
const size_t kSmallBlock = 1024;

// A table slot. Readers take no lock, so the fields they probe (address, size) are atomics
// read inside the shard's sequence; the entry is used by writers only.
struct Slot {
    std::atomic<uintptr_t> address{0}; // 0: free slot
    std::atomic<size_t> size{0};
    ClassEntry* entry = NULL;

    void set(const Block& block)
    {
        address.store(block.address, std::memory_order_release);
        size.store(block.size, std::memory_order_release);
        entry = block.entry;
    }
    void moveFrom(Slot& other)
    {
        address.store(other.address.load(std::memory_order_relaxed), std::memory_order_release);
        size.store(other.size.load(std::memory_order_relaxed), std::memory_order_release);
        entry = other.entry;
    }
};

// The slots follow the header in one allocation.
struct Slots {
    size_t mask;
    Slots* older; // the table this one replaced

    Slot* at() { return reinterpret_cast<Slot*>(this + 1); }
    const Slot* at() const { return reinterpret_cast<const Slot*>(this + 1); }

    // NULL when the memory cannot be had.
    static Slots* create(size_t count, Slots* older)
    {
        void* memory = ::operator new(sizeof(Slots) + count * sizeof(Slot), std::nothrow);
        if (memory == NULL) {
            return NULL;
        }
        Slots* t = new (memory) Slots{count - 1, older};
        for (size_t i = 0; i < count; ++i) {
            new (t->at() + i) Slot;
        }
        return t;
    }
};
static_assert(sizeof(Slots) % alignof(Slot) == 0, "slots follow the header");

// A scattered hash of the 4 KiB page an address lies in.
inline uint64_t pageHash(uintptr_t address)
{
    uint64_t h = static_cast<uint64_t>(address >> 12) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

// The blocks of one page take neighbouring slots, so the checks of nearby blocks (and the
// probes below an inside pointer) touch few cache lines; pages are scattered over the table.
inline size_t slotOf(uintptr_t address, size_t mask)
{
    return static_cast<size_t>(pageHash(address) + (address >> 4)) & mask;
}

// Open addressing with linear probing; deletion shifts the run back, so no tombstones.
// Writers hold the shard's sequence odd while they change it; readers probe without a lock
// and retry when the sequence moved. A grown table's old slots stay readable (they are kept,
// unchanged, for readers still in them): they add up to less than the current table.
class BlockTable {
public:
    // Constant-initialised: usable before and after every static constructor and destructor.
    constexpr BlockTable() {}

    // Writers only.
    Slot* find(uintptr_t address)
    {
        Slots* t = m_current.load(std::memory_order_relaxed);
        if (t == NULL) {
            return NULL;
        }
        for (size_t i = slotOf(address, t->mask);; i = (i + 1) & t->mask) {
            Slot& slot = t->at()[i];
            uintptr_t at = slot.address.load(std::memory_order_relaxed);
            if (at == address) {
                return &slot;
            }
            if (at == 0) {
                return NULL;
            }
        }
    }

    // Any thread, with no lock: the size of the live block starting at address.
    bool readStart(uintptr_t address, size_t& size) const
    {
        for (;;) {
            unsigned int before = m_sequence.load(std::memory_order_acquire);
            if ((before & 1) == 0) {
                // The mask first: a new mask is only published after its table, so the mask
                // read never exceeds the table read (the two load at once).
                size_t mask = m_mask.load(std::memory_order_acquire);
                const Slots* t = m_current.load(std::memory_order_acquire);
                bool found = false;
                size_t foundSize = 0;
                for (size_t i = slotOf(address, mask); t != NULL; i = (i + 1) & mask) {
                    const Slot& slot = t->at()[i];
                    // Acquire loads of what the writers store with release: a reader that sees
                    // a writer's slot also sees its odd sequence, and the sequence read below
                    // cannot move above these loads.
                    uintptr_t at = slot.address.load(std::memory_order_acquire);
                    if (at == address) {
                        foundSize = slot.size.load(std::memory_order_acquire);
                        found = true;
                        break;
                    }
                    if (at == 0) {
                        break;
                    }
                }
                if (m_sequence.load(std::memory_order_relaxed) == before) {
                    size = foundSize;
                    return found;
                }
            }
            std::this_thread::yield();
        }
    }

    // Makes the sequence odd: the one writer from here to unlock().
    void lock()
    {
        for (;;) {
            unsigned int at = m_sequence.load(std::memory_order_relaxed);
            if ((at & 1) == 0 &&
                m_sequence.compare_exchange_weak(at, at + 1, std::memory_order_acquire,
                                                 std::memory_order_relaxed)) {
                break;
            }
            std::this_thread::yield();
        }
    }
    void unlock()
    {
        m_sequence.store(m_sequence.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }

    // The address must not be in the table. False, with the table unchanged, when it must grow
    // and cannot.
    bool insert(const Block& block)
    {
        Slots* t = m_current.load(std::memory_order_relaxed);
        if (t == NULL || (m_count + 1) * 2 > t->mask + 1) {
            t = grow(t);
            if (t == NULL) {
                return false;
            }
        }
        place(t, block);
        ++m_count;
        return true;
    }

    void erase(Slot* slot)
    {
        Slots* t = m_current.load(std::memory_order_relaxed);
        size_t hole = static_cast<size_t>(slot - t->at());
        t->at()[hole].address.store(0, std::memory_order_release);
        for (size_t i = (hole + 1) & t->mask;; i = (i + 1) & t->mask) {
            uintptr_t at = t->at()[i].address.load(std::memory_order_relaxed);
            if (at == 0) {
                break;
            }
            size_t home = slotOf(at, t->mask);
            // Move the entry into the hole unless its home lies cyclically in (hole, i].
            bool stays = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
            if (!stays) {
                t->at()[hole].moveFrom(t->at()[i]);
                t->at()[i].address.store(0, std::memory_order_release);
                hole = i;
            }
        }
        --m_count;
    }

    // Writers only.
    size_t count() const { return m_count; }

private:
    static constexpr size_t kInitialSize = 128;

    static void place(Slots* t, const Block& block)
    {
        size_t i = slotOf(block.address, t->mask);
        while (t->at()[i].address.load(std::memory_order_relaxed) != 0) {
            i = (i + 1) & t->mask;
        }
        t->at()[i].set(block);
    }

    // The new table; NULL, with the old one still current, when it cannot be had.
    Slots* grow(Slots* old)
    {
        Slots* t = Slots::create(old != NULL ? (old->mask + 1) * 2 : kInitialSize, old);
        if (t == NULL) {
            return NULL;
        }
        for (size_t i = 0; old != NULL && i <= old->mask; ++i) {
            Slot& slot = old->at()[i];
            uintptr_t at = slot.address.load(std::memory_order_relaxed);
            if (at != 0) {
                place(t, Block{at, slot.size.load(std::memory_order_relaxed), slot.entry});
            }
        }
        m_current.store(t, std::memory_order_release);
        m_mask.store(t->mask, std::memory_order_release);
        return t;
    }

    std::atomic<unsigned int> m_sequence{0};
    std::atomic<Slots*> m_current{nullptr}; // its older tables are never freed
    std::atomic<size_t> m_mask{0};          // the current table's, for readers
    size_t m_count = 0;
};

// The hold times are a few table operations: a spin lock that yields when taken costs far less
// than a mutex on the uncontended path.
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

struct alignas(64) Shard {
    BlockTable blocks;
};

// Never destroyed (trivially destructible): blocks may be freed by static destructors.
Shard g_shards[kShardCount];
std::atomic<unsigned int> g_badPointers{0};
std::atomic<bool> g_recordChecks{false};

// The live blocks are spread over shards by address, each written under its own sequence and
// read without a lock; live counts are atomic; names, the large-block index, the fault switch
// and the check records have locks of their own, off the common path.
struct State {
    SpinLock largeLock;
    std::set<uintptr_t> large; // starts of the blocks above kSmallBlock
    std::atomic<uintptr_t> lowBits{0}; // the low address bits seen in any block start
    std::mutex namesLock;
    std::unordered_map<std::string, ClassEntry> byName;
    std::unordered_map<const char*, ClassEntry*> byPointer; // a hit is confirmed by the text
    ClassEntry unnamed;
    std::atomic<bool> failArmed{false};
    SpinLock failLock;
    unsigned int failCountdown = 0;
    std::string failName;
    bool failNamed = false;
    bool failFired = false;
    SpinLock checksLock;
    std::vector<std::pair<const void*, std::string>> checks;
};

// Built in static storage, so its first use cannot fail (an empty State allocates nothing), and
// never destroyed: blocks may be freed by static destructors after main returns.
State& state()
{
    alignas(State) static unsigned char s_storage[sizeof(State)];
    static State* s = new (s_storage) State;
    return *s;
}

// A page's blocks share a shard.
BlockTable& blocksOf(uintptr_t address)
{
    return g_shards[(static_cast<uint64_t>(address >> 12) * 0x9E3779B97F4A7C15ull) >> 59].blocks;
}

// The entry of a class name, found by its address and confirmed by its text; NULL when a new
// name cannot be recorded. The standard containers report a failed allocation by throwing:
// nothing leaves this function but the result.
ClassEntry* namedEntry(State& s, const char* className)
{
    std::lock_guard<std::mutex> guard(s.namesLock);
    auto cached = s.byPointer.find(className);
    if (cached != s.byPointer.end() && std::strcmp(cached->second->name, className) == 0) {
        return cached->second;
    }
    ClassEntry* entry;
    try {
        auto named = s.byName.try_emplace(className);
        entry = &named.first->second;
        if (named.second) {
            entry->name = named.first->first.c_str();
        }
    } catch (const std::exception&) {
        return NULL;
    }
    if (cached != s.byPointer.end()) {
        cached->second = entry; // a closed library's literal was there
    } else {
        try {
            s.byPointer.emplace(className, entry);
        } catch (const std::exception&) {
            // The address map only saves look-ups by text: the entry serves without it.
        }
    }
    return entry;
}

ClassEntry* entryFor(State& s, const char* className)
{
    if (className == NULL) {
        return &s.unnamed;
    }
    // Class names are literals: one thread asks for the same few again and again. A literal of a
    // library that was closed can be followed by another's at the same address, so the text is
    // compared too.
    thread_local const char* lastName = NULL;
    thread_local ClassEntry* lastEntry = NULL;
    if (className == lastName && std::strcmp(lastEntry->name, className) == 0) {
        return lastEntry;
    }
    ClassEntry* entry = namedEntry(s, className);
    if (entry != NULL) {
        lastName = className;
        lastEntry = entry;
    }
    return entry;
}

bool addLarge(State& s, uintptr_t address)
{
    std::lock_guard<SpinLock> guard(s.largeLock);
    try {
        s.large.insert(address);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void removeLarge(State& s, uintptr_t address)
{
    std::lock_guard<SpinLock> guard(s.largeLock);
    s.large.erase(address);
}

// The block starting at address: its size, false when no live block starts there.
bool findStart(uintptr_t address, size_t& size)
{
    return blocksOf(address).readStart(address, size);
}

// Whether the address is inside a live block. The exact start first; then the nearest block
// start at most kSmallBlock below (blocks do not overlap, so the nearest one decides), probed
// in steps of the smallest alignment seen; then the large blocks.
bool isLive(State& s, const void* ptr)
{
    uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    size_t size = 0;
    if (findStart(address, size)) {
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
        if (findStart(start, size)) {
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
    return findStart(largeStart, size) && address - largeStart < size;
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
        s.failFired = true;
        return true;
    }
    return false;
}

const size_t kMaxBlock = size_t(1) << 40;

// checkPtr past its common case: the record, inside pointers, the log.
__attribute__((noinline)) bool checkRest(const void* ptr, const char* location)
{
    State& s = state();
    if (g_recordChecks.load(std::memory_order_relaxed)) {
        std::lock_guard<SpinLock> guard(s.checksLock);
        s.checks.emplace_back(ptr, location ? location : "");
    }
    if (ptr == NULL || isLive(s, ptr)) {
        return true;
    }
    g_badPointers.fetch_add(1, std::memory_order_relaxed);
    CLog::error2(L"Tavrel", L"Memory::checkPtr: bad pointer %p at %hs.", ptr, location ? location : "");
    return false;
}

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
    ClassEntry* entry = entryFor(s, className);
    if (entry == NULL) {
        return NULL;
    }
    void* ptr = std::malloc(size == 0 ? 1 : size);
    if (ptr == NULL) {
        return NULL;
    }
    uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    // The large-block index first: a start there that is not in the table is harmless while its
    // block is live, so it is removed again before the block is given back.
    const bool large = size > kSmallBlock;
    if (large && !addLarge(s, address)) {
        std::free(ptr);
        return NULL;
    }
    bool placed;
    {
        BlockTable& blocks = blocksOf(address);
        std::lock_guard<BlockTable> guard(blocks);
        placed = blocks.insert(Block{address, size, entry});
    }
    if (!placed) {
        if (large) {
            removeLarge(s, address);
        }
        std::free(ptr);
        return NULL;
    }
    uintptr_t low = address & 15;
    if ((s.lowBits.load(std::memory_order_relaxed) & low) != low) {
        s.lowBits.fetch_or(low, std::memory_order_relaxed);
    }
    entry->live.fetch_add(1, std::memory_order_relaxed);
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
    {
        BlockTable& blocks = blocksOf(address);
        std::lock_guard<BlockTable> guard(blocks);
        Slot* slot = blocks.find(address);
        if (slot != NULL) {
            entry = slot->entry;
            large = slot->size.load(std::memory_order_relaxed) > kSmallBlock;
            blocks.erase(slot);
        }
    }
    if (entry == NULL) {
        g_badPointers.fetch_add(1, std::memory_order_relaxed);
        CLog::error2(L"Tavrel", L"Memory::free: %p was not allocated by the memory manager.", ptr);
        return;
    }
    if (large) {
        removeLarge(s, address);
    }
    entry->live.fetch_sub(1, std::memory_order_relaxed);
    std::free(ptr);
}

bool Memory::checkPtr(const void* ptr, const char* location)
{
    // Most checked pointers are block starts.
    size_t size = 0;
    if (!g_recordChecks.load(std::memory_order_relaxed) &&
        (ptr == NULL || findStart(reinterpret_cast<uintptr_t>(ptr), size))) {
        return true;
    }
    return checkRest(ptr, location);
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
    State& s = state();
    long total = s.unnamed.live.load(std::memory_order_relaxed);
    std::lock_guard<std::mutex> guard(s.namesLock);
    for (const auto& named : s.byName) {
        total += named.second.live.load(std::memory_order_relaxed);
    }
    return total;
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

size_t Memory::getBlockCount()
{
    size_t total = 0;
    for (Shard& shard : g_shards) {
        std::lock_guard<BlockTable> guard(shard.blocks);
        total += shard.blocks.count();
    }
    return total;
}

size_t Memory::getLargeBlockCount()
{
    State& s = state();
    std::lock_guard<SpinLock> guard(s.largeLock);
    return s.large.size();
}

void Memory::failAllocation(unsigned int nth, const char* className)
{
    State& s = state();
    std::lock_guard<SpinLock> guard(s.failLock);
    s.failCountdown = nth;
    if (nth != 0) {
        s.failFired = false;
    }
    s.failNamed = className != NULL;
    s.failName = className ? className : "";
    s.failArmed.store(nth != 0, std::memory_order_release);
}

bool Memory::allocationFailed()
{
    State& s = state();
    std::lock_guard<SpinLock> guard(s.failLock);
    return s.failFired;
}

unsigned int Memory::getBadPointerCount()
{
    return g_badPointers.load(std::memory_order_relaxed);
}

void Memory::resetBadPointerCount()
{
    g_badPointers.store(0, std::memory_order_relaxed);
}

void Memory::setRecordChecks(bool on)
{
    State& s = state();
    std::lock_guard<SpinLock> guard(s.checksLock);
    g_recordChecks.store(on, std::memory_order_relaxed);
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
