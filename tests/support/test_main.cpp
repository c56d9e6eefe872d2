// Entry of every test executable: GoogleTest with the framework's log kept to warnings.
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/framework/base/CLog.h"

int main(int argc, char** argv)
{
    setenv("TAVREL_SOURCE_DIR", TAVREL_TEST_SOURCE_DIR, 0);
    setenv("TAVREL_BINARY_DIR", TAVREL_TEST_BINARY_DIR, 0);
    ::testing::InitGoogleTest(&argc, argv);
    Tavrel::CLog::setLevel(Tavrel::CLog::LEVEL_WARNING);
    return RUN_ALL_TESTS();
}
