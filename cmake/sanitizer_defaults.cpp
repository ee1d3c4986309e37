// Default sanitizer options for every executable of a sanitizer build (tests and the game).
//
// The leak checker scans each thread's dynamic TLS blocks as roots. To find a block's size,
// the sanitizer runtime (GCC 12's and clang 14's carry the same code) guesses from the page
// offset of the address that __tls_get_addr returns: a block starting 16 bytes past a page
// boundary is taken to carry an old-glibc header just before it, and the "size" and "start"
// read from there are whatever bytes lie in that spot.
// Mesa's software rasteriser (and the LLVM it links) hand out such blocks; with a few threads
// and a given heap layout, one lands on that offset, the guessed range runs into unmapped
// memory, and the checker faults at exit ("Tracer caught signal 11"). The layout depends on
// how many rasteriser threads Mesa starts, i.e. on the core count, which is why it came and
// went with the number of cores.
//
// With __tls_get_addr left alone the checker still scans every thread's stack, registers and
// static TLS (where all of our own thread-locals live), so leak checking keeps its teeth; only
// pointers kept solely in the dynamic TLS of a dlopen'ed library (Mesa's) stop being roots.
// Options given in ASAN_OPTIONS still apply on top of these.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
