// The telematics user manager.
#include "features/connect/telematics/CUserManager.h"

#include "features/connect/telematics/TelematicsEvents.h"
#include "platform/framework/thread/CTime.h"

namespace Tavrel {

// Holds the state of the telematics account as the service reports it and answers queries from
// that stored copy. Once the unit is connected it asks for the login state, and a positive answer
// leads to requests for user and vehicle data. Answers and signals arrive in onDispatchEvent,
// whose handlers store the content and then, apart from the login state query, raise an event for
// listeners. User, vehicle and QR data live in owned objects that are created on first arrival,
// updated in place, and dropped on a failed login or a successful logout.
CUserManager::CUserManager()
    : Object(), IEventListener(), m_bLogined(false), m_pQRInfo(NULL), m_uiQRArrivalTick(0), m_pUserInfo(NULL),
      m_pVehicleInfo(NULL), m_iResultCode(0), m_strResultText(), m_pCSPVersion(NULL), m_bDealerLoaded(false),
      m_aryDealer(), m_bRemoteServiceActive(false)
{
}

// Any of these may still be NULL, which delete accepts.
CUserManager::~CUserManager()
{
    delete m_pCSPVersion;
    delete m_pUserInfo;
    delete m_pVehicleInfo;
    delete m_pQRInfo;
}

CUserManager* CUserManager::createObject()
{
    return new CUserManager();
}

void CUserManager::initialize()
{
    Telematics::listenToServiceAndTBox(this);
}

void CUserManager::unInitialize()
{
    Telematics::stopListeningToServiceAndTBox(this);
}

// The check uses the last reported state; m_bLogined changes when an answer arrives, not when a
// request is sent.
void CUserManager::login(String& first, String& second)
{
    if (!m_bLogined) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, login(first, second, 0));
    }
}

void CUserManager::logout()
{
    if (m_bLogined) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, logout(0));
    }
}

// Unsigned arithmetic: a wrapped tick counter gives a large elapsed time, so the code is dropped.
CData_UserQRInfo* CUserManager::getUserQRInfo()
{
    if (m_pQRInfo != NULL) {
        // A code that arrived at tick 1000 with validity 500 is returned at 1499, where 499 is
        // below 500, and dropped at 1500. With 32-bit values the subtraction also holds across a
        // wrap: arrival at 4294967286 and a count of 20 give 30.
        unsigned int elapsed = CTime::getTickCount() - m_uiQRArrivalTick;
        if (elapsed < m_pQRInfo->m_uiValidity) {
            return m_pQRInfo;
        }
        // Pointers returned by earlier calls end here, so callers should ask again each time
        // instead of keeping one. The member is set to NULL so that the next update allocates a
        // new object.
        delete m_pQRInfo;
        m_pQRInfo = NULL;
        m_uiQRArrivalTick = 0;
    }
    TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, getUserQRInfo(0));
    // The member is read again after the request, so this is NULL unless an update was stored
    // during the call.
    return m_pQRInfo;
}

// Once stored, the version is returned without asking again, and dropAccountData leaves it alone.
// Until then each call sends another request.
String* CUserManager::getCSPVersion()
{
    if (m_pCSPVersion == NULL) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, getCSPVersion(0));
    }
    return m_pCSPVersion;
}

void CUserManager::syncDealerInfo()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, getDealerInfo(0));
}

void CUserManager::onTBoxConnectStatus()
{
    if (Telematics::isTBoxConnected()) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, getIsLogined(0));
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, getRemoteServiceActiveStatus(0));
    }
}

// Each case casts the record to the type that belongs to its id, so a new id needs its matching
// type here. Null records are caught in the handlers.
void CUserManager::onDispatchEvent(Object* sender, unsigned int eventId, Object* record)
{
    if (Telematics::takeTBoxEvent(this, sender, eventId) || !Telematics::isServiceProxy(sender)) {
        return;
    }
    switch (eventId) {
    case 0: onRspGetIsUserLogined(static_cast<CData_Rsp_getIsUserLogined*>(record)); break;
    case 1: onRspLogin(static_cast<CData_Rsp_loginResult*>(record)); break;
    case 2: onRspLogout(static_cast<CData_Rsp_loginResult*>(record)); break;
    case 6: onRspGetCSPVersion(static_cast<CData_Rsp_getCSPVersion*>(record)); break;
    case 7: onRspGetDealerInfo(static_cast<CData_Rsp_getDealerInfo*>(record)); break;
    case 1000: onSigUserQRInfoUpdate(static_cast<CData_Sig_userQRInfoUpdate*>(record)); break;
    case 1001: onSigUserInfoUpdate(static_cast<CData_Sig_userInfoUpdate*>(record)); break;
    case 1002: onSigUserVehicleInfoUpdate(static_cast<CData_Sig_userVehicleInfoUpdate*>(record)); break;
    case 1005: onSigRemoteServiceActiveStatus(static_cast<CData_Sig_remoteServiceActiveStatus*>(record)); break;
    default: break;
    }
}

void CUserManager::onRspGetIsUserLogined(CData_Rsp_getIsUserLogined* record)
{
    if (record == NULL) {
        return;
    }
    m_bLogined = record->m_bLogined;
    // What these requests bring in is stored by the handlers for events 1001 and 1002, which raise
    // 5 and 6.
    if (m_bLogined) {
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, getUserInfo(0));
        TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, getUserVehicleInfo(0));
    }
}

// The pointers must become NULL, since the getters hand them out and the update handlers allocate
// only when they find NULL. The arrival tick can stay, as it is read only while a QR object
// exists.
void CUserManager::dropAccountData()
{
    delete m_pUserInfo;
    m_pUserInfo = NULL;
    delete m_pVehicleInfo;
    m_pVehicleInfo = NULL;
    delete m_pQRInfo;
    m_pQRInfo = NULL;
}

