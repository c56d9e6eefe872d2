// Keeps Mesa's software driver loaded for the life of a GL test process. EGL unloads the driver
// when the last display is terminated; LeakSanitizer then cannot name the library of the driver's
// own process-long allocations, and the suppressions by library (lsan.supp) cannot match them.
#pragma once

#include <EGL/egl.h>
#include <dlfcn.h>

#include <string>

namespace TavrelTest {

inline void* keepMesaDriverLoaded()
{
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&eglGetDisplay), &info) == 0 || info.dli_fname == NULL) {
        return NULL;
    }
    std::string folder(info.dli_fname);
    folder = folder.substr(0, folder.rfind('/'));
    return dlopen((folder + "/dri/swrast_dri.so").c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
}

// One per test executable that includes this header.
static void* const g_pMesaDriver = keepMesaDriverLoaded();

} // namespace TavrelTest
