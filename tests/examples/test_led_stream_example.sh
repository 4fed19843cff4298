#!/usr/bin/env bash
# Installs only the two libraries and their development files into a temporary prefix,
# builds examples/led-stream out of tree against that prefix alone (with the CMake
# package, and once more with pkg-config), runs both while glimmra-led listens on the
# loopback, and reads the greeting off the frames that arrive.
# Usage: test_led_stream_example.sh BUILD_DIR SOURCE_DIR [EXTRA_CXX_FLAGS]
set -euo pipefail
build=$1
src=$2
flags=${3:-}
tmp=$(mktemp -d)
listener=
trap '[ -n "$listener" ] && kill "$listener" 2>/dev/null; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# shellcheck source-path=SCRIPTDIR source=build_example.sh
. "$(dirname "$0")/build_example.sh"
build_example led-stream GlimmraStream glimmra-stream "" libs dev stream streamdev

export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
unset LD_LIBRARY_PATH
for program in "$tmp/build/led-stream" "$tmp/led-stream-pc"; do
    found=$(ldd "$program" | awk '$1 == "libglimmra-stream.so.1" {print $3}')
    [ "$(realpath -m "$found")" = "$(realpath "$prefix/lib/$ma/libglimmra-stream.so.1")" ] ||
        fail "$program finds libglimmra-stream.so.1 at '$found', not in the prefix"
    port=$((20000 + RANDOM % 20000))
    "$build/bin/glimmra-led" listen "ddp:$port" --columns 60 >"$tmp/frames.txt" \
        2>"$tmp/listen.log" &
    listener=$!
    # A loaded machine may take a while to start it under the sanitizers.
    for _ in $(seq 1 200); do grep -q Empfange "$tmp/listen.log" && break; sleep 0.1; done
    grep -q Empfange "$tmp/listen.log" || fail "glimmra-led does not listen: $(cat "$tmp/listen.log")"
    "$program" 127.0.0.1 "$port" 60 2>"$tmp/run.log" || fail "$program failed: $(cat "$tmp/run.log")"
    sleep 0.3
    kill "$listener"
    wait "$listener" 2>/dev/null || true
    listener=
    ! grep -q '^led-stream:' "$tmp/run.log" || fail "$program complained: $(cat "$tmp/run.log")"
    # A frame a step (the rate, 40 a second, is the steps' own), each of 60 x 8 LEDs.
    frames=$(grep -c '^Bild [0-9]* · 480 LEDs' "$tmp/frames.txt")
    [ "$frames" -ge 40 ] || fail "only $frames frames of 480 LEDs arrived"
    grep -q '█' "$tmp/frames.txt" || fail "no lit LED arrived"
done
echo "led-stream built against the prefix alone (CMake and pkg-config) and streamed:"
sed -n '/^Bild 40 /,/^$/p' "$tmp/frames.txt"
