// CLogicBaseBTSetting: the Bluetooth settings logic: the head unit's device, the paired and the
// found remote devices, the pairing and profile reports of the service, the ringtones.
#pragma once

#include "containers/Array.h"
#include "features/connect/bluetoothsetting/CAbstSvcBaseBTSetting.h"
#include "features/connect/bluetoothsetting/CDataBTDevice.h"
#include "features/connect/bluetoothsetting/CRingtoneManager.h"
#include "platform/framework/service/CBaseLogic.h"

// E(X, proxy event id, handler, record type).
#define TAVREL_EVENTS_BTSetting(E, X)                                         \
    E(X, -2, onServiceAvailable, CData_Sig_serviceAvailable)                    \
    E(X, 0, onRspHuDeviceInfo, CData_Sig_updateBTHuDeviceInfo)                  \
    E(X, 6, onPairedDeviceList, CData_Rsp_getPairedDeviceList)                  \
    E(X, 1001, onSigHuDeviceInfo, CData_Sig_updateBTHuDeviceInfo)               \
    E(X, 1002, onSigOutDeviceInfo, CData_Sig_updateBTOutDeviceInfo)             \
    E(X, 1010, onSigSearchDeviceUpdate, CData_Sig_searchDeviceUpdate)           \
    E(X, 1011, onSigSearchComplete, Object)                                     \
    E(X, 1012, onSigPairedDeviceList, CData_Rsp_getPairedDeviceList)               \
    E(X, 1020, onSigPairStatus, CData_Sig_pairStatus)                           \
    E(X, 1021, onSigConnectProfileStatus, CData_Sig_connectProfileStatus)

#include "features/framework/CData_Sig_serviceAvailable.h"

namespace Tavrel {

// Events: 0 head-unit information (or its settings saved), 1 a paired phone's state (payload the
// CDataBTOutPhoneDevice), 5 paired list changed, 6 pair status or head-unit state changed
// (payload the remote device, none for the head unit), 7 profile status (payload the device),
// 10 search started, 11 search list changed, 12 search ended, 20 removal of all requested,
// 30 current ringtone (payload the CDataRingtone, or none).
class CLogicBaseBTSetting : public CBaseLogic {
public:
    static String NAME;
    static CLogicBaseBTSetting* createObject();
    static CLogicBaseBTSetting* getInstance();

    CLogicBaseBTSetting();
    virtual ~CLogicBaseBTSetting();

    virtual void onDispatchEvent(Object* sender, unsigned int eventId, Object* record) override;
    virtual bool initialize() override;
    virtual void unInitialize() override;
    // True once the head unit's information has arrived.
    virtual bool isReady() override;
    // The ringtones.
    virtual void loadLogicConfig(CINIParser* ini) override;
    // Nothing is loaded or saved.
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    CDataBTHuClientDevice* getHuDevice() { return &m_huDevice; }
    CRingtoneManager* getRingtoneManager() { return &m_ringtoneManager; }

    unsigned int getOutDeviceSize(bool paired) const;
    CDataBTOutDevice* getOutDeviceByIndex(unsigned int index, bool paired) const;
    CDataBTOutDevice* getOutDeviceByAddress(const String& address, bool paired) const;
    unsigned int getConnectedDeviceSize() const;
    CDataBTOutDevice* getConnectedDeviceByIndex(unsigned int index) const;
    bool isPhoneDeviceConnect() const;
    bool isConnectProfile(EBTProfile profile) const;
    void removeOutDeviceByIndex(unsigned int index);
    void removeOutDeviceByAddress(const String& address);
    void removeOutDevice(CDataBTOutDevice* device);
    void removeAllPairedDevcies();

    void startSearchOutDevice();
    void stopSearchOutDevice();

    // getHuDeviceInfo, getPairedDeviceList, getRingtone.
    void initData();
    // Into the paired list (true) or the search list (false).
    void syncBTOutDeviceList(Array<CData_BTDeviceInfo>* infos, bool paired);

protected:
    TAVREL_EVENTS_BTSetting(TAVREL_LOGIC_HANDLER_DECL_, BTSetting)
    static CLogicBaseBTSetting* s_pInstance;

private:
    Array<CDataBTOutDevice>& list(bool paired) { return paired ? m_aryPairedDevices : m_arySearchedDevices; }
    const Array<CDataBTOutDevice>& list(bool paired) const { return paired ? m_aryPairedDevices : m_arySearchedDevices; }
    // The device's profile record for profile takes status (a new record when it has none).
    static void setProfileStatus(CDataBTOutDevice* device, EBTProfile profile, int status);
    void onHuDeviceInfo(CData_Sig_updateBTHuDeviceInfo* record);

    CDataBTHuClientDevice m_huDevice;
    CDataBTHuHeadDevice m_headDevice; // not used further
    Array<CDataBTOutDevice> m_aryPairedDevices;   // owning
    Array<CDataBTOutDevice> m_arySearchedDevices; // owning
    CRingtoneManager m_ringtoneManager;
    bool m_bReady;
};

} // namespace Tavrel
