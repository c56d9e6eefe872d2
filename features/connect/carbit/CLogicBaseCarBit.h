// CLogicBaseCarBit: the CarBit phone link: connection type and status, the display statuses,
// the phone's applications, and a one-second retry countdown when the link drops.
#pragma once

#include "containers/Compare.h"
#include "containers/Map2.h"
#include "features/connect/carbit/CAbstSvcBaseCarBit.h"
#include "platform/framework/service/CBaseLogic.h"
#include "platform/framework/thread/CTimer.h"
#include "platform/framework/thread/ITimerListener.h"

// E(X, proxy event id, handler, record type).
#define TAVREL_EVENTS_CarBit(E, X)                                                       \
    E(X, 0, onRspGetConnectType, CData_Rsp_CarBit_connectType)                            \
    E(X, 1000, onSigConnectTypeUpdated, CData_Rsp_CarBit_connectType)                     \
    E(X, 2, onRspGetConnectStatus, CData_Rsp_CarBit_connectStatus)                        \
    E(X, 1001, onSigConnectStatusUpdated, CData_Rsp_CarBit_connectStatus)                 \
    E(X, 9, onRspGetDisplayedToUserStatus, CData_Rsp_CarBit_status)                       \
    E(X, 1002, onSigDisplayedToUserStatusUpdated, CData_Rsp_CarBit_status)                \
    E(X, 1003, onSigRequestSwitchToHUScreen, CBaseData)                                   \
    E(X, 10, onRspGetFloatingWindowStatus, CData_Rsp_CarBit_status)                       \
    E(X, 1004, onSigFloatingWindowStatusUpdated, CData_Rsp_CarBit_status)                 \
    E(X, 11, onRspGetAudioSourceType, CData_Rsp_CarBit_status)                            \
    E(X, 1005, onSigAudioSourceTypeUpdated, CData_Rsp_CarBit_status)                      \
    E(X, 12, onRspGetRemoteScreenActiveStatus, CData_Rsp_CarBit_status)                   \
    E(X, 1006, onSigRemoteScreenActiveStatusUpdated, CData_Rsp_CarBit_status)             \
    E(X, 13, onRspGetCarBitAppStatus, CData_Rsp_CarBit_appStatus)                         \
    E(X, 1007, onSigCarBitAppStatusUpdated, CData_Rsp_CarBit_appStatus)

namespace Tavrel {

// Events (no payload unless said): 0 connect type, 1 anything of a connect status changed (last),
// 2-9 one of its eight values, 10 connect status, 11 remaining retries, 12 displayed to user,
// 13 switch to the head unit's screen asked, 14 floating window, 15 audio source, 16 remote
// screen, 17 an application's status (a Metatype<int> with the application).
class CLogicBaseCarBit : public CBaseLogic, public ITimerListener {
    TAVREL_LOGIC_DECLARE(CarBit)

public:
    typedef Map2<ECarBitAppType, ECarBitAppStatus, tagNumCompare<int>> MapAppStatus;
    static const unsigned int RETRY_PERIOD_MS = 1000;

    CLogicBaseCarBit();
    virtual ~CLogicBaseCarBit();

    // Listens on the proxy, asks for the connect info and hears the retry timer.
    virtual bool initialize() override;
    // Stops hearing the proxy and the timer (a running timer is not stopped).
    virtual void unInitialize() override;
    virtual void loadLogicConfig(CINIParser* parser) override;
    virtual void loadLogicData(CSXMLElement* element) override;
    virtual void saveLogicData(CSXMLElement* element) override;
    virtual void outputLogicLogData(CSXMLElement* element) override;

    // Forwarded to the service with caller id 0.
    void setConnectType(ECarBitConnectType type);
    void requestConnect();
    void requestDisconnect();
    void showCarBitSurface();
    void hideCarBitSurface();
    void sendKeyEvent(unsigned int value1, unsigned int value2);
    void sendTouchEvent(int x, int y, ECarBitTouchType type);
    void startCarBitApp(ECarBitAppType app);
    void stopCarBitApp(ECarBitAppType app);
    void setLimitedUI(bool limited);
    void setNightMode(bool night);
    void notifyAllCarBitScreenQuit();

    // 0 when the application is not known.
    ECarBitAppStatus getCarBitAppStatus(ECarBitAppType app) const;
    bool isDisconnectRetrying() const { return m_timer.isRunning(); }
    void syncConnectInfo();
    void syncDisplayInfo();
    void clearDisplayInfo();
    void setNeedDisconnectRetryTiming(bool need, unsigned int count);
    void restartDisconnectRetryTimer();
    void stopDisconnectRetryTimer();

    ECarBitConnectType getConnectType() const { return m_eConnectType; }
    const CData_CarBitConnectStatus& getConnectStatus() const { return m_connectStatus; }
    int getDisplayedToUserStatus() const { return m_iDisplayedToUser; }
    int getFloatingWindowStatus() const { return m_iFloatingWindow; }
    int getAudioSourceType() const { return m_iAudioSource; }
    int getRemoteScreenActiveStatus() const { return m_iRemoteScreenActive; }
    unsigned int getRemainingRetries() const { return m_uiRemainingRetries; }

    void updateCarBitConnectType(ECarBitConnectType type);
    void updateCarBitConnectStatus(const CData_CarBitConnectStatus& status);
    void updateCarBitDisplayedToUserStatus(int status);
    void updateCarBitFloatingWindowStatus(int status);
    void updateCarBitAudioSourceType(int type);
    void updateCarBitRemoteScreenActiveStatus(int status);
    void updateCarBitAppStatus(const Array<CData_CarBitAppStatus>& list);

    virtual void onTimer(const CTimer* timer, unsigned int tick) override;
    virtual void onTimerComplete(const CTimer* timer) override;

protected:
    void updateValue(int& stored, int value, unsigned int eventId);
    // True when the response answers the request whose id was kept.
    static bool isAnswerTo(const CBaseData* record, unsigned int requestId);

    unsigned int m_uiReqConnectType;
    unsigned int m_uiReqConnectStatus;
    unsigned int m_uiReqDisplayedToUser;
    unsigned int m_uiReqFloatingWindow;
    unsigned int m_uiReqAudioSource;
    unsigned int m_uiReqRemoteScreenActive;
    ECarBitConnectType m_eConnectType;
    CData_CarBitConnectStatus m_connectStatus;
    int m_iDisplayedToUser;
    int m_iFloatingWindow;
    int m_iAudioSource;
    int m_iRemoteScreenActive;
    CTimer m_timer;
    bool m_bNeedRetry;
    unsigned int m_uiRetryCount;
    unsigned int m_uiRemainingRetries;
    MapAppStatus m_mapAppStatus;
};

} // namespace Tavrel
