#!/usr/bin/env bash
# Every program's window names its own menu entry, started from an installed tree as a
# desktop starts it: under Wayland the app id the program sends (read from the client's
# protocol log, WAYLAND_DEBUG) is the entry's id, and under X11 the window class
# (xprop WM_CLASS) is the entry's StartupWMClass.
# Usage: test_window_ids.sh BUILD_DIR PROGRAM...
set -euo pipefail
build=$1
shift
programs=("$@")
tmp=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
apps=$prefix/share/applications
export ASAN_OPTIONS=detect_leaks=0
unset LD_LIBRARY_PATH

caption() {
    case $1 in
        dotclock) echo 'QX-Glimmra-Uhr' ;;
        clockfx) echo 'QX-Glimmra-Uhr 2' ;;
        glyphforge) echo 'QX-Glimmra-ZeichenEditor' ;;
        tickertape) echo 'QX-Glimmra-Laufschrift' ;;
        pegjump) echo 'QX-Glimmra-Nimm' ;;
        dotpaint) echo 'QX-Glimmra-Draw' ;;
    esac
}

# The entry a window claims must be there and start this very program.
check_entry() { # PROGRAM ENTRY-ID WHAT
    local entry=$apps/$2.desktop
    [ -f "$entry" ] || fail "$1 names the entry '$2' ($3), which is not installed"
    grep -qx "Exec=$1" "$entry" || fail "the entry '$2' that $1 names ($3) starts another program"
}

# Wayland: one headless compositor with a private runtime folder and socket.
runtime=$tmp/runtime
mkdir -m 0700 "$runtime"
socket=glimmra-ids-$$
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --use-pixman --socket="$socket" \
    --idle-time=0 >"$tmp/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do [ -S "$runtime/$socket" ] && break; sleep 0.1; done
[ -S "$runtime/$socket" ] || { cat "$tmp/weston.log" >&2; fail "weston did not start"; }

for p in "${programs[@]}"; do
    log=$tmp/$p.wayland.log
    (cd "$tmp" && env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" \
        QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$prefix/bin/$p" 2>"$log") &
    pid=$!
    pids+=($pid)
    id=""
    for _ in $(seq 1 300); do
        id=$(sed -n 's/.*xdg_toplevel@[0-9]*\.set_app_id("\([^"]*\)").*/\1/p' "$log" | head -n 1)
        [ -n "$id" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ -n "$id" ] || { tail -n 20 "$log" >&2; fail "$p set no Wayland app id"; }
    [ "$id" = "org.example.glimmra.$p" ] || fail "$p's Wayland app id is '$id'"
    check_entry "$p" "$id" "Wayland app id"
done

# X11: the window class of each program's main window.
cat >"$tmp/classes.sh" <<'SCRIPT'
#!/usr/bin/env bash
# Prints "PROGRAM INSTANCE CLASS" for each program's main window in this X server.
set -u
prefix=$1
shift
while [ $# -gt 0 ]; do
    p=$1 caption=$2
    shift 2
    (cd "$(dirname "$0")" && QT_QPA_PLATFORM=xcb "$prefix/bin/$p" 2>/dev/null) &
    pid=$!
    window=""
    for _ in $(seq 1 300); do
        window=$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    class=$( [ -n "$window" ] && xprop -id "$window" WM_CLASS)
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    # WM_CLASS(STRING) = "instance", "class"
    echo "$p $(echo "$class" | sed -n 's/.*= "\([^"]*\)", "\([^"]*\)".*/\1 \2/p')"
done
SCRIPT
chmod +x "$tmp/classes.sh"
args=()
for p in "${programs[@]}"; do args+=("$p" "$(caption "$p")"); done
xvfb-run -a -s '-screen 0 1280x1024x24 -nolisten tcp' "$tmp/classes.sh" "$prefix" "${args[@]}" \
    >"$tmp/classes.txt"
for p in "${programs[@]}"; do
    read -r _ instance class < <(grep "^$p " "$tmp/classes.txt") || true
    [ -n "${class:-}" ] || fail "$p showed no X11 window with a class"
    entry=$apps/org.example.glimmra.$p.desktop
    wmclass=$(sed -n 's/^StartupWMClass=//p' "$entry")
    [ -n "$wmclass" ] || fail "the entry of $p has no StartupWMClass"
    # Desktops match StartupWMClass against the class, some against the instance too.
    [ "$class" = "$wmclass" ] && [ "$instance" = "$wmclass" ] ||
        fail "$p's window class is '$instance' '$class', its entry's StartupWMClass '$wmclass'"
    unset instance class
done
echo "the windows of ${#programs[@]} programs name their entries under Wayland and X11"
