// The simulated AM/FM tuner and DAB radio behind their proxies, through the dlopen'd plug-in on
// the manual clock: the current station, seeks that sweep to the next station and end there,
// scans that dwell on every station and end with their signal, the preset search, and the DAB
// radio that only logs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/tuner/amfm/CAbstSvcBaseAMFM.h"
#include "features/tuner/dab/CAbstSvcBaseDAB.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Math.h"
#include "platform/framework/service/IEventListener.h"
#include "tests/support/MimseyFixture.h"

namespace {

using namespace Tavrel;

// One signal: id, time, and the station it carries ("" for none), e.g. "FM 88000 stereo".
struct Heard {
    unsigned int id;
    // Clock time at delivery. The tests move that clock with queue()->advance(), which is what
    // makes exact comparisons such as 2900 possible.
    unsigned long long atMs;
    std::string station;
};

struct Recorder : IEventListener {
    // The type of the record decides the text, not the id. A dynamic_cast of a null pointer gives
    // null, so a signal without a record passes through all the branches and is kept with an empty
    // text.
    void onDispatchEvent(Object*, unsigned int id, Object* data) override
    {
        std::string text;
        if (CData_Sig_currentStation* s = dynamic_cast<CData_Sig_currentStation*>(data)) {
            text = describe(s->m_objStation);
        } else if (CData_Sig_syncPresetEnd* sync = dynamic_cast<CData_Sig_syncPresetEnd*>(data)) {
            // The result comes first and then the frequencies in the order delivered, such as
            // "result 0 88000 90900", so the preset test can check the order as well as the set.
            text = "result " + std::to_string(sync->m_uiResult);
            for (unsigned int i = 0; i < sync->m_aryStation.getCount(); ++i) {
                text += " " + std::to_string(sync->m_aryStation[i]->m_uiFrequency);
            }
        } else if (CData_Sig_currentStationUpdate* dab = dynamic_cast<CData_Sig_currentStationUpdate*>(data)) {
            text = dab->m_objStation.m_strName.toUTF8() + " " + std::to_string(dab->m_objStation.m_uiFrequency);
        } else if (CData_Sig_stationListUpdate* list = dynamic_cast<CData_Sig_stationListUpdate*>(data)) {
            text = std::to_string(list->m_aryStation.getCount()) + " stations";
        } else if (CData_Sig_playStatusChanged* play = dynamic_cast<CData_Sig_playStatusChanged*>(data)) {
            text = "status " + std::to_string(play->m_uiPlayStatus);
        }
        heard.push_back({id, CTime::getClockMs(), text});
    }
    // Any band other than FM is written as "AM ". The " stereo" at the end is what landings()
    // looks for.
    static std::string describe(const CData_Station& s)
    {
        return std::string(s.m_eBand == AMFM_BAND_FM ? "FM " : "AM ") + std::to_string(s.m_uiFrequency) +
               (s.m_bStereo ? " stereo" : "");
    }
    // Gives "1000 FM 88000 stereo" for a signal with a station and plain "1002" for one without a
    // record. The times are left out.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        for (const Heard& h : heard) {
            out.push_back(std::to_string(h.id) + (h.station.empty() ? "" : " " + h.station));
        }
        return out;
    }
    // Hands over the record and leaves an empty one behind, so it serves both to read the signals
    // and to forget them before the next step.
    std::vector<Heard> take()
    {
        std::vector<Heard> out;
        out.swap(heard);
        return out;
    }
    std::vector<Heard> heard;
};

