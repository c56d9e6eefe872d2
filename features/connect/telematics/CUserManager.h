// CUserManager: the telematics account: login state, login QR code, user, vehicle and dealer
// data, the back end's CSP version and whether the remote services are active.
#pragma once

#include "features/connect/telematics/CAbstSvcBaseTBoxService.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

class CUserManager : public Object, public IEventListener {
public:
    CUserManager();
    virtual ~CUserManager();
    static CUserManager* createObject();

    // Listens on the TBoxService proxy, then on the TBox logic; unInitialize stops both.
    void initialize();
    void unInitialize();

    // Sent only while logged out / logged in.
    void login(String& first, String& second);
    void logout();
    // The QR info while it is valid; otherwise it is dropped, a new one requested and NULL
    // returned (event 4 tells when it has arrived).
    CData_UserQRInfo* getUserQRInfo();
    // The stored version, or NULL after asking for it (event 10).
    String* getCSPVersion();
    void syncDealerInfo();
    unsigned int getDealerSize() const { return m_aryDealer.getCount(); }
    CData_DealerInfo* getDealerInfoByIndex(unsigned int index) const { return m_aryDealer.getItem(index); }

    bool isLogined() const { return m_bLogined; }
    CData_UserInfo* getUserInfo() const { return m_pUserInfo; }
    CData_UserVehicleInfo* getUserVehicleInfo() const { return m_pVehicleInfo; }
    int getLastResultCode() const { return m_iResultCode; }
    const String& getLastResultText() const { return m_strResultText; }
    bool isDealerListLoaded() const { return m_bDealerLoaded; }
    bool isRemoteServiceActive() const { return m_bRemoteServiceActive; }

    void onTBoxConnectStatus();
    virtual void onDispatchEvent(Object* sender, unsigned int eventId, Object* record) override;

    TAVREL_DECLARE_ALLOCATOR("CUserManager")

protected:
    void onRspGetIsUserLogined(CData_Rsp_getIsUserLogined* record);
    void onRspLogin(CData_Rsp_loginResult* record);
    void onRspLogout(CData_Rsp_loginResult* record);
    void onSigUserQRInfoUpdate(CData_Sig_userQRInfoUpdate* record);
    void onSigUserInfoUpdate(CData_Sig_userInfoUpdate* record);
    void onSigUserVehicleInfoUpdate(CData_Sig_userVehicleInfoUpdate* record);
    void onRspGetCSPVersion(CData_Rsp_getCSPVersion* record);
    void onSigRemoteServiceActiveStatus(CData_Sig_remoteServiceActiveStatus* record);
    void onRspGetDealerInfo(CData_Rsp_getDealerInfo* record);
    void dropAccountData();

    bool m_bLogined;
    CData_UserQRInfo* m_pQRInfo; // owned
    unsigned int m_uiQRArrivalTick;
    CData_UserInfo* m_pUserInfo;           // owned
    CData_UserVehicleInfo* m_pVehicleInfo; // owned
    int m_iResultCode;
    String m_strResultText;
    String* m_pCSPVersion; // owned
    bool m_bDealerLoaded;
    Array<CData_DealerInfo> m_aryDealer;
    bool m_bRemoteServiceActive;
};

} // namespace Tavrel
