#!/usr/bin/env bash
# Builds everything and runs every test: installs missing packages, configures, builds, starts
# Xvfb with a tray host for the desktop tests and runs CTest. Fails when a test fails or none ran.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HOLVIK_BUILD_DIR:-$root/build}
jobs=${HOLVIK_JOBS:-$(nproc)}

"$root/tools/deps.sh"
start=$(date +%s)
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$jobs"
built=$(date +%s)

source "$root/tools/display.sh"
trap holvik_stop_display EXIT
holvik_start_display
# The display is there: a desktop test that does not find it fails instead of being skipped.
export HOLVIK_REQUIRE_DISPLAY=1

runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
cd "$build"
status=0
dbus-run-session -- ctest --output-on-failure --no-tests=error -j "$jobs" --timeout 600 || status=$?
end=$(date +%s)
rm -rf "$runtime"
echo "build: $((built - start)) s, tests: $((end - built)) s"
# CI also runs the checked builds: the library tests under the sanitizers, and the fuzz targets.
if [ "${CI:-}" = "true" ]; then
    "$root/tools/ci-extra.sh" || status=$?
fi
exit $status