class SimTunerTest : public TavrelTest::MimseyFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MimseyFixture::SetUp());
        m_pAMFM = new CAbstSvcBaseAMFM();
        m_pDAB = new CAbstSvcBaseDAB();
        // The recorders are attached before the adaptor starts, so signals sent from the start on
        // are heard as well.
        m_pAMFM->addEventListener(&m_amfm);
        m_pDAB->addEventListener(&m_dab);
        ASSERT_NO_FATAL_FAILURE(startAdaptor());
        ASSERT_NE(m_pAMFM->getImpService(), nullptr);
        ASSERT_NE(m_pDAB->getImpService(), nullptr);
    }
    void TearDown() override
    {
        // The adaptor goes first, then the proxies, then the base fixture. The recorders are
        // members and outlive the proxies they were attached to.
        deleteAdaptor();
        delete m_pAMFM;
        delete m_pDAB;
        MimseyFixture::TearDown();
    }
    // The sweep's frequencies from..to (both included), one band step apart, as signal lines.
    static std::vector<std::string> sweep(const char* band, unsigned int from, unsigned int to, unsigned int step)
    {
        std::vector<std::string> out;
        // The order of the two ends gives the direction, and both are included when the step
        // divides the distance. 88000 to 90900 by 100 gives 30 lines going up; 107200 to 105500
        // gives 18 going down.
        for (unsigned int f = from; from <= to ? f <= to : f >= to; f = from <= to ? f + step : f - step) {
            out.push_back(std::string("1000 ") + band + " " + std::to_string(f));
        }
        return out;
    }
    // The stations the service reports with their stereo flag or name, in order.
    std::vector<std::string> landings() const
    {
        std::vector<std::string> out;
        for (const Heard& h : m_amfm.heard) {
            // Keeps stereo stations. A mono station is reported with the same text as a frequency
            // passed in a sweep, so it cannot be told apart here and is left out.
            if (h.id == 1000 && h.station.find("stereo") != std::string::npos) {
                out.push_back(h.station);
            }
        }
        return out;
    }

    CAbstSvcBaseAMFM* m_pAMFM = nullptr;
    CAbstSvcBaseDAB* m_pDAB = nullptr;
    Recorder m_amfm;
    Recorder m_dab;
};

TEST_F(SimTunerTest, StartReportsTheFirstFMStation)
{
    m_pAMFM->imp_start(0);
    // This call and the three after it send no signal: the single line expected below comes from
    // imp_start.
    m_pAMFM->imp_stop(0);
    m_pAMFM->imp_pause(0);
    m_pAMFM->imp_resume(0);
    m_pAMFM->imp_stopSyncPreset(0);
    pump();
    EXPECT_EQ(m_amfm.lines(), std::vector<std::string>{"1000 FM 88000 stereo"});
}

TEST_F(SimTunerTest, SeekUpSweepsInBandStepsAndEndsOnTheNextStation)
{
    m_pAMFM->imp_seekUp(0);
    // The sweep begins with the frequency the tuner is already on, and that one is reported before
    // any time passes.
    pump();
    EXPECT_EQ(m_amfm.lines(), std::vector<std::string>{"1000 FM 88000"});
    // 90900 - 88000 is 29 steps of 100 kHz, one for every 100 ms. The frequency 90900 is therefore
    // reached after 2900 ms, and the last 100 ms bring the station itself and the end signal.
    queue()->advance(29 * 100);
    queue()->advance(100);
    std::vector<std::string> expected = sweep("FM", 88000, 90900, 100);
    expected.push_back("1000 FM 90900 stereo");
    expected.push_back("1002");
    EXPECT_EQ(m_amfm.lines(), expected);
    // Index 0 is 88000 at time 0, so index 29 is 90900 at 29 * 100 ms.
    EXPECT_EQ(m_amfm.heard[29].atMs, 2900u);
    EXPECT_EQ(m_amfm.heard.back().atMs, 3000u);
    m_amfm.take();
    // More time after the end must bring nothing, which shows that the sweep does not go on once
    // it has landed.
    queue()->advance(1000);
    EXPECT_TRUE(m_amfm.heard.empty());
}

TEST_F(SimTunerTest, SeekDownSweepsDownAndSeeksWrapAtOnce)
{
    m_pAMFM->imp_seekDown(0); // from the first station: wraps to the last one at once
    pump();
    EXPECT_EQ(m_amfm.lines(), (std::vector<std::string>{"1000 FM 107200 stereo", "1002"}));
    m_amfm.take();
    m_pAMFM->imp_seekDown(0);
    queue()->advance(20000);
    std::vector<std::string> expected = sweep("FM", 107200, 105500, 100);
    // 105500 is a mono station, so its landing line reads like the last line of the sweep and the
    // frequency appears twice in a row.
    expected.push_back("1000 FM 105500");
    expected.push_back("1002");
    EXPECT_EQ(m_amfm.lines(), expected);
    m_amfm.take();
    // Goes back up to 107200, the last station, so that the next seek up has nowhere to go but
    // round to the first. The signals of this step are dropped.
    m_pAMFM->imp_seekUp(0);
    queue()->advance(30000);
    m_amfm.take();
    m_pAMFM->imp_seekUp(0); // from the last station: wraps to the first at once
    pump();
    EXPECT_EQ(m_amfm.lines(), (std::vector<std::string>{"1000 FM 88000 stereo", "1002"}));
}

