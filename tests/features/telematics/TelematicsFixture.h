// Test helper for the telematics features: the TBox and TBoxService proxies with the host's
// client-side objects and recording stand-in services, both logics initialised, the events of
// the TBoxService logic recorded, on the manual clock with the live-block counts checked.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/connect/tbox/CLogicBaseTBox.h"
#include "features/connect/telematics/CLogicBaseTBoxService.h"
#include "host/ClientService.h"
#include "tests/features/telematics/CallRecorder.h"
#include "tests/features/vr/FeatureFixture.h"

namespace Tavrel {
TAVREL_CLIENT_SERVICE(TBox)
TAVREL_CLIENT_SERVICE(TBoxService)
TAVREL_TEST_RECORDING_SERVICE(TBox)
TAVREL_TEST_RECORDING_SERVICE(TBoxService)
} // namespace Tavrel

namespace TavrelTest {

using Tavrel::CRecordingTBox;
using Tavrel::CRecordingTBoxService;

// The client-side objects answer isAvailable from the availability events; tests set it.
class TelematicsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tavrel::CTime::useManualClock(0);
        queue()->clear();
        m_pScope = new MemoryScope();
        m_pBoxProxy = new Tavrel::CAbstSvcBaseTBox();
        m_pBoxClient = new Tavrel::CClientSvcTBox(m_pBoxProxy);
        m_pBoxProxy->setService(m_pBoxClient);
        m_pBoxProxy->addEventListener(m_pBoxClient);
        m_pBoxProxy->registerImpService(&m_box);
        m_pProxy = new Tavrel::CAbstSvcBaseTBoxService();
        m_pClient = new Tavrel::CClientSvcTBoxService(m_pProxy);
        m_pProxy->setService(m_pClient);
        m_pProxy->addEventListener(m_pClient);
        m_pProxy->registerImpService(&m_service);
        m_pClient->setAvailable(serviceAvailableAtStart());
        m_pBoxClient->setAvailable(false);
        m_pBoxLogic = new Tavrel::CLogicBaseTBox();
        ASSERT_TRUE(m_pBoxLogic->initialize());
        m_pLogic = new Tavrel::CLogicBaseTBoxService();
        ASSERT_TRUE(m_pLogic->initialize());
        m_pLogic->addEventListener(&m_events);
        pump();
    }
    void TearDown() override
    {
        m_pLogic->removeEventListener(&m_events);
        m_pLogic->unInitialize();
        delete m_pLogic;
        m_pBoxLogic->unInitialize();
        delete m_pBoxLogic;
        m_pProxy->removeEventListener(m_pClient);
        delete m_pClient;
        delete m_pProxy;
        m_pBoxProxy->removeEventListener(m_pBoxClient);
        delete m_pBoxClient;
        delete m_pBoxProxy;
        queue()->clear();
        delete m_pScope;
        Tavrel::CTime::useSystemClock();
    }
    virtual bool serviceAvailableAtStart() const { return false; }

    static Tavrel::CMessageQueue* queue() { return Tavrel::CMessageQueue::getInstance(); }
    void pump() { queue()->runUntilIdle(); }
    void signal(unsigned int id, Tavrel::Object* record) { m_pProxy->dispatchSignal(id, record); }
    void boxSignal(unsigned int id, Tavrel::Object* record) { m_pBoxProxy->dispatchSignal(id, record); }
    // What reached the service since the last call, then forgotten.
    std::vector<std::string> sent()
    {
        pump();
        return m_service.log.take();
    }
    std::vector<unsigned int> events()
    {
        pump();
        return m_events.take();
    }
    // The TBox logic hears the unit connected (and enabled), as its signals tell it.
    void setUnit(bool connected, bool enabled)
    {
        Tavrel::CData_Sig_TBoxEnableStatus* enable = new Tavrel::CData_Sig_TBoxEnableStatus();
        enable->m_bEnabled = enabled;
        boxSignal(1004, enable);
        Tavrel::CData_Sig_TBoxConnectStatus* connect = new Tavrel::CData_Sig_TBoxConnectStatus();
        connect->m_bConnected = connected;
        boxSignal(1000, connect);
        pump();
        m_box.log.calls.clear();
        sent();
        events();
    }

    MemoryScope* m_pScope = nullptr;
    Tavrel::CAbstSvcBaseTBox* m_pBoxProxy = nullptr;
    Tavrel::CClientSvcTBox* m_pBoxClient = nullptr;
    Tavrel::CAbstSvcBaseTBoxService* m_pProxy = nullptr;
    Tavrel::CClientSvcTBoxService* m_pClient = nullptr;
    Tavrel::CLogicBaseTBox* m_pBoxLogic = nullptr;
    Tavrel::CLogicBaseTBoxService* m_pLogic = nullptr;
    CRecordingTBox m_box;
    CRecordingTBoxService m_service;
    EventLog m_events;
};

} // namespace TavrelTest
