// Dralk: initialize stores the format and reads the pool's capacities each time; deleteInstance
// lets a later getInstance make fresh singletons.
#include <gtest/gtest.h>

#include "graphics/common/Dralk.h"
#include "graphics/image/CImagePool.h"
#include "platform/framework/config/CConfigParser.h"
#include "tests/graphics/GraphicsTestSupport.h"

using namespace Tavrel;

TEST(DralkTest, InitialSettings)
{
    // Nothing in this executable changes them before this test without restoring them.
    EXPECT_EQ(Dralk::DIB_FORMAT_RGBA, Dralk::s_eDIBFormat);
    EXPECT_TRUE(Dralk::s_bPreAlphaMultiplication);
    EXPECT_EQ(0u, Dralk::s_uiMaxImageWidth);
    EXPECT_EQ(0u, Dralk::s_uiMaxImageHeight);
}

TEST(DralkTest, InitializeStoresTheFormatAndRereadsTheCapacities)
{
    TavrelTest::DralkSettings settings(Dralk::DIB_FORMAT_RGBA, true);
    RenderInfo& info = CConfigParser::getInstance()->getRenderInfo();
    RenderInfo saved = info;
    info.imageCacheCapacity = 3;
    info.bigImageCacheCapacity = 2;
    info.bigImageWidth = 10;
    info.bigImageHeight = 20;
    Dralk::initialize(Dralk::DIB_FORMAT_BGRA);
    EXPECT_EQ(Dralk::DIB_FORMAT_BGRA, Dralk::s_eDIBFormat);
    CImagePool* pool = CImagePool::getInstance();
    EXPECT_EQ(3u, pool->getNormalCache().getCapacity());
    EXPECT_EQ(2u, pool->getBigCache().getCapacity());
    EXPECT_TRUE(pool->getNormalCache().isTwoLevel());
    EXPECT_TRUE(pool->getBigCache().isTwoLevel());
    EXPECT_EQ(800u, pool->getBigImageBytes());

    info.imageCacheCapacity = 7;
    Dralk::initialize(Dralk::DIB_FORMAT_RGBA);
    EXPECT_EQ(Dralk::DIB_FORMAT_RGBA, Dralk::s_eDIBFormat);
    EXPECT_EQ(7u, pool->getNormalCache().getCapacity());

    Dralk::unInitialize();
    Dralk::deleteInstance();
    // A fresh pool has the constructor's capacity until it is initialised.
    EXPECT_EQ(10u, CImagePool::getInstance()->getNormalCache().getCapacity());
    Dralk::deleteInstance();
    Dralk::deleteInstance();  // nothing to delete: no effect
    info = saved;
}
