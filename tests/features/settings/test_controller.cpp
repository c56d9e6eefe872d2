// The settings controller over the system feature's proxy: plain and grouped reads from the
// cache, writes with and without the cache flag, the prefix rule on a shared service and the
// load-all answer's replacement of both caches.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "features/control/system/CLogicBaseSystem.h"
#include "host/ClientService.h"
#include "tests/features/settings/SettingsTestSupport.h"
#include "tests/features/vr/FeatureFixture.h"

namespace Tavrel {
// Runs two settings controllers, system and display, that share one proxy and one recording
// service. Answers and change signals enter through the proxy and reach both; each keeps the keys
// that start with its own prefix, sys or dis, in a plain cache or a cache of groups, and raises
// event 0 through the logic. Reads come from these caches and turn into service requests when a
// value is absent or a refresh is wanted, and writes go out as text.
TAVREL_CLIENT_SERVICE(System)
}

namespace {

using namespace Tavrel;
using TavrelTest::pairsOf;

typedef TavrelTest::CRecordingSettings<ISvcBaseSystem> CRecordingSystem;

class SettingControllerTest
    : public TavrelTest::FeatureFixture<CAbstSvcBaseSystem, CClientSvcSystem, CLogicBaseSystem, CRecordingSystem> {
protected:
    CSystemController* sys() { return m_pLogic->getSystemController(); }
    CDisplayController* dis() { return m_pLogic->getDisplayController(); }
    // The calls the service got since the last look.
    std::vector<std::string> calls()
    {
        // Requests still on the queue must reach the service first, or they would turn up in the
        // next look.
        pump();
        std::vector<std::string> out = m_service.calls;
        m_service.calls.clear();
        return out;
    }
    // Pumps after the signal, so the caches and events can be checked as soon as this returns. The
    // ids 0, 2 and 4 of the method answers take this way too.
    void answer(unsigned int id, Object* record)
    {
        signal(id, record);
        pump();
    }
};

// A refresh returns the old value, because the answer to its request can only come later. The
// empty text counts as cached, so it is absence and not emptiness that causes a request. The five
// typed reads convert the same stored text: "42" reads as 42, 42.0 and true.
TEST_F(SettingControllerTest, PlainReadsReturnTheCacheAndAskOnlyWhenAbsentOrRefreshed)
{
    answer(0, new CData_Rsp_getSetting(L"sysNumber", L"42"));
    answer(0, new CData_Rsp_getSetting(L"sysEmpty", L""));
    calls();
    struct tagCase {
        const char* name;
        const wchar_t* key;
        bool refresh;
        const char* text;
        int i;
        unsigned int u;
        float f;
        bool b;
        bool asks;
    };
    const tagCase cases[] = {
        {"cached", L"sysNumber", false, "42", 42, 42u, 42.0f, true, false},
        {"cached, refreshed: old value now, asked again", L"sysNumber", true, "42", 42, 42u, 42.0f, true, true},
        {"cached empty text is still cached", L"sysEmpty", false, "", 0, 0u, 0.0f, false, false},
        {"absent", L"sysMissing", false, "", 0, 0u, 0.0f, false, true},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The service is checked after each typed read, so an absent key must cause exactly one
        // request per read; asking does not mark the key as cached.
        std::vector<std::string> asked = c.asks ? std::vector<std::string>{"get " + String(c.key).toUTF8()}
                                                : std::vector<std::string>{};
        EXPECT_EQ(sys()->getSettingString(c.key, c.refresh).toUTF8(), c.text);
        EXPECT_EQ(calls(), asked);
        EXPECT_EQ(sys()->getSettingInt(c.key, c.refresh), c.i);
        EXPECT_EQ(calls(), asked);
        EXPECT_EQ(sys()->getSettingUInt(c.key, c.refresh), c.u);
        EXPECT_EQ(calls(), asked);
        EXPECT_FLOAT_EQ(sys()->getSettingFloat(c.key, c.refresh), c.f);
        EXPECT_EQ(calls(), asked);
        EXPECT_EQ(sys()->getSettingBool(c.key, c.refresh), c.b);
        EXPECT_EQ(calls(), asked);
    }
}

TEST_F(SettingControllerTest, GroupedReadsAskOnceForAnAbsentValueAndNeverForACachedOne)
{
    answer(2, new CData_Rsp_getChildSetting(L"sysGroup", L"child", L"2.5"));
    calls();
    // Cached: never asked, not even again and again.
    EXPECT_EQ(sys()->getChildSettingString(L"sysGroup", L"child"), L"2.5");
    EXPECT_EQ(sys()->getChildSettingInt(L"sysGroup", L"child"), 2);
    EXPECT_EQ(sys()->getChildSettingUInt(L"sysGroup", L"child"), 2u);
    EXPECT_FLOAT_EQ(sys()->getChildSettingFloat(L"sysGroup", L"child"), 2.5f);
    EXPECT_TRUE(sys()->getChildSettingBool(L"sysGroup", L"child"));
    EXPECT_EQ(calls(), std::vector<std::string>{});

    // Absent child of a known group, and an unknown group: each read asks and gives the empty form.
    EXPECT_EQ(sys()->getChildSettingString(L"sysGroup", L"other"), STRING_NULL);
    EXPECT_EQ(sys()->getChildSettingInt(L"sysNone", L"x"), 0);
    EXPECT_EQ(sys()->getChildSettingUInt(L"sysNone", L"x"), 0u);
    EXPECT_FLOAT_EQ(sys()->getChildSettingFloat(L"sysNone", L"x"), 0.0f);
    EXPECT_FALSE(sys()->getChildSettingBool(L"sysNone", L"x"));
    EXPECT_EQ(calls(), (std::vector<std::string>{"getChild sysGroup/other", "getChild sysNone/x", "getChild sysNone/x",
                                                 "getChild sysNone/x", "getChild sysNone/x"}));
    // A read made no group.
    EXPECT_EQ(sys()->getChildSettingCache(L"sysNone"), nullptr);
}

TEST_F(SettingControllerTest, WritesSendTheTextAndCacheItOnlyWithTheFlag)
{
    struct tagCase {
        const char* name;
        std::function<void(CSettingController*, bool)> write;
        const char* sent;
        const char* cached;
    };
    // Each row picks another overload by the type of its argument. The text is wrapped in String
    // because a bare wide literal converts to bool more readily than to a class type, so it could
    // end up in the bool overload. The unsigned value 4000000000 lies above the largest 32-bit
    // int, 2147483647, and so would come out negative if it were printed as signed.
    const tagCase cases[] = {
        {"text", [](CSettingController* c, bool k) { c->setSetting(L"sysK", String(L"abc"), k); }, "set sysK=abc", "abc"},
        {"int", [](CSettingController* c, bool k) { c->setSetting(L"sysK", -5, k); }, "set sysK=-5", "-5"},
        {"unsigned", [](CSettingController* c, bool k) { c->setSetting(L"sysK", 4000000000u, k); }, "set sysK=4000000000",
         "4000000000"},
        {"float, four digits", [](CSettingController* c, bool k) { c->setSetting(L"sysK", 2.5f, k); }, "set sysK=2.5000",
         "2.5000"},
        {"bool", [](CSettingController* c, bool k) { c->setSetting(L"sysK", true, k); }, "set sysK=true", "true"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        answer(4, NULL); // empties the caches
        calls();
        // The write without the flag comes first, while the cache is still empty; after the other
        // one the key would exist in either case.
        c.write(sys(), false);
        EXPECT_EQ(calls(), std::vector<std::string>{c.sent});
        EXPECT_FALSE(sys()->getSettingCache().isExist(L"sysK"));
        c.write(sys(), true);
        EXPECT_EQ(calls(), std::vector<std::string>{c.sent});
        EXPECT_EQ(sys()->getSettingString(L"sysK", false).toUTF8(), c.cached);
        EXPECT_EQ(calls(), std::vector<std::string>{});
    }

    // Grouped: the cache flag makes the group's map; without it nothing is kept.
    sys()->setChildSetting(L"sysG", L"a", 7u, false);
    EXPECT_EQ(sys()->getChildSettingCache(L"sysG"), nullptr);
    sys()->setChildSetting(L"sysG", L"a", 7u, true);
    sys()->setChildSetting(L"sysG", L"b", -1, true);
    sys()->setChildSetting(L"sysG", L"c", false, true);
    sys()->setChildSetting(L"sysG", L"d", 0.25f, true);
    // A second write to the same child replaces its value, so a ends as x and not 7, while both
    // writes are still sent.
    sys()->setChildSetting(L"sysG", L"a", String(L"x"), true);
    EXPECT_EQ(calls(), (std::vector<std::string>{"setChild sysG/a=7", "setChild sysG/a=7", "setChild sysG/b=-1",
                                                 "setChild sysG/c=false", "setChild sysG/d=0.2500", "setChild sysG/a=x"}));
    ASSERT_NE(sys()->getChildSettingCache(L"sysG"), nullptr);
    EXPECT_EQ(pairsOf(*sys()->getChildSettingCache(L"sysG")),
              (std::vector<std::string>{"a=x", "b=-1", "c=false", "d=0.2500"}));
    sys()->loadAllSetting();
    EXPECT_EQ(calls(), std::vector<std::string>{"loadAll"});
}

// For a grouped record the group key alone decides the owner: disG with the child nokey goes to
// the display controller. A change with an empty group name is a plain one and is judged by its
// own key. Id 1 is ignored even with a sys key.
TEST_F(SettingControllerTest, AnswersReachEveryControllerButOnlyThePrefixOwnerKeepsThemAndRaises)
{
    struct tagCase {
        const char* name;
        unsigned int id;
        // A maker and not a finished record, so that a record comes into being only when its case
        // is dispatched.
        std::function<Object*()> record;
        size_t events;
        const char* sysPlain;
        const char* disPlain;
        const char* disGroup; // the display controller's "disG" group after the answer
    };
    const tagCase cases[] = {
        {"get answer, display key", 0, [] { return new CData_Rsp_getSetting(L"disBright", L"7"); }, 1, "", "disBright=7", ""},
        {"get answer, foreign key", 0, [] { return new CData_Rsp_getSetting(L"vehX", L"1"); }, 0, "", "", ""},
        {"child answer, group key decides", 2, [] { return new CData_Rsp_getChildSetting(L"disG", L"any", L"v"); }, 1,
         "", "", "any=v"},
        {"change, plain", 1000, [] { return new CData_Sig_settingChange(L"", L"sysLang", L"en"); }, 1, "sysLang=en", "", ""},
        {"change, grouped: the child key needs no prefix", 1000,
         [] { return new CData_Sig_settingChange(L"disG", L"nokey", L"3"); }, 1, "", "", "nokey=3"},
        {"change, plain foreign", 1000, [] { return new CData_Sig_settingChange(L"", L"engX", L"3"); }, 0, "", "", ""},
        {"set answers are taken by nobody", 1, [] { return new CData_Rsp_getSetting(L"sysA", L"1"); }, 0, "", "", ""},
        {"null get answer", 0, [] { return static_cast<Object*>(NULL); }, 0, "", "", ""},
        {"null change", 1000, [] { return static_cast<Object*>(NULL); }, 0, "", "", ""},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        answer(4, NULL);
        m_events.clear();
        answer(c.id, c.record());
        // Builds a list of as many zeros as events are expected: 1 gives {0} and 0 gives an empty
        // list.
        EXPECT_EQ(m_events.ids, std::vector<unsigned int>(c.events, 0u));
        std::vector<std::string> sysPlain = pairsOf(sys()->getSettingCache());
        std::vector<std::string> disPlain = pairsOf(dis()->getSettingCache());
        // An empty text in the table stands for an empty cache, not for a cache with one empty
        // entry.
        EXPECT_EQ(sysPlain, std::string(c.sysPlain).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sysPlain});
        EXPECT_EQ(disPlain, std::string(c.disPlain).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.disPlain});
        const MapSettingValue* group = dis()->getChildSettingCache(L"disG");
        EXPECT_EQ(group != NULL ? pairsOf(*group) : std::vector<std::string>{},
                  std::string(c.disGroup).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.disGroup});
        EXPECT_EQ(sys()->getChildSettingGroupCount(), 0u);
    }
}

