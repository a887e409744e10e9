#!/usr/bin/env bash
# Builds the browser version of the app into build-web/site/ (installing what it needs: emscripten,
# Chromium, the test driver through web/package-lock.json), and with --serve serves it on
# 127.0.0.1 with the headers it needs.
#   bash scripts/web.sh [--serve [PORT] | --test]
# --test also runs the platform's unit tests compiled for the browser (under node) and the browser
# suite (Debian's Chromium driven by playwright-core, web/tests/).
# The libraries are built from Debian's source packages once and kept in build-web/prefix; the
# content (pictures, narration, word tables) comes from a native build (NATIVE_BUILD, default
# build), made here when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=no
tests=no
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=yes; if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then port=$2; shift; fi ;;
    --test) tests=yes ;;
    *) echo "usage: bash scripts/web.sh [--serve [PORT] | --test]" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/install.sh
WEB_PACKAGES=(emscripten chromium)
# The machine's own node and npm may stand in for Debian's.
command -v node >/dev/null && command -v npm >/dev/null || WEB_PACKAGES+=(nodejs npm)
missing=()
for p in "${WEB_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
if [ ! -d web/node_modules/playwright-core ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
  (cd web && npm ci --no-audit --no-fund >/dev/null)
fi

# emcc's node scripts want Debian's acorn and friends, which another node does not see.
export NODE_PATH=/usr/share/nodejs
WEB=build-web
bash scripts/web-deps.sh "$WEB"

NATIVE=${NATIVE_BUILD:-build}
if [ ! -f "$NATIVE/CMakeCache.txt" ]; then
  cmake -S . -B "$NATIVE" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEBBLE_TESTS=OFF >/dev/null
fi
cmake --build "$NATIVE" --target pebble_content pebble_desktop_icons -j"$(nproc)"

emcmake cmake -S . -B "$WEB/app" -DCMAKE_BUILD_TYPE=Release -DPEBBLE_WEB_PREFIX="$PWD/$WEB/prefix" \
  -DPEBBLE_NATIVE_BUILD="$PWD/$NATIVE" -DPEBBLE_TESTS=OFF >/dev/null
cmake --build "$WEB/app" --target pebblelite -j"$(nproc)"
node web/make_site.mjs "$WEB/app/app" "$NATIVE/content" "$NATIVE/packaging/icons/hicolor" "$WEB/site" "$NATIVE/videos"

if [ $tests = yes ]; then
  cmake --build "$WEB/app" --target pebble_web_unit_tests -j"$(nproc)"
  skip=$(grep -v -e '^#' -e '^$' web/desktop_only_tests.txt | paste -sd:)
  # emcc 3.1.6's loader fetches its .wasm in a way node 20's fetch refuses.
  (cd "$WEB/app/web" && node --no-experimental-fetch pebble_web_unit_tests.js --gtest_filter="-$skip")
  (cd web && PEBBLE_SITE="$PWD/../$WEB/site" npm test)
fi

if [ $serve = yes ]; then
  exec node web/serve.mjs "$WEB/site" "$port"
fi
