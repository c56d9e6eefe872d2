// Test helper for the host's touch side: one fixture for its window tests and its road through
// tavrel-sim, over the touch side the test drives (CHostTouch, or tavrel-sim's CSimTouchHost).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "tests/support/LeakCheck.h"
#include "window/CScreenTouchServer.h"

namespace TavrelTest {

// SetUp: the default settings, the manual clock at 1000 ms and an empty queue, then a memory
// scope. TearDown: the touch side shut down, every touch server deleted, an empty queue, the
// system clock and the default settings, then the scope's check.
template <class TouchSide>
class TouchSideFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tavrel::CConfigParser::getInstance()->resetDefaults();
        Tavrel::CTime::useManualClock(1000);
        Tavrel::CMessageQueue::getInstance()->clear();
        scope.reset(new MemoryScope);
    }
    void TearDown() override
    {
        touch.shutDown();
        Tavrel::CScreenTouchServer::deleteInstance(Tavrel::CScreenTouchServer::ALL_INSTANCES);
        Tavrel::CMessageQueue::getInstance()->clear();
        Tavrel::CTime::useSystemClock();
        Tavrel::CConfigParser::getInstance()->resetDefaults();
        scope.reset();
    }

    std::unique_ptr<MemoryScope> scope;
    TouchSide touch;
};

} // namespace TavrelTest
