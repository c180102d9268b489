#!/bin/sh
# Runs one benchmark with small sizes for the test suite: a crash (a signal) fails the run, and so
# does a hang (the test's time-out); figures over their targets do not, since a shared or loaded
# machine says nothing about them.
# In a checked build a memory fault, a leak or undefined behaviour ends the benchmark with the
# sanitizers' exit code, which is set apart here from the benchmarks' own (0 to 2) and fails the run.
sanitizer_exit=66
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}exitcode=$sanitizer_exit"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}exitcode=$sanitizer_exit"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}exitcode=$sanitizer_exit"
"$@"
rc=$?
if [ "$rc" -ge 128 ] || [ "$rc" -eq "$sanitizer_exit" ]; then
    exit "$rc"
fi
if [ "$rc" -ne 0 ]; then
    echo "bench-smoke: the benchmark ended with $rc (a figure over its target); not checked here"
fi
exit 0