TEST_F(SimTunerTest, StopSeekEndsTheSweep)
{
    m_pAMFM->imp_seekUp(0);
    // One second is in the middle of the sweep, which needs three to reach 90900.
    queue()->advance(1000);
    m_pAMFM->imp_stopSeek(0);
    m_pAMFM->imp_playStation(AMFM_BAND_FM, 88000, 0);
    pump();
    // Drops what came up to the stop and from playing 88000, so the check below sees later signals
    // alone. The 5 seconds after it are longer than the rest of the sweep would have taken.
    m_amfm.take();
    queue()->advance(5000);
    EXPECT_TRUE(m_amfm.heard.empty());
}

TEST_F(SimTunerTest, SwitchBandAndPlayStation)
{
    // Three seeks move the tuner from 88000 by way of 90900 and 91800 to 94000, so the band is
    // switched from a position other than the one it started on.
    for (int i = 0; i < 3; ++i) {
        m_pAMFM->imp_seekUp(0);
        queue()->advance(30000);
    }
    m_amfm.take();
    m_pAMFM->imp_switchBand(AMFM_BAND_FM, 0); // the band it is on: nothing
    m_pAMFM->imp_switchBand(AMFM_BAND_AM, 0);
    m_pAMFM->imp_playStation(AMFM_BAND_AM, 700, 0); // no station: the index stays
    // Reports 747 again, not 700: start goes by the station index, which playing a frequency
    // without a station did not move.
    m_pAMFM->imp_start(0);
    pump();
    EXPECT_EQ(m_amfm.lines(), (std::vector<std::string>{"1000 AM 747 stereo", "1000 AM 700", "1000 AM 747 stereo"}));
    m_amfm.take();
    m_pAMFM->imp_switchBand(static_cast<EAMFMBandType>(3), 0); // no stations on that band
    // With no stations on the band, the switch, the seek and the preset search all stay silent;
    // not even the 1003 of the search comes.
    m_pAMFM->imp_seekUp(0);
    m_pAMFM->imp_startSyncPreset(0, 0);
    queue()->advance(5000);
    EXPECT_TRUE(m_amfm.heard.empty());
}

TEST_F(SimTunerTest, AutoScanDwellsOnEveryStationAndSaysWhenItEnds)
{
    // Four seeks leave the tuner on 94700. The scan of all stations must still begin at 88000, as
    // the first landing shows.
    for (int i = 0; i < 4; ++i) {
        m_pAMFM->imp_seekUp(0);
        queue()->advance(30000);
    }
    m_amfm.take();
    m_pAMFM->imp_startAutoScan(5, AMFM_AUTO_SCAN_ALL, 0);
    // Far more than is needed: 192 steps of 100 ms and ten stops of 5 seconds come to roughly 70
    // seconds.
    queue()->advance(600000);
    // Six of the ten stations, the stereo ones; the mono ones are passed over by landings().
    EXPECT_EQ(landings(), (std::vector<std::string>{"FM 88000 stereo", "FM 90900 stereo", "FM 91800 stereo",
                                                    "FM 94000 stereo", "FM 97200 stereo", "FM 107200 stereo"}));
    std::vector<Heard> heard = m_amfm.take();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back().id, 1001u);
    unsigned int ends = 0;
    unsigned long long landedAt = 0;
    for (const Heard& h : heard) {
        // Adds 1 for either end signal, the scan's 1001 or the seek's 1002, so a stray seek end
        // would raise the total above one.
        ends += h.id == 1001 || h.id == 1002;
        if (h.id == 1000 && h.station == "FM 99200") { // the last frequency of the sweep to 99200
            landedAt = h.atMs;
        }
    }
    EXPECT_EQ(ends, 1u);           // no seek end during a scan, one scan end
    EXPECT_GT(landedAt, 0u);
    EXPECT_GE(heard.back().atMs, landedAt + 5000); // it dwelt on the last station
    m_pAMFM->imp_seekUp(0); // the tuner plays again: a seek from the last station wraps
    pump();
    EXPECT_EQ(m_amfm.lines(), (std::vector<std::string>{"1000 FM 88000 stereo", "1002"}));
}

