// The AM/FM tuner's logic: the activity state machine, tuning, the service's signals, the banks
// and the logic data.
#include "features/tuner/amfm/CLogicBaseAMFM.h"

#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CSXMLElement.h"

namespace Tavrel {

// Turns the HMI's radio commands into service calls, and the service's signals into state and
// events. A seek, scan or preset search first ends the running activity through
// prepareForNextProcess, then sets its own state, calls the service and dispatches its event.
// Tuning commands do not set the current station: it comes back through onSigCurrentStation, which
// also looks up its name. Names depend on region and area, so a new area renames the current
// station and the banks. The banks are owned here; saveLogicData and loadLogicData carry them, the
// region and the last station through XML.
TAVREL_DEFINE_LOGIC_NAME(AMFM)
TAVREL_LOGIC_DEFINE(AMFM)

namespace {

const wchar_t* const TAG = L"Tavrel";
// saveLogicData and loadLogicData share these element and attribute names. Data stored under an
// old name is no longer found once the name changes here.
const wchar_t* const AMFM = L"AMFM";
const wchar_t* const CURRENT_REGION = L"CurrentRegion";
const wchar_t* const LAST_STATION = L"LastStation";
const wchar_t* const FAVORITE_SET = L"FavoriteStationSet";
const wchar_t* const PRESET_SET = L"PresetStationSet";

// The favourite and the preset banks are kept alike: these serve both.

// A new bank at the end of banks; NULL when there is no memory for it.
CAMFMStationStore* appendStore(Array<CAMFMStationStore>& banks)
{
    CAMFMStationStore* store = new CAMFMStationStore();
    if (store == NULL) {
        CLog::error2(TAG, L"CLogicBaseAMFM: out of memory for a station bank");
        return NULL;
    }
    if (!banks.addItem(store)) {
        // The array did not take the bank, so it is still owned here and has to be deleted.
        delete store;
        return NULL;
    }
    return store;
}

// count empty banks, unless there are banks already.
void initStores(Array<CAMFMStationStore>& banks, unsigned int count)
{
    // Banks restored by loadLogicData are kept, so asking for a number of banks after loading adds
    // nothing to them.
    if (banks.getCount() != 0) {
        return;
    }
    for (unsigned int i = 0; i < count; ++i) {
        if (appendStore(banks) == NULL) {
            return;
        }
    }
}

// One bank for each child of amfm with that name; returns the number of those children.
unsigned int loadStores(CSXMLElement* amfm, const wchar_t* name, Array<CAMFMStationStore>& banks)
{
    Array2<CSXMLElement*> sets;
    amfm->getChildren(name, sets);
    for (unsigned int i = 0; i < sets.getCount(); ++i) {
        CAMFMStationStore* store = appendStore(banks);
        if (store == NULL) {
            break;
        }
        store->loadStationStore(sets.getItem(i));
    }
    // The number of children found, not of banks built: loadLogicData takes 0 to mean that no bank
    // was saved, so running out of memory above does not bring in the default presets.
    return sets.getCount();
}

void saveStores(CSXMLElement* amfm, const wchar_t* name, const Array<CAMFMStationStore>& banks)
{
    for (unsigned int i = 0; i < banks.getCount(); ++i) {
        banks[i]->saveStationStore(amfm->addChild(name));
    }
}

void stopBrowses(const Array<CAMFMStationStore>& banks, CAMFMStationStore* keep)
{
    // Stopping a bank that is not browsing is left to the bank itself; no browse state is checked
    // here.
    for (unsigned int i = 0; i < banks.getCount(); ++i) {
        CAMFMStationStore* store = banks[i];
        if (store != NULL && store != keep) {
            store->stopBrowseStation();
        }
    }
}

} // namespace

CLogicBaseAMFM::CLogicBaseAMFM()
    : CBaseLogic(), m_uiState(STATE_STOPPED), m_uiCurrentRegion(0), m_strProvince(), m_strCity(), m_strDistrict(),
      m_objConfig(), m_objCurrentStation(), m_objStationBeforeSearch(), m_aryFavoriteStore(), m_aryPresetStore(),
      m_uiActiveFavoriteStore(0), m_uiActivePresetStore(0)
{
    s_pInstance = this;
}

// The banks go with their arrays, before the singleton is cleared (their destructors do not
// call back).
CLogicBaseAMFM::~CLogicBaseAMFM()
{
    m_aryFavoriteStore.clear();
    m_aryPresetStore.clear();
    s_pInstance = NULL;
}

bool CLogicBaseAMFM::initialize()
{
    // Connects the service's signals to the onSig handlers by the ids in TAVREL_EVENTS_AMFM;
    // unInitialize must undo it with the same pair of objects.
    return Pattern::startListening(this, CAbstSvcBaseAMFM::getInstance());
}

void CLogicBaseAMFM::unInitialize()
{
    Pattern::stopListening(this, CAbstSvcBaseAMFM::getInstance());
}

void CLogicBaseAMFM::loadLogicConfig(CINIParser* parser)
{
    m_objConfig.loadConfigFile(parser);
}

void CLogicBaseAMFM::outputLogicLogData(CSXMLElement*) {}

// Only a band record of the current region can refuse a frequency: a band that has none there
// (bands 2 to 4 in most plans) is not judged.
bool CLogicBaseAMFM::isInBandPlan(EAMFMBandType band, unsigned int frequency)
{
    // The cast turns a negative band into a very large number, so this one comparison refuses
    // values on both sides of the valid range.
    if (static_cast<unsigned int>(band) > AMFM_BAND_MAX) {
        return false;
    }
    return m_objConfig.fingBandInfo(band, m_uiCurrentRegion) == NULL ||
           m_objConfig.isInBandPlan(band, m_uiCurrentRegion, frequency);
}

// ---------------------------------------------------------------------------------------------
// Playing and tuning.

void CLogicBaseAMFM::start()
{
    // Only a stopped radio is started. A paused one goes on through resume, and a running search
    // is not disturbed.
    if (m_uiState != STATE_STOPPED) {
        return;
    }
    TAVREL_CALL_SERVICE(CAbstSvcBaseAMFM, start(0));
    m_uiState = STATE_PLAYING;
}

void CLogicBaseAMFM::stop()
{
    if (m_uiState == STATE_STOPPED) {
        return;
    }
    // Must come before the new state is set: prepareForNextProcess reads m_uiState to know which
    // activity to end, and with STATE_STOPPED already there a running seek would not be stopped.
    prepareForNextProcess();
    TAVREL_CALL_SERVICE(CAbstSvcBaseAMFM, stop(0));
    m_uiState = STATE_STOPPED;
}

void CLogicBaseAMFM::pause()
{
    if (m_uiState == STATE_STOPPED || m_uiState == STATE_PAUSED) {
        return;
    }
    // A seek that is cut off here reports its end first, so listeners get EVENT_SEEK_ENDED before
    // EVENT_PAUSE_CHANGED.
    prepareForNextProcess();
    TAVREL_CALL_SERVICE(CAbstSvcBaseAMFM, pause(0));
    m_uiState = STATE_PAUSED;
    dispatchEvent(EVENT_PAUSE_CHANGED, NULL);
}

void CLogicBaseAMFM::resume()
{
    // Every state but playing goes on from here, so resume during a scan ends the scan and returns
    // to plain playing.
    if (m_uiState == STATE_PLAYING) {
        return;
    }
    prepareForNextProcess();
    TAVREL_CALL_SERVICE(CAbstSvcBaseAMFM, resume(0));
    m_uiState = STATE_PLAYING;
    dispatchEvent(EVENT_PAUSE_CHANGED, NULL);
}

void CLogicBaseAMFM::switchBand(EAMFMBandType band)
{
    // The band of an empty station says nothing about what is being received, so the request is
    // then sent even if the bands are equal. The stored band changes later, in
    // onSigCurrentStation.
    if (!m_objCurrentStation.isEmpty() && m_objCurrentStation.m_eBand == band) {
        return;
    }
    TAVREL_CALL_SERVICE(CAbstSvcBaseAMFM, switchBand(band, 0));
}

void CLogicBaseAMFM::playStation(EAMFMBandType band, unsigned int frequency)
{
    // Checks only the band number and frequency 0, not the band plan; the overload for a stored
    // station adds that check.
    if (static_cast<unsigned int>(band) > AMFM_BAND_MAX || frequency == 0) {
        return;
    }
    TAVREL_CALL_SERVICE(CAbstSvcBaseAMFM, playStation(band, frequency, 0));
}

// A stored station the current band plan refuses is skipped.
void CLogicBaseAMFM::playStation(CDataAMFMStation* station)
{
    if (station != NULL && isInBandPlan(station->m_eBand, station->m_uiFrequency)) {
        playStation(station->m_eBand, station->m_uiFrequency);
    }
}

void CLogicBaseAMFM::sendPlayStation(EAMFMBandType band, unsigned int frequency)
{
    // Makes no checks of its own: callers pass a band and frequency that they have already judged.
    // The current station is left alone until the service reports the new one.
    TAVREL_CALL_SERVICE(CAbstSvcBaseAMFM, playStation(band, frequency, 0));
}

// Without band information min, max and step are 0 and every target would be 0: nothing is sent.
// The step product is taken in 64 bits so that a large count cannot wrap below max.
CDataAMFMConfig::tagBandInfo* CLogicBaseAMFM::tuningBand()
{
    if (m_objCurrentStation.isEmpty()) {
        return NULL;
    }
    CDataAMFMConfig::tagBandInfo* info = m_objConfig.fingBandInfo(m_objCurrentStation.m_eBand, m_uiCurrentRegion);
    // A step of 0 would make every target equal to the present frequency, so such a record is
    // treated as missing.
    return info != NULL && info->m_uiStep != 0 ? info : NULL;
}

void CLogicBaseAMFM::tuneUp(unsigned int steps)
{
    CDataAMFMConfig::tagBandInfo* info = tuningBand();
    if (info == NULL) {
        return;
    }
    unsigned int frequency = m_objCurrentStation.m_uiFrequency;
    // The wrap happens only from the end itself or beyond it; a step that would pass the end stops
    // there first. With min 100, max 200 and step 10, three steps from 190 give 220, cut to 200,
    // and the next call goes to 100.
    if (frequency >= info->m_uiMax) {
        sendPlayStation(m_objCurrentStation.m_eBand, info->m_uiMin);
        return;
    }
    // The result is not aligned to the step grid: the steps are counted from the present
    // frequency, wherever it lies.
    unsigned long long target = static_cast<unsigned long long>(frequency) +
                                static_cast<unsigned long long>(steps) * info->m_uiStep;
    if (target > info->m_uiMax) {
        target = info->m_uiMax;
    }
    sendPlayStation(m_objCurrentStation.m_eBand, static_cast<unsigned int>(target));
}

void CLogicBaseAMFM::tuneDown(unsigned int steps)
{
    CDataAMFMConfig::tagBandInfo* info = tuningBand();
    if (info == NULL) {
        return;
    }
    unsigned int frequency = m_objCurrentStation.m_uiFrequency;
    // The mirror of tuneUp: at or below the lower end the next target is the upper end, whatever
    // the number of steps.
    if (frequency <= info->m_uiMin) {
        sendPlayStation(m_objCurrentStation.m_eBand, info->m_uiMax);
        return;
    }
    unsigned long long down = static_cast<unsigned long long>(steps) * info->m_uiStep;
    // The values are unsigned, so a distance as large as the frequency has to become 0 instead of
    // wrapping to a huge number. With min 100 and step 10, five steps from 130 give 80 and twenty
    // steps give 0; both are raised to 100.
    unsigned long long target = down >= frequency ? 0 : frequency - down;
    if (target < info->m_uiMin) {
        target = info->m_uiMin;
    }
    sendPlayStation(m_objCurrentStation.m_eBand, static_cast<unsigned int>(target));
}

// ---------------------------------------------------------------------------------------------
// Searches.

void CLogicBaseAMFM::startSearch(unsigned int state)
{
    // The old activity is ended while m_uiState still names it; only then is the state replaced.
    prepareForNextProcess();
    // Copied even when there is no current station: its frequency 0 then overwrites the station of
    // an earlier search, so playStationBeforeSearch cannot go back to an outdated one.
    m_objStationBeforeSearch.copyFrom(m_objCurrentStation);
    m_uiState = state;
}

// A search that started without a station has nothing to go back to: frequency 0 is not sent.
void CLogicBaseAMFM::playStationBeforeSearch()
{
    if (m_objStationBeforeSearch.m_uiFrequency != 0) {
        sendPlayStation(m_objStationBeforeSearch.m_eBand, m_objStationBeforeSearch.m_uiFrequency);
    }
}

void CLogicBaseAMFM::seekUp()
{
    // Only a repeated seek in the same direction is ignored. Seeking up during a downward seek
    // ends that one first, so listeners get EVENT_SEEK_ENDED and then EVENT_SEEK_STARTED.
    if (m_uiState == STATE_SEEKING_UP) {
        return;
    }
    startSearch(STATE_SEEKING_UP);
    TAVREL_CALL_SERVICE(CAbstSvcBaseAMFM, seekUp(0));
    dispatchEvent(EVENT_SEEK_STARTED, NULL);
}

void CLogicBaseAMFM::seekDown()
{
    if (m_uiState == STATE_SEEKING_DOWN) {
        return;
    }
    startSearch(STATE_SEEKING_DOWN);
    TAVREL_CALL_SERVICE(CAbstSvcBaseAMFM, seekDown(0));
    dispatchEvent(EVENT_SEEK_STARTED, NULL);
}

void CLogicBaseAMFM::startAutoScan(unsigned int seconds, EAMFMStationAutoScanType type)
{
    if (m_uiState == STATE_AUTO_SCAN) {
        return;
    }
    // Sets the state before the service is called, because onSigAutoScanEnd drops an end signal
    // that finds another state.
    startSearch(STATE_AUTO_SCAN);
    TAVREL_CALL_SERVICE(CAbstSvcBaseAMFM, startAutoScan(seconds, type, 0));
    dispatchEvent(EVENT_AUTO_SCAN_STARTED, NULL);
}

void CLogicBaseAMFM::startSyncPreset(unsigned int value)
{
    if (m_uiState == STATE_SYNC_PRESET) {
        return;
    }
    // Does not go through startSearch: no station is remembered, and stopSyncPreset accordingly
    // offers no way back to one.
    prepareForNextProcess();
    m_uiState = STATE_SYNC_PRESET;
    TAVREL_CALL_SERVICE(CAbstSvcBaseAMFM, startSyncPreset(value, 0));
    dispatchEvent(EVENT_SYNC_PRESET_STARTED, NULL);
}

void CLogicBaseAMFM::stopSeek(bool restore)
{
    m_uiState = STATE_PLAYING;
    TAVREL_CALL_SERVICE(CAbstSvcBaseAMFM, stopSeek(0));
    // The earlier station is asked for after the seek has been told to stop. It is sent without a
    // band plan check, as it was the current station when the seek began.
    if (restore) {
        playStationBeforeSearch();
    }
    dispatchEvent(EVENT_SEEK_ENDED, NULL);
}

void CLogicBaseAMFM::stopAutoScan(bool restore)
{
    // The state leaves STATE_AUTO_SCAN before the service is told to stop, so an end signal that
    // follows is dropped by onSigAutoScanEnd and the event goes out once.
    m_uiState = STATE_PLAYING;
    TAVREL_CALL_SERVICE(CAbstSvcBaseAMFM, stopAutoScan(0));
    if (restore) {
        playStationBeforeSearch();
    }
    dispatchEvent(EVENT_AUTO_SCAN_ENDED, NULL);
}

void CLogicBaseAMFM::stopSyncPreset()
{
    // An end signal that still arrives after this is not filtered by state: onSigSyncPresetEnd
    // handles it as a result.
    m_uiState = STATE_PLAYING;
    TAVREL_CALL_SERVICE(CAbstSvcBaseAMFM, stopSyncPreset(0));
    dispatchEvent(EVENT_SYNC_PRESET_ENDED, NULL);
}

void CLogicBaseAMFM::stopOtherBrowses(CAMFMStationStore* keep)
{
    stopBrowses(m_aryFavoriteStore, keep);
    stopBrowses(m_aryPresetStore, keep);
}

// Reads the state but does not set one, so each caller sets its own afterwards. That order
// matters: a bank being stopped reports to stopBrowseStationStore, which sets STATE_PLAYING and
// would otherwise replace the caller's state.
void CLogicBaseAMFM::prepareForNextProcess()
{
    switch (m_uiState) {
    case STATE_SEEKING_UP:
    case STATE_SEEKING_DOWN:
        // The service is stopped without going back to the station from before the search; only
        // stopSeek and stopAutoScan can restore it.
        TAVREL_CALL_SERVICE(CAbstSvcBaseAMFM, stopSeek(0));
        dispatchEvent(EVENT_SEEK_ENDED, NULL);
        break;
    case STATE_AUTO_SCAN:
        TAVREL_CALL_SERVICE(CAbstSvcBaseAMFM, stopAutoScan(0));
        dispatchEvent(EVENT_AUTO_SCAN_ENDED, NULL);
        break;
    case STATE_SYNC_PRESET:
        TAVREL_CALL_SERVICE(CAbstSvcBaseAMFM, stopSyncPreset(0));
        dispatchEvent(EVENT_SYNC_PRESET_ENDED, NULL);
        break;
    case STATE_BROWSE_PRESET:
    case STATE_BROWSE_FAVORITE: {
        // The browse states name only the kind of bank, so the bank itself is found through the
        // active index of that kind.
        CAMFMStationStore* store = m_uiState == STATE_BROWSE_PRESET ? getActivePresetStore() : getActiveFavoriteStore();
        if (store != NULL) {
            store->stopBrowseStation();
            dispatchEvent(EVENT_BROWSE_STOPPED, NULL);
        }
        break;
    }
    default:
        break;
    }
    // A bank that is not the active one may still browse: the next activity ends it too.
    stopOtherBrowses(NULL);
}

// ---------------------------------------------------------------------------------------------
// Banks.

void CLogicBaseAMFM::initFavoriteStoreByCount(unsigned int count)
{
    initStores(m_aryFavoriteStore, count);
}

void CLogicBaseAMFM::initPresetStoreByCount(unsigned int count)
{
    initStores(m_aryPresetStore, count);
}

void CLogicBaseAMFM::setActiveFavoriteStoreByIndex(unsigned int index)
{
    // An index out of range leaves the active bank as it was.
    if (index < m_aryFavoriteStore.getCount()) {
        m_uiActiveFavoriteStore = index;
    }
}

void CLogicBaseAMFM::setActivePresetStoreByIndex(unsigned int index)
{
    if (index < m_aryPresetStore.getCount()) {
        m_uiActivePresetStore = index;
    }
}

void CLogicBaseAMFM::addToStationStore(CDataAMFMStation* station, CAMFMStationStore* store, int index)
{
    // Empty means no frequency, no power and no name together, so nothing is stored before a
    // station has been received or loaded.
    if (station == NULL || station->isEmpty() || store == NULL) {
        return;
    }
    if (index < 0) {
        CDataAMFMStation* slot = store->createStation();
        if (slot != NULL) {
            slot->copyFrom(*station);
        }
        return;
    }
    // Negative values have been dealt with above, so the cast keeps the index as it is.
    store->setStation(static_cast<unsigned int>(index), station);
}

void CLogicBaseAMFM::addCurrentStationToFavoriteStore(CAMFMStationStore* store, int index)
{
    // The station is copied into the bank's slot when index is negative; otherwise setStation of
    // the bank decides how the slot takes it over.
    addToStationStore(&m_objCurrentStation, store != NULL ? store : getActiveFavoriteStore(), index);
}

void CLogicBaseAMFM::addCurrentStationToPresetStore(CAMFMStationStore* store, int index)
{
    addToStationStore(&m_objCurrentStation, store != NULL ? store : getActivePresetStore(), index);
}

void CLogicBaseAMFM::startBrowseStationStore(CAMFMStationStore* store)
{
    if (store == NULL) {
        return;
    }
    // Comes before the new state is set: another active bank that is stopped here reports back to
    // stopBrowseStationStore, which would turn a browse state already set into STATE_PLAYING.
    stopOtherBrowses(store);
    if (store == getActiveFavoriteStore()) {
        m_uiState = STATE_BROWSE_FAVORITE;
    } else if (store == getActivePresetStore()) {
        m_uiState = STATE_BROWSE_PRESET;
    } else {
        // A bank that is neither active one may browse, and ends the other browses, but the state
        // and the events do not show it. stopBrowseStationStore ignores such a bank too.
        return;
    }
    dispatchEvent(EVENT_BROWSE_STARTED, NULL);
}

void CLogicBaseAMFM::stopBrowseStationStore(CAMFMStationStore* store)
{
    // The end of a browse in a bank that is not active must not change the state, which may belong
    // to a seek or scan by then.
    if (store == NULL || (store != getActiveFavoriteStore() && store != getActivePresetStore())) {
        return;
    }
    m_uiState = STATE_PLAYING;
    dispatchEvent(EVENT_BROWSE_STOPPED, NULL);
}

void CLogicBaseAMFM::resetDefaultPresetStore()
{
    CAMFMStationStore* first = m_aryPresetStore.getItem(0);
    // Read before the banks are cleared, so that the new banks have at least as many slots as the
    // first old one.
    unsigned int slots = first != NULL ? first->getStationSize() : 0;
    m_aryPresetStore.clear();
    Array2<unsigned int> areas;
    bool named = findCurrentAreas(areas);
    // The number of default lists is not asked for: the first index without a list ends the loop.
    for (unsigned int k = 0;; ++k) {
        CDataAMFMConfig::tagPresetInfo* preset = m_objConfig.getDefaultPresetListByIndex(k);
        if (preset == NULL) {
            break;
        }
        CAMFMStationStore* store = appendStore(m_aryPresetStore);
        if (store == NULL) {
            return;
        }
        // The size only grows and carries over to the banks that follow. With 6 slots before and
        // lists of 4, 8 and 5 frequencies, the banks get 6, 8 and 8 slots.
        if (preset->m_aryFrequency.getCount() > slots) {
            slots = preset->m_aryFrequency.getCount();
        }
        store->createStation(slots);
        // Only the listed frequencies are filled in; slots beyond the end of the list stay as
        // createStation made them.
        for (unsigned int i = 0; i < preset->m_aryFrequency.getCount(); ++i) {
            CDataAMFMStation* station = store->getStationByIndex(i);
            if (station == NULL) {
                break;
            }
            station->m_eBand = preset->m_eBand;
            station->m_uiFrequency = preset->m_aryFrequency.getItem(i);
            station->m_strName = STRING_NULL;
            // A frequency of 0 in the list marks no station, so no name is looked up for such a
            // slot. Without areas for the present place, all names stay blank.
            if (named && !station->isEmpty()) {
                station->m_strName = m_objConfig.getStationName(m_uiCurrentRegion, areas, station->m_uiFrequency);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Region and area.

bool CLogicBaseAMFM::findCurrentAreas(Array2<unsigned int>& areas)
{
    m_objConfig.findAreaIDArray(m_uiCurrentRegion, m_strProvince, m_strCity, m_strDistrict, areas);
    return areas.getCount() != 0;
}

void CLogicBaseAMFM::updateCurrentArea(const String& province, const String& city, const String& district)
{
    // The area is kept even if the dictionary knows nothing about it, because later lookups by
    // findCurrentAreas start from these three strings. setCurrentRegion renames nothing, so after
    // a change of region the names follow with the next call here.
    m_strProvince = province;
    m_strCity = city;
    m_strDistrict = district;
    Array2<unsigned int> areas;
    // Without matching areas the names already shown are kept instead of being blanked.
    if (!findCurrentAreas(areas)) {
        return;
    }
    if (!m_objCurrentStation.isEmpty()) {
        m_objCurrentStation.m_strName =
            m_objConfig.getStationName(m_uiCurrentRegion, areas, m_objCurrentStation.m_uiFrequency);
    }
    for (unsigned int i = 0; i < m_aryFavoriteStore.getCount(); ++i) {
        m_aryFavoriteStore[i]->updateStationName(m_uiCurrentRegion, areas);
    }
    for (unsigned int i = 0; i < m_aryPresetStore.getCount(); ++i) {
        m_aryPresetStore[i]->updateStationName(m_uiCurrentRegion, areas);
    }
}

// ---------------------------------------------------------------------------------------------
// Signals.

void CLogicBaseAMFM::onSigCurrentStation(CData_Sig_currentStation* record)
{
    if (record == NULL || record->m_objStation.m_uiFrequency == m_objCurrentStation.m_uiFrequency) {
        return;
    }
    const CData_Station& station = record->m_objStation;
    if (station.m_eBand != m_objCurrentStation.m_eBand) {
        m_objCurrentStation.m_eBand = station.m_eBand;
        // At this point the band is new but the frequency, stereo flag and name are still the old
        // ones; the whole station is in place only at EVENT_STATION_CHANGED.
        dispatchEvent(EVENT_BAND_CHANGED, NULL);
    }
    m_objCurrentStation.m_uiFrequency = station.m_uiFrequency;
    m_objCurrentStation.m_bStereo = station.m_bStereo;
    // Cleared before the lookup, so that the previous station's name does not stay with the new
    // frequency when no areas are found.
    m_objCurrentStation.m_strName = STRING_NULL;
    Array2<unsigned int> areas;
    if (!m_objCurrentStation.isEmpty() && findCurrentAreas(areas)) {
        m_objCurrentStation.m_strName =
            m_objConfig.getStationName(m_uiCurrentRegion, areas, m_objCurrentStation.m_uiFrequency);
    }
    dispatchEvent(EVENT_STATION_CHANGED, NULL);
}

void CLogicBaseAMFM::onSigAutoScanEnd(Object*)
{
    // A scan already ended by a command has sent its event, so a late signal must neither repeat
    // it nor overwrite the state of the next activity.
    if (m_uiState != STATE_AUTO_SCAN) {
        return;
    }
    m_uiState = STATE_PLAYING;
    dispatchEvent(EVENT_AUTO_SCAN_ENDED, NULL);
}

void CLogicBaseAMFM::onSigAutoSeekEnd(Object*)
{
    dispatchEvent(EVENT_SEEK_ENDED, NULL);
    if (m_uiState == STATE_SEEKING_UP || m_uiState == STATE_SEEKING_DOWN) {
        m_uiState = STATE_PLAYING;
        dispatchEvent(EVENT_SEEK_ENDED, NULL);
    }
}

void CLogicBaseAMFM::onSigSyncPresetEnd(CData_Sig_syncPresetEnd* record)
{
    if (record == NULL) {
        return;
    }
    // Result 1 is the failure case and leaves the preset bank untouched; any other value is taken
    // as a finished search.
    if (record->m_uiResult == 1) {
        m_uiState = STATE_PLAYING;
        dispatchEvent(EVENT_SYNC_PRESET_FAILED, NULL);
        return;
    }
    // A search that found nothing keeps the old presets and is still reported as ended, not as
    // failed.
    if (record->m_aryStation.getCount() == 0) {
        m_uiState = STATE_PLAYING;
        dispatchEvent(EVENT_SYNC_PRESET_ENDED, NULL);
        return;
    }
    Array2<unsigned int> areas;
    bool named = findCurrentAreas(areas);
    CAMFMStationStore* store = getActivePresetStore();
    if (store != NULL) {
        // Cleared only now that there are stations to put in; each found one is then appended in
        // the order of the record.
        store->clearAllStation();
        for (unsigned int i = 0; i < record->m_aryStation.getCount(); ++i) {
            CData_Station* found = record->m_aryStation[i];
            CDataAMFMStation* station = found != NULL ? store->createStation() : NULL;
            if (station == NULL) {
                // A missing entry, or a slot that could not be created, is skipped without giving
                // up the rest.
                continue;
            }
            station->m_eBand = found->m_eBand;
            station->m_uiFrequency = found->m_uiFrequency;
            station->m_bStereo = found->m_bStereo;
            station->m_strName = STRING_NULL;
            if (named) {
                station->m_strName = m_objConfig.getStationName(m_uiCurrentRegion, areas, station->m_uiFrequency);
            }
        }
    }
    // The bank is complete before the event goes out, so a listener can read the new presets at
    // once. Without an active bank the result is dropped, but the search still ends.
    m_uiState = STATE_PLAYING;
    dispatchEvent(EVENT_SYNC_PRESET_ENDED, NULL);
}

void CLogicBaseAMFM::onSigStationPower(CData_Sig_stationPower* record)
{
    if (record == NULL) {
        return;
    }
    m_objCurrentStation.m_uiPower = record->m_uiPower;
    // Two limits leave a gap in which nothing is reported, so a power that wavers around one value
    // does not switch back and forth. With limits 20 and 30, a power of 15 raises
    // EVENT_POWER_WEAK, 35 raises EVENT_POWER_STRONG, and 20 to 30 raises neither.
    if (record->m_uiPower < m_objConfig.m_uiPowerForMute) {
        dispatchEvent(EVENT_POWER_WEAK, NULL);
    } else if (record->m_uiPower > m_objConfig.m_uiPowerForUnmute) {
        dispatchEvent(EVENT_POWER_STRONG, NULL);
    }
}

// ---------------------------------------------------------------------------------------------
// Logic data.

void CLogicBaseAMFM::saveLogicData(CSXMLElement* element)
{
    if (element == NULL) {
        return;
    }
    element->deleteChildren(AMFM);
    CSXMLElement* amfm = element->addChild(AMFM);
    // One check covers both allocations: without the parent, last is NULL as well.
    CSXMLElement* last = amfm != NULL ? amfm->addChild(LAST_STATION) : NULL;
    if (last == NULL) {
        CLog::error2(TAG, L"CLogicBaseAMFM::saveLogicData: out of memory; the stations are not saved");
        return;
    }
    amfm->setAttributeUInt(CURRENT_REGION, m_uiCurrentRegion);
    last->setAttributeInt(L"BandType", static_cast<int>(m_objCurrentStation.m_eBand));
    last->setAttributeUInt(L"Frequency", m_objCurrentStation.m_uiFrequency);
    last->setAttributeBool(L"IsStereo", m_objCurrentStation.m_bStereo);
    last->setAttributeString(L"Name", m_objCurrentStation.m_strName);
    // The banks are written in index order, each as a child of the same name, and loaded back in
    // that order. The active indexes are not stored, which is why loading sets them to 0.
    saveStores(amfm, FAVORITE_SET, m_aryFavoriteStore);
    saveStores(amfm, PRESET_SET, m_aryPresetStore);
}

void CLogicBaseAMFM::loadLogicData(CSXMLElement* element)
{
    CSXMLElement* amfm = element != NULL ? element->getSingleChild(AMFM) : NULL;
    if (amfm == NULL) {
        resetDefaultPresetStore();
        return;
    }
    // Read before the banks, because resetDefaultPresetStore below looks up station names for this
    // region.
    m_uiCurrentRegion = amfm->getAttributeUInt(CURRENT_REGION);
    CSXMLElement* last = amfm->getSingleChild(LAST_STATION);
    if (last != NULL) {
        // Only the stored values are restored; nothing is sent to the service, so playing the last
        // station is up to the caller.
        m_objCurrentStation.m_eBand = static_cast<EAMFMBandType>(last->getAttributeInt(L"BandType"));
        m_objCurrentStation.m_uiFrequency = last->getAttributeUInt(L"Frequency");
        m_objCurrentStation.m_bStereo = last->getAttributeBool(L"IsStereo");
        m_objCurrentStation.m_strName = last->getAttributeString(L"Name");
    }
    // Loaded banks are appended to those already in the array. Favourites have no default lists,
    // so without saved sets none are created here.
    loadStores(amfm, FAVORITE_SET, m_aryFavoriteStore);
    m_uiActiveFavoriteStore = 0;
    // Only data without any preset set gets the defaults; a saved set without stations counts as
    // saved and stays as it is.
    if (loadStores(amfm, PRESET_SET, m_aryPresetStore) == 0) {
        resetDefaultPresetStore();
    }
    m_uiActivePresetStore = 0;
}

} // namespace Tavrel
