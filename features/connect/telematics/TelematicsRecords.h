// The telematics services' records: the argument records the proxy builds, the value records
// the managers keep and the answers they read.
#pragma once

#include "containers/Array.h"
#include "containers/Array2.h"
#include "features/framework/FeaturePattern.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"

namespace Tavrel {

// Passed through unchanged; their numbers are the service's (any int is a value).
enum ETBoxCallType : int { TBOX_CALL_TYPE_DEFAULT = 10 };
enum ESMSReadStatus : int { SMS_READ_STATUS_NONE = 0, SMS_READ_STATUS_READ = 1, SMS_READ_STATUS_UNREAD = 2 };
enum EWeatherAlert : int { WEATHER_ALERT_NONE = 0 };

// ---- argument records ----

// The two login texts, in argument order. They are credentials: nothing logs this record.
class CData_Inv_login : public Object {
public:
    CData_Inv_login() {}
    virtual ~CData_Inv_login() {}
    String m_strFirst;
    String m_strSecond;
    TAVREL_INV_FIELDS(m_strFirst, m_strSecond)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_login")
};

class CData_Inv_startCall : public Object {
public:
    CData_Inv_startCall() : m_eType(TBOX_CALL_TYPE_DEFAULT) {}
    virtual ~CData_Inv_startCall() {}
    ETBoxCallType m_eType;
    String m_strNumber;
    TAVREL_INV_FIELDS(m_eType, m_strNumber)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_startCall")
};

class CData_Inv_sendDTMFCode : public Object {
public:
    CData_Inv_sendDTMFCode() : m_iCallID(0), m_wcCode(0) {}
    virtual ~CData_Inv_sendDTMFCode() {}
    int m_iCallID;
    wchar_t m_wcCode;
    TAVREL_INV_FIELDS(m_iCallID, m_wcCode)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_sendDTMFCode")
};

// The record of requestNewsList.
class CData_Inv_getNewsItems : public Object {
public:
    CData_Inv_getNewsItems() : m_uiNewsType(0), m_uiStartIndex(0) {}
    virtual ~CData_Inv_getNewsItems() {}
    unsigned int m_uiNewsType;
    unsigned int m_uiStartIndex;
    TAVREL_INV_FIELDS(m_uiNewsType, m_uiStartIndex)
    TAVREL_DECLARE_ALLOCATOR("CData_Inv_getNewsItems")
};

// ---- user ----

// The login QR code and how many ticks it stays valid. The text is a login token: never logged.
class CData_UserQRInfo : public Object {
public:
    CData_UserQRInfo() : m_uiValidity(0) {}
    virtual ~CData_UserQRInfo() {}
    String m_strQRText;
    unsigned int m_uiValidity;
    TAVREL_DECLARE_ALLOCATOR("CData_UserQRInfo")
};

class CData_UserInfo : public Object {
public:
    CData_UserInfo() : m_iValue(0) {}
    virtual ~CData_UserInfo() {}
    String m_strUserID;
    int m_iValue;
    String m_strGender;
    String m_strPhoneNumber;
    String m_strNickName;
    String m_strAddress;
    String m_strHomePage;
    TAVREL_DECLARE_ALLOCATOR("CData_UserInfo")
};

class CData_UserVehicleInfo : public Object {
public:
    CData_UserVehicleInfo() {}
    virtual ~CData_UserVehicleInfo() {}
    String m_strVIN;
    String m_strSeries;
    String m_strModel;
    String m_strText4;
    String m_strColour;
    String m_strPlace;
    String m_strText7;
    TAVREL_DECLARE_ALLOCATOR("CData_UserVehicleInfo")
};

class CData_DealerInfo : public Object {
public:
    CData_DealerInfo() {}
    // Defined in the library, so that elements the logic takes over from an answer keep their
    // class after the plug-in that built them is unloaded.
    virtual ~CData_DealerInfo();
    String m_strName;
    String m_strAddress;
    String m_strPhone;
    TAVREL_DECLARE_ALLOCATOR("CData_DealerInfo")
};

class CData_Rsp_getIsUserLogined : public CBaseData {
public:
    CData_Rsp_getIsUserLogined() : m_bLogined(false) {}
    bool m_bLogined;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getIsUserLogined")
};

// The answers of login (1) and logout (2).
class CData_Rsp_loginResult : public CBaseData {
public:
    CData_Rsp_loginResult() : m_bSucceeded(false), m_iResultCode(0) {}
    bool m_bSucceeded;
    int m_iResultCode;
    String m_strResultText;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_loginResult")
};

class CData_Sig_userQRInfoUpdate : public CBaseData {
public:
    CData_UserQRInfo m_info;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_userQRInfoUpdate")
};

class CData_Sig_userInfoUpdate : public CBaseData {
public:
    CData_UserInfo m_info;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_userInfoUpdate")
};

class CData_Sig_userVehicleInfoUpdate : public CBaseData {
public:
    CData_UserVehicleInfo m_info;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_userVehicleInfoUpdate")
};

class CData_Rsp_getCSPVersion : public CBaseData {
public:
    String m_strVersion;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getCSPVersion")
};

class CData_Rsp_getDealerInfo : public CBaseData {
public:
    Array<CData_DealerInfo> m_aryDealer;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getDealerInfo")
};

class CData_Sig_remoteServiceActiveStatus : public CBaseData {
public:
    CData_Sig_remoteServiceActiveStatus() : m_bActive(false) {}
    bool m_bActive;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_remoteServiceActiveStatus")
};

// ---- calls ----

class CData_TBoxCallInfo : public Object {
public:
    CData_TBoxCallInfo() : m_eCallType(TBOX_CALL_TYPE_DEFAULT), m_iCallState(0), m_iValue1(0), m_iValue2(0) {}
    virtual ~CData_TBoxCallInfo() {}
    void copyFrom(const CData_TBoxCallInfo& other)
    {
        m_eCallType = other.m_eCallType;
        m_iCallState = other.m_iCallState;
        m_iValue1 = other.m_iValue1;
        m_iValue2 = other.m_iValue2;
        m_strNumber = other.m_strNumber;
        m_strText = other.m_strText;
    }
    ETBoxCallType m_eCallType;
    int m_iCallState;
    int m_iValue1;
    int m_iValue2;
    String m_strNumber;
    String m_strText;
};

class CData_Sig_TBoxCallStatus : public CBaseData {
public:
    CData_TBoxCallInfo m_info;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_TBoxCallStatus")
};

class CData_Sig_TBoxCallMuteStatus : public CBaseData {
public:
    CData_Sig_TBoxCallMuteStatus() : m_bMuted(false) {}
    bool m_bMuted;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_TBoxCallMuteStatus")
};

// ---- notifications ----

class CData_TBoxSvcNotification : public Object {
public:
    CData_TBoxSvcNotification() : m_bRead(false), m_iValue(0) {}
    // Defined in the library, so that elements the logic takes over from an answer keep their
    // class after the plug-in that built them is unloaded.
    virtual ~CData_TBoxSvcNotification();
    void copyFrom(const CData_TBoxSvcNotification& other)
    {
        m_strMessageID = other.m_strMessageID;
        m_strTitle = other.m_strTitle;
        m_strBody = other.m_strBody;
        m_strDate = other.m_strDate;
        m_bRead = other.m_bRead;
        m_iValue = other.m_iValue;
    }
    String m_strMessageID;
    String m_strTitle;
    String m_strBody;
    String m_strDate;
    bool m_bRead;
    int m_iValue;
    TAVREL_DECLARE_ALLOCATOR("CData_TBoxSvcNotification")
};

class CData_Rsp_getNotificationCount : public CBaseData {
public:
    CData_Rsp_getNotificationCount() : m_uiTotal(0), m_uiUnread(0) {}
    unsigned int m_uiTotal;
    unsigned int m_uiUnread;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getNotificationCount")
};

class CData_Rsp_getNotificationList : public CBaseData {
public:
    Array<CData_TBoxSvcNotification> m_aryNotification;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getNotificationList")
};

// Signal 1030.
class CData_Sig_TBoxSvcNotification : public CBaseData {
public:
    CData_TBoxSvcNotification m_notification;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_TBoxSvcNotification")
};

// ---- weather ----

class CData_WeatherObserve : public Object {
public:
    CData_WeatherObserve() : m_iValue1(0), m_iValue2(0), m_iValue3(0), m_iValue4(0) {}
    virtual ~CData_WeatherObserve() {}
    String m_strUpdateTime;
    int m_iValue1;
    int m_iValue2;
    int m_iValue3;
    int m_iValue4;
};

class CData_AirQuality : public Object {
public:
    CData_AirQuality() : m_iValue1(0), m_iValue2(0) {}
    virtual ~CData_AirQuality() {}
    String m_strUpdateTime;
    int m_iValue1;
    int m_iValue2;
};

class CData_WeatherAlert : public Object {
public:
    CData_WeatherAlert() {}
    virtual ~CData_WeatherAlert() {}
    String m_strUpdateTime;
    Array2<EWeatherAlert> m_aryAlert;
};

class CData_WeatherForecastInfo : public Object {
public:
    CData_WeatherForecastInfo() : m_iValue1(0), m_iValue2(0), m_iValue3(0) {}
    // Defined in the library, so that elements the logic takes over from an answer keep their
    // class after the plug-in that built them is unloaded.
    virtual ~CData_WeatherForecastInfo();
    int m_iValue1;
    int m_iValue2;
    int m_iValue3;
    TAVREL_DECLARE_ALLOCATOR("CData_WeatherForecastInfo")
};

class CData_WeatherForecast : public Object {
public:
    CData_WeatherForecast() {}
    virtual ~CData_WeatherForecast() {}
    String m_strUpdateTime;
    Array<CData_WeatherForecastInfo> m_aryForecast;
};

class CData_WeatherInfo : public Object {
public:
    CData_WeatherInfo() {}
    virtual ~CData_WeatherInfo() {}
    String m_strCityCode;
    CData_WeatherObserve m_observe;
    CData_AirQuality m_airQuality;
    CData_WeatherAlert m_alert;
    CData_WeatherForecast m_forecast1;
    CData_WeatherForecast m_forecast2;
    TAVREL_DECLARE_ALLOCATOR("CData_WeatherInfo")
};

class CData_Rsp_requestFavoriteCityList : public CBaseData {
public:
    Array<String> m_aryCityCode;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_requestFavoriteCityList")
};

class CData_Rsp_refreshWeatherInfo : public CBaseData {
public:
    CData_WeatherInfo m_info;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_refreshWeatherInfo")
};

class CData_Rsp_addFavoriteCity : public CBaseData {
public:
    CData_Rsp_addFavoriteCity() : m_bResult(false) {}
    bool m_bResult;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_addFavoriteCity")
};

class CData_Rsp_deleteFavoriteCity : public CBaseData {
public:
    CData_Rsp_deleteFavoriteCity() : m_bResult(false) {}
    bool m_bResult;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_deleteFavoriteCity")
};

// ---- news ----

class CData_NewsItem : public Object {
public:
    CData_NewsItem() {}
    // Defined in the library, so that elements the logic takes over from an answer keep their
    // class after the plug-in that built them is unloaded.
    virtual ~CData_NewsItem();
    String m_strNewsID;
    String m_strTitle;
    String m_strTime;
    TAVREL_DECLARE_ALLOCATOR("CData_NewsItem")
};

class CData_NewsImageInfo : public Object {
public:
    CData_NewsImageInfo() {}
    // Defined in the library, so that elements the logic takes over from an answer keep their
    // class after the plug-in that built them is unloaded.
    virtual ~CData_NewsImageInfo();
    String m_strImagePath;
    TAVREL_DECLARE_ALLOCATOR("CData_NewsImageInfo")
};

class CData_NewsDetail : public Object {
public:
    CData_NewsDetail() {}
    virtual ~CData_NewsDetail() {}
    String m_strNewsID;
    String m_strTitle;
    String m_strTime;
    String m_strSource;
    String m_strBody;
    Array<CData_NewsImageInfo> m_aryImage;
};

class CData_Rsp_requestNewsList : public CBaseData {
public:
    CData_Rsp_requestNewsList() : m_uiNewsType(0), m_uiStartIndex(0), m_bMore(false) {}
    unsigned int m_uiNewsType;
    unsigned int m_uiStartIndex;
    bool m_bMore;
    Array<CData_NewsItem> m_aryItem;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_requestNewsList")
};

class CData_Rsp_requestNewsDetail : public CBaseData {
public:
    CData_NewsDetail m_detail;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_requestNewsDetail")
};

// Signal 1040.
class CData_Sig_newsImageUpdate : public CBaseData {
public:
    String m_strNewsID;
    Array<CData_NewsImageInfo> m_aryImage;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_newsImageUpdate")
};

// ---- SMS ----

class CData_TBoxSMSInfo : public Object {
public:
    CData_TBoxSMSInfo() : m_iID(0), m_eReadStatus(SMS_READ_STATUS_NONE) {}
    // Defined in the library, so that elements the logic takes over from an answer keep their
    // class after the plug-in that built them is unloaded.
    virtual ~CData_TBoxSMSInfo();
    void copyFrom(const CData_TBoxSMSInfo& other)
    {
        m_iID = other.m_iID;
        m_strName = other.m_strName;
        m_strNumber = other.m_strNumber;
        m_strContent = other.m_strContent;
        m_eReadStatus = other.m_eReadStatus;
        m_strTimeStamp = other.m_strTimeStamp;
    }
    int m_iID;
    String m_strName;
    String m_strNumber;
    String m_strContent;
    ESMSReadStatus m_eReadStatus;
    String m_strTimeStamp;
    TAVREL_DECLARE_ALLOCATOR("CData_TBoxSMSInfo")
};

class CData_Rsp_getSMSCount : public CBaseData {
public:
    CData_Rsp_getSMSCount() : m_uiCount(0) {}
    unsigned int m_uiCount;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getSMSCount")
};

class CData_Rsp_getSMSList : public CBaseData {
public:
    Array<CData_TBoxSMSInfo> m_arySMS;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_getSMSList")
};

class CData_Sig_SMSListUpdate : public CBaseData {
public:
    Array<CData_TBoxSMSInfo> m_arySMS;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_SMSListUpdate")
};

class CData_Rsp_deleteSMSItem : public CBaseData {
public:
    CData_Rsp_deleteSMSItem() : m_iValue(0), m_bResult(false) {}
    int m_iValue;
    bool m_bResult;
    TAVREL_DECLARE_ALLOCATOR("CData_Rsp_deleteSMSItem")
};

// Signal 1052.
class CData_Sig_newSMS : public CBaseData {
public:
    CData_TBoxSMSInfo m_sms;
    TAVREL_DECLARE_ALLOCATOR("CData_Sig_newSMS")
};

} // namespace Tavrel