void CUserManager::onRspLogin(CData_Rsp_loginResult* record)
{
    if (record == NULL) {
        return;
    }
    // Code and text are stored for success and failure alike, and before the event, so a listener
    // can read them through getLastResultCode and getLastResultText.
    m_iResultCode = record->m_iResultCode;
    m_strResultText = record->m_strResultText;
    if (record->m_bSucceeded) {
        m_bLogined = true;
        Telematics::raise(0, NULL);
    } else {
        // A failed login ends in the logged-out state with no account data, and both are in place
        // before event 1 goes out.
        dropAccountData();
        m_bLogined = false;
        Telematics::raise(1, NULL);
    }
}

void CUserManager::onRspLogout(CData_Rsp_loginResult* record)
{
    if (record == NULL) {
        return;
    }
    m_iResultCode = record->m_iResultCode;
    m_strResultText = record->m_strResultText;
    if (record->m_bSucceeded) {
        dropAccountData();
        m_bLogined = false;
        Telematics::raise(2, NULL);
    } else {
        // After a failed logout the login state and the account data stay as they were; only the
        // result code and text are new.
        Telematics::raise(3, NULL);
    }
}

void CUserManager::onSigUserQRInfoUpdate(CData_Sig_userQRInfoUpdate* record)
{
    if (record == NULL) {
        return;
    }
    if (m_pQRInfo == NULL) {
        m_pQRInfo = new CData_UserQRInfo();
        if (m_pQRInfo == NULL) {
            return;
        }
    }
    m_pQRInfo->m_strQRText = record->m_info.m_strQRText;
    m_pQRInfo->m_uiValidity = record->m_info.m_uiValidity;
    // The validity is measured from the moment of arrival. The tick must be set before event 4, or
    // a listener calling getUserQRInfo at once could have the new code judged by an old tick and
    // dropped.
    m_uiQRArrivalTick = CTime::getTickCount();
    Telematics::raise(4, NULL);
}

void CUserManager::onSigUserInfoUpdate(CData_Sig_userInfoUpdate* record)
{
    if (record == NULL) {
        return;
    }
    // An existing object is reused, so a pointer from getUserInfo survives updates and shows the
    // new values; it ends with dropAccountData.
    if (m_pUserInfo == NULL) {
        m_pUserInfo = new CData_UserInfo();
        if (m_pUserInfo == NULL) {
            return;
        }
    }
    const CData_UserInfo& in = record->m_info;
    m_pUserInfo->m_strUserID = in.m_strUserID;
    m_pUserInfo->m_iValue = in.m_iValue;
    m_pUserInfo->m_strGender = in.m_strGender;
    m_pUserInfo->m_strPhoneNumber = in.m_strPhoneNumber;
    m_pUserInfo->m_strNickName = in.m_strNickName;
    m_pUserInfo->m_strAddress = in.m_strAddress;
    m_pUserInfo->m_strHomePage = in.m_strHomePage;
    Telematics::raise(5, NULL);
}

void CUserManager::onSigUserVehicleInfoUpdate(CData_Sig_userVehicleInfoUpdate* record)
{
    if (record == NULL) {
        return;
    }
    // Reused in the same way as the user info, so the vehicle pointer stays the same from one
    // update to the next.
    if (m_pVehicleInfo == NULL) {
        m_pVehicleInfo = new CData_UserVehicleInfo();
        if (m_pVehicleInfo == NULL) {
            return;
        }
    }
    const CData_UserVehicleInfo& in = record->m_info;
    m_pVehicleInfo->m_strVIN = in.m_strVIN;
    m_pVehicleInfo->m_strSeries = in.m_strSeries;
    m_pVehicleInfo->m_strModel = in.m_strModel;
    m_pVehicleInfo->m_strText4 = in.m_strText4;
    m_pVehicleInfo->m_strColour = in.m_strColour;
    m_pVehicleInfo->m_strPlace = in.m_strPlace;
    m_pVehicleInfo->m_strText7 = in.m_strText7;
    Telematics::raise(6, NULL);
}

void CUserManager::onRspGetCSPVersion(CData_Rsp_getCSPVersion* record)
{
    if (record == NULL) {
        return;
    }
    // Later answers overwrite the same String, so a pointer from getCSPVersion stays usable until
    // the manager is destroyed.
    if (m_pCSPVersion == NULL) {
        m_pCSPVersion = new String();
        if (m_pCSPVersion == NULL) {
            return;
        }
    }
    *m_pCSPVersion = record->m_strVersion;
    Telematics::raise(10, NULL);
}

void CUserManager::onSigRemoteServiceActiveStatus(CData_Sig_remoteServiceActiveStatus* record)
{
    if (record == NULL) {
        return;
    }
    m_bRemoteServiceActive = record->m_bActive;
    Telematics::raise(12, NULL);
}

// The dealers move over from the answer; if the list cannot grow the answer keeps them.
void CUserManager::onRspGetDealerInfo(CData_Rsp_getDealerInfo* record)
{
    if (record == NULL) {
        return;
    }
    // The old dealers leave the list first, so each answer replaces it instead of adding to it. Do
    // not keep a pointer from getDealerInfoByIndex past this point.
    m_aryDealer.clear();
    m_aryDealer.addItems(record->m_aryDealer);
    // Set for an empty answer too, which lets callers tell no dealers from not yet asked.
    m_bDealerLoaded = true;
    Telematics::raise(11, NULL);
}

} // namespace Tavrel
