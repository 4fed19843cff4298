#!/usr/bin/env bash
# The QML ticker's CPU load against the widget ticker's, side by side in one X server:
# examples/qml-ticker (Qt Quick's software renderer) and tickertape, each moving its
# text a column every 10 ms on 120 x 7 LEDs in a window of 1200 x 160 pixels, take
# turns for several rounds; the lower figure of each is kept, so that a moment of load
# from elsewhere on the machine counts against neither. The X server's CPU is read over
# the same seconds.
# Usage: qml_ticker_vs_widget.sh TICKERTAPE QML_TICKER QML_IMPORT_DIR [ROUNDS] [SECONDS]
# The X server takes the first free display of BENCH_DISPLAYS (default 200 to 209).
set -euo pipefail
ticker=$1
qml_ticker=$2
qml_dir=$3
rounds=${4:-3}
seconds=${5:-8}
size=1200x160
goal=1.5

display=""
for n in ${BENCH_DISPLAYS:-$(seq 200 209)}; do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
        display=":$n"
        break
    fi
done
[ -n "$display" ] || { echo "no free display" >&2; exit 1; }

work=$(mktemp -d)
Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app=""
cleanup() {
    [ -z "$app" ] || kill "$app" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done

# Nanoseconds on the CPU of a process, all its threads.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { printf "%.0f", s }'; }

# Prints "program% server%" for one program.
measure() {
    local caption=$1
    shift
    kill -0 "$xvfb" 2>/dev/null || { echo "the X server on $display has gone" >&2; exit 1; }
    DISPLAY=$display QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software QML_IMPORT_PATH=$qml_dir \
        "$@" >/dev/null 2>&1 &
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

results=$work/results
: >"$results"
for round in $(seq "$rounds"); do
    # Turns alternate from round to round, so neither always runs first.
    if [ $((round % 2)) = 1 ]; then order=(widget qml); else order=(qml widget); fi
    for who in "${order[@]}"; do
        if [ "$who" = widget ]; then
            line=$(measure "QX-Glimmra-Laufschrift" "$ticker")
        else
            line=$(measure "QML-Laufschrift" "$qml_ticker")
        fi
        [ -n "$line" ] || exit 1
        echo "$round $who $line" | tee -a "$results" >&2
    done
done

awk -v goal="$goal" -v size="$size" '
{ if (!($2 in app) || $3 < app[$2]) app[$2] = $3
  if (!($2 in srv) || $4 < srv[$2]) srv[$2] = $4 }
END {
  r = app["widget"] > 0 ? app["qml"] / app["widget"] : 0
  printf "| window | QML ticker | widget ticker | ratio | X server (QML) | X server (widget) |\n"
  printf "|---|---|---|---|---|---|\n"
  printf "| %s | %.2f %% | %.2f %% | %.2f | %.2f %% | %.2f %% |\n", size, app["qml"], app["widget"], r, srv["qml"], srv["widget"]
  printf "goal: ratio at most %.2f: %s\n", goal, r <= goal ? "met" : "NOT met"
  exit r <= goal ? 0 : 2
}' "$results"
