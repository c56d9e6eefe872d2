// CCarStatusManager: the vehicle states the camera and parking screens depend on: reverse gear,
// speed exceeded, the kind of driver-assistance device, trunk, rear-view mirror and trailer mode.
#pragma once

#include "features/control/adas/ADASRecords.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

// Every signal is stored; all but the device type raise their event each time, changed or not.
class CCarStatusManager : public Object, public IEventListener {
public:
    CCarStatusManager();
    virtual ~CCarStatusManager();
    virtual void onDispatchEvent(Object* sender, unsigned int id, Object* record) override;
    virtual bool isReverseGear() { return m_bReverseGear; }
    static CCarStatusManager* createObject();

    void initialize();
    void unInitialize();

    unsigned int m_uiDeviceType;
    bool m_bReverseGear;
    unsigned int m_uiSpeedExceed;
    unsigned int m_uiTrunkState;
    unsigned int m_uiRearViewMirrorState;
    unsigned int m_uiTrailerMode;

    TAVREL_DECLARE_ALLOCATOR("CCarStatusManager")

protected:
    void onSigReverseGear(CData_Sig_reverseGear* record);
    void onSigSpeedExceed(CData_Sig_speedExceed* record);
    void onSigADASDeviceType(CData_Sig_ADASDeviceType* record);
    void onSigTrunkState(CData_Sig_trunkState* record);
    void onSigRearViewMirrorState(CData_Sig_rearViewMirrorState* record);
    void onSigTrailerMode(CData_Sig_trailerMode* record);
};

} // namespace Tavrel
