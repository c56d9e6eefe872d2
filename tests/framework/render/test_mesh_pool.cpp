// CMeshPool: named meshes kept by reference, dropped one by one or all at once.
#include <gtest/gtest.h>

#include "platform/framework/resource/CMeshPool.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;

TEST(MeshPool, KeepsNamedMeshesUntilDeletedOrCleared)
{
    TavrelTest::MemoryScope scope;
    CMeshPool* pool = CMeshPool::getInstance();
    CacheObject* first = new CacheObject();
    CacheObject* second = new CacheObject();
    CacheObject* replacement = new CacheObject();
    first->addRef();  // the test keeps one reference to watch it
    ASSERT_TRUE(pool->addMesh(L"a.mesh", first));
    ASSERT_TRUE(pool->addMesh(L"b.mesh", second));
    EXPECT_FALSE(pool->addMesh(L"", replacement));
    EXPECT_FALSE(pool->addMesh(L"c.mesh", NULL));
    EXPECT_EQ(2, first->getRefCount());
    EXPECT_EQ(String(L"a.mesh"), first->getCacheName());
    EXPECT_EQ(first, pool->getMesh(L"a.mesh"));
    EXPECT_EQ(nullptr, pool->getMesh(L"c.mesh"));

    pool->deleteMesh(L"a.mesh");
    pool->deleteMesh(L"unknown.mesh");
    EXPECT_EQ(1u, pool->getCount());
    EXPECT_EQ(1, first->getRefCount());
    ASSERT_TRUE(pool->addMesh(L"b.mesh", replacement));  // second is freed
    EXPECT_EQ(replacement, pool->getMesh(L"b.mesh"));
    pool->clear();
    EXPECT_EQ(0u, pool->getCount());
    first->release();
    CMeshPool::deleteInstance();
}
