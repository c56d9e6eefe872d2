// The AM/FM logic: its proxy's ids and records, tuning within the band plan, the activity state
// machine, the service's signals, preset synchronisation, the banks' browses and the logic data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/config/CSXMLElement.h"
#include "platform/framework/config/CSXMLParser.h"
#include "tests/features/tuner/TunerFixture.h"

namespace {

using namespace Tavrel;
using L = CLogicBaseAMFM;
using Calls = std::vector<std::string>;
using Ids = std::vector<unsigned int>;

// Runs the logic against the fixture's recording service with its echo switched off. The tests
// hand in the service signals they need through signal() or current(), then compare the recorded
// calls, the raised events and the state.
class AMFMLogicTest : public TavrelTest::AMFMFixture {
protected:
    // Table tests also call TearDown() and SetUp() by hand to get a new logic, so echo has to be
    // switched off here and not once in a test body. The macro leaves this function too when the
    // base set-up fails fatally; without it the next line would run on a half-built fixture.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TavrelTest::AMFMFixture::SetUp());
        m_service.echo = false;
    }
    // The parser lives only for this call, so whatever a test checks afterwards must have been
    // taken over during loadLogicData. A text that does not parse ends the helper before the logic
    // is given anything.
    void loadData(const wchar_t* xml)
    {
        CSXMLParser parser;
        ASSERT_TRUE(parser.parseFromString(String(xml)));
        m_pLogic->loadLogicData(parser.getRootNode());
    }
};

TEST_F(AMFMLogicTest, ProxyCarriesEveryMethodUnderItsId)
{
    // The lambdas capture nothing, so they convert to plain function pointers and fit into the
    // table. The expected text shows enum values as numbers: FM is 1 and AM is 0, hence
    // "playStation(1,981)".
    struct Case {
        unsigned int (*call)(CAbstSvcBaseAMFM*);
        const char* reached;
    } cases[] = {
        {[](CAbstSvcBaseAMFM* p) { return p->imp_start(0); }, "start"},
        {[](CAbstSvcBaseAMFM* p) { return p->imp_stop(0); }, "stop"},
        {[](CAbstSvcBaseAMFM* p) { return p->imp_pause(0); }, "pause"},
        {[](CAbstSvcBaseAMFM* p) { return p->imp_resume(0); }, "resume"},
        {[](CAbstSvcBaseAMFM* p) { return p->imp_switchBand(AMFM_BAND_AM, 0); }, "switchBand(0)"},
        {[](CAbstSvcBaseAMFM* p) { return p->imp_playStation(AMFM_BAND_FM, 981, 0); }, "playStation(1,981)"},
        {[](CAbstSvcBaseAMFM* p) { return p->imp_startAutoScan(5, AMFM_AUTO_SCAN_FROM_CURRENT, 0); }, "startAutoScan(5,1)"},
        {[](CAbstSvcBaseAMFM* p) { return p->imp_stopAutoScan(0); }, "stopAutoScan"},
        {[](CAbstSvcBaseAMFM* p) { return p->imp_startSyncPreset(7, 0); }, "startSyncPreset(7)"},
        {[](CAbstSvcBaseAMFM* p) { return p->imp_stopSyncPreset(0); }, "stopSyncPreset"},
        {[](CAbstSvcBaseAMFM* p) { return p->imp_seekUp(0); }, "seekUp"},
        {[](CAbstSvcBaseAMFM* p) { return p->imp_seekDown(0); }, "seekDown"},
        {[](CAbstSvcBaseAMFM* p) { return p->imp_stopSeek(0); }, "stopSeek"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reached);
        EXPECT_NE(c.call(m_pProxy), 0u);
        pump();
        // take() also empties the record. That is why each round can expect exactly one call,
        // although the rounds share one service.
        EXPECT_EQ(m_service.take(), Calls{c.reached});
    }
    // The scan record holds the type first, then the seconds.
    CData_Inv_startAutoScan record;
    // tie() takes the values in the order of the method's arguments, seconds before scan type,
    // while the members lie the other way round in memory. Writing 9 through it and reading it
    // back from m_uiSeconds shows that the two orders are not mixed up.
    record.tie() = std::make_tuple(9u, AMFM_AUTO_SCAN_ALL);
    EXPECT_EQ(record.m_uiSeconds, 9u);
    EXPECT_EQ(static_cast<void*>(&record.m_eScanType) < static_cast<void*>(&record.m_uiSeconds), true);
    // The table above has thirteen methods, and 13 is an id none of them may answer to. The
    // dispatcher has to report that with false, and it gets no data to work on.
    EXPECT_FALSE(m_pProxy->onDispatchServiceMethod(13, 0, NULL));
}