// Calls the handlers directly with the logic or null as the sender. The system controller would
// keep sysA from the proxy, so the sender is what makes it refuse the record here.
TEST_F(SettingControllerTest, EventsFromAnotherSenderAreIgnored)
{
    CData_Rsp_getSetting record(L"sysA", L"1");
    sys()->onDispatchEvent(m_pLogic, 0, &record);
    dis()->onDispatchEvent(NULL, 0, &record);
    EXPECT_EQ(sys()->getSettingCache().getCount(), 0u);
    EXPECT_TRUE(m_events.ids.empty());
}

// The answer replaces and does not merge: sysOld and sysOldGroup are gone afterwards. vehC fits
// neither prefix and is dropped. Under other, even the child sysZ is lost, because the group key
// has no matching prefix.
TEST_F(SettingControllerTest, LoadAllReplacesBothCachesOfEveryControllerAndEachRaises)
{
    answer(0, new CData_Rsp_getSetting(L"sysOld", L"1"));
    answer(2, new CData_Rsp_getChildSetting(L"sysOldGroup", L"c", L"1"));
    m_events.clear();

    answer(4, TavrelTest::loadAllAnswer(
                  {{L"sysA", L"1"}, {L"disB", L"2"}, {L"vehC", L"3"}},
                  {{L"sysG", {{L"sysX", L"x"}, {L"plain", L"dropped"}}},
                   {L"sysOnlyForeign", {{L"foreign", L"dropped"}}},
                   {L"disG", {{L"disY", L"y"}}},
                   {L"other", {{L"sysZ", L"dropped"}}}}));
    // One answer, one event per controller on the service.
    EXPECT_EQ(m_events.ids, (std::vector<unsigned int>{0, 0}));
    EXPECT_EQ(pairsOf(sys()->getSettingCache()), std::vector<std::string>{"sysA=1"});
    EXPECT_EQ(pairsOf(dis()->getSettingCache()), std::vector<std::string>{"disB=2"});
    // A grouped value needs the prefix on both keys; the group is made even when nothing is taken.
    ASSERT_NE(sys()->getChildSettingCache(L"sysG"), nullptr);
    EXPECT_EQ(pairsOf(*sys()->getChildSettingCache(L"sysG")), std::vector<std::string>{"sysX=x"});
    ASSERT_NE(sys()->getChildSettingCache(L"sysOnlyForeign"), nullptr);
    EXPECT_EQ(sys()->getChildSettingCache(L"sysOnlyForeign")->getCount(), 0u);
    EXPECT_EQ(sys()->getChildSettingCache(L"sysOldGroup"), nullptr);
    EXPECT_EQ(sys()->getChildSettingGroupCount(), 2u);
    EXPECT_EQ(dis()->getChildSettingGroupCount(), 1u);

    // A null answer still empties the caches, and raises nothing.
    m_events.clear();
    // Taken after the first answer has been handled, so the count includes the two system groups
    // and the one display group, which explains the drop of 3 below.
    long maps = Memory::getLiveCount("Map2");
    answer(4, NULL);
    EXPECT_TRUE(m_events.ids.empty());
    EXPECT_EQ(sys()->getSettingCache().getCount(), 0u);
    EXPECT_EQ(sys()->getChildSettingGroupCount(), 0u);
    EXPECT_EQ(dis()->getChildSettingGroupCount(), 0u);
    EXPECT_EQ(Memory::getLiveCount("Map2"), maps - 3); // the child maps were freed
}

