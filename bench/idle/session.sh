# Sourced by the idle and start-up benchmarks: sessions of their own for the programs measured
# (a virtual display, a tray host and a session bus in a folder each), and the processes to stop
# when the benchmark ends.

work="$(mktemp -d)"
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Runs the command until it succeeds, for at most the given number of seconds.
await() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# Starts a display, a tray host and a session bus in the folder given.
start_session() {
  local folder="$1"
  mkdir -p "$folder"
  mkdir -m 700 "$folder/runtime"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$folder/display" >/dev/null 2>&1 &
  pids+=($!)
  await 10 test -s "$folder/display" || { echo "$(basename "$0"): no virtual display" >&2; exit 1; }
  DISPLAY=":$(cat "$folder/display")" trayer --edge top --align right --widthtype request --height 24 \
    --SetDockType true --transparent false >/dev/null 2>&1 &
  pids+=($!)
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$folder/bus" >/dev/null 2>&1 &
  pids+=($!)
  await 10 test -S "$folder/bus" || { echo "$(basename "$0"): no session bus" >&2; exit 1; }
  sleep 1
}

# Sets the array session_env to the environment of a program in the session of the folder given,
# on the test mode's "direct" fixtures.
set_session_env() {
  local folder="$1"
  session_env=(DISPLAY=":$(cat "$folder/display")" DBUS_SESSION_BUS_ADDRESS="unix:path=$folder/bus"
    XDG_RUNTIME_DIR="$folder/runtime" XDG_CONFIG_HOME="$folder/config" XDG_CACHE_HOME="$folder/cache"
    QT_QPA_PLATFORM=xcb DOVREL_FIXTURE=direct DOVREL_SEED=1)
}

# Runs the command in the session of the folder given.
in_session() {
  set_session_env "$1"
  shift
  env "${session_env[@]}" "$@"
}
