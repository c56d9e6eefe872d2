// Entry of every test executable: GoogleTest with the framework's log kept to warnings.
#include <gtest/gtest.h>

#include "platform/framework/base/CLog.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Tavrel::CLog::setLevel(Tavrel::CLog::LEVEL_WARNING);
    return RUN_ALL_TESTS();
}
