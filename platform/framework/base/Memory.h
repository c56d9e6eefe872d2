// The framework's memory manager: blocks under a class name, live counts per name,
// pointer checks, and a fault switch for tests. Every heap object of the system comes from here.
#pragma once

#include <cstddef>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace Tavrel {

class Memory {
public:
    // A block with no class name. NULL when the size cannot be allocated. Never throws: when the
    // manager cannot record a block, it gives the block back and returns NULL.
    static void* malloc(size_t size);
    // A block counted under className (NULL: no class name). Names are told apart by their
    // text, not by the address of the literal.
    static void* malloc(size_t size, const char* className);
    // A block of count elements of elementSize bytes; NULL when the product overflows.
    static void* mallocArray(size_t count, size_t elementSize, const char* className = NULL);
    // Returns a block. NULL is accepted; a pointer this manager did not hand out, or has had back,
    // is logged and left alone.
    static void free(void* ptr);
    // Diagnosis: logs an error with the location for a pointer that is not inside a live block.
    // NULL is accepted. The result is for tests; the system does not use it.
    static bool checkPtr(const void* ptr, const char* location);

    // --- test seams ---
    // Live blocks under a class name (NULL: blocks without a name).
    static long getLiveCount(const char* className);
    static long getTotalLiveCount();
    // All non-zero live counts by class name ("" for blocks without a name).
    static std::map<std::string, long> getLiveCounts();
    // Blocks recorded in the table, and those of them in the index of blocks above 1 KiB; both
    // count the freed blocks that threads keep for reuse.
    static size_t getBlockCount();
    static size_t getLargeBlockCount();
    // Bytes of freed blocks the calling thread keeps for reuse.
    static size_t getKeptBytes();
    // Makes the n-th next allocation fail (1 = the very next); with a class name, only
    // allocations under that name count. n = 0 switches the fault off.
    static void failAllocation(unsigned int nth, const char* className = NULL);
    // Whether the fault armed by the last failAllocation with n > 0 has happened (switching the
    // fault off with n = 0 keeps the answer).
    static bool allocationFailed();
    // Bad pointers seen by checkPtr and free since the last reset.
    static unsigned int getBadPointerCount();
    static void resetBadPointerCount();
    // Records every checkPtr call (pointer, location) while on.
    static void setRecordChecks(bool on);
    static std::vector<std::pair<const void*, std::string>> takeCheckRecords();
};

} // namespace Tavrel

// Declares the class allocation operators of a class: every heap instance goes through the
// memory manager under the given class name. noexcept: a failed allocation yields NULL and
// skips the constructor.
#define TAVREL_DECLARE_ALLOCATOR(className)                                                        \
    static void* operator new(size_t size) noexcept { return ::Tavrel::Memory::malloc(size, className); } \
    static void* operator new(size_t size, const std::nothrow_t&) noexcept                         \
    { return ::Tavrel::Memory::malloc(size, className); }                                          \
    static void* operator new[](size_t size) noexcept { return ::Tavrel::Memory::malloc(size, className); } \
    static void* operator new[](size_t size, const std::nothrow_t&) noexcept                       \
    { return ::Tavrel::Memory::malloc(size, className); }                                          \
    static void* operator new(size_t, void* place) noexcept { return place; }                      \
    static void operator delete(void* ptr) noexcept { ::Tavrel::Memory::free(ptr); }               \
    static void operator delete[](void* ptr) noexcept { ::Tavrel::Memory::free(ptr); }            \
    static void operator delete(void* ptr, const std::nothrow_t&) noexcept { ::Tavrel::Memory::free(ptr); } \
    static void operator delete[](void* ptr, const std::nothrow_t&) noexcept { ::Tavrel::Memory::free(ptr); } \
    static void operator delete(void*, void*) noexcept {}

// Plain structures allocated without a class name.
#define TAVREL_DECLARE_PLAIN_ALLOCATOR() TAVREL_DECLARE_ALLOCATOR(NULL)
