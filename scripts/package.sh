#!/usr/bin/env bash
# Makes the Debian package: a Release build installed under /usr, packed by CPack with its
# dependencies read from the libraries it links. Prints the .deb's path.
# Usage: package.sh [BUILD_DIR]   (default build-package)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install.sh
build=${1:-build-package}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPEBBLE_TESTS=OFF -DPEBBLE_SANITIZE=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j"${PEBBLE_JOBS:-$(nproc)}" >/dev/null
rm -f "$build"/pebblelite_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$PWD/$build"/pebblelite_*.deb
