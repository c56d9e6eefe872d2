// Test helper for the roads from the wire: the host fixture with the simulation channel switched
// on at a port the system picks, and the port the host's plug-in opened. Header only, as the host
// fixture.
#pragma once

#include <dlfcn.h>

#include "platform/framework/config/CConfigParser.h"
#include "tests/support/HostFixture.h"
#include "tests/support/MimseyFixture.h"

namespace TavrelTest {

// SetUp: the host fixture's, then the framework's default settings with the channel on at port
// 0. TearDown: the default settings again, then the host fixture's.
class ChannelHostFixture : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        Tavrel::CConfigParser::getInstance()->resetDefaults();
        Tavrel::InputInfo& input = Tavrel::CConfigParser::getInstance()->getInputInfo();
        input.simulationServiceEnabled = true;
        input.simulationServicePort = 0; // the system picks a free port
    }
    void TearDown() override
    {
        Tavrel::CConfigParser::getInstance()->resetDefaults();
        HostFixture::TearDown();
    }

    // The port of the channel the host's plug-in opened (its server's test seam); 0 while the
    // plug-in is not loaded or its channel is not open.
    static unsigned int boundPort()
    {
        void* handle = dlopen(mimseyPath().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        if (handle == NULL) {
            return 0;
        }
        unsigned int (*getBoundPort)() =
            reinterpret_cast<unsigned int (*)()>(dlsym(handle, "_ZN6Tavrel16CSimulatorServer12getBoundPortEv"));
        unsigned int port = getBoundPort != NULL ? getBoundPort() : 0;
        dlclose(handle); // the host's own reference stays
        return port;
    }
};

} // namespace TavrelTest
