// Built into every executable of a sanitized build. The GL driver (Mesa) is unloaded when its
// context closes, and AddressSanitizer's tracking of dynamic thread-local blocks keeps a stale
// entry of the unloaded library; the leak check at exit then reads it and crashes (every run
// on a two-core machine). Without the tracking the leak check still scans every heap block.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
