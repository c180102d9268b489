#!/usr/bin/env bash
# The checked builds that CI adds to the test command (tools/test.sh runs this when CI=true), each
# in a build folder of its own: the client library and its tests (tests/api) built with
# AddressSanitizer and UndefinedBehaviorSanitizer and run, then every fuzz target for
# HOLVIK_CI_FUZZ_SECONDS (default 30) from its seeds (tools/fuzz.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HOLVIK_SANITIZE_BUILD_DIR:-$root/build-asan}
jobs=${HOLVIK_JOBS:-$(nproc)}
source "$root/tools/sanitizers.sh"

start=$(date +%s)
# Without precompiled headers, so that a file missing an include fails here.
cmake -S "$root" -B "$build" -G Ninja -DHOLVIK_SANITIZE=ON -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON >/dev/null
cmake --build "$build" -j "$jobs" --target api/all tests/api/all
built=$(date +%s)
runtime=$(mktemp -d)
chmod 700 "$runtime"
status=0
(cd "$build/tests/api" &&
    XDG_RUNTIME_DIR="$runtime" ctest --output-on-failure --no-tests=error -j "$jobs" --timeout 600) || status=$?
rm -rf "$runtime"
tested=$(date +%s)
echo "sanitizer build: $((built - start)) s, library tests under the sanitizers: $((tested - built)) s"

"$root/tools/fuzz.sh" "${HOLVIK_CI_FUZZ_SECONDS:-30}" || status=$?
exit $status
