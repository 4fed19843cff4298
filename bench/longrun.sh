#!/usr/bin/env bash
# Runs programs for a long time under Xvfb with synthetic input (clicks at random
# places of the window below its menu bar, function keys, letters, Esc and Enter;
# fixed seed) and samples each one's resident memory every 10 s. Reports the growth
# from the first minute to the last. Not part of the tests.
# Usage: bench/longrun.sh [SECONDS] [PROGRAM...]   (default 600 s, all six at once)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
shift || true
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(dotclock clockfx glyphforge tickertape pegjump dotpaint)

scripts/setup-deps
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target "${programs[@]}" >/dev/null

caption_of() {
    case $1 in
        dotclock) echo 'QX-Glimmra-Uhr' ;;
        clockfx) echo 'QX-Glimmra-Uhr 2' ;;
        glyphforge) echo 'QX-Glimmra-ZeichenEditor' ;;
        tickertape) echo 'QX-Glimmra-Laufschrift' ;;
        pegjump) echo 'QX-Glimmra-Nimm' ;;
        dotpaint) echo 'QX-Glimmra-Draw' ;;
    esac
}

run_one() {
    local program=$1 display=$2 out=$3
    local work
    work=$(mktemp -d)
    Xvfb ":$display" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
    local xvfb=$!
    export DISPLAY=":$display"
    for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
    (cd "$work" && exec "$OLDPWD/build/release/bin/$program") >/dev/null 2>&1 &
    local pid=$!
    local caption window=""
    caption=$(caption_of "$program")
    for _ in $(seq 1 100); do
        window=$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | head -1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        echo "$program: no window" >"$out"
        kill "$pid" "$xvfb" 2>/dev/null || true
        return
    fi
    eval "$(xdotool getwindowgeometry --shell "$window")"
    local keys=(F2 F3 F4 F5 F6 F7 a b x space Shift_L Escape Return F1 Escape)
    RANDOM=4711
    local start=$SECONDS next_sample=$SECONDS samples=()
    while [ $((SECONDS - start)) -lt "$seconds" ]; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "$program: ended during the run" >"$out"
            kill "$xvfb" 2>/dev/null || true
            return
        fi
        if [ "$SECONDS" -ge "$next_sample" ]; then
            samples+=("$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")")
            next_sample=$((next_sample + 10))
        fi
        local r=$((RANDOM % 10))
        if [ $r -lt 7 ]; then
            # Below the menu bar, so no menu command (Beenden) is chosen by chance.
            local x=$((X + RANDOM % WIDTH)) y=$((Y + 30 + RANDOM % (HEIGHT > 31 ? HEIGHT - 30 : 1)))
            xdotool mousemove "$x" "$y" click $((1 + RANDOM % 3)) 2>/dev/null || true
        else
            xdotool windowfocus "$window" key "${keys[RANDOM % ${#keys[@]}]}" 2>/dev/null || true
        fi
        sleep 0.05
    done
    kill "$pid" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
    local n=${#samples[@]}
    local first=0 last=0 i
    for i in 0 1 2 3 4 5; do first=$((first + samples[i])); done
    for i in $(seq $((n - 6)) $((n - 1))); do last=$((last + samples[i])); done
    first=$((first / 6))
    last=$((last / 6))
    echo "$program: $n samples, first minute ${first} KiB, last minute ${last} KiB, growth $((last - first)) KiB" >"$out"
}

results=$(mktemp -d)
display=170
for p in "${programs[@]}"; do
    run_one "$p" "$display" "$results/$p" &
    display=$((display + 1))
done
wait
cat "$results"/*
rm -rf "$results"
