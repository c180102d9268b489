#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang, AddressSanitizer and UndefinedBehaviorSanitizer) in
# their own build folder and runs each for a given time, starting from its committed seeds.
#   tools/fuzz.sh [seconds per target, default 60] [target ...]   (targets: fuzz/CMakeLists.txt)
# New inputs go to <build>/corpus/<target>; an input that breaks an invariant, crashes, leaks or
# times out is kept as <build>/findings/<target>/crash-* (or leak-*, timeout-*) and fails the run;
# replay one with <build>/fuzz/fuzz_<target> <file>. Targets run HOLVIK_FUZZ_JOBS at a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HOLVIK_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-60}
shift || true
jobs=${HOLVIK_FUZZ_JOBS:-${HOLVIK_JOBS:-$(nproc)}}

"$root/tools/deps.sh" clang lld libclang-rt-14-dev
start=$(date +%s)
# A sanitizer build made with clang (tools/test.sh under CI) holds the targets already: it is
# used as it is. Any other folder is made a fuzz build.
if ! grep -qs '^HOLVIK_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" || [ ! -d "$build/fuzz" ]; then
    export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DHOLVIK_FUZZ=ON >/dev/null
fi
cmake --build "$build" -j "${HOLVIK_JOBS:-$(nproc)}" --target fuzz
built=$(date +%s)

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for exe in "$build"/fuzz/fuzz_*; do
        [ -x "$exe" ] && [ -f "$exe" ] || continue
        name=${exe##*/fuzz_}
        # HOLVIK_FUZZ_SKIP: targets left out of a run without names (CI's short run).
        case " ${HOLVIK_FUZZ_SKIP:-} " in *" $name "*) echo "fuzz_$name: left out (HOLVIK_FUZZ_SKIP)"; continue ;; esac
        targets+=("$name")
    done
fi

source "$root/tools/sanitizers.sh"
mkdir -p "$build/logs"

run_one() {
    local name=$1
    mkdir -p "$build/corpus/$name" "$build/findings/$name"
    # New inputs go to the first folder; the committed seeds are only read.
    if "$build/fuzz/fuzz_$name" "$build/corpus/$name" "$root/fuzz/corpus/$name" \
        -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=4096 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$name/" >"$build/logs/$name.log" 2>&1; then
        echo "fuzz_$name: ok, $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$name.log" | grep -o '[0-9]*$') inputs in ${seconds} s"
    else
        echo "fuzz_$name: FAILED (log $build/logs/$name.log)"
        grep -E -m3 -A3 'INVARIANT BROKEN|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error' \
            "$build/logs/$name.log" || tail -20 "$build/logs/$name.log"
        ls "$build/findings/$name"
        return 1
    fi
}
export -f run_one
export build root seconds

status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}' || status=$?
end=$(date +%s)
echo "fuzz build: $((built - start)) s, fuzzing: $((end - built)) s (${#targets[@]} targets, $seconds s each, $jobs at a time)"
exit $status
