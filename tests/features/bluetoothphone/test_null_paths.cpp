// The phone's lists when an allocation fails: a row object that cannot be made leaves its slot
// empty and the page is served, not complete; a number record the contact cannot hold is not
// handed out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/features/bluetoothphone/BTFixture.h"
#include "tests/support/FailEach.h"

namespace {

using namespace Tavrel;
using TavrelTest::FailNth;
using TavrelTest::failEachAllocation;
using TavrelTest::MemoryScope;

class PhoneNullPathsTest : public TavrelTest::BTFixture {
protected:
    CCallHistoryManager& history() { return m_pPhoneLogic->m_callHistoryManager; }
    Object* proxy() { return static_cast<Object*>(m_pPhoneProxy); }
};

TEST_F(PhoneNullPathsTest, ARowThatCannotBeMadeLeavesItsSlotEmptyAndThePageServed)
{
    CData_Rsp_requestCallHistory page;
    page.m_uiStart = 0;
    for (unsigned int row = 0; row < 5; ++row) {
        CData_CallInfo* info = new CData_CallInfo();
        info->m_strPhoneNumber = String::toString(1000 + row);
        page.m_aryRows.addItem(info);
    }
    unsigned int failures = failEachAllocation([&](unsigned int n) {
        phoneSignal(1012, new CData_SIG_callHistorySyncComplete(5));
        history().requestCallHistory(0, 5);
        pump();
        m_phone.log.take();
        m_events.takeIds();
        {
            // Every row object made here goes with the records cleared below.
            FailNth fault(n);
            history().onDispatchEvent(proxy(), 22, &page);
            bool failed = fault.stop();
            EXPECT_EQ(history().getCallHistorySize(), 5u);
            EXPECT_EQ(history().getCallHistoryRealSize(), failed ? 4u : 5u);
            EXPECT_EQ(m_events.takeIds(), std::vector<unsigned int>{failed ? 23u : 22u});
            for (unsigned int row = 0; row < 5; ++row) {
                CDataCallRecord* record = history().getCallHistoryByIndex(row);
                if (record != NULL) {
                    EXPECT_EQ(record->getCallInfo().m_strPhoneNumber, String::toString(1000 + row));
                }
            }
            EXPECT_EQ(page.m_aryRows.getCount(), 5u) << "the rows are copied, not taken";
        }
        EXPECT_EQ(Memory::getLiveCount("CDataCallRecord"), static_cast<long>(history().getCallHistoryRealSize()));
        history().clearAllCallRecord();
    });
    EXPECT_EQ(failures, 5u) << "one row object per row";
}

TEST_F(PhoneNullPathsTest, ANumberTheContactCannotHoldIsNotHandedOut)
{
    // The sound form: a number record nobody holds would be lost by every caller, which takes
    // the record as the contact's.
    unsigned int failures = failEachAllocation([&](unsigned int n) {
        MemoryScope scope;
        CDataContact person;
        CData_PhoneNumber* first = person.createPhone(); // the block of one slot is full now
        ASSERT_NE(first, nullptr);
        FailNth fault(n);
        CData_PhoneNumber* second = person.createPhone();
        bool failed = fault.stop();
        EXPECT_EQ(second == NULL, failed);
        EXPECT_EQ(person.getPhoneSize(), failed ? 1u : 2u);
        EXPECT_EQ(person.getPhoneByIndex(0), first);
        if (second != NULL) {
            EXPECT_EQ(person.getPhoneByIndex(1), second);
        }
    });
    EXPECT_EQ(failures, 2u) << "the record and the list's block";
}

} // namespace
