// The memory manager: a side table of live blocks (address -> size, class entry), sharded by
// address, written under a sequence per shard and read without a lock: hash tables by start
// address, and an ordered index of the large blocks for pointers inside them. Each thread keeps
// the blocks it freed last, up to a budget, and hands them out again before it asks the C
// library: such a block stays in the table marked freed, so checkPtr and free treat it as freed.
// It never reads a block it did not hand out, and it never throws: a block that its records
// cannot take is given back and the allocation fails.
#include "platform/framework/base/Memory.h"

#include <pthread.h>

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

#if defined(__SANITIZE_ADDRESS__)
#define TAVREL_MEMORY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVREL_MEMORY_ASAN 1
#endif
#endif
#ifdef TAVREL_MEMORY_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace Tavrel {

namespace {

struct ClassEntry {
    std::atomic<long> live{0};
    const char* name = NULL; // the text it counts under (its key in the name map)
    size_t length = 0;       // of the text, its NUL included
};

struct Block {
    uintptr_t address; // 0: free slot
    size_t size;
    ClassEntry* entry;
};

// Blocks up to this size are found from an inside pointer by probing the starts below it.
const size_t kSmallBlock = 1024;
// The size of a block kept by a thread for reuse: freed for every reader.
const size_t kFreedSize = SIZE_MAX;

// A table slot. Readers take no lock, so the fields they probe (address, size) are atomics
// read inside the shard's sequence; the entry (NULL for a kept block) is used by writers only.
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
// unchanged, for readers still in them): they add up to less than the current table. The
// sequence is 64 bits wide, so an even value read twice means no writer came in between.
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

    uint64_t sequence() const { return m_sequence.load(std::memory_order_acquire); }

    // Any thread, with no lock: the size of the live block starting at address, and the
    // sequence under which the table said so.
    bool readStart(uintptr_t address, size_t& size, uint64_t& sequence) const
    {
        for (;;) {
            uint64_t before = m_sequence.load(std::memory_order_acquire);
            if ((before & 1) == 0) {
                // The mask first: a new mask is only published after its table, so the mask
                // read never exceeds the table read (the two load at once).
                size_t mask = m_mask.load(std::memory_order_acquire);
                const Slots* t = m_current.load(std::memory_order_acquire);
                size_t foundSize = kFreedSize;
                for (size_t i = slotOf(address, mask); t != NULL; i = (i + 1) & mask) {
                    const Slot& slot = t->at()[i];
                    // Acquire loads of what the writers store with release: a reader that sees
                    // a writer's slot also sees its odd sequence, and the sequence read below
                    // cannot move above these loads.
                    uintptr_t at = slot.address.load(std::memory_order_acquire);
                    if (at == address) {
                        foundSize = slot.size.load(std::memory_order_acquire);
                        break;
                    }
                    if (at == 0) {
                        break;
                    }
                }
                if (m_sequence.load(std::memory_order_relaxed) == before) {
                    size = foundSize;
                    sequence = before;
                    return foundSize != kFreedSize;
                }
            }
            std::this_thread::yield();
        }
    }

