// CImpSvcBTSetting: the simulated Bluetooth settings: the head unit's device, three paired and
// five found devices, the pairing exchange with one pairing code, and the profile connections,
// whose phone profiles drive the simulated phone.
//
// The pairing code is the user item [MIMSEY_BT] pairing_code (default "1234"); it is never logged.
#pragma once

#include "features/connect/bluetoothsetting/ISvcBaseBTSetting.h"
#include "platform/framework/base/String.h"
#include "platform/framework/thread/CTimer.h"
#include "platform/framework/thread/ITimerListener.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcBTSetting : public ISvcBaseBTSetting, public ITimerListener, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(BTSetting)

public:
    static const wchar_t* const SETTINGS_SECTION;     // "MIMSEY_BT"
    static const wchar_t* const PAIRING_CODE_KEY;     // "pairing_code"
    static const wchar_t* const DEFAULT_PAIRING_CODE; // "1234"
    static const wchar_t* const FOUND_ADDRESS_PREFIX;  // the found devices' addresses, index last
    static const wchar_t* const PAIRED_ADDRESS_PREFIX; // the paired devices' addresses, index last
    static const wchar_t* const REQUEST_ADDRESS;       // the phone that asks to pair when visible
    static const wchar_t* const REQUEST_NAME;
    static constexpr unsigned int VISIBLE_TICKS = 180;
    static constexpr unsigned int PHONE_SIGNAL_TICKS = 20;

    virtual unsigned int getHuDeviceInfo(unsigned int callerId) override;
    virtual unsigned int setHuDeviceInfo(CData_BTDeviceInfo* info, unsigned int callerId) override;
    virtual unsigned int openHuDevice(unsigned int callerId) override;
    virtual unsigned int closeHuDevice(unsigned int callerId) override;
    virtual unsigned int startSearchDevice(unsigned int callerId) override;
    virtual unsigned int stopSearchDevice(unsigned int callerId) override;
    virtual unsigned int getPairedDeviceList(unsigned int callerId) override;
    virtual unsigned int startPair(const String& address, EBTDeviceType type, unsigned int callerId) override;
    virtual unsigned int acceptPair(const String& address, const String& code, unsigned int callerId) override;
    virtual unsigned int rejectPair(const String& address, const String& code, unsigned int callerId) override;
    virtual unsigned int stopPair(const String& address, unsigned int callerId) override;
    virtual unsigned int disConnect(const String& address, const Array<CData_Profile>& profiles,
                                    unsigned int callerId) override;
    virtual unsigned int connectProfile(const String& address, EBTProfile profile, unsigned int callerId) override;
    virtual unsigned int disConnectProfile(const String& address, EBTProfile profile, unsigned int callerId) override;
    virtual unsigned int removeDevice(const String& address, unsigned int callerId) override;
    virtual unsigned int removeAllDevice(unsigned int callerId) override;
    virtual unsigned int setRingtone(unsigned int ringtone, unsigned int callerId) override;
    virtual unsigned int getRingtone(unsigned int callerId) override;
    virtual unsigned int startPlayRingtone(unsigned int ringtone, unsigned int callerId) override;
    virtual unsigned int stopPlayRingtone(unsigned int callerId) override;

    virtual void onTimer(const CTimer* timer, unsigned int tick) override;
    virtual void onTimerComplete(const CTimer* timer) override;

    void intHuDevice();
    static void copyDeviceInfo(const CData_BTDeviceInfo* from, CData_BTDeviceInfo* to);
    void notifyUpdateBTHuDeviceInfo();
    void sendPhoneSingal();
    void waitSleep(int seconds);

    TAVREL_DECLARE_ALLOCATOR("CImpSvcBTSetting")

private:
    // The setting, or the default when it is not set.
    static String pairingCode();
    static bool addStandardProfiles(CData_BTDeviceInfo* info);
    void sendPairStatus(EBTDeviceType type, const String& address, const String& name, unsigned int status);
    void sendProfileStatus(const String& address, EBTProfile profile, unsigned int status);
    void sendSyncComplete(unsigned int id, unsigned int count);

    CData_BTDeviceInfo* m_pHuDevice; // owned
    CTimer m_visibilityTimer;
    CTimer m_phoneSignalTimer;
};

} // namespace Tavrel
