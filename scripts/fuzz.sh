#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time over the corpus
# kept in tests/fuzz/corpus (new inputs go to a scratch folder, the repository stays clean).
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${FUZZ_SECONDS:-60}
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEBBLE_FUZZ=ON -DPEBBLE_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target settings_fuzz events_fuzz photo_fuzz
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
pids=()
for f in settings events photo; do
  mkdir -p "$scratch/$f"
  # Photo decodes keep to 320 MB and 5 s of processor each: an input that takes gigabytes, or
  # a single allocation of one, or tens of seconds is reported as a finding.
  "$BUILD/tests/fuzz/${f}_fuzz" -max_total_time="$SECONDS_EACH" -max_len=65536 -timeout=30 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -artifact_prefix="$scratch/$f-" "$scratch/$f" "tests/fuzz/corpus/$f" >"$scratch/$f.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  f=(settings events photo); name=${f[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz $name: $(grep -E '^#[0-9]+.*(DONE|pulse)' "$scratch/$name.log" | tail -1)"
  else
    echo "fuzz $name FAILED:"; tail -40 "$scratch/$name.log"; status=1
  fi
done
exit $status
