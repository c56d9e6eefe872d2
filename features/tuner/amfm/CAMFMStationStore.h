// CAMFMStationStore: one bank of stations (favourites or presets) of the AM/FM logic: slots that
// may be empty, stepping through the stations that are not, browsing them on a timer, and their
// XML form. Created and owned by CLogicBaseAMFM, which it calls back through its singleton.
#pragma once

#include "containers/Array.h"
#include "containers/Array2.h"
#include "features/tuner/amfm/CDataAMFMStation.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/thread/CTimer.h"
#include "platform/framework/thread/ITimerListener.h"

namespace Tavrel {

class CSXMLElement;

// Framework thread only, the browse timer's ticks included.
class CAMFMStationStore : public Object, public ITimerListener {
public:
    CAMFMStationStore();
    // Stops a running browse without telling the logic.
    virtual ~CAMFMStationStore();

    unsigned int getStationSize() const { return m_aryStation.getCount(); }
    // NULL past the end.
    CDataAMFMStation* getStationByIndex(unsigned int index) const;
    // The first station on that frequency, NULL when none.
    CDataAMFMStation* getStationByFrequency(unsigned int frequency) const;
    bool checkStationExist(unsigned int frequency) const;
    // The slot holding that very object, -1 when none.
    int getStationIndex(CDataAMFMStation* station) const;

    // Appends count empty stations.
    void createStation(unsigned int count);
    // Appends one empty station and returns it; NULL when memory runs out.
    CDataAMFMStation* createStation();
    // copyFrom into the slot; ignored past the end or for NULL.
    void setStation(unsigned int index, CDataAMFMStation* station);
    // Removing slots ends a running browse (the logic is told) and rebuilds the effective list,
    // so it never points at a removed station.
    void deleteStationByIndex(unsigned int index);
    void deleteStation(CDataAMFMStation* station);
    void clearAllStation();
    // Every station that is not empty takes the dictionary's name for its frequency.
    void updateStationName(unsigned int region, const Array2<unsigned int>& areas);

    // The stations that are not empty and that the logic's current band plan accepts
    // (CLogicBaseAMFM::isInBandPlan), in slot order.
    void buildEffectiveStations();
    // The position of the logic's current station in the effective list as last built; -1 when
    // it is empty or not there.
    int getCurrentStationIndex();
    // Plays the previous / next station of the bank, without wrapping.
    void playPreviousStation();
    void playNextStation();

    // Plays the stations from slot index on, one every seconds, until the browse type ends it.
    // Ignored while a browse runs or past the end.
    void startBrowseStation(unsigned int index, unsigned int seconds, EAMFMStationBrowseType type);
    // Only while browsing: ends it and tells the logic.
    void stopBrowseStation();
    bool isBrowsing() const { return m_objBrowseTimer.isRunning(); }

    virtual void onTimer(const CTimer* timer, unsigned int tick) override;
    virtual void onTimerComplete(const CTimer* timer) override;

    // One "Station" child per slot; always true.
    bool saveStationStore(CSXMLElement* element);
    // Appends a station per "Station" child, as stored.
    void loadStationStore(CSXMLElement* element);

    TAVREL_DECLARE_ALLOCATOR("CAMFMStationStore")

protected:
    void play(CDataAMFMStation* station);
    // After slots were removed.
    void afterRemoval();

    Array<CDataAMFMStation> m_aryStation;           // owning: the slots
    Array2<CDataAMFMStation*> m_aryEffectiveStation; // not owning: stations of m_aryStation
    EAMFMStationBrowseType m_eBrowseType;
    unsigned int m_uiBrowseStartIndex;
    CTimer m_objBrowseTimer;

private:
    CAMFMStationStore(const CAMFMStationStore&);
    CAMFMStationStore& operator=(const CAMFMStationStore&);
};

} // namespace Tavrel
