// The per-screen servers when an allocation fails: a server that cannot be made is NULL, and one
// the table cannot grow for is handed out without being stored.
#include <gtest/gtest.h>

#include "platform/framework/config/CConfigParser.h"
#include "tests/support/FailEach.h"
#include "tests/support/LeakCheck.h"
#include "window/CScreenTouchServer.h"

using namespace Tavrel;
using namespace TavrelTest;

TEST(TouchServerNullPaths, AServerTheTableCannotHoldIsHandedOutUnstored)
{
    CConfigParser::getInstance()->resetDefaults();
    CScreenTouchServer::deleteInstance(CScreenTouchServer::ALL_INSTANCES);
    unsigned int unstored = 0;
    unsigned int failures = failEachAllocation([&](unsigned int n) {
        MemoryScope scope;
        CScreenTouchServer* first = CScreenTouchServer::getInstance(0); // the table has one slot
        ASSERT_NE(first, nullptr);
        CScreenTouchServer* server;
        bool failed;
        {
            FailNth fault(n);
            server = CScreenTouchServer::getInstance(3);
            failed = fault.stop();
        }
        CScreenTouchServer* again = CScreenTouchServer::getInstance(3);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->getScreenIndex(), 3u);
        EXPECT_EQ(CScreenTouchServer::getInstance(0), first) << "the stored servers stay";
        if (!failed) {
            EXPECT_EQ(again, server);
        } else if (server != NULL) {
            // Not stored: the next call made and stored another; this one is the caller's.
            EXPECT_NE(again, server);
            EXPECT_EQ(server->getScreenIndex(), 3u);
            ++unstored;
            delete server;
        }
        CScreenTouchServer::deleteInstance(CScreenTouchServer::ALL_INSTANCES);
    });
    EXPECT_EQ(failures, 2u) << "the server and the table's block";
    EXPECT_EQ(unstored, 1u);
}
