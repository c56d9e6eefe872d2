// Helpers the container templates share: the growth rule and the overflow-safe block size.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Tavrel {
namespace ContainersInternal {

// The capacity that holds needed slots, starting from capacity and growing by c * 3 / 2 + 1.
// False when the rule would pass the 32-bit range before reaching needed.
inline bool growCapacity(unsigned int capacity, uint64_t needed, unsigned int& result)
{
    uint64_t c = capacity;
    while (c < needed) {
        c = c * 3 / 2 + 1;
        if (c > UINT32_MAX) {
            return false;
        }
    }
    result = static_cast<unsigned int>(c);
    return true;
}

// True when count elements of elementSize bytes fit in a size_t.
inline bool fitsBytes(uint64_t count, size_t elementSize)
{
    return elementSize == 0 || count <= SIZE_MAX / elementSize;
}

} // namespace ContainersInternal
} // namespace Tavrel
