// Test helper for the simulated cluster: what one total-info signal carried, read while it is
// delivered, and a fixture with the plug-in loaded over a cluster proxy the test owns, the
// "MIMSEY_CLUSTER" settings given before the service is made.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "features/control/cluster/CAbstSvcBaseCluster.h"
#include "platform/framework/config/CLogicParser.h"
#include "platform/framework/config/CSXMLParser.h"
#include "platform/framework/service/IEventListener.h"
#include "simulation/framework/ISimulatorListener.h"
#include "tests/simulation/vr/PluginFixture.h"

namespace TavrelTest {

// The parts of one total info; -1 / empty for a part not sent.
struct tagTotal {
    // The clock at the moment of delivery, not a time carried in the signal. Tests use it to pick
    // out ticks, such as atMs % 5000 == 0 for the five-second steps.
    unsigned long long atMs = 0;
    // A coolant of -1 cannot by itself tell a missing part from a real temperature, since readings
    // go down to -40. Test coolantState >= 0 to know that the coolant part came.
    int speed = -1, rpm = -1, fuel = -1, lowFuel = -1, coolant = -1, coolantState = -1, speedUnit = -1;
    int state = -1, theme = -1, iviMode = -1;
    std::string setting;            // "key=value"
    // Parallel to telltaleStates: index i in both is the same record. The warnings and warningsOn
    // pair works the same way.
    std::vector<unsigned int> telltales; // ids, in record order
    std::vector<unsigned int> telltaleStates;
    std::vector<unsigned int> warnings; // ids
    std::vector<bool> warningsOn;
    int driveParts = 0; // how many of the eight drive-information parts were sent
    bool hasTire = false, hasDoor = false, hasFuelInfo = false, hasSpeedInfo = false, hasTrip = false,
         hasMaintenance = false, hasCompass = false;
    std::vector<float> pressures;
    std::vector<unsigned int> tireStatus, doors;
    // 0 is also a real heading, and the numbers below default to 0 too, so check the matching has
    // flag before reading them.
    unsigned int heading = 0;
    float consumption = 0, range = 0, averageSpeed = 0, trip1 = 0;
    bool due = false;
    std::string dueDate; // "YYYY-MM-DD hh:mm:ss" of the maintenance record
};

// Copies plain values out of each signal and keeps no pointer into it, so a test can look through
// the log long after delivery.
struct TotalLog : Tavrel::IEventListener {
    // Sorts by event id: 200 and 1200 become text in others, 1000 becomes one tagTotal, and other
    // ids are logged as bare numbers.
    void onDispatchEvent(Tavrel::Object*, unsigned int id, Tavrel::Object* data) override
    {
        using namespace Tavrel;
        if (id == 200) {
            CData_Rsp_getSetting* answer = dynamic_cast<CData_Rsp_getSetting*>(data);
            // A payload of another type is logged as "200 ?", so a comparison with the expected
            // list fails visibly instead of a null pointer being read.
            others.push_back("200 " + (answer != NULL ? answer->m_strKey.toUTF8() + "=" + answer->m_strValue.toUTF8() : "?"));
            return;
        }
        if (id == 1200) {
            CData_Sig_settingChange* change = dynamic_cast<CData_Sig_settingChange*>(data);
            others.push_back("1200 " + (change != NULL ? change->m_strKey.toUTF8() + "=" + change->m_strValue.toUTF8() : "?"));
            return;
        }
        CData_Sig_Cluster_totalInfo* total = dynamic_cast<CData_Sig_Cluster_totalInfo*>(data);
        // An event 1000 whose data is null or of another type also lands here and is logged as
        // "1000" in others.
        if (id != 1000 || total == NULL) {
            // This one id is dropped without a record, so it does not show up in tests that
            // compare the whole of others.
            if (id != 0xFFFFFFFEu) {
                others.push_back(std::to_string(id));
            }
            return;
        }
        tagTotal t;
        t.atMs = CTime::getClockMs();
        if (total->m_pSpeedometer) {
            t.speed = total->m_pSpeedometer->m_objInfo.m_usSpeed;
            t.speedUnit = static_cast<int>(total->m_pSpeedometer->m_objInfo.m_uiSpeedUnit);
        }
        if (total->m_pTachometer) t.rpm = total->m_pTachometer->m_objInfo.m_usEngineSpeed;
        if (total->m_pFuelMeter) {
            t.fuel = total->m_pFuelMeter->m_objInfo.m_usFuelQuantity;
            t.lowFuel = static_cast<int>(total->m_pFuelMeter->m_objInfo.m_uiLowFuel);
        }
        if (total->m_pCoolantMeter) {
            t.coolant = total->m_pCoolantMeter->m_objInfo.m_sTemperature;
            t.coolantState = static_cast<int>(total->m_pCoolantMeter->m_objInfo.m_uiState);
        }
        if (total->m_pState) t.state = static_cast<int>(total->m_pState->m_uiValue);
        if (total->m_pTheme) t.theme = static_cast<int>(total->m_pTheme->m_uiValue);
        if (total->m_pIVIMode) t.iviMode = static_cast<int>(total->m_pIVIMode->m_uiValue);
        if (total->m_pSettingChange) {
            t.setting = total->m_pSettingChange->m_strKey.toUTF8() + "=" + total->m_pSettingChange->m_strValue.toUTF8();
        }
        for (unsigned int i = 0; i < total->m_aryTelltale.getCount(); ++i) {
            t.telltales.push_back(total->m_aryTelltale.getItem(i)->m_objInfo.m_uiID);
            t.telltaleStates.push_back(total->m_aryTelltale.getItem(i)->m_objInfo.m_uiState);
        }
        for (unsigned int i = 0; i < total->m_aryWarning.getCount(); ++i) {
            t.warnings.push_back(total->m_aryWarning.getItem(i)->m_objInfo.m_uiID);
            t.warningsOn.push_back(total->m_aryWarning.getItem(i)->m_objInfo.m_bOn);
        }
        // Only whether each pointer is null matters here. The count lets a test prove that nothing
        // else was sent: a lone speed document gives driveParts 1, a full reset 8.
        Object* parts[] = {total->m_pTemperatureInfo, total->m_pCompassHeadingInfo, total->m_pTireInfo, total->m_pDoorInfo,
                           total->m_pFuelInfo,        total->m_pSpeedInfo,          total->m_pTripInfo, total->m_pMaintenanceInfo};
        for (Object* part : parts) {
            t.driveParts += part != NULL ? 1 : 0;
        }
        if (total->m_pCompassHeadingInfo) {
            t.hasCompass = true;
            t.heading = total->m_pCompassHeadingInfo->m_objInfo.m_uiHeading;
        }
        if (total->m_pTireInfo) {
            t.hasTire = true;
            const CData_Cluster_TireInfo& tire = total->m_pTireInfo->m_objInfo;
            for (unsigned int i = 0; i < tire.m_aryPressure.getCount(); ++i) t.pressures.push_back(tire.m_aryPressure.getItem(i));
            for (unsigned int i = 0; i < tire.m_aryStatus.getCount(); ++i) t.tireStatus.push_back(tire.m_aryStatus.getItem(i));
        }
        if (total->m_pDoorInfo) {
            t.hasDoor = true;
            const CData_Cluster_DoorInfo& door = total->m_pDoorInfo->m_objInfo;
            for (unsigned int i = 0; i < door.m_aryStatus.getCount(); ++i) t.doors.push_back(door.m_aryStatus.getItem(i));
        }
        if (total->m_pFuelInfo) {
            t.hasFuelInfo = true;
            t.consumption = total->m_pFuelInfo->m_objInfo.m_fConsumption;
            t.range = total->m_pFuelInfo->m_objInfo.m_fRange;
        }
        if (total->m_pSpeedInfo) {
            t.hasSpeedInfo = true;
            t.averageSpeed = total->m_pSpeedInfo->m_objInfo.m_fAverageSpeed;
        }
        if (total->m_pTripInfo) {
            t.hasTrip = true;
            t.trip1 = total->m_pTripInfo->m_objInfo.m_fTrip1;
        }
        if (total->m_pMaintenanceInfo) {
            t.hasMaintenance = true;
            t.due = total->m_pMaintenanceInfo->m_objInfo.m_bDue;
            const CTime& d = total->m_pMaintenanceInfo->m_objInfo.m_objDate;
            // The expected text is 19 characters plus the terminator; snprintf cuts anything
            // longer at the buffer's size.
            char text[32];
            snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", d.getYear(), d.getMonth(), d.getDay(),
                     d.getHour(), d.getMinute(), d.getSecond());
            t.dueDate = text;
        }
        // One entry for each total info, so totals.size() is the number of signals delivered.
        totals.push_back(t);
    }
    std::vector<tagTotal> totals;
    std::vector<std::string> others; // every other answer: "200 key=value", "1200 key=value", ids
};

