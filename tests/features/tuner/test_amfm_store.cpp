// Stations and their banks: emptiness and sameness, stepping through a bank, browsing it on the
// manual clock, what removing slots does to a running browse, and the bank's XML form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/config/CSXMLElement.h"
#include "platform/framework/config/CSXMLParser.h"
#include "tests/features/tuner/TunerFixture.h"

namespace {

using namespace Tavrel;

// Checks radio stations and the banks that hold them by comparing the calls a recording service
// receives with expected lists. The first test works on bare stations; the others share a fixture
// that loads a band plan, selects region 1 and runs on the manual clock. A typical test fills the
// slots of a bank, steps or browses, lets the queue run with pump() or advance(), and only then
// reads the recorded calls. A bank keeps its empty slots, while stepping and browsing go through a
// separate effective list that leaves them out. Later tests save and load banks as XML and change
// the region.
TEST(AMFMStation, EmptySameAndCopy)
{
    // Each row after the first sets just one of frequency, power and name, so a field that
    // isEmpty() stopped looking at would fail its own row.
    struct Case {
        const char* name;
        unsigned int frequency, power;
        const wchar_t* text;
        bool empty;
    } cases[] = {
        {"nothing set", 0, 0, L"", true},
        {"a frequency", 88000, 0, L"", false},
        {"only a power", 0, 3, L"", false},
        {"only a name", 0, 0, L"x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDataAMFMStation station;
        // Band and stereo are set in every row, also in "nothing set", which shows that neither
        // counts towards emptiness.
        station.m_eBand = AMFM_BAND_FM;
        station.m_bStereo = true;
        station.m_uiFrequency = c.frequency;
        station.m_uiPower = c.power;
        station.m_strName = c.text;
        EXPECT_EQ(station.isEmpty(), c.empty);
        station.setEmpty();
        EXPECT_TRUE(station.isEmpty());
        EXPECT_EQ(station.m_eBand, AMFM_BAND_FM); // band and stereo stay
        EXPECT_TRUE(station.m_bStereo);
    }
    CDataAMFMStation a, b;
    a.m_eBand = AMFM_BAND_FM;
    a.m_uiFrequency = 90900;
    a.m_bStereo = true;
    a.m_strName = L"Old Town Radio";
    a.m_uiPower = 40;
    // The power differs from a's 40 before the copy, so the 7 read afterwards can only be b's own
    // value.
    b.m_uiPower = 7;
    EXPECT_FALSE(a.isSame(&b));
    b.copyFrom(a);
    // The powers are still 40 and 7 here, so sameness does not take the power into account.
    EXPECT_TRUE(a.isSame(&b));
    EXPECT_TRUE(b.m_bStereo);
    EXPECT_EQ(b.m_strName, String(L"Old Town Radio"));
    EXPECT_EQ(b.m_uiPower, 7u); // the power stays
    // Only the band changes after the copy, so a different band alone is enough to make two
    // stations differ.
    b.m_eBand = AMFM_BAND_AM;
    EXPECT_FALSE(a.isSame(&b));
    EXPECT_FALSE(a.isSame(NULL));
}

// Fixture for the bank tests. It adds the test band plan and region 1 to the tuner fixture,
// because the region decides which frequencies count as playable, and played() turns the recorded
// calls into plain frequencies.
class AMFMStoreTest : public TavrelTest::AMFMFixture {
protected:
    void SetUp() override
    {
        // A fatal assertion returns only from the function it is in, so the wrapper is needed to
        // end this SetUp too when the base one fails.
        ASSERT_NO_FATAL_FAILURE(TavrelTest::AMFMFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(configure(TavrelTest::testBandPlan()));
        m_pLogic->setCurrentRegion(1);
    }
    // The frequencies played (from the recorded playStation calls).
    std::vector<unsigned int> played()
    {
        std::vector<unsigned int> out;
        for (const std::string& call : m_service.take()) {
            // A match of rfind at position 0 means "starts with". Only calls for band 1 (FM) are
            // kept; plays on other bands are dropped, so tests that mix bands compare the raw
            // calls instead.
            if (call.rfind("playStation(1,", 0) == 0) {
                // The prefix "playStation(1," is 14 characters long, so the rest of
                // "playStation(1,90000)" is "90000)", and stoul stops at the bracket and gives
                // 90000.
                out.push_back(static_cast<unsigned int>(std::stoul(call.substr(14))));
            }
        }
        return out;
    }
};

// The bank has four slots, of which 0 and 2 are empty, so the effective list is 90000, 95000.
// Stepping looks for the current station in that list: from 90000 next gives 95000, from 95000 it
// gives nothing, and from 100000, which is not in the list, next takes the first entry and
// previous the last.
TEST_F(AMFMStoreTest, StepsThroughTheStationsThatAreNotEmptyWithoutWrapping)
{
    CAMFMStationStore* store = presetBank({0, 90000, 0, 95000});
    store->buildEffectiveStations();
    struct Case {
        const char* name;
        unsigned int current; // 0: none
        bool next;
        std::vector<unsigned int> plays;
    } cases[] = {
        {"next from outside plays the first", 100000, true, {90000}},
        {"next from the last does nothing", 95000, true, {}},
        {"next from the first", 90000, true, {95000}},
        {"previous from outside plays the last", 100000, false, {95000}},
        {"previous from the first does nothing", 90000, false, {}},
        {"previous with no current station plays the last", 0, false, {95000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The current station outlives a row, so it is emptied first; otherwise the row with
        // current 0 would start from the station of the row before.
        m_pLogic->getCurrentStation().setEmpty();
        if (c.current != 0) {
            current(AMFM_BAND_FM, c.current);
        }
        // Drops whatever was recorded up to here, so that only the step itself is compared.
        m_service.take();
        c.next ? store->playNextStation() : store->playPreviousStation();
        pump();
        EXPECT_EQ(played(), c.plays);
    }
    // Size and index count slots, not playable stations: 95000 is second in the effective list but
    // has slot index 3.
    EXPECT_EQ(store->getStationSize(), 4u);
    EXPECT_EQ(store->getStationByFrequency(95000), store->getStationByIndex(3));
    EXPECT_TRUE(store->checkStationExist(90000));
    EXPECT_FALSE(store->checkStationExist(12345));
    EXPECT_EQ(store->getStationIndex(store->getStationByIndex(3)), 3);
    // The logic's current station is an object of its own and not one of the bank's slots, hence
    // -1.
    EXPECT_EQ(store->getStationIndex(&m_pLogic->getCurrentStation()), -1);
}

// The start slot plays at once and each tick plays one more, so a browse that never ends gives 1 +
// 7 = 8 plays in 7 ticks. One that ends gives fewer: to the end from slot 2 of four plays 3 at the
// start and 4 at the first tick, and then the list is over.
TEST_F(AMFMStoreTest, BrowsesByTypeFromTheStartSlotAndStopsWhereTheTypeSays)
{
    struct Case {
        const char* name;
        std::vector<unsigned int> slots;
        unsigned int start;
        EAMFMStationBrowseType type;
        std::vector<unsigned int> plays; // over 7 ticks of 5 s
        bool running;                    // after them
    } cases[] = {
        {"once around from R: R, S, P, Q, then it stops", {1, 2, 3, 4}, 2, AMFM_BROWSE_ONCE_AROUND, {3, 4, 1, 2}, false},
        {"to the end from R: R, S, then it stops", {1, 2, 3, 4}, 2, AMFM_BROWSE_TO_END, {3, 4}, false},
        {"cycle from R keeps going", {1, 2, 3, 4}, 2, AMFM_BROWSE_CYCLE, {3, 4, 1, 2, 3, 4, 1, 2}, true},
        {"once around from the first keeps going", {1, 2, 3}, 0, AMFM_BROWSE_ONCE_AROUND, {1, 2, 3, 1, 2, 3, 1, 2}, true},
        {"a single station in a cycle: the timer runs, nothing plays again", {0, 7, 0}, 0, AMFM_BROWSE_CYCLE, {7}, true},
        {"a single station once around stops at the first tick", {7}, 0, AMFM_BROWSE_ONCE_AROUND, {7}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pLogic->getCurrentStation().setEmpty();
        CAMFMStationStore* store = presetBank({});
        // Every row needs a bank without slots, since c.start and the expected order rely on
        // positions that begin at 0.
        store->clearAllStation();
        for (unsigned int f : c.slots) {
            CDataAMFMStation* station = store->createStation();
            station->m_eBand = AMFM_BAND_FM;
            // Small slot numbers become FM frequencies: 2 gives 2 * 1000 + 87000 = 89000. A 0
            // stays 0, because the second term drops out, and so makes an empty slot.
            station->m_uiFrequency = f * 1000 + 87000 * (f != 0);
        }
        std::vector<unsigned int> expected;
        for (unsigned int f : c.plays) {
            expected.push_back(f * 1000 + 87000);
        }
        m_service.take();
        m_events.clear();
        store->startBrowseStation(c.start, 5, c.type);
        // The state is checked before the clock moves, so it must change within startBrowseStation
        // itself and not at the first tick.
        EXPECT_EQ(m_pLogic->getState(), unsigned(CLogicBaseAMFM::STATE_BROWSE_PRESET));
        queue()->advance(7 * 5000);
        EXPECT_EQ(played(), expected);
        EXPECT_EQ(store->isBrowsing(), c.running);
        // A browse that ends by itself leaves the logic browsing, as nothing tells it.
        EXPECT_EQ(m_pLogic->getState(), unsigned(CLogicBaseAMFM::STATE_BROWSE_PRESET));
        // The cycling rows are still running here; without the stop their timer would tick on into
        // the next row.
        store->stopBrowseStation();
        pump();
    }
}

// Only one browse runs at a time, and a stopped one can be started again. Had the second start
// taken over, the plays would be 90000, 92000 instead of 88000, 90000.
TEST_F(AMFMStoreTest, ASecondBrowseTicksAsTheFirstDid)
{
    CAMFMStationStore* store = presetBank({88000, 90000, 92000});
    store->startBrowseStation(0, 2, AMFM_BROWSE_TO_END);
    store->startBrowseStation(1, 2, AMFM_BROWSE_TO_END); // ignored while the first runs
    // Exactly one period of 2 s: 88000 came at the start and 90000 comes with this tick.
    queue()->advance(2000);
    EXPECT_EQ(played(), (std::vector<unsigned int>{88000, 90000}));
    m_events.clear();
    store->stopBrowseStation();
    EXPECT_EQ(m_events.ids, std::vector<unsigned int>{CLogicBaseAMFM::EVENT_BROWSE_STOPPED});
    EXPECT_EQ(m_pLogic->getState(), unsigned(CLogicBaseAMFM::STATE_PLAYING));
    store->stopBrowseStation(); // not running: the logic hears nothing
    EXPECT_EQ(m_events.ids.size(), 1u);

    store->startBrowseStation(1, 2, AMFM_BROWSE_TO_END);
    EXPECT_TRUE(store->isBrowsing());
    // Three periods: 90000 plays at the start, 92000 at 2 s, and the remaining time shows that
    // nothing follows the last slot.
    queue()->advance(6000);
    EXPECT_EQ(played(), (std::vector<unsigned int>{90000, 92000}));
    EXPECT_FALSE(store->isBrowsing());
}

// Each way of removing slots has to end the browse before its timer can tick again, tell the
// logic, and leave an effective list without the removed stations.
TEST_F(AMFMStoreTest, RemovingSlotsEndsARunningBrowseAndLeavesNoStaleStation)
{
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to a plain function pointer.
        void (*remove)(CAMFMStationStore*);
    } cases[] = {
        {"deleteStationByIndex", [](CAMFMStationStore* s) { s->deleteStationByIndex(1); }},
        {"deleteStation", [](CAMFMStationStore* s) { s->deleteStation(s->getStationByIndex(0)); }},
        {"clearAllStation", [](CAMFMStationStore* s) { s->clearAllStation(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAMFMStationStore* store = presetBank({});
        store->clearAllStation();
        for (unsigned int f : {88000u, 90000u, 92000u}) {
            CDataAMFMStation* station = store->createStation();
            station->m_eBand = AMFM_BAND_FM;
            station->m_uiFrequency = f;
        }
        store->startBrowseStation(0, 1, AMFM_BROWSE_CYCLE);
        // One tick moves the browse from 88000 to 90000, so deleteStationByIndex(1) removes the
        // very station that was played last.
        queue()->advance(1000);
        m_service.take();
        m_events.clear();
        c.remove(store);
        EXPECT_FALSE(store->isBrowsing());
        // The comparison is with the whole list of events, so a second stop event would fail as
        // well.
        EXPECT_EQ(m_events.ids, std::vector<unsigned int>{CLogicBaseAMFM::EVENT_BROWSE_STOPPED});
        EXPECT_EQ(m_pLogic->getState(), unsigned(CLogicBaseAMFM::STATE_PLAYING));
        queue()->advance(5000); // under ASan: no tick reaches a removed station
        EXPECT_TRUE(played().empty());
        // The effective list was rebuilt: the current station's position is looked up in it.
        int index = store->getCurrentStationIndex();
        // The size is cast to int to keep the comparison signed: a negative index for "not found"
        // would turn into a huge number as unsigned. After clearAllStation the size is 0, so only
        // a negative index passes.
        EXPECT_LT(index, static_cast<int>(store->getStationSize()));
    }
}

// The effective list shrinks while a browse holds a position in it. The browse starts at position
// 3 of four; after three slots are emptied and the list is rebuilt, only 88000 at position 0 is
// left, and neither the step nor the ticks may use the old position.
TEST_F(AMFMStoreTest, StepsDuringABrowseNeverPlayPastTheList)
{
    CAMFMStationStore* store = presetBank({88000, 90000, 92000, 94000});
    store->startBrowseStation(3, 1, AMFM_BROWSE_CYCLE); // starts at position 3
    pump();
    CDataAMFMStation empty;
    store->setStation(1, &empty);
    store->setStation(2, &empty);
    store->setStation(3, &empty);
    store->playNextStation(); // rebuilds: one station left, the start position is past it
    queue()->advance(3000);
    // Which station plays is left open; the rule is only that no play carries frequency 0.
    for (unsigned int f : played()) {
        EXPECT_NE(f, 0u);
    }
}

TEST_F(AMFMStoreTest, SetStationCopiesNameAndBandAndKeepsThePower)
{
    CAMFMStationStore* store = presetBank({0});
    ASSERT_NE(store->getStationByIndex(0), nullptr);
    // 11 in the slot and 99 in the source differ, so the final check tells which of the two powers
    // survived.
    store->getStationByIndex(0)->m_uiPower = 11;
    CDataAMFMStation station;
    station.m_eBand = AMFM_BAND_AM;
    station.m_uiFrequency = 150;
    station.m_strName = L"Talk";
    station.m_uiPower = 99;
    store->setStation(0, &station);
    store->setStation(5, &station); // past the end: ignored
    EXPECT_EQ(store->getStationByIndex(0)->m_eBand, AMFM_BAND_AM);
    EXPECT_EQ(store->getStationByIndex(0)->m_strName, String(L"Talk"));
    EXPECT_EQ(store->getStationByIndex(0)->m_uiPower, 11u);
    EXPECT_EQ(store->getStationSize(), 1u);
}

// An empty slot is written like the others, so the stations after it keep their positions when the
// bank is loaded.
TEST_F(AMFMStoreTest, SavesEverySlotAndLoadsThemBack)
{
    CAMFMStationStore* store = presetBank({88000, 0});
    ASSERT_NE(store->getStationByIndex(0), nullptr);
    store->getStationByIndex(0)->m_bStereo = true;
    store->getStationByIndex(0)->m_strName = L"Harbour \"FM\" & <co>";
    CSXMLElement saved(L"PresetStationSet");
    EXPECT_TRUE(store->saveStationStore(&saved));
    ASSERT_EQ(saved.getChildCount(), 2u);
    // The band is stored as the number of its enum value, here 1 for FM.
    EXPECT_EQ(saved.getChild(0)->getAttributeString(L"BandType"), String(L"1"));
    EXPECT_EQ(saved.getChild(1)->getAttributeString(L"Frequency"), String(L"0"));

    CSXMLParser parser;
    // The Other element is passed over without leaving a gap: the bank gets three slots, and the
    // last Station, fourth child of the root, lands at index 2.
    ASSERT_TRUE(parser.parseFromString(String(L"<PresetStationSet>"
                                              L"<Station BandType=\"1\" Frequency=\"88000\" IsStereo=\"true\" Name=\"A\"/>"
                                              L"<Station BandType=\"1\" Frequency=\"90900\"/>"
                                              L"<Other/>"
                                              L"<Station BandType=\"0\" Frequency=\"0\" IsStereo=\"false\" Name=\"\"/>"
                                              L"</PresetStationSet>")));
    CAMFMStationStore loaded;
    loaded.loadStationStore(parser.getRootNode());
    // A NULL node adds nothing and leaves the slots already loaded in place, as the size of 3
    // shows.
    loaded.loadStationStore(NULL);
    ASSERT_EQ(loaded.getStationSize(), 3u);
    EXPECT_EQ(loaded.getStationByIndex(0)->m_strName, String(L"A"));
    EXPECT_TRUE(loaded.getStationByIndex(0)->m_bStereo);
    EXPECT_EQ(loaded.getStationByIndex(1)->m_strName, String(L"")); // no "Name": empty
    EXPECT_EQ(loaded.getStationByIndex(1)->m_uiFrequency, 90900u);
    EXPECT_TRUE(loaded.getStationByIndex(2)->isEmpty());

    CAMFMStationStore none;
    CSXMLElement nothing(L"FavoriteStationSet");
    none.saveStationStore(&nothing);
    EXPECT_EQ(nothing.getChildCount(), 0u);
}

// Every attribute the bank keeps survives a save and a load into a new bank, through the text of
// the file; the power is not stored, so the loaded stations have none.
TEST_F(AMFMStoreTest, EveryStationRoundTripsWithEachOfItsAttributes)
{
    struct Slot {
        int band;
        unsigned int frequency;
        bool stereo;
        const wchar_t* name;
    };
    // The rows go to the edges of each attribute: names with markup characters, quotes and
    // non-ASCII letters, empty names, a frequency of 0, and 4000000000, which is above the signed
    // 32-bit maximum of 2147483647 and would not survive being read as a signed int.
    const Slot slots[] = {
        {0, 150, false, L"Talk & <AM> \"1\""},
        {2, 1500, true, L"Long"},
        {1, 108000, true, L""},
        {4, 0, false, L""},
        {1, 87500, false, L"\u00dcber \u6771\u4eac"},
        {3, 4000000000u, true, L"edge"},
    };
    CAMFMStationStore* store = presetBank({});
    for (const Slot& slot : slots) {
        CDataAMFMStation* station = store->createStation();
        station->m_eBand = static_cast<EAMFMBandType>(slot.band);
        station->m_uiFrequency = slot.frequency;
        station->m_bStereo = slot.stereo;
        station->m_strName = slot.name;
        // A power other than 0 is needed here, or the 0 expected after loading would prove
        // nothing.
        station->m_uiPower = 33;
    }
    String text;
    {
        // The writing parser lives only in this block, so the text is all that passes from the
        // save to the load.
        CSXMLParser parser;
        ASSERT_TRUE(store->saveStationStore(parser.createRootNode(L"PresetStationSet")));
        ASSERT_TRUE(parser.saveToString(text));
    }
    CSXMLParser parser;
    ASSERT_TRUE(parser.parseFromString(text));
    CAMFMStationStore loaded;
    loaded.loadStationStore(parser.getRootNode());
    // This has to be fatal, because the loop below uses the loaded size to index slots.
    ASSERT_EQ(loaded.getStationSize(), sizeof(slots) / sizeof(slots[0]));
    for (unsigned int i = 0; i < loaded.getStationSize(); ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        const CDataAMFMStation* station = loaded.getStationByIndex(i);
        ASSERT_NE(station, nullptr);
        EXPECT_EQ(static_cast<int>(station->m_eBand), slots[i].band);
        EXPECT_EQ(station->m_uiFrequency, slots[i].frequency);
        EXPECT_EQ(station->m_bStereo, slots[i].stereo);
        EXPECT_EQ(station->m_strName, String(slots[i].name));
        EXPECT_EQ(station->m_uiPower, 0u);
    }
}

// Region 1: AM 100 to 200, FM 87000 to 108000; region 2: FM 76000 to 90000 and no AM record. A
// band without a record in the region is not judged; band 5 is past the last band.
TEST_F(AMFMStoreTest, StationsTheBandPlanRefusesStayInTheirSlotsAndAreSkipped)
{
    ASSERT_NO_FATAL_FAILURE(configure(std::string(TavrelTest::testBandPlan()) +
                                      "band_3={band=1, region=2, min=76000, max=90000, step=100}\n"));
    CAMFMStationStore* store = presetBank({});
    // In region 1 the plan refuses 80000 (below 87000) and band 5; in region 2 it refuses 95000
    // (above 90000) and band 5. Band 2 passes in both, and 150 on AM passes in region 2 because
    // that region has no AM record.
    const struct {
        int band;
        unsigned int frequency;
    } slots[] = {{1, 88000}, {1, 80000}, {2, 1500}, {1, 95000}, {5, 99000}, {0, 150}};
    for (const auto& slot : slots) {
        CDataAMFMStation* station = store->createStation();
        station->m_eBand = static_cast<EAMFMBandType>(slot.band);
        station->m_uiFrequency = slot.frequency;
    }
    struct Case {
        unsigned int region;
        std::vector<std::string> browse;  // from slot 0 to the end
        std::vector<std::string> stepped; // next from the first, previous from outside
        std::vector<bool> direct;         // playStation of each slot is sent
    } cases[] = {
        {1,
         {"playStation(1,88000)", "playStation(2,1500)", "playStation(1,95000)", "playStation(0,150)"},
         {"playStation(2,1500)", "playStation(0,150)"},
         {true, false, true, true, false, true}},
        {2,
         {"playStation(1,88000)", "playStation(1,80000)", "playStation(2,1500)", "playStation(0,150)"},
         {"playStation(1,80000)", "playStation(0,150)"},
         {true, true, true, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("region " + std::to_string(c.region));
        // The same bank serves both regions and is not refilled, so the refused stations must be
        // worked out again for the new region.
        m_pLogic->setCurrentRegion(c.region);
        m_pLogic->getCurrentStation().setEmpty();
        m_service.take();
        store->startBrowseStation(0, 5, AMFM_BROWSE_TO_END);
        // Six periods are more than the four accepted stations need, so the browse reaches its
        // end.
        queue()->advance(6 * 5000);
        EXPECT_FALSE(store->isBrowsing());
        EXPECT_EQ(m_service.take(), c.browse);
        store->stopBrowseStation();

        current(AMFM_BAND_FM, 88000);
        store->playNextStation();
        m_pLogic->getCurrentStation().setEmpty();
        // No pump runs between the two steps, so both calls go out together below, in the order
        // they were made. The current station is emptied in between so that previous starts from
        // outside the list.
        store->playPreviousStation();
        pump();
        EXPECT_EQ(m_service.take(), c.stepped);

        m_service.echo = false;
        for (unsigned int i = 0; i < store->getStationSize(); ++i) {
            SCOPED_TRACE("slot " + std::to_string(i));
            // Playing a slot directly passes the same band plan check as stepping: a refused
            // station sends no call. Pumping once per slot ties each recorded call to its slot.
            m_pLogic->playStation(store->getStationByIndex(i));
            pump();
            EXPECT_EQ(m_service.take().size(), c.direct[i] ? 1u : 0u);
        }
        // The service object is shared by both regions, so the flag must be set back before the
        // next one.
        m_service.echo = true;
        ASSERT_EQ(store->getStationSize(), 6u); // every slot stays as it was
        EXPECT_EQ(store->getStationByIndex(4)->m_uiFrequency, 99000u);
    }
}

} // namespace
