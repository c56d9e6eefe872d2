// The simulated telematics box.
#include "simulation/tbox/CImpSvcTBox.h"

#include "features/connect/tbox/CAbstSvcBaseTBox.h"

namespace Tavrel {

TAVREL_IMPSVC_DEFINE(TBox)
TAVREL_IMPSVC_DEFINE_AVAILABILITY(TBox)

CImpSvcTBox::CImpSvcTBox() : m_bAvailable(false) {}

CImpSvcTBox::~CImpSvcTBox() {}

// Records go to the framework, which frees them after dispatch.
void CImpSvcTBox::answer(unsigned int id, unsigned int callerId, Object* record)
{
    CAbstSvcBaseTBox* proxy = CAbstSvcBaseTBox::getInstance();
    // Takes care of both failures for all the getters: without a proxy the framework never
    // receives the record, so it is freed here, and deleting a NULL record does nothing.
    if (record == NULL || proxy == NULL) {
        delete record;
        return;
    }
    proxy->dispatchMethodResponse(id, callerId, record);
}

// The requested flag is not kept: the next enable answer is still true.
unsigned int CImpSvcTBox::setTBoxEnableStatus(bool, unsigned int callerId)
{
    // Nothing is sent back for this call; the caller only gets its own value returned.
    return callerId;
}

unsigned int CImpSvcTBox::getTBoxEnableStatus(unsigned int callerId)
{
    CData_Sig_TBoxEnableStatus* record = new CData_Sig_TBoxEnableStatus();
    // A failed allocation only skips the filling. The NULL goes on to answer, which drops it, and
    // the caller still gets its value back without a response.
    if (record != NULL) {
        record->m_bEnabled = true;
    }
    // The record is of a signal type but goes out as a method response with the caller's id, so it
    // answers this request. The login and config getters do the same with 1005 and 1006.
    answer(1004, callerId, record);
    return callerId;
}

unsigned int CImpSvcTBox::getTBoxConnectStatus(unsigned int callerId)
{
    CData_Rsp_getTBoxConnectStatus* record = new CData_Rsp_getTBoxConnectStatus();
    if (record != NULL) {
        // The helper takes a reference, so it may only be called after the NULL test; the version
        // and SIM getters follow the same pattern.
        rspGetTBoxConnectStatus(*record);
    }
    answer(0, callerId, record);
    return callerId;
}

unsigned int CImpSvcTBox::getTBoxLoginStatus(unsigned int callerId)
{
    CData_Sig_TBoxLoginStatus* record = new CData_Sig_TBoxLoginStatus();
    if (record != NULL) {
        // Always true, whatever was requested before: the service keeps no login state.
        record->m_bLoggedIn = true;
    }
    answer(1005, callerId, record);
    return callerId;
}

unsigned int CImpSvcTBox::getTBoxConfigStatus(unsigned int callerId)
{
    CData_Sig_TBoxConfigStatus* record = new CData_Sig_TBoxConfigStatus();
    if (record != NULL) {
        record->m_bConfigured = true;
    }
    answer(1006, callerId, record);
    return callerId;
}

unsigned int CImpSvcTBox::getTBoxVersionInfo(unsigned int callerId)
{
    CData_Rsp_getTBoxVersionInfo* record = new CData_Rsp_getTBoxVersionInfo();
    if (record != NULL) {
        rspGetTBoxVersionInfo(*record);
    }
    answer(1, callerId, record);
    return callerId;
}

unsigned int CImpSvcTBox::getSIMStatus(unsigned int callerId)
{
    CData_Rsp_getSIMStatus* record = new CData_Rsp_getSIMStatus();
    if (record != NULL) {
        rspGetSIMStatus(*record);
    }
    answer(2, callerId, record);
    return callerId;
}

unsigned int CImpSvcTBox::getTrafficDataSummary(unsigned int callerId)
{
    CData_Rsp_getTrafficDataSummary* record = new CData_Rsp_getTrafficDataSummary();
    if (record != NULL) {
        // Fixed sample figures; no traffic is counted, so repeated requests give the same summary.
        record->m_summary.m_uiCounter1 = 2;
        record->m_summary.m_uiCounter2 = 2;
    }
    answer(7, callerId, record);
    return callerId;
}

void CImpSvcTBox::rspGetTBoxConnectStatus(CData_Rsp_getTBoxConnectStatus& record)
{
    record.m_bConnected = true;
}

void CImpSvcTBox::rspGetTBoxVersionInfo(CData_Rsp_getTBoxVersionInfo& record)
{
    // Fixed sample texts. The serial number is a string, which keeps its leading zero.
    record.m_info.m_strMPUVersion = L"MPU Version 01";
    record.m_info.m_strMCUVersion = L"MCU Version 0.0.1";
    record.m_info.m_strHWVersion = L"HW_V1.0";
    record.m_info.m_strProtocolVersion = L"CommuProtl_V1.0";
    record.m_info.m_strSerialNumber = L"0123456789";
}

// A sample number from the range kept for fiction.
void CImpSvcTBox::rspGetSIMStatus(CData_Rsp_getSIMStatus& record)
{
    record.m_status.m_uiSIMStatus = 1;
    // Kept as text too: these eleven digits would not fit an unsigned 32-bit number, which ends at
    // 4294967295.
    record.m_status.m_strSIMNumber = L"15550100123";
}

} // namespace Tavrel