    // Makes the sequence odd: the one writer from here to unlock().
    void lock()
    {
        for (;;) {
            uint64_t at = m_sequence.load(std::memory_order_relaxed);
            if ((at & 1) == 0 &&
                m_sequence.compare_exchange_weak(at, at + 1, std::memory_order_acquire,
                                                 std::memory_order_relaxed)) {
                break;
            }
            std::this_thread::yield();
        }
    }
    // The even sequence it leaves.
    uint64_t unlock()
    {
        uint64_t next = m_sequence.load(std::memory_order_relaxed) + 1;
        m_sequence.store(next, std::memory_order_release);
        return next;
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

    std::atomic<uint64_t> m_sequence{0};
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
std::atomic<bool> g_failArmed{false};
ClassEntry g_unnamed;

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

// --- size classes: a kept block serves any later size of its class ---

// 16-byte steps up to kSmallBlock, then four steps per doubling up to kLargestKept.
const unsigned int kSmallClasses = kSmallBlock / 16;
const size_t kLargestKept = 256 * 1024;
const unsigned int kClassCount = kSmallClasses + 8 * 4;
const unsigned int kNoClass = kClassCount; // larger blocks have the exact size and are not kept

inline unsigned int classOf(size_t size)
{
    if (size <= kSmallBlock) {
        return size == 0 ? 0 : static_cast<unsigned int>((size - 1) / 16);
    }
    if (size > kLargestKept) {
        return kNoClass;
    }
    // 2^k < size <= 2^(k+1), k >= 10, in quarters of 2^k.
    unsigned int k = 63 - static_cast<unsigned int>(__builtin_clzll(size - 1));
    size_t quarter = (size_t(1) << k) / 4;
    unsigned int step = static_cast<unsigned int>((size - (size_t(1) << k) - 1) / quarter);
    return kSmallClasses + (k - 10) * 4 + step;
}

inline size_t capacityOf(unsigned int cls)
{
    if (cls < kSmallClasses) {
        return (size_t(cls) + 1) * 16;
    }
    unsigned int k = 10 + (cls - kSmallClasses) / 4;
    return (size_t(1) << k) + ((cls - kSmallClasses) % 4 + 1) * ((size_t(1) << k) / 4);
}

// --- the thread caches ---

// A check that found a live block, valid while its shard's sequence stays the same.
struct CheckEntry {
    uintptr_t address;
    uint64_t sequence;
};

// Two ways per set: pointers checked in turn rarely push each other out.
const unsigned int kCheckSetBits = 8;
const unsigned int kNameBits = 6;
// Bytes of freed blocks one thread keeps.
const size_t kCacheBudget = size_t(1) << 20;
// Cache operations (and frees past the budget) before a free past the budget trims.
const unsigned int kTrimInterval = 4096;

// A class name's literal and the entry it counted under.
struct NameEntry {
    const char* name;
    ClassEntry* entry;
};

// Freed blocks by class, linked through their first word (each is at least 16 bytes); `lows`
// is each list's shortest length since the last trim: that many blocks were not needed.
struct ThreadCache {
    void* heads[kClassCount];
    uint32_t counts[kClassCount];
    uint32_t lows[kClassCount];
    size_t bytes;
    unsigned int sinceTrim;
    NameEntry names[size_t(1) << kNameBits];
    CheckEntry checks[size_t(1) << kCheckSetBits][2];
    ThreadCache* previous; // in the list of every thread's cache
    ThreadCache* next;
};

// Every thread's cache, so that each is reachable from a global (the leak checker does not
// follow every thread's own pointer).
SpinLock g_cachesLock;
ThreadCache* g_caches = NULL;

// Initial-exec: one load from the thread pointer (the library is loaded with the program).
thread_local ThreadCache* t_cache __attribute__((tls_model("initial-exec"))) = NULL;
thread_local bool t_cacheGone __attribute__((tls_model("initial-exec"))) = false;

pthread_once_t g_keyOnce = PTHREAD_ONCE_INIT;
pthread_key_t g_cacheKey;
bool g_keyMade = false;

inline void poison(void* block, size_t size)
{
#ifdef TAVREL_MEMORY_ASAN
    ASAN_POISON_MEMORY_REGION(block, size);
#else
    (void)block;
    (void)size;
#endif
}

inline void unpoison(void* block, size_t size)
{
#ifdef TAVREL_MEMORY_ASAN
    ASAN_UNPOISON_MEMORY_REGION(block, size);
#else
    (void)block;
    (void)size;
#endif
}

// The links live in the poisoned blocks.
__attribute__((no_sanitize_address)) void push(ThreadCache* t, unsigned int cls, void* block)
{
    *static_cast<void**>(block) = t->heads[cls];
    poison(block, capacityOf(cls));
    t->heads[cls] = block;
    ++t->counts[cls];
    t->bytes += capacityOf(cls);
    ++t->sinceTrim;
}

__attribute__((no_sanitize_address)) void* pop(ThreadCache* t, unsigned int cls)
{
    void* block = t->heads[cls];
    t->heads[cls] = *static_cast<void**>(block);
    if (--t->counts[cls] < t->lows[cls]) {
        t->lows[cls] = t->counts[cls];
    }
    t->bytes -= capacityOf(cls);
    ++t->sinceTrim;
    return block;
}

void removeLarge(uintptr_t address);

// Gives a kept block back to the C library, and its records with it.
void release(unsigned int cls, void* block)
{
    uintptr_t address = reinterpret_cast<uintptr_t>(block);
    {
        BlockTable& blocks = blocksOf(address);
        std::lock_guard<BlockTable> guard(blocks);
        Slot* slot = blocks.find(address);
        if (slot != NULL) {
            blocks.erase(slot);
        }
    }
    if (capacityOf(cls) > kSmallBlock) {
        removeLarge(address);
    }
    unpoison(block, capacityOf(cls));
    std::free(block);
}

// Gives back half of the blocks of each class that were not needed since the last trim.
void trim(ThreadCache* t)
{
    for (unsigned int cls = 0; cls < kClassCount; ++cls) {
        for (uint32_t n = (t->lows[cls] + 1) / 2; n > 0; --n) {
            release(cls, pop(t, cls));
        }
        t->lows[cls] = t->counts[cls];
    }
    t->sinceTrim = 0;
}

// At the thread's exit: every kept block goes back; later frees on this thread do not keep.
void dropCache(void* value)
{
    ThreadCache* t = static_cast<ThreadCache*>(value);
    t_cache = NULL;
    t_cacheGone = true;
    {
        std::lock_guard<SpinLock> guard(g_cachesLock);
        (t->previous != NULL ? t->previous->next : g_caches) = t->next;
        if (t->next != NULL) {
            t->next->previous = t->previous;
        }
    }
    for (unsigned int cls = 0; cls < kClassCount; ++cls) {
        while (t->heads[cls] != NULL) {
            release(cls, pop(t, cls));
        }
    }
    std::free(t);
}

void makeKey()
{
    g_keyMade = pthread_key_create(&g_cacheKey, dropCache) == 0;
}

// NULL when the thread has none and cannot have one (it is exiting, or no memory).
__attribute__((noinline)) ThreadCache* makeCache()
{
    if (t_cacheGone) {
        return NULL;
    }
    pthread_once(&g_keyOnce, makeKey);
    if (!g_keyMade) {
        return NULL;
    }
    ThreadCache* t = static_cast<ThreadCache*>(std::calloc(1, sizeof(ThreadCache)));
    if (t == NULL) {
        return NULL;
    }
    if (pthread_setspecific(g_cacheKey, t) != 0) {
        std::free(t);
        return NULL;
    }
    {
        std::lock_guard<SpinLock> guard(g_cachesLock);
        t->next = g_caches;
        if (g_caches != NULL) {
            g_caches->previous = t;
        }
        g_caches = t;
    }
    t_cache = t;
    return t;
}

inline ThreadCache* threadCache()
{
    ThreadCache* t = t_cache;
    return t != NULL ? t : makeCache();
}

inline CheckEntry* checkSetOf(ThreadCache* t, uintptr_t address)
{
    return t->checks[((address >> 4) * 0x9E3779B97F4A7C15ull) >> (64 - kCheckSetBits)];
}

// The newest entry takes the first way, the one it held moves to the second.
inline void rememberCheck(ThreadCache* t, uintptr_t address, uint64_t sequence)
{
    CheckEntry* set = checkSetOf(t, address);
    if (set[0].address != address) {
        set[1] = set[0];
    }
    set[0] = CheckEntry{address, sequence};
}

// --- class names ---

// The entry of a class name, found by its address and confirmed by its text; NULL when a new
// name cannot be recorded. The standard containers report a failed allocation by throwing:
// nothing leaves this function but the result.
ClassEntry* namedEntry(const char* className)
{
    State& s = state();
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
            entry->length = named.first->first.size() + 1;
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

// Whether text equals the entry's name. A word at a time: text's bytes up to the first
// difference are its own, and no word read from it crosses into the next page; the bytes read
// past its end (when it is shorter) are not used.
__attribute__((no_sanitize("address", "thread"))) bool sameName(const ClassEntry* entry, const char* text)
{
    const char* name = entry->name;
    size_t i = 0;
    for (; i + 8 <= entry->length; i += 8) {
        if ((reinterpret_cast<uintptr_t>(text + i) & 4095) > 4096 - 8) {
            return std::strcmp(name + i, text + i) == 0;
        }
        uint64_t ours;
        uint64_t theirs;
        std::memcpy(&ours, name + i, 8);
        std::memcpy(&theirs, text + i, 8);
        if (ours != theirs) {
            return false;
        }
    }
    for (; i < entry->length; ++i) {
        if (name[i] != text[i]) {
            return false;
        }
    }
    return true;
}

ClassEntry* entryFor(ThreadCache* t, const char* className)
{
    if (className == NULL) {
        return &g_unnamed;
    }
    if (t == NULL) {
        return namedEntry(className);
    }
    // Class names are literals: one thread asks for the same few again and again. A literal of a
    // library that was closed can be followed by another's at the same address, so the text is
    // compared too.
    uintptr_t address = reinterpret_cast<uintptr_t>(className);
    NameEntry& seen = t->names[(address * 0x9E3779B97F4A7C15ull) >> (64 - kNameBits)];
    if (seen.name == className && sameName(seen.entry, className)) {
        return seen.entry;
    }
    ClassEntry* entry = namedEntry(className);
    if (entry != NULL) {
        seen = NameEntry{className, entry};
    }
    return entry;
}

// --- the large-block index ---

bool addLarge(uintptr_t address)
{
    State& s = state();
    std::lock_guard<SpinLock> guard(s.largeLock);
    try {
        s.large.insert(address);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void removeLarge(uintptr_t address)
{
    State& s = state();
    std::lock_guard<SpinLock> guard(s.largeLock);
    s.large.erase(address);
}

// The block starting at address: its size, false when no live block starts there.
bool findStart(uintptr_t address, size_t& size)
{
    uint64_t sequence;
    return blocksOf(address).readStart(address, size, sequence);
}

// Whether the address is inside a live block. The exact start first; then the nearest block
// start at most kSmallBlock below (blocks do not overlap, so the nearest one decides), probed
// in steps of the smallest alignment seen; then the large blocks. A kept block's start is not
// live, and the probe goes on below it: the block found there ends before the kept one.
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
__attribute__((noinline)) bool faultCounts(const char* className)
{
    State& s = state();
    std::lock_guard<SpinLock> guard(s.failLock);
    if (s.failCountdown == 0) {
        return false;
    }
    bool counts = !s.failNamed || (className != NULL && s.failName == className);
    if (counts && --s.failCountdown == 0) {
        g_failArmed.store(false, std::memory_order_release);
        s.failFired = true;
        return true;
    }
    return false;
}

inline bool faultHits(const char* className)
{
    return g_failArmed.load(std::memory_order_acquire) && faultCounts(className);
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

// checkPtr past the thread's last word: the table, and the word kept for next time.
__attribute__((noinline)) bool checkTable(const void* ptr, const char* location, ThreadCache* t)
{
    if (g_recordChecks.load(std::memory_order_relaxed) || ptr == NULL) {
        return checkRest(ptr, location);
    }
    uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    size_t size = 0;
    uint64_t sequence = 0;
    if (blocksOf(address).readStart(address, size, sequence)) {
        if (t != NULL) {
            rememberCheck(t, address, sequence);
        }
        return true;
    }
    return checkRest(ptr, location);
}

// A block from the C library, recorded; NULL when it cannot be had or recorded.
void* newBlock(size_t size, unsigned int cls, ClassEntry* entry)
{
    size_t capacity = cls != kNoClass ? capacityOf(cls) : (size == 0 ? 1 : size);
    void* ptr = std::malloc(capacity);
    if (ptr == NULL) {
        return NULL;
    }
    uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    // The large-block index first: a start there that is not in the table is harmless while its
    // block is live, so it is removed again before the block is given back.
    const bool large = size > kSmallBlock;
    if (large && !addLarge(address)) {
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
            removeLarge(address);
        }
        std::free(ptr);
        return NULL;
    }
    State& s = state();
    uintptr_t low = address & 15;
    if ((s.lowBits.load(std::memory_order_relaxed) & low) != low) {
        s.lowBits.fetch_or(low, std::memory_order_relaxed);
    }
    poison(static_cast<char*>(ptr) + size, capacity - size);
    entry->live.fetch_add(1, std::memory_order_relaxed);
    return ptr;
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
    // A failed allocation still counts towards the fault switch.
    if (faultHits(className)) {
        return NULL;
    }
    ThreadCache* t = threadCache();
    ClassEntry* entry = entryFor(t, className);
    if (entry == NULL) {
        return NULL;
    }
    unsigned int cls = classOf(size);
    if (t == NULL || cls == kNoClass || t->heads[cls] == NULL) {
        return newBlock(size, cls, entry);
    }
    void* ptr = pop(t, cls);
    uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    BlockTable& blocks = blocksOf(address);
    blocks.lock();
    Slot* slot = blocks.find(address);
    slot->entry = entry;
    slot->size.store(size, std::memory_order_release);
    blocks.unlock();
    unpoison(ptr, size);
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
    ThreadCache* t = threadCache();
    uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    ClassEntry* entry = NULL;
    size_t size = 0;
    unsigned int cls = kNoClass;
    bool kept = false;
    {
        BlockTable& blocks = blocksOf(address);
        blocks.lock();
        Slot* slot = blocks.find(address);
        if (slot != NULL && slot->entry != NULL) {
            entry = slot->entry;
            size = slot->size.load(std::memory_order_relaxed);
            cls = classOf(size);
            kept = t != NULL && cls != kNoClass && t->bytes + capacityOf(cls) <= kCacheBudget;
            if (kept) {
                slot->size.store(kFreedSize, std::memory_order_release);
                slot->entry = NULL;
            } else {
                blocks.erase(slot);
            }
        }
        blocks.unlock();
    }
    if (entry == NULL) {
        g_badPointers.fetch_add(1, std::memory_order_relaxed);
        CLog::error2(L"Tavrel", L"Memory::free: %p was not allocated by the memory manager.", ptr);
        return;
    }
    entry->live.fetch_sub(1, std::memory_order_relaxed);
    if (kept) {
        push(t, cls, ptr);
        return;
    }
    if (size > kSmallBlock) {
        removeLarge(address);
    }
    unpoison(ptr, cls != kNoClass ? capacityOf(cls) : size);
    std::free(ptr);
    // The budget is full: make room for the blocks this thread needs now.
    if (t != NULL && cls != kNoClass && ++t->sinceTrim >= kTrimInterval) {
        trim(t);
    }
}

bool Memory::checkPtr(const void* ptr, const char* location)
{
    // Most checked pointers are block starts, checked again and again: the thread's last word on
    // the address holds while its shard's sequence has not moved. (NULL can match the empty
    // entry, and is accepted anyway.)
    uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    ThreadCache* t = t_cache;
    if (t != NULL && !g_recordChecks.load(std::memory_order_relaxed)) {
        const CheckEntry* set = checkSetOf(t, address);
        const CheckEntry& seen = set[set[0].address == address ? 0 : 1];
        if (seen.address == address && seen.sequence == blocksOf(address).sequence()) {
            return true;
        }
    }
    return checkTable(ptr, location, t);
}

long Memory::getLiveCount(const char* className)
{
    if (className == NULL) {
        return g_unnamed.live.load(std::memory_order_relaxed);
    }
    State& s = state();
    std::lock_guard<std::mutex> guard(s.namesLock);
    auto it = s.byName.find(className);
    return it == s.byName.end() ? 0 : it->second.live.load(std::memory_order_relaxed);
}

long Memory::getTotalLiveCount()
{
    State& s = state();
    long total = g_unnamed.live.load(std::memory_order_relaxed);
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
    long unnamed = g_unnamed.live.load(std::memory_order_relaxed);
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

size_t Memory::getKeptBytes()
{
    ThreadCache* t = t_cache;
    return t != NULL ? t->bytes : 0;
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
    g_failArmed.store(nth != 0, std::memory_order_release);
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
