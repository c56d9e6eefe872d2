// Software download: the settings and the check, the announced packages with their download
// road, and the install road that only passes its checks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "features/connect/swdl/CLogicBaseSWDL.h"
#include "host/ClientService.h"
#include "tests/features/telematics/CallRecorder.h"
#include "tests/features/vr/FeatureFixture.h"

namespace Tavrel {
// The tests drive the download logic from the service's side with signals and from the user's side
// with its operations, then compare the calls sent and the events raised. An announcement creates
// or refreshes a package by name, download reports move its status, and the install operations
// look at the package's kind, its download status and the one install status the logic holds.
// Statuses are plain numbers here, and an operation called from the wrong one must send nothing.
// sent() and events() forget what they return, so they are also called without a check to clear
// the record before a step.
TAVREL_CLIENT_SERVICE(SWDL)

TAVREL_TEST_RECORDING_SERVICE(SWDL)
} // namespace Tavrel

namespace {

using namespace Tavrel;

// Events with the name they carried (events 4, 5 and 7).
struct NamedEvents : IEventListener {
    // Turns an event into text: event 4 for package A becomes "4:A", event 8 becomes "8". The cast
    // is unchecked and holds only for the three ids whose payload is a String, so another id must
    // not join the condition unless its payload is one too.
    void onDispatchEvent(Object*, unsigned int id, Object* payload) override
    {
        std::string text = std::to_string(id);
        if ((id == 4 || id == 5 || id == 7) && payload != NULL) {
            text += ":" + static_cast<String*>(payload)->toUTF8();
        }
        seen.push_back(text);
    }
    std::vector<std::string> seen;
};

class SWDLTest
    : public TavrelTest::TextEventFixture<CAbstSvcBaseSWDL, CClientSvcSWDL, CLogicBaseSWDL, CRecordingSWDL, NamedEvents> {
protected:
    void announce(const wchar_t* name, int kind, int value = 0)
    {
        CData_Sig_SWDL_packageDetected* r = new CData_Sig_SWDL_packageDetected();
        r->m_info.m_iKind = kind;
        r->m_info.m_strName = name;
        // The same text for each announcement, so a test can see that it is still there after a
        // package has been announced again.
        r->m_info.m_strText1 = L"first";
        r->m_info.m_iValue = value;
        signal(1003, r);
        pump();
    }
    void downloadStatus(const wchar_t* name, int status)
    {
        CData_Sig_SWDL_downloadStatus* r = new CData_Sig_SWDL_downloadStatus();
        r->m_strName = name;
        r->m_status.m_iStatus = status;
        // The code is derived from the status, 7 giving 70, so a test can see that the whole
        // record was stored and not just the status.
        r->m_status.m_iCode = status * 10;
        signal(1004, r);
        pump();
    }
    void installStatus(const wchar_t* name, int status)
    {
        CData_Sig_SWDL_installStatus* r = new CData_Sig_SWDL_installStatus();
        // Here the name travels inside the status record, because the logic holds one install
        // status for all packages; a download status has its name beside it.
        r->m_status.m_strName = name;
        r->m_status.m_iStatus = status;
        signal(1006, r);
        pump();
    }
    // -1 for a package the logic does not hold.
    int statusOf(const wchar_t* name)
    {
        // A package that was announced but never reported on has status 1, so -1 cannot be
        // mistaken for a real one.
        CDataSWDLPackage* package = m_pLogic->getPackageByName(name);
        return package != NULL ? package->getDownloadStatus().m_iStatus : -1;
    }
};

TEST_F(SWDLTest, StartUpAsksForBothSettingsWhichChangeOnlyWhenReported)
{
    EXPECT_EQ(sent(), (std::vector<std::string>{"getAutoCheck()", "getAutoDownload()"}));
    // Setting only sends the request. The stored value is still 0 afterwards and changes when the
    // service reports it, as the table below shows.
    m_pLogic->setAutoCheck(ESWDLAutoAction(1), 3);
    m_pLogic->setAutoDownload(ESWDLAutoAction(2), 4);
    EXPECT_EQ(sent(), (std::vector<std::string>{"setAutoCheck(1,3)", "setAutoDownload(2,4)"}));
    EXPECT_EQ(m_pLogic->getAutoCheck().m_uiValue, 0u);

    struct tagCase {
        unsigned int id;
        int action;
        unsigned int value;
        std::vector<std::string> events;
    };
    // The rows build on each other, since an event is due only when the pair differs from the
    // stored one. After (1,3) the same pair is silent and (1,5) raises event 1. For the other
    // setting (2,4) followed by (0,4) raises event 2, so a change in either field is enough.
    const tagCase cases[] = {
        {1, 1, 3, {"1"}}, {1000, 1, 3, {}}, {1000, 1, 5, {"1"}},
        {3, 2, 4, {"2"}}, {1001, 2, 4, {}}, {1001, 0, 4, {"2"}},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.id);
        CData_Rsp_SWDL_autoAction* r = new CData_Rsp_SWDL_autoAction();
        r->m_eAction = ESWDLAutoAction(c.action);
        r->m_uiValue = c.value;
        m_pProxy->dispatchMethodResponse(c.id, 0, r);
        EXPECT_EQ(events(), c.events);
    }
    EXPECT_EQ(int(m_pLogic->getAutoCheck().m_eAction), 1);
    EXPECT_EQ(m_pLogic->getAutoCheck().m_uiValue, 5u);
    EXPECT_EQ(int(m_pLogic->getAutoDownload().m_eAction), 0);
}

