// The tuner's road end to end through the host and the simulation plug-in with tavrel-sim's own
// configuration: seeks stop on the simulated stations with their dictionary names, a scan visits
// each of them, the banks come back on the next start, and a damaged data file is reported and
// left as it is.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "features/tuner/amfm/CLogicBaseAMFM.h"
#include "features/tuner/dab/CLogicBaseDAB.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/io/CPath.h"
#include "tests/support/HostFixture.h"
#include "tests/support/LeakCheck.h"

namespace {

using namespace Tavrel;
using L = CLogicBaseAMFM;

class TunerRoadTest : public TavrelTest::HostFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(HostFixture::SetUp());
        // The host makes the configuration folder the application folder: the dictionary is
        // found beside logic.ini.
        useShippedConfig();
    }
    // The file in which the AM/FM logic keeps its banks between runs. The tests read it after a
    // shutdown or put their own content there before a start.
    std::string stateFile() const { return m_out + "/state/Logic_AMFM.xml"; }
    // Reads in binary mode, so two results can be compared byte for byte. A file that cannot be
    // opened gives "", which makes the search for "<AMFM" below fail instead of stopping the test
    // here.
    static std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(TunerRoadTest, SeeksAndScansStopOnTheNamedStationsAndTheBanksComeBack)
{
    TavrelTest::MemoryScope scope;
    {
        // The first host lives in its own block and is gone before the second one starts, so
        // whatever the second one knows has to come from the saved file.
        CHost host;
        ASSERT_TRUE(host.startUp(m_settings));
        L* logic = L::getInstance();
        ASSERT_NE(logic, nullptr);
        pump();
        EXPECT_TRUE(logic->isReady());
        ASSERT_EQ(logic->getPresetStoreCount(), 2u); // the default lists: no data yet
        logic->setCurrentRegion(1);
        // The name of a station depends on the region and the area: after these two calls the
        // default preset at index 1 carries the name from the dictionary.
        logic->updateCurrentArea(L"Coastal", L"Harbour City", L"Old Town");
        EXPECT_EQ(logic->getActivePresetStore()->getStationByIndex(1)->m_strName, String(L"Old Town Radio"));

        // Names of the stations the logic held when it raised "station changed".
        std::vector<std::string> names;
        TavrelTest::IdLog events;
        // The results are read below as a list parallel to events.ids. The space is written even
        // when the station has no name, so 91100 without a name gives "91100 ".
        events.probe = [logic]() {
            return std::to_string(logic->getCurrentStation().m_uiFrequency) + " " +
                   logic->getCurrentStation().m_strName.toUTF8();
        };
        logic->addEventListener(&events);
        logic->start();
        pump();
        EXPECT_EQ(logic->getCurrentStation().m_uiFrequency, 88000u);
        EXPECT_EQ(logic->getCurrentStation().m_strName, String(L"Harbour FM"));

        logic->seekUp();
        pump();
        EXPECT_EQ(logic->getState(), unsigned(L::STATE_SEEKING_UP)); // it sweeps
        // The pump alone leaves the seek under way, because the sweep runs on the manual clock.
        // From 88000 to 90900 there are 29 steps of 100 kHz, which fit well within these 10
        // seconds.
        queue()->advance(10000);
        EXPECT_EQ(logic->getState(), unsigned(L::STATE_PLAYING));
        EXPECT_EQ(logic->getCurrentStation().m_uiFrequency, 90900u);
        EXPECT_EQ(logic->getCurrentStation().m_strName, String(L"Old Town Radio"));
        EXPECT_EQ(events.ids.back(), unsigned(L::EVENT_SEEK_ENDED));

        // Two steps of 100 kHz from 90900 give 91100, where there is no station, so the name has
        // to become empty instead of staying "Old Town Radio".
        logic->tuneUp(2);
        pump();
        EXPECT_EQ(logic->getCurrentStation().m_uiFrequency, 91100u);
        EXPECT_EQ(logic->getCurrentStation().m_strName, String(L""));

        // Both lists are cleared together, or the indexes in the loop below would no longer pair
        // an id with its probe.
        events.ids.clear();
        events.probes.clear();
        logic->startAutoScan(2, AMFM_AUTO_SCAN_ALL);
        queue()->advance(600000);
        EXPECT_EQ(logic->getState(), unsigned(L::STATE_PLAYING));
        EXPECT_EQ(events.ids.back(), unsigned(L::EVENT_AUTO_SCAN_ENDED));
        for (size_t i = 0; i < events.ids.size(); ++i) {
            // Frequencies passed during the sweep have no name, so their probe ends in the space:
            // "88100 " is dropped and "88000 Harbour FM" is kept. The probe holds at least that
            // space, so back() has a character to read.
            if (events.ids[i] == L::EVENT_STATION_CHANGED && events.probes[i].back() != ' ') {
                names.push_back(events.probes[i]);
            }
        }
        // Ten named stations in rising order, one entry for each, although the scan both sweeps to
        // them and stays on them.
        EXPECT_EQ(names, (std::vector<std::string>{"88000 Harbour FM", "90900 Old Town Radio", "91800 Coastal News",
                                                   "94000 Classic 94", "94700 Riverside Live", "96600 Traffic Radio",
                                                   "97200 Jazz 97", "99200 Bay Sound", "105500 Lighthouse FM",
                                                   "107200 Harbour Hits"}));

        // The scan has left the tuner on 107200, and this puts it in slot 0. As the checks after
        // the restart show, NULL means the active store. The favourites need a store of their own
        // first, so one is made before the same station is added there.
        logic->addCurrentStationToPresetStore(NULL, 0);
        logic->initFavoriteStoreByCount(1);
        logic->addCurrentStationToFavoriteStore(NULL, -1);
        logic->removeEventListener(&events);
        host.shutDown();
    }
    // Read after the host has shut down and been destroyed, so the file holds the final state of
    // the first run.
    std::string saved = readFile(stateFile());
    EXPECT_NE(saved.find("<AMFM"), std::string::npos);

    CHost host;
    ASSERT_TRUE(host.startUp(m_settings));
    // Nothing is pumped before the checks that follow, so they show what the start itself loaded.
    L* logic = L::getInstance();
    EXPECT_EQ(logic->getCurrentRegion(), 1u);
    EXPECT_EQ(logic->getCurrentStation().m_uiFrequency, 107200u);
    ASSERT_EQ(logic->getPresetStoreCount(), 2u);
    EXPECT_EQ(logic->getActivePresetStore()->getStationByIndex(0)->m_uiFrequency, 107200u);
    EXPECT_EQ(logic->getActivePresetStore()->getStationByIndex(0)->m_strName, String(L"Harbour Hits"));
    // Slot 1 was not touched and keeps its default, so adding to slot 0 replaced one station and
    // did not shift the others.
    EXPECT_EQ(logic->getActivePresetStore()->getStationByIndex(1)->m_uiFrequency, 90900u);
    ASSERT_EQ(logic->getFavoriteStoreCount(), 1u);
    EXPECT_EQ(logic->getActiveFavoriteStore()->getStationSize(), 1u);
    host.shutDown();
    std::string again = readFile(stateFile());
    EXPECT_EQ(again, saved); // loaded and saved unchanged: one AMFM element, not two
}

