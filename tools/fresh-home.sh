#!/bin/sh
# Starts a test in an empty home. Settings, caches and the log are then the run's own: a picture an
# earlier run cached under the same service port, or a setting it left, is never found instead of
# asked for. Only a test home under the build's testhome/ folder is emptied.
case "$HOME" in
    */testhome/*) rm -rf "$HOME" && mkdir -p "$HOME" || exit 1 ;;
esac
exec "$@"
