// The simulated instrument-cluster service.
#include "simulation/cluster/CImpSvcCluster.h"

#include "features/control/cluster/CAbstSvcBaseCluster.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CLogicParser.h"
#include "platform/framework/config/CSXMLElement.h"

namespace Tavrel {

// Serves the cluster interface from a simulated data source held by value. Connecting either
// starts the periodic simulation or sends one set of reset values, and the reset operations only
// change the provider's notifiers, whose pending records leave with a later total-info signal.
// Settings go another way: a read is answered at once with a response, and a speed unit change is
// signalled directly. Simulator documents pass through m_bTakeOver, which decides whether they
// reach the provider. Operations with no simulated effect just hand the caller value back.
TAVREL_IMPSVC_DEFINE(Cluster)

namespace {

// An unsigned decimal number that fits 32 bits, and nothing else.
bool readUnitValue(const String& text, unsigned int& out)
{
    // Surrounding blanks are accepted, a sign is not: " 1 " gives 1, while "+1" and "-1" fail at
    // the digit test.
    String trimmed = text.trim();
    // Ten digits are enough for 4294967295 and keep the sum below at most 9999999999, so the
    // 64-bit accumulator cannot overflow before the range test.
    if (trimmed.isEmpty() || trimmed.length() > 10) {
        return false;
    }
    unsigned long long value = 0;
    for (unsigned int i = 0; i < trimmed.length(); ++i) {
        wchar_t c = static_cast<wchar_t>(trimmed.getAt(i));
        if (c < L'0' || c > L'9') {
            return false;
        }
        value = value * 10 + static_cast<unsigned long long>(c - L'0');
    }
    // Ten digits can still exceed 32 bits: "4294967295" passes, "4294967296" is refused. out is
    // written only on success.
    if (value > 0xFFFFFFFFull) {
        return false;
    }
    out = static_cast<unsigned int>(value);
    return true;
}

} // namespace

CImpSvcCluster::CImpSvcCluster() : m_bAvailable(false), m_bTakeOver(false), m_objProvider() {}

CImpSvcCluster::~CImpSvcCluster() {}

void CImpSvcCluster::connect()
{
    if (CLogicParser::getInstance()->getUserItemBool(L"MIMSEY_CLUSTER", L"auto_simulate_cluster")) {
        // A take-over left from an earlier connection ends here, because documents are ignored
        // while the timer runs. The other branch keeps the flag, and disconnect does not clear it
        // either.
        m_bTakeOver = false;
        m_objProvider.start();
    } else {
        m_objProvider.syncData();
    }
    m_bAvailable = true;
}

void CImpSvcCluster::disconnect()
{
    // Stopping a running simulation sends one last signal of reset values, so this happens while
    // the service still counts as available.
    m_objProvider.stop();
    m_bAvailable = false;
}

bool CImpSvcCluster::isAvailable()
{
    return m_bAvailable;
}

unsigned int CImpSvcCluster::notifyHMIReady(unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcCluster::getSetting(const String& key, unsigned int callerId)
{
    const CClusterSettingNotifier& settings = m_objProvider.getSettingNotifier();
    unsigned int value = 0;
    if (key == CClusterSettingNotifier::SPEED_UNIT) {
        value = settings.getSpeedUnit();
    } else if (key == CClusterSettingNotifier::TEMPERATURE_UNIT) {
        value = settings.getTemperatureUnit();
    } else {
        // An unknown key must leave before the response below, which would otherwise report the
        // initial 0 as its value.
        return callerId;
    }
    // The framework frees the record after dispatch.
    Simulated::respond(CAbstSvcBaseCluster::getInstance(), 200, new CData_Rsp_getSetting(key, String::toString(value)));
    return callerId;
}

unsigned int CImpSvcCluster::setSetting(const String& key, const String& value, unsigned int callerId)
{
    bool speed = key == CClusterSettingNotifier::SPEED_UNIT;
    if (!speed && !(key == CClusterSettingNotifier::TEMPERATURE_UNIT)) {
        return callerId;
    }
    unsigned int unit = 0;
    // Parsed before anything is stored, so a bad value leaves both the unit and the signal
    // untouched.
    if (!readUnitValue(value, unit)) {
        CLog::warning2(L"HMIApp", L"CImpSvcCluster::setSetting: %ls \"%ls\" is not an unsigned number; kept as it was",
                       key.getBuffer(), value.getBuffer());
        return callerId;
    }
    CClusterSettingNotifier& settings = m_objProvider.getSettingNotifier();
    if (speed) {
        // Gauges and speed information read this unit when they are reset.
        settings.setSpeedUnit(unit);
        Simulated::signal(CAbstSvcBaseCluster::getInstance(), 1200,
                          new CData_Sig_settingChange(String(), CClusterSettingNotifier::SPEED_UNIT, String::toString(unit)));
    } else {
        settings.setTemperatureUnit(unit);
    }
    return callerId;
}

unsigned int CImpSvcCluster::getChildSetting(const String&, const String&, unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcCluster::setChildSetting(const String&, const String&, const String&, unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcCluster::loadAllSetting(unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcCluster::resetFromFactory(unsigned int callerId)
{
    // Two records become pending, but one total info carries a single setting change, so two
    // signals are needed to deliver both.
    m_objProvider.getSettingNotifier().resetData();
    return callerId;
}

unsigned int CImpSvcCluster::resetTemperatureInfo(unsigned int callerId)
{
    m_objProvider.getDriveInfoNotifier().resetTemperatureInfo();
    return callerId;
}

unsigned int CImpSvcCluster::resetCompassHeadingInfo(unsigned int callerId)
{
    m_objProvider.getDriveInfoNotifier().resetCompassHeadingInfo();
    return callerId;
}

unsigned int CImpSvcCluster::resetTireInfo(unsigned int callerId)
{
    m_objProvider.getDriveInfoNotifier().resetTireInfo();
    return callerId;
}

unsigned int CImpSvcCluster::resetDoorInfo(unsigned int callerId)
{
    m_objProvider.getDriveInfoNotifier().resetDoorInfo();
    return callerId;
}

unsigned int CImpSvcCluster::resetFuelInfo(unsigned int callerId)
{
    // The range is worked out again from the current fuel gauge, which this reset does not refill.
    m_objProvider.getDriveInfoNotifier().resetFuelInfo();
    return callerId;
}

unsigned int CImpSvcCluster::resetSpeedInfo(unsigned int callerId)
{
    m_objProvider.getDriveInfoNotifier().resetSpeedInfo();
    return callerId;
}

unsigned int CImpSvcCluster::resetTripInfo(unsigned int callerId)
{
    m_objProvider.getDriveInfoNotifier().resetTripInfo();
    return callerId;
}

unsigned int CImpSvcCluster::resetMaintenanceInfo(unsigned int callerId)
{
    m_objProvider.getDriveInfoNotifier().resetMaintenanceInfo();
    return callerId;
}

unsigned int CImpSvcCluster::notifyTelltaleShownSuccess(unsigned int, unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcCluster::notifyTelltaleShownFailure(unsigned int, unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcCluster::notifyWarningShownSuccess(unsigned int, unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcCluster::notifyWarningShownFailure(unsigned int, unsigned int callerId)
{
    return callerId;
}

unsigned int CImpSvcCluster::cancelWarning(unsigned int, unsigned int callerId)
{
    return callerId;
}

void CImpSvcCluster::onSimulatorInput(CSXMLElement* root)
{
    if (root == NULL) {
        return;
    }
    // A control document is used up here: other elements in the same document are not passed on.
    CSXMLElement* control = root->getSingleChild(L"SIMULATORDATA");
    if (control != NULL) {
        m_bTakeOver = control->getAttributeBool(L"Value");
        if (m_bTakeOver) {
            // Does nothing when already idle, so repeating the same control document sends no
            // second set of resets.
            m_objProvider.stop();
        } else {
            m_objProvider.start();
        }
        return;
    }
    // Without a take-over the document is dropped even if the timer is idle, as after a connect
    // without automatic simulation.
    if (m_bTakeOver) {
        m_objProvider.onSimulatorInput(root);
    }
}

} // namespace Tavrel
