// Test helper for the tests of the simulation plug-in (Mimsey): its path, and a fixture that
// loads it as the framework does (dlopen, getInstance, never linked) for one test on the manual clock.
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

// The plug-in in the build's bin folder (from ctest's environment), else beside the test binary.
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

// SetUp: the manual clock at 0, an empty queue, then loadPlugin. TearDown: deleteAdaptor, an empty
// queue, unloadPlugin, the system clock. A test builds its proxies before it starts the adaptor.
class MimseyFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tavrel::CTime::useManualClock(0);
        queue()->clear();
        ASSERT_NO_FATAL_FAILURE(loadPlugin());
    }
    void TearDown() override
    {
        deleteAdaptor();
        queue()->clear();
        unloadPlugin();
        Tavrel::CTime::useSystemClock();
    }

    // Opens the memory scope, loads the plug-in and finds its entry.
    void loadPlugin()
    {
        m_pScope = new MemoryScope();
        m_pHandle = dlopen(mimseyPath().c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_pHandle, nullptr) << dlerror();
        m_entry = reinterpret_cast<TavrelServiceAdaptorEntry>(dlsym(m_pHandle, "getInstance"));
        ASSERT_NE(m_entry, nullptr);
    }
    // Unloads the plug-in and closes the memory scope: every record and service freed.
    void unloadPlugin()
    {
        if (m_pHandle != NULL) {
            dlclose(m_pHandle);
            m_pHandle = NULL;
        }
        delete m_pScope;
        m_pScope = NULL;
    }

    // The adaptor, not yet initialised.
    void createAdaptor()
    {
        m_pAdaptor = m_entry();
        ASSERT_NE(m_pAdaptor, nullptr);
    }
    // Registers the simulated services with the proxies that exist now.
    void startAdaptor()
    {
        ASSERT_NO_FATAL_FAILURE(createAdaptor());
        ASSERT_TRUE(m_pAdaptor->initialize());
    }
    // Before the proxies go: unregisters the services and deletes the adaptor with them. clearQueue:
    // the queue is emptied in between, so the records the plug-in built go while its services exist.
    void deleteAdaptor(bool clearQueue = true)
    {
        if (m_pAdaptor != NULL) {
            m_pAdaptor->unInitialize();
            if (clearQueue) {
                queue()->clear();
            }
            delete m_pAdaptor;
            m_pAdaptor = NULL;
        }
    }
    // deleteAdaptor with the queue left as it is.
    void stopAdaptor() { deleteAdaptor(false); }

    static Tavrel::CMessageQueue* queue() { return Tavrel::CMessageQueue::getInstance(); }
    void pump() { queue()->runUntilIdle(); }

    MemoryScope* m_pScope = nullptr;
    void* m_pHandle = nullptr;
    TavrelServiceAdaptorEntry m_entry = nullptr;
    Tavrel::IServiceAdaptor* m_pAdaptor = nullptr;
};

} // namespace TavrelTest
