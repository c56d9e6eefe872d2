// Math: one Mersenne Twister (its output is fixed by the C++ standard) behind a lock; the
// range is drawn by rejection, so every value of [low, high] is equally likely on every platform.
#include "platform/framework/base/Math.h"

#include <cstdint>
#include <mutex>
#include <random>

namespace Tavrel {

namespace {

struct RandomSource {
    std::mutex lock;
    std::mt19937 engine;
};

RandomSource& source()
{
    static RandomSource* s = new RandomSource;
    return *s;
}

} // namespace

int Math::random(int low, int high)
{
    if (high <= low) {
        return low;
    }
    // span - 1 fits 32 bits: high - low is at most 2^32 - 1
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - static_cast<int64_t>(low)) + 1;
    // the largest multiple of span not above 2^32; draws at or past it are redrawn
    uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    RandomSource& s = source();
    uint64_t draw;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        do {
            draw = static_cast<uint64_t>(s.engine());
        } while (draw >= limit);
    }
    return static_cast<int>(static_cast<int64_t>(low) + static_cast<int64_t>(draw % span));
}

void Math::seed(unsigned int value)
{
    RandomSource& s = source();
    std::lock_guard<std::mutex> guard(s.lock);
    s.engine.seed(value);
}

} // namespace Tavrel
