// Linked into the GL test programs only: Mesa's driver leaks a few allocations at exit and
// unloads itself, so its leaks cannot be suppressed by name; leak detection is off there.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
