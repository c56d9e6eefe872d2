// ObjectPtr: reference counts through construction, copy, assignment and free, the pointer checks
// with their location texts, and assignment of an object owned only by the one being replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/common/ObjectPtr.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;

namespace {

class Counted : public Object {
public:
    TAVREL_DECLARE_ALLOCATOR("TestCounted")
};

// Holds the only reference to its child.
class Parent : public Object {
public:
    ObjectPtr<Counted> child;
    TAVREL_DECLARE_ALLOCATOR("TestParent")
};

std::vector<std::string> locations()
{
    std::vector<std::string> out;
    for (const auto& record : Memory::takeCheckRecords()) {
        out.push_back(record.second);
    }
    return out;
}

} // namespace

TEST(ObjectPtrTest, CountsFollowConstructionCopyAssignmentAndFree)
{
    TavrelTest::MemoryScope scope;
    Counted* a = new Counted;
    Counted* b = new Counted;
    {
        ObjectPtr<Counted> p(a);
        EXPECT_EQ(1, a->getRefCount());
        ObjectPtr<Counted> q(p);
        EXPECT_EQ(2, a->getRefCount());
        q = a;  // the same object: nothing changes
        EXPECT_EQ(2, a->getRefCount());
        q = b;
        EXPECT_EQ(1, a->getRefCount());
        EXPECT_EQ(1, b->getRefCount());
        p = q;
        EXPECT_EQ(2, b->getRefCount());
        EXPECT_EQ(1L, Memory::getLiveCount("TestCounted"));  // a is gone
        q.free();
        EXPECT_EQ(NULL, q.getRaw());
        EXPECT_EQ(1, b->getRefCount());
        ObjectPtr<Counted> none;
        EXPECT_EQ(NULL, none.getRaw());
    }
    EXPECT_EQ(0L, Memory::getLiveCount("TestCounted"));
}

TEST(ObjectPtrTest, EveryMemberChecksThePointerWithItsLocation)
{
    TavrelTest::MemoryScope scope;
    Counted* a = new Counted;
    Counted* b = new Counted;
    Memory::setRecordChecks(true);
    {
        ObjectPtr<Counted> p(a);
        ObjectPtr<Counted> q(p);
        q = b;
        (void)p->getRefCount();
        Counted* raw = p;
        (void)raw;
        (void)p.getRaw();
        p.free();
    }
    std::vector<std::string> seen = locations();
    Memory::setRecordChecks(false);
    std::vector<std::string> expected = {
        "ObjectPtr::ObjectPtr(T*)", "ObjectPtr::ObjectPtr(ObjectPtr&)", "ObjectPtr::free", "ObjectPtr::attach",
        "ObjectPtr::operator->", "ObjectPtr::operator_T*", "ObjectPtr::getRaw", "ObjectPtr::free",
        "ObjectPtr::free"};  // the last one: q's destructor
    EXPECT_EQ(expected, seen);
}

TEST(ObjectPtrTest, AssigningAnObjectOwnedOnlyByTheOldOneKeepsItAlive)
{
    TavrelTest::MemoryScope scope;
    Parent* parent = new Parent;
    parent->child = new Counted;
    ObjectPtr<Object> p(parent);
    // The parent goes with this assignment; its child must be referenced first.
    p = parent->child.getRaw();
    EXPECT_EQ(0L, Memory::getLiveCount("TestParent"));
    ASSERT_NE(nullptr, p.getRaw());
    EXPECT_EQ(1, p->getRefCount());
}

TEST(ObjectPtrTest, ArraysComeFromTheMemoryManagerUnderObjectPtr)
{
    long before = Memory::getLiveCount("ObjectPtr");
    ObjectPtr<Counted>* block = new ObjectPtr<Counted>[3];
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(before + 1, Memory::getLiveCount("ObjectPtr"));
    delete[] block;
    EXPECT_EQ(before, Memory::getLiveCount("ObjectPtr"));
}
