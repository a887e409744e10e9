#!/usr/bin/env bash
# Builds the Release configuration with the content and the benchmarks and prints every figure
# in one run: start-up (headless and in an X11 window under Xvfb), memory and frame times on
# each screen, the app beside Tux Paint, page turns, painting, the renderer, the narration's
# drift, how well a speech recogniser understands the narration, the photo gallery, a settings
# file at its size limit, and the worst memory and time of a photo decode over hostile files.
# Benchmarks print figures; this fails only when one of them cannot run.
# `bash scripts/bench.sh peers` runs only the comparison with Tux Paint.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install.sh
only=${1:-}
# The peer the app is measured beside, and what presses and moves the pointer for both: for the
# benchmark only, never for the tests.
if ! command -v tuxpaint >/dev/null || ! command -v xdotool >/dev/null; then
  apt-get install -y --no-install-recommends tuxpaint xdotool >/dev/null
fi
BUILD=${BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DPEBBLE_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target pebblelite pebble_content benches >/dev/null
BENCH="$BUILD/bench"

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
failed=()
run() {
  local name=$1
  shift
  echo
  echo "== $name"
  local t0=$SECONDS status=0
  "$@" || status=$?
  echo "   ($((SECONDS - t0)) s)"
  if [ "$status" -ne 0 ]; then failed+=("$name (status $status)"); fi
}
headless() { SDL_VIDEODRIVER=offscreen "$@"; }

# A display of our own: Xvfb picks a free one and tells us its number.
xvfb_pid=""
xvfb_dir=$(mktemp -d)
stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$xvfb_dir"
}
trap stop_xvfb EXIT
Xvfb -displayfd 3 -screen 0 1280x800x24 -br -nolisten tcp 3>"$xvfb_dir/display" 2>"$xvfb_dir/log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$xvfb_dir/display" ] && break; sleep 0.05; done
display=$(head -n1 "$xvfb_dir/display" 2>/dev/null || true)
window() { DISPLAY=":$display" SDL_VIDEODRIVER=x11 "$@"; }

echo "pebblelite benchmarks, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg), $(date -u +%FT%TZ)"
if [ "$only" = peers ]; then
  if [ -z "$display" ]; then echo "Xvfb did not start: $(cat "$xvfb_dir/log")"; exit 1; fi
  run "beside Tux Paint (Xvfb :$display, 1280x800)" env DISPLAY=":$display" SDL_VIDEODRIVER=x11 "$BENCH/peer_bench" "$BUILD/app/pebblelite" "${PEER_RUNS:-3}"
  [ ${#failed[@]} -eq 0 ] || { printf 'ended with an error: %s\n' "${failed[@]}"; exit 1; }
  exit 0
fi
run "start-up, headless" headless "$BENCH/app_bench" startup
if [ -n "$display" ]; then
  run "start-up, X11 window (Xvfb :$display)" window "$BENCH/app_bench" startup --window
else
  echo "Xvfb did not start: $(cat "$xvfb_dir/log")"
  failed+=("Xvfb (no display)")
fi
run "screens, headless" headless "$BENCH/app_bench" screens
if [ -n "$display" ]; then run "screens, X11 window (Xvfb :$display)" window "$BENCH/app_bench" screens --window; fi
run "tour of every screen, headless" headless "$BENCH/app_bench" tour
if [ -n "$display" ]; then
  run "tour of every screen, X11 window (Xvfb :$display)" window "$BENCH/app_bench" tour --window
  run "beside Tux Paint (Xvfb :$display, 1280x800)" env DISPLAY=":$display" SDL_VIDEODRIVER=x11 "$BENCH/peer_bench" "$BUILD/app/pebblelite"
fi
stop_xvfb
xvfb_pid=""
trap - EXIT

run "page turns" headless "$BENCH/book_bench"
if [ -x "$BENCH/paint_bench" ]; then run "painting" headless "$BENCH/paint_bench"; else echo "painting: not built"; fi
run "narration drift, dummy driver" headless env SDL_AUDIODRIVER=dummy "$BENCH/drift_bench"
run "narration drift, disk driver (the written output)" headless env SDL_AUDIODRIVER=disk "$BENCH/drift_bench"
run "narration heard by a speech recogniser" "$BENCH/recognition_bench"
run "renderer" headless "$BENCH/render_bench"
run "photo gallery" headless "$BENCH/gallery_bench"
run "settings file at its size limit" headless "$BENCH/settings_bench"
run "hostile photos" "$BENCH/hostile_photo_bench"
run "following a child's own voice" "$BENCH/voice_align_bench"

echo
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ ${#failed[@]} -gt 0 ]; then
  printf 'ended with an error: %s\n' "${failed[@]}"
  exit 1
fi
echo "every benchmark ran"
