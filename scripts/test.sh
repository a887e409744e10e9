#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer configuration and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install.sh
BUILD=${BUILD_DIR:-build-test}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DPEBBLE_SANITIZE=ON >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
# LeakSanitizer's exit scan also reads the dynamic TLS blocks it tracked; with GCC 12's runtime it
# can hold a bogus range there after the GL renderer ran and, depending on where memory happens
# to lie, crashes reading it ("Tracer caught signal 11"). Leaks on the heap are still found.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" --timeout 300
# 200,000 random events over every screen, in the same sanitizer build.
BUILD_DIR="$BUILD" bash scripts/soak.sh
# Hostile input: the settings loader, the --events parser and photo decoding, a minute each.
bash scripts/fuzz.sh
# The browser build: the platform's unit tests compiled for it (under node) and the browser suite
# in Debian's Chromium at a tablet's and a phone's size, over the content this build made.
NATIVE_BUILD="$BUILD" bash scripts/web.sh --test
