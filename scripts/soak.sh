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
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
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
