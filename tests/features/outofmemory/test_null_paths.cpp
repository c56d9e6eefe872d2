// The code's out-of-memory branches when the memory manager's own records cannot grow (the
// global operator new fails once while std::malloc works): each stops where the allocation
// failed, logs it, and keeps what it made.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "features/control/adas/CameraManagers.h"
#include "features/control/adas/ParkingManagers.h"
#include "features/control/appmanager/CDataAPPHolder.h"
#include "features/control/cluster/CWarningsManager.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "tests/support/FailingNew.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// Gives every shard of the memory manager's table a first table, so that the fills below get
// some way before a record must grow.
void recordManyPages()
{
    std::vector<void*> blocks(1u << 16);
    for (void*& block : blocks) {
        block = Memory::malloc(32);
    }
    for (void* block : blocks) {
        Memory::free(block);
    }
}

// Far more than the records hold before they must grow: the fill stops at the failure.
const unsigned int kAsked = 1u << 22;

struct Case {
    const char* name;
    // Fills under the armed failure, then checks what was made; returns how many were made.
    std::function<unsigned int()> run;
    const wchar_t* logged;
};

} // namespace

TEST(OutOfMemory, AFailedRecordTakesTheNullPathOfTheFill)
{
    const Case cases[] = {
        {"radars",
         [] {
             CRadarManager radars;
             radars.initRadarArray(1); // its class name is recorded: only the blocks' records can fail
             failOperatorNew(1);
             radars.initRadarArray(kAsked);
             failOperatorNew(0);
             unsigned int made = radars.getRadarSize();
             for (unsigned int i = 0; i < made; ++i) {
                 EXPECT_EQ(radars.getRadarByIndex(i)->m_uiRadarID, i + 1);
             }
             return made;
         },
         L"CRadarManager::initRadarArray: out of memory"},
        {"cameras",
         [] {
             CAVMManager cameras;
             cameras.initCameraArray(1);
             failOperatorNew(1);
             cameras.initCameraArray(kAsked);
             failOperatorNew(0);
             unsigned int made = cameras.getCameraCount();
             for (unsigned int i = 0; i < made; ++i) {
                 EXPECT_EQ(cameras.getCameraByIndex(i)->m_uiCameraID, 200 + i);
             }
             EXPECT_EQ(cameras.getCameraByID(300), &cameras.m_objAVMCamera);
             return made;
         },
         L"CAVMManager::initCameraArray: out of memory"},
        {"holders",
         [] {
             CDataAPPHolder page;
             page.appendAPPHolder(1);
             page.deleteAPPHolder(0, 1);
             failOperatorNew(1);
             bool all = page.appendAPPHolder(kAsked);
             failOperatorNew(0);
             EXPECT_FALSE(all);
             unsigned int made = page.getAPPHolderCount();
             for (unsigned int i = 0; i < made; ++i) {
                 EXPECT_EQ(page.getAPPHolderByIndex(i)->m_pParent, &page);
             }
             return made;
         },
         L"CDataAPPHolder::appendAPPHolder: out of memory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryScope scope;
        recordManyPages();
        CLog::startCapture();
        unsigned int made = c.run();
        std::vector<CLog::tagEntry> lines = CLog::stopCapture();
        EXPECT_GT(made, 0u);
        EXPECT_LT(made, kAsked);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].text.find(c.logged), std::wstring::npos);
        EXPECT_NE(lines[0].text.find(std::to_wstring(made) + L" of " + std::to_wstring(kAsked)), std::wstring::npos)
            << "the line names how far the fill got";
    }
}

// The warnings are kept in priority order in their own list: reordering them after a priority
// change takes nothing from the allocator.
TEST(OutOfMemory, ReorderingTheWarningsAllocatesNothing)
{
    MemoryScope scope;
    CWarningsManager warnings;
    const unsigned int start[][2] = {{1, 5}, {2, 7}, {3, 9}, {4, 7}};
    for (const auto& w : start) {
        CData_Sig_Cluster_warning on(CData_Cluster_Warning(w[0], true, w[1]));
        warnings.onSigWarning(&on);
    }
    CData_Sig_Cluster_warning raised(CData_Cluster_Warning(3, true, 1));
    failOperatorNew(1);
    warnings.onSigWarning(&raised);
    bool failed = operatorNewFailed();
    failOperatorNew(0);
    EXPECT_FALSE(failed);
    std::vector<unsigned int> ids;
    for (int i = 0; i < warnings.getWarningSize(); ++i) {
        ids.push_back(warnings.getWarningByIndex(i)->m_uiID);
    }
    EXPECT_EQ(ids, (std::vector<unsigned int>{3, 1, 2, 4}));
}