TEST_F(SWDLTest, ACheckIsSentOnceUntilTheServiceReportsItDone)
{
    // Drops the two requests made at start-up, so that the check is the only call left to compare.
    sent();
    m_pLogic->checkPackage();
    // Swallowed while the first check is still open: one call and one event 3 for the two
    // attempts.
    m_pLogic->checkPackage();
    EXPECT_EQ(sent(), std::vector<std::string>{"checkPackage()"});
    EXPECT_EQ(events(), std::vector<std::string>{"3"});
    CData_Sig_SWDL_checkPackage* done = new CData_Sig_SWDL_checkPackage();
    done->m_check.m_iState = 1;
    // The report raises event 3 a second time and opens the way for the next check, which is sent
    // again below.
    signal(1002, done);
    EXPECT_EQ(events(), std::vector<std::string>{"3"});
    m_pLogic->checkPackage();
    EXPECT_EQ(sent(), std::vector<std::string>{"checkPackage()"});
}

TEST_F(SWDLTest, AnnouncementsKeepOnePackagePerNameAndSignalsReachOnlyTheirPackage)
{
    EXPECT_FALSE(m_pLogic->havePackageAvailable());
    announce(L"A", 2);
    announce(L"B", 2);
    downloadStatus(L"B", 7);
    downloadStatus(L"X", 7); // unknown: dropped
    // A second announcement of A updates the package already held. Event 4 is raised again and the
    // kind and value become 1 and 9, but the count stays at 2.
    announce(L"A", 1, 9);
    EXPECT_EQ(events(), (std::vector<std::string>{"4:A", "4:B", "5:B", "4:A"}));
    EXPECT_EQ(m_pLogic->getPackageCount(), 2u);
    ASSERT_NE(m_pLogic->getPackageByName(L"A"), nullptr);
    EXPECT_EQ(m_pLogic->getPackageByName(L"A")->getPackageInfo().m_iKind, 1);
    EXPECT_EQ(m_pLogic->getPackageByName(L"A")->getPackageInfo().m_iValue, 9);
    EXPECT_EQ(m_pLogic->getPackageByName(L"A")->getPackageInfo().m_strText1, L"first");
    EXPECT_EQ(statusOf(L"A"), 1);
    EXPECT_EQ(statusOf(L"B"), 7);
    ASSERT_NE(m_pLogic->getPackageByName(L"B"), nullptr);
    EXPECT_EQ(m_pLogic->getPackageByName(L"B")->getDownloadStatus().m_iCode, 70);
    // With two packages the valid indexes are 0 and 1; one past the end gives null.
    EXPECT_EQ(m_pLogic->getPackageByIndex(2), nullptr);

    // Progress finds its package by name, as the status does, and is announced with event 7
    // carrying that name.
    CData_Sig_SWDL_downloadProgress* progress = new CData_Sig_SWDL_downloadProgress();
    progress->m_strName = L"A";
    progress->m_progress.m_ucFlag = 1;
    progress->m_progress.m_iValue3 = 50;
    progress->m_progress.m_strText = L"half";
    signal(1005, progress);
    EXPECT_EQ(events(), std::vector<std::string>{"7:A"});
    EXPECT_EQ(m_pLogic->getPackageByName(L"A")->getDownloadProgress().m_iValue3, 50);
    EXPECT_EQ(m_pLogic->getPackageByName(L"A")->getDownloadProgress().m_strText, L"half");
}

