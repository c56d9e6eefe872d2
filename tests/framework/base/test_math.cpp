// Math: random numbers inclusive at both ends, evenly spread, repeatable by seed.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "platform/framework/base/Math.h"

using namespace Tavrel;

TEST(Math, RandomStaysInsideAndReachesBothBounds)
{
    // A fixed seed makes each run draw the same numbers, so a failure can be repeated.
    Math::seed(1);
    struct Case {
        int low;
        int high;
    } cases[] = {{1, 3}, {0, 31}, {-5, 5}, {1, 1000}, {INT_MAX - 1, INT_MAX}, {INT_MIN, INT_MIN + 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high);
        bool sawLow = false;
        bool sawHigh = false;
        // The loop stops once both bounds were seen. For 1..1000 the chance of missing a given
        // bound in 20000 even draws is about 2 in a billion.
        for (int i = 0; i < 20000 && !(sawLow && sawHigh); ++i) {
            int r = Math::random(c.low, c.high);
            ASSERT_GE(r, c.low);
            ASSERT_LE(r, c.high);
            sawLow = sawLow || r == c.low;
            sawHigh = sawHigh || r == c.high;
        }
        EXPECT_TRUE(sawLow);
        EXPECT_TRUE(sawHigh);
    }
    for (int i = 0; i < 1000; ++i) {
        // This range holds 2^32 values, a count that does not fit in 32 bits.
        Math::random(INT_MIN, INT_MAX); // the full range: no overflow
    }
}

TEST(Math, RandomIsEvenlySpread)
{
    Math::seed(7);
    std::map<int, int> counts;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        ++counts[Math::random(0, 9)];
    }
    ASSERT_EQ(counts.size(), 10u);
    for (const auto& entry : counts) {
        // Each digit is expected 2000 times, and the limits are 1600 and 2400. The usual deviation
        // is only about 42, so an even generator stays well inside.
        EXPECT_GT(entry.second, draws / 10 * 8 / 10) << entry.first;
        EXPECT_LT(entry.second, draws / 10 * 12 / 10) << entry.first;
    }
}

TEST(Math, SeedRepeatsTheSequence)
{
    Math::seed(42);
    std::vector<int> first;
    for (int i = 0; i < 32; ++i) {
        first.push_back(Math::random(1, 1000000));
    }
    Math::seed(42);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(Math::random(1, 1000000), first[i]) << i;
    }
    Math::seed(43);
    std::vector<int> other;
    for (int i = 0; i < 32; ++i) {
        other.push_back(Math::random(1, 1000000));
    }
    EXPECT_NE(other, first);
}

TEST(Math, DegenerateBoundsGiveTheLowOne)
{
    EXPECT_EQ(Math::random(5, 5), 5);
    // Bounds in the wrong order give the low one, so a caller with an empty list gets index 0 and
    // must check for emptiness itself.
    EXPECT_EQ(Math::random(0, -1), 0); // random(0, size - 1) of an empty list
    EXPECT_FLOAT_EQ(Math::PI, 3.14159265f);
    EXPECT_FLOAT_EQ(Math::PI * 90 / 180, 1.5707963f);
}
