// Mesa's software driver under LeakSanitizer.
//
// SDL unloads the OpenGL library when it shuts down at exit, and the driver
// goes with it: blocks the driver still references from its own globals
// then look leaked, from an unknown module. After every test the driver
// modules loaded so far are pinned, so that those blocks stay reachable and
// whatever the driver itself loses is reported under its own name.
//
// The driver does lose blocks of multisampled drawables (a plain SDL program
// that makes two multisampled windows with contexts shows the same), so its
// own leaks are suppressed here; the engine's are still reported.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstring>

namespace {

int PinDriverModule(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

class DriverPinner : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { dl_iterate_phdr(&PinDriverModule, nullptr); }
};

const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new DriverPinner);
    return true;
}();

}  // namespace

extern "C" const char* __lsan_default_options() { return "suppressions=" QUARROW_LSAN_SUPPRESSIONS; }
