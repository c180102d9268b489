#!/bin/sh
# Runs a test that needs a real display and a tray host; tools/test.sh provides both.
# Without a display the test is reported as skipped (CTest's SKIP_RETURN_CODE 77).
if [ -z "$DISPLAY" ]; then
    echo "no DISPLAY: skipped (run it through tools/test.sh)"
    exit 77
fi
exec "$@"
