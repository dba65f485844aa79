// Mesa's software driver loses blocks of multisampled drawables on its own
// (a plain SDL program that makes two multisampled windows with contexts
// shows the same). With the driver kept resident in sanitizer builds those
// leaks carry its name, and they are suppressed here; the engine's are still
// reported.

extern "C" const char* __lsan_default_options() { return "suppressions=" QUARROW_LSAN_SUPPRESSIONS; }
