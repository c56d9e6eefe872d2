// A bank of stations: slots, stepping, browsing on the timer, and the XML form.
#include "features/tuner/amfm/CAMFMStationStore.h"

#include "features/tuner/amfm/CLogicBaseAMFM.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CSXMLElement.h"

namespace Tavrel {

namespace {

// Holds a bank of AM/FM station slots and moves the radio through them, by single steps or on a
// timer. m_aryStation owns the slots; m_aryEffectiveStation is a filtered list of pointers into
// it, so it is rebuilt before a step or browse and after a removal. No current position is stored:
// getCurrentStationIndex looks up the logic's current station in that list, and stepping and
// onTimer go on from there. startBrowseStation plays the start station and starts the timer, then
// onTimer makes the moves until it or stopBrowseStation ends them.
const wchar_t* const TAG = L"Tavrel";
const wchar_t* const STATION = L"Station";
const wchar_t* const BAND_TYPE = L"BandType";
const wchar_t* const FREQUENCY = L"Frequency";
const wchar_t* const IS_STEREO = L"IsStereo";
const wchar_t* const NAME = L"Name";

// The longest browse period the timer's millisecond delay can hold.
constexpr unsigned int MAX_BROWSE_SECONDS = 0xFFFFFFFFu / 1000u;

} // namespace

CAMFMStationStore::CAMFMStationStore()
    : Object(), ITimerListener(), m_aryStation(), m_aryEffectiveStation(), m_eBrowseType(AMFM_BROWSE_TO_END),
      m_uiBrowseStartIndex(0), m_objBrowseTimer()
{
    m_objBrowseTimer.setListener(this);
}

CAMFMStationStore::~CAMFMStationStore()
{
    // The listener goes first, so nothing the timer reports while stopping can reach an object
    // that is being destroyed.
    m_objBrowseTimer.setListener(NULL);
    m_objBrowseTimer.stop();
}

CDataAMFMStation* CAMFMStationStore::getStationByIndex(unsigned int index) const
{
    return m_aryStation.getItem(index);
}

CDataAMFMStation* CAMFMStationStore::getStationByFrequency(unsigned int frequency) const
{
    for (unsigned int i = 0; i < m_aryStation.getCount(); ++i) {
        CDataAMFMStation* station = m_aryStation[i];
        if (station != NULL && station->m_uiFrequency == frequency) {
            return station;
        }
    }
    return NULL;
}

bool CAMFMStationStore::checkStationExist(unsigned int frequency) const
{
    return getStationByFrequency(frequency) != NULL;
}

int CAMFMStationStore::getStationIndex(CDataAMFMStation* station) const
{
    // Compares addresses, so a copy with equal contents gives -1. For NULL the loop does not run
    // at all.
    for (unsigned int i = 0; station != NULL && i < m_aryStation.getCount(); ++i) {
        if (m_aryStation[i] == station) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CAMFMStationStore::createStation(unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i) {
        if (createStation() == NULL) {
            return;
        }
    }
}

CDataAMFMStation* CAMFMStationStore::createStation()
{
    CDataAMFMStation* station = new CDataAMFMStation();
    if (station == NULL || !m_aryStation.addItem(station)) {
        delete station;
        CLog::error2(TAG, L"CAMFMStationStore::createStation: out of memory");
        return NULL;
    }
    return station;
}

void CAMFMStationStore::setStation(unsigned int index, CDataAMFMStation* station)
{
    CDataAMFMStation* slot = m_aryStation.getItem(index);
    if (slot != NULL && station != NULL) {
        // Copies the contents and keeps the object, so pointers to the slot, such as those in the
        // effective list, stay valid. A slot filled this way joins that list at the next rebuild.
        slot->copyFrom(*station);
    }
}

void CAMFMStationStore::afterRemoval()
{
    stopBrowseStation();
    // Until this rebuild the effective list may still point at deleted slots, so it has to happen
    // before anything steps or browses again.
    buildEffectiveStations();
}

void CAMFMStationStore::deleteStationByIndex(unsigned int index)
{
    if (index >= m_aryStation.getCount()) {
        return;
    }
    stopBrowseStation(); // before the slot goes: a tick must not find it
    m_aryStation.deleteItem(index);
    afterRemoval();
}

void CAMFMStationStore::deleteStation(CDataAMFMStation* station)
{
    // A station that is not in this bank gives -1 and is left alone. After a match the caller's
    // pointer is dead, because the array owns the object.
    int index = getStationIndex(station);
    if (index >= 0) {
        deleteStationByIndex(static_cast<unsigned int>(index));
    }
}

void CAMFMStationStore::clearAllStation()
{
    stopBrowseStation();
    m_aryStation.clear();
    afterRemoval();
}

void CAMFMStationStore::updateStationName(unsigned int region, const Array2<unsigned int>& areas)
{
    CLogicBaseAMFM* logic = CLogicBaseAMFM::getInstance();
    if (logic == NULL) {
        return;
    }
    for (unsigned int i = 0; i < m_aryStation.getCount(); ++i) {
        CDataAMFMStation* station = m_aryStation[i];
        if (station != NULL && !station->isEmpty()) {
            // The name is overwritten even when no area knows the frequency: the look-up then
            // gives STRING_NULL and the former name is gone.
            station->m_strName = logic->getConfig().getStationName(region, areas, station->m_uiFrequency);
        }
    }
}

// A station the current band plan refuses stays in its slot but is left out: stepping and
// browsing pass over it.
void CAMFMStationStore::buildEffectiveStations()
{
    m_aryEffectiveStation.clear();
    CLogicBaseAMFM* logic = CLogicBaseAMFM::getInstance();
    for (unsigned int i = 0; i < m_aryStation.getCount(); ++i) {
        CDataAMFMStation* station = m_aryStation[i];
        // Without a logic there is no band plan to ask, so a station only has to be not empty.
        if (station != NULL && !station->isEmpty() &&
            (logic == NULL || logic->isInBandPlan(station->m_eBand, station->m_uiFrequency))) {
            m_aryEffectiveStation.addItem(station);
        }
    }
}

int CAMFMStationStore::getCurrentStationIndex()
{
    CLogicBaseAMFM* logic = CLogicBaseAMFM::getInstance();
    if (logic == NULL || logic->getCurrentStation().isEmpty()) {
        return -1;
    }
    // Matches by isSame and not by address, so the logic's station may be a separate object. Of
    // several matching entries the first one counts.
    for (unsigned int i = 0; i < m_aryEffectiveStation.getCount(); ++i) {
        if (logic->getCurrentStation().isSame(m_aryEffectiveStation.getItem(i))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CAMFMStationStore::play(CDataAMFMStation* station)
{
    CLogicBaseAMFM* logic = CLogicBaseAMFM::getInstance();
    if (logic != NULL && station != NULL) {
        logic->playStation(station);
    }
}

void CAMFMStationStore::playNextStation()
{
    // Slots or the band plan may have changed since the last step, and the positions below refer
    // to this list.
    buildEffectiveStations();
    int n = static_cast<int>(m_aryEffectiveStation.getCount());
    if (n == 0) {
        return;
    }
    int current = getCurrentStationIndex();
    // A current station outside the list enters at the front. With three stations, -1 plays 0, 0
    // plays 1, and 2 does nothing.
    if (current < 0) {
        play(m_aryEffectiveStation.getItem(0));
    } else if (current < n - 1) {
        play(m_aryEffectiveStation.getItem(static_cast<unsigned int>(current + 1)));
    }
}

void CAMFMStationStore::playPreviousStation()
{
    buildEffectiveStations();
    int n = static_cast<int>(m_aryEffectiveStation.getCount());
    if (n == 0) {
        return;
    }
    int current = getCurrentStationIndex();
    // From outside the list this enters at the end. With three stations, -1 plays 2, 2 plays 1,
    // and 0 does nothing.
    if (current < 0) {
        play(m_aryEffectiveStation.getItem(static_cast<unsigned int>(n - 1)));
    } else if (current > 0) {
        play(m_aryEffectiveStation.getItem(static_cast<unsigned int>(current - 1)));
    }
}

void CAMFMStationStore::startBrowseStation(unsigned int index, unsigned int seconds, EAMFMStationBrowseType type)
{
    if (m_objBrowseTimer.isRunning() || index >= m_aryStation.getCount()) {
        return;
    }
    buildEffectiveStations();
    if (m_aryEffectiveStation.getCount() == 0) {
        return;
    }
    // The index counts slots, the start position counts effective stations. With slots A, empty,
    // B, index 2 gives start 1; index 1 is not in the list, so the start stays 0.
    m_uiBrowseStartIndex = 0;
    CDataAMFMStation* slot = m_aryStation[index];
    for (unsigned int i = 0; i < m_aryEffectiveStation.getCount(); ++i) {
        if (m_aryEffectiveStation.getItem(i) == slot) {
            m_uiBrowseStartIndex = i;
            break;
        }
    }
    m_eBrowseType = type;
    play(m_aryEffectiveStation.getItem(m_uiBrowseStartIndex));
    // A stop clears the listener: every browse sets it again, or a second one would never tick.
    if (seconds == 0) {
        seconds = 1;
    } else if (seconds > MAX_BROWSE_SECONDS) {
        // A larger value would overflow the multiplication below: the limit is 4294967, and
        // 4294968 * 1000 wraps to 704 milliseconds.
        seconds = MAX_BROWSE_SECONDS;
    }
    m_objBrowseTimer.setListener(this);
    m_objBrowseTimer.reset();
    m_objBrowseTimer.setDelay(seconds * 1000u);
    m_objBrowseTimer.setRepeatCount(0);
    m_objBrowseTimer.start();
    CLogicBaseAMFM* logic = CLogicBaseAMFM::getInstance();
    if (logic != NULL) {
        logic->startBrowseStationStore(this);
    }
}

void CAMFMStationStore::stopBrowseStation()
{
    if (!m_objBrowseTimer.isRunning()) {
        return;
    }
    // Cleared before the stop, so that ending the browse brings no further callback into this
    // object.
    m_objBrowseTimer.setListener(NULL);
    m_objBrowseTimer.stop();
    CLogicBaseAMFM* logic = CLogicBaseAMFM::getInstance();
    if (logic != NULL) {
        logic->stopBrowseStationStore(this);
    }
}

// A tick that ends the browse stops the timer without telling the logic.
void CAMFMStationStore::onTimer(const CTimer*, unsigned int)
{
    int n = static_cast<int>(m_aryEffectiveStation.getCount());
    int start = static_cast<int>(m_uiBrowseStartIndex);
    if (n == 0) {
        m_objBrowseTimer.stop();
        return;
    }
    int current = getCurrentStationIndex();
    if (n == 1) {
        // With a single station there is nothing to move to: a cycle keeps ticking without playing
        // it again, the other types end.
        if (m_eBrowseType != AMFM_BROWSE_CYCLE) {
            m_objBrowseTimer.stop();
        }
    } else if (current == n - 1) {
        // This is the tick after the last station was started, so that station has had its full
        // period. With 4 stations and start 2, AMFM_BROWSE_TO_END plays 2 and 3, then stops here.
        if (m_eBrowseType == AMFM_BROWSE_TO_END) {
            m_objBrowseTimer.stop();
        } else if (m_eBrowseType == AMFM_BROWSE_ONCE_AROUND || m_eBrowseType == AMFM_BROWSE_CYCLE) {
            play(m_aryEffectiveStation.getItem(0));
        }
    } else if (current == start - 1) {
        // With 4 stations and start 2, the positions 2, 3, 0, 1 are played after a wrap. At 1 a
        // cycle goes on to 2, while AMFM_BROWSE_ONCE_AROUND stops.
        if (m_eBrowseType == AMFM_BROWSE_CYCLE && start < n) {
            play(m_aryEffectiveStation.getItem(static_cast<unsigned int>(start)));
        } else {
            m_objBrowseTimer.stop();
        }
    } else {
        play(m_aryEffectiveStation.getItem(static_cast<unsigned int>(current + 1)));
    }
}

void CAMFMStationStore::onTimerComplete(const CTimer*) {}

bool CAMFMStationStore::saveStationStore(CSXMLElement* element)
{
    if (element == NULL) {
        return true;
    }
    for (unsigned int i = 0; i < m_aryStation.getCount(); ++i) {
        CDataAMFMStation* station = m_aryStation[i];
        // Empty slots get a child too, so that a reload can bring the stations back to the same
        // positions.
        CSXMLElement* child = station != NULL ? element->addChild(STATION) : NULL;
        if (child == NULL) {
            continue;
        }
        child->setAttributeInt(BAND_TYPE, static_cast<int>(station->m_eBand));
        child->setAttributeUInt(FREQUENCY, station->m_uiFrequency);
        child->setAttributeBool(IS_STEREO, station->m_bStereo);
        child->setAttributeString(NAME, station->m_strName);
    }
    return true;
}

void CAMFMStationStore::loadStationStore(CSXMLElement* element)
{
    if (element == NULL) {
        return;
    }
    Array2<CSXMLElement*> children;
    element->getChildren(STATION, children);
    for (unsigned int i = 0; i < children.getCount(); ++i) {
        CSXMLElement* child = children.getItem(i);
        // Stations are added behind those the bank already holds; a caller that wants to replace
        // them clears the bank first. The effective list is not rebuilt here, the next step or
        // browse does that.
        CDataAMFMStation* station = createStation();
        if (station == NULL) {
            return;
        }
        station->m_eBand = static_cast<EAMFMBandType>(child->getAttributeUInt(BAND_TYPE));
        station->m_uiFrequency = child->getAttributeUInt(FREQUENCY);
        station->m_bStereo = child->getAttributeBool(IS_STEREO);
        station->m_strName = child->getAttributeString(NAME);
    }
}

} // namespace Tavrel
