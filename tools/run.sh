#!/usr/bin/env bash
# Runs the program against the local service with its sample data: installs missing packages,
# builds the program and the service, starts the service (HTTPS with a test CA it generates),
# then the program trusting that CA; under Xvfb with a tray host when there is no display.
# Stops what it started when the program ends. Safe to run again.
#   HOLVIK_BUILD_DIR  build folder (default build/)
#   HOLVIK_DATA       data set of the service (default localservice/data/sample.json)
# Arguments are passed to the program.
#
#   tools/run.sh --second [arguments]
# starts one more program against the service of a run already going, on its display, as another
# user of this machine would: its own HOME and XDG folders (build/second-user/), so its settings
# and its single-instance lock are its own. Sign it in with another sample account.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HOLVIK_BUILD_DIR:-$root/build}
jobs=${HOLVIK_JOBS:-$(nproc)}
data=${HOLVIK_DATA:-$root/localservice/data/sample.json}
state="$build/localservice-state"

# Runs a command on a session bus of its own. Started as root without the right to raise limits (a
# container), the bus daemon says at each start that it could not raise its file limit: harmless,
# and not passed on. Everything else on the error output is.
with_session_bus() {
    dbus-run-session -- "$@" 2> >(exec 9>&-; grep --line-buffered -v 'Failed to set fd limit' >&2)
}

if [ "${1:-}" = "--second" ]; then
    shift
    pid=$(cat "$state/service.pid" 2>/dev/null || true)
    if [ -z "$pid" ] || [ "$(cat "/proc/$pid/comm" 2>/dev/null)" != "holvik-localser" ]; then
        echo "no local service is running: start tools/run.sh first" >&2
        exit 1
    fi
    if [ -f "$state/display" ]; then
        DISPLAY=$(cat "$state/display")
        export DISPLAY
    fi
    if [ -z "${DISPLAY:-}" ]; then
        echo "no display to join" >&2
        exit 1
    fi
    second="$build/second-user"
    mkdir -p "$second/.config" "$second/.cache" "$second/.local/share" "$second/run"
    chmod 700 "$second" "$second/run"
    export HOME="$second" XDG_CONFIG_HOME="$second/.config" XDG_CACHE_HOME="$second/.cache" \
        XDG_DATA_HOME="$second/.local/share" XDG_RUNTIME_DIR="$second/run"
    export HOLVIK_EDITION_SETTINGS="$state/holvik-edition.ini"
    unset DBUS_SESSION_BUS_ADDRESS
    status=0
    if command -v dbus-run-session >/dev/null; then
        with_session_bus "$build/Holvik" "$@" || status=$?
    else
        "$build/Holvik" "$@" || status=$?
    fi
    echo "second Holvik ended with status $status"
    exit $status
fi

"$root/tools/deps.sh"
if [ ! -f "$build/build.ninja" ]; then
    echo "configuring $build (a first build takes a while, see README.md; HOLVIK_JOBS=$jobs)"
fi
cmake -S "$root" -B "$build" -G Ninja
echo "building the program and the service with $jobs jobs"
cmake --build "$build" -j "$jobs" --target Holvik holvik-localservice

mkdir -p "$state"
chmod 700 "$state"
log="$state/service.log"

# A service left over from an earlier run holds the fixed ports: stop it.
if [ -f "$state/service.pid" ]; then
    old=$(cat "$state/service.pid")
    if [ -n "$old" ] && [ "$(cat "/proc/$old/comm" 2>/dev/null)" = "holvik-localser" ]; then
        kill "$old" 2>/dev/null || true
        for _ in $(seq 1 50); do kill -0 "$old" 2>/dev/null || break; sleep 0.1; done
    fi
    rm -f "$state/service.pid"
fi

# The fixed ports are one per machine: wait while a test run holds them (the tests take the same
# lock, see tests/support/FixedPortLock.h). Only this shell holds it, not its children.
exec 9>"${TMPDIR:-/tmp}/holvik-fixed-ports-$(id -u).lock"
if ! flock -n 9; then
    echo "waiting for the fixed ports (a test run holds them)"
    flock 9
fi

source "$root/tools/display.sh"
service_pid=""
cleanup() {
    if [ -n "$service_pid" ]; then
        kill "$service_pid" 2>/dev/null || true
        wait "$service_pid" 2>/dev/null || true
        rm -f "$state/service.pid"
    fi
    holvik_stop_display
    rm -f "$state/display"
}
trap cleanup EXIT

"$build/localservice/holvik-localservice" --data "$data" --state-dir "$state" >"$log" 2>&1 9>&- &
service_pid=$!
echo "$service_pid" >"$state/service.pid"
for _ in $(seq 1 100); do
    grep -q '^listening$' "$log" 2>/dev/null && break
    if ! kill -0 "$service_pid" 2>/dev/null; then
        cat "$log" >&2
        echo "the local service did not start" >&2
        exit 1
    fi
    sleep 0.1
done
if ! grep -q '^listening$' "$log"; then
    cat "$log" >&2
    echo "the local service did not start listening" >&2
    exit 1
fi
echo "local service running (requests logged to $log)"

if [ -z "${DISPLAY:-}" ]; then
    echo "no display: starting Xvfb with a tray host"
    holvik_start_display
fi

# Qt and D-Bus keep their sockets in the user's runtime folder; a shell without a desktop session
# has none: give the program one of its own.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="$state/run"
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
fi

# A second program (tools/run.sh --second) joins this display.
echo "$DISPLAY" >"$state/display"
export HOLVIK_EDITION_SETTINGS="$state/holvik-edition.ini"
status=0
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
    with_session_bus "$build/Holvik" "$@" 9>&- || status=$?
else
    "$build/Holvik" "$@" 9>&- || status=$?
fi
echo "Holvik ended with status $status"
exit $status
