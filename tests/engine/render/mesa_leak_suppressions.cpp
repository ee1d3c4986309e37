// Leak checking next to Mesa's software GL driver.
//
// Mesa's driver keeps a few small allocations for the life of the process and is unloaded at
// exit before the leak checker runs, so they show up as leaks from an unnamed module. Tests
// that make a GL context call keep_gl_driver_loaded() first: the driver is loaded then and stays
// mapped (SDL unloads GL with its last window), its allocations are named, and the suppressions below skip them (and only them).
#include "engine/render/mesa_leak_suppressions.hpp"

#include <dlfcn.h>

#include <initializer_list>

namespace rg::test {

void keep_gl_driver_loaded() {
    for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"})
        if (void* handle = dlopen(driver, RTLD_NOW | RTLD_NODELETE)) {
            dlclose(handle);  // stays mapped: RTLD_NODELETE
            return;
        }
}

}  // namespace rg::test

extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\n"; }
