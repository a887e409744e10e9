#!/usr/bin/env bash
# The Debian package as a family gets it: made by package.sh, installed with apt-get into a
# fresh Debian root made by debootstrap (or, where that cannot be made, on this machine),
# started from PATH headless as an ordinary user with no --content, then purged, leaving
# nothing of it behind. Needs root. Usage: deb-check.sh [BUILD_DIR]   (default build-package)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}
if [ "$(id -u)" -ne 0 ]; then
  echo "deb-check: needs root (debootstrap, chroot and apt-get)" >&2
  exit 1
fi
passed=0 failed=0
check() {  # check NAME COMMAND...: runs one step and counts it
  local label=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "deb-check: ok   $label"
  else
    failed=$((failed + 1))
    echo "deb-check: FAIL $label"
  fi
}

check "package built" bash scripts/package.sh "$build"
deb=$(ls "$PWD/$build"/pebblelite_*.deb 2>/dev/null | head -n 1 || true)
if [ -z "$deb" ]; then
  echo "deb-check: $passed passed, $((failed + 1)) failed"
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/pebblelite-deb.XXXXXX")
root=$work/root
mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}"; done
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT

in_root() { chroot "$root" env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin DEBIAN_FRONTEND=noninteractive "$@"; }
on_host() { env DEBIAN_FRONTEND=noninteractive "$@"; }
apt=(apt-get -o DPkg::Lock::Timeout=300)  # another install on this machine may hold dpkg's lock a while
run=on_host
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
mirror=${PEBBLE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
if command -v debootstrap >/dev/null &&
  timeout 600 debootstrap --variant=minbase --cache-dir=/var/cache/apt/archives "$suite" "$root" "$mirror" >"$work/debootstrap.log" 2>&1; then
  mount -t proc proc "$root/proc" && mounted+=("$root/proc")
  # The machine's package cache serves the root too, so a second run downloads nothing.
  mount --bind /var/cache/apt/archives "$root/var/cache/apt/archives" && mounted+=("$root/var/cache/apt/archives")
  run=in_root
  inside=/tmp/pebblelite-check
  echo "deb-check: installing into a fresh $suite root made by debootstrap"
else
  echo "deb-check: debootstrap could not make a root ($(tail -n 1 "$work/debootstrap.log" 2>/dev/null)); installing on this machine"
  root=""
  inside=$work/check
  chmod 755 "$work"
fi
mkdir -p "$root$inside/home"
cp "$deb" "$root$inside/"
name=$(basename "$deb")

# On this machine an index that cannot be refreshed is no failure: the libraries are already there.
install_deb() {
  { $run "${apt[@]}" update -qq || [ -z "$root" ]; } &&
    $run sh -c "cd $inside && ${apt[*]} install -y -qq --no-install-recommends ./$name" >"$work/install.log" 2>&1 ||
    { tail -n 20 "$work/install.log"; return 1; }
}

# As nobody, with a fresh home for its settings and pictures, and no --content.
start_from_path() {
  cat >"$root$inside/run.events" <<EOF
at 1000 dump $inside/menu.json
at 1100 tap 261.1 105.6
at 4000 dump $inside/book.json
at 4100 exit
EOF
  chown -R 65534:65534 "$root$inside"
  local status=0
  $run setpriv --reuid=65534 --regid=65534 --clear-groups env PATH=/usr/local/bin:/usr/bin:/bin:/usr/games \
    HOME=$inside/home SDL_VIDEODRIVER=offscreen \
    SDL_AUDIODRIVER=dummy sh -c "cd $inside && pebblelite --headless --events run.events" >"$work/run.log" 2>&1 ||
    status=$?
  cat "$work/run.log"
  [ "$status" -eq 0 ] && ! grep -q 'missing image\|cannot open font\|not found' "$work/run.log" &&
    grep -q '"scene": "content.page.menu"' "$root$inside/menu.json" &&
    grep -q '"scene": "content.page.book"' "$root$inside/book.json" &&
    [ -s "$root$inside/home/.local/share/pebblelite/pebblelite.json" ]
}

# The libraries the program opens only when first needed came with it.
opened_later_installed() {
  local lib missing=0
  for lib in libmpv.so.2 libheif.so.1 libpocketsphinx.so.3; do
    $run sh -c "ldconfig -p | grep -q '$lib '" || { echo "not installed: $lib"; missing=1; }
  done
  [ "$missing" -eq 0 ]
}

# Every file the package brought is gone (folders other packages share may stay).
purge_cleanly() {
  local files left=0
  files=$($run dpkg-query -L pebblelite) || return 1
  $run "${apt[@]}" purge -y -qq pebblelite >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; return 1; }
  if $run dpkg-query -W pebblelite >/dev/null 2>&1; then echo "pebblelite is still known to dpkg"; return 1; fi
  for f in $files; do
    if [ -f "$root$f" ] || [ -L "$root$f" ] || { [ -d "$root$f" ] && [[ $f == */pebblelite* ]]; }; then
      echo "left behind: $f"
      left=1
    fi
  done
  [ "$left" -eq 0 ]
}

check "apt-get install ./$name" install_deb
check "the libraries opened on demand (videos, HEIC photos, speech) came with it" opened_later_installed
check "pebblelite from PATH starts headless as nobody, finds its content, opens the book" start_from_path
check "apt-get purge leaves nothing of it behind" purge_cleanly

echo "deb-check: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
