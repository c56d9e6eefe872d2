// The CarBit phone link's logic.
#include "features/connect/carbit/CLogicBaseCarBit.h"

#include "containers/Metatype.h"

namespace Tavrel {

// Mirrors the state of the phone link held by the service and turns changes into events for
// listeners. Requests go out through the proxy; their answers and the unasked signals meet in the
// same update methods, which compare with the stored value and stay silent when nothing changed.
// The connect status drives the rest: 2 requests the display values, 3 clears them, and 4 starts
// the retry countdown if one was set up with setNeedDisconnectRetryTiming. When the countdown runs
// out, the display values are cleared as well.
TAVREL_DEFINE_LOGIC_NAME(CarBit)
TAVREL_LOGIC_DEFINE(CarBit)

CLogicBaseCarBit::CLogicBaseCarBit()
    : CBaseLogic(), ITimerListener(), m_uiReqConnectType(0), m_uiReqConnectStatus(0), m_uiReqDisplayedToUser(0),
      m_uiReqFloatingWindow(0), m_uiReqAudioSource(0), m_uiReqRemoteScreenActive(0),
      m_eConnectType(CARBIT_CONNECT_TYPE_NONE), m_connectStatus(), m_iDisplayedToUser(0), m_iFloatingWindow(0),
      m_iAudioSource(0), m_iRemoteScreenActive(0), m_timer(RETRY_PERIOD_MS), m_bNeedRetry(false), m_uiRetryCount(0),
      m_uiRemainingRetries(0), m_mapAppStatus()
{
    s_pInstance = this;
}

CLogicBaseCarBit::~CLogicBaseCarBit()
{
    s_pInstance = NULL;
}

bool CLogicBaseCarBit::initialize()
{
    // Listening starts before the first requests so that their answers find a handler. On failure
    // nothing is requested and the timer gets no listener.
    if (!Pattern::startListening(this, CAbstSvcBaseCarBit::getInstance())) {
        return false;
    }
    syncConnectInfo();
    m_timer.setListener(this);
    return true;
}

void CLogicBaseCarBit::unInitialize()
{
    Pattern::removeListener(CAbstSvcBaseCarBit::getInstance(), this);
    m_timer.setListener(NULL);
    CBaseLogic::unInitialize();
}

void CLogicBaseCarBit::loadLogicConfig(CINIParser*) {}
void CLogicBaseCarBit::loadLogicData(CSXMLElement*) {}
void CLogicBaseCarBit::saveLogicData(CSXMLElement*) {}
void CLogicBaseCarBit::outputLogicLogData(CSXMLElement*) {}

void CLogicBaseCarBit::setConnectType(ECarBitConnectType type) { TAVREL_CALL_SERVICE(CAbstSvcBaseCarBit, setConnectType(type, 0)); }
void CLogicBaseCarBit::requestConnect() { TAVREL_CALL_SERVICE(CAbstSvcBaseCarBit, requestConnect(0)); }
void CLogicBaseCarBit::requestDisconnect() { TAVREL_CALL_SERVICE(CAbstSvcBaseCarBit, requestDisconnect(0)); }
void CLogicBaseCarBit::showCarBitSurface() { TAVREL_CALL_SERVICE(CAbstSvcBaseCarBit, showCarBitSurface(0)); }
void CLogicBaseCarBit::hideCarBitSurface() { TAVREL_CALL_SERVICE(CAbstSvcBaseCarBit, hideCarBitSurface(0)); }
void CLogicBaseCarBit::sendKeyEvent(unsigned int value1, unsigned int value2)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseCarBit, sendKeyEvent(value1, value2, 0));
}
void CLogicBaseCarBit::sendTouchEvent(int x, int y, ECarBitTouchType type)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseCarBit, sendTouchEvent(x, y, type, 0));
}
void CLogicBaseCarBit::startCarBitApp(ECarBitAppType app) { TAVREL_CALL_SERVICE(CAbstSvcBaseCarBit, startCarBitApp(app, 0)); }
void CLogicBaseCarBit::stopCarBitApp(ECarBitAppType app) { TAVREL_CALL_SERVICE(CAbstSvcBaseCarBit, stopCarBitApp(app, 0)); }
void CLogicBaseCarBit::setLimitedUI(bool limited) { TAVREL_CALL_SERVICE(CAbstSvcBaseCarBit, setLimitedUI(limited, 0)); }
void CLogicBaseCarBit::setNightMode(bool night) { TAVREL_CALL_SERVICE(CAbstSvcBaseCarBit, setNightMode(night, 0)); }
void CLogicBaseCarBit::notifyAllCarBitScreenQuit() { TAVREL_CALL_SERVICE(CAbstSvcBaseCarBit, notifyAllCarBitScreenQuit(0)); }

