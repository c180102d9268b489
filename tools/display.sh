# Sourced by the test and run commands: starts Xvfb with a tray host (trayer) when asked, and
# stops both on exit. Sets DISPLAY.
holvik_start_display() {
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    HOLVIK_XVFB_PID=$!
    read -r num <"$fifo"
    rm -f "$fifo"
    export DISPLAY=":$num"
    trayer --edge top --align right --widthtype pixel --width 200 --heighttype pixel --height 28 \
        >/dev/null 2>&1 &
    HOLVIK_TRAYER_PID=$!
    # Wait until the tray host owns the system-tray selection, so that tray tests find it.
    for _ in $(seq 1 50); do
        if xprop -root 2>/dev/null | grep -q . && xdpyinfo >/dev/null 2>&1; then
            break
        fi
        sleep 0.1
    done
    sleep 1
}

holvik_stop_display() {
    [ -n "${HOLVIK_TRAYER_PID:-}" ] && kill "$HOLVIK_TRAYER_PID" 2>/dev/null || true
    [ -n "${HOLVIK_XVFB_PID:-}" ] && kill "$HOLVIK_XVFB_PID" 2>/dev/null || true
}
