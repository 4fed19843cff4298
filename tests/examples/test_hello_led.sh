#!/usr/bin/env bash
# Installs only the widget's library and its development files into a temporary
# prefix, builds examples/hello-led out of tree against that prefix alone (with the
# CMake package, and once more with pkg-config), runs it offscreen and reads the LEDs
# off the pictures it saved: lit ones in its colour, the text gone round as far as the
# steps between them; its version and a deprecation warning come from the installed
# version header.
# Usage: test_hello_led.sh BUILD_DIR SOURCE_DIR [EXTRA_CXX_FLAGS]
set -euo pipefail
build=$1
src=$2
flags=${3:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The standard is the program's: the headers build as C++17.
# shellcheck source-path=SCRIPTDIR source=build_example.sh
. "$(dirname "$0")/build_example.sh"
build_example hello-led Glimmra glimmra -std=c++17 libs dev
grep -q -- "-isystem $prefix/include" "$tmp/build.log" "$tmp/build/build.ninja" ||
    fail "the example is not compiled against the prefix's headers"
! grep -q -- '-std=' <<<"$pc_build" || fail "pkg-config forces a standard: $pc_build"

export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
unset LD_LIBRARY_PATH
for program in "$tmp/build/hello-led" "$tmp/hello-led-pc"; do
    found=$(ldd "$program" | awk '$1 == "libglimmra.so.1" {print $3}')
    [ "$(realpath -m "$found")" = "$(realpath "$prefix/lib/$ma/libglimmra.so.1")" ] ||
        fail "$program finds libglimmra.so.1 at '$found', not in the prefix"
done
"$tmp/hello-led-pc" --grab "$tmp/pc.png" 1 || fail "the pkg-config build does not run"
[ -s "$tmp/pc.png" ] || fail "the pkg-config build saved no picture"

# The display is 600 x 80 pixels with 60 x 8 LEDs inside a one-pixel frame. Each
# LED's centre is its inside colour: amber lit, dark brown unlit.
leds() {
    convert "$1" -depth 8 txt:- | awk -v cols=60 -v rows=8 '
        NR == 1 { next }
        {
            split($1, p, "[,:]"); x = p[1]; y = p[2]
            gsub(/[()]/, "", $2); split($2, c, ",")
            pixel[x "," y] = c[1] " " c[2] " " c[3]
            if (x + 1 > w) w = x + 1
            if (y + 1 > h) h = y + 1
        }
        END {
            if (w != 600 || h != 80) { print "size " w "x" h; exit 1 }
            for (r = 0; r < rows; r++) {
                line = ""
                for (col = 0; col < cols; col++) {
                    cx = int(1 + (col + 0.5) * (w - 2) / cols)
                    cy = int(1 + (r + 0.5) * (h - 2) / rows)
                    v = pixel[cx "," cy]
                    if (v == "255 176 0") line = line "#"
                    else if (v == "48 32 0") line = line "."
                    else { print "LED " col "," r " is (" v ")"; exit 1 }
                }
                print line
            }
        }'
}
# Fatal warnings: a string-based connect or an invokeMethod() that finds no slot only
# warns, and must fail the run.
export QT_FATAL_WARNINGS=1 XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
for steps in 1 31; do
    "$tmp/build/hello-led" --grab "$tmp/step$steps.png" $steps || fail "hello-led failed"
    leds "$tmp/step$steps.png" >"$tmp/step$steps.txt" ||
        fail "step $steps: $(cat "$tmp/step$steps.txt")"
done
lit=$(tr -cd '#' <"$tmp/step1.txt" | wc -c)
[ "$lit" -ge 20 ] || fail "only $lit LEDs lit after one step:"$'\n'"$(cat "$tmp/step1.txt")"
# The text printed by name and rotated by a string-based connect: 30 steps later it
# stands 30 columns further left, what left the edge back at the right.
rotated=$(paste -d '' <(cut -c31-60 "$tmp/step1.txt") <(cut -c1-30 "$tmp/step1.txt"))
[ "$rotated" = "$(cat "$tmp/step31.txt")" ] ||
    fail "the text did not go round 30 columns:"$'\n'"$(cat "$tmp/step1.txt")"$'\n'"$(cat "$tmp/step31.txt")"

# The version it names is the installed header's.
header_version=$(sed -n 's/^#define GLIMMRA_VERSION_STRING "\(.*\)"$/\1/p' "$prefix/include/Glimmra/glimmra_version.h")
[ -n "$header_version" ] || fail "the installed glimmra_version.h has no version string"
[ "$("$tmp/build/hello-led" --version)" = "hello-led, built against libglimmra $header_version" ] ||
    fail "hello-led --version: $("$tmp/build/hello-led" --version)"
# A deprecated declaration warns with the version it was deprecated in.
cat >"$tmp/deprecated.cpp" <<'CPP'
#include <Glimmra/usrGlimmra.h>
GLIMMRA_DEPRECATED_VERSION(1, 2, "use SetLed()") void light();
int main() { light(); }
CPP
# shellcheck disable=SC2046
g++ -std=c++17 -fsyntax-only $(pkg-config --cflags glimmra) "$tmp/deprecated.cpp" 2>"$tmp/deprecated.log" ||
    fail "the deprecation test does not compile: $(cat "$tmp/deprecated.log")"
grep -q "since libglimmra 1.2: use SetLed()" "$tmp/deprecated.log" ||
    fail "no deprecation warning naming the version: $(cat "$tmp/deprecated.log")"
echo "hello-led $header_version built against the prefix alone (CMake and pkg-config) and rotated:"
cat "$tmp/step31.txt"
