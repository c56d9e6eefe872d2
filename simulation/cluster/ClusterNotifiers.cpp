// The cluster simulation's notifiers: resets, the periodic updates and the simulator documents.
#include "simulation/cluster/ClusterNotifiers.h"

#include <cerrno>
#include <cmath>
#include <cwchar>
#include <cwctype>

#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CLogicParser.h"
#include "platform/framework/config/CSXMLElement.h"
#include "simulation/cluster/CClusterDummyProvider.h"

namespace Tavrel {

namespace {

// Keeps the simulated cluster values and turns changes into records for the next total info.
// Resets, periodic updates and simulator documents change a notifier's values and put a new record
// into a pending slot; buildSignalList then moves filled slots into the total info and leaves them
// empty. The notifiers read each other through the provider: gauges and drive information take
// units from the settings, drive information reads the gauges, telltales and warnings read both,
// and warnings also read the telltales. They therefore need to run in that order, or a derived
// value lags behind its source. Records still pending belong to the notifier, which deletes them.
const wchar_t* const TAG = L"HMIApp";
const wchar_t* const SECTION = L"MIMSEY_CLUSTER";

// Replaces a pending record.
template <class R>
void pendRecord(R*& slot, R* fresh)
{
    // An unsent record is dropped, so several changes between two signals leave only the latest.
    // Passing a null pointer just empties the slot. The fresh record must come from new, since it
    // is deleted here or by a later owner.
    delete slot;
    slot = fresh;
}

// Hands a pending record over (the total info owns it from then on).
template <class R>
void handOver(R*& slot, R*& into)
{
    // An empty slot leaves the target as it was. Nulling the slot after the move matters:
    // otherwise clearPending would delete a record the total info already owns.
    if (slot != NULL) {
        delete into;
        into = slot;
        slot = NULL;
    }
}

// Replaces the element at index (present) without growing the array.
template <class T>
void replaceAt(Array2<T>& array, unsigned int index, const T& value)
{
    // The index test and the result of deleteItem guard the insertion: if nothing was removed,
    // nothing is inserted, so the elements behind the index keep their positions.
    if (index < array.getCount() && array.deleteItem(index)) {
        array.insertItem(index, value);
    }
}

bool multipleOf(unsigned long long ms, unsigned long long period)
{
    // 0 is divisible by every period, so it is excluded; otherwise all periodic steps would fire
    // together at time 0. With a period of 200, 400 matches and 500 does not.
    return ms != 0 && ms % period == 0;
}

// An integer attribute of a simulator document, checked against the range of the field it
// sets. Absent: false, quietly. Not a whole number (decimal or 0x hexadecimal) or out of range:
// false, with a warning; the value is not used.
bool readInteger(const CSXMLElement* element, const wchar_t* name, long long low, long long high, long long& out)
{
    if (!element->hasAttribute(name)) {
        return false;
    }
    String text = element->getAttributeString(name).trim();
    const wchar_t* start = text.getBuffer();
    const wchar_t* digits = start;
    bool negative = false;
    // The sign is taken off by hand so that it can stand before a hexadecimal prefix: "-0x28"
    // becomes base 16, digits "28", and finally -40.
    if (*digits == L'+' || *digits == L'-') {
        negative = *digits == L'-';
        ++digits;
    }
    // The base is passed explicitly instead of letting wcstoll detect it, so a leading zero does
    // not mean octal: "010" is ten.
    int base = 10;
    if (digits[0] == L'0' && (digits[1] == L'x' || digits[1] == L'X')) {
        base = 16;
        digits += 2;
    }
    wchar_t* end = NULL;
    errno = 0;
    // wcstoll itself would skip blanks and accept another sign, so the first character must
    // already be a digit; this refuses "--5" and "+ 5". When the test fails end stays NULL, which
    // marks the text as no number.
    long long value = (*digits >= L'0' && *digits <= L'9') || (base == 16 && std::iswxdigit(*digits))
                          ? std::wcstoll(digits, &end, base)
                          : 0;
    // The whole text must be consumed: "12a" stops at the "a" and fails, a bare "0x" has no
    // digits, and an overflow shows up in errno, which is why errno is cleared first.
    bool whole = end != NULL && end != digits && *end == L'\0' && errno == 0;
    if (negative) {
        // The parsed value is at most the largest long long, so negating it cannot overflow.
        value = -value;
    }
    // The range is checked after the sign is applied, so a lower limit of -32768 admits exactly
    // "-32768". On failure out keeps its old content, and callers must not use it.
    if (!whole || value < low || value > high) {
        CLog::warning2(TAG, L"CClusterDummyProvider::onSimulatorInput: %ls %ls=\"%ls\" is not a number from %lld to %lld; ignored",
                       element->getName().getBuffer(), name, text.getBuffer(), low, high);
        return false;
    }
    out = value;
    return true;
}

bool readUnsigned(const CSXMLElement* element, const wchar_t* name, unsigned int& out)
{
    long long value = 0;
    // The limits are those of 32 bits, so the cast below loses nothing; "-1" is refused with a
    // warning instead of wrapping to a large number.
    if (!readInteger(element, name, 0, 0xFFFFFFFFll, value)) {
        return false;
    }
    out = static_cast<unsigned int>(value);
    return true;
}

// A float attribute; it must be a finite number.
bool readFloat(const CSXMLElement* element, const wchar_t* name, float& out)
{
    if (!element->hasAttribute(name)) {
        return false;
    }
    String text = element->getAttributeString(name).trim();
    wchar_t* end = NULL;
    double value = std::wcstod(text.getBuffer(), &end);
    // wcstod also accepts texts such as "inf" and "nan", which isfinite refuses, and trailing text
    // as in "2.5x" fails the end test. The limit of 1.0e30 lies well inside the range of float, so
    // the cast below cannot overflow.
    if (end == text.getBuffer() || *end != L'\0' || !std::isfinite(value) || std::fabs(value) > 1.0e30) {
        CLog::warning2(TAG, L"CClusterDummyProvider::onSimulatorInput: %ls %ls=\"%ls\" is not a finite number; ignored",
                       element->getName().getBuffer(), name, text.getBuffer());
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

unsigned int stepSetting(const wchar_t* key, unsigned int fallback)
{
    // A configured 0 selects the fallback, because a step of 0 would hold its gauge still. The
    // gauge constructor calls this, so the configuration has to be readable when the provider is
    // built.
    unsigned int step = CLogicParser::getInstance()->getUserItemUInt(SECTION, key);
    return step != 0 ? step : fallback;
}

} // namespace

// =============================================================================================
// State

CClusterStateNotifier::CClusterStateNotifier(CClusterDummyProvider* provider)
    : CClusterNotifier(provider), m_pState(NULL), m_pTheme(NULL), m_pIVIMode(NULL)
{
}

CClusterStateNotifier::~CClusterStateNotifier()
{
    clearPending();
}

void CClusterStateNotifier::clearPending()
{
    // The cast is needed for template deduction: both arguments must name the same record type,
    // and a plain NULL names none.
    pendRecord(m_pState, static_cast<CData_Sig_Cluster_state*>(NULL));
    pendRecord(m_pTheme, static_cast<CData_Sig_Cluster_theme*>(NULL));
    pendRecord(m_pIVIMode, static_cast<CData_Sig_Cluster_IVIMode*>(NULL));
}

void CClusterStateNotifier::resetData()
{
    // This notifier keeps no values of its own beside the pending records, so a reset drops what
    // was not sent and announces nothing new.
    clearPending();
}

void CClusterStateNotifier::onSimulatorInput(CSXMLElement* root)
{
    CSXMLElement* element = root->getSingleChild(L"CLUSTERSTATE");
    if (element == NULL) {
        return;
    }
    // Shared by the three reads below; it is used only after a successful read, so an absent or
    // refused attribute cannot pick up the previous one's number.
    unsigned int value = 0;
    if (readUnsigned(element, L"State", value)) {
        pendRecord(m_pState, new CData_Sig_Cluster_state(value));
    }
    if (readUnsigned(element, L"Theme", value)) {
        pendRecord(m_pTheme, new CData_Sig_Cluster_theme(value));
    }
    if (readUnsigned(element, L"IVIMode", value)) {
        pendRecord(m_pIVIMode, new CData_Sig_Cluster_IVIMode(value));
    }
}

void CClusterStateNotifier::buildSignalList(CData_Sig_Cluster_totalInfo* total)
{
    handOver(m_pState, total->m_pState);
    handOver(m_pTheme, total->m_pTheme);
    handOver(m_pIVIMode, total->m_pIVIMode);
}

// =============================================================================================
// Settings

const wchar_t* const CClusterSettingNotifier::SPEED_UNIT = L"SpeedUnit";
// Both texts serve twice: as the keys the service accepts and as the names carried in
// setting-change records. Changing one changes both uses.
const wchar_t* const CClusterSettingNotifier::TEMPERATURE_UNIT = L"TemperatureUnit";

CClusterSettingNotifier::CClusterSettingNotifier(CClusterDummyProvider* provider)
    : CClusterNotifier(provider), m_uiSpeedUnit(0), m_uiTemperatureUnit(0), m_pSpeedUnitChange(NULL),
      m_pTemperatureUnitChange(NULL)
{
}

CClusterSettingNotifier::~CClusterSettingNotifier()
{
    delete m_pSpeedUnitChange;
    delete m_pTemperatureUnitChange;
}

void CClusterSettingNotifier::resetData()
{
    // The values are set first because the record texts below are made from them; both records
    // carry "0".
    m_uiSpeedUnit = 0;
    m_uiTemperatureUnit = 0;
    pendRecord(m_pSpeedUnitChange, new CData_Sig_settingChange(String(), SPEED_UNIT, String::toString(m_uiSpeedUnit)));
    pendRecord(m_pTemperatureUnitChange,
               new CData_Sig_settingChange(String(), TEMPERATURE_UNIT, String::toString(m_uiTemperatureUnit)));
}

// One change per total info: the speed unit's first, the temperature unit's with the next one.
void CClusterSettingNotifier::buildSignalList(CData_Sig_Cluster_totalInfo* total)
{
    // The total info has one place for a setting change, and handOver would delete a record
    // already there.
    if (total->m_pSettingChange != NULL) {
        return;
    }
    // After a reset the first total info takes the speed unit and empties its slot; the next one
    // finds it empty and takes the temperature unit.
    if (m_pSpeedUnitChange != NULL) {
        handOver(m_pSpeedUnitChange, total->m_pSettingChange);
    } else {
        handOver(m_pTemperatureUnitChange, total->m_pSettingChange);
    }
}

// =============================================================================================
// Gauges

CGaugesNotifier::CGaugesNotifier(CClusterDummyProvider* provider)
    : CClusterNotifier(provider), m_objSpeedometer(), m_objTachometer(), m_objFuelMeter(), m_objCoolantMeter(), m_uiPhase(0),
      m_uiSpeedStep(stepSetting(L"speed_change_step", DEFAULT_SPEED_STEP)),
      m_uiCoolantStep(stepSetting(L"coolant_change_step", DEFAULT_COOLANT_STEP)),
      m_uiFuelStep(stepSetting(L"fuel_change_step", DEFAULT_FUEL_STEP)), m_pSpeedometer(NULL), m_pTachometer(NULL),
      m_pFuelMeter(NULL), m_pCoolantMeter(NULL)
{
}

CGaugesNotifier::~CGaugesNotifier()
{
    clearPending();
}

void CGaugesNotifier::clearPending()
{
    pendRecord(m_pSpeedometer, static_cast<CData_Sig_Cluster_speedometer*>(NULL));
    pendRecord(m_pTachometer, static_cast<CData_Sig_Cluster_tachometer*>(NULL));
    pendRecord(m_pFuelMeter, static_cast<CData_Sig_Cluster_fuelMeter*>(NULL));
    pendRecord(m_pCoolantMeter, static_cast<CData_Sig_Cluster_coolantMeter*>(NULL));
}

void CGaugesNotifier::pendSpeedometer()
{
    // A change to m_objSpeedometer reaches the cluster only through a new record, so code that
    // changes it calls this afterwards. The other pend methods work the same way.
    pendRecord(m_pSpeedometer, new CData_Sig_Cluster_speedometer(m_objSpeedometer));
}

void CGaugesNotifier::pendTachometer()
{
    pendRecord(m_pTachometer, new CData_Sig_Cluster_tachometer(m_objTachometer));
}

void CGaugesNotifier::pendFuelMeter()
{
    pendRecord(m_pFuelMeter, new CData_Sig_Cluster_fuelMeter(m_objFuelMeter));
}

void CGaugesNotifier::pendCoolantMeter()
{
    pendRecord(m_pCoolantMeter, new CData_Sig_Cluster_coolantMeter(m_objCoolantMeter));
}

void CGaugesNotifier::resetData()
{
    const CClusterSettingNotifier& settings = m_pProvider->getSettingNotifier();
    // Restarts the engine speed pattern at its first climb, matching the rpm of 0 set below.
    m_uiPhase = 0;
    m_objTachometer.m_usEngineSpeed = 0;
    m_objTachometer.m_uiReserved = 0;
    m_objSpeedometer.m_usSpeed = 0;
    // Read from the settings at this moment, so the settings must be reset before the gauges or
    // the old unit would be announced.
    m_objSpeedometer.m_uiSpeedUnit = settings.getSpeedUnit();
    m_objSpeedometer.m_uiReserved = 0;
    m_objFuelMeter.m_usFuelQuantity = 80;
    m_objFuelMeter.m_usSecondQuantity = 80;
    m_objFuelMeter.m_usReserved1 = 0;
    m_objFuelMeter.m_usReserved2 = 0;
    m_objFuelMeter.m_uiLowFuel = 0;
    // The start lies inside the bounds that follow; the periodic update wraps after 214 and so
    // stays below the upper bound of 215.
    m_objCoolantMeter.m_sTemperature = 20;
    m_objCoolantMeter.m_sLowerBound = -40;
    m_objCoolantMeter.m_sUpperBound = 215;
    m_objCoolantMeter.m_uiTemperatureUnit = settings.getTemperatureUnit();
    m_objCoolantMeter.m_usReserved1 = 0;
    m_objCoolantMeter.m_usReserved2 = 0;
    m_objCoolantMeter.m_uiState = 0;
    pendSpeedometer();
    pendTachometer();
    pendFuelMeter();
    pendCoolantMeter();
}

// The rpm is worked out in a wide integer and kept within its 16 bits: a subtraction stops at
// 0, an addition at 65535, whatever the step.
void CGaugesNotifier::setEngineSpeed(long long rpm)
{
    if (rpm < 0) {
        rpm = 0;
    } else if (rpm > 0xFFFF) {
        rpm = 0xFFFF;
    }
    // The cast is sound only after the clamping above; without it an rpm of -200 would turn into
    // 65336.
    m_objTachometer.m_usEngineSpeed = static_cast<unsigned short>(rpm);
    // Road speed follows the rpm by a fixed factor and is cut to a whole number: 5000 rpm gives
    // 162.5, stored as 162. Even 65535 rpm gives only 2129, which fits 16 bits.
    m_objSpeedometer.m_usSpeed = static_cast<unsigned short>(static_cast<double>(rpm) * 0.0325);
}

void CGaugesNotifier::stepEngineSpeed()
{
    long long rpm = m_objTachometer.m_usEngineSpeed;
    long long step = m_uiSpeedStep;
    // Four phases form a loop: up past 5000, down to 2999 or less, up to 8000 or more, down to 0.
    // With a step of 1000 the first climb ends at 6000, because 5000 is not above the limit; the
    // fall ends at 2000, because 3000 is above 2999; then it climbs to 8000 and falls to 0. A
    // phase change takes effect with the next call.
    switch (m_uiPhase) {
    case 0:
        rpm += step;
        if (rpm > 5000) {
            m_uiPhase = 1;
        }
        break;
    case 1:
        // This may go below 0 with a large step; the phase still changes, and setEngineSpeed
        // raises the result to 0.
        rpm -= step;
        if (rpm <= 2999) {
            m_uiPhase = 2;
        }
        break;
    case 2:
        rpm += step;
        if (rpm >= 8000) {
            m_uiPhase = 3;
        }
        break;
    default:
        // The last fall stops exactly at 0 even when the step does not divide the rpm: 500 less
        // 700 gives 0. The test below depends on that to restart the loop.
        rpm = rpm > step ? rpm - step : 0;
        if (rpm == 0) {
            m_uiPhase = 0;
        }
        break;
    }
    setEngineSpeed(rpm);
}

void CGaugesNotifier::updateData(unsigned long long ms)
{
    // Speed and rpm change together in one step, so both records are renewed together.
    if (multipleOf(ms, 200)) {
        stepEngineSpeed();
        pendSpeedometer();
        pendTachometer();
    }
    if (multipleOf(ms, 5000)) {
        // Calculated in a signed wide type, so a step larger than the remaining quantity gives a
        // negative level instead of wrapping to a huge one.
        long long level = static_cast<long long>(m_objFuelMeter.m_usFuelQuantity) - m_uiFuelStep;
        // An empty tank is refilled to the reset quantity. With a step of 15 the levels run 80,
        // 65, 50, 35, 20, 5, and then -10 becomes 80 again.
        if (level <= 0) {
            m_objFuelMeter.m_usFuelQuantity = 80;
            m_objFuelMeter.m_uiLowFuel = 0;
        } else {
            m_objFuelMeter.m_usFuelQuantity = static_cast<unsigned short>(level);
            // The low-fuel mark covers 1 to 10 here, since 0 and below were refilled above; fuel
            // telltale and warning are derived from it.
            m_objFuelMeter.m_uiLowFuel = level <= 10 ? 1 : 0;
        }
        pendFuelMeter();

        long long temperature = static_cast<long long>(m_objCoolantMeter.m_sTemperature) + m_uiCoolantStep;
        // Past 214 the temperature restarts at the lower bound and the state is cleared. With a
        // step of 30 it runs from 20 up to 200, where the state is 2, and then 230 becomes -40.
        if (temperature > 214) {
            m_objCoolantMeter.m_sTemperature = -40;
            m_objCoolantMeter.m_uiState = 0;
        } else {
            m_objCoolantMeter.m_sTemperature = static_cast<short>(temperature);
            m_objCoolantMeter.m_uiState = temperature >= 183 ? 2 : 0;
        }
        pendCoolantMeter();
    }
}

void CGaugesNotifier::onSimulatorInput(CSXMLElement* root)
{
    long long value = 0;
    CSXMLElement* element = root->getSingleChild(L"SPEEDOMETER");
    if (element != NULL && readInteger(element, L"Speed", 0, 0xFFFF, value)) {
        // Documents set speed and rpm independently; the fixed factor between them applies only to
        // the automatic steps.
        m_objSpeedometer.m_usSpeed = static_cast<unsigned short>(value);
        pendSpeedometer();
    }
    element = root->getSingleChild(L"TACHOMETER");
    if (element != NULL && readInteger(element, L"Speed", 0, 0xFFFF, value)) {
        m_objTachometer.m_usEngineSpeed = static_cast<unsigned short>(value);
        pendTachometer();
    }
    element = root->getSingleChild(L"FUELMETER");
    if (element != NULL && readInteger(element, L"Quantity", 0, 0xFFFF, value)) {
        m_objFuelMeter.m_usFuelQuantity = static_cast<unsigned short>(value);
        // The same limit as in the periodic update: 10 sets the mark, 11 clears it. A document can
        // also set 0, which is kept and not refilled.
        m_objFuelMeter.m_uiLowFuel = value < 11 ? 1 : 0;
        pendFuelMeter();
    }
    element = root->getSingleChild(L"COOLANTMETER");
    // The limits are those of the 16-bit field, not the gauge's own bounds, so a document may set
    // a temperature outside the displayed range.
    if (element != NULL && readInteger(element, L"Temperature", -32768, 32767, value)) {
        m_objCoolantMeter.m_sTemperature = static_cast<short>(value);
        m_objCoolantMeter.m_uiState = value >= 183 ? 2 : 0;
        pendCoolantMeter();
    }
}

void CGaugesNotifier::buildSignalList(CData_Sig_Cluster_totalInfo* total)
{
    handOver(m_pSpeedometer, total->m_pSpeedometer);
    handOver(m_pTachometer, total->m_pTachometer);
    handOver(m_pFuelMeter, total->m_pFuelMeter);
    handOver(m_pCoolantMeter, total->m_pCoolantMeter);
}

// =============================================================================================
// Drive information

CDriveInfoNotifier::CDriveInfoNotifier(CClusterDummyProvider* provider)
    : CClusterNotifier(provider), m_arySpeedHistory(), m_pTemperatureInfo(NULL), m_pCompassHeadingInfo(NULL),
      m_pTireInfo(NULL), m_pDoorInfo(NULL), m_pFuelInfo(NULL), m_pSpeedInfo(NULL), m_pTripInfo(NULL),
      m_pMaintenanceInfo(NULL)
{
}

CDriveInfoNotifier::~CDriveInfoNotifier()
{
    clearPending();
}

void CDriveInfoNotifier::clearPending()
{
    pendRecord(m_pTemperatureInfo, static_cast<CData_Sig_Cluster_temperatureInfo*>(NULL));
    pendRecord(m_pCompassHeadingInfo, static_cast<CData_Sig_Cluster_compassHeadingInfo*>(NULL));
    pendRecord(m_pTireInfo, static_cast<CData_Sig_Cluster_tireInfo*>(NULL));
    pendRecord(m_pDoorInfo, static_cast<CData_Sig_Cluster_doorInfo*>(NULL));
    pendRecord(m_pFuelInfo, static_cast<CData_Sig_Cluster_fuelInfo*>(NULL));
    pendRecord(m_pSpeedInfo, static_cast<CData_Sig_Cluster_speedInfo*>(NULL));
    pendRecord(m_pTripInfo, static_cast<CData_Sig_Cluster_tripInfo*>(NULL));
    pendRecord(m_pMaintenanceInfo, static_cast<CData_Sig_Cluster_maintenanceInfo*>(NULL));
}

void CDriveInfoNotifier::pendTemperature()
{
    pendRecord(m_pTemperatureInfo, new CData_Sig_Cluster_temperatureInfo(m_objTemperatureInfo));
}
void CDriveInfoNotifier::pendCompass()
{
    pendRecord(m_pCompassHeadingInfo, new CData_Sig_Cluster_compassHeadingInfo(m_objCompassHeadingInfo));
}
void CDriveInfoNotifier::pendTire()
{
    pendRecord(m_pTireInfo, new CData_Sig_Cluster_tireInfo(m_objTireInfo));
}
void CDriveInfoNotifier::pendDoor()
{
    pendRecord(m_pDoorInfo, new CData_Sig_Cluster_doorInfo(m_objDoorInfo));
}
void CDriveInfoNotifier::pendFuel()
{
    pendRecord(m_pFuelInfo, new CData_Sig_Cluster_fuelInfo(m_objFuelInfo));
}
void CDriveInfoNotifier::pendSpeed()
{
    pendRecord(m_pSpeedInfo, new CData_Sig_Cluster_speedInfo(m_objSpeedInfo));
}
void CDriveInfoNotifier::pendTrip()
{
    pendRecord(m_pTripInfo, new CData_Sig_Cluster_tripInfo(m_objTripInfo));
}
void CDriveInfoNotifier::pendMaintenance()
{
    pendRecord(m_pMaintenanceInfo, new CData_Sig_Cluster_maintenanceInfo(m_objMaintenanceInfo));
}

void CDriveInfoNotifier::resetTemperatureInfo()
{
    m_objTemperatureInfo.m_fTemperature1 = 39.0f;
    m_objTemperatureInfo.m_fTemperature2 = 22.0f;
    // Taken from the settings at this moment, so a unit change shows up here with the next
    // temperature reset.
    m_objTemperatureInfo.m_uiUnit = m_pProvider->getSettingNotifier().getTemperatureUnit();
    pendTemperature();
}

void CDriveInfoNotifier::resetCompassHeadingInfo()
{
    m_objCompassHeadingInfo.m_uiHeading = 0;
    pendCompass();
}

void CDriveInfoNotifier::resetTireInfo()
{
    // The three lists are rebuilt to four entries each. Before the first reset they are filled by
    // nothing here, and the index tests in the update and document code rely on the count.
    m_objTireInfo.m_aryPressure.clear();
    m_objTireInfo.m_arySecond.clear();
    m_objTireInfo.m_aryStatus.clear();
    for (unsigned int i = 0; i < 4; ++i) {
        m_objTireInfo.m_aryPressure.addItem(2.5f);
        m_objTireInfo.m_arySecond.addItem(50.0f);
        m_objTireInfo.m_aryStatus.addItem(TIRE_STATUS_NORMAL);
    }
    pendTire();
}

void CDriveInfoNotifier::resetDoorInfo()
{
    m_objDoorInfo.m_aryStatus.clear();
    for (unsigned int i = 0; i < 4; ++i) {
        m_objDoorInfo.m_aryStatus.addItem(DOOR_STATUS_CLOSED);
    }
    pendDoor();
}

float CDriveInfoNotifier::fuelRange() const
{
    // Quantity divided by m_fValue1, times 100: after a full reset 80 / 10 * 100 = 800. m_fValue1
    // must not be 0, and m_fConsumption plays no part.
    float level = static_cast<float>(m_pProvider->getGaugesNotifier().getFuelMeter().m_usFuelQuantity);
    return level / m_objFuelInfo.m_fValue1 * 100.0f;
}

void CDriveInfoNotifier::resetFuelInfo()
{
    // Must be set before fuelRange is called below, since it is the divisor there.
    m_objFuelInfo.m_fValue1 = 10.0f;
    m_objFuelInfo.m_fConsumption = 8.8f;
    m_objFuelInfo.m_fRange = fuelRange();
    pendFuel();
}

void CDriveInfoNotifier::resetSpeedInfo()
{
    // Old samples go as well; otherwise the next periodic average would bring back speeds from
    // before the reset.
    m_arySpeedHistory.clear();
    m_objSpeedInfo.m_fAverageSpeed = 0.0f;
    m_objSpeedInfo.m_fValue2 = 180.0f;
    m_objSpeedInfo.m_uiUnit = m_pProvider->getSettingNotifier().getSpeedUnit();
    pendSpeed();
}

void CDriveInfoNotifier::resetTripInfo()
{
    // Starts 3112 below the maintenance distance of 12000, so maintenance becomes due after that
    // much further driving.
    m_objTripInfo.m_fTrip1 = 8888.0f;
    m_objTripInfo.m_fTrip2 = 0.0f;
    pendTrip();
}

void CDriveInfoNotifier::resetMaintenanceInfo()
{
    m_objMaintenanceInfo.m_fDistance = 12000.0f;
    // The date is three months after the moment of the reset, not of the connection; a later reset
    // moves it on.
    m_objMaintenanceInfo.m_objDate = CTime::getCurrentTime();
    m_objMaintenanceInfo.m_objDate.addMonths(3);
    // Clearing the mark lets the periodic update announce maintenance again.
    m_objMaintenanceInfo.m_bDue = false;
    pendMaintenance();
}

void CDriveInfoNotifier::resetData()
{
    resetTemperatureInfo();
    resetCompassHeadingInfo();
    resetTireInfo();
    resetDoorInfo();
    // Reads the fuel gauge for the range, so the gauges must have been reset before this notifier.
    resetFuelInfo();
    resetSpeedInfo();
    resetTripInfo();
    resetMaintenanceInfo();
}

void CDriveInfoNotifier::recordSpeed()
{
    m_arySpeedHistory.addItem(m_pProvider->getGaugesNotifier().getSpeedometer().m_usSpeed);
    // A sliding window: once SPEED_HISTORY samples are held, the oldest, at the front, makes room
    // for the newest.
    while (m_arySpeedHistory.getCount() > SPEED_HISTORY) {
        m_arySpeedHistory.deleteItem(0);
    }
}

float CDriveInfoNotifier::averageSpeed() const
{
    unsigned int count = m_arySpeedHistory.getCount();
    // Avoids a division by zero after a reset, before the first sample arrives.
    if (count == 0) {
        return 0.0f;
    }
    unsigned long long sum = 0;
    for (unsigned int i = 0; i < count; ++i) {
        sum += m_arySpeedHistory.getItem(i);
    }
    // The mean over the samples held, not over the whole trip: 100, 130 and 160 give 130.
    return static_cast<float>(sum) / static_cast<float>(count);
}

void CDriveInfoNotifier::updateData(unsigned long long ms)
{
    if (multipleOf(ms, 200)) {
        // Samples at the pace of the gauge steps. Gauges have to be updated first in the same
        // tick, or the sample is one step old.
        recordSpeed();
    }
    if (!multipleOf(ms, 5000)) {
        return;
    }
    // Eight headings, 0 to 7, then 0 again; the comparison also brings a larger value back to 0.
    m_objCompassHeadingInfo.m_uiHeading = m_objCompassHeadingInfo.m_uiHeading >= 7 ? 0 : m_objCompassHeadingInfo.m_uiHeading + 1;
    pendCompass();

    CData_Cluster_TireInfo& tire = m_objTireInfo;
    for (unsigned int i = 0; i < tire.m_aryPressure.getCount(); ++i) {
        float pressure = tire.m_aryPressure.getItem(i) + 0.1f;
        // The status starts as normal in each pass, so a warning lasts one 5-second step: a
        // pressure passing 2.8 drops to 2.2 with a warning, and the next step makes it 2.3 and
        // normal.
        ETireStatus status = TIRE_STATUS_NORMAL;
        if (pressure > 2.8f) {
            pressure = 2.2f;
            status = TIRE_STATUS_WARNING;
        }
        replaceAt(tire.m_aryPressure, i, pressure);
        if (i < tire.m_aryStatus.getCount()) {
            replaceAt(tire.m_aryStatus, i, status);
        }
    }
    pendTire();

    Array2<EDoorStatus>& doors = m_objDoorInfo.m_aryStatus;
    for (unsigned int i = 0; i < doors.getCount(); ++i) {
        // Only position 1, the door that documents call "RF", changes between open and closed; the
        // others are forced closed, which also removes what a document had set.
        if (i == 1) {
            replaceAt(doors, i, doors.getItem(i) == DOOR_STATUS_CLOSED ? DOOR_STATUS_OPEN : DOOR_STATUS_CLOSED);
        } else {
            replaceAt(doors, i, DOOR_STATUS_CLOSED);
        }
    }
    pendDoor();

    // Counted in tenths: added up in float, 0.2 falls short of 12.0 and the wrap comes a step late.
    long tenths = std::lround(m_objFuelInfo.m_fConsumption * 10.0f) + 2;
    // From the reset value 8.8 the figure rises by 0.2 up to 11.8; the next step reaches 120
    // tenths and starts again at 8.0.
    if (tenths >= 120) {
        tenths = 80;
    }
    m_objFuelInfo.m_fConsumption = static_cast<float>(tenths) / 10.0f;
    // Uses the fuel quantity of the same 5-second step, provided the gauges were updated before.
    m_objFuelInfo.m_fRange = fuelRange();
    pendFuel();

    // Set before the trip lines below, which add distance from this average.
    m_objSpeedInfo.m_fAverageSpeed = averageSpeed();
    pendSpeed();

    // Both trips grow by the same amount: an average of 100 adds 2.0 in each step.
    m_objTripInfo.m_fTrip1 += m_objSpeedInfo.m_fAverageSpeed * 0.02f;
    m_objTripInfo.m_fTrip2 += m_objSpeedInfo.m_fAverageSpeed * 0.02f;
    pendTrip();

    // The test of m_bDue makes this a single announcement; without it a new maintenance record
    // would go out with every 5-second step after the distance is reached.
    if (m_objTripInfo.m_fTrip1 >= m_objMaintenanceInfo.m_fDistance && !m_objMaintenanceInfo.m_bDue) {
        m_objMaintenanceInfo.m_bDue = true;
        pendMaintenance();
    }
}

void CDriveInfoNotifier::onSimulatorInput(CSXMLElement* root)
{
    // Documents have no timer behind them, so the average is renewed here instead. The speed comes
    // from the gauge and not from the document, so the gauges must have handled the document
    // already; if they refused its value, the present speed is sampled again.
    if (root->getSingleChild(L"SPEEDOMETER") != NULL) {
        recordSpeed();
        m_objSpeedInfo.m_fAverageSpeed = averageSpeed();
        pendSpeed();
    }
    if (root->getSingleChild(L"FUELMETER") != NULL) {
        m_objFuelInfo.m_fRange = fuelRange();
        pendFuel();
    }
    CSXMLElement* element = root->getSingleChild(L"TIREINFO");
    if (element != NULL) {
        static const wchar_t* const NAMES[4] = {L"T1", L"T2", L"T3", L"T4"};
        for (unsigned int i = 0; i < 4; ++i) {
            float pressure = 0.0f;
            // An absent or refused pressure leaves that tire as it was. The count test covers a
            // document that arrives before the first reset, when the lists are not yet filled.
            if (readFloat(element, NAMES[i], pressure) && i < m_objTireInfo.m_aryPressure.getCount()) {
                replaceAt(m_objTireInfo.m_aryPressure, i, pressure);
                // Here the status follows the pressure itself: 2.2 warns and 2.3 is normal, unlike
                // the periodic update, which warns only when a pressure wraps.
                replaceAt(m_objTireInfo.m_aryStatus, i, pressure < 2.3f ? TIRE_STATUS_WARNING : TIRE_STATUS_NORMAL);
            }
        }
        // One record carries all the tires, so it is renewed once after the loop, even when no
        // attribute was usable.
        pendTire();
    }
    element = root->getSingleChild(L"DOORINFO");
    if (element != NULL) {
        // The order fixes the positions 0 to 3, which also select the door warnings.
        static const wchar_t* const NAMES[4] = {L"LF", L"RF", L"LR", L"RR"};
        for (unsigned int i = 0; i < 4; ++i) {
            unsigned int status = 0;
            if (readUnsigned(element, NAMES[i], status) && i < m_objDoorInfo.m_aryStatus.getCount()) {
                replaceAt(m_objDoorInfo.m_aryStatus, i, static_cast<EDoorStatus>(status));
            }
        }
        pendDoor();
    }
}

void CDriveInfoNotifier::buildSignalList(CData_Sig_Cluster_totalInfo* total)
{
    handOver(m_pTemperatureInfo, total->m_pTemperatureInfo);
    handOver(m_pCompassHeadingInfo, total->m_pCompassHeadingInfo);
    handOver(m_pTireInfo, total->m_pTireInfo);
    handOver(m_pDoorInfo, total->m_pDoorInfo);
    handOver(m_pFuelInfo, total->m_pFuelInfo);
    handOver(m_pSpeedInfo, total->m_pSpeedInfo);
    handOver(m_pTripInfo, total->m_pTripInfo);
    handOver(m_pMaintenanceInfo, total->m_pMaintenanceInfo);
}

// =============================================================================================
// Telltales

namespace {

// id, state, value after a reset, by position.
struct tagTelltaleRow {
    // Carried in the record only; the code addresses telltales by position. The two differ:
    // position 0 has id 1, and position 11 has id 13.
    unsigned int id;
    unsigned int state;
    unsigned int value;
};
// The row order is a contract with the position constants below and with the list of document
// names. Inserting a row in the middle would shift them all. Position 10, the gear indicator, is
// the one row that starts in state 1.
const tagTelltaleRow TELLTALES[CTelltalesNotifier::COUNT] = {
    {1, 0, 13}, {2, 0, 13}, {3, 0, 13}, {4, 0, 13}, {5, 0, 13}, {6, 0, 13},
    {7, 0, 13}, {8, 0, 13}, {9, 0, 13}, {10, 0, 13}, {11, 1, 0}, {13, 0, 13},
};
// Positions in the table above, not ids: 5 selects the row with id 6.
const unsigned int TELLTALE_COOLANT = 5;
const unsigned int TELLTALE_LEFT = 6;
const unsigned int TELLTALE_RIGHT = 7;
const unsigned int TELLTALE_SEAT_BELT = 8;
const unsigned int TELLTALE_FUEL = 9;
const unsigned int TELLTALE_GEAR = 10;
const unsigned int TELLTALE_TIRE = 11;

// The cycle: 0, 1, 2, 4, 6, 7, 8, then 0 again.
int nextCycling(int index)
{
    // Takes in the -1 that stands for "not started" as well as the end of the cycle at 8.
    if (index < 0 || index >= 8) {
        return 0;
    }
    int next = index + 1;
    // Steps over positions 3 and 5, so 2 leads to 4 and 4 leads to 6. Position 5 is the coolant
    // telltale, which follows the gauge; 9 to 11 lie beyond the cycle's end.
    if (next == 3 || next == 5) {
        ++next;
    }
    return next;
}

bool anyTireWarning(const CData_Cluster_TireInfo& tire)
{
    for (unsigned int i = 0; i < tire.m_aryStatus.getCount(); ++i) {
        if (tire.m_aryStatus.getItem(i) == TIRE_STATUS_WARNING) {
            return true;
        }
    }
    return false;
}

} // namespace

// -1 means that the cycle has lit nothing yet. The lists stay empty until the first reset, and the
// position tests in the methods below depend on that.
CTelltalesNotifier::CTelltalesNotifier(CClusterDummyProvider* provider) : CClusterNotifier(provider), m_iCycling(-1) {}

CTelltalesNotifier::~CTelltalesNotifier()
{
    clearPending();
}

void CTelltalesNotifier::clearPending()
{
    // The loop variable is a reference to the stored pointer, so the NULL lands in the list and a
    // second call deletes nothing twice. The list keeps its length.
    for (CData_Sig_Cluster_telltale*& pending : m_aPending) {
        delete pending;
        pending = NULL;
    }
}

void CTelltalesNotifier::pend(unsigned int position)
{
    // One test covers both lists, because resetData fills them in step and they have equal length.
    if (position < m_aTelltale.size()) {
        pendRecord(m_aPending[position], new CData_Sig_Cluster_telltale(m_aTelltale[position]));
    }
}

void CTelltalesNotifier::setState(unsigned int position, unsigned int state, bool onlyOnChange)
{
    if (position >= m_aTelltale.size()) {
        return; // nothing before the first reset
    }
    // The periodic checks ask for this, so an unchanged state causes no record every 5 seconds.
    // The cycle and the documents do not, and their records go out even for the same state.
    if (onlyOnChange && m_aTelltale[position].m_uiState == state) {
        return;
    }
    m_aTelltale[position].m_uiState = state;
    pend(position);
}

void CTelltalesNotifier::resetData()
{
    // Must come before the lists are cleared: they hold plain pointers, and clearing them first
    // would lose the unsent records.
    clearPending();
    m_aTelltale.clear();
    m_aPending.clear();
    for (const tagTelltaleRow& row : TELLTALES) {
        m_aTelltale.push_back(CData_Cluster_Telltale(row.id, 0, row.state, row.value));
        m_aPending.push_back(NULL);
    }
    // All telltales are announced after a reset, so the receiver gets a full set and not just the
    // differences.
    for (unsigned int i = 0; i < m_aTelltale.size(); ++i) {
        pend(i);
    }
    m_iCycling = -1;
}

void CTelltalesNotifier::runChecks(bool fuel, bool coolant, bool tire)
{
    const CGaugesNotifier& gauges = m_pProvider->getGaugesNotifier();
    if (fuel) {
        // Reads the mark the gauges have already derived, so the low-fuel limit is kept in one
        // place. The gauges must have run first.
        setState(TELLTALE_FUEL, gauges.getFuelMeter().m_uiLowFuel != 0 ? 1 : 0, true);
    }
    if (coolant) {
        // A state other than 0 lights the telltale, so the gauge's 2 becomes 1 here.
        setState(TELLTALE_COOLANT, gauges.getCoolantMeter().m_uiState != 0 ? 1 : 0, true);
    }
    if (tire) {
        // One telltale stands for all tires, whereas the warnings have one entry per tire.
        setState(TELLTALE_TIRE, anyTireWarning(m_pProvider->getDriveInfoNotifier().getTireInfo()) ? 1 : 0, true);
    }
}

void CTelltalesNotifier::updateData(unsigned long long ms)
{
    // One telltale is lit at a time, for 2 seconds: position 0 at 2000 ms, 1 at 4000, 2 at 6000, 4
    // at 8000, 6 at 10000, 7 at 12000, 8 at 14000, and 0 again at 16000. The empty test keeps the
    // cycle from advancing before the first reset.
    if (multipleOf(ms, 2000) && !m_aTelltale.empty()) {
        if (m_iCycling >= 0) {
            setState(static_cast<unsigned int>(m_iCycling), 0, false);
        }
        m_iCycling = nextCycling(m_iCycling);
        setState(static_cast<unsigned int>(m_iCycling), 1, false);
    }
    if (multipleOf(ms, 5000)) {
        runChecks(true, true, true);
    }
}

void CTelltalesNotifier::onSimulatorInput(CSXMLElement* root)
{
    // Only sources the document mentions are checked, and their new values are read from the other
    // notifiers, which must have handled the document already.
    runChecks(root->getSingleChild(L"FUELMETER") != NULL, root->getSingleChild(L"COOLANTMETER") != NULL,
              root->getSingleChild(L"TIREINFO") != NULL);
    CSXMLElement* element = root->getSingleChild(L"TELLTALES");
    if (element == NULL) {
        return;
    }
    // The index is the telltale position, so this order must match the first five rows of the
    // table.
    static const wchar_t* const DIRECT[5] = {L"AirBag", L"ABS", L"Battery", L"Brake", L"SES"};
    unsigned int value = 0;
    for (unsigned int i = 0; i < 5; ++i) {
        if (readUnsigned(element, DIRECT[i], value)) {
            setState(i, value, false);
        }
    }
    if (readUnsigned(element, L"TurnIndLtOn", value)) {
        setState(TELLTALE_LEFT, value, false);
    }
    if (readUnsigned(element, L"TurnIndRtOn", value)) {
        setState(TELLTALE_RIGHT, value, false);
    }
    // Read after the two turn indicators, so it overrides them when a document carries both. A
    // value of 1 becomes state 2 on both sides; other values are used as they are, and 0 switches
    // both off.
    if (readUnsigned(element, L"Hazard", value)) {
        unsigned int state = value == 1 ? 2 : value;
        setState(TELLTALE_LEFT, state, false);
        setState(TELLTALE_RIGHT, state, false);
    }
    unsigned int driver = 0;
    unsigned int passenger = 0;
    // Both attributes are read before either result is tested, so a bad passenger value is
    // reported even if the driver's is missing.
    bool hasDriver = readUnsigned(element, L"DriverSeatBelt", driver);
    bool hasPassenger = readUnsigned(element, L"PassengerSeatBelt", passenger);
    // The telltale combines both seats, so one attribute alone does not change it; the warnings
    // take each seat separately.
    if (hasDriver && hasPassenger) {
        setState(TELLTALE_SEAT_BELT, driver == 1 || passenger == 1 ? 1 : 0, false);
    }
    // The gear is carried in the value field while the state stays as it is, so setState cannot be
    // used; that is why the position is tested here.
    if (readUnsigned(element, L"GearInd", value) && TELLTALE_GEAR < m_aTelltale.size()) {
        m_aTelltale[TELLTALE_GEAR].m_uiValue = value;
        pend(TELLTALE_GEAR);
    }
}

void CTelltalesNotifier::buildSignalList(CData_Sig_Cluster_totalInfo* total)
{
    for (CData_Sig_Cluster_telltale*& pending : m_aPending) {
        // A slot is emptied only if the total info accepted the record; otherwise it stays pending
        // and is offered to the next one.
        if (pending != NULL && total->m_aryTelltale.addItem(pending)) {
            pending = NULL;
        }
    }
}

// =============================================================================================
// Warnings

namespace {

// id and priority after a reset, by position.
struct tagWarningRow {
    // As with the telltales, the id is not the position: from position 6 on the id is one higher.
    unsigned int id;
    unsigned int priority;
};
// Positions are grouped: 0 coolant, 1 to 4 doors, 5 fuel, 6 and 7 seat belts, 8 to 11 tires. Doors
// and tires are addressed as first position plus index, so their rows must stay together.
const tagWarningRow WARNINGS[CWarningsNotifier::COUNT] = {
    {0, 2}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {7, 2}, {8, 2}, {9, 0}, {10, 0}, {11, 0}, {12, 0},
};
const unsigned int WARNING_COOLANT = 0;
const unsigned int WARNING_FIRST_DOOR = 1;
const unsigned int WARNING_FUEL = 5;
const unsigned int WARNING_DRIVER_BELT = 6;
const unsigned int WARNING_PASSENGER_BELT = 7;
const unsigned int WARNING_FIRST_TIRE = 8;

} // namespace

CWarningsNotifier::CWarningsNotifier(CClusterDummyProvider* provider) : CClusterNotifier(provider) {}

CWarningsNotifier::~CWarningsNotifier()
{
    clearPending();
}

void CWarningsNotifier::clearPending()
{
    for (CData_Sig_Cluster_warning*& pending : m_aPending) {
        delete pending;
        pending = NULL;
    }
}

void CWarningsNotifier::pend(unsigned int position)
{
    // The warning list and the pending list are filled together in resetData, so a position valid
    // in one is valid in the other.
    if (position < m_aWarning.size()) {
        pendRecord(m_aPending[position], new CData_Sig_Cluster_warning(m_aWarning[position]));
    }
}

void CWarningsNotifier::setActive(unsigned int position, bool active, bool onlyOnChange)
{
    if (position >= m_aWarning.size()) {
        return; // nothing before the first reset
    }
    // Keeps the repeated checks silent until a warning really switches; documents skip this test
    // for the seat belts.
    if (onlyOnChange && m_aWarning[position].m_bOn == active) {
        return;
    }
    m_aWarning[position].m_bOn = active;
    pend(position);
}

void CWarningsNotifier::resetData()
{
    // Deletes the unsent records while their pointers are still in the list.
    clearPending();
    m_aWarning.clear();
    m_aPending.clear();
    for (const tagWarningRow& row : WARNINGS) {
        // Every warning starts switched off, and the loop below announces that, which clears
        // warnings shown before the reset.
        m_aWarning.push_back(CData_Cluster_Warning(row.id, false, row.priority));
        m_aPending.push_back(NULL);
    }
    for (unsigned int i = 0; i < m_aWarning.size(); ++i) {
        pend(i);
    }
}

void CWarningsNotifier::runChecks(bool fuel, bool coolant, bool tire, bool door)
{
    const CGaugesNotifier& gauges = m_pProvider->getGaugesNotifier();
    const CDriveInfoNotifier& drive = m_pProvider->getDriveInfoNotifier();
    if (fuel) {
        setActive(WARNING_FUEL, gauges.getFuelMeter().m_uiLowFuel != 0, true);
    }
    if (coolant) {
        setActive(WARNING_COOLANT, gauges.getCoolantMeter().m_uiState != 0, true);
    }
    if (tire) {
        const Array2<ETireStatus>& statuses = drive.getTireInfo().m_aryStatus;
        // The limit of 4 keeps the index inside the tire rows, 8 to 11; the second condition
        // covers lists that have not been filled yet.
        for (unsigned int i = 0; i < 4 && i < statuses.getCount(); ++i) {
            setActive(WARNING_FIRST_TIRE + i, statuses.getItem(i) == TIRE_STATUS_WARNING, true);
        }
    }
    if (door) {
        const Array2<EDoorStatus>& statuses = drive.getDoorInfo().m_aryStatus;
        // Here the limit of 4 also protects the neighbour: a fifth door would switch position 5,
        // the fuel warning.
        for (unsigned int i = 0; i < 4 && i < statuses.getCount(); ++i) {
            setActive(WARNING_FIRST_DOOR + i, statuses.getItem(i) == DOOR_STATUS_OPEN, true);
        }
    }
}

void CWarningsNotifier::updateData(unsigned long long ms)
{
    if (multipleOf(ms, 2000)) {
        // The driver's belt warning follows the telltale cycle, so the telltales must be updated
        // first. Position 8 is lit at 14000 ms and dark again at 16000, and the warning goes on
        // and off with it. The passenger's warning has no automatic source and changes through
        // documents and resets.
        const CTelltalesNotifier& telltales = m_pProvider->getTelltalesNotifier();
        // The telltale list is empty before its first reset, so the position must be tested before
        // it is read.
        if (TELLTALE_SEAT_BELT < telltales.getCount()) {
            setActive(WARNING_DRIVER_BELT, telltales.getTelltale(TELLTALE_SEAT_BELT).m_uiState != 0, true);
        }
    }
    if (multipleOf(ms, 5000)) {
        runChecks(true, true, true, true);
    }
}

void CWarningsNotifier::onSimulatorInput(CSXMLElement* root)
{
    // Gauges and drive information must have taken the document in before this, since the checks
    // read their values and not the document.
    runChecks(root->getSingleChild(L"FUELMETER") != NULL, root->getSingleChild(L"COOLANTMETER") != NULL,
              root->getSingleChild(L"TIREINFO") != NULL, root->getSingleChild(L"DOORINFO") != NULL);
    CSXMLElement* element = root->getSingleChild(L"TELLTALES");
    if (element == NULL) {
        return;
    }
    unsigned int value = 0;
    // Each seat is handled on its own, and a record is sent even when the value repeats the
    // present state.
    if (readUnsigned(element, L"DriverSeatBelt", value)) {
        setActive(WARNING_DRIVER_BELT, value != 0, false);
    }
    if (readUnsigned(element, L"PassengerSeatBelt", value)) {
        setActive(WARNING_PASSENGER_BELT, value != 0, false);
    }
}

void CWarningsNotifier::buildSignalList(CData_Sig_Cluster_totalInfo* total)
{
    for (CData_Sig_Cluster_warning*& pending : m_aPending) {
        // A refused record keeps its slot, so a warning change is delayed to a later total info
        // and not lost.
        if (pending != NULL && total->m_aryWarning.addItem(pending)) {
            pending = NULL;
        }
    }
}

} // namespace Tavrel