// Taking one controller off leaves the other listening on the shared proxy: sysA is lost, disA is
// kept, and a single event comes from the two answers.
TEST_F(SettingControllerTest, ControllersStopHearingAtUnInitialize)
{
    sys()->unInitialize();
    answer(0, new CData_Rsp_getSetting(L"sysA", L"1"));
    answer(0, new CData_Rsp_getSetting(L"disA", L"1"));
    EXPECT_EQ(sys()->getSettingCache().getCount(), 0u);
    EXPECT_EQ(dis()->getSettingCache().getCount(), 1u);
    EXPECT_EQ(m_events.ids, std::vector<unsigned int>{0});
    // Puts the controller back into its initialised state before the test ends.
    sys()->initialize();
}

// Live objects are counted by class name and compared with a count taken beforehand, since the
// fixture's logic has a display controller of its own. The new controller knows its prefix without
// being initialised, and deleting it brings the count back.
TEST_F(SettingControllerTest, CreateObjectAllocatesUnderTheClassName)
{
    long before = Memory::getLiveCount("CDisplayController");
    CDisplayController* controller = CDisplayController::createObject();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(Memory::getLiveCount("CDisplayController"), before + 1);
    EXPECT_EQ(controller->getPrefix(), L"dis");
    delete controller;
    EXPECT_EQ(Memory::getLiveCount("CDisplayController"), before);
}

} // namespace
