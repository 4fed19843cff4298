source "$(dirname "${BASH_SOURCE[0]}")/x_display.sh"

# Sourced by the benchmarks that run two programs in turns in one X server and compare
# their CPU load. Gives them the server, its clean-up and one measurement.
#
# side_by_side_start: starts Xvfb on the first free display of BENCH_DISPLAYS (default
# 200 to 209) and sets display, xvfb and work (a temporary folder removed at exit).
# side_by_side_measure CAPTION SIZE COMMAND...: starts COMMAND in that server with the
# variables of the array side_by_side_env, sizes its window CAPTION to SIZE (WxH),
# waits past start-up and prints "program% server%" over the next $seconds seconds.

side_by_side_start() {
    display=""
    local n
    for n in ${BENCH_DISPLAYS:-$(seq 200 209)}; do
        if free_display "$n" "$n" >/dev/null 2>&1; then
            display=":$n"
            break
        fi
    done
    [ -n "$display" ] || { echo "no free display" >&2; exit 1; }

    work=$(mktemp -d)
    Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    app=""
    trap side_by_side_cleanup EXIT
    wait_for_display "${display#:}" || true
}

side_by_side_cleanup() {
    [ -z "$app" ] || kill "$app" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}

# Nanoseconds on the CPU of a process, all its threads (as a float: past 2^31 an
# integer format may clip).
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { printf "%.0f", s }'; }

side_by_side_measure() {
    local caption=$1 size=$2
    shift 2
    # Never another server that took the display over.
    kill -0 "$xvfb" 2>/dev/null || { echo "the X server on $display has gone" >&2; exit 1; }
    env DISPLAY="$display" QT_QPA_PLATFORM=xcb "${side_by_side_env[@]}" "$@" >/dev/null 2>&1 &
    app=$!
    local window=""
    for _ in $(seq 300); do
        window=$(DISPLAY=$display xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null | head -1) &&
            [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "no window '$caption'" >&2; exit 1; }
    DISPLAY=$display xdotool windowsize "$window" "${size%x*}" "${size#*x}"
    sleep 1.5 # past start-up and the new size
    local a0 x0 t0 a1 x1 t1
    a0=$(cpu_ns "$app")
    x0=$(cpu_ns "$xvfb")
    t0=$(date +%s.%N)
    sleep "$seconds"
    a1=$(cpu_ns "$app")
    x1=$(cpu_ns "$xvfb")
    t1=$(date +%s.%N)
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=""
    awk -v a0="$a0" -v a1="$a1" -v x0="$x0" -v x1="$x1" -v t0="$t0" -v t1="$t1" \
        'BEGIN { w = (t1 - t0) * 1e9; printf "%.3f %.3f\n", 100 * (a1 - a0) / w, 100 * (x1 - x0) / w }'
}
