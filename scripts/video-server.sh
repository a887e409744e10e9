#!/usr/bin/env bash
# Runs the app against a video server. Usage: video-server.sh BUILD_DIR APP [APP ARGS...]
#
# Without --video-server the app gets the local server: lighttpd on 127.0.0.1 serving
# BUILD_DIR/videos (the generated clips) with byte ranges, for as long as this script lives.
# Installed, BUILD_DIR is the installed content folder, whose videos/ holds the clips.
# "--video-server URL" is remembered for later runs; "--video-server local" forgets it.
# When the local server cannot start, the app is told there is none ("--video-server none"):
# never given a port this script did not take, which any other account could hold.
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
    none) ;;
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

# The local server. Its configuration and error log are files deleted as soon as they are opened,
# held open here and handed to lighttpd as /dev/fd paths: nothing is left on disk whatever ends
# this script.
root=$(realpath -m "$build/videos")
scratch_file() { mktemp "${TMPDIR:-/tmp}/pebblelite-videos.XXXXXX"; }
server_pid="" app_pid=""
stop_server() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  server_pid=""
}
trap stop_server EXIT
trap 'if [ -n "$app_pid" ]; then kill -TERM "$app_pid" 2>/dev/null; else exit 143; fi' INT TERM HUP

write_config() {
  cat <<EOF
server.document-root = "$root"
server.bind = "127.0.0.1"
server.port = $1
server.max-keep-alive-idle = 10
mimetype.assign = (".m4v" => "video/mp4", ".mp4" => "video/mp4")
EOF
}

# Whether process $1 itself holds a socket listening on port $2 (something else answering there
# proves nothing). Rows of /proc/net/tcp: sl local rem st queues timer retransmits uid timeout inode.
listens() {
  local hex local_address state inode fd
  printf -v hex '%04X' "$2"
  while read -r _ local_address _ state _ _ _ _ _ inode _; do
    [ "$state" = 0A ] && [ "${local_address##*:}" = "$hex" ] || continue
    for fd in /proc/"$1"/fd/*; do
      [ "$(readlink "$fd" 2>/dev/null)" = "socket:[$inode]" ] && return 0
    done
  done </proc/net/tcp
  return 1
}

# Starts lighttpd on port $1; succeeds once it listens there, fails when it exits first.
start_on() {
  write_config "$1" >"/dev/fd/$config"
  # Tied to this script: setpriv arms the kernel's parent-death signal, so lighttpd is killed when
  # this script ends, however it ends (SIGKILL too); the look at the parent after arming covers a
  # script that ended before.
  setpriv --pdeathsig KILL -- "$BASH" -c '[ "$PPID" = "$1" ] && shift && exec "$@"' tie $$ \
    "$lighttpd" -D -f "/dev/fd/$config" </dev/null >/dev/null 2>>"/dev/fd/$log" &
  server_pid=$!
  for _ in $(seq 50); do
    if ! kill -0 "$server_pid" 2>/dev/null; then
      wait "$server_pid" 2>/dev/null
      server_pid=""
      return 1
    fi
    if listens "$server_pid" "$1"; then return 0; fi
    sleep 0.1
  done
  stop_server
  return 1
}

port=""
# Debian keeps lighttpd in /usr/sbin, which an ordinary user's PATH (and a desktop session's) lacks.
lighttpd=$(PATH=$PATH:/usr/sbin:/sbin command -v lighttpd)
if [ -z "$lighttpd" ]; then
  say "lighttpd is not installed; the app runs without its video server"
elif [[ $root == *[\"\\]* ]]; then
  say "the folder $root cannot be written into a lighttpd configuration; the app runs without its video server"
elif [ ! -d "$root" ]; then
  say "no clips in $root (build the pebble_clips target); the app runs without its video server"
elif ! { file=$(scratch_file) && exec {config}<>"$file" && rm -f "$file" &&
         file=$(scratch_file) && exec {log}<>"$file" && rm -f "$file"; }; then
  say "lighttpd's configuration cannot be written in ${TMPDIR:-/tmp}; the app runs without its video server"
else
  for try in $(seq "$first_port" $((first_port + 9))); do
    if start_on "$try"; then port=$try; break; fi
  done
  if [ -z "$port" ]; then
    say "lighttpd did not start on ports $first_port-$((first_port + 9)); the app runs without its video server"
    tail -n 3 "/dev/fd/$log" >&2
  fi
  # lighttpd holds its own copies; the app needs neither.
  exec {config}>&- {log}>&-
fi

server=none
[ -n "$port" ] && server=http://127.0.0.1:$port/
"$app" "${args[@]}" --video-server "$server" <&0 &
app_pid=$!
# wait returns early when a trapped signal arrives; keep waiting for the app itself.
while :; do
  wait "$app_pid"
  status=$?
  kill -0 "$app_pid" 2>/dev/null || break
done
exit "$status"
