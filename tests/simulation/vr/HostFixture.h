// Test helper for the control features' roads end to end: the host started as the framework
// starts it (every proxy, the simulation plug-in dlopen'ed, the logics, connect) on the manual
// clock, writing only into a temporary folder, with listeners that record answers and events.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "features/framework/CData_Sig_serviceAvailable.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/service/IEventListener.h"
#include "platform/framework/thread/CTime.h"
#include "host/CHost.h"

namespace TavrelTest {

// Ids heard, with a probe run at each one (to read the logic while its event is raised).
struct IdLog : Tavrel::IEventListener {
    void onDispatchEvent(Tavrel::Object* sender, unsigned int id, Tavrel::Object*) override
    {
        senders.push_back(sender);
        ids.push_back(id);
        times.push_back(Tavrel::CTime::getClockMs());
        if (probe) {
            probes.push_back(probe());
        }
    }
    std::vector<Tavrel::Object*> senders;
    std::vector<unsigned int> ids;
    std::vector<unsigned long long> times;
    std::function<std::string()> probe;
    std::vector<std::string> probes;
};

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tavrel::CTime::useManualClock(0);
        queue()->clear();
        char pattern[] = "/tmp/tavrel-control-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_out = pattern;
        const char* binary = getenv("TAVREL_BINARY_DIR");
        if (binary != NULL && binary[0] != '\0') {
            m_settings.strPluginFolder = Tavrel::String::convertFromMBCS((std::string(binary) + "/bin").c_str());
        }
        m_settings.strOutFolder = Tavrel::String::convertFromMBCS(m_out.c_str());
    }
    void TearDown() override
    {
        queue()->clear();
        Tavrel::CTime::useSystemClock();
        std::string command = "rm -rf '" + m_out + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }
    static Tavrel::CMessageQueue* queue() { return Tavrel::CMessageQueue::getInstance(); }
    void pump() { queue()->runUntilIdle(); }

    std::string m_out;
    Tavrel::CHost::tagSettings m_settings;
};

} // namespace TavrelTest
