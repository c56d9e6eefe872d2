// The replaced global allocation functions: std::malloc and std::free, with one failure on
// demand.
#include "tests/support/FailingNew.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Backs the program's global operator new and delete with std::malloc and std::free, and fails one
// allocation on demand. failOperatorNew arms a countdown shared by all threads; the call that
// takes it from 1 to 0 gets no memory and sets the flag that operatorNewFailed reads.
std::atomic<unsigned int> g_countdown{0};
std::atomic<bool> g_failed{false};

void* allocate(std::size_t size)
{
    unsigned int left = g_countdown.load();
    // A failed exchange reloads left, so no two calls take the same count. Armed with 3, two calls
    // pass, the third sees 1 and fails, and later ones see 0.
    while (left != 0 && !g_countdown.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 1) {
        g_failed.store(true);
        return NULL;
    }
    // malloc(0) may return NULL, which allocateOrThrow would take for a failure.
    return std::malloc(size == 0 ? 1 : size);
}

void* allocateOrThrow(std::size_t size)
{
    void* ptr = allocate(size);
    if (ptr == NULL) {
        throw std::bad_alloc();
    }
    return ptr;
}

} // namespace

namespace TavrelTest {

void failOperatorNew(unsigned int nth)
{
    // Cleared before arming, or a failure on another thread in between would be erased.
    g_failed.store(false);
    g_countdown.store(nth);
}

bool operatorNewFailed()
{
    return g_failed.load();
}

} // namespace TavrelTest

void* operator new(std::size_t size)
{
    return allocateOrThrow(size);
}

void* operator new[](std::size_t size)
{
    return allocateOrThrow(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void operator delete(void* ptr) noexcept
{
    std::free(ptr);
}

void operator delete[](void* ptr) noexcept
{
    std::free(ptr);
}

void operator delete(void* ptr, std::size_t) noexcept
{
    std::free(ptr);
}

void operator delete[](void* ptr, std::size_t) noexcept
{
    std::free(ptr);
}

void operator delete(void* ptr, const std::nothrow_t&) noexcept
{
    std::free(ptr);
}

void operator delete[](void* ptr, const std::nothrow_t&) noexcept
{
    std::free(ptr);
}
