// Math: the framework's random numbers (inclusive bounds, seedable) and PI; the rest is <cmath>.
#pragma once

namespace Tavrel {

class Math {
public:
    static constexpr float PI = 3.14159265358979323846f;

    // A number in [low, high], both ends included, evenly spread. When high is below low
    // the result is low. Safe from any thread.
    static int random(int low, int high);
    // Restarts the sequence: the same seed gives the same numbers. Before any seed the
    // source starts from a fixed one, so runs repeat.
    static void seed(unsigned int value);
};

} // namespace Tavrel
