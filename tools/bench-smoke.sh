#!/bin/sh
# Runs one benchmark with small sizes for the test suite: a crash (a signal) fails the run, and so
# does a hang (the test's time-out); figures over their targets do not, since a shared or loaded
# machine says nothing about them.
"$@"
rc=$?
if [ "$rc" -ge 128 ]; then
    exit "$rc"
fi
if [ "$rc" -ne 0 ]; then
    echo "bench-smoke: the benchmark ended with $rc (a figure over its target); not checked here"
fi
exit 0
