// CLogicBaseDAB: the HMI's DAB radio: mirrors the station list, the station being received, the
// play status and the seek status that the service signals, and forwards the HMI's commands.
#pragma once

#include "containers/Array.h"
#include "features/tuner/dab/CAbstSvcBaseDAB.h"
#include "platform/framework/service/CBaseLogic.h"

// E(X, proxy event id, handler, record type), in routing order; signal 1002 is not handled.
#define TAVREL_EVENTS_DAB(E, X)                                             \
    E(X, 1000, onSigCurrentStationUpdate, CData_Sig_currentStationUpdate)   \
    E(X, 1001, onSigStationListUpdate, CData_Sig_stationListUpdate)         \
    E(X, 1003, onSigPlayStatusChanged, CData_Sig_playStatusChanged)         \
    E(X, 1004, onSigSeekEnd, ::Tavrel::Object)

namespace Tavrel {

// Framework thread only. Calls the service with caller id 0; no event has a payload.
class CLogicBaseDAB : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(DAB)

public:
    enum {
        EVENT_STATION_LIST_UPDATED = 1,
        EVENT_CURRENT_STATION_CHANGED = 2,
        EVENT_PLAY_STATUS_CHANGED = 5,
        EVENT_SEEK_STATUS_CHANGED = 6
    };
    enum { PLAY_STOPPED = 0, PLAY_PLAYING = 1, PLAY_PAUSED = 2 };
    enum { SEEK_NONE = 0, SEEK_UP = 1, SEEK_DOWN = 2 };

    CLogicBaseDAB();
    virtual ~CLogicBaseDAB();

    virtual bool initialize() override;
    virtual void unInitialize() override;
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    // Each is sent only in the play status it makes sense in; the status follows signal 1003.
    void start();
    void stop();
    void pause();
    void resume();
    // Ignored while seeking the same way; otherwise the seek status changes and event 6.
    void seekUp();
    void seekDown();

    unsigned int getStationCount() const { return m_aryStation.getCount(); }
    // NULL past the end.
    CDataDABStation* getStationByIndex(unsigned int index) const { return m_aryStation.getItem(index); }
    // The first station on that frequency, NULL when none.
    CDataDABStation* getStationByFrequency(unsigned int frequency) const;
    // The position of that very object, -1 when none.
    int getStationIndex(CDataDABStation* station) const;
    CDataDABStation* getCurrentStation() { return &m_objCurrentStation; }
    unsigned int getPlayStatus() const { return m_uiPlayStatus; }
    unsigned int getSeekStatus() const { return m_uiSeekStatus; }

protected:
    unsigned int m_uiPlayStatus;
    unsigned int m_uiSeekStatus;
    Array<CDataDABStation> m_aryStation; // owning, as last signalled
    CDataDABStation m_objCurrentStation;
};

} // namespace Tavrel
