// Test helper: the simulation plug-in loaded as the framework loads it (dlopen, getInstance),
// on the manual clock and the framework's real queue; the test builds its proxies first and
// then starts the adaptor. Shared by the simulated audio and layer controller tests.
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "platform/framework/service/CMessageQueue.h"
#include "platform/framework/thread/CTime.h"
#include "simulation/framework/IServiceAdaptor.h"
#include "tests/support/LeakCheck.h"

namespace TavrelTest {

inline std::string mimseyPath()
{
    const char* binary = getenv("TAVREL_BINARY_DIR");
    if (binary != NULL && binary[0] != '\0') {
        return std::string(binary) + "/bin/libMimsey.so";
    }
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    std::string path(exe, n > 0 ? size_t(n) : 0);
    return path.substr(0, path.rfind('/')) + "/libMimsey.so";
}

class PluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tavrel::CTime::useManualClock(0);
        Tavrel::CMessageQueue::getInstance()->clear();
        m_pScope = new MemoryScope();
        m_pHandle = dlopen(mimseyPath().c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_pHandle, nullptr) << dlerror();
        m_entry = reinterpret_cast<TavrelServiceAdaptorEntry>(dlsym(m_pHandle, "getInstance"));
        ASSERT_NE(m_entry, nullptr);
    }
    void TearDown() override
    {
        stopAdaptor();
        Tavrel::CMessageQueue::getInstance()->clear();
        if (m_pHandle != NULL) {
            dlclose(m_pHandle);
        }
        delete m_pScope; // every record and service freed
        Tavrel::CTime::useSystemClock();
    }
    // Registers the simulated services with the proxies that exist now.
    void startAdaptor()
    {
        m_pAdaptor = m_entry();
        ASSERT_NE(m_pAdaptor, nullptr);
        ASSERT_TRUE(m_pAdaptor->initialize());
    }
    // Before the proxies go: unregisters and deletes the services.
    void stopAdaptor()
    {
        if (m_pAdaptor != NULL) {
            m_pAdaptor->unInitialize();
            delete m_pAdaptor;
            m_pAdaptor = NULL;
        }
    }
    void pump() { Tavrel::CMessageQueue::getInstance()->runUntilIdle(); }

    MemoryScope* m_pScope = nullptr;
    void* m_pHandle = nullptr;
    TavrelServiceAdaptorEntry m_entry = nullptr;
    Tavrel::IServiceAdaptor* m_pAdaptor = nullptr;
};

} // namespace TavrelTest
