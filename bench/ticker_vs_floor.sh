#!/usr/bin/env bash
# The ticker's CPU load against the toolkit's own floor, side by side in one X server:
# tickertape and bench_repaint_floor take turns at each window size and text length,
# for several rounds, and the lower figure of each is kept, so that a moment of load
# from elsewhere on the machine counts against neither. The X server's CPU is read
# over the same seconds.
# Usage: ticker_vs_floor.sh TICKERTAPE BENCH_REPAINT_FLOOR [ROUNDS] [SECONDS]
# The X server takes the first free display of BENCH_DISPLAYS (default 200 to 209).
set -euo pipefail
ticker=$1
floor=$2
rounds=${3:-3}
seconds=${4:-8}
sizes=(601x80 1200x160 1600x300)
lengths=(22 1000)
goal=1.05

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
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done

# The long text: the title over and over, one line, so it repeats as the title does.
title="QX-Glimmra-Laufschrift"
long=""
while [ ${#long} -lt 1000 ]; do long="$long$title"; done
printf '%s\n' "${long:0:1000}" >"$work/long.txt"

# Nanoseconds on the CPU of a process, all its threads (as a float: past 2^31 an
# integer format may clip).
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { printf "%.0f", s }'; }

# Prints "program% server%" for one program at one size.
measure() {
    local caption=$1 size=$2
    shift 2
    # Never another server that took the display over.
    kill -0 "$xvfb" 2>/dev/null || { echo "the X server on $display has gone" >&2; exit 1; }
    DISPLAY=$display QT_QPA_PLATFORM=xcb "$@" >/dev/null 2>&1 &
    app=$!
    local window=""
    for _ in $(seq 300); do
        window=$(DISPLAY=$display xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null | head -1) &&
            [ -n "$window" ] && break
        sleep 0.1
    done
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
    for size in "${sizes[@]}"; do
        for length in "${lengths[@]}"; do
            args=("$ticker")
            [ "$length" = 22 ] || args+=("$work/long.txt")
            # Turns alternate from round to round, so neither always runs first.
            if [ $((round % 2)) = 1 ]; then order=(floor ticker); else order=(ticker floor); fi
            for who in "${order[@]}"; do
                if [ "$who" = floor ]; then
                    line=$(measure "Repaint floor" "$size" "$floor")
                else
                    line=$(measure "QX-Glimmra-Laufschrift" "$size" "${args[@]}")
                fi
                [ -n "$line" ] || exit 1
                echo "$round $size $length $who $line" | tee -a "$results" >&2
            done
        done
    done
done

# The lower figure of each over the rounds, and the ratio.
awk -v goal="$goal" '
{ key = $2 " " $3 " " $4
  if (!(key in app) || $5 < app[key]) app[key] = $5
  if (!(key in srv) || $6 < srv[key]) srv[key] = $6
  if (!($2 " " $3 in seen)) { seen[$2 " " $3] = 1; order[++n] = $2 " " $3 } }
END {
  printf "| window, text | tickertape | floor | ratio | X server (ticker) | X server (floor) |\n"
  printf "|---|---|---|---|---|---|\n"
  bad = 0
  for (i = 1; i <= n; ++i) {
    split(order[i], p, " ")
    t = app[order[i] " ticker"]; f = app[order[i] " floor"]
    xt = srv[order[i] " ticker"]; xf = srv[order[i] " floor"]
    r = f > 0 ? t / f : 0
    if (r > goal || xt > xf) bad = 1
    printf "| %s, %s chars | %.2f %% | %.2f %% | %.2f | %.2f %% | %.2f %% |\n", p[1], p[2], t, f, r, xt, xf
  }
  printf "goal: ratio at most %.2f and the X server no busier for the ticker: %s\n", goal, bad ? "NOT met" : "met"
}' "$results"