// items: the "MIMSEY_CLUSTER" lines ("auto_simulate_cluster=true\n...").
class ClusterSimFixture : public PluginFixture {
protected:
    void start(const wchar_t* items)
    {
        // Some tests loop over TearDown, SetUp and start on the same fixture object, so the log
        // still holds the previous case's records.
        m_log.totals.clear();
        m_log.others.clear();
        Tavrel::CLogicParser::getInstance()->loadUserItemsFromText(Tavrel::String(L"[MIMSEY_CLUSTER]\n") + items);
        m_pProxy = new Tavrel::CAbstSvcBaseCluster();
        // Attached before any test calls connect(), so the first reset signal is logged as well.
        m_pProxy->addEventListener(&m_log);
        // A failed assertion leaves only this method, not the test, which is why callers wrap
        // start in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(m_pAdaptor->initialize());
        m_pService = m_pProxy->getImpService();
        ASSERT_NE(m_pService, nullptr);
    }
    void TearDown() override
    {
        // The adaptor goes first, while the proxy still exists. A test may already have called
        // deleteAdaptor() itself, so this can be the second call.
        deleteAdaptor();
        delete m_pProxy;
        // TearDown can run again before the next start, as in the looping tests; the null makes
        // that second delete do nothing.
        m_pProxy = nullptr;
        // The parser is a shared singleton, so items left in it would carry over into the next
        // test.
        Tavrel::CLogicParser::getInstance()->clearUserItems();
        PluginFixture::TearDown();
    }
    // A simulator document straight to the service's listener part.
    void document(const wchar_t* text)
    {
        Tavrel::CSXMLParser parser;
        ASSERT_TRUE(parser.parseFromString(text));
        // Casts across to another base of the service object. A null m_pService or a service
        // without that base gives null, which the assertion below catches.
        Tavrel::CAdapterSimulatorListener* listener = dynamic_cast<Tavrel::CAdapterSimulatorListener*>(m_pService);
        ASSERT_NE(listener, nullptr);
        listener->onSimulatorInput(parser.getRootNode());
        // Runs the queued work before returning, so the caller can check m_log straight away. The
        // parser, and with it the node tree, lives until this is done.
        pump();
    }

    Tavrel::CAbstSvcBaseCluster* m_pProxy = nullptr;
    Tavrel::ISvcBaseCluster* m_pService = nullptr;
    // The proxy holds this object's address, so it must outlive the proxy; TearDown deletes the
    // proxy before the fixture's members are destroyed.
    TotalLog m_log;
};

} // namespace TavrelTest