ECarBitAppStatus CLogicBaseCarBit::getCarBitAppStatus(ECarBitAppType app) const
{
    return m_mapAppStatus.getValueByKey(app);
}

void CLogicBaseCarBit::syncConnectInfo()
{
    // The call returns the request id, which the answer must carry to be accepted. Asking again
    // overwrites it, so a late answer to the earlier request is ignored.
    m_uiReqConnectType = TAVREL_CALL_SERVICE(CAbstSvcBaseCarBit, getConnectType(0));
    m_uiReqConnectStatus = TAVREL_CALL_SERVICE(CAbstSvcBaseCarBit, getConnectStatus(0));
}

void CLogicBaseCarBit::syncDisplayInfo()
{
    m_uiReqDisplayedToUser = TAVREL_CALL_SERVICE(CAbstSvcBaseCarBit, getDisplayedToUserStatus(0));
    m_uiReqFloatingWindow = TAVREL_CALL_SERVICE(CAbstSvcBaseCarBit, getFloatingWindowStatus(0));
    m_uiReqAudioSource = TAVREL_CALL_SERVICE(CAbstSvcBaseCarBit, getAudioSourceType(0));
    m_uiReqRemoteScreenActive = TAVREL_CALL_SERVICE(CAbstSvcBaseCarBit, getRemoteScreenActiveStatus(0));
    // No id is kept for this request; its handler accepts any answer that is not NULL.
    TAVREL_CALL_SERVICE(CAbstSvcBaseCarBit, getCarBitAppStatus(0));
}

// The remote screen status stays; the applications are forgotten without events.
void CLogicBaseCarBit::clearDisplayInfo()
{
    // Going through the update methods raises events only for values that were not already 0: with
    // displayed 1 and floating window 0, event 12 is sent and 14 is not.
    updateCarBitDisplayedToUserStatus(0);
    updateCarBitFloatingWindowStatus(0);
    updateCarBitAudioSourceType(0);
    m_mapAppStatus.clear();
}

void CLogicBaseCarBit::setNeedDisconnectRetryTiming(bool need, unsigned int count)
{
    // Ends a countdown in progress; the new settings are only stored and apply from the next
    // restart.
    stopDisconnectRetryTimer();
    m_bNeedRetry = need;
    m_uiRetryCount = count;
}

void CLogicBaseCarBit::restartDisconnectRetryTimer()
{
    stopDisconnectRetryTimer();
    if (!m_bNeedRetry) {
        return;
    }
    m_timer.setDelay(RETRY_PERIOD_MS);
    // The full count is published before the first tick. With a count of 5, event 11 first reports
    // 5; with a count of 0 the timer is not started and event 11 reports 0.
    m_uiRemainingRetries = m_uiRetryCount;
    if (m_uiRetryCount != 0) {
        m_timer.setRepeatCount(m_uiRetryCount);
        m_timer.start();
    }
    dispatchEvent(11, NULL);
}

void CLogicBaseCarBit::stopDisconnectRetryTimer()
{
    // Raises no event 11, so listeners are not told that the remaining count went to 0.
    if (m_timer.isRunning()) {
        m_uiRemainingRetries = 0;
        m_timer.stop();
    }
}

void CLogicBaseCarBit::onTimer(const CTimer* timer, unsigned int tick)
{
    if (timer != &m_timer) {
        return;
    }
    // The comparison keeps the unsigned subtraction from wrapping: with a count of 5, tick 2
    // leaves 3, and tick 5 or later leaves 0.
    m_uiRemainingRetries = tick < m_uiRetryCount ? m_uiRetryCount - tick : 0;
    dispatchEvent(11, NULL);
}

