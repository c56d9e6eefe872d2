// CLogicBaseWIFI: the head unit's WIFI device and the outside networks a search finds.
#pragma once

#include "features/connect/wifi/CDataWIFIDevice.h"
#include "features/framework/CData_Sig_serviceAvailable.h"
#include "platform/framework/service/CBaseLogic.h"

// E(X, proxy event id, handler, record type).
#define TAVREL_EVENTS_WIFI(E, X)                                                                \
    E(X, ::Tavrel::EVENT_ID_SERVICE_AVAILABLE, onSigServiceAvailable, CData_Sig_serviceAvailable) \
    E(X, 0, onRspGetWIFIHuDevcieInfo, CData_Rsp_getWIFIHuDevcieInfo)                            \
    E(X, 1000, onSigUpdateWIFIDevice, CData_Sig_updateWIFIDevice)                               \
    E(X, 1001, onSigConnectWIFIStatus, CData_Sig_connectWIFIStatus)                             \
    E(X, 1002, onSigEnableWIFIStatus, CData_Sig_enableWIFIStatus)                               \
    E(X, 1003, onSigEnableAPStatus, CData_Sig_enableAPStatus)                                   \
    E(X, 1004, onSigPasswordErrorWIFI, CData_Sig_passwordErrorWIFI)                             \
    E(X, 1005, onSigUpdateWIFIHuDeviceInfo, CData_Sig_updateWIFIHuDeviceInfo)

namespace Tavrel {

// Events (no payload): 0 enable status, 1 connect status, 2 the device list changed, 10 search
// started, 11 search stopped, 15 wrong password, 17 access-point status, 18 head-unit info.
class CLogicBaseWIFI : public CBaseLogic {
    TAVREL_LOGIC_DECLARE(WIFI)

public:
    CLogicBaseWIFI();
    // Deletes every out device.
    virtual ~CLogicBaseWIFI();

    virtual bool initialize() override;
    virtual void unInitialize() override;
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    CDataWIFIHuDevice& getHuDevice() { return m_huDevice; }
    void getWIFIHuDeviceInfo();
    unsigned int getOutDeviceSize() const { return m_aryOutDevice.getCount(); }
    CDataWIFIOutDevice* getOutDeviceByIndex(unsigned int index) const { return m_aryOutDevice.getItem(index); }
    CDataWIFIOutDevice* getOutDeviceBySSID(const String& ssid) const;
    // The first out device that is connected (status 4), NULL when none.
    CDataWIFIOutDevice* getActiveDevice() const;
    // Remove and delete locally; nothing is sent.
    void deleteOutDevcieByIndex(unsigned int index);
    void deleteOutDevcie(CDataWIFIOutDevice* device);
    void deleteAllOutDevcie();
    // Empties the list, asks for a search, raises 10.
    void startSearchOutDevice();
    void stopSearchOutDevice();

protected:
    CDataWIFIHuDevice m_huDevice;
    Array<CDataWIFIOutDevice> m_aryOutDevice;
};

} // namespace Tavrel
