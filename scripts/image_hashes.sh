#!/usr/bin/env bash
# Rewrites tests/tools/image_hashes.txt, the SHA-256 of every image the art generator draws,
# from the generator as it stands. Run it when a drawing changes on purpose and commit the list
# with the change; its diff names the images that changed.
# usage: bash scripts/image_hashes.sh [BUILD_DIR]   (default: build-test)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-${BUILD_DIR:-build-test}}
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DPEBBLE_SANITIZE=ON >/dev/null
fi
# Building configures again when a table or the manifest changed, writing the manifest out whole.
cmake --build "$BUILD" --target pebble_assetgen >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$BUILD/tools/assetgen/pebble_assetgen" --manifest "$BUILD/generated/tables/manifest.txt" --out "$out"
(cd "$out" && find image -type f -name '*.png' | LC_ALL=C sort | xargs sha256sum) >tests/tools/image_hashes.txt
echo "tests/tools/image_hashes.txt: $(wc -l <tests/tools/image_hashes.txt) images"