TEST_F(SimTunerTest, AutoScanFromTheCurrentStationGoesRoundOnceAndStopAutoScanEndsIt)
{
    m_pAMFM->imp_startAutoScan(1, AMFM_AUTO_SCAN_FROM_CURRENT, 0);
    queue()->advance(600000);
    std::vector<Heard> heard = m_amfm.take();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back().id, 1001u);
    // The last entry is the end signal 1001, so the one before it is the last station reported.
    EXPECT_EQ(heard[heard.size() - 2].station, "FM 88000 stereo"); // back where it started

    m_pAMFM->imp_startAutoScan(1, AMFM_AUTO_SCAN_ALL, 0);
    // Half a second into a dwell given as 1, so the scan is stopped while it still has stations to
    // visit.
    queue()->advance(500);
    m_pAMFM->imp_stopAutoScan(0);
    pump();
    m_amfm.take();
    // A minute would be enough for several more stations. Silence shows that the stop ended the
    // scan and that no late 1001 follows.
    queue()->advance(60000);
    EXPECT_TRUE(m_amfm.heard.empty());
}

TEST_F(SimTunerTest, PresetSearchAnswersTheStationsInOrderOrReversedAndMayFail)
{
    // Draws of Math::random(1, 10): 1-2 in order, 3-10 reversed, 6-10 failed.
    struct Case {
        int low, high;
        const char* answer;
    } cases[] = {
        {1, 2, "result 0 88000 90900 91800 94000 94700 96600 97200 99200 105500 107200"},
        {3, 5, "result 0 107200 105500 99200 97200 96600 94700 94000 91800 90900 88000"},
        {6, 10, "result 1 107200 105500 99200 97200 96600 94700 94000 91800 90900 88000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low);
        unsigned int seed = 1;
        // Tries seeds from 1 upwards until the first draw falls in the range of the case, so the
        // test does not depend on which numbers a certain seed gives.
        for (;; ++seed) {
            Math::seed(seed);
            int draw = Math::random(1, 10);
            if (draw >= c.low && draw <= c.high) {
                break;
            }
        }
        // The search above has used up the draw, so the same seed is set again and the service
        // gets that number as its first. Nothing may draw between this line and the search.
        Math::seed(seed);
        m_pAMFM->imp_startSyncPreset(3, 0);
        pump();
        // A failed search, result 1, still carries the full list, reversed as for the draws 3 to
        // 5.
        EXPECT_EQ(m_amfm.lines(), std::vector<std::string>{std::string("1003 ") + c.answer});
        m_amfm.take();
    }
}

TEST_F(SimTunerTest, DABOnlyLogsItsCallsAndAnswersNothing)
{
    ISvcBaseDAB* dab = m_pDAB->getImpService();
    CLog::startCapture();
    // Called directly, the service returns 0 whatever number is passed, while the same calls
    // through the proxy further down return something other than 0.
    EXPECT_EQ(dab->start(11), 0u);
    EXPECT_EQ(dab->getDABStationList(12), 0u);
    EXPECT_EQ(dab->playDABStation(2, 13), 0u);
    EXPECT_EQ(dab->getDABStationEPG(2, 14), 0u);
    EXPECT_EQ(dab->seekUp(15), 0u);
    EXPECT_EQ(dab->seekDown(16), 0u);
    EXPECT_EQ(dab->pause(17), 0u);
    EXPECT_EQ(dab->resume(18), 0u);
    EXPECT_EQ(dab->stop(19), 0u);
    // Through the proxy and the queue as well: the calls go out, nothing comes back.
    EXPECT_NE(m_pDAB->imp_start(0), 0u);
    EXPECT_NE(m_pDAB->imp_getDABStationList(0), 0u);
    EXPECT_NE(m_pDAB->imp_playDABStation(3, 0), 0u);
    EXPECT_NE(m_pDAB->imp_seekUp(0), 0u);
    pump();
    queue()->advance(60000);
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    std::vector<std::string> logged;
    for (const CLog::tagEntry& line : lines) {
        // Other parts may log during the capture as well, so the lines are picked by tag, and
        // those picked must be at debug level.
        if (line.tag == L"HMIApp") {
            logged.push_back(String(line.text).toUTF8());
            EXPECT_EQ(line.level, CLog::LEVEL_DEBUG);
        }
    }
    // Thirteen calls went out but five lines come under this tag: start, pause, resume and stop
    // from the direct calls, then the start that went through the proxy. The list, play, EPG and
    // seek calls leave none under it.
    EXPECT_EQ(logged, (std::vector<std::string>{"CImpSvcTuner::start", "CImpSvcTuner::pause", "CImpSvcTuner::resume",
                                                "CImpSvcTuner::stop", "CImpSvcTuner::start"}));
    // Checked after a minute on the clock, so a delayed answer would have been heard too, on
    // either proxy.
    EXPECT_TRUE(m_dab.heard.empty());
    EXPECT_TRUE(m_amfm.heard.empty());
}

} // namespace
