// The parking assistant and the radar managers.
#include "features/control/adas/ParkingManagers.h"

#include "features/control/adas/ADASManagerFrame.h"
#include "features/control/adas/CLogicBaseADAS.h"
#include "platform/framework/base/CLog.h"

namespace Tavrel {

// Mirrors what the driver assistance service reports about the parking assistant and the radars,
// and sends the assistant's commands to it. Commands go straight to the service proxy and return
// its request id. Reports come back through onDispatchEvent, which drops foreign senders, picks
// the record type by signal id and hands over to a handler that stores the values first and raises
// a logic event afterwards. The radar manager stores reports only for radars it already has, so
// initRadarArray has to run before radar signals can take effect.
CAPAManager::CAPAManager()
    : Object(), IEventListener(), m_uiGear(0), m_objParkingLot(), m_uiParkingState(0), m_objBreakInfo(),
      m_bAPAActive(false)
{
}

CAPAManager::~CAPAManager() {}

CAPAManager* CAPAManager::createObject()
{
    return new CAPAManager();
}

void CAPAManager::initialize()
{
    ADASFrame::startListening(this);
}

// Counterpart of initialize. The destructor above does not call it, so the owner ends the
// listening itself.
void CAPAManager::unInitialize()
{
    ADASFrame::stopListening(this);
}

unsigned int CAPAManager::enter()
{
    // The flag changes without waiting for the service, and no event is raised here;
    // EVENT_APA_ENTER follows from the service's enter signal. The returned request id has no
    // influence on the flag.
    m_bAPAActive = true;
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, enterAPA(0));
}

unsigned int CAPAManager::leave()
{
    // Cleared ahead of the request, as in enter; EVENT_APA_EXIT is left to the exit signal.
    m_bAPAActive = false;
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, leaveAPA(0));
}

unsigned int CAPAManager::startHorizontalParkIn()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, startHorizontalParkIn(0));
}

unsigned int CAPAManager::startVerticalParkIn()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, startVerticalParkIn(0));
}

unsigned int CAPAManager::startParkOut()
{
    return TAVREL_CALL_SERVICE(CAbstSvcBaseADAS, startParkOut(0));
}

void CAPAManager::onDispatchEvent(Object* sender, unsigned int id, Object* record)
{
    // Signal ids are plain numbers, so the sender has to be checked before an id may decide how
    // the record is cast.
    if (!ADASFrame::isFromProxy(sender)) {
        return;
    }
    // The casts are unchecked: each id must stay paired with the record type its signal carries,
    // or a handler would read the wrong fields.
    switch (id) {
    case ADAS_SIG_GEAR_CHANGE:
        onSigGearChange(static_cast<CData_Sig_gearChange*>(record));
        break;
    case ADAS_SIG_PARKING_LOT_INFO:
        onSigParkingLotInfo(static_cast<CData_Sig_parkingLotInfo*>(record));
        break;
    case ADAS_SIG_PARKING_STATE:
        onSigParkingState(static_cast<CData_Sig_parkingState*>(record));
        break;
    case ADAS_SIG_BREAK_HAPPEN:
        onSigBreakHappen(static_cast<CData_Sig_breakHappen*>(record));
        break;
    case ADAS_SIG_ENTER_APA:
        onSigEnterAPA(record);
        break;
    case ADAS_SIG_EXIT_APA:
        onSigExitAPA(record);
        break;
    // The radar signals end up here as well; CRadarManager handles them in its own listener.
    default:
        break;
    }
}

void CAPAManager::onSigGearChange(CData_Sig_gearChange* record)
{
    // A signal without a record keeps the last known value and raises nothing.
    if (record != NULL) {
        // Stored before the event is raised, so that a listener reading the manager sees the new
        // gear. There is no comparison with the old value: the same gear reported twice raises two
        // events, unlike the radar handlers.
        m_uiGear = record->m_uiGear;
        ADASFrame::raise(CLogicBaseADAS::EVENT_APA_GEAR);
    }
}

void CAPAManager::onSigParkingLotInfo(CData_Sig_parkingLotInfo* record)
{
    if (record != NULL) {
        // The fields are copied into the manager's own member, so the record itself need not be
        // kept after the dispatch.
        m_objParkingLot.m_bFlag = record->m_objParkingLot.m_bFlag;
        m_objParkingLot.m_uiValue = record->m_objParkingLot.m_uiValue;
        ADASFrame::raise(CLogicBaseADAS::EVENT_APA_PARKING_LOT);
    }
}

void CAPAManager::onSigParkingState(CData_Sig_parkingState* record)
{
    if (record != NULL) {
        m_uiParkingState = record->m_uiParkingState;
        ADASFrame::raise(CLogicBaseADAS::EVENT_APA_PARKING_STATE);
    }
}

