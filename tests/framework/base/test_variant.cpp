// Variant: the form held is readable; arrays are copied and freed.
#include <gtest/gtest.h>

#include <utility>

#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Variant.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;

// Checks a value holder that carries one form at a time: a getter for another form gives zero or
// NULL instead of converting, arrays are copied in, and a failed setter leaves the old value. A
// table covers the scalar forms. The second test then takes one array through copying, replacing,
// assigning and moving, and the last one forces two failures. Both array tests open a memory scope
// before any variant, so the variants are destroyed first.
TEST(Variant, EachFormReadsAsItselfOnly)
{
    Variant none;
    Variant anInt(7);
    Variant aFloat(2.5f);
    Variant aTexture;
    aTexture.setTexture(42u);
    struct Case {
        const char* name;
        const Variant& v;
        Variant::EType type;
        unsigned int count;
        int i;
        float f;
        unsigned int texture;
    } cases[] = {
        {"none", none, Variant::TYPE_NONE, 0, 0, 0.0f, 0},
        {"int", anInt, Variant::TYPE_INT, 1, 7, 0.0f, 0},
        {"float", aFloat, Variant::TYPE_FLOAT, 1, 0, 2.5f, 0},
        {"texture", aTexture, Variant::TYPE_TEXTURE, 1, 0, 0.0f, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.v.getType(), c.type);
        EXPECT_FALSE(c.v.isArray());
        EXPECT_EQ(c.v.getCount(), c.count);
        EXPECT_EQ(c.v.getInt(), c.i);
        EXPECT_EQ(c.v.getFloat(), c.f);
        EXPECT_EQ(c.v.getTexture(), c.texture);
        EXPECT_EQ(c.v.getIntArray(), nullptr);
        EXPECT_EQ(c.v.getFloatArray(), nullptr);
    }
}

TEST(Variant, ArraysAreCopiesWithTheirCount)
{
    TavrelTest::MemoryScope scope;
    float matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    Variant v;
    ASSERT_TRUE(v.setFloatArray(matrix, 9));
    // Changes the source after the set. Element 0 must still read 1 below, which would fail if the
    // variant had kept the caller's pointer.
    matrix[0] = 5;
    EXPECT_EQ(v.getType(), Variant::TYPE_FLOAT_ARRAY);
    EXPECT_TRUE(v.isArray());
    EXPECT_EQ(v.getCount(), 9u);
    ASSERT_NE(v.getFloatArray(), nullptr);
    EXPECT_EQ(v.getFloatArray()[0], 1.0f);
    EXPECT_EQ(v.getIntArray(), nullptr);
    EXPECT_EQ(v.getFloat(), 0.0f);

    Variant copy(v);
    EXPECT_NE(copy.getFloatArray(), v.getFloatArray());
    EXPECT_EQ(copy.getCount(), 9u);
    EXPECT_EQ(copy.getFloatArray()[4], 1.0f);

    const int ivec[2] = {3, -4};
    copy.setIntArray(ivec, 2); // frees the float copy
    EXPECT_EQ(copy.getType(), Variant::TYPE_INT_ARRAY);
    EXPECT_EQ(copy.getIntArray()[1], -4);
    // from its own block
    ASSERT_TRUE(copy.setIntArray(copy.getIntArray(), 1));
    // The source was the variant's own block, so its values have to be taken before that block is
    // released. The count falls from 2 to 1 and element 0 stays 3.
    EXPECT_EQ(copy.getCount(), 1u);
    EXPECT_EQ(copy.getIntArray()[0], 3);

    v = copy;
    EXPECT_EQ(v.getType(), Variant::TYPE_INT_ARRAY);
    Variant moved(std::move(v));
    EXPECT_EQ(moved.getIntArray()[0], 3);
    // The moved-from variant holds nothing, so the block has one owner.
    EXPECT_EQ(v.getType(), Variant::TYPE_NONE);
    moved.setInt(1);
    EXPECT_EQ(moved.getCount(), 1u);
    // NULL with a count of 0 is a valid empty array, while NULL with a count of 4 is refused in
    // the next test.
    ASSERT_TRUE(moved.setFloatArray(NULL, 0));
    EXPECT_EQ(moved.getType(), Variant::TYPE_FLOAT_ARRAY);
    EXPECT_EQ(moved.getCount(), 0u);
}

TEST(Variant, AFailedArrayLeavesTheValue)
{
    TavrelTest::MemoryScope scope;
    Variant v(3);
    const int values[4] = {1, 2, 3, 4};
    CLog::startCapture();
    EXPECT_FALSE(v.setIntArray(NULL, 4));
    Memory::failAllocation(1);
    EXPECT_FALSE(v.setIntArray(values, 4));
    // One line for the NULL source and one for the failed allocation.
    EXPECT_EQ(CLog::stopCapture().size(), 2u);
    EXPECT_EQ(v.getType(), Variant::TYPE_INT);
    EXPECT_EQ(v.getInt(), 3);
}
