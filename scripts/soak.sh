#!/usr/bin/env bash
# The soak: 200,000 random events (taps, one- and two-finger touches, back keys, suspend/resume,
# moves between screens) over eight seeds in parallel, headless, in the sanitizer build.
# Replay a failure with: <build>/tests/soak/pebble_soak --seed N --events M
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD_DIR:-build-test}
SEEDS=${SOAK_SEEDS:-"11 12 13 14 15 16 17 18"}
TOTAL=${SOAK_EVENTS:-200000}
set -- $SEEDS
EACH=$(( (TOTAL + $# - 1) / $# ))
cmake --build "$BUILD" -j"$(nproc)" --target pebble_soak >/dev/null
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# LeakSanitizer's exit scan also reads the dynamic TLS blocks it tracked; with GCC 12's runtime it
# can hold a bogus range there after the GL renderer ran and, depending on where memory happens
# to lie, crashes reading it ("Tracer caught signal 11"). Leaks on the heap are still found.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
pids=()
for seed in "$@"; do
  "$BUILD/tests/soak/pebble_soak" --seed "$seed" --events "$EACH" >"$logs/$seed.out" 2>"$logs/$seed.err" &
  pids+=($!)
done
status=0
i=0
for seed in "$@"; do
  if wait "${pids[$i]}"; then
    grep '^soak' "$logs/$seed.out"
  else
    echo "soak seed $seed FAILED (replay: $BUILD/tests/soak/pebble_soak --seed $seed --events $EACH)"
    tail -60 "$logs/$seed.err"
    status=1
  fi
  i=$((i + 1))
done
exit $status
