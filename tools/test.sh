#!/usr/bin/env bash
# Builds everything and runs every test: installs missing packages, configures, builds, starts
# Xvfb with a tray host for the desktop tests and runs CTest. Fails when a test fails or none ran.
#
# With HOLVIK_SANITIZE=1 the one build is the checked one: clang with
# AddressSanitizer and UndefinedBehaviorSanitizer (cmake/Sanitizers.cmake), in build-asan/; every
# test runs from it, a memory fault, a leak or undefined behaviour fails its test, and the tests'
# time budgets stretch by the build's factor (tests/support/TimeFactor.h). CI then runs what else
# it checks (tools/ci-extra.sh: the library's tests under the sanitizers, the fuzz targets).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${HOLVIK_JOBS:-$(nproc)}
# Tests running at once (default: one a core, and four at least). Most tests wait on the service,
# timers and the display: 34 tests run two at a time kept two processors about two fifths busy, and
# a two-processor CI run spent 13 of its 41 minutes in the suite at two tests at a time.
test_jobs=${HOLVIK_TEST_JOBS:-$(( jobs < 4 ? 4 : jobs ))}
# The whole suite under the sanitizers is opt-in (HOLVIK_SANITIZE=1): every test, the desktop and
# end-to-end ones included, runs clean there, but the checked build and run cost several times the
# plain ones; CI runs the plain suite and then the library's tests under the sanitizers.
HOLVIK_SANITIZE=${HOLVIK_SANITIZE:-0}
# Precompiled headers and the time macros stay cacheable, and the cache is shared between checkouts.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
# Debug info names the build folder; without this a checkout in another folder would miss the cache.
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# CI on a machine whose compiler cache is empty (a fresh runner) only fills a cache nobody reads: a
# miss costs about a fifth more processor time than the compile (ccache preprocesses the file and
# reads the 90-160 MB precompiled headers to hash them), so that build goes without it. A CI that
# keeps its cache between runs sets HOLVIK_CCACHE_FILL=1 to fill it.
if [ "${CI:-}" = "true" ] && [ "${HOLVIK_CCACHE_FILL:-0}" != 1 ] && command -v ccache >/dev/null &&
    [ "$(ccache --print-stats 2>/dev/null | awk '$1 == "files_in_cache" { print $2 }')" = 0 ]; then
    echo "compiler cache empty: building without it (HOLVIK_CCACHE_FILL=1 fills it)"
    export CCACHE_DISABLE=1
fi

if [ "$HOLVIK_SANITIZE" = 1 ]; then
    build=${HOLVIK_BUILD_DIR:-$root/build-asan}
    "$root/tools/deps.sh" clang lld libclang-rt-14-dev
    source "$root/tools/sanitizers.sh"
    configure=(-DHOLVIK_SANITIZE=ON)
    # clang for every folder (the fuzz targets need it), unless the folder was made otherwise.
    if [ ! -f "$build/CMakeCache.txt" ]; then
        export CC=${CC:-clang} CXX=${CXX:-clang++}
    fi
else
    build=${HOLVIK_BUILD_DIR:-$root/build}
    "$root/tools/deps.sh"
    configure=()
    # CI builds once and keeps nothing: -O1 without debug information compiles the same code in
    # about a fifth less time than the optimised build with line tables that people run.
    if [ "${CI:-}" = "true" ] && [ ! -f "$build/CMakeCache.txt" ]; then
        configure=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG"
                   "-DCMAKE_C_FLAGS_RELEASE=-O1 -DNDEBUG")
    fi
fi
start=$(date +%s)
cmake -S "$root" -B "$build" -G Ninja "${configure[@]}" >/dev/null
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
# HOLVIK_CTEST_JUNIT=<file>: CTest also writes each test's result and output there (tools/suite-runs.py).
report=()
[ -n "${HOLVIK_CTEST_JUNIT:-}" ] && report=(--output-junit "$HOLVIK_CTEST_JUNIT")
# HOLVIK_CTEST_EXTRA: more CTest options, for the proof runs of tools/suite-runs.py only (--each K:
# "--repeat until-fail:K --schedule-random", every test K times in a random order, ended at its
# first failure). Unset, as everywhere else, each test runs once and nothing is retried.
extra=()
[ -n "${HOLVIK_CTEST_EXTRA:-}" ] && read -r -a extra <<<"$HOLVIK_CTEST_EXTRA"
dbus-run-session -- ctest --output-on-failure --no-tests=error -j "$test_jobs" --timeout 900 "${report[@]}" \
    "${extra[@]}" || status=$?
end=$(date +%s)
rm -rf "$runtime"
echo "build: $((built - start)) s, tests: $((end - built)) s"
# CI also runs the fuzz targets of the same build (and what else tools/ci-extra.sh lists).
if [ "${CI:-}" = "true" ]; then
    if [ "$HOLVIK_SANITIZE" = 1 ]; then
        HOLVIK_CHECKED_BUILD_DIR="$build" "$root/tools/ci-extra.sh" || status=$?
    else
        "$root/tools/ci-extra.sh" || status=$?
    fi
fi
exit $status
