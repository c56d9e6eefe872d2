// CLogicBaseAMFM: the HMI's AM/FM radio: the station being received, one radio activity at a time
// (play, pause, seek, automatic scan, preset search, browsing a bank), tuning by steps within the
// band plan, station names from the dictionary for the vehicle's region and area, the favourite
// and preset banks, and all of it kept in the logic's XML data.
#pragma once

#include "containers/Array.h"
#include "features/tuner/amfm/CAMFMStationStore.h"
#include "features/tuner/amfm/CAbstSvcBaseAMFM.h"
#include "features/tuner/amfm/CDataAMFMConfig.h"
#include "features/tuner/amfm/CDataAMFMStation.h"
#include "platform/framework/service/CBaseLogic.h"

// E(X, proxy event id, handler, record type), in routing order.
#define TAVREL_EVENTS_AMFM(E, X)                                  \
    E(X, 1000, onSigCurrentStation, CData_Sig_currentStation)      \
    E(X, 1001, onSigAutoScanEnd, ::Tavrel::Object)                 \
    E(X, 1002, onSigAutoSeekEnd, ::Tavrel::Object)                 \
    E(X, 1003, onSigSyncPresetEnd, CData_Sig_syncPresetEnd)        \
    E(X, 1004, onSigStationPower, CData_Sig_stationPower)

namespace Tavrel {

// Framework thread only. Calls the service only through CAbstSvcBaseAMFM::getService() with
// caller id 0; keeps no request ids and reads no responses. No event has a payload.
class CLogicBaseAMFM : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(AMFM)

public:
    enum EState {
        STATE_STOPPED = 0,
        STATE_PLAYING = 1,
        STATE_PAUSED = 2,
        STATE_SEEKING_UP = 3,
        STATE_SEEKING_DOWN = 4,
        STATE_AUTO_SCAN = 5,
        STATE_SYNC_PRESET = 6,
        STATE_BROWSE_PRESET = 7,
        STATE_BROWSE_FAVORITE = 8
    };
    enum {
        EVENT_BAND_CHANGED = 1,
        EVENT_STATION_CHANGED = 2,
        EVENT_PAUSE_CHANGED = 3,
        EVENT_BROWSE_STARTED = 5,
        EVENT_BROWSE_STOPPED = 6,
        EVENT_AUTO_SCAN_STARTED = 10,
        EVENT_AUTO_SCAN_ENDED = 11,
        EVENT_SYNC_PRESET_STARTED = 15,
        EVENT_SYNC_PRESET_ENDED = 17,
        EVENT_SYNC_PRESET_FAILED = 18,
        EVENT_SEEK_STARTED = 21,
        EVENT_SEEK_ENDED = 22,
        EVENT_POWER_WEAK = 23,
        EVENT_POWER_STRONG = 24
    };

    CLogicBaseAMFM();
    virtual ~CLogicBaseAMFM();

    virtual bool initialize() override;
    virtual void unInitialize() override;
    // The configuration and the station dictionary (m_objConfig.loadConfigFile).
    virtual void loadLogicConfig(CINIParser* parser) override;
    // The child "AMFM": region, last station and the banks, as stored; without it, the default
    // presets.
    virtual void loadLogicData(CSXMLElement* element) override;
    // Replaces the child "AMFM" of element (one, however often it is saved into the same element).
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    // --- playing and tuning ---
    void start();
    void stop();
    void pause();
    void resume();
    // Sent unless the current station is already on that band.
    void switchBand(EAMFMBandType band);
    // Ignored for a band above AMFM_BAND_MAX or frequency 0; changes no state.
    void playStation(EAMFMBandType band, unsigned int frequency);
    // The same, and a station outside the current band plan is skipped (isInBandPlan).
    void playStation(CDataAMFMStation* station);
    // Steps within the band plan of the current band and region, wrapping at its ends. Nothing
    // is sent without a band record (or with step 0) or without a current station.
    void tuneUp(unsigned int steps);
    void tuneDown(unsigned int steps);