void CLogicBaseCarBit::onTimerComplete(const CTimer* timer)
{
    if (timer != &m_timer) {
        return;
    }
    // Status 4 leaves the display values in place while the countdown runs; they are dropped here
    // once it ends without having been stopped.
    clearDisplayInfo();
    m_uiRemainingRetries = 0;
    dispatchEvent(11, NULL);
}

bool CLogicBaseCarBit::isAnswerTo(const CBaseData* record, unsigned int requestId)
{
    // The NULL test is part of the check, so handlers may use the record as soon as this returns
    // true.
    return record != NULL && record->getRequestID() == requestId;
}

void CLogicBaseCarBit::updateValue(int& stored, int value, unsigned int eventId)
{
    if (stored != value) {
        // Stored before the event goes out, so a listener that calls the getter sees the new
        // value.
        stored = value;
        dispatchEvent(eventId, NULL);
    }
}

void CLogicBaseCarBit::updateCarBitConnectType(ECarBitConnectType type)
{
    if (m_eConnectType != type) {
        m_eConnectType = type;
        dispatchEvent(0, NULL);
    }
}

void CLogicBaseCarBit::updateCarBitDisplayedToUserStatus(int status) { updateValue(m_iDisplayedToUser, status, 12); }
void CLogicBaseCarBit::updateCarBitFloatingWindowStatus(int status) { updateValue(m_iFloatingWindow, status, 14); }
void CLogicBaseCarBit::updateCarBitAudioSourceType(int type) { updateValue(m_iAudioSource, type, 15); }
void CLogicBaseCarBit::updateCarBitRemoteScreenActiveStatus(int status)
{
    updateValue(m_iRemoteScreenActive, status, 16);
}

void CLogicBaseCarBit::updateCarBitConnectStatus(const CData_CarBitConnectStatus& status)
{
    bool changed = false;
    for (unsigned int bit = 0; bit < CData_CarBitConnectStatus::VALUE_COUNT; ++bit) {
        // A mask bit says that the value with the same index is present; values without their bit
        // are left alone. Index 0 raises event 2 and index 3 raises event 5.
        if ((status.m_uiMask & (1u << bit)) != 0 && status.m_aiValue[bit] != m_connectStatus.m_aiValue[bit]) {
            m_connectStatus.m_aiValue[bit] = status.m_aiValue[bit];
            dispatchEvent(2 + bit, NULL);
            changed = true;
        }
    }
    // Only a changed status gets in here, so a repeated 4 does not restart the countdown, and the
    // text is replaced only together with the status.
    if ((status.m_uiMask & CData_CarBitConnectStatus::MASK_CONNECT_STATUS) != 0 &&
        status.m_iConnectStatus != m_connectStatus.m_iConnectStatus) {
        // These actions run before the new status is stored. Listeners to the events they raise,
        // such as 11 or 12, still read the old status; event 10 is the first sent after the
        // change.
        switch (status.m_iConnectStatus) {
        case 3:
            clearDisplayInfo();
            stopDisconnectRetryTimer();
            break;
        case 4:
            restartDisconnectRetryTimer();
            break;
        case 2:
            syncDisplayInfo();
            stopDisconnectRetryTimer();
            break;
        default:
            break;
        }
        m_connectStatus.m_iConnectStatus = status.m_iConnectStatus;
        m_connectStatus.m_strText = status.m_strText;
        dispatchEvent(10, NULL);
        changed = true;
    }
    if (changed) {
        // Sent once, after the detailed events: if values 0 and 3 and the status all change, the
        // order is 2, 5, 10, 1.
        dispatchEvent(1, NULL);
    }
}

void CLogicBaseCarBit::updateCarBitAppStatus(const Array<CData_CarBitAppStatus>& list)
{
    for (unsigned int i = 0; i < list.getCount(); ++i) {
        const CData_CarBitAppStatus* entry = list.getItem(i);
        // An application not yet in the map reads as 0, so a first report of status 0 is neither
        // stored nor announced.
        if (entry == NULL || entry->m_eStatus == getCarBitAppStatus(entry->m_eApp)) {
            continue;
        }
        // The event depends on the status having been stored, so listeners can read it back with
        // getCarBitAppStatus.
        if (!m_mapAppStatus.setValueByKey(entry->m_eApp, entry->m_eStatus)) {
            continue;
        }
        // The payload lives on the stack for this one pass of the loop; a listener must copy the
        // application out and not keep the pointer.
        Metatype<int> app(entry->m_eApp);
        dispatchEvent(17, &app);
    }
}

