// CImpSvcDAB: the simulated DAB radio: a fixed list of stations, the play status signalled for
// each command, the station played, and seeks that take a moment to reach the next station.
#pragma once

#include "features/tuner/dab/ISvcBaseDAB.h"
#include "platform/framework/thread/CTimer.h"
#include "platform/framework/thread/ITimerListener.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcDAB : public ISvcBaseDAB, public ITimerListener, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(DAB)

public:
    static constexpr unsigned int STATION_COUNT = 5;
    static constexpr unsigned int SEEK_MS = 500;

    struct tagStationInfo {
        const wchar_t* pName;
        unsigned int uiFrequency; // kHz
    };
    static const tagStationInfo s_aryStation[STATION_COUNT];

    // Status 1 (signal 1003) and the current station (signal 1000).
    virtual unsigned int start(unsigned int callerId) override;
    // Status 0; a running seek ends.
    virtual unsigned int stop(unsigned int callerId) override;
    // Status 2 / status 1.
    virtual unsigned int pause(unsigned int callerId) override;
    virtual unsigned int resume(unsigned int callerId) override;
    // The station list (signal 1001).
    virtual unsigned int getDABStationList(unsigned int callerId) override;
    // station is a position in the list: it becomes current (signal 1000) and plays (status 1).
    // A position past the list is refused with a log line.
    virtual unsigned int playDABStation(unsigned int station, unsigned int callerId) override;
    // No programme guide is simulated: nothing is answered.
    virtual unsigned int getDABStationEPG(unsigned int station, unsigned int callerId) override;
    // After SEEK_MS the next (previous) station, wrapping, is current: signal 1000, then 1004.
    virtual unsigned int seekUp(unsigned int callerId) override;
    virtual unsigned int seekDown(unsigned int callerId) override;

    virtual void onTimer(const CTimer* timer, unsigned int tick) override;
    virtual void onTimerComplete(const CTimer* timer) override;

    unsigned int getCurrentIndex() const { return m_uiCurrentIndex; }

    TAVREL_DECLARE_ALLOCATOR("CImpSvcDAB")

private:
    void sendStatus(unsigned int status);
    void sendCurrentStation();
    void sendSignal(unsigned int id, Object* record);
    void startSeek(bool up);

    unsigned int m_uiPlayStatus;
    unsigned int m_uiCurrentIndex;
    bool m_bSeekUp;
    CTimer m_objSeekTimer;
};

} // namespace Tavrel
