# Sourced by the scripts that run the real program in a session of their own: a scratch folder
# ($work) that goes away at the end with every process listed in $pids, folders and a private
# session bus that keep the user's own out of reach, and the helpers to wait and to fail.
# The sourcing script sets $script_name first.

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

# Prints the message and the end of every log in the scratch folder, then ends the script.
fail() {
  echo "$script_name: $*" >&2
  for log in "$work"/*.log; do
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

# No DOVREL_ variable, and the home and XDG folders in the scratch folder; the offscreen platform.
use_scratch_folders() {
  while read -r name; do unset "$name"; done < <(compgen -e | grep '^DOVREL_' || true)
  mkdir -m 700 "$work/runtime"
  export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
  export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
  export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANGUAGE=en
}

start_private_bus() {
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" >"$work/bus.log" 2>&1 &
  pids+=($!)
  await 10 test -S "$work/bus" || fail "the session bus did not start"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
}