    // --- searches ---
    void seekUp();
    void seekDown();
    void startAutoScan(unsigned int seconds, EAMFMStationAutoScanType type);
    void startSyncPreset(unsigned int value);
    // restore: the station from before the search is played again (when there was one).
    void stopSeek(bool restore);
    void stopAutoScan(bool restore);
    void stopSyncPreset();

    // --- banks ---
    void initFavoriteStoreByCount(unsigned int count);
    void initPresetStoreByCount(unsigned int count);
    unsigned int getFavoriteStoreCount() const { return m_aryFavoriteStore.getCount(); }
    CAMFMStationStore* getFavoriteStoreByIndex(unsigned int index) const { return m_aryFavoriteStore.getItem(index); }
    void setActiveFavoriteStoreByIndex(unsigned int index);
    CAMFMStationStore* getActiveFavoriteStore() const { return m_aryFavoriteStore.getItem(m_uiActiveFavoriteStore); }
    unsigned int getPresetStoreCount() const { return m_aryPresetStore.getCount(); }
    CAMFMStationStore* getPresetStoreByIndex(unsigned int index) const { return m_aryPresetStore.getItem(index); }
    void setActivePresetStoreByIndex(unsigned int index);
    CAMFMStationStore* getActivePresetStore() const { return m_aryPresetStore.getItem(m_uiActivePresetStore); }
    // index below 0 appends a copy; otherwise the slot takes the station (setStation).
    void addToStationStore(CDataAMFMStation* station, CAMFMStationStore* store, int index);
    // A NULL store means the active bank of that kind.
    void addCurrentStationToFavoriteStore(CAMFMStationStore* store, int index);
    void addCurrentStationToPresetStore(CAMFMStationStore* store, int index);
    // Called by a bank when its browse starts / is stopped. Only one bank browses at a time: a
    // bank that starts ends the browse of any other.
    void startBrowseStationStore(CAMFMStationStore* store);
    void stopBrowseStationStore(CAMFMStationStore* store);
    // The preset banks built afresh from the configuration's default lists.
    void resetDefaultPresetStore();

    // --- region and area ---
    void setCurrentRegion(unsigned int region) { m_uiCurrentRegion = region; }
    unsigned int getCurrentRegion() const { return m_uiCurrentRegion; }
    // Stores the area and renames the current station and every bank's stations for it.
    void updateCurrentArea(const String& province, const String& city, const String& district);

    unsigned int getState() const { return m_uiState; }
    CDataAMFMStation& getCurrentStation() { return m_objCurrentStation; }
    CDataAMFMConfig& getConfig() { return m_objConfig; }
    // False for a band above AMFM_BAND_MAX, and for a frequency outside the range of the band's
    // record in the current region; true when the region has no record for that band.
    bool isInBandPlan(EAMFMBandType band, unsigned int frequency);

protected:
    // Ends the running activity without setting a new state.
    void prepareForNextProcess();
    // Ends every running browse but that of keep.
    void stopOtherBrowses(CAMFMStationStore* keep);
    // The areas of the current region and area; false when there are none.
    bool findCurrentAreas(Array2<unsigned int>& areas);
    void sendPlayStation(EAMFMBandType band, unsigned int frequency);
    // The current station's band record when tuning by steps can use it: NULL without a current
    // station, without a record or with step 0.
    CDataAMFMConfig::tagBandInfo* tuningBand();
    // Ends the running activity, keeps the current station to go back to and takes the state.
    void startSearch(unsigned int state);
    void playStationBeforeSearch();

    unsigned int m_uiState;
    unsigned int m_uiCurrentRegion;
    String m_strProvince;
    String m_strCity;
    String m_strDistrict;
    CDataAMFMConfig m_objConfig;
    CDataAMFMStation m_objCurrentStation;
    CDataAMFMStation m_objStationBeforeSearch; // copy taken when a seek or scan starts
    Array<CAMFMStationStore> m_aryFavoriteStore; // owning
    Array<CAMFMStationStore> m_aryPresetStore;   // owning
    unsigned int m_uiActiveFavoriteStore;
    unsigned int m_uiActivePresetStore;
};

} // namespace Tavrel