TEST_F(SWDLTest, TheDownloadOperationsActOnlyFromTheirStatuses)
{
    struct tagCase {
        const char* name;
        int status;
        void (CDataSWDLPackage::*op)();
        std::vector<std::string> sent;
        std::vector<std::string> events;
        int after;
    };
    // Starting from 2 moves the package to 4 and raises event 5 without waiting for the service,
    // and cancelling from 5 moves it to 8 in the same way. Postponing or cancelling from 2 only
    // sends the call and leaves the status at 2. The remaining rows must change nothing.
    const tagCase cases[] = {
        {"start when offered", 2, &CDataSWDLPackage::startDownload, {"startDownload('P')"}, {"5:P"}, 4},
        {"start when not offered", 1, &CDataSWDLPackage::startDownload, {}, {}, 1},
        {"start when downloading", 5, &CDataSWDLPackage::startDownload, {}, {}, 5},
        {"postpone when offered", 2, &CDataSWDLPackage::postponeDownload, {"postponeDownload('P')"}, {}, 2},
        {"postpone when cancellable", 5, &CDataSWDLPackage::postponeDownload, {}, {}, 5},
        {"cancel when offered", 2, &CDataSWDLPackage::cancelDownload, {"cancelDownload('P')"}, {}, 2},
        {"cancel when cancellable", 5, &CDataSWDLPackage::cancelDownload, {"cancelDownload('P')"}, {"5:P"}, 8},
        {"cancel when downloaded", 7, &CDataSWDLPackage::cancelDownload, {}, {}, 7},
    };
    announce(L"P", 2);
    sent();
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row sets its own starting status, so the 4 or 8 left by an earlier row does not
        // carry over.
        downloadStatus(L"P", c.status);
        // Clears the event raised by the status report itself, leaving only what the operation
        // raises.
        events();
        ASSERT_NE(m_pLogic->getPackageByName(L"P"), nullptr);
        (m_pLogic->getPackageByName(L"P")->*c.op)();
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(statusOf(L"P"), c.after);
    }
}

TEST_F(SWDLTest, AFailedDownloadLeavesThePackageUninstallable)
{
    announce(L"P", 2);
    downloadStatus(L"P", 2);
    ASSERT_NE(m_pLogic->getPackageByName(L"P"), nullptr);
    m_pLogic->getPackageByName(L"P")->startDownload();
    downloadStatus(L"P", 5);
    // A package of kind 2 can be installed only at download status 7, so 9 blocks all three
    // install operations below.
    downloadStatus(L"P", 9); // the service reports the download failed
    sent();
    events();
    m_pLogic->startInstall(L"P");
    m_pLogic->postponeInstall(L"P");
    m_pLogic->declineInstall(L"P");
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(events().empty());
    // 1 with an empty name is the install status before any install, so the refused calls have not
    // touched it.
    EXPECT_EQ(m_pLogic->getInstallStatus().m_iStatus, 1);
    EXPECT_TRUE(m_pLogic->getInstallStatus().m_strName.isEmpty());
}

