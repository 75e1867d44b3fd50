// Sanitizer builds only. The system libraries a window loads (D-Bus, X11, the Mesa driver, LLVM's
// code generator) keep a few allocations until the process ends. Their leaks are left out of the
// leak report by library name; leaks in our own code are still reported. SDL and Mesa unload some
// of those libraries before the leak check runs, which would leave their frames without a name, so
// every library loaded while a window is open is pinned in memory (PinLoadedLibraries).
#include "TestDisplay.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libxcb\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libgallium\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libglapi.so\n"
           "leak:libfontconfig.so\n";
}

namespace window_test {
void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
}  // namespace window_test
#else
namespace window_test {
void PinLoadedLibraries() {}
}  // namespace window_test
#endif
