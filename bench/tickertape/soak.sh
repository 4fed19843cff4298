#!/usr/bin/env bash
# Soak run of the ticker under CPU stress: the Release tickertape runs in an Xvfb of its
# own while stress-ng keeps every core busy, and xdotool works its dialogs throughout,
# as a user would: a colour set in the colour dialog's HTML field (now and then
# cancelled), a new text in "Texteingabe", Stop/Start and Pause/Start, and "Datei
# öffnen..." cancelled. Some rounds go on to the next menu before the colour dialog
# has closed, and some send Texteingabe, Start and Datei öffnen one behind the other
# while the ticker is stopped (SIGSTOP), so that the clicks and keys queue up behind
# the key that closes a dialog and land in nested dialogs, as when a user types ahead
# of a machine that cannot keep up. Between the actions it checks that every dialog
# opens and closes, that the display keeps changing (two screenshots of the LED area
# a moment apart differ: the text moves), and that the ticker's CPU over each half
# minute (utime + stime from /proc/PID/stat) stays below a bound. Fails with a message
# saying which check failed, and when.
#
# Usage: bench/tickertape/soak.sh [SECONDS] [TICKERTAPE]
#   SECONDS     how long the ticker is worked (default 600)
#   TICKERTAPE  the program to run; without it build/release is configured and built
# Environment:
#   SOAK_DISPLAY=N    the display number of its Xvfb (default: the first free from 150)
#   SOAK_STRESS=N     stress-ng CPU workers (default: nproc; 0 runs without stress)
#   SOAK_CPU_LIMIT=P  the most percent of one core the ticker may use over any 30 s
#                     (default 30; the ticker itself needs a few percent)
#   SOAK_WAIT=S       how long a dialog may take to open or close, and the display to
#                     show a change, before the run fails (default 30)
#   SOAK_PIN=C        puts stress-ng, the Xvfb and the ticker all on CPU C: a load of
#                     SOAK_STRESS on one core, as on a machine loaded far beyond its
#                     cores (default: no pinning, stress-ng on every core)
#   SOAK_LOG=DIR      keeps the log and the screenshots of a failure there
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${1:-600}
program=${2:-}
stress=${SOAK_STRESS:-$(nproc)}
cpu_limit=${SOAK_CPU_LIMIT:-30}
patience=${SOAK_WAIT:-30}
caption='QX-Glimmra-Laufschrift'
pin=()
stress_pin=()
if [ -n "${SOAK_PIN:-}" ]; then
    pin=(taskset -c "$SOAK_PIN")
    stress_pin=(--taskset "$SOAK_PIN")
fi

scripts/setup-deps
if [ -z "$program" ]; then
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build/release --target tickertape >/dev/null
    program=build/release/bin/tickertape
fi
program=$(realpath "$program")

source bench/support/x_display.sh
display=${SOAK_DISPLAY:-}
[ -n "$display" ] || display=$(free_display 150 400)
if [ -e "/tmp/.X11-unix/X$display" ]; then
    echo "soak: display :$display is taken" >&2
    exit 1
fi

work=$(mktemp -d)
log_dir=${SOAK_LOG:-$work/log}
mkdir -p "$log_dir"
log=$log_dir/soak.log
xvfb="" stressor="" app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null && kill -CONT "$app" 2>/dev/null
    [ -n "$stressor" ] && kill "$stressor" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work/config" "$work/shots"
    [ -n "${SOAK_LOG:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

"${pin[@]}" Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
wait_for_display "$display" || true
export DISPLAY=":$display"

start=$SECONDS
# Messages go to the terminal also from inside $(...).
exec 3>&1
say() { echo "soak: t=$((SECONDS - start))s: $*" | tee -a "$log" >&3; }
fail() {
    say "FAIL: $*"
    import -window root "$log_dir/failure.png" 2>/dev/null || true
    [ -z "${SOAK_LOG:-}" ] || echo "soak: log and screenshots in $log_dir" >&3
    exit 1
}

if [ "$stress" -gt 0 ]; then
    # Ends on its own if this script is killed before it can stop it.
    stress-ng --cpu "$stress" "${stress_pin[@]}" --timeout "$((seconds + 300))s" --quiet &
    stressor=$!
fi

# Its own settings folder: the colour dialog keeps custom colours there.
mkdir -p "$work/config" "$work/shots"
(cd "$work" && XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb exec "${pin[@]}" "$program") \
    >"$work/program.log" 2>&1 &
app=$!

window_of() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true; }
# Waits until a window captioned $1 shows; prints its id.
wait_window() {
    local id="" until=$((SECONDS + patience))
    while [ $SECONDS -lt $until ]; do
        id=$(window_of "$1")
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$app" 2>/dev/null || fail "the ticker ended"
        sleep 0.1
    done
    fail "\"$1\" did not open within ${patience} s ($2)"
}
wait_gone() {
    local until=$((SECONDS + patience))
    while [ $SECONDS -lt $until ]; do
        [ -z "$(window_of "$1")" ] && return 0
        sleep 0.1
    done
    fail "\"$1\" did not close within ${patience} s ($2)"
}

