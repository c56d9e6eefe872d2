// The cluster managers when an allocation fails: a warning that cannot be stored is dropped and
// still raises its event; a tyre or door array that cannot grow while it is copied stays empty,
// and the event still comes.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "features/control/cluster/CLogicBaseCluster.h"
#include "host/ClientService.h"
#include "tests/features/cluster/ClusterTestSupport.h"
#include "tests/features/vr/FeatureFixture.h"
#include "tests/support/FailEach.h"

namespace Tavrel {
// Sends warnings, tyre records and door records to the cluster logic's managers while a chosen
// allocation fails, and checks what stays stored and which events come. Both tests share one
// pattern: failEachAllocation runs a lambda with n, the lambda sets up a known state, arms
// FailNth(n) just before the call under test, and stop() afterwards tells whether the fault
// struck. The expectations branch on that answer. The start state must be built before the fault
// is armed, because n would otherwise count its allocations too.
TAVREL_CLIENT_SERVICE(Cluster)
}

namespace {

using namespace Tavrel;
using TavrelTest::FailNth;
using TavrelTest::failEachAllocation;
using TavrelTest::MemoryScope;

class ClusterNullPathsTest : public TavrelTest::FeatureFixture<CAbstSvcBaseCluster, CClientSvcCluster, CLogicBaseCluster,
                                                                 TavrelTest::CRecordingCluster> {
protected:
    // Reads the ids in list order, so a comparison checks the sorting as well as the content.
    std::vector<unsigned int> warningIds()
    {
        std::vector<unsigned int> out;
        CWarningsManager& warnings = m_pLogic->m_objWarningsManager;
        for (int i = 0; i < warnings.getWarningSize(); ++i) {
            out.push_back(warnings.getWarningByIndex(static_cast<unsigned int>(i))->m_uiID);
        }
        return out;
    }
};

// Copies the array into a vector so that one == compares count and elements. It may allocate, so
// it is called after the fault is stopped.
template <class T>
std::vector<T> items(const Array2<T>& array)
{
    std::vector<T> out;
    for (unsigned int i = 0; i < array.getCount(); ++i) {
        out.push_back(array.getItem(i));
    }
    return out;
}

TEST_F(ClusterNullPathsTest, AWarningThatCannotBeStoredIsDroppedAndStillRaised)
{
    CWarningsManager& warnings = m_pLogic->m_objWarningsManager;
    unsigned int failures = failEachAllocation([&](unsigned int n) {
        MemoryScope scope;
        // Two warnings fill the list's block, so the third must grow it.
        CData_Sig_Cluster_warning first(CData_Cluster_Warning(1, true, 5));
        CData_Sig_Cluster_warning second(CData_Cluster_Warning(2, true, 9));
        warnings.onSigWarning(&first);
        warnings.onSigWarning(&second);
        ASSERT_EQ(warningIds(), (std::vector<unsigned int>{1, 2}));
        CData_Sig_Cluster_warning third(CData_Cluster_Warning(3, true, 7));
        m_events.clear();
        // Armed after the third signal is built, so n counts the allocations of onSigWarning
        // alone.
        FailNth fault(n);
        warnings.onSigWarning(&third);
        if (fault.stop()) {
            // Whichever allocation failed, the two older warnings keep their places: a failed
            // growth must not cost the entries already held.
            EXPECT_EQ(warningIds(), (std::vector<unsigned int>{1, 2}));
            EXPECT_EQ(warnings.getWarningByID(3), nullptr);
        } else {
            // The list is ordered by the third constructor argument, rising: 5, 7, 9 gives the ids
            // 1, 3, 2 although 3 came last.
            EXPECT_EQ(warningIds(), (std::vector<unsigned int>{1, 3, 2}));
        }
        EXPECT_EQ(m_events.ids, std::vector<unsigned int>{700});
        // The active id becomes 3 even when the list holds no such warning, so getWarningByID of
        // the active id can return null.
        EXPECT_EQ(warnings.m_uiActiveWarningID, 3u);
        // Empties the list so that the next run can build the same two-warning state again, and
        // does it while scope is still alive.
        warnings.clearAllWarning();
    });
    EXPECT_EQ(failures, 2u) << "the warning and the list's block";
}

TEST_F(ClusterNullPathsTest, ATyreOrDoorArrayThatCannotGrowStaysEmptyAndTheEventComes)
{
    CDriveInfoManager& drive = m_pLogic->m_objDriveInfoManager;
    const std::vector<float> pressures = {2.1f, 2.2f, 2.3f, 2.4f, 2.5f};
    const std::vector<float> seconds = {31.0f, 32.0f, 33.0f, 34.0f, 35.0f};
    const std::vector<ETireStatus> tyreStatuses = {TIRE_STATUS_NORMAL, TIRE_STATUS_WARNING, TIRE_STATUS_NORMAL,
                                                   TIRE_STATUS_NORMAL, TIRE_STATUS_WARNING};
    const std::vector<EDoorStatus> doorStatuses = {DOOR_STATUS_CLOSED, DOOR_STATUS_OPEN, DOOR_STATUS_CLOSED,
                                                   DOOR_STATUS_CLOSED, DOOR_STATUS_OPEN};
    // Before each run a shorter record is stored, so that "empty" differs from "as it was".
    auto storeOld = [&] {
        CData_Sig_Cluster_tireInfo tyres;
        tyres.m_objInfo.m_aryPressure.addItem(9.0f);
        tyres.m_objInfo.m_arySecond.addItem(9.0f);
        tyres.m_objInfo.m_aryStatus.addItem(TIRE_STATUS_WARNING);
        drive.onSigTireInfo(&tyres);
        CData_Sig_Cluster_doorInfo doors;
        doors.m_objInfo.m_aryStatus.addItem(DOOR_STATUS_OPEN);
        drive.onSigDoorInfo(&doors);
    };
    // The records sent, built before any fault is armed.
    CData_Sig_Cluster_tireInfo tyres;
    for (unsigned int i = 0; i < 5; ++i) {
        tyres.m_objInfo.m_aryPressure.addItem(pressures[i]);
        tyres.m_objInfo.m_arySecond.addItem(seconds[i]);
        tyres.m_objInfo.m_aryStatus.addItem(tyreStatuses[i]);
    }
    CData_Sig_Cluster_doorInfo doors;
    for (EDoorStatus status : doorStatuses) {
        doors.m_objInfo.m_aryStatus.addItem(status);
    }
    struct tagCase {
        const char* name;
        std::function<void()> deliver;
        unsigned int event;
        // The stored arrays after the run, each compared with what was sent.
        std::function<std::vector<bool>()> whole;
        // Lists the arrays in the same order as whole, so index i means one array in both: for the
        // tyres 0 is pressure, 1 second, 2 status.
        std::function<std::vector<bool>()> empty;
    };
    const tagCase cases[] = {
        {"tyres",
         [&] { drive.onSigTireInfo(&tyres); },
         402,
         [&] {
             const CData_Cluster_TireInfo& kept = drive.m_objTireInfo;
             return std::vector<bool>{items(kept.m_aryPressure) == pressures, items(kept.m_arySecond) == seconds,
                                      items(kept.m_aryStatus) == tyreStatuses};
         },
         [&] {
             const CData_Cluster_TireInfo& kept = drive.m_objTireInfo;
             return std::vector<bool>{kept.m_aryPressure.getCount() == 0, kept.m_arySecond.getCount() == 0,
                                      kept.m_aryStatus.getCount() == 0};
         }},
        {"doors",
         [&] { drive.onSigDoorInfo(&doors); },
         403, [&] { return std::vector<bool>{items(drive.m_objDoorInfo.m_aryStatus) == doorStatuses}; },
         [&] { return std::vector<bool>{drive.m_objDoorInfo.m_aryStatus.getCount() == 0}; }},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned int failures = failEachAllocation([&](unsigned int n) {
            storeOld();
            m_events.clear();
            // storeOld() and the clearing come first: their allocations must not use up n, and the
            // old record's event must not be counted.
            FailNth fault(n);
            c.deliver();
            bool failed = fault.stop();
            EXPECT_EQ(m_events.ids, std::vector<unsigned int>{c.event});
            std::vector<bool> whole = c.whole();
            std::vector<bool> empty = c.empty();
            unsigned int emptied = 0;
            for (size_t i = 0; i < whole.size(); ++i) {
                // A fault at a later growth step must also end at count 0: elements copied before
                // it may not remain as a short array.
                EXPECT_TRUE(whole[i] || empty[i]) << "array " << i << " is neither whole nor empty";
                emptied += empty[i] ? 1 : 0;
            }
            // For the tyres one failure empties one array while the other two are copied in full,
            // so the copy goes on after a failed array.
            EXPECT_EQ(emptied, failed ? 1u : 0u) << "the array that could not grow, and only that one";
            // The same record again is a change now, and fills what stayed empty.
            if (failed) {
                m_events.clear();
                c.deliver();
                EXPECT_EQ(m_events.ids, std::vector<unsigned int>{c.event});
                EXPECT_EQ(c.whole(), std::vector<bool>(whole.size(), true));
            }
        });
        // Growth from empty: 1, 2, 4, 7 slots for five elements, per array.
        EXPECT_EQ(failures, c.event == 402 ? 12u : 4u);
    }
}

} // namespace
