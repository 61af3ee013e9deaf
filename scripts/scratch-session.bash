# Sourced by the scripts that run the real program in a session of their own: a scratch folder
# ($work) that goes away at the end with every process listed in $pids, home and XDG folders and
# a private session bus that keep the user's own out of reach, a virtual display with a tray host
# where the program shows itself, and the helpers to wait and to fail.
# The sourcing script sets $script_name first, and $logs where its logs go elsewhere.

work="$(mktemp -d)"
logs="$work"
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Prints the message and the end of every log in $logs, then ends the script.
fail() {
  echo "$script_name: $*" >&2
  for log in "$logs"/*.log; do
    [ -s "$log" ] && { echo "--- $(basename "$log")" >&2; tail -n 20 "$log" >&2; }
  done
  exit 1
}

# Runs the command until it succeeds, for at most the given number of seconds.
await() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

runs() {
  kill -0 "$1" 2>/dev/null
}

stop() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# No DOVREL_ variable and no proxy; the home and XDG folders in the folder given; the offscreen
# platform until a display starts.
use_scratch_folders() {
  local folder="$1"
  while read -r name; do unset "$name"; done < <(compgen -e | grep -E '^DOVREL_|_proxy$|_PROXY$' || true)
  mkdir -p "$folder"
  mkdir -m 700 "$folder/runtime"
  export HOME="$folder/home" XDG_CONFIG_HOME="$folder/config" XDG_CACHE_HOME="$folder/cache"
  export XDG_DATA_HOME="$folder/data" XDG_RUNTIME_DIR="$folder/runtime"
  export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANGUAGE=en
}

start_private_bus() {
  local bus="$XDG_RUNTIME_DIR/bus"
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$bus" >"$logs/bus.log" 2>&1 &
  pids+=($!)
  await 10 test -S "$bus" || fail "the session bus did not start"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$bus"
}

start_display() {
  local number="$XDG_RUNTIME_DIR/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number" >"$logs/xvfb.log" 2>&1 &
  pids+=($!)
  await 10 test -s "$number" || fail "the virtual display did not start"
  DISPLAY=":$(cat "$number")"
  export DISPLAY QT_QPA_PLATFORM=xcb
}

visible_windows() {
  xdotool search --onlyvisible --pid "$1" 2>/dev/null || true
}

has_visible_window() {
  [ -n "$(visible_windows "$1")" ]
}

# Starts a tray host along the top of the display, with the further trayer options given and its
# log named as given; its process id is in $tray_host.
start_tray_host() {
  local log="$1"
  shift
  trayer --edge top --align right --widthtype request --height 24 --SetDockType true "$@" \
    >"$logs/$log.log" 2>&1 &
  pids+=($!)
  tray_host=$!
  await 10 has_visible_window "$tray_host" || fail "the tray host ($log) did not show"
}

# A display with a tray host and a session bus, for what runs from here on.
start_session() {
  start_display
  start_tray_host trayer --transparent false
  start_private_bus
}
