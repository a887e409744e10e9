// LeakSanitizer asks the program for suppressions at start: leaks inside libraries we do not
// build. The HEVC encoder the photo tests make HEIC samples with keeps a few blocks for the
// life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libx265.so\n"; }
