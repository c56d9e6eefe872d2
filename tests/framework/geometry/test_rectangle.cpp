// CRectangle union and intersection over a table of layouts; CPoint distance.
#include <gtest/gtest.h>

#include <climits>

#include "platform/framework/geometry/CPoint.h"
#include "platform/framework/geometry/CRectangle.h"

using namespace Tavrel;

namespace {

// Puts rectangle union and intersection through a set of layouts, then checks comparison, growth
// by repeated union, and point distance. The values read as left, top, width and height, with
// right and bottom edges exclusive, so rectangles that only touch have a union but no
// intersection. The table test copies the first rectangle before the union, because add changes
// its own object, while intersect returns a result and is tried in both orders.
struct RectCase {
    const char* name;
    CRectangle a;
    CRectangle b;
    CRectangle united;    // a.add(b)
    bool intersects;
    CRectangle common;    // a.intersect(b)
};

// In the last row a ends at INT_MAX + 5 and b at INT_MAX + 8, both beyond int. The widths must
// still come out right: 13 for the union and 7 for the common part.
const RectCase RECT_CASES[] = {
    {"overlap", {0, 0, 10, 10}, {5, 5, 10, 10}, {0, 0, 15, 15}, true, {5, 5, 5, 5}},
    {"contained", {0, 0, 100, 50}, {10, 20, 5, 5}, {0, 0, 100, 50}, true, {10, 20, 5, 5}},
    {"same", {3, 4, 5, 6}, {3, 4, 5, 6}, {3, 4, 5, 6}, true, {3, 4, 5, 6}},
    {"touch right edge", {0, 0, 10, 10}, {10, 0, 10, 10}, {0, 0, 20, 10}, false, {}},
    {"touch bottom edge", {0, 0, 10, 10}, {0, 10, 10, 10}, {0, 0, 10, 20}, false, {}},
    {"touch corner", {0, 0, 10, 10}, {10, 10, 1, 1}, {0, 0, 11, 11}, false, {}},
    {"disjoint", {0, 0, 10, 10}, {50, 60, 5, 5}, {0, 0, 55, 65}, false, {}},
    {"negative origin", {-20, -10, 15, 15}, {-10, -5, 30, 2}, {-20, -10, 40, 15}, true, {-10, -5, 5, 2}},
    {"one pixel overlap", {0, 0, 10, 10}, {9, 9, 10, 10}, {0, 0, 19, 19}, true, {9, 9, 1, 1}},
    {"b empty", {5, 5, 10, 10}, {0, 0, 0, 0}, {5, 5, 10, 10}, false, {}},
    {"b zero width inside", {0, 0, 10, 10}, {2, 2, 0, 5}, {0, 0, 10, 10}, false, {}},
    {"a empty takes b", {}, {100, 100, 10, 10}, {100, 100, 10, 10}, false, {}},
    {"both empty", {}, {7, 7, 0, 3}, {}, false, {}},
    {"far edges do not wrap", {INT_MAX - 5, 0, 10, 10}, {INT_MAX - 2, 0, 10, 10},
     {INT_MAX - 5, 0, 13, 10}, true, {INT_MAX - 2, 0, 7, 10}},
};

} // namespace

TEST(CRectangle, UnionAndIntersectionTable)
{
    for (const RectCase& c : RECT_CASES) {
        SCOPED_TRACE(c.name);
        CRectangle united = c.a;
        united.add(c.b);
        EXPECT_EQ(united, c.united);
        EXPECT_EQ(c.a.isIntersect(c.b), c.intersects);
        EXPECT_EQ(c.b.isIntersect(c.a), c.intersects);
        EXPECT_EQ(c.a.intersect(c.b), c.common);
        EXPECT_EQ(c.b.intersect(c.a), c.common);
        EXPECT_EQ(c.a.intersect(c.b).isEmpty(), !c.intersects);
    }
}

TEST(CRectangle, DefaultIsEmptyAndComparisonSeesEveryField)
{
    CRectangle empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty, CRectangle(0, 0, 0, 0));
    const CRectangle base(1, 2, 3, 4);
    EXPECT_FALSE(base.isEmpty());
    // One field differs from base each time, so a comparison that skipped a field would fail.
    EXPECT_NE(base, CRectangle(0, 2, 3, 4));
    EXPECT_NE(base, CRectangle(1, 0, 3, 4));
    EXPECT_NE(base, CRectangle(1, 2, 0, 4));
    EXPECT_NE(base, CRectangle(1, 2, 3, 0));
    EXPECT_FALSE(base != CRectangle(1, 2, 3, 4));
}

TEST(CRectangle, AddingGrowsStepByStep)
{
    CRectangle bounds;
    bounds.add(CRectangle(100, 100, 10, 10));
    bounds.add(CRectangle(50, 120, 5, 5));
    bounds.add(CRectangle());
    // The spans are 50 to 110 across and 100 to 125 down. The empty rectangle added last must not
    // count, or the origin would move to 0, 0.
    EXPECT_EQ(bounds, CRectangle(50, 100, 60, 25));
}

TEST(CPoint, DistanceIsEuclideanAndDoesNotOverflow)
{
    EXPECT_FLOAT_EQ(CPoint(0, 0).getDistance(CPoint(3, 4)), 5.0f);
    EXPECT_FLOAT_EQ(CPoint(-1, -1).getDistance(CPoint(-1, -1)), 0.0f);
    EXPECT_FLOAT_EQ(CPoint(3, 4).getDistance(CPoint(0, 0)), 5.0f);
    // The gap is 4294967295, too large for int, so the coordinates must be widened before they are
    // subtracted.
    float far = CPoint(INT_MIN, 0).getDistance(CPoint(INT_MAX, 0));
    EXPECT_FLOAT_EQ(far, 4294967295.0f);
}
