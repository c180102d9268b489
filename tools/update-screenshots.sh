#!/usr/bin/env bash
# Refreshes the README's picture of the main window (docs/main-window.png) from the end-to-end test
# of the news feed: builds that test, runs it under Xvfb with a tray host (its own display, whatever
# display this shell has), and copies the main window it saved, build/e2e-shots/main-window.png, to
# docs/. Commit the new picture when it changed.
#   HOLVIK_BUILD_DIR  build folder (default build/)
#   HOLVIK_JOBS       compile jobs (default: one a core)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HOLVIK_BUILD_DIR:-$root/build}
jobs=${HOLVIK_JOBS:-$(nproc)}
test=tst_e2e_feed
shot="$build/e2e-shots/main-window.png"
target="$root/docs/main-window.png"

"$root/tools/deps.sh"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$jobs" --target "$test"

source "$root/tools/display.sh"
runtime=$(mktemp -d)
chmod 700 "$runtime"
cleanup() {
    holvik_stop_display
    rm -rf "$runtime"
}
trap cleanup EXIT
unset DISPLAY
holvik_start_display
export HOLVIK_REQUIRE_DISPLAY=1 XDG_RUNTIME_DIR="$runtime"

rm -f "$shot"
(cd "$build" && dbus-run-session -- ctest -R "^$test\$" --output-on-failure --no-tests=error)
if [ ! -s "$shot" ]; then
    echo "$test saved no $shot" >&2
    exit 1
fi
mkdir -p "$root/docs"
cp "$shot" "$target"
echo "updated ${target#"$root"/} from $test ($(stat -c %s "$target") bytes)"
