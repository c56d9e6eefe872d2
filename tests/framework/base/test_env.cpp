// ENV: screen sizes per screen and the settable word-wrap hook.
#include <gtest/gtest.h>

#include "platform/framework/base/CLog.h"
#include "platform/framework/base/ENV.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;

namespace {

// Restores every screen size and the hook the tests touch.
class EnvFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (unsigned int s = 0; s < 3; ++s) {
            m_w[s] = ENV::getScreenWidth(s);
            m_h[s] = ENV::getScreenHeight(s);
        }
    }
    void TearDown() override
    {
        for (unsigned int s = 0; s < 3; ++s) {
            ENV::setScreenWidth(s, m_w[s]);
            ENV::setScreenHeight(s, m_h[s]);
        }
        // A null hook brings back the default, which declines every request.
        ENV::setTextWordwrapHook(NULL);
    }
    int m_w[3];
    int m_h[3];
};

struct HookCall {
    const wchar_t* text = nullptr;
    unsigned int count = 0;
    // No test passes -1, so a hook that was never called can be told from one called with mode 0.
    int mode = -1;
};
// The hook is a plain function without a context argument, so what it was given has to be kept in
// a global.
HookCall g_lastCall;

// Words are the runs between blanks.
bool splitAtBlanks(const wchar_t* text, unsigned int count, int mode, Array2<tagRange>& words)
{
    g_lastCall.text = text;
    g_lastCall.count = count;
    g_lastCall.mode = mode;
    unsigned int start = 0;
    // The loop runs one step past the last character to close a word that ends the text. The test
    // for i == count comes first, so text[count] is never read.
    for (unsigned int i = 0; i <= count; ++i) {
        if (i == count || text[i] == L' ') {
            // An empty run, as between two blanks in a row, gives no word. In "one  two three" the
            // blanks are at 3, 4 and 8, which yields {0, 3}, {5, 3} and {9, 5}.
            if (i > start) {
                words.addItem(tagRange{start, i - start});
            }
            start = i + 1;
        }
    }
    return true;
}

bool declineAfterFilling(const wchar_t*, unsigned int, int, Array2<tagRange>& words)
{
    // A word is added before declining, so that the test can see the caller throw such partial
    // results away.
    words.addItem(tagRange{0, 1});
    return false;
}

} // namespace

TEST_F(EnvFixture, ScreenSizesAreKeptPerScreen)
{
    // A screen that was never set reports 0 for both sizes.
    EXPECT_EQ(ENV::getScreenWidth(77), 0);
    EXPECT_EQ(ENV::getScreenHeight(77), 0);
    EXPECT_TRUE(ENV::setScreenWidth(0, 1920));
    EXPECT_TRUE(ENV::setScreenHeight(0, 720));
    EXPECT_TRUE(ENV::setScreenWidth(1, 1280));
    EXPECT_TRUE(ENV::setScreenHeight(1, 480));
    EXPECT_EQ(ENV::getScreenWidth(0), 1920);
    EXPECT_EQ(ENV::getScreenHeight(0), 720);
    EXPECT_EQ(ENV::getScreenWidth(1), 1280);
    EXPECT_EQ(ENV::getScreenHeight(1), 480);
    CLog::startCapture();
    // A negative size is refused with one log line per call, and the earlier value stays.
    EXPECT_FALSE(ENV::setScreenWidth(0, -1));
    EXPECT_FALSE(ENV::setScreenHeight(1, -5));
    EXPECT_EQ(CLog::stopCapture().size(), 2u);
    EXPECT_EQ(ENV::getScreenWidth(0), 1920);
    EXPECT_EQ(ENV::getScreenHeight(1), 480);
}

TEST_F(EnvFixture, WordwrapHookDeclinesByDefaultAndCanBeInstalled)
{
    TavrelTest::MemoryScope scope;
    const wchar_t line[] = L"one  two three";
    Array2<tagRange> words;
    // This stale entry shows that the list is emptied even when no hook is installed.
    words.addItem(tagRange{9, 9});
    EXPECT_FALSE(ENV::onRequestProcessTextWordwrap(line, 14, 0, words));
    EXPECT_EQ(words.getCount(), 0u);

    ENV::setTextWordwrapHook(&splitAtBlanks);
    ASSERT_TRUE(ENV::onRequestProcessTextWordwrap(line, 14, 2, words));
    // The pointers are compared, not the characters: the hook is given the caller's own text.
    EXPECT_EQ(g_lastCall.text, line);
    EXPECT_EQ(g_lastCall.count, 14u);
    EXPECT_EQ(g_lastCall.mode, 2);
    ASSERT_EQ(words.getCount(), 3u);
    const tagRange expected[] = {{0, 3}, {5, 3}, {9, 5}};
    for (unsigned int i = 0; i < 3; ++i) {
        EXPECT_EQ(words.getItem(i).start, expected[i].start) << i;
        EXPECT_EQ(words.getItem(i).length, expected[i].length) << i;
    }
    // no text to break
    EXPECT_FALSE(ENV::onRequestProcessTextWordwrap(NULL, 3, 0, words));
    // The three words of the previous call are gone. The splitting hook is still installed and
    // would have read through the null pointer, so it was not called.
    EXPECT_EQ(words.getCount(), 0u);

    // a declining hook leaves no words behind
    ENV::setTextWordwrapHook(&declineAfterFilling);
    EXPECT_FALSE(ENV::onRequestProcessTextWordwrap(line, 14, 0, words));
    EXPECT_EQ(words.getCount(), 0u);

    ENV::setTextWordwrapHook(NULL);
    EXPECT_FALSE(ENV::onRequestProcessTextWordwrap(line, 14, 0, words));
}
