#!/usr/bin/env bash
# Builds the libraries the browser build links, from Debian's source packages, with emscripten,
# into a prefix that is kept between runs: each library is built once, again only when this
# script changes how it is built.
# Usage: web-deps.sh PREFIX_ROOT   (sources in PREFIX_ROOT/src, libraries in PREFIX_ROOT/prefix)
set -euo pipefail
ROOT=$(realpath -m "${1:?usage: web-deps.sh PREFIX_ROOT}")
SRC=$ROOT/src
PREFIX=$ROOT/prefix
mkdir -p "$SRC" "$PREFIX"
JOBS=${JOBS:-$(nproc)}

# emcc runs node scripts that want Debian's acorn and friends, which the machine's own node
# does not see.
export NODE_PATH=/usr/share/nodejs
# Every library shares the app's threads: pthread-built objects cannot link with plain ones.
export CFLAGS="-O2 -pthread"
export CXXFLAGS="-O2 -pthread"
export LDFLAGS="-pthread"
export PKG_CONFIG_PATH=$PREFIX/lib/pkgconfig
export PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig
export EM_PKG_CONFIG_PATH=$PREFIX/lib/pkgconfig

# A private apt source list: fetching sources touches nothing of the system's apt setup.
APT=$SRC/apt
mkdir -p "$APT/lists/partial"
echo 'deb-src http://deb.debian.org/debian bookworm main' >"$APT/sources.list"
APT_OPTS=(-o "Dir::Etc::sourcelist=$APT/sources.list" -o Dir::Etc::sourceparts=- -o "Dir::State::Lists=$APT/lists"
  -o APT::Sandbox::User=root -qq)

# Unpacks Debian's source package PKG (its patches applied) into $SRC/PKG and prints the folder.
unpack() {
  local pkg=$1 dir=$SRC/$1
  if [ ! -d "$dir" ]; then
    dpkg-source --no-check -x "$(ls "$SRC/${pkg}"_*.dsc | head -1)" "$dir.tmp" >/dev/null
    mv "$dir.tmp" "$dir"
  fi
  echo "$dir"
}

# The source packages, fetched once, all before any build starts (the builds run side by side).
SOURCES=(zlib libpng1.6 freetype harfbuzz libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer libjpeg-turbo libwebp
  mpg123 lame libsndfile googletest)
missing=()
for pkg in "${SOURCES[@]}"; do compgen -G "$SRC/${pkg}_*.dsc" >/dev/null || missing+=("$pkg"); done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get "${APT_OPTS[@]}" update
  # The archive's mirror may lack an upstream signature file (.asc) it lists; dpkg-source takes
  # a source without it, so only a missing package is an error.
  (cd "$SRC" && apt-get "${APT_OPTS[@]}" source --download-only "${missing[@]}" >/dev/null) || true
  for pkg in "${missing[@]}"; do
    compgen -G "$SRC/${pkg}_*.dsc" >/dev/null || { echo "web-deps: cannot fetch the source of $pkg" >&2; exit 1; }
  done
fi

# Runs a library's build only when its recipe (the function's text) changed since it last ran.
build() {
  local name=$1 recipe stamp=$PREFIX/.built-$1
  recipe=$(declare -f "build_$name" | sha256sum | cut -c1-16)
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ]; then return 0; fi
  echo "web-deps: building $name"
  local start=$SECONDS
  # In the background so that set -e holds inside the recipe (a || would switch it off there).
  "build_$name" >"$ROOT/build-$name.log" 2>&1 &
  wait $! || { echo "web-deps: $name failed, see $ROOT/build-$name.log" >&2; tail -20 "$ROOT/build-$name.log" >&2; return 1; }
  echo "$recipe" >"$stamp"
  echo "web-deps: $name built in $((SECONDS - start)) s"
}

cmake_lib() {  # cmake_lib SOURCE_DIR [cmake options...]
  local src=$1; shift
  rm -rf "$src/build-em"
  emcmake cmake -S "$src" -B "$src/build-em" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$src/build-em" -j"$JOBS"
  cmake --install "$src/build-em"
}

