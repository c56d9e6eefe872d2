// CImpSvcAMFM: the simulated AM/FM tuner: ten stations per band (AM and FM) of region 1, the
// current station reported, seeks that sweep in band steps to the next station, automatic scans
// that dwell on each station in turn, and a preset search that answers the station list.
#pragma once

#include "containers/Array.h"
#include "containers/Map.h"
#include "features/tuner/amfm/CDataAMFMStation.h"
#include "features/tuner/amfm/ISvcBaseAMFM.h"
#include "platform/framework/base/String.h"
#include "platform/framework/thread/CTimer.h"
#include "platform/framework/thread/ITimerListener.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcAMFM : public ISvcBaseAMFM, public ITimerListener, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(AMFM)

public:
    // The tuner states, numbered as the tuner logic numbers its activities.
    enum { STATE_PLAYING = 1, STATE_SEEKING_UP = 3, STATE_SEEKING_DOWN = 4, STATE_AUTO_SCAN = 5 };
    static constexpr unsigned int STATION_COUNT = 10;
    static constexpr unsigned int SEEK_STEP_MS = 100;

    struct tagBandLimits {
        unsigned int uiMin;
        unsigned int uiMax;
        unsigned int uiStep;
        EAMFMBandType eBand;
    };
    struct tagRegionInfo {
        unsigned int uiRegion;
        const wchar_t* pName;
        tagBandLimits objFM;
        tagBandLimits objAM;
    };
    struct tagStationInfo {
        unsigned int uiFrequency;
        bool bStereo;
        const wchar_t* pName;
    };
    static const tagRegionInfo s_aryRegion[5];
    static const tagStationInfo s_aryAMInfo_1[STATION_COUNT];
    static const tagStationInfo s_aryFMInfo_1[STATION_COUNT];

    typedef Array<CDataAMFMStation> tagStationList;
    typedef Map<EAMFMBandType, tagStationList, tagNumCompare<EAMFMBandType>> tagBandMap;

    virtual unsigned int start(unsigned int callerId) override;
    virtual unsigned int stop(unsigned int callerId) override;
    virtual unsigned int pause(unsigned int callerId) override;
    virtual unsigned int resume(unsigned int callerId) override;
    virtual unsigned int switchBand(EAMFMBandType band, unsigned int callerId) override;
    virtual unsigned int playStation(EAMFMBandType band, unsigned int frequency, unsigned int callerId) override;
    virtual unsigned int startAutoScan(unsigned int seconds, EAMFMStationAutoScanType type,
                                       unsigned int callerId) override;
    virtual unsigned int stopAutoScan(unsigned int callerId) override;
    virtual unsigned int startSyncPreset(unsigned int value, unsigned int callerId) override;
    virtual unsigned int stopSyncPreset(unsigned int callerId) override;
    virtual unsigned int seekUp(unsigned int callerId) override;
    virtual unsigned int seekDown(unsigned int callerId) override;
    virtual unsigned int stopSeek(unsigned int callerId) override;

    virtual void onTimer(const CTimer* timer, unsigned int tick) override;
    virtual void onTimerComplete(const CTimer* timer) override;

    // The limits of that band in that region, NULL when none.
    static const tagBandLimits* getBandInfo(unsigned int region, EAMFMBandType band);
    // Sends record as signal 1000 (taking it over), or the current station for NULL.
    void updateCurrentStation(CData_Sig_currentStation* record);

    unsigned int getTunerState() const { return m_uiTunerState; }
    unsigned int getCurrentPresetIndex() const { return m_uiCurrentPresetIndex; }

    TAVREL_DECLARE_ALLOCATOR("CImpSvcAMFM")

private:
    tagStationList* currentList();
    void sendFrequency(unsigned int frequency);
    void sendSignal(unsigned int id, Object* record);
    void seek(bool up);
    void onSeekTick();
    void onScanTick();
    // The seek reached its station.
    void seekLanded();

    unsigned int m_uiTunerState;
    unsigned int m_uiCurrentRegion;
    EAMFMBandType m_eCurrentBand;
    unsigned int m_uiCurrentPresetIndex;
    Map<unsigned int, tagBandMap> m_mapStation; // owning both levels: region -> band -> stations
    unsigned int m_uiScanEndIndex;
    unsigned int m_uiSeekFrequency;
    CTimer m_objScanTimer;
    CTimer m_objSeekTimer;
};

} // namespace Tavrel
