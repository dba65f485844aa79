// libvorbisenc loses one block of its set-up for every stream of more than
// two channels (a plain program that encodes 5.1 shows the same). The encoder
// only makes the tests' fixtures: its leak is suppressed, the engine's are
// still reported.

extern "C" const char* __lsan_default_options() { return "suppressions=" QUARROW_LSAN_SUPPRESSIONS; }
