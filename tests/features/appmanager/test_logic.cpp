// The app-manager logic: its configuration, its data, the application list with installs and
// uninstalls, and the proxy's launch and close, through the framework's queue with a stand-in
// service that records what it gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/control/appmanager/CLogicBaseAPPManager.h"
#include "host/ClientService.h"
#include "platform/framework/config/CINIParser.h"
#include "platform/framework/config/CSXMLElement.h"
#include "platform/framework/config/CSXMLParser.h"
#include "platform/framework/io/CPath.h"
#include "tests/features/appmanager/HolderNotation.h"
#include "tests/features/vr/FeatureFixture.h"

namespace Tavrel {
TAVREL_CLIENT_SERVICE(APPManager)
}

namespace {

using namespace Tavrel;
using TavrelTest::describe;

// One call that reached the service: the method and the application's name and address.
struct tagCall {
    // Filled from the string literal given to add, so a test compares whole method names with
    // methods().
    std::string method;
    std::string app;
    // A bare address, neither owned nor read through here. The name is copied into app beforehand,
    // so a test can still check it when the application record itself is gone.
    const CDataAPP* record;
};

// Takes the service's place at the far end of the queue. Connecting does nothing and the service
// reports itself available at once, so whether the logic sees it as available depends on the
// signals a test dispatches.
class CRecordingAPPManager : public ISvcBaseAPPManager {
public:
    void connect() override {}
    void disconnect() override {}
    bool isAvailable() override { return true; }
    unsigned int launchAPP(CDataAPP* app, unsigned int callerId) override { return add("launchAPP", app, callerId); }
    unsigned int loadAPPList(unsigned int callerId) override { return add("loadAPPList", NULL, callerId); }
    unsigned int closeAPP(CDataAPP* app, unsigned int callerId) override { return add("closeAPP", app, callerId); }
    // Every service method ends here, so calls holds them in the order in which they arrived. The
    // caller's id is handed back unchanged as the result.
    unsigned int add(const char* method, const CDataAPP* app, unsigned int callerId)
    {
        // loadAPPList has no application and passes NULL, so the name is read only behind this
        // check and is stored as empty otherwise.
        calls.push_back({method, app != NULL ? app->getName().toUTF8() : "", app});
        return callerId;
    }
    std::vector<std::string> methods() const
    {
        std::vector<std::string> out;
        for (const tagCall& call : calls) {
            out.push_back(call.method);
        }
        return out;
    }
    std::vector<tagCall> calls;
};

// Three applications against pages of four leave one free holder on the first home page. The tests
// build on that: S1 takes the fourth holder, and S2 after it opens a second page, giving
// A,B,C,S1,S2,_,_,_.
const char* const CONFIG =
    "[APP_MANAGER]\n"
    "holder_count_in_home_page=4\n"
    "holder_count_in_shortcut_page=4\n"
    "holder_count_in_folder_page=4\n"
    "empty_icon_path=icon/empty.png\n"
    "app_1={name=A, display_name=Alpha, icon_path=icon/a.png}\n"
    "app_2={name=B, display_name=Beta, icon_path=icon/b.png}\n"
    "app_3={name=C, display_name=Gamma, icon_path=icon/c.png}\n";

// Drives the logic from both sides: configure feeds it settings directly, while respondList,
// installed and uninstalled send records through the proxy or the signal helper and then pump the
// queue, because the logic handles them only there. Results are read from the logic's own members,
// from the event ids in m_events and from the calls in m_service.
class APPManagerTest
    : public TavrelTest::FeatureFixture<CAbstSvcBaseAPPManager, CClientSvcAPPManager, CLogicBaseAPPManager,
                                        CRecordingAPPManager> {
protected:
    CLogicBaseAPPManager& logic() { return *m_pLogic; }
    // A new logic in place of the current one, as on the next run.
    void restart()
    {
        // The listener is taken off before the old logic is shut down and deleted, and put on the
        // new one only after initialize, so m_events sees nothing that either step raises. The
        // proxy and the service stay the same: calls recorded before a restart are still there
        // after it, while the list and both trees start afresh and need configure again.
        m_pLogic->removeEventListener(&m_events);
        m_pLogic->unInitialize();
        delete m_pLogic;
        m_pLogic = new CLogicBaseAPPManager();
        ASSERT_TRUE(m_pLogic->initialize());
        m_pLogic->addEventListener(&m_events);
    }
    void configure(const char* text)
    {
        // The parser lives only until the end of this helper, so the logic has to take what it
        // needs during loadLogicConfig. A failed ASSERT leaves just the helper, and the calling
        // test carries on.
        CINIParser parser;
        ASSERT_TRUE(parser.parseFromText(String::convertFromMBCS(text)));
        logic().loadLogicConfig(&parser);
    }
    // The names of the list, in order.
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (unsigned int i = 0; i < logic().m_aryAPPList.getCount(); ++i) {
            out.push_back(logic().m_aryAPPList.getItem(i)->getName().toUTF8());
        }
        return out;
    }
    void respondList(const std::vector<std::string>& apps)
    {
        // The record is handed to the proxy and not deleted here; it has to outlive this
        // function's own steps until the queue is pumped.
        CData_Rsp_loadAPPList* record = new CData_Rsp_loadAPPList();
        for (const std::string& name : apps) {
            String key = String::convertFromMBCS(name.c_str());
            // The name also serves as the last argument, and the icon path is formed from it, so
            // S1 gets /icons/S1.
            record->m_aryAPP.addItem(new CData_APP(key, L"/icons/" + key, key));
        }
        m_pProxy->dispatchMethodResponse(1, 7, record);
        pump();
    }
    void installed(const char* name)
    {
        String key = String::convertFromMBCS(name);
        signal(1001, new CData_Sig_APPInstalled(CData_APP(key, L"", key)));
        pump();
    }
    void uninstalled(const char* name)
    {
        // The first argument is the name, which is what ties an uninstall to an entry made by
        // configure, respondList or installed.
        signal(1000, new CData_Sig_APPUninstalled(CData_APP(String::convertFromMBCS(name), L"", L"")));
        pump();
    }
};