// The simulated DAB answers nothing: the logic's calls reach it and the logic changes only with
// the signals a real radio would send, injected here on the host's proxy.
TEST_F(TunerRoadTest, DABCallsGoOutNothingComesBackAndTheLogicFollowsInjectedSignals)
{
    TavrelTest::MemoryScope scope;
    CHost host;
    ASSERT_TRUE(host.startUp(m_settings));
    CLogicBaseDAB* dab = CLogicBaseDAB::getInstance();
    ASSERT_NE(dab, nullptr);
    pump();
    EXPECT_TRUE(dab->isReady());
    TavrelTest::IdLog events;
    dab->addEventListener(&events);
    dab->start();
    CAbstSvcBaseDAB::getService()->getDABStationList(0);
    CAbstSvcBaseDAB::getService()->playDABStation(3, 0);
    // The one call here that changes the logic before any answer: it sets the seek status itself
    // and raises the event for it. The list and play requests around it leave no trace without a
    // signal.
    dab->seekUp();
    queue()->advance(60000);
    EXPECT_EQ(events.ids, std::vector<unsigned int>{CLogicBaseDAB::EVENT_SEEK_STATUS_CHANGED}); // its own
    EXPECT_EQ(dab->getPlayStatus(), unsigned(CLogicBaseDAB::PLAY_STOPPED));
    EXPECT_EQ(dab->getStationCount(), 0u);
    EXPECT_EQ(dab->getSeekStatus(), unsigned(CLogicBaseDAB::SEEK_UP)); // no seek end comes

    CAbstSvcBaseDAB* proxy = CAbstSvcBaseDAB::getInstance();
    CData_Sig_stationListUpdate* list = new CData_Sig_stationListUpdate();
    list->m_aryStation.addItem(new CData_DABStation(L"City Pop", 181936));
    list->m_aryStation.addItem(new CData_DABStation(L"Jazz Lounge", 202928));
    // The signals are queued in this order and the expected events further down follow it. The
    // station made current, 202928, is already in the list sent first.
    proxy->dispatchSignal(1001, list);
    proxy->dispatchSignal(1003, new CData_Sig_playStatusChanged(CLogicBaseDAB::PLAY_PLAYING));
    proxy->dispatchSignal(1000, new CData_Sig_currentStationUpdate(CData_DABStation(L"Jazz Lounge", 202928)));
    // 1004 carries no record. The logic takes it as the end of the seek and goes from SEEK_UP back
    // to SEEK_NONE.
    proxy->dispatchSignal(1004, NULL);
    pump();
    // The log was not cleared, so the first entry is still the one from seekUp(); the other four
    // belong to the injected signals.
    EXPECT_EQ(events.ids, (std::vector<unsigned int>{CLogicBaseDAB::EVENT_SEEK_STATUS_CHANGED,
                                                     CLogicBaseDAB::EVENT_STATION_LIST_UPDATED,
                                                     CLogicBaseDAB::EVENT_PLAY_STATUS_CHANGED,
                                                     CLogicBaseDAB::EVENT_CURRENT_STATION_CHANGED,
                                                     CLogicBaseDAB::EVENT_SEEK_STATUS_CHANGED}));
    ASSERT_EQ(dab->getStationCount(), 2u);
    // City Pop was added first and has index 0, so the station on 202928 is found at index 1.
    EXPECT_EQ(dab->getStationIndex(dab->getStationByFrequency(202928)), 1);
    EXPECT_EQ(dab->getPlayStatus(), unsigned(CLogicBaseDAB::PLAY_PLAYING));
    EXPECT_EQ(dab->getCurrentStation()->getDABStationInfo()->m_strName, String(L"Jazz Lounge"));
    EXPECT_EQ(dab->getSeekStatus(), unsigned(CLogicBaseDAB::SEEK_NONE));
    dab->removeEventListener(&events);
    host.shutDown();
}

