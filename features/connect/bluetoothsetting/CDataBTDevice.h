// The Bluetooth devices: a remote device (a phone or another kind) and the head unit's own. Each
// holds one CData_BTDeviceInfo; the operations check the device's state, update it, raise the
// settings logic's event and call the service with caller id 0.
#pragma once

#include "features/connect/bluetoothsetting/BTSettingRecords.h"
#include "platform/framework/base/Object.h"

namespace Tavrel {

class CDataBTDevice : public Object {
public:
    CDataBTDevice();
    virtual ~CDataBTDevice();

    CData_BTDeviceInfo& getInfo() { return m_info; }
    const CData_BTDeviceInfo& getInfo() const { return m_info; }
    const String& getAddress() const { return m_info.m_strAddress; }
    const String& getName() const { return m_info.m_strName; }
    EBTDeviceType getDeviceType() const { return m_info.m_eDeviceType; }
    int getPairStatus() const { return m_info.m_iPairStatus; }
    int getOperationState() const { return m_info.m_iOperationState; }
    int getDeviceState() const { return m_info.m_iDeviceState; }

    // The first profile record for profile, NULL when none.
    CData_Profile* getProfile(EBTProfile profile) const;
    // Only at pair status 3: the address and the reported pairing code back to the service.
    void acceptPair();
    void rejectPair();
    // Takes over info's fields but pair status, operation state and searching; the profile
    // records move over (info is left without any).
    void syncDviceInfo(const CData_BTDeviceInfo* info);

    TAVREL_DECLARE_ALLOCATOR("CDataBTDevice")

protected:
    CData_BTDeviceInfo m_info;
};

class CDataBTOutDevice : public CDataBTDevice {
public:
    CDataBTOutDevice() {}
    virtual ~CDataBTOutDevice() {}

    // From operation state 0 and pair status 0 or 4: status 2, operation 1, event 6, startPair.
    void startPair();
    // From pair status 2 or 3: status 5, event 6, stopPair.
    void stopPair();
    // From pair status 6: status 5, event 6, disConnect with the profiles.
    void disConnect();
    // Paired (or connectable), with an enabled record for profile in status 0 or 4: profile
    // status 2, operation 2, event 7, connectProfile.
    void connectProfile(EBTProfile profile);
    // With a record for profile in status 5 or 6: status 3, event 7, disConnectProfile.
    void disConnectProfile(EBTProfile profile);
    void disConnectAllProfile();
    bool isDeviceConnect() const;
    bool isDeviceConnectProfile(EBTProfile profile) const;

    TAVREL_DECLARE_ALLOCATOR("CDataBTOutDevice")
};

class CDataBTOutPhoneDevice : public CDataBTOutDevice {
public:
    CDataBTOutPhoneDevice()
        : m_bSignalAvailable(false), m_uiSignalStrength(0), m_uiBattery(0), m_bSupportCall(false),
          m_bSupportConferenceCall(false)
    {
    }
    virtual ~CDataBTOutPhoneDevice() {}

    bool getSignalAvailable() const { return m_bSignalAvailable; }
    void syncSignalAvailable(bool value) { m_bSignalAvailable = value; }
    unsigned int getSingalStrength() const { return m_uiSignalStrength; }
    void syncSignalStrength(unsigned int value) { m_uiSignalStrength = value; }
    unsigned int getBattery() const { return m_uiBattery; }
    void syncBattery(unsigned int value) { m_uiBattery = value; }
    bool isSupportCall() const { return m_bSupportCall; }
    void syncSupportCall(bool value) { m_bSupportCall = value; }
    bool isSupportConferenceCall() const { return m_bSupportConferenceCall; }
    void syncSupportConferenceCall(bool value) { m_bSupportConferenceCall = value; }

    TAVREL_DECLARE_ALLOCATOR("CDataBTOutPhoneDevice")

private:
    bool m_bSignalAvailable;
    unsigned int m_uiSignalStrength;
    unsigned int m_uiBattery;
    bool m_bSupportCall;
    bool m_bSupportConferenceCall;
};

class CDataBTOutOtherDevice : public CDataBTOutDevice {
public:
    CDataBTOutOtherDevice() {}
    virtual ~CDataBTOutOtherDevice() {}
    TAVREL_DECLARE_ALLOCATOR("CDataBTOutOtherDevice")
};

// A new remote device for a device type: a phone for type 1, another device otherwise (NULL
// when memory runs out).
CDataBTOutDevice* createOutDevice(EBTDeviceType type);

class CDataBTHuDevice : public CDataBTDevice {
public:
    CDataBTHuDevice() : m_bModified(false) {}
    virtual ~CDataBTHuDevice() {}

    // From state 1: state 4, event 6 (no payload), openHuDevice.
    void open();
    // From state 3: state 2, event 6 (no payload), closeHuDevice.
    void close();
    // Each writes its field and sets modified; the PIN code is never logged.
    void setName(const String& name);
    void setPairMode(EBTPairMode mode);
    void setVisibility(bool visible);
    void setPinCode(const String& code);
    void setAutoConnect(bool autoConnect);
    void enableProfile(EBTProfile profile, bool enable);
    bool isEnableProfile(EBTProfile profile) const;
    bool isModified() const { return m_bModified; }
    bool isSearching() const { return m_info.m_bSearching; }
    void setSearching(bool searching) { m_info.m_bSearching = searching; }
    // Only when modified: setHuDeviceInfo, event 0, modified cleared.
    void save();

private:
    bool m_bModified;
};

class CDataBTHuHeadDevice : public CDataBTHuDevice {
public:
    TAVREL_DECLARE_ALLOCATOR("CDataBTHuHeadDevice")
};

class CDataBTHuClientDevice : public CDataBTHuDevice {
public:
    TAVREL_DECLARE_ALLOCATOR("CDataBTHuClientDevice")
};

} // namespace Tavrel
