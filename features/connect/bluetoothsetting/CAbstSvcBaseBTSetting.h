// CAbstSvcBaseBTSetting: the Bluetooth settings' service proxy. Its imp_ forms are virtual; the
// ones with a common packing come from the table below, setHuDeviceInfo and disConnect are
// written by hand.
#pragma once

#include "features/connect/bluetoothsetting/ISvcBaseBTSetting.h"
#include "platform/framework/service/CBaseService.h"

// P(id, method, packing type, argument types before the caller id...).
#define TAVREL_BTSETTING_PACKED(P)                                                     \
    P(0, getHuDeviceInfo, ::Tavrel::Pack::None)                                         \
    P(2, openHuDevice, ::Tavrel::Pack::None)                                            \
    P(3, closeHuDevice, ::Tavrel::Pack::None)                                           \
    P(4, startSearchDevice, ::Tavrel::Pack::None)                                       \
    P(5, stopSearchDevice, ::Tavrel::Pack::None)                                        \
    P(6, getPairedDeviceList, ::Tavrel::Pack::None)                                     \
    P(7, startPair, ::Tavrel::Pack::Inv<CData_Inv_startPair>, const String&, EBTDeviceType) \
    P(8, acceptPair, ::Tavrel::Pack::Inv<CData_Inv_acceptPair>, const String&, const String&) \
    P(9, rejectPair, ::Tavrel::Pack::Inv<CData_Inv_rejectPair>, const String&, const String&) \
    P(10, stopPair, ::Tavrel::Pack::Str, const String&)                                 \
    P(12, connectProfile, ::Tavrel::Pack::Inv<CData_Inv_connectProfile>, const String&, EBTProfile) \
    P(13, disConnectProfile, ::Tavrel::Pack::Inv<CData_Inv_disConnectProfile>, const String&, EBTProfile) \
    P(14, removeDevice, ::Tavrel::Pack::Str, const String&)                             \
    P(15, removeAllDevice, ::Tavrel::Pack::None)                                        \
    P(16, setRingtone, ::Tavrel::Pack::Value<unsigned int>, unsigned int)               \
    P(17, getRingtone, ::Tavrel::Pack::None)                                            \
    P(19, startPlayRingtone, ::Tavrel::Pack::Value<unsigned int>, unsigned int)         \
    P(20, stopPlayRingtone, ::Tavrel::Pack::None)

#define TAVREL_BTSETTING_MEMBER_(id, name, K, ...)                                        \
    virtual unsigned int imp_##name(TAVREL_PP_PARAMS(__VA_ARGS__) unsigned int callerId); \
    void _##name(unsigned int callerId, ::Tavrel::Object* record);

namespace Tavrel {

class CAbstSvcBaseBTSetting : public CBaseService {
    TAVREL_PROXY_DECLARE(BTSetting)

public:
    TAVREL_BTSETTING_PACKED(TAVREL_BTSETTING_MEMBER_)
    // A new CData_BTDeviceInfo with only the settings of info (name, PIN code, auto connect,
    // pair mode, visibility, a copy of the profiles); NULL info sends nothing (0).
    virtual unsigned int imp_setHuDeviceInfo(CData_BTDeviceInfo* info, unsigned int callerId);
    void _setHuDeviceInfo(unsigned int callerId, Object* record);
    // The address and a deep copy of the profiles in a CData_Inv_disConnect.
    virtual unsigned int imp_disConnect(const String& address, const Array<CData_Profile>& profiles,
                                        unsigned int callerId);
    void _disConnect(unsigned int callerId, Object* record);
};

} // namespace Tavrel
