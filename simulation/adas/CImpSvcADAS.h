// CImpSvcADAS: the simulated driver assistance: on connect it announces its device type and,
// three seconds later, the around view as entered and four radar distances. Entering the
// reversing camera or the around view, guide lines, opening and closing cameras, recording, the
// recorder's browser and player, the record settings, the SD-card format and the reset are
// answered at once with fixed answers (all successful but the reset); the rest is accepted
// without answer. It keeps no state but its availability.
#pragma once

#include "features/control/adas/ISvcBaseADAS.h"
#include "platform/framework/thread/CTimer.h"
#include "platform/framework/thread/ITimerListener.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcADAS : public ISvcBaseADAS, public CAdapterSimulatorListener, public ITimerListener {
    TAVREL_IMPSVC_DECLARE(ADAS)

public:
    static constexpr unsigned int START_UP_DELAY_MS = 3000;
    static constexpr unsigned int DEVICE_TYPE = 1;
    static constexpr unsigned int RECORD_LENGTH = 120;
    static constexpr unsigned int RECORD_RESOLUTION = 1;

    virtual unsigned int enterRVC(unsigned int callerId) override;
    virtual unsigned int leaveRVC(unsigned int callerId) override;
    virtual unsigned int enterAVM(unsigned int callerId) override;
    virtual unsigned int leaveAVM(unsigned int callerId) override;
    virtual unsigned int enterAPA(unsigned int callerId) override;
    virtual unsigned int leaveAPA(unsigned int callerId) override;
    virtual unsigned int enterDVR(unsigned int callerId) override;
    virtual unsigned int leaveDVR(unsigned int callerId) override;
    virtual unsigned int enterSVC(unsigned int callerId) override;
    virtual unsigned int leaveSVC(unsigned int callerId) override;
    virtual unsigned int enterMOD(unsigned int callerId) override;
    virtual unsigned int leaveMOD(unsigned int callerId) override;
    virtual unsigned int showRVCGuidline(EGuidLineType type, unsigned int callerId) override;
    virtual unsigned int hideRVCGuidline(EGuidLineType type, unsigned int callerId) override;
    virtual unsigned int showAVMGuidline(EGuidLineType type, EADASDirection direction, unsigned int callerId) override;
    virtual unsigned int hideAVMGuidline(EGuidLineType type, EADASDirection direction, unsigned int callerId) override;
    virtual unsigned int openCamera(CDataCamera* camera, unsigned int callerId) override;
    virtual unsigned int closeCamera(CDataCamera* camera, unsigned int callerId) override;
    virtual unsigned int setCameraPos(CDataCamera* camera, unsigned int callerId) override;
    virtual unsigned int zoomCamera(CDataCamera* camera, unsigned int callerId) override;
    virtual unsigned int changeCameraColor(CDataCamera* camera, unsigned int callerId) override;
    virtual unsigned int doCameraTouch(unsigned int cameraID, int x, int y, EADASTouchType type, unsigned int callerId) override;
    virtual unsigned int enterDVRRecord(unsigned int callerId) override;
    virtual unsigned int leaveDVRRecord(unsigned int callerId) override;
    virtual unsigned int startVideoRecord(unsigned int callerId) override;
    virtual unsigned int stopVideoRecord(unsigned int callerId) override;
    virtual unsigned int startAudioRecord(unsigned int callerId) override;
    virtual unsigned int stopAudioRecord(unsigned int callerId) override;
    virtual unsigned int enterDVRBrower(EDVRRecordType type, unsigned int callerId) override;
    virtual unsigned int leaveDVRBrower(unsigned int callerId) override;
    virtual unsigned int deleteRecord(Array2<unsigned int>& ids, unsigned int callerId) override;
    virtual unsigned int deleteAllRecord(unsigned int callerId) override;
    virtual unsigned int moveRecord(Array2<unsigned int>& ids, unsigned int callerId) override;
    virtual unsigned int moveAllRecord(unsigned int callerId) override;
    virtual unsigned int nextDVRPage(unsigned int callerId) override;
    virtual unsigned int previousDVRPage(unsigned int callerId) override;
    virtual unsigned int enterDVRPlayer(unsigned int callerId) override;
    virtual unsigned int leaveDVRPlayer(unsigned int callerId) override;
    virtual unsigned int play(unsigned int index, unsigned int callerId) override;
    virtual unsigned int pause(unsigned int callerId) override;
    virtual unsigned int resume(unsigned int callerId) override;
    virtual unsigned int stop(unsigned int callerId) override;
    virtual unsigned int playNext(unsigned int callerId) override;
    virtual unsigned int playPrev(unsigned int callerId) override;
    virtual unsigned int setRecordLength(unsigned int length, unsigned int callerId) override;
    virtual unsigned int setRecordResolution(EDVRRecordResolution resolution, unsigned int callerId) override;
    virtual unsigned int formatSDCard(unsigned int callerId) override;
    virtual unsigned int resetDVR(unsigned int callerId) override;
    virtual unsigned int startHorizontalParkIn(unsigned int callerId) override;
    virtual unsigned int startVerticalParkIn(unsigned int callerId) override;
    virtual unsigned int startParkOut(unsigned int callerId) override;
    // Nothing per tick; at completion signal 1009 (no record) and the radar distances
    // (1, 100), (2, 10), (3, 50), (4, 200).
    virtual void onTimer(const CTimer* timer, unsigned int tick) override;
    virtual void onTimerComplete(const CTimer* timer) override;

    TAVREL_DECLARE_PLAIN_ALLOCATOR()

private:
    // The answers go to the framework, which frees the records after dispatch.
    static void signal(unsigned int id, Object* record);
    static void respond(unsigned int id, Object* record);
    static void sendGuidLine(bool rvc, EGuidLineState state);

    CTimer m_timer; // the start-up announcement
};

} // namespace Tavrel