// Numbering is read from app_1 upwards and stops at the first number that is missing: without
// app_3, app_4 is not reached and the count is 2. Relative icon paths are resolved against the
// application folder.
TEST_F(APPManagerTest, ConfigurationReadsSizesAndTheNumberedApplicationsUpToAGap)
{
    configure("[APP_MANAGER]\n"
              "holder_count_in_home_page=8\nholder_count_in_shortcut_page=4\nholder_count_in_folder_page=9\n"
              "empty_icon_path=icon/empty.png\n"
              "app_1={name=A, display_name=Alpha, icon_path=icon/a.png}\n"
              "app_2={name=B, display_name=Beta, icon_path=icon/b.png}\n"
              "app_4={name=D, display_name=Delta, icon_path=icon/d.png}\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(logic().m_uiConfiguredAPPCount, 2u);
    EXPECT_EQ(logic().m_uiHomePageHolderCount, 8u);
    EXPECT_EQ(logic().m_uiShortcutPageHolderCount, 4u);
    EXPECT_EQ(logic().m_uiFolderPageHolderCount, 9u);
    String folder = CPath::getApplicationFolder();
    EXPECT_EQ(logic().m_strEmptyIconPath, CPath::generateAbsolutePath(folder, L"icon/empty.png"));
    CDataAPP* beta = logic().findAPP(L"B");
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->getDisplayName(), String(L"Beta"));
    EXPECT_EQ(beta->getIconPath(), CPath::generateAbsolutePath(folder, L"icon/b.png"));
    // Origin 0 marks an application from the configuration; those reported by the service carry 1,
    // as the next test checks for S3.
    EXPECT_EQ(beta->m_uiOrigin, 0u);

    // A value that is not a set ends the reading just like a gap, so app_3 is lost although it is
    // well formed. A set with nothing but a name is still accepted. The second configuration also
    // replaces the first instead of adding to it.
    configure("[APP_MANAGER]\napp_1={name=A}\napp_2=not a set\napp_3={name=C}\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"A"}));
    // A configuration without the section empties the list and sets the count back to 0; nothing
    // of the earlier one remains.
    configure("[OTHER]\nx=1\n");
    EXPECT_TRUE(names().empty());
    EXPECT_EQ(logic().m_uiConfiguredAPPCount, 0u);
}

TEST_F(APPManagerTest, AListArrivingTwiceReplacesTheReportedApplications)
{
    configure(CONFIG);
    respondList({"S1", "S2"});
    // Before this call the home tree reads A,B,C,S1,S2,_,_,_. S2 keeps its holder, S3 and S4 take
    // the next free ones, and then S1's is emptied. Emptying it first would have let S3 move into
    // the fourth holder.
    respondList({"S2", "S3", "S4"});
    // Configured applications stay in front and the reported ones follow in the order of the
    // latest list, with S2 present once although both lists named it.
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C", "S2", "S3", "S4"}));
    ASSERT_NE(logic().findAPP(L"S3"), nullptr);
    EXPECT_EQ(logic().findAPP(L"S3")->m_uiOrigin, 1u);
    // S1's slot is emptied only after the new ones found their places.
    EXPECT_EQ(describe(logic().m_objHomeRoot), "A,B,C,_,S2,S3,S4,_");
    // One event 2 for each list that arrives, whether or not it changes anything for a given
    // application.
    EXPECT_EQ(m_events.ids, (std::vector<unsigned int>{2, 2}));
}

TEST_F(APPManagerTest, InstallsAndUninstallsFollowTheListAndTheTrees)
{
    configure(CONFIG);
    respondList({"S1"});
    // Drops the event 2 raised by the list, so the ids checked at the end belong to the five
    // installs and uninstalls alone.
    m_events.clear();
    installed("S2");
    EXPECT_EQ(describe(logic().m_objHomeRoot), "A,B,C,S1,S2,_,_,_");
    installed("S1"); // a second entry of the same name
    // The list is A,B,C,S1,S2,S1 at this point and the first match goes, which leaves S2 ahead of
    // S1. The holder in the tree stays, since an entry named S1 still exists.
    uninstalled("S1");
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C", "S2", "S1"}));
    EXPECT_EQ(describe(logic().m_objHomeRoot), "A,B,C,S1,S2,_,_,_");
    // With the last S1 gone its holder is emptied in place. S2 does not move up, so the user's
    // layout keeps its positions.
    uninstalled("S1");
    EXPECT_EQ(describe(logic().m_objHomeRoot), "A,B,C,_,S2,_,_,_");
    // An unknown name changes neither list nor trees, yet it still raises event 0, which is why
    // three zeros are expected below.
    uninstalled("nothing");
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C", "S2"}));
    EXPECT_EQ(m_events.ids, (std::vector<unsigned int>{1, 1, 0, 0, 0}));
}

// An uninstalled configured application leaves exactly the other configured ones in front.
TEST_F(APPManagerTest, UninstallingAConfiguredApplicationLowersTheConfiguredCountAndAnotherKeepsIt)
{
    configure(CONFIG);
    respondList({"S1", "S2"});
    // The configured count has to drop from 3 to 2 together with the entry. The list is now
    // A,C,S1,S2, and a count still at 3 would take S1 for a configured application when the next
    // list replaces the reported ones.
    uninstalled("B");
    EXPECT_EQ(logic().m_uiConfiguredAPPCount, 2u);
    respondList({"S1", "S2"});
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C", "S1", "S2"}));
    // S1 was reported, not configured, so the count of 2 must not move.
    uninstalled("S1");
    EXPECT_EQ(logic().m_uiConfiguredAPPCount, 2u);
}

struct DataCase {
    const char* name;
    // Not markup but words looked up with find: manager, home and shortcut. The last two count
    // only when manager is there too, because their elements are placed under it.
    const char* xml; // children of the logic's element, built by hand below
    const char* home;
    const char* shortcut;
};

// The outcome hangs on which elements exist. Without APPManager the defaults are laid out; with it
// but without HomeRoot loading stops before either tree; with HomeRoot but no ShortcutRoot the
// home tree is read and the defaults fill the shortcuts. A stored ShortcutRoot is taken as it is,
// so C stays a single holder and is not padded to four.
TEST_F(APPManagerTest, DataLoadsBothTreesOrLaysOutTheDefaultShortcuts)
{
    const std::vector<DataCase> cases = {
        {"no data: the configured apps become the shortcuts", "", "", "A,B,C,_"},
        {"no HomeRoot: neither root is touched", "manager", "", ""},
        {"no ShortcutRoot: home read, default shortcuts", "manager home", "B,_", "A,B,C,_"},
        {"both roots read", "manager home shortcut", "B,_", "C"},
    };
    for (const DataCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new logic, otherwise the trees of the previous case would remain where
        // loading touches nothing.
        restart();
        // Has to come before loadLogicData, which draws the default shortcuts from the configured
        // applications and the page size.
        configure(CONFIG);
        std::string parts = c.xml;
        CSXMLElement element(L"Logic_APPManager");
        if (parts.find("manager") != std::string::npos) {
            CSXMLElement* manager = element.addChild(L"APPManager");
            CDataAPPHolder tree;
            if (parts.find("home") != std::string::npos) {
                ASSERT_TRUE(TavrelTest::build(tree, "B,_"));
                tree.saveTo(manager->addChild(L"HomeRoot"));
            }
            if (parts.find("shortcut") != std::string::npos) {
                // The same tree object held B,_ for the home root; building again replaces those
                // holders, as the expected C shows.
                ASSERT_TRUE(TavrelTest::build(tree, "C"));
                // Set by hand because the tree was not made as a shortcut root. The save test
                // below reads the same value, 1, from the Type attribute.
                tree.m_uiType = 1;
                tree.saveTo(manager->addChild(L"ShortcutRoot"));
            }
        }
        logic().loadLogicData(&element);
        EXPECT_EQ(describe(logic().m_objHomeRoot), c.home);
        EXPECT_EQ(describe(logic().m_objShortcutRoot), c.shortcut);
    }
}

// Saving appends and never looks for an earlier APPManager element, so a caller that wants a
// single one has to pass a fresh parent, as the second half does.
TEST_F(APPManagerTest, EverySaveAddsANewElementWithBothTrees)
{
    configure(CONFIG);
    respondList({"S1"});
    CSXMLElement element(L"Logic_APPManager");
    logic().saveLogicData(&element);
    logic().saveLogicData(&element);
    ASSERT_EQ(element.getChildCount(), 2u);
    // The second child is examined, to show that the repeated save is complete and not an empty
    // shell.
    CSXMLElement* manager = element.getChild(1);
    EXPECT_EQ(manager->getName(), String(L"APPManager"));
    ASSERT_NE(manager->getSingleChild(L"HomeRoot"), nullptr);
    ASSERT_NE(manager->getSingleChild(L"ShortcutRoot"), nullptr);
    EXPECT_EQ(manager->getSingleChild(L"ShortcutRoot")->getAttributeUInt(L"Type"), 1u);

    CSXMLElement single(L"Logic_APPManager");
    logic().saveLogicData(&single);
    restart();
    configure(CONFIG);
    // The defaults are laid out only when no ShortcutRoot is stored. One is stored here, so the
    // four shortcut holders stay empty instead of becoming A,B,C,_.
    logic().loadLogicData(&single);
    EXPECT_EQ(describe(logic().m_objHomeRoot), "A,B,C,S1");
    EXPECT_EQ(describe(logic().m_objShortcutRoot), "_,_,_,_");
}

// Calls are queued with their own copy of the application. The list is cleared between queuing and
// pumping, so the names B and C can reach the service only if the copies were made at the time of
// the call.
TEST_F(APPManagerTest, LaunchAndCloseSendACopyOfTheEntry)
{
    configure(CONFIG);
    CDataAPP* beta = logic().findAPP(L"B");
    unsigned int launch = logic().launchAPP(beta);
    // Goes straight to the service interface, past the logic; a caller id of 0 still yields a
    // nonzero call id.
    unsigned int close = CAbstSvcBaseAPPManager::getService()->closeAPP(logic().findAPP(L"C"), 0);
    EXPECT_NE(launch, 0u);
    EXPECT_NE(close, 0u);
    // The entries go before the queued calls run.
    logic().m_aryAPPList.clear();
    pump();
    ASSERT_EQ(m_service.methods(), (std::vector<std::string>{"launchAPP", "closeAPP"}));
    EXPECT_EQ(m_service.calls[0].app, "B");
    EXPECT_EQ(m_service.calls[1].app, "C");
    // NULL is turned away with 0 before anything is queued, hence the count of calls stays at 2
    // after the pump.
    EXPECT_EQ(logic().launchAPP(NULL), 0u);
    pump();
    EXPECT_EQ(m_service.calls.size(), 2u);
}

TEST_F(APPManagerTest, LaunchAndCloseAnswersArePassedOnWithTheirRecords)
{
    // m_events keeps only ids, so this listener also notes the address of each record. Addresses
    // are compared and never followed, since the records need not exist any more after the pump.
    struct Payload : IEventListener {
        void onDispatchEvent(Object*, unsigned int id, Object* data) override { seen.push_back({id, data}); }
        std::vector<std::pair<unsigned int, Object*>> seen;
    } payload;
    logic().addEventListener(&payload);
    CBaseData* launched = new CBaseData();
    CBaseData* closed = new CBaseData();
    // The response numbers differ from the event ids: response 3 comes out as event 3, response 4
    // as event 6, and response 5 raises nothing. The differing first arguments, 0 and 2, do not
    // keep an answer from being passed on.
    m_pProxy->dispatchMethodResponse(0, 3, launched);
    m_pProxy->dispatchMethodResponse(2, 4, closed);
    m_pProxy->dispatchMethodResponse(0, 5, NULL);
    pump();
    // payload lives on this function's stack while the logic outlives it, so it is removed before
    // the first ASSERT that could leave the test early.
    logic().removeEventListener(&payload);
    ASSERT_EQ(payload.seen.size(), 2u);
    EXPECT_EQ(payload.seen[0], std::make_pair(3u, static_cast<Object*>(launched)));
    EXPECT_EQ(payload.seen[1], std::make_pair(6u, static_cast<Object*>(closed)));
}

TEST_F(APPManagerTest, AnAvailableServiceIsAskedForTheList)
{
    // The signal alone is not enough: with false in its record no list is requested.
    m_pProxy->dispatchSignal(EVENT_ID_SERVICE_AVAILABLE, new CData_Sig_serviceAvailable(false));
    pump();
    EXPECT_TRUE(m_service.calls.empty());
    m_pProxy->dispatchSignal(EVENT_ID_SERVICE_AVAILABLE, new CData_Sig_serviceAvailable(true));
    pump();
    EXPECT_EQ(m_service.methods(), (std::vector<std::string>{"loadAPPList"}));

    // A logic started while the service is available asks at once.
    restart();
    pump();
    // The recorder was not cleared, so the first request is still listed and the restarted logic
    // accounts for the second.
    EXPECT_EQ(m_service.methods(), (std::vector<std::string>{"loadAPPList", "loadAPPList"}));
}

// Each signal takes only its own fields: the status signal the status and the text, the progress
// signal the progress; the fields the other signal owns stay as they were.
TEST_F(APPManagerTest, LoadStatusAndProgressEachChangeOnlyTheirOwnFields)
{
    struct tagCase {
        const char* name;
        unsigned int id;
        unsigned int status, progress; // kept afterwards
        const char* text;
        unsigned int event;
    };
    // The logic starts at 1, 10 and "before", and the signal carries 3, 40 and "loading". Signal
    // 1002 must leave 3, 10, "loading"; signal 1003 must leave 1, 40, "before".
    const tagCase cases[] = {
        {"status: status and text", 1002, 3, 10, "loading", 4},
        {"progress: the progress alone", 1003, 1, 40, "before", 5},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        logic().m_objLoadStatus.m_uiStatus = 1;
        logic().m_objLoadStatus.m_uiProgress = 10;
        logic().m_objLoadStatus.m_strText = L"before";
        // Both records carry every field, each different from what the logic holds.
        CData_APPLoadStatus sent;
        sent.m_uiStatus = 3;
        sent.m_uiProgress = 40;
        sent.m_strText = L"loading";
        if (c.id == 1002) {
            CData_Sig_APPLoadStatus* record = new CData_Sig_APPLoadStatus();
            record->m_objStatus = sent;
            signal(1002, record);
        } else {
            CData_Sig_APPLoadProgress* record = new CData_Sig_APPLoadProgress();
            record->m_objStatus = sent;
            signal(1003, record);
        }
        // Signals wait in the queue until the pump, so clearing here removes older events without
        // losing the one under test.
        m_events.clear();
        pump();
        EXPECT_EQ(logic().m_objLoadStatus.m_uiStatus, c.status);
        EXPECT_EQ(logic().m_objLoadStatus.m_uiProgress, c.progress);
        EXPECT_EQ(logic().m_objLoadStatus.m_strText, String::convertFromMBCS(c.text));
        EXPECT_EQ(m_events.ids, std::vector<unsigned int>{c.event});
    }
    // A signal without a record changes nothing and raises nothing.
    m_events.clear();
    // The values expected below, 1 and 40, are what the progress case left behind, so that case
    // has to remain the last in the table.
    signal(1002, NULL);
    signal(1003, NULL);
    pump();
    EXPECT_EQ(logic().m_objLoadStatus.m_uiStatus, 1u);
    EXPECT_EQ(logic().m_objLoadStatus.m_uiProgress, 40u);
    EXPECT_TRUE(m_events.ids.empty());
}

// Without stored shortcuts the first configured applications fill one shortcut page: all of them
// when there are fewer than its holders, as many as it holds when there are more.
TEST_F(APPManagerTest, TheDefaultShortcutLayoutTakesAsManyConfiguredApplicationsAsOnePageHolds)
{
    struct tagCase {
        const char* name;
        unsigned int configured;
        unsigned int shortcutSize;
        const char* shortcut;
    };
    // The page always has the configured number of holders, and applications beyond it are left
    // out: 6 into 4 gives A,B,C,D, while 3 into 4 leaves one empty holder. If either number is 0
    // there is no page at all, not a page of empty holders.
    const tagCase cases[] = {
        {"more applications than holders", 6, 4, "A,B,C,D"},
        {"as many as the holders", 4, 4, "A,B,C,D"},
        {"fewer applications than holders", 3, 4, "A,B,C,_"},
        {"one holder", 6, 1, "A"},
        {"no configured application: no page", 0, 4, ""},
        {"no holders: no page", 3, 0, ""},
    };
    // One letter per application, so a case can configure at most six.
    const char* const names = "ABCDEF";
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        std::string config = "[APP_MANAGER]\nholder_count_in_home_page=4\nholder_count_in_folder_page=4\n"
                             "holder_count_in_shortcut_page=" + std::to_string(c.shortcutSize) + "\n";
        // Numbers start at 1 and run without a gap, because reading would stop at one and the
        // ASSERT on the count would fail.
        for (unsigned int i = 0; i < c.configured; ++i) {
            config += "app_" + std::to_string(i + 1) + "={name=" + names[i] + ", display_name=Shown " + names[i] +
                      ", icon_path=icon/" + names[i] + ".png}\n";
        }
        configure(config.c_str());
        ASSERT_EQ(logic().m_uiConfiguredAPPCount, c.configured);
        // An element without children stands for a run with nothing stored, which is what triggers
        // the default layout.
        CSXMLElement element(L"Logic_APPManager");
        logic().loadLogicData(&element);
        EXPECT_EQ(describe(logic().m_objShortcutRoot), c.shortcut);
        EXPECT_EQ(logic().m_objShortcutRoot.m_uiType, CDataAPPHolder::HOLDER_TYPE_SHORTCUT_ROOT);
        EXPECT_EQ(TavrelTest::badParent(logic().m_objShortcutRoot), "");
        for (unsigned int i = 0; i < logic().m_objShortcutRoot.getAPPHolderCount(); ++i) {
            const CDataAPPHolder* holder = logic().m_objShortcutRoot.getAPPHolderByIndex(i);
            // Empty holders that pad the page are skipped; they have no application to take a name
            // from.
            if (holder->m_uiType == CDataAPPHolder::HOLDER_TYPE_APP) {
                // A default shortcut shows the display name, not the application name: the holder
                // for A is called "Shown A".
                EXPECT_EQ(holder->m_strName, String(L"Shown ") + holder->m_strAPPName) << "holder " << i;
            }
        }
        EXPECT_EQ(describe(logic().m_objHomeRoot), ""); // the home pages wait for the list
    }
}

