// The memory manager: a side table of live blocks (address -> size, class entry) under one lock.
#include "platform/framework/base/Memory.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "platform/framework/base/CLog.h"

namespace Tavrel {

namespace {

struct ClassEntry {
    long live = 0;
};

struct Block {
    size_t size;
    ClassEntry* entry;
};

struct State {
    std::mutex lock;
    std::map<uintptr_t, Block> blocks;
    std::unordered_map<std::string, ClassEntry> byName;
    std::unordered_map<const char*, ClassEntry*> byPointer;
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
    auto cached = s.byPointer.find(className);
    if (cached != s.byPointer.end()) {
        return cached->second;
    }
    ClassEntry* entry = &s.byName[className];
    s.byPointer[className] = entry;
    return entry;
}

// The live block holding the address, or end().
std::map<uintptr_t, Block>::iterator findBlock(State& s, const void* ptr)
{
    uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    auto it = s.blocks.upper_bound(address);
    if (it == s.blocks.begin()) {
        return s.blocks.end();
    }
    --it;
    size_t span = it->second.size == 0 ? 1 : it->second.size;
    if (address >= it->first && address < it->first + span) {
        return it;
    }
    return s.blocks.end();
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
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (s.failCountdown > 0) {
            bool counts = !s.failNamed || (className != NULL && s.failName == className);
            if (counts && --s.failCountdown == 0) {
                return NULL;
            }
        }
    }
    void* ptr = std::malloc(size == 0 ? 1 : size);
    if (ptr == NULL) {
        return NULL;
    }
    std::lock_guard<std::mutex> guard(s.lock);
    ClassEntry* entry = entryFor(s, className);
    s.blocks[reinterpret_cast<uintptr_t>(ptr)] = Block{size, entry};
    ++entry->live;
    ++s.total;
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
    {
        std::lock_guard<std::mutex> guard(s.lock);
        auto it = s.blocks.find(reinterpret_cast<uintptr_t>(ptr));
        if (it != s.blocks.end()) {
            --it->second.entry->live;
            --s.total;
            s.blocks.erase(it);
            std::free(ptr);
            return;
        }
        ++s.badPointers;
    }
    CLog::error2(L"Tavrel", L"Memory::free: %p was not allocated by the memory manager.", ptr);
}

bool Memory::checkPtr(const void* ptr, const char* location)
{
    State& s = state();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (s.recordChecks) {
            s.checks.emplace_back(ptr, location ? location : "");
        }
        if (ptr == NULL || findBlock(s, ptr) != s.blocks.end()) {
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
    std::lock_guard<std::mutex> guard(s.lock);
    if (className == NULL) {
        return s.unnamed.live;
    }
    auto it = s.byName.find(className);
    return it == s.byName.end() ? 0 : it->second.live;
}

long Memory::getTotalLiveCount()
{
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.total;
}

std::map<std::string, long> Memory::getLiveCounts()
{
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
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
    std::lock_guard<std::mutex> guard(s.lock);
    s.failCountdown = nth;
    s.failNamed = className != NULL;
    s.failName = className ? className : "";
}

unsigned int Memory::getBadPointerCount()
{
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.badPointers;
}

void Memory::resetBadPointerCount()
{
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.badPointers = 0;
}

void Memory::setRecordChecks(bool on)
{
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.recordChecks = on;
    if (!on) {
        s.checks.clear();
    }
}

std::vector<std::pair<const void*, std::string>> Memory::takeCheckRecords()
{
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    std::vector<std::pair<const void*, std::string>> out;
    out.swap(s.checks);
    return out;
}

} // namespace Tavrel
