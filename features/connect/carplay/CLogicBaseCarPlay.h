// CLogicBaseCarPlay: CarPlay projection: on and off, the known devices, the display handed to
// the phone or back, keys and touches, and the stream, night-mode and application statuses.
// Answers are taken without matching request ids.
#pragma once

#include "containers/Compare.h"
#include "containers/Map2.h"
#include "features/connect/carplay/CAbstSvcBaseCarPlay.h"
#include "features/framework/CData_Sig_serviceAvailable.h"
#include "platform/framework/service/CBaseLogic.h"

// E(X, proxy event id, handler, record type).
#define TAVREL_EVENTS_CarPlay(E, X)                                                              \
    E(X, ::Tavrel::EVENT_ID_SERVICE_AVAILABLE, onSigServiceAvailable, CData_Sig_serviceAvailable) \
    E(X, 1, onRspGetEnable, CData_Rsp_CarPlay_flag)                                               \
    E(X, 1000, onSigEnableStatus, CData_Rsp_CarPlay_flag)                                         \
    E(X, 4, onRspGetCarplayDeviceList, CData_Rsp_getCarplayDeviceList)                            \
    E(X, 7, onRspDeleteDevice, CData_Rsp_CarPlay_deleteDevice)                                    \
    E(X, 9, onRspGetNightMode, CData_Rsp_CarPlay_flag)                                            \
    E(X, 1005, onSigNightMode, CData_Rsp_CarPlay_flag)                                            \
    E(X, 1001, onSigConnectStatus, CData_Sig_CarPlay_connectStatus)                               \
    E(X, 1002, onSigVideoStreamStatus, CData_Sig_CarPlay_videoStreamStatus)                       \
    E(X, 1003, onSigAudioStreamStatus, CData_Sig_CarPlay_audioStreamStatus)                       \
    E(X, 1004, onSigAppStatus, CData_Sig_CarPlay_appStatus)

namespace Tavrel {

// Events (no payload unless said): 0 enable, 1 device list, 2 night mode, 10 connect status,
// 11 video stream, 12 an audio stream (the logic's record of that source), 13 application
// statuses.
class CLogicBaseCarPlay : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(CarPlay)

public:
    typedef Map2<String, ECarplayAppStatus, tagStringCompare> MapAppStatus;

    // Six audio sources, types 1 to 6, stream status 0.
    CLogicBaseCarPlay();
    virtual ~CLogicBaseCarPlay();

    virtual bool initialize() override;
    virtual void unInitialize() override;
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    void setEnable(bool enable);
    void connectDevice(const String& device);
    void disconnectDevice(const String& device);
    void deleteDevice(const String& device);
    void setNightMode(bool night);
    void requestDisplayProjection(const String& reason);
    void requestDisplayNative(unsigned int reason);
    void sendHardKey(unsigned int key, int action);
    void sendTouch(unsigned int value, ECarplayTouchType type, int x, int y);

    unsigned int getDevicesCount() const { return m_aryDevice.getCount(); }
    CData_CarPlay_deviceInfo* getDeviceByIndex(unsigned int index) const { return m_aryDevice.getItem(index); }
    // The first device connected (status 2), NULL when none.
    CData_CarPlay_deviceInfo* getConnectedDevice() const;
    // 0 for source 0 and for any value outside 1 to 6.
    int getAudioStreamStatus(ECarplayAudioSourceType source) const;
    // 0 when the application is not known.
    ECarplayAppStatus getAppStatus(const String& app) const;

    bool isEnabled() const { return m_bEnable; }
    bool isNightMode() const { return m_bNightMode; }
    const CData_CarPlay_connectStatus& getConnectStatus() const { return m_connectStatus; }
    int getVideoStreamStatus() const { return m_iVideoStreamStatus; }

protected:
    bool m_bEnable;
    CData_CarPlay_connectStatus m_connectStatus;
    int m_iVideoStreamStatus;
    Array<CData_CarPlay_audioSource> m_aryAudioSource;
    Array<CData_CarPlay_deviceInfo> m_aryDevice;
    bool m_bNightMode;
    MapAppStatus m_mapAppStatus;
};

} // namespace Tavrel
