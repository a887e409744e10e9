// LeakSanitizer asks the program for suppressions at start: leaks inside libraries we do not
// build. The HEVC encoder the photo tests make HEIC samples with keeps a few blocks for the
// life of the process; so does D-Bus, which SDL's X11 driver opens for the window tests and
// never shuts down.
extern "C" const char* __lsan_default_suppressions() { return "leak:libx265.so\nleak:libdbus-1.so\n"; }
