#!/bin/sh
# Runs a test that needs a real display and a tray host; tools/test.sh provides both.
# Without a display the test fails under CI (CI=true) and under the test command
# (HOLVIK_REQUIRE_DISPLAY=1): there a missing display is a broken run, never a skip. Run on its own,
# the test is reported as skipped (CTest's SKIP_RETURN_CODE 77).
if [ -z "$DISPLAY" ]; then
    if [ "${CI:-}" = "true" ] || [ "${HOLVIK_REQUIRE_DISPLAY:-}" = "1" ]; then
        echo "no DISPLAY: a desktop test needs the display that tools/test.sh starts" >&2
        exit 1
    fi
    echo "no DISPLAY: skipped (run it through tools/test.sh)"
    exit 77
fi
exec "$@"
