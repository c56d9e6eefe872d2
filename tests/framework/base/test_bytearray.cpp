// ByteArray: little-endian readers and writers, bounds, compaction, failed growth.
#include <gtest/gtest.h>

#include <vector>

#include "platform/framework/base/ByteArray.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;

namespace {

std::vector<unsigned char> content(const ByteArray& b)
{
    return std::vector<unsigned char>(b.data(), b.data() + b.length());
}

} // namespace

TEST(ByteArray, WritesAndReadsLittleEndian)
{
    TavrelTest::MemoryScope scope;
    // The first argument is the starting length, not a capacity: ByteArray(3, 256) further down
    // starts with three zero bytes.
    ByteArray b(0, 256);
    EXPECT_EQ(b.length(), 0u);
    EXPECT_EQ(b.remaining(), 0u);
    ASSERT_TRUE(b.writeByte(0xAB));
    ASSERT_TRUE(b.writeShort(-2));
    ASSERT_TRUE(b.writeWord(0x12345678u));
    ASSERT_TRUE(b.writeShort(0x7FFF));
    const unsigned char raw[] = {1, 2, 3};
    ASSERT_TRUE(b.append(raw, 3));
    // -2 is 0xFFFE and is stored as FE FF, and 0x12345678 as 78 56 34 12. With the single byte,
    // the second short and the three raw bytes that makes 1 + 2 + 4 + 2 + 3 = 12 bytes.
    EXPECT_EQ(content(b), (std::vector<unsigned char>{0xAB, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 0xFF, 0x7F, 1, 2, 3}));

    unsigned char u8;
    short s16;
    unsigned int u32;
    EXPECT_TRUE(b.readByte(u8));
    EXPECT_EQ(u8, 0xAB);
    EXPECT_TRUE(b.readShort(s16));
    EXPECT_EQ(s16, -2);
    EXPECT_TRUE(b.readWord(u32));
    EXPECT_EQ(u32, 0x12345678u);
    EXPECT_TRUE(b.readShort(s16));
    EXPECT_EQ(s16, 0x7FFF);
    // Nine of the twelve bytes have been read. Reading moves a position of its own and leaves the
    // length alone, which is why rewind can make everything readable again.
    EXPECT_EQ(b.remaining(), 3u);
    b.rewind();
    EXPECT_EQ(b.remaining(), b.length());
    EXPECT_TRUE(b.readByte(u8));
    EXPECT_EQ(u8, 0xAB);
}

TEST(ByteArray, ReadersNeverPassTheLength)
{
    ByteArray b(0, 256);
    const unsigned char raw[] = {0x10, 0x20, 0x30};
    ASSERT_TRUE(b.append(raw, 3));
    // The outputs start at 99 to show that a failed read sets them to 0 and does not leave the old
    // value.
    unsigned int u32 = 99;
    EXPECT_FALSE(b.readWord(u32));
    EXPECT_EQ(u32, 0u);
    EXPECT_EQ(b.remaining(), 3u) << "a failed read must not move the position";
    short s16 = 99;
    EXPECT_TRUE(b.readShort(s16));
    EXPECT_EQ(s16, 0x2010);
    // One byte is left and a short needs two. The failure consumes nothing, so readByte can still
    // fetch 0x30.
    EXPECT_FALSE(b.readShort(s16));
    EXPECT_EQ(s16, 0);
    unsigned char u8 = 99;
    EXPECT_TRUE(b.readByte(u8));
    EXPECT_EQ(u8, 0x30);
    EXPECT_FALSE(b.readByte(u8));
    EXPECT_EQ(u8, 0);
    EXPECT_EQ(b.remaining(), 0u);
    ByteArray empty(0, 256);
    EXPECT_FALSE(empty.readByte(u8));
}

TEST(ByteArray, CompactKeepsTheUnreadBytesAndClearEmpties)
{
    ByteArray b(0, 4);
    const unsigned char raw[] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(b.append(raw, 5));
    unsigned char u8;
    short s16;
    ASSERT_TRUE(b.readByte(u8));
    ASSERT_TRUE(b.readShort(s16));
    // Three of the five bytes were read. Compacting drops them and puts the read position at the
    // start of the remaining 4 and 5.
    b.compact();
    EXPECT_EQ(content(b), (std::vector<unsigned char>{4, 5}));
    EXPECT_EQ(b.remaining(), 2u);
    // the next piece appends after what was kept
    ASSERT_TRUE(b.writeByte(6));
    ASSERT_TRUE(b.readShort(s16));
    // The low byte 4 and the high byte 5 are the kept ones; the newly written 6 comes after them
    // and stays unread.
    EXPECT_EQ(s16, 0x0504);
    b.compact();
    // With nothing read since the last call, compacting again must change nothing.
    b.compact();
    EXPECT_EQ(content(b), (std::vector<unsigned char>{6}));
    b.clear();
    EXPECT_EQ(b.length(), 0u);
    EXPECT_EQ(b.remaining(), 0u);
    ASSERT_TRUE(b.writeByte(7));
    EXPECT_EQ(content(b), (std::vector<unsigned char>{7}));
}

TEST(ByteArray, GrowsWithoutLosingBytes)
{
    TavrelTest::MemoryScope scope;
    ByteArray b(0, 256);
    std::vector<unsigned char> expected;
    for (unsigned int i = 0; i < 1000; ++i) {
        unsigned char piece[7];
        for (unsigned int k = 0; k < 7; ++k) {
            // The bytes count up and wrap after 255, so a lost or shifted piece shows in the
            // comparison of all 7000.
            piece[k] = static_cast<unsigned char>(i * 7 + k);
            expected.push_back(piece[k]);
        }
        ASSERT_TRUE(b.append(piece, 7));
    }
    EXPECT_EQ(content(b), expected);
    // appending its own bytes across a growth
    ByteArray self(0, 4);
    const unsigned char raw[] = {1, 2, 3, 4};
    ASSERT_TRUE(self.append(raw, 4));
    // The source lies in the buffer that has to grow, so the old bytes must stay readable until
    // they are copied.
    ASSERT_TRUE(self.append(self.data(), self.length()));
    EXPECT_EQ(content(self), (std::vector<unsigned char>{1, 2, 3, 4, 1, 2, 3, 4}));
    ByteArray zeros(3, 256);
    EXPECT_EQ(content(zeros), (std::vector<unsigned char>{0, 0, 0}));
}

TEST(ByteArray, FailedGrowthLeavesTheContent)
{
    TavrelTest::MemoryScope scope;
    ByteArray b(0, 4);
    ASSERT_TRUE(b.writeWord(0x04030201u));
    CLog::startCapture();
    // Only the next allocation fails. The array is full at four bytes, so writeByte needs one and
    // fails; the same write further down succeeds.
    Memory::failAllocation(1);
    EXPECT_FALSE(b.writeByte(5));
    EXPECT_EQ(content(b), (std::vector<unsigned char>{1, 2, 3, 4}));
    // A null source is refused when bytes are asked for, but accepted with a count of 0, where
    // there is nothing to copy.
    EXPECT_FALSE(b.append(NULL, 2));
    EXPECT_TRUE(b.append(NULL, 0));
    EXPECT_FALSE(CLog::stopCapture().empty());
    EXPECT_TRUE(b.writeByte(5));
    EXPECT_EQ(b.length(), 5u);
}
