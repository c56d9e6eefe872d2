// CImpSvcTBoxService: the simulated telematics services: the account, calls, notifications,
// weather, news and an SMS inbox, answered with sample data. Only the inbox is state: twenty
// messages built at creation, which the read, delete and clear calls change.
#pragma once

#include "features/connect/telematics/ISvcBaseTBoxService.h"
#include "simulation/framework/SimulatedService.h"

namespace Tavrel {

class CImpSvcTBoxService : public ISvcBaseTBoxService, public CAdapterSimulatorListener {
    TAVREL_IMPSVC_DECLARE(TBoxService)

public:
    static const wchar_t* const CITY_CODE_A;
    static const wchar_t* const CITY_CODE_B;

    // Every method returns the caller value; answers name the call by it.
    virtual unsigned int getIsLogined(unsigned int callerId) override;
    // The texts are not read (nor kept, nor logged): the user and vehicle profile follow.
    virtual unsigned int login(String& first, String& second, unsigned int callerId) override;
    virtual unsigned int logout(unsigned int callerId) override;
    virtual unsigned int getUserQRInfo(unsigned int callerId) override;
    virtual unsigned int getUserInfo(unsigned int callerId) override;
    virtual unsigned int getUserVehicleInfo(unsigned int callerId) override;
    virtual unsigned int getCSPVersion(unsigned int callerId) override;
    virtual unsigned int getDealerInfo(unsigned int callerId) override;
    virtual unsigned int getRemoteServiceActiveStatus(unsigned int callerId) override;
    virtual unsigned int mute(unsigned int callerId) override;
    virtual unsigned int unMute(unsigned int callerId) override;
    virtual unsigned int startCall(ETBoxCallType type, const String& number, unsigned int callerId) override;
    virtual unsigned int endCall(int callID, unsigned int callerId) override;
    virtual unsigned int acceptCall(int callID, unsigned int callerId) override;
    virtual unsigned int rejectCall(int callID, unsigned int callerId) override;
    virtual unsigned int sendDTMFCode(int callID, wchar_t code, unsigned int callerId) override;
    virtual unsigned int getNotificationCount(unsigned int callerId) override;
    virtual unsigned int getNotificationList(unsigned int callerId) override;
    virtual unsigned int setNotificationAsRead(const String& messageID, unsigned int callerId) override;
    virtual unsigned int deleteNotification(Array<String>& messageIDs, unsigned int callerId) override;
    virtual unsigned int deleteAllNotification(unsigned int callerId) override;
    virtual unsigned int requestFavoriteCityList(unsigned int callerId) override;
    // Always city code A's weather, whatever is asked for.
    virtual unsigned int refreshWeatherInfo(const String& cityCode, unsigned int callerId) override;
    virtual unsigned int addFavoriteCity(const String& cityCode, unsigned int callerId) override;
    virtual unsigned int deleteFavoriteCity(Array<String>& cityCodes, unsigned int callerId) override;
    virtual unsigned int requestNewsList(unsigned int type, unsigned int start, unsigned int callerId) override;
    virtual unsigned int requestNewsDetail(const String& newsID, unsigned int callerId) override;
    virtual unsigned int getSMSListCount(unsigned int callerId) override;
    virtual unsigned int getSMSList(unsigned int callerId) override;
    // Removes every message of the id; response 62 (success, also when none matched), then the
    // list update 1050 with the remaining messages.
    virtual unsigned int deleteSMS(int smsID, unsigned int callerId) override;
    virtual unsigned int clearSMSList(unsigned int callerId) override;
    virtual unsigned int setSMSRead(int smsID, unsigned int callerId) override;

    void sigGetUserQRInfo(CData_Sig_userQRInfoUpdate& record);
    void sigGetUserInfo(CData_Sig_userInfoUpdate& record);
    void sigGetUserVehicleInfo(CData_Sig_userVehicleInfoUpdate& record);
    void rspGetIsLogined(CData_Rsp_getIsUserLogined& record);

    TAVREL_DECLARE_ALLOCATOR("CImpSvcTBoxService")

private:
    void initSMSList();
    // Copies of the inbox, in order, appended to out.
    void copySMSList(Array<CData_TBoxSMSInfo>& out) const;
    void respond(unsigned int id, unsigned int callerId, Object* record);
    void signal(unsigned int id, Object* record);
    void sendCallStatus(ETBoxCallType type, int state, const String& number);
    void sendMute(bool muted);

    Array<CData_TBoxSMSInfo> m_arySMS;
};

} // namespace Tavrel