TEST_F(SWDLTest, APackageIsInstalledOnlyWhenItsKindsChecksPass)
{
    struct tagCase {
        const char* name;
        int kind;
        int download;                 // the package's download status
        const wchar_t* pendingName;   // the install status's name before (NULL: none)
        int pendingStatus;
        bool allowed;
    };
    // Kind 2 needs download status 7 and no pending install. Kind 1 passes with download status 1,
    // but the install status must name this package and be 2. Kind 3 is refused even when
    // downloaded. In rows with a NULL name the pending status is never used.
    const tagCase cases[] = {
        {"kind 2, downloaded, nothing pending", 2, 7, NULL, 1, true},
        {"kind 2, not downloaded", 2, 5, NULL, 1, false},
        {"kind 2, another install pending", 2, 7, L"Other", 2, false},
        {"kind 1, the service waits for it", 1, 1, L"P", 2, true},
        {"kind 1, waiting for another", 1, 1, L"Other", 2, false},
        {"kind 1, not waiting", 1, 7, L"P", 4, false},
        {"kind 3", 3, 7, NULL, 1, false},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new logic, because the install status left by one row would decide the
        // next. It is never initialised: its state is put in through the update methods, and its
        // calls still reach the service that sent() reads.
        CLogicBaseSWDL* logic = CLogicBaseSWDL::createObject();
        TavrelTest::EventLog raised;
        logic->addEventListener(&raised);
        CData_SWDL_PackageInfo info;
        info.m_iKind = c.kind;
        info.m_strName = L"P";
        // The package has to exist before its download status is set, since a status for an
        // unknown name is dropped.
        logic->updatePackageInfo(info);
        CData_SWDL_DownloadStatus download;
        download.m_iStatus = c.download;
        logic->updateDownloadStatus(L"P", download);
        if (c.pendingName != NULL) {
            CData_SWDL_InstallStatus pending;
            pending.m_strName = c.pendingName;
            pending.m_iStatus = c.pendingStatus;
            logic->updateInstallStatus(pending);
        }
        sent();
        raised.clear();
        // Postponing and declining come first because they leave the install status alone.
        // startInstall() sets it to 4, and a package of kind 1 would then be refused.
        logic->postponeInstall(L"P");
        logic->declineInstall(L"P");
        logic->startInstall(L"P");
        logic->startInstall(L"Unknown");
        EXPECT_EQ(sent(), c.allowed ? (std::vector<std::string>{"postponeInstall('P')", "declineInstall('P')",
                                                                 "startInstall('P')"})
                                    : std::vector<std::string>{});
        EXPECT_EQ(raised.ids, c.allowed ? std::vector<unsigned int>{8} : std::vector<unsigned int>{});
        // 4 after an accepted start; otherwise the status from the set-up, such as 2 while another
        // install is pending, or 1 when none was given.
        EXPECT_EQ(logic->getInstallStatus().m_iStatus, c.allowed ? 4 : (c.pendingName ? c.pendingStatus : 1));
        if (c.allowed) {
            EXPECT_EQ(logic->getInstallStatus().m_strName, L"P");
        }
        // Deleted while the event log still exists, as the log is still registered as a listener.
        delete logic;
    }
}

TEST_F(SWDLTest, ASecondDownloadedPackageWaitsForTheFirstInstall)
{
    // Both packages are of kind 2 with status 7, so either could be installed alone; only the
    // order of the two starts decides.
    for (const wchar_t* name : {L"A", L"B"}) {
        announce(name, 2);
        downloadStatus(name, 7);
    }
    events();
    m_pLogic->startInstall(L"A");
    m_pLogic->startInstall(L"B");
    // The start-up requests were not cleared and come first in the list, so the last entry is the
    // one that counts: had B been accepted, it would stand there.
    EXPECT_EQ(sent().back(), "startInstall('A')");
    EXPECT_EQ(events(), std::vector<std::string>{"8"});
    EXPECT_EQ(m_pLogic->getInstallStatus().m_strName, L"A");

    // Cancelling needs the service's "cancellable" (5).
    m_pLogic->cancelInstall();
    // After the start the status is 4, which does not allow cancelling, so nothing is sent until
    // the service reports 5.
    EXPECT_TRUE(sent().empty());
    installStatus(L"A", 5);
    EXPECT_EQ(events(), std::vector<std::string>{"8"});
    // Sends the call and moves the status from 5 to 8 at once, which explains the event before any
    // report from the service.
    m_pLogic->cancelInstall();
    EXPECT_EQ(sent(), std::vector<std::string>{"cancelInstall()"});
    EXPECT_EQ(events(), std::vector<std::string>{"8"});
    EXPECT_EQ(m_pLogic->getInstallStatus().m_iStatus, 8);

    // Install progress raises every time; an equal install status does not.
    for (int i = 0; i < 2; ++i) {
        CData_Sig_SWDL_installProgress* p = new CData_Sig_SWDL_installProgress();
        p->m_progress.m_iValue1 = 10;
        signal(1007, p);
    }
    installStatus(L"A", 9);
    EXPECT_EQ(events(), (std::vector<std::string>{"9", "9", "8"}));
    // The same name and status as in the report before, so no second event 8.
    installStatus(L"A", 9);
    EXPECT_TRUE(events().empty());
    m_pLogic->checkInstallStatus();
    EXPECT_EQ(sent(), std::vector<std::string>{"checkInstallStatus()"});
}

} // namespace
