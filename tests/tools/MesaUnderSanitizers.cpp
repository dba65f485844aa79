// Leaks of Mesa's own software driver are not the engine's (see the
// rendering tests' file of the same name); the engine's are still reported.

extern "C" const char* __lsan_default_options() { return "suppressions=" QUARROW_LSAN_SUPPRESSIONS; }
