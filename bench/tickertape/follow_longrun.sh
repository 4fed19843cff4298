#!/usr/bin/env bash
# Long run of a following ticker: the Release tickertape runs `--follow FILE` in an Xvfb
# of its own while a line is appended to FILE about every 100 ms. Every 30 s it samples
# the ticker's resident memory (VmRSS) and its CPU over the last 30 s (utime + stime of
# all its threads, from /proc/PID/stat). At the end it prints the samples, the first and
# last figures and the slope of each (least squares over the second half of the run,
# once the list has filled to its 1001 lines), and says whether both stay flat: memory
# growing by less than FOLLOW_RSS_SLOPE KiB a minute and the CPU of the last sample
# within FOLLOW_CPU_SLACK points of the first. Exits 1 when they do not. Not a test.
#
# Usage: bench/tickertape/follow_longrun.sh [SECONDS] [TICKERTAPE]
#   SECONDS     how long lines are appended (default 600)
#   TICKERTAPE  the program to run; without it build/release is configured and built
# Environment:
#   FOLLOW_DISPLAY=N       the display number of its Xvfb (default: the first free from 150)
#   FOLLOW_PIN=C           runs the Xvfb, the ticker and the writer on CPU C
#   FOLLOW_INTERVAL=S      seconds between two appended lines (default 0.1)
#   FOLLOW_RSS_SLOPE=K     the most KiB a minute memory may grow (default 64)
#   FOLLOW_CPU_SLACK=P     how many percent points the CPU may rise (default 2)
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${1:-600}
program=${2:-}
interval=${FOLLOW_INTERVAL:-0.1}
rss_slope_limit=${FOLLOW_RSS_SLOPE:-64}
cpu_slack=${FOLLOW_CPU_SLACK:-2}
sample_every=30
pin=()
[ -z "${FOLLOW_PIN:-}" ] || pin=(taskset -c "$FOLLOW_PIN")

if [ -z "$program" ]; then
    scripts/setup-deps
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build/release --target tickertape >/dev/null
    program=build/release/bin/tickertape
fi
program=$(realpath "$program")

source bench/support/x_display.sh
display=${FOLLOW_DISPLAY:-}
[ -n "$display" ] || display=$(free_display 150 400)
if [ -e "/tmp/.X11-unix/X$display" ]; then
    echo "follow_longrun: display :$display is taken" >&2
    exit 1
fi

work=$(mktemp -d)
xvfb="" app="" writer=""
cleanup() {
    [ -n "$writer" ] && kill "$writer" 2>/dev/null
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

"${pin[@]}" Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
wait_for_display "$display" || true
export DISPLAY=":$display"

log=$work/lines.log
printf 'Zeile 0: der Anfang\n' >"$log"
(cd "$work" && QT_QPA_PLATFORM=xcb exec "${pin[@]}" "$program" --follow "$log") \
    >"$work/program.log" 2>&1 &
app=$!

# The writer: one line at a time, each opened, appended and closed as a logger does.
(
    i=1
    while :; do
        printf 'Zeile %d: %s Eine Meldung aus dem Protokoll\n' "$i" "$(date +%T.%N)" >>"$log"
        i=$((i + 1))
        sleep "$interval"
    done
) &
writer=$!
[ -z "${FOLLOW_PIN:-}" ] || taskset -cp "$FOLLOW_PIN" "$writer" >/dev/null

ticks=$(getconf CLK_TCK)
# utime + stime of the whole process (all threads), in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
rss_kib() { awk '/^VmRSS/ { print $2 }' "/proc/$app/status"; }

sleep 2
kill -0 "$app" 2>/dev/null || { echo "follow_longrun: the ticker ended at once" >&2; cat "$work/program.log" >&2; exit 1; }
start=$SECONDS
last_cpu=$(cpu_ticks)
samples=()
echo "follow_longrun: $program --follow, a line every ${interval} s for ${seconds} s"
printf '%8s %10s %8s %8s\n' "t/s" "RSS/KiB" "CPU/%" "lines"
while [ $((SECONDS - start)) -lt "$seconds" ]; do
    sleep "$sample_every"
    kill -0 "$app" 2>/dev/null || { echo "follow_longrun: the ticker ended during the run" >&2; exit 1; }
    now_cpu=$(cpu_ticks)
    cpu=$(awk -v a="$last_cpu" -v b="$now_cpu" -v t="$ticks" -v s="$sample_every" \
        'BEGIN { printf "%.2f", 100 * (b - a) / t / s }')
    last_cpu=$now_cpu
    t=$((SECONDS - start))
    rss=$(rss_kib)
    lines=$(wc -l <"$log")
    samples+=("$t $rss $cpu")
    printf '%8d %10d %8s %8d\n' "$t" "$rss" "$cpu" "$lines"
done

printf '%s\n' "${samples[@]}" | awk -v limit="$rss_slope_limit" -v slack="$cpu_slack" '
    { t[NR] = $1; r[NR] = $2; c[NR] = $3 }
    function slope(v, from, to,   i, n, st, sv, stt, stv) {
        n = 0; st = sv = stt = stv = 0
        for (i = from; i <= to; ++i) { n++; st += t[i]; sv += v[i]; stt += t[i] * t[i]; stv += t[i] * v[i] }
        if (n < 2 || n * stt == st * st) return 0
        return (n * stv - st * sv) / (n * stt - st * st)
    }
    END {
        if (NR < 2) { print "follow_longrun: too few samples"; exit 1 }
        half = int(NR / 2) + 1
        rs = slope(r, half, NR) * 60
        cs = slope(c, half, NR) * 60
        printf "RSS: first %d KiB, last %d KiB, slope over the second half %.1f KiB/min\n", r[1], r[NR], rs
        printf "CPU: first %.2f %%, last %.2f %%, slope over the second half %.3f points/min\n", c[1], c[NR], cs
        flat = rs < limit && c[NR] <= c[1] + slack
        print flat ? "follow_longrun: memory and CPU stay flat" : "follow_longrun: NOT flat"
        exit flat ? 0 : 1
    }'