void CLogicBaseCarBit::onRspGetConnectType(CData_Rsp_CarBit_connectType* record)
{
    if (isAnswerTo(record, m_uiReqConnectType)) {
        updateCarBitConnectType(record->m_eType);
    }
}

void CLogicBaseCarBit::onSigConnectTypeUpdated(CData_Rsp_CarBit_connectType* record)
{
    // A signal answers no request, so there is no id to compare and only NULL is turned away.
    if (record != NULL) {
        updateCarBitConnectType(record->m_eType);
    }
}

void CLogicBaseCarBit::onRspGetConnectStatus(CData_Rsp_CarBit_connectStatus* record)
{
    if (isAnswerTo(record, m_uiReqConnectStatus)) {
        updateCarBitConnectStatus(record->m_status);
    }
}

void CLogicBaseCarBit::onSigConnectStatusUpdated(CData_Rsp_CarBit_connectStatus* record)
{
    if (record != NULL) {
        updateCarBitConnectStatus(record->m_status);
    }
}

void CLogicBaseCarBit::onRspGetDisplayedToUserStatus(CData_Rsp_CarBit_status* record)
{
    if (isAnswerTo(record, m_uiReqDisplayedToUser)) {
        updateCarBitDisplayedToUserStatus(record->m_iStatus);
    }
}

void CLogicBaseCarBit::onSigDisplayedToUserStatusUpdated(CData_Rsp_CarBit_status* record)
{
    if (record != NULL) {
        updateCarBitDisplayedToUserStatus(record->m_iStatus);
    }
}

void CLogicBaseCarBit::onSigRequestSwitchToHUScreen(CBaseData*)
{
    // A pure notification: the record is not read and no state changes, so each signal raises the
    // event, even when repeated.
    dispatchEvent(13, NULL);
}

void CLogicBaseCarBit::onRspGetFloatingWindowStatus(CData_Rsp_CarBit_status* record)
{
    if (isAnswerTo(record, m_uiReqFloatingWindow)) {
        updateCarBitFloatingWindowStatus(record->m_iStatus);
    }
}

void CLogicBaseCarBit::onSigFloatingWindowStatusUpdated(CData_Rsp_CarBit_status* record)
{
    if (record != NULL) {
        updateCarBitFloatingWindowStatus(record->m_iStatus);
    }
}

void CLogicBaseCarBit::onRspGetAudioSourceType(CData_Rsp_CarBit_status* record)
{
    if (isAnswerTo(record, m_uiReqAudioSource)) {
        updateCarBitAudioSourceType(record->m_iStatus);
    }
}

void CLogicBaseCarBit::onSigAudioSourceTypeUpdated(CData_Rsp_CarBit_status* record)
{
    if (record != NULL) {
        updateCarBitAudioSourceType(record->m_iStatus);
    }
}

void CLogicBaseCarBit::onRspGetRemoteScreenActiveStatus(CData_Rsp_CarBit_status* record)
{
    if (isAnswerTo(record, m_uiReqRemoteScreenActive)) {
        // clearDisplayInfo does not reset this value, so after a disconnect it keeps its last
        // state until an answer or signal brings another.
        updateCarBitRemoteScreenActiveStatus(record->m_iStatus);
    }
}

void CLogicBaseCarBit::onSigRemoteScreenActiveStatusUpdated(CData_Rsp_CarBit_status* record)
{
    if (record != NULL) {
        updateCarBitRemoteScreenActiveStatus(record->m_iStatus);
    }
}

void CLogicBaseCarBit::onRspGetCarBitAppStatus(CData_Rsp_CarBit_appStatus* record)
{
    if (record != NULL) {
        // The list is merged into the map: applications it does not mention keep their stored
        // status.
        updateCarBitAppStatus(record->m_aryApp);
    }
}

void CLogicBaseCarBit::onSigCarBitAppStatusUpdated(CData_Rsp_CarBit_appStatus* record)
{
    if (record != NULL) {
        updateCarBitAppStatus(record->m_aryApp);
    }
}

} // namespace Tavrel
