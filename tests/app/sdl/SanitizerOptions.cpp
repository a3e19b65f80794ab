// Under AddressSanitizer, leak checking is off for this binary: SDL and Mesa leave allocations behind
// in driver modules that are unloaded before the report (a bare SDL program with a GL context shows
// the same), so no suppression can name them. Address and UB checks stay on, and our own code's
// leaks are caught by the headless tests. ASAN_OPTIONS, when given, still has the last word.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
    return "detect_leaks=0";
}
