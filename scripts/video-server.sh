#!/usr/bin/env bash
# Runs the app against a video server. Usage: video-server.sh BUILD_DIR APP [APP ARGS...]
#
# Without --video-server the app gets the local server: lighttpd on 127.0.0.1 serving
# BUILD_DIR/videos (the generated clips) with byte ranges, stopped when the app exits.
# Installed, BUILD_DIR is the installed content folder, whose videos/ holds the clips.
# "--video-server URL" is remembered for later runs; "--video-server local" forgets it.
set -uo pipefail

build=$1 app=$2
shift 2

config_home=${XDG_CONFIG_HOME:-$HOME/.config}
remembered_file=$config_home/pebblelite/video-server
first_port=${PEBBLE_VIDEO_PORT:-8765}

say() { echo "video-server: $*" >&2; }

# Pull --video-server out of the app's arguments; everything else passes through untouched.
given="" args=()
while [ $# -gt 0 ]; do
  case $1 in
    --video-server) given=${2-}; shift $(( $# > 1 ? 2 : 1 )) ;;
    --video-server=*) given=${1#--video-server=}; shift ;;
    *) args+=("$1"); shift ;;
  esac
done

if [ "$given" = "local" ]; then
  rm -f "$remembered_file"
  given=""
elif [ -n "$given" ]; then
  case $given in
    http://* | https://*)
      mkdir -p "$(dirname "$remembered_file")" && printf '%s\n' "$given" >"$remembered_file" ||
        say "could not remember $given in $remembered_file" ;;
    *) say "not remembering '$given': only http:// and https:// addresses are kept" ;;
  esac
elif [ -r "$remembered_file" ]; then
  IFS= read -r given <"$remembered_file" || true
  [ -n "$given" ] && say "using the remembered server $given (--video-server local for the built-in one)"
fi

if [ -n "$given" ]; then
  exec "$app" "${args[@]}" --video-server "$given"
fi

# The local server: a generated configuration in a temporary folder, removed on exit.
root=$(realpath -m "$build/videos")
work=$(mktemp -d "${TMPDIR:-/tmp}/pebblelite-videos.XXXXXX")
server_pid="" app_pid=""
stop() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap stop EXIT
trap '[ -n "$app_pid" ] && kill -TERM "$app_pid" 2>/dev/null' INT TERM HUP

write_config() {
  cat >"$work/lighttpd.conf" <<EOF
server.document-root = "$root"
server.bind = "127.0.0.1"
server.port = $1
server.errorlog = "$work/error.log"
server.pid-file = "$work/lighttpd.pid"
server.max-keep-alive-idle = 10
mimetype.assign = (".m4v" => "video/mp4", ".mp4" => "video/mp4")
EOF
}

answers() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# Starts lighttpd on a free port $1; succeeds once it answers there, fails when it exits first.
start_on() {
  answers "$1" && return 1
  write_config "$1"
  "$lighttpd" -D -f "$work/lighttpd.conf" 2>>"$work/error.log" &
  server_pid=$!
  for _ in $(seq 50); do
    if ! kill -0 "$server_pid" 2>/dev/null; then
      wait "$server_pid" 2>/dev/null
      server_pid=""
      return 1
    fi
    if answers "$1"; then return 0; fi
    sleep 0.1
  done
  kill "$server_pid" 2>/dev/null
  server_pid=""
  return 1
}

port=""
# Debian keeps lighttpd in /usr/sbin, which an ordinary user's PATH (and a desktop session's) lacks.
lighttpd=$(PATH=$PATH:/usr/sbin:/sbin command -v lighttpd)
if [ -z "$lighttpd" ]; then
  say "lighttpd is not installed; the app runs without its video server"
elif [[ $root == *[\"\\]* || $work == *[\"\\]* ]]; then
  say "the folder $root cannot be written into a lighttpd configuration; the app runs without its video server"
elif [ ! -d "$root" ]; then
  say "no clips in $root (build the pebble_clips target); the app runs without its video server"
else
  for try in $(seq "$first_port" $((first_port + 9))); do
    if start_on "$try"; then port=$try; break; fi
  done
  if [ -z "$port" ]; then
    say "lighttpd did not start on ports $first_port-$((first_port + 9)); the app runs without its video server"
    [ -s "$work/error.log" ] && tail -n 3 "$work/error.log" >&2
  fi
fi

if [ -n "$port" ]; then
  "$app" "${args[@]}" --video-server "http://127.0.0.1:$port/" <&0 &
else
  "$app" "${args[@]}" <&0 &
fi
app_pid=$!
# wait returns early when a trapped signal arrives; keep waiting for the app itself.
while :; do
  wait "$app_pid"
  status=$?
  kill -0 "$app_pid" 2>/dev/null || break
done
exit "$status"
