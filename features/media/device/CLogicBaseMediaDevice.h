// CLogicBaseMediaDevice: the media-device feature's logic: twelve device slots with their status,
// content, active flags and sizes, device selection, and the disk browser.
#pragma once

#include "containers/Array.h"
#include "features/framework/CData_Sig_serviceAvailable.h"
#include "features/media/device/CAbstSvcBaseMediaDevice.h"
#include "features/media/device/CDataMediaDevice.h"
#include "features/media/device/CDiskBrowser.h"
#include "platform/framework/service/CBaseLogic.h"

// E(X, proxy event id, handler, record type).
#define TAVREL_EVENTS_MediaDevice(E, X)                                                        \
    E(X, ::Tavrel::EVENT_ID_SERVICE_AVAILABLE, onSigServiceAvailable, CData_Sig_serviceAvailable) \
    E(X, 0, onRspGetDevices, CData_Rsp_getDevices)                                             \
    E(X, 3, onRspGetDeviceInfo, CData_Rsp_getDeviceInfo)                                       \
    E(X, 1000, onSigDeviceStatus, CData_Sig_deviceStatus)                                      \
    E(X, 1001, onSigDeviceContent, CData_Sig_deviceContent)                                    \
    E(X, 1002, onSigDeviceActive, CData_Sig_deviceActive)                                      \
    E(X, 1003, onSigDeviceInfo, CData_Sig_deviceInfo)                                          \
    E(X, 1004, onSigDeviceError, CData_Sig_deviceError)

namespace Tavrel {

// Events: 0-5 a device's status (payload the device), 3/4 its content, 8 the device list,
// 21/22/23 then 20 an activation (audio, video, image), 25 device info, 33 a device error (the
// device or NULL); the disk browser raises 30-33 without payload.
class CLogicBaseMediaDevice : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(MediaDevice)

public:
    static constexpr unsigned int DEVICE_COUNT = 12;

    CLogicBaseMediaDevice();
    virtual ~CLogicBaseMediaDevice();

    virtual bool initialize() override;
    virtual void unInitialize() override;
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    unsigned int getDeviceSize() const { return m_aryDevices.getCount(); }
    CDataMediaDevice* getDeviceByIndex(unsigned int index) const { return m_aryDevices.getItem(index); }
    CDataMediaDevice* getDeviceByType(EMediaDeviceType type) const;
    void selectDevice(EMediaDeviceType type, EMediaType media);
    void disSelectDevice(EMediaDeviceType type, EMediaType media);
    CDataMediaDevice* findActiveDeviceByMediaType(EMediaType media) const;
    bool isSelectingDevice() const;
    void getDeviceInfo(EMediaDeviceType type, unsigned int mask);
    CDiskBrowser& getDiskBrowser() { return m_diskBrowser; }
    unsigned int getLastErrorCode() const { return m_uiLastErrorCode; }

protected:
    void initAllMediaDevice();
    void requestDevices();

    Array<CDataMediaDevice> m_aryDevices; // owned
    unsigned int m_uiGetDevicesRequest;
    unsigned int m_uiLastErrorCode; // of a device type not in the list
    CDiskBrowser m_diskBrowser;
};

} // namespace Tavrel
