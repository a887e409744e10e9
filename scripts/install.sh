#!/usr/bin/env bash
# Installs every Debian package the build, the run and the tests need.
# Idempotent: prints nothing and touches nothing when all is present.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libgtest-dev googletest
  libcairo2-dev libpango1.0-dev fonts-sil-andika
  espeak-ng libespeak-ng-dev libmp3lame-dev lame mpg123
  libmpv-dev ffmpeg lighttpd
  libv4l-dev libsndfile1-dev
  xvfb xauth libgl1-mesa-dri libegl-mesa0 libgles2
  clang libclang-rt-14-dev
  festival festvox-us-slt-hts festvox-kallpc16k
  pocketsphinx pocketsphinx-en-us libpocketsphinx-dev libsphinxbase-dev
  libjpeg62-turbo-dev libturbojpeg0-dev libheif-dev libexif-dev libwebp-dev libpng-dev zlib1g-dev
  sox util-linux
  desktop-file-utils appstream groff-base debootstrap
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "installing: ${missing[*]}"
$SUDO apt-get update -qq
# No recommends: libmpv would otherwise pull in a downloader script we never want run.
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
