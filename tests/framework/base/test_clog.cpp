// CLog: "tag: text" lines on stderr, the level filter, and the test capture.
#include <gtest/gtest.h>

#include <string>

#include "platform/framework/base/CLog.h"

using namespace Tavrel;

namespace {

// Restores the level and echo the test main chose.
class LogFixture : public ::testing::Test {
protected:
    // The level is static and shared with every other test in the program, so it is saved before a
    // test changes it.
    void SetUp() override { m_level = CLog::getLevel(); }
    void TearDown() override
    {
        CLog::setLevel(m_level);
        CLog::setEcho(true);
        // This ends a capture that a test left running, as the first one below does with its last
        // startCapture.
        CLog::stopCapture();
    }
    CLog::ELevel m_level;
};

} // namespace

TEST_F(LogFixture, CapturesLevelTagAndFormattedTextInOrder)
{
    // Turning the echo off silences stderr only; the capture still receives every line.
    CLog::setEcho(false);
    CLog::startCapture();
    CLog::error2(L"Tavrel", L"CLogicBaseHMIState::enterState, invalid state id <%d>.", 12);
    CLog::warning2(L"RenderEngine", L"Not supported image file format: %s", L"a.tga");
    CLog::info(L"HMIApp", L"CImpSvcVideo::play: Token(%ld)", 7L);
    CLog::debug2(L"HMIApp", L"CImpSvcIME::showKeyboard: %u, %u", 1u, 2u);
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].level, CLog::LEVEL_ERROR);
    EXPECT_EQ(lines[0].tag, L"Tavrel");
    EXPECT_EQ(lines[0].text, L"CLogicBaseHMIState::enterState, invalid state id <12>.");
    EXPECT_EQ(lines[1].level, CLog::LEVEL_WARNING);
    EXPECT_EQ(lines[1].text, L"Not supported image file format: a.tga");
    EXPECT_EQ(lines[2].level, CLog::LEVEL_INFO);
    EXPECT_EQ(lines[2].text, L"CImpSvcVideo::play: Token(7)");
    EXPECT_EQ(lines[3].level, CLog::LEVEL_DEBUG);
    EXPECT_EQ(lines[3].text, L"CImpSvcIME::showKeyboard: 1, 2");
    // stopped: nothing more is kept, and a new capture starts empty
    CLog::info(L"Tavrel", L"after");
    CLog::startCapture();
    EXPECT_TRUE(CLog::getCaptured().empty());
}

TEST_F(LogFixture, WritesTagColonTextToStderrAtOrAboveTheLevel)
{
    // At this level the error and the warning are written, while the info and debug lines are held
    // back.
    CLog::setLevel(CLog::LEVEL_WARNING);
    CLog::startCapture();
    ::testing::internal::CaptureStderr();
    CLog::error2(L"Tavrel", L"X::y: %d", 3);
    CLog::warning2(L"Tavrel", L"Stra\u00DFe");
    CLog::info(L"Tavrel", L"hidden info");
    CLog::debug2(L"Tavrel", L"hidden debug");
    std::string written = ::testing::internal::GetCapturedStderr();
    // U+00DF becomes the two UTF-8 bytes C3 9F. The literal is split after them because the
    // following "e" is a hex digit and would otherwise be read as part of the \x9F escape.
    EXPECT_EQ(written, "Tavrel: X::y: 3\nTavrel: Stra\xC3\x9F" "e\n");
    // lines under the level are still captured
    EXPECT_EQ(CLog::stopCapture().size(), 4u);

    CLog::setLevel(CLog::LEVEL_DEBUG);
    ::testing::internal::CaptureStderr();
    // The capture has been stopped by now, so this also shows that writing to stderr does not
    // depend on one.
    CLog::debug2(L"HMIApp", L"CImpSvcTuner::start");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "HMIApp: CImpSvcTuner::start\n");

    // The level still lets everything through, so the empty output below can only come from the
    // echo being off.
    CLog::setEcho(false);
    ::testing::internal::CaptureStderr();
    CLog::error2(L"Tavrel", L"quiet");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}
