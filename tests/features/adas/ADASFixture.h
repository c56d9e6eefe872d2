// Test helper for driver assistance: the proxy with the host's client-side object and the
// recording service, the logic listening with its managers, its events logged, and helpers that
// send the service's answers through the framework's queue.
#pragma once

#include "features/control/adas/CLogicBaseADAS.h"
#include "host/ClientService.h"
#include "platform/framework/config/CINIParser.h"
#include "tests/features/adas/RecordingADAS.h"
#include "tests/features/vr/FeatureFixture.h"

namespace Tavrel {
TAVREL_CLIENT_SERVICE(ADAS)
}

namespace TavrelTest {

class ADASFixture : public FeatureFixture<Tavrel::CAbstSvcBaseADAS, Tavrel::CClientSvcADAS, Tavrel::CLogicBaseADAS,
                                          CRecordingADAS> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE((FeatureFixture::SetUp()));
        m_pLogic->addEventListener(&m_log);
    }
    void TearDown() override
    {
        m_pLogic->removeEventListener(&m_log);
        FeatureFixture::TearDown();
    }
    Tavrel::CLogicBaseADAS& logic() { return *m_pLogic; }
    void configure(const char* text)
    {
        Tavrel::CINIParser parser;
        ASSERT_TRUE(parser.parseFromText(Tavrel::String::convertFromMBCS(text)));
        m_pLogic->loadLogicConfig(&parser);
    }
    // A signal, or a response to the request (three-argument form), delivered at once.
    void send(unsigned int id, Tavrel::Object* record)
    {
        m_pProxy->dispatchSignal(id, record);
        pump();
    }
    void respond(unsigned int id, unsigned int request, Tavrel::Object* record)
    {
        m_pProxy->dispatchMethodResponse(id, request, record);
        pump();
    }
    // The events logged since the last call.
    std::vector<std::string> events()
    {
        std::vector<std::string> out;
        out.swap(m_log.events);
        return out;
    }

    ADASEventLog m_log;
};

} // namespace TavrelTest