build_zlib() {
  # Debian's tarball lacks zlib's win32/ folder, which its CMake wants.
  local src; src=$(unpack zlib)
  (cd "$src" && make distclean >/dev/null 2>&1 || true; emconfigure ./configure --static --prefix="$PREFIX" && emmake make -j"$JOBS" install)
}
build_libpng() {
  cmake_lib "$(unpack libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$PREFIX"
}
build_freetype() {
  cmake_lib "$(unpack freetype)" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON
}
build_harfbuzz() {
  cmake_lib "$(unpack harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF \
    -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF
}
build_sdl2() {
  cmake_lib "$(unpack libsdl2)" -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF -DSDL_THREADS=ON -DSDL_PTHREADS=ON
}
build_sdl2_ttf() {
  cmake_lib "$(unpack libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
}
build_sdl2_image() {
  cmake_lib "$(unpack libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
}
build_sdl2_mixer() {
  cmake_lib "$(unpack libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC_DRFLAC=ON \
    -DSDL2MIXER_FLAC_LIBFLAC=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF
}
build_libjpeg_turbo() {
  # With -pthread, CMake's own size checks come out wrong under emscripten: preset them.
  cmake_lib "$(unpack libjpeg-turbo)" -DWITH_SIMD=OFF -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=ON \
    -DSIZE_T=4 -DUNSIGNED_LONG=4 -DWITH_JAVA=OFF
}
build_libwebp() {
  cmake_lib "$(unpack libwebp)" -DWEBP_ENABLE_SIMD=OFF -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF \
    -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF \
    -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF
}
build_mpg123() {
  local src; src=$(unpack mpg123)
  (cd "$src" && emconfigure ./configure --host=wasm32-unknown-linux --prefix="$PREFIX" --enable-static --disable-shared --with-cpu=generic_fpu \
    --disable-modules --with-default-audio=dummy --with-audio=dummy --disable-network --disable-ipv6 \
    && emmake make -j"$JOBS" && emmake make install)
}
build_lame() {
  local src; src=$(unpack lame)
  (cd "$src" && emconfigure ./configure --host=wasm32-unknown-linux --prefix="$PREFIX" --enable-static --disable-shared --disable-frontend \
    --disable-decoder --disable-gtktest && emmake make -j"$JOBS" && emmake make install)
}
build_libsndfile() {
  # The narration is MP3, decoded while it plays: libsndfile reads it through mpg123.
  cmake_lib "$(unpack libsndfile)" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
    -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=ON -DINSTALL_MANPAGES=OFF \
    -DCMAKE_C_BYTE_ORDER=LITTLE_ENDIAN -DSIZEOF_INT=4 -DSIZEOF_LONG=4 -DSIZEOF_SIZE_T=4 -DSIZEOF_INT64_T=8 \
    -DSIZEOF_LONG_LONG=8 -DSIZEOF_SHORT=2 -DSIZEOF_DOUBLE=8 -DSIZEOF_FLOAT=4 -DSIZEOF_OFF_T=8 -DSIZEOF_SSIZE_T=4 \
    -DSIZEOF_WCHAR_T=4 -DSIZEOF_VOIDP=4
}

build_googletest() {
  # The platform's unit tests also run compiled for the browser, under node.
  cmake_lib "$(unpack googletest)" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF
}

# Each wave needs only what earlier waves built; a wave's libraries are built side by side, since
# much of the time goes to configure scripts that use one core each.
waves=(
  "zlib sdl2 libjpeg_turbo libwebp mpg123 lame googletest"
  "libpng libsndfile sdl2_mixer"
  "freetype sdl2_image"
  "harfbuzz"
  "sdl2_ttf"
)
for wave in "${waves[@]}"; do
  pids=()
  for lib in $wave; do
    build "$lib" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
done
# nlohmann's JSON is headers only: the system's copy serves both builds.
mkdir -p "$PREFIX/include"
ln -sfn /usr/include/nlohmann "$PREFIX/include/nlohmann"
# The headers of the libraries the desktop opens on demand: they declare what the platform calls.
mkdir -p "$PREFIX/include-on-demand"
for h in libheif pocketsphinx sphinxbase mpv; do
  for dir in "/usr/include/$h" "/usr/include/$(gcc -print-multiarch)/$h"; do
    if [ -d "$dir" ]; then ln -sfn "$dir" "$PREFIX/include-on-demand/$h"; fi
  done
done
