// The simulated AM/FM tuner.
#include "simulation/tuner/CImpSvcAMFM.h"

#include "features/tuner/amfm/CAbstSvcBaseAMFM.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Math.h"

namespace Tavrel {

// Plays a tuner by moving a preset index round a table of ten stations per band. A seek sets the
// index to its destination at once, then the seek timer sweeps the frequency there step by step
// until seekLanded announces the station. An auto scan is a chain of such seeks, with the scan
// timer as the pause between them. m_uiTunerState tells both timers whose sweep is running, so it
// has to be set before a seek starts. Requests return 0; what they bring about is reported through
// signals 1000 to 1003.
TAVREL_IMPSVC_DEFINE(AMFM)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(AMFM)

namespace {

const wchar_t* const TAG = L"HMIApp";

// The text goes in as an argument to a fixed format, so a percent sign in it is printed and not
// read as a directive.
void trace(const wchar_t* text)
{
    CLog::debug2(TAG, L"%ls", text);
}

} // namespace

// Frequencies in kHz.
const CImpSvcAMFM::tagRegionInfo CImpSvcAMFM::s_aryRegion[5] = {
    {1, L"China", {87000, 108000, 100, AMFM_BAND_FM}, {531, 1629, 9, AMFM_BAND_AM}},
    {2, L"Russia", {87500, 108000, 100, AMFM_BAND_FM}, {522, 1629, 9, AMFM_BAND_AM}},
    {3, L"South America", {87700, 107900, 200, AMFM_BAND_FM}, {530, 1710, 10, AMFM_BAND_AM}},
    {4, L"South Africa", {87500, 108000, 100, AMFM_BAND_FM}, {531, 1602, 9, AMFM_BAND_AM}},
    {5, L"Australian", {87500, 108000, 100, AMFM_BAND_FM}, {522, 1710, 9, AMFM_BAND_AM}},
};

// Neighbouring stations lie a whole number of region-1 band steps apart, so a sweep lands on them.
const CImpSvcAMFM::tagStationInfo CImpSvcAMFM::s_aryAMInfo_1[STATION_COUNT] = {
    {540, true, L""},  {648, false, L""}, {675, false, L""}, {747, true, L""},  {855, false, L""},
    {900, true, L""},  {909, true, L""},  {1305, true, L""}, {1485, false, L""}, {1494, true, L""},
};
// From 88000 to 90900 is 2900, or 29 steps of 100. Both tables must also stay in rising order,
// because seek takes a lower frequency on the way up as the sign that it has wrapped.
const CImpSvcAMFM::tagStationInfo CImpSvcAMFM::s_aryFMInfo_1[STATION_COUNT] = {
    {88000, true, L""},  {90900, true, L""},  {91800, true, L""},   {94000, true, L""},   {94700, false, L""},
    {96600, false, L""}, {97200, true, L""},  {99200, false, L""},  {105500, false, L""}, {107200, true, L""},
};

namespace {

// A station list of ten from a table; NULL when memory runs out.
CImpSvcAMFM::tagStationList* buildList(EAMFMBandType band, const CImpSvcAMFM::tagStationInfo* table)
{
    CImpSvcAMFM::tagStationList* list = new CImpSvcAMFM::tagStationList();
    // A list is complete or it is NULL: a failed allocation skips the loop, and a failed station
    // drops the whole list, since later code indexes all STATION_COUNT places.
    for (unsigned int i = 0; list != NULL && i < CImpSvcAMFM::STATION_COUNT; ++i) {
        CDataAMFMStation* station = new CDataAMFMStation();
        if (station == NULL || !list->addItem(station)) {
            delete station;
            delete list;
            return NULL;
        }
        // The list already holds this pointer, so filling the station after adding it reaches the
        // stored object.
        station->m_eBand = band;
        station->m_uiFrequency = table[i].uiFrequency;
        station->m_bStereo = table[i].bStereo;
        station->m_strName = table[i].pName;
    }
    return list;
}

} // namespace

CImpSvcAMFM::CImpSvcAMFM()
    : m_bAvailable(false), m_uiTunerState(STATE_PLAYING), m_uiCurrentRegion(1), m_eCurrentBand(AMFM_BAND_FM),
      m_uiCurrentPresetIndex(0), m_mapStation(), m_uiScanEndIndex(0), m_uiSeekFrequency(0), m_objScanTimer(),
      m_objSeekTimer()
{
    m_objScanTimer.setListener(this);
    m_objSeekTimer.setListener(this);
    tagBandMap* bands = new tagBandMap();
    // The key 1 has to match the initial m_uiCurrentRegion. If this fails the map stays empty,
    // currentList returns NULL, and requests that need a station do nothing.
    if (bands == NULL || !m_mapStation.addItem(1, bands)) {
        delete bands;
        CLog::error2(TAG, L"CImpSvcTuner::CImpSvcAMFM: out of memory, no stations");
        return;
    }
    tagStationList* am = buildList(AMFM_BAND_AM, s_aryAMInfo_1);
    // A band that can't be built is left out and the other still works; currentList returns NULL
    // while the missing one is selected.
    if (am == NULL || !bands->addItem(AMFM_BAND_AM, am)) {
        delete am;
    }
    tagStationList* fm = buildList(AMFM_BAND_FM, s_aryFMInfo_1);
    if (fm == NULL || !bands->addItem(AMFM_BAND_FM, fm)) {
        delete fm;
    }
}

// The timers stop before the stations they read go.
CImpSvcAMFM::~CImpSvcAMFM()
{
    // The listener goes first, so that stopping the timer can't call back into an object being
    // destroyed.
    m_objScanTimer.setListener(NULL);
    m_objScanTimer.stop();
    m_objSeekTimer.setListener(NULL);
    m_objSeekTimer.stop();
    m_mapStation.clear();
}

// Returns a pointer into the static table, which the caller must not free, or NULL for an unknown
// region or band. Region 1 with AM gives the limits with step 9.
const CImpSvcAMFM::tagBandLimits* CImpSvcAMFM::getBandInfo(unsigned int region, EAMFMBandType band)
{
    for (const tagRegionInfo& row : s_aryRegion) {
        if (row.uiRegion != region) {
            continue;
        }
        if (row.objFM.eBand == band) {
            return &row.objFM;
        }
        if (row.objAM.eBand == band) {
            return &row.objAM;
        }
    }
    return NULL;
}

CImpSvcAMFM::tagStationList* CImpSvcAMFM::currentList()
{
    tagBandMap* bands = m_mapStation.getValueByKey(m_uiCurrentRegion);
    tagStationList* list = bands != NULL ? bands->getValueByKey(m_eCurrentBand) : NULL;
    // A list of any other length counts as missing. Callers rely on this and index from 0 to
    // STATION_COUNT - 1 without further checks.
    return list != NULL && list->getCount() == STATION_COUNT ? list : NULL;
}

// Records go to the framework, which frees them after dispatch.
void CImpSvcAMFM::sendSignal(unsigned int id, Object* record)
{
    CAbstSvcBaseAMFM* proxy = CAbstSvcBaseAMFM::getInstance();
    // Only the proxy is tested: a null record is valid and is dispatched, as 1001 and 1002 carry
    // no data.
    if (proxy == NULL) {
        delete record;
        return;
    }
    proxy->dispatchSignal(id, record);
}

// NULL asks for the station at the current preset index; a record passed in is sent as it is and
// is no longer the caller's.
void CImpSvcAMFM::updateCurrentStation(CData_Sig_currentStation* record)
{
    if (record == NULL) {
        tagStationList* list = currentList();
        if (list == NULL) {
            return;
        }
        CDataAMFMStation* station = list->getItem(m_uiCurrentPresetIndex);
        record = new CData_Sig_currentStation(
            CData_Station(m_eCurrentBand, station->m_uiFrequency, station->m_bStereo, station->m_strName));
        if (record == NULL) {
            CLog::error2(TAG, L"CImpSvcTuner::updateCurrentStation: out of memory");
            return;
        }
    }
    sendSignal(1000, record);
}

// A frequency passed on the way: not stereo, no name.
void CImpSvcAMFM::sendFrequency(unsigned int frequency)
{
    CData_Sig_currentStation* record =
        new CData_Sig_currentStation(CData_Station(m_eCurrentBand, frequency, false, String()));
    // The test is more than a memory check: NULL would make updateCurrentStation announce the
    // current preset, which during a sweep is already the destination.
    if (record != NULL) {
        updateCurrentStation(record);
    }
}

unsigned int CImpSvcAMFM::start(unsigned int)
{
    trace(L"CImpSvcTuner::start");
    updateCurrentStation(NULL);
    return 0;
}

unsigned int CImpSvcAMFM::stop(unsigned int)
{
    trace(L"CImpSvcTuner::stop");
    return 0;
}

unsigned int CImpSvcAMFM::pause(unsigned int)
{
    trace(L"CImpSvcTuner::pause");
    return 0;
}

unsigned int CImpSvcAMFM::resume(unsigned int)
{
    trace(L"CImpSvcTuner::resume");
    return 0;
}

unsigned int CImpSvcAMFM::switchBand(EAMFMBandType band, unsigned int)
{
    trace(L"CImpSvcTuner::switchBand");
    // Choosing the band already on sends nothing. The preset index is kept across the change, so
    // index 3 goes from 94000 on FM to 747 on AM.
    if (band != m_eCurrentBand) {
        m_eCurrentBand = band;
        updateCurrentStation(NULL);
    }
    return 0;
}

// The frequency is echoed without a look at the table, and band and preset index stay as they
// were. A later seek therefore starts from the preset, not from this frequency.
unsigned int CImpSvcAMFM::playStation(EAMFMBandType band, unsigned int frequency, unsigned int)
{
    trace(L"CImpSvcTuner::playStation ");
    CData_Sig_currentStation* record = new CData_Sig_currentStation(CData_Station(band, frequency, false, String()));
    if (record != NULL) {
        updateCurrentStation(record);
    }
    return 0;
}

unsigned int CImpSvcAMFM::startAutoScan(unsigned int seconds, EAMFMStationAutoScanType type, unsigned int)
{
    trace(L"CImpSvcTuner::startAutoScan");
    m_uiTunerState = STATE_AUTO_SCAN;
    // By default the scan ends where it began, after one full round: from index 3 it visits 4 to
    // 9, then 0 to 3. A scan of all starts at index 0 and ends at 9.
    m_uiScanEndIndex = m_uiCurrentPresetIndex;
    if (type == AMFM_AUTO_SCAN_ALL) {
        m_uiCurrentPresetIndex = 0;
        m_uiScanEndIndex = STATION_COUNT - 1;
    }
    // A dwell of 0 s would tick without end on the spot.
    unsigned int dwell = seconds == 0 ? 1 : (seconds > 0xFFFFFFFFu / 1000u ? 0xFFFFFFFFu / 1000u : seconds);
    m_objScanTimer.stop();
    // The cap of 4294967 s keeps the product at 4294967000, which still fits in 32 bits.
    m_objScanTimer.setDelay(dwell * 1000u);
    // onScanTick stops the timer at its first tick, before a count of two can run out; completion
    // would send 1001 by itself.
    m_objScanTimer.setRepeatCount(2);
    updateCurrentStation(NULL);
    seekUp(0);
    return 0;
}

// A seek sweeping between two stations of the scan stops with it.
unsigned int CImpSvcAMFM::stopAutoScan(unsigned int)
{
    trace(L"CImpSvcTuner::stopAutoScan");
    if (m_uiTunerState == STATE_AUTO_SCAN) {
        m_objSeekTimer.stop();
    }
    m_uiTunerState = STATE_PLAYING;
    // No 1001 is sent here; onScanTick sends it when a scan reaches its end index.
    m_objScanTimer.stop();
    return 0;
}

unsigned int CImpSvcAMFM::startSyncPreset(unsigned int, unsigned int)
{
    trace(L"CImpSvcTuner::startSyncPreset");
    tagStationList* list = currentList();
    if (list == NULL) {
        return 0;
    }
    int draw = Math::random(1, 10);
    CData_Sig_syncPresetEnd* record = new CData_Sig_syncPresetEnd();
    if (record == NULL) {
        CLog::error2(TAG, L"CImpSvcTuner::startSyncPreset: out of memory");
        return 0;
    }
    // One draw decides both result and order: 2 gives result 0 in table order, 4 gives result 0
    // reversed, 8 gives result 1 reversed.
    record->m_uiResult = draw > 5 ? 1 : 0;
    for (unsigned int i = 0; i < STATION_COUNT; ++i) {
        CDataAMFMStation* station = list->getItem(draw <= 2 ? i : STATION_COUNT - 1 - i);
        CData_Station* found =
            new CData_Station(m_eCurrentBand, station->m_uiFrequency, station->m_bStereo, station->m_strName);
        // A partial list is not sent: on failure the record is dropped and no 1003 follows.
        if (found == NULL || !record->m_aryStation.addItem(found)) {
            delete found;
            delete record;
            CLog::error2(TAG, L"CImpSvcTuner::startSyncPreset: out of memory");
            return 0;
        }
    }
    sendSignal(1003, record);
    return 0;
}

// Nothing is left to stop, as startSyncPreset sends its result before it returns.
unsigned int CImpSvcAMFM::stopSyncPreset(unsigned int)
{
    return 0;
}

unsigned int CImpSvcAMFM::seekUp(unsigned int)
{
    trace(L"CImpSvcTuner::seekUp");
    seek(true);
    return 0;
}

unsigned int CImpSvcAMFM::seekDown(unsigned int)
{
    trace(L"CImpSvcTuner::seekDown");
    seek(false);
    return 0;
}

// A stopped seek stops sweeping: its later frequencies would override the station played next.
unsigned int CImpSvcAMFM::stopSeek(unsigned int)
{
    trace(L"CImpSvcTuner::stopSeek");
    // During an auto scan this does nothing, although a sweep may be running; stopAutoScan ends
    // that one.
    if (m_uiTunerState == STATE_SEEKING_UP || m_uiTunerState == STATE_SEEKING_DOWN) {
        m_objSeekTimer.stop();
        m_uiTunerState = STATE_PLAYING;
    }
    return 0;
}

void CImpSvcAMFM::seek(bool up)
{
    tagStationList* list = currentList();
    if (list == NULL) {
        return;
    }
    // Read before the index moves, as the sweep starts from the old station. A second seek during
    // a sweep starts from the station the first was heading for.
    m_uiSeekFrequency = list->getItem(m_uiCurrentPresetIndex)->m_uiFrequency;
    m_uiCurrentPresetIndex = up ? (m_uiCurrentPresetIndex + 1) % STATION_COUNT
                                : (m_uiCurrentPresetIndex == 0 ? STATION_COUNT - 1 : m_uiCurrentPresetIndex - 1);
    unsigned int next = list->getItem(m_uiCurrentPresetIndex)->m_uiFrequency;
    // Going up from 107200 leads to 88000, and going down from 88000 to 107200. Such a jump is not
    // swept across the band; the station is announced at once.
    bool wrapped = up ? next < m_uiSeekFrequency : next > m_uiSeekFrequency;
    if (wrapped) {
        m_objSeekTimer.stop();
        seekLanded();
        return;
    }
    // A scan keeps its own state, by which seekLanded knows to pause instead of ending the seek.
    if (m_uiTunerState != STATE_AUTO_SCAN) {
        m_uiTunerState = up ? STATE_SEEKING_UP : STATE_SEEKING_DOWN;
    }
    sendFrequency(m_uiSeekFrequency);
    m_objSeekTimer.setDelay(SEEK_STEP_MS);
    m_objSeekTimer.setRepeatCount(2);
    m_objSeekTimer.start();
}

// The station reached, with its stereo flag and name; a seek ends with 1002, a scan dwells.
void CImpSvcAMFM::seekLanded()
{
    updateCurrentStation(NULL);
    if (m_uiTunerState == STATE_AUTO_SCAN) {
        // The reset gives each station the full dwell time, counted from its landing.
        m_objScanTimer.reset();
        m_objScanTimer.start();
        return;
    }
    // Set before the signal, so a listener that reacts at once finds the tuner playing.
    m_uiTunerState = STATE_PLAYING;
    sendSignal(1002, NULL);
}

void CImpSvcAMFM::onSeekTick()
{
    if (m_uiTunerState != STATE_SEEKING_UP && m_uiTunerState != STATE_SEEKING_DOWN &&
        m_uiTunerState != STATE_AUTO_SCAN) {
        return;
    }
    tagStationList* list = currentList();
    if (list == NULL) {
        return;
    }
    unsigned int target = list->getItem(m_uiCurrentPresetIndex)->m_uiFrequency;
    // Arrival is noticed one tick after the target was sent as a plain frequency. From 88000 to
    // 90900 takes 29 ticks to sweep and a 30th to announce the station with stereo flag and name.
    if (m_uiSeekFrequency == target) {
        m_objSeekTimer.stop();
        seekLanded();
        return;
    }
    const tagBandLimits* limits = getBandInfo(m_uiCurrentRegion, m_eCurrentBand);
    unsigned int step = limits != NULL && limits->uiStep != 0 ? limits->uiStep : 1;
    if (m_uiSeekFrequency < target) {
        // A remainder smaller than a step goes straight to the target, so the sweep can't
        // overshoot and miss the equality test above. The smaller value is subtracted from the
        // larger, which keeps the unsigned difference from wrapping.
        m_uiSeekFrequency = target - m_uiSeekFrequency < step ? target : m_uiSeekFrequency + step;
    } else {
        m_uiSeekFrequency = m_uiSeekFrequency - target < step ? target : m_uiSeekFrequency - step;
    }
    sendFrequency(m_uiSeekFrequency);
    // Restarting after each step keeps the count of two from running out, however long the sweep.
    m_objSeekTimer.reset();
    m_objSeekTimer.start();
}

// At the end index the scan ends and says so: its timer is stopped, which completes nothing.
void CImpSvcAMFM::onScanTick()
{
    if (m_uiTunerState != STATE_AUTO_SCAN) {
        return;
    }
    m_objScanTimer.stop();
    // The end is tested after the dwell, so the last station gets its full time too before 1001 is
    // sent.
    if (m_uiCurrentPresetIndex != m_uiScanEndIndex) {
        seekUp(0);
        return;
    }
    m_uiTunerState = STATE_PLAYING;
    sendSignal(1001, NULL);
}

void CImpSvcAMFM::onTimer(const CTimer* timer, unsigned int)
{
    trace(L"CImpSvcTuner::onTimer");
    if (timer == &m_objSeekTimer) {
        onSeekTick();
    } else if (timer == &m_objScanTimer) {
        onScanTick();
    }
}

void CImpSvcAMFM::onTimerComplete(const CTimer* timer)
{
    trace(L"CImpSvcTuner::onTimerComplete");
    // The state is checked so that a sweep inside an auto scan does not report the end of a seek.
    if (timer == &m_objSeekTimer &&
        (m_uiTunerState == STATE_SEEKING_UP || m_uiTunerState == STATE_SEEKING_DOWN)) {
        sendSignal(1002, NULL);
    } else if (timer == &m_objScanTimer) {
        sendSignal(1001, NULL);
    }
}

} // namespace Tavrel
