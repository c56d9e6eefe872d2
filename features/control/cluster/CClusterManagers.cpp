// The cluster managers' shared part, the state and gauges managers and the settings manager.
#include "features/control/cluster/CLogicBaseCluster.h"

namespace Tavrel {

// ---------------------------------------------------------------------------------------------

void CClusterManager::initialize()
{
    // The class has two bases, Object and IEventListener, so the cast picks the listener part;
    // unInitialize hands over the same pointer to take this entry out again.
    Pattern::addListener(CAbstSvcBaseCluster::getInstance(), static_cast<IEventListener*>(this));
}

void CClusterManager::unInitialize()
{
    Pattern::removeListener(CAbstSvcBaseCluster::getInstance(), static_cast<IEventListener*>(this));
}

// The payload is NULL, so a listener learns only which item changed and reads the new value from
// the manager's public members.
void CClusterManager::raise(unsigned int eventId)
{
    CLogicBaseCluster* logic = CLogicBaseCluster::getInstance();
    if (logic != NULL) {
        logic->dispatchEvent(eventId, NULL);
    }
}

bool CClusterManager::fromProxy(Object* sender)
{
    return Pattern::isSender(sender, CAbstSvcBaseCluster::getInstance());
}

// ---------------------------------------------------------------------------------------------

void CClusterStateManager::onDispatchEvent(Object* sender, unsigned int id, Object* data)
{
    if (!fromProxy(sender)) {
        return;
    }
    // Managers built on CClusterManager share one proxy, so the others' signals arrive here too
    // and end in default. The id also fixes which record type a handler casts to, so each case
    // must stay paired with its handler.
    switch (id) {
    case 1100:
        onSigState(data);
        break;
    case 1101:
        onSigTheme(data);
        break;
    case 1102:
        onSigIVIMode(data);
        break;
    default:
        break;
    }
}

void CClusterStateManager::onSigState(Object* record)
{
    CData_Sig_Cluster_state* state = static_cast<CData_Sig_Cluster_state*>(record);
    // m_uiState starts at 0, so a first signal of 0 raises nothing. From 0, signals 2, 2, 3 raise
    // event 100 twice: for the first 2 and for the 3.
    if (state == NULL || state->m_uiValue == m_uiState) {
        return;
    }
    m_uiState = state->m_uiValue;
    raise(EVENT_STATE);
}

void CClusterStateManager::onSigTheme(Object* record)
{
    if (record != NULL) {
        // Goes through the setter, so signals and local calls share one comparison: after a local
        // setTheme(3), a signal carrying 3 raises nothing.
        setTheme(static_cast<CData_Sig_Cluster_theme*>(record)->m_uiValue);
    }
}

void CClusterStateManager::onSigIVIMode(Object* record)
{
    if (record != NULL) {
        setIVIMode(static_cast<CData_Sig_Cluster_IVIMode*>(record)->m_uiValue);
    }
}

void CClusterStateManager::setTheme(unsigned int theme)
{
    if (theme == m_uiTheme) {
        return;
    }
    // Stored before the event goes out, so a listener that reads m_uiTheme while handling 101 gets
    // the new theme.
    m_uiTheme = theme;
    raise(EVENT_THEME);
}

void CClusterStateManager::setIVIMode(unsigned int mode)
{
    if (mode == m_uiIVIMode) {
        return;
    }
    m_uiIVIMode = mode;
    raise(EVENT_IVI_MODE);
}

// ---------------------------------------------------------------------------------------------

void CGaugesManager::onDispatchEvent(Object* sender, unsigned int id, Object* data)
{
    if (!fromProxy(sender)) {
        return;
    }
    switch (id) {
    case 1300:
        onSigSpeedometer(data);
        break;
    case 1301:
        onSigTachometer(data);
        break;
    case 1302:
        onSigFuelMeter(data);
        break;
    case 1303:
        onSigCoolantMeter(data);
        break;
    default:
        break;
    }
}

void CGaugesManager::onSigSpeedometer(Object* record)
{
    if (record == NULL) {
        return;
    }
    // The cast is unchecked: the record must be the speedometer signal's, which callers ensure by
    // id 1300 or by passing the matching field of the total info.
    const CData_Cluster_Speedometer& in = static_cast<CData_Sig_Cluster_speedometer*>(record)->m_objInfo;
    CData_Cluster_Speedometer& kept = m_objSpeedometer;
    if (in.m_usSpeed == kept.m_usSpeed && in.m_uiSpeedUnit == kept.m_uiSpeedUnit && in.m_uiReserved == kept.m_uiReserved) {
        return;
    }
    kept.m_usSpeed = in.m_usSpeed;
    kept.m_uiSpeedUnit = in.m_uiSpeedUnit;
    kept.m_uiReserved = in.m_uiReserved;
    raise(EVENT_SPEEDOMETER);
}

void CGaugesManager::onSigTachometer(Object* record)
{
    if (record == NULL) {
        return;
    }
    const CData_Cluster_Tachometer& in = static_cast<CData_Sig_Cluster_tachometer*>(record)->m_objInfo;
    CData_Cluster_Tachometer& kept = m_objTachometer;
    if (in.m_usEngineSpeed == kept.m_usEngineSpeed && in.m_uiReserved == kept.m_uiReserved) {
        return;
    }
    kept.m_usEngineSpeed = in.m_usEngineSpeed;
    kept.m_uiReserved = in.m_uiReserved;
    raise(EVENT_TACHOMETER);
}

void CGaugesManager::onSigFuelMeter(Object* record)
{
    if (record == NULL) {
        return;
    }
    const CData_Cluster_FuelMeter& in = static_cast<CData_Sig_Cluster_fuelMeter*>(record)->m_objInfo;
    CData_Cluster_FuelMeter& kept = m_objFuelMeter;
    // The comparison and the copy below must name the same fields. One that is only compared would
    // raise 302 on every signal once it differed; one that is only copied could change without an
    // event.
    if (in.m_usFuelQuantity == kept.m_usFuelQuantity && in.m_usSecondQuantity == kept.m_usSecondQuantity &&
        in.m_usReserved1 == kept.m_usReserved1 && in.m_usReserved2 == kept.m_usReserved2 &&
        in.m_uiLowFuel == kept.m_uiLowFuel) {
        return;
    }
    kept.m_usFuelQuantity = in.m_usFuelQuantity;
    kept.m_usSecondQuantity = in.m_usSecondQuantity;
    kept.m_usReserved1 = in.m_usReserved1;
    kept.m_usReserved2 = in.m_usReserved2;
    kept.m_uiLowFuel = in.m_uiLowFuel;
    raise(EVENT_FUEL_METER);
}

void CGaugesManager::onSigCoolantMeter(Object* record)
{
    if (record == NULL) {
        return;
    }
    const CData_Cluster_CoolantMeter& in = static_cast<CData_Sig_Cluster_coolantMeter*>(record)->m_objInfo;
    CData_Cluster_CoolantMeter& kept = m_objCoolantMeter;
    // A moved bound or a new unit counts as a change too: with the temperature still 90 and the
    // upper bound going from 120 to 125, event 303 is raised.
    if (in.m_sTemperature == kept.m_sTemperature && in.m_sLowerBound == kept.m_sLowerBound &&
        in.m_sUpperBound == kept.m_sUpperBound && in.m_uiTemperatureUnit == kept.m_uiTemperatureUnit &&
        in.m_usReserved1 == kept.m_usReserved1 && in.m_usReserved2 == kept.m_usReserved2 && in.m_uiState == kept.m_uiState) {
        return;
    }
    kept.m_sTemperature = in.m_sTemperature;
    kept.m_sLowerBound = in.m_sLowerBound;
    kept.m_sUpperBound = in.m_sUpperBound;
    kept.m_uiTemperatureUnit = in.m_uiTemperatureUnit;
    kept.m_usReserved1 = in.m_usReserved1;
    kept.m_usReserved2 = in.m_usReserved2;
    kept.m_uiState = in.m_uiState;
    raise(EVENT_COOLANT_METER);
}

// ---------------------------------------------------------------------------------------------

namespace {
// Filled by position, so the order must follow the fields of tagSettingIds. The first 200 is an id
// received from the proxy, the last one an event raised on the logic; they are equal but
// independent.
const tagSettingIds CLUSTER_SETTING_IDS = {200, 202, 204, 1200, CClusterSettingManager::EVENT_SETTING};
// Handed to the base as a function rather than a pointer value, because the setting manager is a
// member of CLogicBaseCluster and is constructed before that constructor's body records the
// instance.
CBaseLogic* clusterLogic()
{
    return CLogicBaseCluster::getInstance();
}
} // namespace

CClusterSettingManager::CClusterSettingManager()
    : CServiceSettingController<CAbstSvcBaseCluster>(L"clu", CLUSTER_SETTING_IDS, &clusterLogic)
{
}

CClusterSettingManager::~CClusterSettingManager() {}

CClusterSettingManager* CClusterSettingManager::createObject()
{
    return new CClusterSettingManager();
}

void CClusterSettingManager::resetFromFactory()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseCluster, resetFromFactory(0));
}

} // namespace Tavrel
