// String2::separateString: every separator splits, empty pieces are kept, out is cleared.
#include <gtest/gtest.h>

#include <vector>

#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/String2.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;

// Splits short texts and compares the pieces in order with a table, then splits once more while a
// String allocation is set to fail.
TEST(String2, SeparateStringKeepsEmptyPieces)
{
    TavrelTest::MemoryScope scope;
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> pieces;
    } cases[] = {
        {L"a|b|c", {L"a", L"b", L"c"}},
        {L"tex0|0", {L"tex0", L"0"}},
        {L"a||b", {L"a", L"", L"b"}},
        {L"|a|", {L"", L"a", L""}},
        {L"|", {L"", L""}},
        {L"abc", {L"abc"}},
        {L"", {L""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.text).toUTF8());
        Array2<String> out;
        out.addItem(String(L"stale"));
        String2::separateString(c.text, 0x7C, out);
        // A separator always adds a piece, so "|a|" gives three and an empty text gives one.
        // Stopping on a wrong count keeps the index below within pieces.
        ASSERT_EQ(out.getCount(), c.pieces.size());
        for (unsigned int i = 0; i < out.getCount(); ++i) {
            EXPECT_EQ(out.getItem(i).str(), c.pieces[i]) << i;
        }
    }
}

TEST(String2, SeparateStringLeavesOutEmptyWhenItCannotAllocate)
{
    TavrelTest::MemoryScope scope;
    Array2<String> out;
    // Added before the failure is set up, so it cannot use up the failing allocation.
    out.addItem(String(L"stale"));
    CLog::startCapture();
    Memory::failAllocation(1, "String");
    String2::separateString(String(L"a|b"), L'|', out);
    // Failure is switched off before the results are checked.
    Memory::failAllocation(0);
    EXPECT_EQ(CLog::stopCapture().size(), 1u);
    // Neither the old item nor a first piece may remain.
    EXPECT_EQ(out.getCount(), 0u);
}