main=$(wait_window "$caption" "start-up")
# Wide enough that no dialog, centred over it, covers the first item of its menu bar.
xdotool windowsize --sync "$main" 1200 "$(xdotool getwindowgeometry --shell "$main" | sed -n 's/^HEIGHT=//p')"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$main")"
win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
# The LED widget fills the window below the menu bar; its inner part, inside the frame.
led_h=$((win_h - 20))
crop="$((win_w - 8))x$((led_h - 8))+$((win_x + 4))+$((win_y + win_h - led_h + 4))"

# Opens "Laufschrift" with a click on the menu bar's first item; the rest by keys.
menu() {
    xdotool mousemove $((win_x + 20)) $((win_y + 8)) click 1
    xdotool key "$@"
}
command() { # Start, Pause or Stop
    case $1 in
        Start) menu Down Return ;;
        Pause) menu Down Down Return ;;
        Stop) menu Down Down Down Return ;;
    esac
}

# CPU of the ticker: clock ticks (utime + stime) sampled with the time they were taken.
hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
samples_t=() samples_c=()
worst=0
sample_cpu() {
    local now c
    now=$(date +%s.%N)
    c=$(cpu_ticks) || fail "the ticker ended"
    samples_t+=("$now")
    samples_c+=("$c")
    # The earliest sample at least 30 s back gives the share over the last half minute.
    local i n=${#samples_t[@]} share
    for ((i = n - 1; i >= 0; --i)); do
        if awk -v a="${samples_t[i]}" -v b="$now" 'BEGIN { exit !(b - a >= 30) }'; then
            share=$(awk -v c0="${samples_c[i]}" -v c1="$c" -v t0="${samples_t[i]}" -v t1="$now" \
                -v hz="$hz" 'BEGIN { printf "%.1f", 100 * (c1 - c0) / hz / (t1 - t0) }')
            awk -v s="$share" -v w="$worst" 'BEGIN { exit !(s > w) }' && worst=$share
            if awk -v s="$share" -v l="$cpu_limit" 'BEGIN { exit !(s > l) }'; then
                fail "the ticker used ${share} % of a core over the last 30 s (limit ${cpu_limit} %)"
            fi
            last_share=$share
            return 0
        fi
    done
    last_share="-"
}

shot=0
# The display changes: two screenshots of the LED area a moment apart differ.
check_moving() {
    local until=$((SECONDS + patience)) a b diff
    while [ $SECONDS -lt $until ]; do
        a="$work/shots/$((shot++ % 4)).png"
        b="$work/shots/$((shot++ % 4)).png"
        import -window root -crop "$crop" +repage "$a"
        sleep 0.5
        import -window root -crop "$crop" +repage "$b"
        diff=$(compare -metric AE "$a" "$b" null: 2>&1 || true)
        if [[ "$diff" =~ ^[0-9]+$ ]] && [ "$diff" -gt 0 ]; then
            moved=$diff
            return 0
        fi
        kill -0 "$app" 2>/dev/null || fail "the ticker ended"
    done
    cp "$a" "$log_dir/still-1.png"
    cp "$b" "$log_dir/still-2.png"
    fail "the display did not change for ${patience} s ($1)"
}

colour_items=("Hintergrund" "LED-High" "LED-High-Umrandung" "LED-Lo" "LED-Lo-Umrandung")
# Lit colours bright, unlit ones dark, so that the text always shows.
colours_of() {
    case $1 in
        0 | 3 | 4) echo "#000000 #200010 #001020 #101010" ;;
        *) echo "#00ff00 #ffff00 #ff8000 #00ffff #ff40ff" ;;
    esac
}

# The colour dialog on item $1, with $2 typed into its HTML field; $3 "ok" and "cancel"
# wait for it to close, "hurry" and "burst" go straight on.
colour() {
    local item=$1 value=$2 how=$3 downs=() k dialog
    for ((k = 0; k < item; ++k)); do downs+=(Down); done
    menu Right Right "${downs[@]}" Return
    dialog=$(wait_window "Farbauswahl" "Farbe, ${colour_items[item]}")
    xdotool windowfocus "$dialog" 2>/dev/null || true
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    # The HTML field sits at the dialog's lower right, left of its right edge.
    xdotool mousemove $((X + WIDTH - 110)) $((Y + HEIGHT - 55)) click --repeat 3 1
    xdotool type --delay 20 "$value"
    [ "$how" = burst ] && kill -STOP "$app"
    if [ "$how" = cancel ]; then
        xdotool key Escape
    else
        xdotool key Return
    fi
    if [ "$how" = ok ] || [ "$how" = cancel ]; then
        wait_gone "Farbauswahl" "Farbe, ${colour_items[item]}"
    fi
}