TEST_F(AMFMLogicTest, TunesWithinTheBandPlanAndWrapsAtItsEnds)
{
    ASSERT_NO_FATAL_FAILURE(configure(TavrelTest::testBandPlan()));
    m_pLogic->setCurrentRegion(1);
    // In region 1 the AM band runs from 100 to 200 in steps of 10. Only a station exactly at an
    // end wraps, so 200 goes up to 100. Elsewhere the end holds: 190 and three steps would be 220
    // and gives 200, 110 less two steps would be 90 and gives 100. The count 0xFFFFFFFF guards
    // against overflow: times 10 in 32 bits it is the same as -10, so plain arithmetic would turn
    // 150 into 140 going up and 160 going down.
    struct Case {
        const char* name;
        unsigned int at;
        bool up;
        unsigned int steps;
        Calls sent;
    } cases[] = {
        {"up at max wraps to min", 200, true, 1, {"playStation(0,100)"}},
        {"up is capped at max", 190, true, 3, {"playStation(0,200)"}},
        {"up by one step", 150, true, 1, {"playStation(0,160)"}},
        {"a huge count does not wrap below max", 150, true, 0xFFFFFFFFu, {"playStation(0,200)"}},
        {"down at min wraps to max", 100, false, 1, {"playStation(0,200)"}},
        {"down is held at min", 110, false, 2, {"playStation(0,100)"}},
        {"down past zero gives min", 150, false, 0xFFFFFFFFu, {"playStation(0,100)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A station signal with the frequency that is already current is dropped, as
        // CurrentStationSignalNamesItFromTheDictionary shows. Emptying the station first makes the
        // next signal count, even for two rounds in a row that start at 150.
        m_pLogic->getCurrentStation().setEmpty();
        current(AMFM_BAND_AM, c.at);
        c.up ? m_pLogic->tuneUp(c.steps) : m_pLogic->tuneDown(c.steps);
        pump();
        EXPECT_EQ(m_service.take(), c.sent);
        // Tuning sends playStation but is no activity of its own, so the state stays where it was.
        // The cast gives both sides of the comparison the same unsigned type.
        EXPECT_EQ(m_pLogic->getState(), unsigned(L::STATE_STOPPED));
    }
    // Without band information for the band and region nothing is sent.
    m_pLogic->setCurrentRegion(2);
    m_pLogic->tuneUp(1);
    m_pLogic->tuneDown(1);
    m_pLogic->setCurrentRegion(1);
    m_pLogic->getCurrentStation().setEmpty();
    m_pLogic->tuneUp(1); // no current station
    pump();
    EXPECT_TRUE(m_service.take().empty());
    // playStation refuses a band above 4 and frequency 0.
    m_pLogic->playStation(static_cast<EAMFMBandType>(5), 981);
    m_pLogic->playStation(AMFM_BAND_FM, 0);
    // Band 4 is the last one that passes, so of these three calls this one alone reaches the
    // service.
    m_pLogic->playStation(static_cast<EAMFMBandType>(4), 981);
    pump();
    EXPECT_EQ(m_service.take(), Calls{"playStation(4,981)"});
}

TEST_F(AMFMLogicTest, ABandRecordWithStepZeroTunesNowhere)
{
    // The ends are valid and 150 lies between them; only the step is unusable. With step 0 no
    // count moves the frequency, and a division by the step would fail, so both directions must
    // give up before anything is sent.
    ASSERT_NO_FATAL_FAILURE(configure("[AMFM_BAND_INFO]\nband_1={band=0, region=1, min=100, max=200, step=0}\n"));
    m_pLogic->setCurrentRegion(1);
    current(AMFM_BAND_AM, 150);
    // Calls recorded during the set-up are thrown away, so the check below sees the two tune calls
    // alone.
    m_service.take();
    m_pLogic->tuneUp(1);
    m_pLogic->tuneDown(1);
    pump();
    EXPECT_TRUE(m_service.take().empty());
}

// Drives the logic into a state with the service's calls and events it takes, then one call.
TEST_F(AMFMLogicTest, OneActivityAtATime)
{
    // A new activity first ends the one that runs, so the stop call comes before the new call and
    // the ended event before the started one. Asking for what already runs sends nothing, and
    // neither does stop from stopped. Not every call is refused in an unfitting state: resume and
    // stopSeek from stopped still reach the service and lead to PLAYING.
    struct Case {
        const char* name;
        void (*into)(L*);
        void (*act)(L*);
        Calls sent;
        Ids events;
        unsigned int state;
    } cases[] = {
        {"start from stopped", [](L*) {}, [](L* l) { l->start(); }, {"start"}, {}, L::STATE_PLAYING},
        {"start while playing", [](L* l) { l->start(); }, [](L* l) { l->start(); }, {}, {}, L::STATE_PLAYING},
        {"stop from stopped", [](L*) {}, [](L* l) { l->stop(); }, {}, {}, L::STATE_STOPPED},
        {"pause while seeking ends the seek first", [](L* l) { l->seekUp(); }, [](L* l) { l->pause(); },
         {"stopSeek", "pause"}, {L::EVENT_SEEK_ENDED, L::EVENT_PAUSE_CHANGED}, L::STATE_PAUSED},
        {"pause while paused", [](L* l) { l->start(); l->pause(); }, [](L* l) { l->pause(); }, {}, {}, L::STATE_PAUSED},
        {"resume from stopped", [](L*) {}, [](L* l) { l->resume(); }, {"resume"}, {L::EVENT_PAUSE_CHANGED}, L::STATE_PLAYING},
        {"seek up twice", [](L* l) { l->seekUp(); }, [](L* l) { l->seekUp(); }, {}, {}, L::STATE_SEEKING_UP},
        {"seek down while seeking up", [](L* l) { l->seekUp(); }, [](L* l) { l->seekDown(); },
         {"stopSeek", "seekDown"}, {L::EVENT_SEEK_ENDED, L::EVENT_SEEK_STARTED}, L::STATE_SEEKING_DOWN},
        {"scan while syncing", [](L* l) { l->startSyncPreset(1); }, [](L* l) { l->startAutoScan(5, AMFM_AUTO_SCAN_ALL); },
         {"stopSyncPreset", "startAutoScan(5,0)"}, {L::EVENT_SYNC_PRESET_ENDED, L::EVENT_AUTO_SCAN_STARTED}, L::STATE_AUTO_SCAN},
        {"sync while scanning", [](L* l) { l->startAutoScan(3, AMFM_AUTO_SCAN_ALL); }, [](L* l) { l->startSyncPreset(2); },
         {"stopAutoScan", "startSyncPreset(2)"}, {L::EVENT_AUTO_SCAN_ENDED, L::EVENT_SYNC_PRESET_STARTED}, L::STATE_SYNC_PRESET},
        {"stop while scanning", [](L* l) { l->startAutoScan(3, AMFM_AUTO_SCAN_ALL); }, [](L* l) { l->stop(); },
         {"stopAutoScan", "stop"}, {L::EVENT_AUTO_SCAN_ENDED}, L::STATE_STOPPED},
        {"stopSeek in any state", [](L*) {}, [](L* l) { l->stopSeek(false); }, {"stopSeek"}, {L::EVENT_SEEK_ENDED}, L::STATE_PLAYING},
        {"stopSeek with restore replays the station from before", [](L* l) { l->seekUp(); }, [](L* l) { l->stopSeek(true); },
         {"stopSeek", "playStation(1,94000)"}, {L::EVENT_SEEK_ENDED}, L::STATE_PLAYING},
        {"stopAutoScan with restore", [](L* l) { l->startAutoScan(1, AMFM_AUTO_SCAN_ALL); }, [](L* l) { l->stopAutoScan(true); },
         {"stopAutoScan", "playStation(1,94000)"}, {L::EVENT_AUTO_SCAN_ENDED}, L::STATE_PLAYING},
        {"stopSyncPreset", [](L* l) { l->startSyncPreset(1); }, [](L* l) { l->stopSyncPreset(); },
         {"stopSyncPreset"}, {L::EVENT_SYNC_PRESET_ENDED}, L::STATE_PLAYING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp for this test and will run TearDown after it, so the pair in
        // this order keeps the two balanced. The new logic keeps a state left by one case out of
        // the next.
        TearDown();
        SetUp();
        // This has to come before the activity starts, because it is the station that the restore
        // cases go back to: playStation(1,94000). The signal does not leave the stopped state,
        // which several cases start from.
        current(AMFM_BAND_FM, 94000);
        c.into(m_pLogic);
        pump();
        // The calls and events of the way into the state are dropped, so the expectations cover
        // the second step alone.
        m_service.take();
        m_events.clear();
        c.act(m_pLogic);
        pump();
        EXPECT_EQ(m_service.take(), c.sent);
        // The whole lists are compared, so the order of the events counts as well as their number.
        EXPECT_EQ(m_events.ids, c.events);
        EXPECT_EQ(m_pLogic->getState(), c.state);
    }
}

// The logic starts here with an empty current station, so the seek has nothing to remember. Asking
// for a restore must then send no playStation, least of all one with frequency 0.
TEST_F(AMFMLogicTest, StopSeekWithoutAStationBeforeRestoresNothing)
{
    m_pLogic->seekUp();
    m_pLogic->stopSeek(true);
    pump();
    // The parentheses around the list keep the comma inside the braces from being read as a
    // separator of the macro's arguments.
    EXPECT_EQ(m_service.take(), (Calls{"seekUp", "stopSeek"}));
}

TEST_F(AMFMLogicTest, CurrentStationSignalNamesItFromTheDictionary)
{
    // Declared before configure() and kept to the end of the test, so the dictionary file is there
    // while the logic reads it.
    TavrelTest::ScratchFolder folder;
    folder.write("d.ini", "[region_0]\nregion=1\narea_1={id=1, province=P, city=C, district=D}\n"
                          "station_1={area=1, frequency=150, name=Talk 150}\n");
    ASSERT_NO_FATAL_FAILURE(configure(std::string(TavrelTest::testBandPlan()) + "[AMFM_STATION_INFO]\nconfig_file=d.ini\n"));
    m_pLogic->setCurrentRegion(1);
    // The dictionary is searched within an area, so region and area have to be set before the
    // signal that should be named.
    m_pLogic->updateCurrentArea(L"P", L"C", L"D");
    current(AMFM_BAND_FM, 88000);
    m_events.clear();
    current(AMFM_BAND_AM, 88000); // the same frequency on another band: nothing at all
    EXPECT_TRUE(m_events.ids.empty());
    EXPECT_EQ(m_pLogic->getCurrentStation().m_eBand, AMFM_BAND_FM);

    // Signal 1000 moves from FM to AM, so the band event comes first and the station event
    // follows. The name sent along gives way to the dictionary's entry for 150 in area 1, while
    // the stereo flag is taken from the signal.
    signal(1000, new CData_Sig_currentStation(CData_Station(AMFM_BAND_AM, 150, true, L"ignored")));
    pump();
    EXPECT_EQ(m_events.ids, (Ids{L::EVENT_BAND_CHANGED, L::EVENT_STATION_CHANGED}));
    EXPECT_EQ(m_pLogic->getCurrentStation().m_strName, String(L"Talk 150"));
    EXPECT_TRUE(m_pLogic->getCurrentStation().m_bStereo);
    m_events.clear();
    // The band stays AM, so there is no band event. The dictionary has nothing at 160, and the
    // name has to become empty instead of staying "Talk 150".
    current(AMFM_BAND_AM, 160);
    EXPECT_EQ(m_events.ids, Ids{L::EVENT_STATION_CHANGED});
    EXPECT_EQ(m_pLogic->getCurrentStation().m_strName, String(L""));
}

TEST_F(AMFMLogicTest, SearchEndSignalsAndPower)
{
    ASSERT_NO_FATAL_FAILURE(configure(std::string(TavrelTest::testBandPlan()) +
                                      "[AMFM_STATION_INFO]\npower_for_mute=10\npower_for_unmute=20\n"));
    // Signal 1002 ends a seek, 1001 a scan, and 1004 carries the power. A seek end raises its
    // event even while playing, and twice when a seek was running. The case that calls pause()
    // from stopped expects no event and STOPPED. With the thresholds 10 and 20, power 9 raises 23,
    // 21 raises 24, and 15 lies between them and raises nothing; that gap keeps a wavering signal
    // from switching back and forth.
    struct Case {
        const char* name;
        void (*into)(L*);
        unsigned int signalId;
        unsigned int power;
        Ids events;
        unsigned int state;
    } cases[] = {
        {"seek end while seeking up", [](L* l) { l->seekUp(); }, 1002, 0, {22, 22}, L::STATE_PLAYING},
        {"seek end while playing", [](L* l) { l->start(); }, 1002, 0, {22}, L::STATE_PLAYING},
        {"scan end while scanning", [](L* l) { l->startAutoScan(1, AMFM_AUTO_SCAN_ALL); }, 1001, 0, {11}, L::STATE_PLAYING},
        {"scan end while paused", [](L* l) { l->pause(); }, 1001, 0, {}, L::STATE_STOPPED},
        {"power below the mute threshold", [](L*) {}, 1004, 9, {23}, L::STATE_STOPPED},
        {"power between the thresholds", [](L*) {}, 1004, 15, {}, L::STATE_STOPPED},
        {"power above the unmute threshold", [](L*) {}, 1004, 21, {24}, L::STATE_STOPPED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.into(m_pLogic);
        pump();
        m_events.clear();
        // Only the power signal carries a record; the two end signals come with NULL and must be
        // handled without data.
        signal(c.signalId, c.signalId == 1004 ? new CData_Sig_stationPower(c.power) : NULL);
        pump();
        EXPECT_EQ(m_events.ids, c.events);
        EXPECT_EQ(m_pLogic->getState(), c.state);
        if (c.signalId == 1004) {
            // The power is stored even when it raises no event, as with 15.
            EXPECT_EQ(m_pLogic->getCurrentStation().m_uiPower, c.power);
        }
        // These cases share one logic and run in table order, so each has to hand it on stopped.
        // The power cases rely on that, since they expect STOPPED without calling anything first.
        m_pLogic->stop();
        pump();
    }
}

TEST_F(AMFMLogicTest, PresetSynchronisationFillsTheActivePresetBank)
{
    TavrelTest::ScratchFolder folder;
    folder.write("d.ini", "[region_0]\nregion=1\narea_1={id=1, province=P, city=C, district=D}\n"
                          "station_1={area=1, frequency=90900, name=Old Town Radio}\n");
    ASSERT_NO_FATAL_FAILURE(configure(std::string(TavrelTest::testBandPlan()) + "[AMFM_STATION_INFO]\nconfig_file=d.ini\n"));
    m_pLogic->setCurrentRegion(1);
    m_pLogic->initPresetStoreByCount(2);
    // The second bank is made active and the first gets two empty slots, so a synchronisation that
    // wrote to a fixed bank or to both would show at the end.
    m_pLogic->setActivePresetStoreByIndex(1);
    ASSERT_NE(m_pLogic->getPresetStoreByIndex(0), nullptr);
    m_pLogic->getPresetStoreByIndex(0)->createStation(2);
    // Builds the record of signal 1003. Only 90900 is stereo, and each station carries a name from
    // the service that must not turn up in the bank, since names come from the dictionary.
    auto answer = [](unsigned int result, std::vector<unsigned int> found) {
        CData_Sig_syncPresetEnd* record = new CData_Sig_syncPresetEnd();
        record->m_uiResult = result;
        for (unsigned int f : found) {
            record->m_aryStation.addItem(new CData_Station(AMFM_BAND_FM, f, f == 90900, L"service name"));
        }
        return record;
    };
    // Result 0 stands for success and 1 for failure; an empty bank list means that the bank keeps
    // what it had. The cases build on each other: the third fills two slots and the fourth must
    // replace them, leaving three slots and not five.
    struct Case {
        const char* name;
        bool area;
        unsigned int result;
        std::vector<unsigned int> found;
        Ids events;
        std::vector<unsigned int> bank;
        std::vector<std::string> names;
    } cases[] = {
        {"failed: the bank stays", false, 1, {88000}, {L::EVENT_SYNC_PRESET_FAILED}, {}, {}},
        {"nothing found: the bank stays", false, 0, {}, {L::EVENT_SYNC_PRESET_ENDED}, {}, {}},
        {"found, no area: unnamed", false, 0, {88000, 90900}, {L::EVENT_SYNC_PRESET_ENDED}, {88000, 90900}, {"", ""}},
        {"found again with an area: replaced and named", true, 0, {90900, 91800, 94000},
         {L::EVENT_SYNC_PRESET_ENDED}, {90900, 91800, 94000}, {"Old Town Radio", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set just before the last case, because an area stays in force once it is given and the
        // third case needs the names to be empty.
        if (c.area) {
            m_pLogic->updateCurrentArea(L"P", L"C", L"D");
        }
        m_pLogic->startSyncPreset(0);
        pump();
        m_events.clear();
        // Taken after startSyncPreset and before the answer, so it also shows that a failed or
        // empty result leaves the bank alone.
        std::vector<unsigned int> before = frequencies(m_pLogic->getActivePresetStore());
        signal(1003, answer(c.result, c.found));
        pump();
        EXPECT_EQ(m_events.ids, c.events);
        EXPECT_EQ(m_pLogic->getState(), unsigned(L::STATE_PLAYING));
        ASSERT_EQ(frequencies(m_pLogic->getActivePresetStore()), c.bank.empty() ? before : c.bank);
        // A shorter bank would make the loop below follow a missing station, so the test stops
        // here in that case.
        ASSERT_LE(c.names.size(), frequencies(m_pLogic->getActivePresetStore()).size());
        for (unsigned int i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(m_pLogic->getActivePresetStore()->getStationByIndex(i)->m_strName.toUTF8(), c.names[i]);
        }
    }
    ASSERT_NE(m_pLogic->getActivePresetStore()->getStationByIndex(0), nullptr);
    // After the last case the first slot holds 90900, the one station sent as stereo, so the flag
    // must have been copied with the frequency.
    EXPECT_TRUE(m_pLogic->getActivePresetStore()->getStationByIndex(0)->m_bStereo);
    EXPECT_EQ(m_pLogic->getPresetStoreByIndex(0)->getStationSize(), 2u); // the other bank is not touched
}

TEST_F(AMFMLogicTest, SynchronisingWhileTheBankBrowsesEndsTheBrowseFirst)
{
    CAMFMStationStore* store = presetBank({88000, 90000});
    store->startBrowseStation(0, 1, AMFM_BROWSE_CYCLE);
    pump();
    m_events.clear();
    CData_Sig_syncPresetEnd* record = new CData_Sig_syncPresetEnd();
    record->m_aryStation.addItem(new CData_Station(AMFM_BAND_FM, 99000, false, L""));
    // The answer comes without a startSyncPreset before it, so no earlier call has ended the
    // browse. The handler itself has to end it before it replaces the stations the browse steps
    // through, which is why the stop event is expected first.
    signal(1003, record);
    pump();
    EXPECT_FALSE(store->isBrowsing());
    EXPECT_EQ(m_events.ids, (Ids{L::EVENT_BROWSE_STOPPED, L::EVENT_SYNC_PRESET_ENDED}));
    m_service.take();
    // Time is moved on to show that no step of the ended browse is still waiting; one that was
    // left would tune to a station of the old list.
    queue()->advance(3000);
    EXPECT_TRUE(m_service.take().empty());
}

TEST_F(AMFMLogicTest, OnlyOneBankBrowsesAndTheNextActivityEndsIt)
{
    m_pLogic->initFavoriteStoreByCount(2);
    m_pLogic->initFavoriteStoreByCount(5); // banks exist already: ignored
    EXPECT_EQ(m_pLogic->getFavoriteStoreCount(), 2u);
    CAMFMStationStore* preset = presetBank({88000, 90000});
    CAMFMStationStore* other = m_pLogic->getFavoriteStoreByIndex(1);
    // The frequency is written straight into the current station, without a signal, so no event is
    // raised. Adding copies the station, so the same object can fill two slots with 91000 and
    // 92000.
    m_pLogic->getCurrentStation().m_uiFrequency = 91000;
    m_pLogic->addCurrentStationToFavoriteStore(other, -1);
    m_pLogic->getCurrentStation().m_uiFrequency = 92000;
    m_pLogic->addCurrentStationToFavoriteStore(other, -1);

    other->startBrowseStation(0, 1, AMFM_BROWSE_CYCLE); // not the active bank: the state stays
    EXPECT_EQ(m_pLogic->getState(), unsigned(L::STATE_STOPPED));
    preset->startBrowseStation(0, 1, AMFM_BROWSE_CYCLE); // ends the other's browse
    EXPECT_FALSE(other->isBrowsing());
    EXPECT_EQ(m_pLogic->getState(), unsigned(L::STATE_BROWSE_PRESET));
    m_events.clear();
    m_pLogic->seekUp();
    EXPECT_FALSE(preset->isBrowsing());
    // Two stop events are expected for the one preset browse, while a browse ended by the
    // synchronisation signal gives one. A listener has to bear the repeated event. The seek event
    // comes after both.
    EXPECT_EQ(m_events.ids, (Ids{L::EVENT_BROWSE_STOPPED, L::EVENT_BROWSE_STOPPED, L::EVENT_SEEK_STARTED}));

    // This bank is not the active one, so the state does not tell that it browses. The scan must
    // therefore end a browse that the state alone would miss.
    other->startBrowseStation(0, 1, AMFM_BROWSE_CYCLE);
    m_pLogic->startAutoScan(2, AMFM_AUTO_SCAN_ALL); // state 3: the orphan browse ends too
    EXPECT_FALSE(other->isBrowsing());
    pump();
    m_service.take();
    queue()->advance(5000);
    for (const std::string& call : m_service.take()) {
        // rfind with position 0 can match only at the very start of the text, so this is a test
        // for the prefix: no recorded call may be a playStation.
        EXPECT_EQ(call.rfind("playStation", 0), std::string::npos) << call;
    }
}

// Only one bank browses, whichever kind it is and whether or not it is the active one.
TEST_F(AMFMLogicTest, ABankThatStartsEndsTheBrowseOfAnInactiveBankOfTheOtherKind)
{
    m_pLogic->initFavoriteStoreByCount(1);
    m_pLogic->initPresetStoreByCount(2);
    CAMFMStationStore* favorite = m_pLogic->getActiveFavoriteStore();
    // Bank 0 is active after the init, so a browse in bank 1 leaves no trace in the state. To find
    // it, the logic has to look further than the active banks.
    CAMFMStationStore* preset = m_pLogic->getPresetStoreByIndex(1); // not the active one
    m_pLogic->getCurrentStation().m_uiFrequency = 91000;
    m_pLogic->addCurrentStationToFavoriteStore(favorite, -1);
    m_pLogic->addCurrentStationToPresetStore(preset, -1);

    preset->startBrowseStation(0, 1, AMFM_BROWSE_CYCLE);
    ASSERT_TRUE(preset->isBrowsing());
    favorite->startBrowseStation(0, 1, AMFM_BROWSE_CYCLE);
    EXPECT_FALSE(preset->isBrowsing());
    EXPECT_TRUE(favorite->isBrowsing());
    // The favourite bank is the active one of its kind, so its browse does set the state, unlike
    // the preset browse before it.
    EXPECT_EQ(m_pLogic->getState(), unsigned(L::STATE_BROWSE_FAVORITE));

    // The other way round: an inactive bank that starts also ends the browse of an active one.
    preset->startBrowseStation(0, 1, AMFM_BROWSE_CYCLE);
    EXPECT_FALSE(favorite->isBrowsing());
    EXPECT_TRUE(preset->isBrowsing());
}

TEST_F(AMFMLogicTest, BanksTakeCopiesOfTheCurrentStation)
{
    m_pLogic->initPresetStoreByCount(1);
    ASSERT_NE(m_pLogic->getActivePresetStore(), nullptr);
    m_pLogic->getActivePresetStore()->createStation(2);
    m_pLogic->addCurrentStationToPresetStore(NULL, 0); // empty current station: nothing
    ASSERT_NE(m_pLogic->getActivePresetStore()->getStationByIndex(0), nullptr);
    EXPECT_TRUE(m_pLogic->getActivePresetStore()->getStationByIndex(0)->isEmpty());
    current(AMFM_BAND_FM, 94000);
    // A NULL bank means the active one. Index 1 overwrites the second of the two slots and -1
    // appends a third, which gives 0, 94000, 94000.
    m_pLogic->addCurrentStationToPresetStore(NULL, 1);
    m_pLogic->addCurrentStationToPresetStore(NULL, -1);
    EXPECT_EQ(frequencies(m_pLogic->getActivePresetStore()), (std::vector<unsigned int>{0, 94000, 94000}));
    // The bank must own a copy. If it held the current station itself, the next station signal
    // would change the stored slot too.
    EXPECT_NE(m_pLogic->getActivePresetStore()->getStationByIndex(2), &m_pLogic->getCurrentStation());
    m_pLogic->setActivePresetStoreByIndex(3); // past the end: ignored
    EXPECT_NE(m_pLogic->getActivePresetStore(), nullptr);
    m_pLogic->addToStationStore(&m_pLogic->getCurrentStation(), NULL, 0); // no bank: nothing
}

TEST_F(AMFMLogicTest, UpdateCurrentAreaRenamesTheCurrentStationAndEveryBank)
{
    TavrelTest::ScratchFolder folder;
    folder.write("d.ini", "[region_0]\nregion=1\narea_1={id=1, province=P, city=C, district=D}\n"
                          "station_1={area=1, frequency=88000, name=Harbour FM}\n"
                          "station_2={area=1, frequency=90900, name=Old Town Radio}\n");
    ASSERT_NO_FATAL_FAILURE(configure(std::string(TavrelTest::testBandPlan()) + "[AMFM_STATION_INFO]\nconfig_file=d.ini\n"));
    m_pLogic->setCurrentRegion(1);
    // The current station and both banks are filled before the area is known, so the names checked
    // below can come only from updateCurrentArea. The preset bank mixes a known frequency, an
    // empty slot and one the dictionary does not have.
    current(AMFM_BAND_FM, 90900);
    presetBank({88000, 0, 91000});
    m_pLogic->initFavoriteStoreByCount(1);
    ASSERT_NE(m_pLogic->getActiveFavoriteStore(), nullptr);
    // Only the frequency is set, which is enough for the station to be found in the dictionary.
    m_pLogic->getActiveFavoriteStore()->createStation()->m_uiFrequency = 90900;
    m_pLogic->updateCurrentArea(L"P", L"X", L"Y"); // the province alone matches
    EXPECT_EQ(m_pLogic->getCurrentStation().m_strName, String(L"Old Town Radio"));
    ASSERT_NE(m_pLogic->getActivePresetStore()->getStationByIndex(0), nullptr);
    EXPECT_EQ(m_pLogic->getActivePresetStore()->getStationByIndex(0)->m_strName, String(L"Harbour FM"));
    ASSERT_NE(m_pLogic->getActivePresetStore()->getStationByIndex(1), nullptr);
    // Renaming must not turn an empty slot into a station.
    EXPECT_TRUE(m_pLogic->getActivePresetStore()->getStationByIndex(1)->isEmpty());
    ASSERT_NE(m_pLogic->getActivePresetStore()->getStationByIndex(2), nullptr);
    EXPECT_EQ(m_pLogic->getActivePresetStore()->getStationByIndex(2)->m_strName, String(L""));
    ASSERT_NE(m_pLogic->getActiveFavoriteStore()->getStationByIndex(0), nullptr);
    EXPECT_EQ(m_pLogic->getActiveFavoriteStore()->getStationByIndex(0)->m_strName, String(L"Old Town Radio"));
}

TEST_F(AMFMLogicTest, DefaultPresetsGrowToTheLongestList)
{
    ASSERT_NO_FATAL_FAILURE(configure(std::string(TavrelTest::testBandPlan()) +
                                      "[AMFM_PRESET_LIST]\np1={band=1, frequency_1=88000, frequency_2=90000}\n"
                                      "p2={band=0, frequency_1=100, frequency_2=110, frequency_3=120, frequency_4=130, frequency_5=140}\n"
                                      "p3={band=1, frequency_1=99000}\n"));
    // The bank of three slots from before matters for the sizes. They fit a count that starts at 3
    // and grows with the longest list so far: the first list has two stations and gets one empty
    // slot, the second raises the count to 5, and the third is filled up to 5. The first bank is
    // not widened afterwards.
    presetBank({1, 2, 3});
    m_pLogic->resetDefaultPresetStore();
    ASSERT_EQ(m_pLogic->getPresetStoreCount(), 3u);
    EXPECT_EQ(frequencies(m_pLogic->getPresetStoreByIndex(0)), (std::vector<unsigned int>{88000, 90000, 0}));
    ASSERT_EQ(frequencies(m_pLogic->getPresetStoreByIndex(1)), (std::vector<unsigned int>{100, 110, 120, 130, 140}));
    EXPECT_EQ(frequencies(m_pLogic->getPresetStoreByIndex(2)), (std::vector<unsigned int>{99000, 0, 0, 0, 0}));
    EXPECT_EQ(m_pLogic->getPresetStoreByIndex(1)->getStationByIndex(0)->m_eBand, AMFM_BAND_AM);
}

TEST_F(AMFMLogicTest, DataRoundTripAndRepeatedSavesKeepOneElement)
{
    ASSERT_NO_FATAL_FAILURE(configure(std::string(TavrelTest::testBandPlan()) +
                                      "[AMFM_PRESET_LIST]\np1={band=1, frequency_1=88000}\n"));
    m_pLogic->setCurrentRegion(1);
    current(AMFM_BAND_FM, 94000);
    m_pLogic->getCurrentStation().m_strName = L"Classic 94";
    m_pLogic->initFavoriteStoreByCount(2);
    // The active favourite bank gets one station and the second bank stays empty, so the save has
    // to write an element for a bank without stations as well.
    m_pLogic->addCurrentStationToFavoriteStore(NULL, -1);
    presetBank({90900, 0});

    CSXMLElement root(L"Logic_AMFM");
    m_pLogic->saveLogicData(&root);
    // The station changes between the two saves, so the check of LastStation shows that the second
    // save replaced the content and did not just keep the first.
    current(AMFM_BAND_FM, 99000);
    m_pLogic->saveLogicData(&root); // the same element again: replaced, not added
    Array2<CSXMLElement*> children;
    ASSERT_EQ(root.getChildren(L"AMFM", children), 1u);
    // Taken out at once, because the array is used again for the favourite and preset sets below.
    CSXMLElement* amfm = children.getItem(0);
    EXPECT_EQ(amfm->getAttributeUInt(L"CurrentRegion"), 1u);
    ASSERT_NE(amfm->getSingleChild(L"LastStation"), nullptr);
    EXPECT_EQ(amfm->getSingleChild(L"LastStation")->getAttributeUInt(L"Frequency"), 99000u);
    EXPECT_EQ(amfm->getChildren(L"FavoriteStationSet", children), 2u);
    EXPECT_EQ(amfm->getChildren(L"PresetStationSet", children), 1u);

    CLogicBaseAMFM* first = m_pLogic;
    // This parser stays alive until the end of the test, so the saved element outlasts the logic
    // that wrote it.
    CSXMLParser parser;
    CSXMLElement* copy = parser.createRootNode(L"Logic_AMFM");
    // Saving comes before unInitialize, while the stations and banks are still there.
    first->saveLogicData(copy);
    first->unInitialize();
    first->removeEventListener(&m_events);
    delete first;
    // The new logic goes into the fixture's own pointer, so the helpers and the tear-down work
    // with it and not with the deleted one.
    m_pLogic = new CLogicBaseAMFM();
    ASSERT_TRUE(m_pLogic->initialize());
    m_pLogic->addEventListener(&m_events);
    ASSERT_NO_FATAL_FAILURE(configure(std::string(TavrelTest::testBandPlan()) +
                                      "[AMFM_PRESET_LIST]\np1={band=1, frequency_1=88000}\n"));
    // The default preset 88000 is configured before the load, so the bank 90900, 0 checked at the
    // end shows that stored presets win and that an empty slot keeps its place.
    m_pLogic->loadLogicData(copy);
    EXPECT_EQ(m_pLogic->getCurrentRegion(), 1u);
    EXPECT_EQ(m_pLogic->getCurrentStation().m_uiFrequency, 99000u);
    EXPECT_TRUE(m_pLogic->getCurrentStation().m_bStereo);
    ASSERT_EQ(m_pLogic->getFavoriteStoreCount(), 2u);
    ASSERT_EQ(frequencies(m_pLogic->getFavoriteStoreByIndex(0)), std::vector<unsigned int>{94000});
    EXPECT_EQ(m_pLogic->getFavoriteStoreByIndex(0)->getStationByIndex(0)->m_strName, String(L"Classic 94"));
    EXPECT_EQ(frequencies(m_pLogic->getActivePresetStore()), (std::vector<unsigned int>{90900, 0}));
}

// One expected slot as plain data. The names used are ASCII, so reading them as MBCS and writing
// them as UTF-8 gives the same text.
struct StoredSlot {
    int band;
    unsigned int frequency;
    bool stereo;
    const char* name;
};

// Both slotsOf overloads go through this, so a bank and its table compare as text and a mismatch
// can be read directly. The slot 1, 94000, true, "Classic" becomes "1/94000/st/Classic".
std::string describeSlot(int band, unsigned int frequency, bool stereo, const std::string& name)
{
    return std::to_string(band) + "/" + std::to_string(frequency) + "/" + (stereo ? "st" : "mono") + "/" + name;
}

// "band/frequency/stereo/name" of every slot of a bank.
std::vector<std::string> slotsOf(const CAMFMStationStore* store)
{
    std::vector<std::string> out;
    // A null bank gives an empty list instead of being followed.
    for (unsigned int i = 0; store != NULL && i < store->getStationSize(); ++i) {
        const CDataAMFMStation* s = store->getStationByIndex(i);
        out.push_back(describeSlot(static_cast<int>(s->m_eBand), s->m_uiFrequency, s->m_bStereo, s->m_strName.toUTF8()));
    }
    return out;
}

std::vector<std::string> slotsOf(const std::vector<StoredSlot>& slots)
{
    std::vector<std::string> out;
    for (const StoredSlot& s : slots) {
        out.push_back(describeSlot(s.band, s.frequency, s.stereo, s.name));
    }
    return out;
}

// Everything the logic stores comes back in a new logic: the region, each attribute of the last
// station, and every bank of both kinds in order with every slot, empty ones included. The new
// logic's configuration has default presets of its own; the stored ones win.
TEST_F(AMFMLogicTest, TheLogicDataRoundTripsEveryBankAndTheLastStation)
{
    const std::string config = std::string(TavrelTest::testBandPlan()) +
                               "[AMFM_PRESET_LIST]\np1={band=1, frequency_1=88000}\n";
    ASSERT_NO_FATAL_FAILURE(configure(config));
    m_pLogic->setCurrentRegion(3);
    // This refers into the current logic and must not be used after the TearDown below, which is
    // why the loaded station gets a reference of its own.
    CDataAMFMStation& last = m_pLogic->getCurrentStation();
    last.m_eBand = AMFM_BAND_AM;
    last.m_uiFrequency = 150;
    last.m_bStereo = false;
    // The quotes here and the & and < > in a preset name have to be escaped in the XML attributes
    // and come back unchanged.
    last.m_strName = L"Talk \"150\"";
    const std::vector<StoredSlot> favourites[] = {
        {{1, 94000, true, "Classic"}, {0, 0, false, ""}, {0, 120, false, "Talk"}},
        {{2, 1500, true, "Long wave"}},
    };
    // The middle bank has no slots. If it were left out when saving or loading, the third bank
    // would move to index 1 and the count would be 2.
    const std::vector<StoredSlot> presets[] = {
        {{1, 90900, false, ""}, {1, 107900, true, "Jazz & <Blues>"}},
        {},
        {{4, 500, true, "x"}},
    };
    auto fill = [](CAMFMStationStore* store, const std::vector<StoredSlot>& slots) {
        store->clearAllStation();
        for (const StoredSlot& slot : slots) {
            CDataAMFMStation* station = store->createStation();
            station->m_eBand = static_cast<EAMFMBandType>(slot.band);
            station->m_uiFrequency = slot.frequency;
            station->m_bStereo = slot.stereo;
            station->m_strName = String::convertFromMBCS(slot.name);
            // The power is not part of the slot text, so its value is not compared after the load.
            station->m_uiPower = 9;
        }
    };
    m_pLogic->initFavoriteStoreByCount(2);
    m_pLogic->initPresetStoreByCount(3);
    ASSERT_EQ(m_pLogic->getFavoriteStoreCount(), 2u);
    ASSERT_EQ(m_pLogic->getPresetStoreCount(), 3u);
    for (unsigned int i = 0; i < 2; ++i) {
        fill(m_pLogic->getFavoriteStoreByIndex(i), favourites[i]);
    }
    for (unsigned int i = 0; i < 3; ++i) {
        fill(m_pLogic->getPresetStoreByIndex(i), presets[i]);
    }

    // Declared outside the block because the text has to outlive the parser that produced it.
    String saved;
    {
        CSXMLParser parser;
        m_pLogic->saveLogicData(parser.createRootNode(L"Logic_AMFM"));
        ASSERT_TRUE(parser.saveToString(saved));
    }
    // From here on a new logic is under test; nothing but the saved text passes from the old one
    // to it.
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(configure(config));
    std::wstring text = saved.getBuffer();
    loadData(text.c_str());

    EXPECT_EQ(m_pLogic->getCurrentRegion(), 3u);
    const CDataAMFMStation& loaded = m_pLogic->getCurrentStation();
    EXPECT_EQ(loaded.m_eBand, AMFM_BAND_AM);
    EXPECT_EQ(loaded.m_uiFrequency, 150u);
    EXPECT_FALSE(loaded.m_bStereo);
    EXPECT_EQ(loaded.m_strName, String(L"Talk \"150\""));
    ASSERT_EQ(m_pLogic->getFavoriteStoreCount(), 2u);
    for (unsigned int i = 0; i < 2; ++i) {
        SCOPED_TRACE("favourite bank " + std::to_string(i));
        EXPECT_EQ(slotsOf(m_pLogic->getFavoriteStoreByIndex(i)), slotsOf(favourites[i]));
    }
    ASSERT_EQ(m_pLogic->getPresetStoreCount(), 3u);
    for (unsigned int i = 0; i < 3; ++i) {
        SCOPED_TRACE("preset bank " + std::to_string(i));
        EXPECT_EQ(slotsOf(m_pLogic->getPresetStoreByIndex(i)), slotsOf(presets[i]));
    }
    // The load makes the first bank of each kind the active one.
    EXPECT_EQ(m_pLogic->getActiveFavoriteStore(), m_pLogic->getFavoriteStoreByIndex(0));
    EXPECT_EQ(m_pLogic->getActivePresetStore(), m_pLogic->getPresetStoreByIndex(0));
}

TEST_F(AMFMLogicTest, DataWithoutPresetsGetsTheDefaults)
{
    // The defaults must step in both when the whole AMFM element is absent and when only the
    // preset sets are. In the second case the stored last station, 91000, is still taken over.
    struct Case {
        const char* name;
        const wchar_t* xml;
        unsigned int last;
        std::vector<unsigned int> presets;
    } cases[] = {
        {"no AMFM child", L"<Logic_AMFM/>", 0, {88000, 90000}},
        {"no preset set", L"<Logic_AMFM><AMFM CurrentRegion=\"1\"><LastStation BandType=\"1\" Frequency=\"91000\"/>"
                          L"<FavoriteStationSet/></AMFM></Logic_AMFM>",
         91000, {88000, 90000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The default list has to be configured before the data is loaded, since the load is what
        // falls back on it.
        ASSERT_NO_FATAL_FAILURE(configure(std::string(TavrelTest::testBandPlan()) +
                                          "[AMFM_PRESET_LIST]\np1={band=1, frequency_1=88000, frequency_2=90000}\n"));
        loadData(c.xml);
        EXPECT_EQ(m_pLogic->getCurrentStation().m_uiFrequency, c.last);
        EXPECT_EQ(frequencies(m_pLogic->getActivePresetStore()), c.presets);
    }
}

// Region 1 is current. 80000 is only in region 2's FM plan, band 2 has no record anywhere and
// band 5 is past the last band: the band plan refuses all three, and the data keeps them.
TEST_F(AMFMLogicTest, StoredStationsTheBandPlanRefusesSurviveLoadAndSave)
{
    // The extra record carries no section header, so it belongs to the section the test plan ends
    // with, and that has to be the band information.
    const std::string plan = std::string(TavrelTest::testBandPlan()) +
                             "band_3={band=1, region=2, min=76000, max=90000, step=100}\n";
    const wchar_t* stored =
        L"<Logic_AMFM><AMFM CurrentRegion=\"1\">"
        L"<LastStation BandType=\"1\" Frequency=\"80000\" IsStereo=\"true\" Name=\"Bay\"/>"
        L"<FavoriteStationSet><Station BandType=\"2\" Frequency=\"1500\" Name=\"Long\"/>"
        L"<Station BandType=\"1\" Frequency=\"80000\" Name=\"Bay\"/></FavoriteStationSet>"
        L"<PresetStationSet><Station BandType=\"1\" Frequency=\"80000\"/><Station BandType=\"2\" Frequency=\"1500\"/>"
        L"<Station BandType=\"5\" Frequency=\"99000\"/></PresetStationSet>"
        L"</AMFM></Logic_AMFM>";
    ASSERT_NO_FATAL_FAILURE(configure(plan));
    // Created after the first configure(), so it collects what is logged from the first load on,
    // including the reloads in the loop. It must exist before loadData, or a warning about a
    // refused station would be missed.
    TavrelTest::LogCapture log;
    loadData(stored);
    ASSERT_EQ(m_pLogic->getCurrentRegion(), 1u);
    // The first round checks the load from the fixed text, then saves and reloads into a new
    // logic; the second repeats the same checks on that result. A station dropped or changed by
    // either step fails in the second round.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "as loaded" : "saved and loaded again");
        EXPECT_EQ(m_pLogic->getCurrentStation().m_eBand, AMFM_BAND_FM);
        EXPECT_EQ(m_pLogic->getCurrentStation().m_uiFrequency, 80000u);
        EXPECT_EQ(m_pLogic->getCurrentStation().m_strName, String(L"Bay"));
        ASSERT_EQ(m_pLogic->getFavoriteStoreCount(), 1u);
        CAMFMStationStore* favourites = m_pLogic->getFavoriteStoreByIndex(0);
        EXPECT_EQ(frequencies(favourites), (std::vector<unsigned int>{1500, 80000}));
        ASSERT_NE(favourites->getStationByIndex(0), nullptr);
        EXPECT_EQ(favourites->getStationByIndex(0)->m_eBand, static_cast<EAMFMBandType>(2));
        EXPECT_EQ(favourites->getStationByIndex(0)->m_strName, String(L"Long"));
        ASSERT_EQ(m_pLogic->getPresetStoreCount(), 1u);
        CAMFMStationStore* presets = m_pLogic->getPresetStoreByIndex(0);
        EXPECT_EQ(frequencies(presets), (std::vector<unsigned int>{80000, 1500, 99000}));
        ASSERT_NE(presets->getStationByIndex(2), nullptr);
        EXPECT_EQ(presets->getStationByIndex(2)->m_eBand, static_cast<EAMFMBandType>(5));

        // Holds its own copy of the text, which has to last beyond the parser and the old logic.
        std::wstring text;
        {
            CSXMLParser parser;
            m_pLogic->saveLogicData(parser.createRootNode(L"Logic_AMFM"));
            String saved;
            ASSERT_TRUE(parser.saveToString(saved));
            text = saved.getBuffer();
        }
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(configure(plan));
        loadData(text.c_str());
    }
    // Keeping a station that the band plan refuses is expected behaviour, so it must not be logged
    // as a warning either.
    EXPECT_TRUE(log.warnings().empty());
}

} // namespace
