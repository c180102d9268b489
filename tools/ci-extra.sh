#!/usr/bin/env bash
# What CI adds to the test command (tools/test.sh runs this when CI=true, after the whole suite
# ran from the sanitizer build): every fuzz target for HOLVIK_CI_FUZZ_SECONDS (default 30) from its
# seeds (tools/fuzz.sh), taken from that same build when it made them (clang), so that nothing is
# compiled twice. (The benchmarks' smoke runs are tests of the suite, label "bench-smoke": they run
# from the checked build with the rest.)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
checked=${HOLVIK_CHECKED_BUILD_DIR:-}
if [ -n "$checked" ] && [ -d "$checked/fuzz" ]; then
    HOLVIK_FUZZ_BUILD_DIR="$checked" "$root/tools/fuzz.sh" "${HOLVIK_CI_FUZZ_SECONDS:-30}" || status=$?
else
    "$root/tools/fuzz.sh" "${HOLVIK_CI_FUZZ_SECONDS:-30}" || status=$?
fi
exit $status
