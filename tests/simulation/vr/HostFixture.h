// The host fixture of the simulation roads: the shared one, with the availability record the
// roads read.
#pragma once

#include "features/framework/CData_Sig_serviceAvailable.h"
#include "tests/support/HostFixture.h"
