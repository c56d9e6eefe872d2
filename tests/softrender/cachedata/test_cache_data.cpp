// CCacheData on its own: what each notification frees, clears or marks, and the ownership of its
// bitmap and glyph array. The class is compiled in here; the plug-in itself is not loaded.
#include <gtest/gtest.h>

#include "platform/framework/base/Memory.h"
#include "softrender/CCacheData.h"
#include "tests/support/LeakCheck.h"

// The one engine source this test builds, in an executable of its own (no plug-in is loaded).
#include "softrender/CCacheData.cpp"

using namespace Tavrel;

namespace {

struct tagNotifyCase {
    const char* name;
    void (CCacheData::*notify)();
    bool bitmapKept;   // the bitmap object is still held
    bool pixelsKept;   // ... with its pixels as they were (else cleared to 0)
    bool glyphsKept;
    bool dirty;
};

class CacheDataNotifyTest : public ::testing::TestWithParam<tagNotifyCase> {};

TEST_P(CacheDataNotifyTest, NotificationFreesClearsOrMarks)
{
    const tagNotifyCase& c = GetParam();
    TavrelTest::MemoryScope scope;
    CCacheData* data = new CCacheData;
    ASSERT_NE(data, nullptr);
    CDIB* bitmap = new CDIB;
    bitmap->createDIB(4, 4, 0xFF336699);
    data->setDIB(bitmap);
    data->setDirty(false);
    CCacheData::GlyphArray* glyphs = new CCacheData::GlyphArray;
    data->setCacheGlyphArray(glyphs);

    (data->*c.notify)();

    EXPECT_EQ(data->getDIB() != NULL, c.bitmapKept);
    if (c.bitmapKept) {
        ASSERT_EQ(data->getDIB(), bitmap);
        unsigned char first = bitmap->getData()[0];
        EXPECT_EQ(first != 0, c.pixelsKept);
        EXPECT_EQ(bitmap->getWidth(), 4u);
    }
    EXPECT_EQ(data->getCacheGlyphArray() != NULL, c.glyphsKept);
    EXPECT_EQ(data->isDirty(), c.dirty);
    EXPECT_EQ(Memory::getLiveCount("CDIB"), c.bitmapKept ? 1 : 0);
    EXPECT_EQ(Memory::getLiveCount("Array2"), c.glyphsKept ? 1 : 0);
    delete data;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CacheDataNotifyTest,
    ::testing::Values(
        tagNotifyCase{"Size", &CCacheData::notifySizePropertyChanged, false, false, false, true},
        tagNotifyCase{"Merge", &CCacheData::notifyMergePropertyChanged, true, true, true, false},
        tagNotifyCase{"Content", &CCacheData::notifyContentPropertyChanged, true, false, false, true},
        tagNotifyCase{"Filter", &CCacheData::notifyFilterPropertyChanged, true, true, true, false},
        tagNotifyCase{"Children", &CCacheData::notifyChildrenChanged, false, false, true, true}),
    [](const ::testing::TestParamInfo<tagNotifyCase>& info) { return std::string(info.param.name); });

TEST(CacheDataTest, SetDIBKeepsOneBitmapAndMarksOnlyAChange)
{
    TavrelTest::MemoryScope scope;
    CCacheData data;
    EXPECT_FALSE(data.isDirty());
    CDIB* first = new CDIB;
    data.setDIB(first);
    EXPECT_TRUE(data.isDirty());
    data.setDirty(false);
    data.setDIB(first);
    EXPECT_FALSE(data.isDirty());
    EXPECT_EQ(Memory::getLiveCount("CDIB"), 1);
    data.setDIB(new CDIB);
    EXPECT_TRUE(data.isDirty());
    EXPECT_EQ(Memory::getLiveCount("CDIB"), 1);
    data.setCacheGlyphArray(new CCacheData::GlyphArray);
    data.setCacheGlyphArray(new CCacheData::GlyphArray);
    EXPECT_EQ(Memory::getLiveCount("Array2"), 1);
}

TEST(CacheDataTest, NotificationsWithNothingHeldAreHarmless)
{
    TavrelTest::MemoryScope scope;
    CCacheData data;
    data.notifyContentPropertyChanged();
    data.clearDIB();
    data.freeDIB();
    data.freeCacheGlyph();
    EXPECT_EQ(data.getDIB(), nullptr);
    EXPECT_EQ(data.getCacheGlyphArray(), nullptr);
    EXPECT_TRUE(data.isDirty());
}

} // namespace