void CAPAManager::onSigBreakHappen(CData_Sig_breakHappen* record)
{
    if (record != NULL) {
        m_objBreakInfo.m_uiValue1 = record->m_objBreakInfo.m_uiValue1;
        m_objBreakInfo.m_uiValue2 = record->m_objBreakInfo.m_uiValue2;
        m_objBreakInfo.m_strText = record->m_objBreakInfo.m_strText;
        ADASFrame::raise(CLogicBaseADAS::EVENT_APA_BREAK);
    }
}

void CAPAManager::onSigEnterAPA(Object*)
{
    // Repeats what enter has set, and also covers an entry that did not start with enter. The
    // record is not used, so NULL is fine here.
    m_bAPAActive = true;
    ADASFrame::raise(CLogicBaseADAS::EVENT_APA_ENTER);
}

void CAPAManager::onSigExitAPA(Object*)
{
    m_bAPAActive = false;
    ADASFrame::raise(CLogicBaseADAS::EVENT_APA_EXIT);
}

// ---------------------------------------------------------------------------------------------
// Radars.

CRadarManager::CRadarManager() : Object(), IEventListener(), m_aryRadar(true) {}

CRadarManager::~CRadarManager() {}

CRadarManager* CRadarManager::createObject()
{
    return new CRadarManager();
}

void CRadarManager::initialize()
{
    ADASFrame::startListening(this);
}

void CRadarManager::unInitialize()
{
    ADASFrame::stopListening(this);
}

void CRadarManager::initRadarArray(unsigned int count)
{
    // The array owns its radars, so pointers obtained earlier from getRadarByIndex or getRadarByID
    // are invalid from here on.
    m_aryRadar.clear();
    for (unsigned int i = 0; i < count; ++i) {
        CDataRadar* radar = new CDataRadar();
        // The class allocator can yield NULL, hence the test after new. When addItem fails, the
        // array has not taken the radar over and it is deleted here; deleting NULL does nothing.
        if (radar == NULL || !m_aryRadar.addItem(radar)) {
            delete radar;
            CLog::error2(L"Tavrel", L"CRadarManager::initRadarArray: out of memory, %u of %u radars", i, count);
            // The radars added so far stay usable: a failure at i = 3 leaves radars 1 to 3.
            return;
        }
        // Ids start at 1 while indexes start at 0, so index 0 holds radar 1. Id 0 remains the
        // value of a radar not yet numbered.
        radar->m_uiRadarID = i + 1;
    }
}

CDataRadar* CRadarManager::getRadarByID(unsigned int id) const
{
    for (unsigned int i = 0; i < m_aryRadar.getCount(); ++i) {
        CDataRadar* radar = m_aryRadar.getItem(i);
        if (radar != NULL && radar->m_uiRadarID == id) {
            return radar;
        }
    }
    return NULL;
}

void CRadarManager::onDispatchEvent(Object* sender, unsigned int id, Object* record)
{
    if (!ADASFrame::isFromProxy(sender)) {
        return;
    }
    if (id == ADAS_SIG_RADAR_DISTANCE) {
        onSigRadarDistance(static_cast<CData_Sig_radarDistance*>(record));
    } else if (id == ADAS_SIG_RADAR_STATE) {
        onSigRadarState(static_cast<CData_Sig_radarState*>(record));
    }
}

void CRadarManager::onSigRadarDistance(CData_Sig_radarDistance* record)
{
    // A missing record and an unknown radar id fall together as NULL, and the test below drops
    // both.
    CDataRadar* radar = record != NULL ? getRadarByID(record->m_uiRadarID) : NULL;
    // An unchanged distance raises no event: 80 followed by 80 notifies once. As a new radar
    // starts at -1, a first report of -1 also passes silently.
    if (radar == NULL || radar->m_iDistance == record->m_iDistance) {
        return;
    }
    radar->m_iDistance = record->m_iDistance;
    ADASFrame::raise(CLogicBaseADAS::EVENT_RADAR_DISTANCE);
}

void CRadarManager::onSigRadarState(CData_Sig_radarState* record)
{
    CDataRadar* radar = record != NULL ? getRadarByID(record->m_uiRadarID) : NULL;
    // A new radar starts in state 0, so a first report of 0 changes nothing and raises no event.
    if (radar == NULL || radar->m_uiState == record->m_uiState) {
        return;
    }
    radar->m_uiState = record->m_uiState;
    ADASFrame::raise(CLogicBaseADAS::EVENT_RADAR_STATE);
}

} // namespace Tavrel