TEST_F(TunerRoadTest, ADamagedStationFileIsReportedAndLeftAsItIs)
{
    TavrelTest::MemoryScope scope;
    // No host has run yet in this test, so the state folder is made by hand; an output stream does
    // not create missing folders.
    ASSERT_EQ(system(("mkdir -p '" + m_out + "/state'").c_str()), 0);
    // Cut off in the middle of an attribute, with elements left open, so it is not well-formed
    // XML.
    const std::string damaged = "<Logic_AMFM><AMFM CurrentRegion=\"1\"><PresetStationSet><Station Frequency=";
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the host reads it.
    std::ofstream(stateFile(), std::ios::binary) << damaged;
    // The file is read while the host starts, so the capture has to be running before that to
    // catch the report.
    CLog::startCapture();
    CHost host;
    ASSERT_TRUE(host.startUp(m_settings));
    L* logic = L::getInstance();
    EXPECT_EQ(logic->getPresetStoreCount(), 2u); // the defaults
    EXPECT_EQ(logic->getActivePresetStore()->getStationByIndex(0)->m_uiFrequency, 88000u);
    pump();
    host.shutDown();
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    bool reported = false;
    for (const CLog::tagEntry& line : lines) {
        // Once true it stays true, so one matching line among all the captured ones is enough.
        reported = reported || (line.text.find(L"Logic_AMFM.xml does not parse") != std::wstring::npos);
    }
    EXPECT_TRUE(reported);
    // Compared after the shutdown, the point at which an ordinary run saves its banks: the damaged
    // bytes must not have been replaced by the defaults the logic was working with.
    EXPECT_EQ(readFile(stateFile()), damaged);
}

} // namespace
