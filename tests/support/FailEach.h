// Test helper: runs a scenario once for each allocation it makes, with that allocation failing,
// until a run in which no allocation failed.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"

namespace TavrelTest {

// Makes the n-th next allocation (of className, or of any name) fail while it lives.
class FailNth {
public:
    explicit FailNth(unsigned int nth, const char* className = NULL) { Tavrel::Memory::failAllocation(nth, className); }
    ~FailNth() { Tavrel::Memory::failAllocation(0); }
    // Switches the fault off; true when the n-th allocation came and failed.
    bool stop()
    {
        Tavrel::Memory::failAllocation(0);
        return Tavrel::Memory::allocationFailed();
    }
    FailNth(const FailNth&) = delete;
    FailNth& operator=(const FailNth&) = delete;
};

// The failures recorded so far in the running test.
inline int partCount()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return test != NULL ? test->result()->total_part_count() : 0;
}

// Calls run(n) for n = 1, 2, ...; run arms FailNth(n) around the operation under test and
// checks what the failure left. Ends at the first run in which no allocation failed (the
// operation's whole run) and returns the number of runs that had a failure. Stops early at the
// first run that fails the test. Logging is muted meanwhile: the failure branches log.
template <class Run>
unsigned int failEachAllocation(Run run, unsigned int limit = 5000)
{
    Tavrel::CLog::setEcho(false);
    unsigned int n = 1;
    for (; n <= limit; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        // Clears the answer of allocationFailed, so a run that arms nothing ends the loop.
        Tavrel::Memory::failAllocation(~0u);
        Tavrel::Memory::failAllocation(0);
        int partsBefore = partCount();
        run(n);
        Tavrel::Memory::failAllocation(0);
        if (partCount() != partsBefore) {
            break;
        }
        if (!Tavrel::Memory::allocationFailed()) {
            Tavrel::CLog::setEcho(true);
            return n - 1;
        }
    }
    Tavrel::CLog::setEcho(true);
    if (n > limit) {
        ADD_FAILURE() << "still allocating after " << limit << " failed allocations";
    }
    return n;
}

} // namespace TavrelTest
