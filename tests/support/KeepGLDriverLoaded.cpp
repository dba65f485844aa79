// Sanitizer builds only. Mesa unloads its software driver when the last GL
// context goes, before LeakSanitizer looks; the driver's own blocks then show
// as leaks from an unknown module that no suppression can name. Keeping the
// driver resident leaves them reachable, so every leak reported is ours.

#include <dlfcn.h>

namespace {

__attribute__((constructor)) void KeepGLDriverLoaded() {
    static const char* const drivers[] = {
        "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
        "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so",
    };
    for (const char* driver : drivers)
        dlopen(driver, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}

}  // namespace
