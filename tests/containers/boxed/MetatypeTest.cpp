// Metatype<T>: simple values boxed as Objects.
#include "containers/Metatype.h"

#include <gtest/gtest.h>

#include "tests/support/LeakCheck.h"

using Tavrel::Memory;
using Tavrel::Metatype;
using Tavrel::Object;
using TavrelTest::MemoryScope;

TEST(Metatype, HoldsItsValueAsAnObject)
{
    Metatype<bool> flag(false);
    // The upcast needs no cast, but getting the value back does. The static_cast is valid only
    // because payload really points at a Metatype<bool>.
    Object* payload = &flag;
    EXPECT_NE(nullptr, payload);
    EXPECT_FALSE(static_cast<Metatype<bool>*>(payload)->getValue());
    EXPECT_EQ(-3, Metatype<int>(-3).getValue());
    // 4000000000 is above INT_MAX (2147483647), so it comes back intact only if the box keeps the
    // unsigned type.
    EXPECT_EQ(4000000000u, Metatype<unsigned int>(4000000000u).getValue());
    EXPECT_FLOAT_EQ(1.5f, Metatype<float>(1.5f).getValue());
}

TEST(Metatype, HeapBoxesOfEveryTypeCountAsMetatype)
{
    MemoryScope scope;
    // Counts are compared with this starting value, so boxes already alive elsewhere don't disturb
    // the result.
    long before = Memory::getLiveCount("Metatype");
    Object* a = new Metatype<int>(1);
    Object* b = new Metatype<float>(2.0f);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(before + 2, Memory::getLiveCount("Metatype"));
    // Deleted through Object, the box goes back under its own name.
    delete a;
    delete b;
    EXPECT_EQ(before, Memory::getLiveCount("Metatype"));
}
