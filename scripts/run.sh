#!/usr/bin/env bash
# Builds the app and runs it with its embedded defaults: the generated local
# content and a local video server on 127.0.0.1 (unless PEBBLE_VIDEO_SERVER names
# one). Extra arguments go to the app.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install.sh
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEBBLE_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
if [ -z "${PEBBLE_VIDEO_SERVER:-}" ]; then
  exec bash scripts/video-server.sh "$BUILD" "$BUILD/app/pebblelite" "$@"
fi
exec "$BUILD/app/pebblelite" "$@"