// Both trees come back in a new logic holder by holder: type, display name, application name,
// children and their parents, folders in folders included.
TEST_F(APPManagerTest, BothTreesRoundTripThroughTheLogicData)
{
    // Run once on the logic's root and once on the expected one, so both come from the same
    // description. It returns a bool because ASSERT macros work only in functions returning void.
    auto home = [](CDataAPPHolder& root) {
        // Eight holders at the top, two pages of four, with braces marking folders. The inner
        // folder has two holders although the configured folder page has four, and must come back
        // with two. S1 and S2 are in no list during this test, yet their holders have to survive.
        if (!TavrelTest::build(root, "A,{B,{S1,_},_,_},_,C,S2,_,_,_")) {
            return false;
        }
        root.m_uiType = CDataAPPHolder::HOLDER_TYPE_HOME_ROOT;
        // Paths count from 0, so "1" is the outer folder and "1/1" the folder inside it. The
        // ampersand, quotes and angle brackets in these names must be escaped when written and
        // restored when read.
        TavrelTest::at(root, "1")->m_strName = L"Work & \"play\"";
        TavrelTest::at(root, "1/1")->m_strName = L"Inner";
        TavrelTest::at(root, "3")->m_strName = L"Gamma <3>";
        return true;
    };
    auto shortcut = [](CDataAPPHolder& root) {
        if (!TavrelTest::build(root, "C,_,A,S2")) {
            return false;
        }
        root.m_uiType = CDataAPPHolder::HOLDER_TYPE_SHORTCUT_ROOT;
        // A letter outside ASCII, to carry the name through the text form as well.
        TavrelTest::at(root, "0")->m_strName = L"\u00c7";
        return true;
    };
    configure(CONFIG);
    ASSERT_TRUE(home(logic().m_objHomeRoot));
    ASSERT_TRUE(shortcut(logic().m_objShortcutRoot));
    String text;
    {
        // This parser ends with the block, so text is all that passes from the saving logic to the
        // loading one.
        CSXMLParser parser;
        logic().saveLogicData(parser.createRootNode(L"Logic_APPManager"));
        ASSERT_TRUE(parser.saveToString(text));
    }
    restart();
    configure(CONFIG);
    CSXMLParser parser;
    ASSERT_TRUE(parser.parseFromString(text));
    // The root node is borrowed from the parser, which stays alive until the test ends.
    logic().loadLogicData(parser.getRootNode());

    CDataAPPHolder expectedHome, expectedShortcut;
    ASSERT_TRUE(home(expectedHome));
    ASSERT_TRUE(shortcut(expectedShortcut));
    EXPECT_EQ(TavrelTest::treeDifference(expectedHome, logic().m_objHomeRoot), "");
    EXPECT_EQ(TavrelTest::treeDifference(expectedShortcut, logic().m_objShortcutRoot), "");
    EXPECT_EQ(logic().m_objHomeRoot.m_pParent, nullptr);
    EXPECT_EQ(logic().m_objShortcutRoot.m_pParent, nullptr);
}

} // namespace
