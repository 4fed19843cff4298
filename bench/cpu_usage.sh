#!/usr/bin/env bash
# Runs a program for 10 s in its own Xvfb and prints its CPU seconds over wall seconds.
# Usage: cpu_usage.sh PROGRAM "WINDOW CAPTION" [SECONDS] [WIDTHxHEIGHT]
# With a size, the window is made that large (its client area) before measuring.
set -euo pipefail
program=$1
caption=$2
seconds=${3:-10}
size=${4:-}

source "$(dirname "$0")/support/x_display.sh"
display=:$(free_display 400 700)

Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
wait_for_display "${display#:}" || true

DISPLAY=$display QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
app=$!
window=""
for _ in $(seq 300); do
    window=$(DISPLAY=$display xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
done
if [ -n "$size" ]; then
    DISPLAY=$display xdotool windowsize "$window" "${size%x*}" "${size#*x}"
fi
sleep 1 # past start-up: measure the running program

# Nanoseconds on the CPU, summed over all threads of the program.
cpu_ns() { cat /proc/"$app"/task/*/schedstat | awk '{ s += $1 } END { printf "%d", s }'; }
cpu0=$(cpu_ns)
t0=$(date +%s.%N)
sleep "$seconds"
cpu1=$(cpu_ns)
t1=$(date +%s.%N)

awk -v c0="$cpu0" -v c1="$cpu1" -v t0="$t0" -v t1="$t1" -v name="$(basename "$program")" \
    -v size="${size:-its start size}" \
    'BEGIN { cpu = (c1 - c0) / 1e9; wall = t1 - t0;
             printf "%s at %s: %.3f CPU s over %.2f wall s = %.3f %% of one core\n", name, size, cpu, wall, 100 * cpu / wall }'