# "Texteingabe" with the text $1.
typed_text() {
    local dialog
    [ "${2:-}" = "already" ] || menu Down Down Down Down Return
    dialog=$(wait_window "tickertape" "Texteingabe")
    xdotool windowfocus "$dialog" 2>/dev/null || true
    xdotool type --delay 20 "$1"
    xdotool key Return
    wait_gone "tickertape" "Texteingabe"
}

open_cancelled() {
    local dialog
    menu Down Down Down Down Down Return
    dialog=$(wait_window "Öffnen" "Datei öffnen")
    xdotool windowfocus "$dialog" 2>/dev/null || true
    xdotool key Escape
    wait_gone "Öffnen" "Datei öffnen"
}

# Texteingabe, Start and Datei öffnen one behind the other with no wait at all, sent
# while the ticker is stopped (from the colour dialog's Return on), so that all of it
# waits in its queue, as on a machine too loaded to keep up with a user typing ahead.
# What lands where is then up to the ticker.
burst() {
    menu Down Down Down Down Return
    xdotool type --delay 20 "$1"
    xdotool key Return
    command Start
    menu Down Down Down Down Down Return
    kill -CONT "$app"
}
# Answers what the burst left open, until no dialog has shown for five seconds.
settle() {
    local quiet=0 until=$((SECONDS + 4 * patience)) id
    while [ $quiet -lt 50 ]; do
        [ $SECONDS -lt $until ] || fail "dialogs kept opening for $((4 * patience)) s after a burst"
        if id=$(window_of "tickertape") && [ -n "$id" ]; then
            xdotool windowfocus "$id" 2>/dev/null || true
            xdotool type --delay 20 "spät"
            xdotool key Return
            quiet=0
        elif id=$(window_of "Öffnen") && [ -n "$id" ]; then
            xdotool windowfocus "$id" 2>/dev/null || true
            xdotool key Escape
            quiet=0
        else
            quiet=$((quiet + 1))
        fi
        kill -0 "$app" 2>/dev/null || fail "the ticker ended"
        sleep 0.1
    done
}

say "tickertape $program on :$display, $seconds s, stress-ng --cpu $stress${SOAK_PIN:+ on CPU $SOAK_PIN with the ticker and its Xvfb}, CPU limit $cpu_limit %"
sample_cpu
round=0
while [ $((SECONDS - start)) -lt "$seconds" ]; do
    round=$((round + 1))
    item=$((round % 5))
    read -r -a choice <<<"$(colours_of "$item")"
    value=${choice[round % ${#choice[@]}]}
    ways=(hurry ok burst cancel)
    how=${ways[round % 4]}
    colour "$item" "$value" "$how"
    if [ "$how" = hurry ]; then
        # Straight on: the menu and its keys queue behind the dialog's Return.
        menu Down Down Down Down Return
        wait_gone "Farbauswahl" "Farbe, ${colour_items[item]}, hurried"
        typed_text "Soak $round, Farbe $value" already
    elif [ "$how" = burst ]; then
        burst "Burst $round"
        wait_gone "Farbauswahl" "Farbe, ${colour_items[item]}, burst"
        settle
        typed_text "Soak $round"
    else
        typed_text "Soak $round"
    fi
    check_moving "after Texteingabe"
    command Stop
    command Start
    check_moving "after Stop, Start"
    command Pause
    command Start
    open_cancelled
    check_moving "after Datei öffnen"
    sample_cpu
    say "round $round: ${colour_items[item]} $value ($how), Texteingabe, Stop/Start, Pause/Start, Datei öffnen cancelled; display moving ($moved px changed), CPU ${last_share} % over 30 s"
done

total=$(awk -v c="$(cpu_ticks)" -v c0="${samples_c[0]}" -v t0="${samples_t[0]}" -v t1="$(date +%s.%N)" \
    -v hz="$hz" 'BEGIN { printf "%.1f", 100 * (c - c0) / hz / (t1 - t0) }')
say "PASS: $round rounds in $((SECONDS - start)) s; the display kept moving; ticker CPU ${total} % of a core over the run, at most ${worst} % over 30 s (limit ${cpu_limit} %)"
