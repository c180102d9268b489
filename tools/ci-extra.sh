#!/usr/bin/env bash
# What CI adds to the test command (tools/test.sh runs this when CI=true): the library's tests
# under the sanitizers (unless the whole suite already ran from a sanitizer build), then every fuzz
# target for HOLVIK_CI_FUZZ_SECONDS (default 8) from its seeds (tools/fuzz.sh), built in that same
# clang folder. (The benchmarks' smoke runs are tests of the suite, label "bench-smoke".)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
checked=${HOLVIK_CHECKED_BUILD_DIR:-}
if [ -z "$checked" ]; then
    # The plain suite ran: the client library and its tests (tests/api) are built with clang,
    # AddressSanitizer and UndefinedBehaviorSanitizer and run; the fuzz targets come from the same folder.
    checked=${HOLVIK_SANITIZE_BUILD_DIR:-$root/build-asan}
    jobs=${HOLVIK_JOBS:-$(nproc)}
    "$root/tools/deps.sh" clang lld libclang-rt-14-dev
    source "$root/tools/sanitizers.sh"
    if [ ! -f "$checked/CMakeCache.txt" ]; then
        export CC=${CC:-clang} CXX=${CXX:-clang++}
    fi
    start=$(date +%s)
    cmake -S "$root" -B "$checked" -G Ninja -DHOLVIK_SANITIZE=ON >/dev/null
    cmake --build "$checked" -j "$jobs" --target api/all tests/api/all
    built=$(date +%s)
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    (cd "$checked/tests/api" &&
        XDG_RUNTIME_DIR="$runtime" ctest --output-on-failure --no-tests=error -j "${HOLVIK_TEST_JOBS:-$(( jobs < 4 ? 4 : jobs ))}" --timeout 600) || status=$?
    rm -rf "$runtime"
    echo "sanitizer build: $((built - start)) s, library tests under the sanitizers: $(($(date +%s) - built)) s"
fi
# HOLVIK_FUZZ_SKIP (names of targets) leaves targets out of this short run; none by default.
# A fixed short run of every target: 15 targets x 8 s, two at a time on two cores, take a minute
# (longer runs are tools/fuzz.sh's job).
fuzz_seconds=${HOLVIK_CI_FUZZ_SECONDS:-8}
if [ -d "$checked/fuzz" ]; then
    HOLVIK_FUZZ_BUILD_DIR="$checked" "$root/tools/fuzz.sh" "$fuzz_seconds" || status=$?
else
    "$root/tools/fuzz.sh" "$fuzz_seconds" || status=$?
fi
exit $status
