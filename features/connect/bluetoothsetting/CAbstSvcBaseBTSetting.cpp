// The Bluetooth settings' service proxy and its registration name.
#include "features/connect/bluetoothsetting/CAbstSvcBaseBTSetting.h"

namespace Tavrel {

// Sends the settings' requests to the service and, on the receiving side, hands them to the
// implementation. For each row of the header's table the macro builds a pair: an imp_ form packs
// the arguments and invokes by id, and the underscore form unpacks the record and calls
// m_pImpService, or does nothing when that is NULL. Two requests that carry profile lists, ids 1
// and 11, are written out below and follow the same path. They use ids the table leaves free, so a
// new row must not take either.
TAVREL_DEFINE_SERVICE_NAME(BTSetting)
TAVREL_PROXY_DEFINE(BTSetting)

#define TAVREL_BTSETTING_BODY_(id, name, K, ...)                                                      \
    unsigned int CAbstSvcBaseBTSetting::imp_##name(TAVREL_PP_PARAMS(__VA_ARGS__) unsigned int)         \
    {                                                                                                  \
        return Pack::invokePacked<K>(this, (id), "CAbstSvcBaseBTSetting", #name TAVREL_PP_LARGS(__VA_ARGS__)); \
    }                                                                                                  \
    void CAbstSvcBaseBTSetting::_##name(unsigned int callerId, Object* record)                        \
    {                                                                                                  \
        ISvcBaseBTSetting* impService = m_pImpService;                                                 \
        if (impService == NULL) {                                                                      \
            return;                                                                                    \
        }                                                                                              \
        K::template unpack<__VA_ARGS__>(                                                               \
            record, [impService, callerId](auto&&... args) { impService->name(args..., callerId); });   \
    }

TAVREL_BTSETTING_PACKED(TAVREL_BTSETTING_BODY_)

bool copyProfiles(const Array<CData_Profile>& from, Array<CData_Profile>& to)
{
    // Entries that are NULL are skipped, so to can gain fewer items than from holds. Copies are
    // appended; whatever to held before stays.
    for (unsigned int i = 0; i < from.getCount(); ++i) {
        const CData_Profile* source = from.getItem(i);
        if (source == NULL) {
            continue;
        }
        CData_Profile* copy = new CData_Profile(source->m_bEnabled, source->m_eProfile, source->m_iProfileStatus);
        // One branch serves both failures, as deleting a NULL copy does nothing. Copies already
        // added stay in to, so both callers here drop the whole record on false.
        if (copy == NULL || !to.addItem(copy)) {
            delete copy;
            return false;
        }
    }
    return true;
}

// Device state 0 is neither closed (1) nor open (3), so a head unit ignores open() and close()
// until real information is synced in. Pair status 0 and operation state 0 are what startPair()
// asks for.
CData_BTDeviceInfo::CData_BTDeviceInfo()
    : m_eDeviceType(BT_DEVICE_TYPE_OTHER), m_bVisibility(false), m_uiVisibleTime(0), m_strAddress(), m_strName(),
      m_strPinCode(), m_bAutoConnect(false), m_aryProfiles(), m_iDeviceState(0), m_ePairMode(BT_PAIR_MODE_DEFAULT),
      m_iPairStatus(0), m_iOperationState(0), m_bSearching(false), m_bConnectable(false)
{
}

unsigned int CAbstSvcBaseBTSetting::imp_setHuDeviceInfo(CData_BTDeviceInfo* info, unsigned int)
{
    if (info == NULL) {
        return 0;
    }
    // The caller's info can't be sent itself: the record is freed after dispatch, while save()
    // passes the address of a member.
    CData_BTDeviceInfo* record = new CData_BTDeviceInfo(); // freed by the framework after dispatch
    if (record == NULL) {
        CLog::error2(L"Tavrel", L"CAbstSvcBaseBTSetting::imp_setHuDeviceInfo: no record, nothing sent");
        return 0;
    }
    record->m_strName = info->m_strName;
    record->m_strPinCode = info->m_strPinCode;
    record->m_bAutoConnect = info->m_bAutoConnect;
    record->m_ePairMode = info->m_ePairMode;
    record->m_bVisibility = info->m_bVisibility;
    if (!copyProfiles(info->m_aryProfiles, record->m_aryProfiles)) {
        delete record;
        CLog::error2(L"Tavrel", L"CAbstSvcBaseBTSetting::imp_setHuDeviceInfo: no record, nothing sent");
        return 0;
    }
    return invoke(1, record);
}

// The cast relies on id 1 carrying a CData_BTDeviceInfo, as the imp_ form above sends it. The
// record is only lent to the implementation here and not deleted.
void CAbstSvcBaseBTSetting::_setHuDeviceInfo(unsigned int callerId, Object* record)
{
    if (m_pImpService != NULL && record != NULL) {
        m_pImpService->setHuDeviceInfo(static_cast<CData_BTDeviceInfo*>(record), callerId);
    }
}

unsigned int CAbstSvcBaseBTSetting::imp_disConnect(const String& address, const Array<CData_Profile>& profiles,
                                                   unsigned int)
{
    CData_Inv_disConnect* record = new CData_Inv_disConnect(); // freed by the framework after dispatch
    // The order of the test matters: the profiles are copied only once the record exists. After a
    // failed copy the half-filled record is deleted and 0 returned, so no partial list is sent.
    if (record == NULL || !copyProfiles(profiles, record->m_aryProfiles)) {
        delete record;
        CLog::error2(L"Tavrel", L"CAbstSvcBaseBTSetting::imp_disConnect: no record, nothing sent");
        return 0;
    }
    record->m_strAddress = address;
    return invoke(11, record);
}

void CAbstSvcBaseBTSetting::_disConnect(unsigned int callerId, Object* record)
{
    CData_Inv_disConnect* args = static_cast<CData_Inv_disConnect*>(record);
    if (m_pImpService != NULL && args != NULL) {
        m_pImpService->disConnect(args->m_strAddress, args->m_aryProfiles, callerId);
    }
}

} // namespace Tavrel
