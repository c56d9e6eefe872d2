// Test helper for the roads end to end: the host's settings for one test (the simulation plug-in
// from the build's bin folder, a temporary out folder) on the manual clock, and a listener that
// records the ids it hears. Header only: the test folders that use it link the host.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/CHost.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/service/IEventListener.h"
#include "platform/framework/thread/CTime.h"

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

// SetUp: the manual clock at 0, an empty queue, a fresh temporary folder as the out folder, the
// plug-in folder from ctest's environment. TearDown: an empty queue, the system clock, the folder
// removed. The test starts and shuts down its host itself.
class HostFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tavrel::CTime::useManualClock(0);
        queue()->clear();
        char pattern[] = "/tmp/tavrel-host-XXXXXX";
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
        if (!m_out.empty()) {
            std::string command = "rm -rf '" + m_out + "'";
            ASSERT_EQ(system(command.c_str()), 0);
        }
    }

    static Tavrel::CMessageQueue* queue() { return Tavrel::CMessageQueue::getInstance(); }
    void pump() { queue()->runUntilIdle(); }

    // The out folder becomes the config folder, with a logic.ini of this text.
    void writeConfig(const std::string& ini)
    {
        std::ofstream(m_out + "/logic.ini", std::ios::binary | std::ios::trunc) << ini;
        m_settings.strConfigFolder = Tavrel::String::convertFromMBCS(m_out.c_str());
    }
    // tavrel-sim's own configuration, in the source tree (from ctest's environment, else from
    // where this file is).
    void useShippedConfig()
    {
        const char* source = getenv("TAVREL_SOURCE_DIR");
        std::string root = source != NULL && source[0] != '\0' ? source : std::string(__FILE__);
        if (source == NULL || source[0] == '\0') {
            root = root.substr(0, root.rfind("/tests/"));
        }
        m_settings.strConfigFolder = Tavrel::String::convertFromMBCS((root + "/apps/tavrel-sim/config").c_str());
    }

    std::string m_out;
    Tavrel::CHost::tagSettings m_settings;
};

} // namespace TavrelTest
