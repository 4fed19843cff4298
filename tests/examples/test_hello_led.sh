#!/usr/bin/env bash
# Installs only the widget's library and its development files into a temporary
# prefix, builds examples/hello-led out of tree against that prefix alone (with the
# CMake package, and once more with pkg-config), runs it offscreen and reads the LEDs
# off the pictures it saved: lit ones in its colour, the text one column further left
# a step later.
# Usage: test_hello_led.sh BUILD_DIR SOURCE_DIR [EXTRA_CXX_FLAGS]
set -euo pipefail
build=$1
src=$2
flags=${3:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$tmp/prefix
for component in libs dev; do
    cmake --install "$build" --prefix "$prefix" --component $component >/dev/null
done
[ ! -e "$prefix/bin" ] || fail "the library's components install programs"
ma=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

cmake -S "$src/examples/hello-led" -B "$tmp/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
    -DCMAKE_CXX_FLAGS="$flags" >"$tmp/configure.log" 2>&1 ||
    { cat "$tmp/configure.log" >&2; fail "the example does not configure"; }
grep -qx "Glimmra_DIR:PATH=$prefix/lib/$ma/cmake/Glimmra" "$tmp/build/CMakeCache.txt" ||
    fail "find_package found $(grep Glimmra_DIR "$tmp/build/CMakeCache.txt"), not the prefix"
cmake --build "$tmp/build" >"$tmp/build.log" 2>&1 ||
    { cat "$tmp/build.log" >&2; fail "the example does not build"; }
grep -q -- "-isystem $prefix/include" "$tmp/build.log" "$tmp/build/build.ninja" ||
    fail "the example is not compiled against the prefix's headers"

# pkg-config gives what a Makefile needs; Qt wants position-independent code. The
# standard is the program's: the headers build as C++17.
export PKG_CONFIG_PATH=$prefix/lib/$ma/pkgconfig
pc_build=$(pkg-config --cflags --libs glimmra) || fail "pkg-config does not know glimmra"
! grep -q -- '-std=' <<<"$pc_build" || fail "pkg-config forces a standard: $pc_build"
# shellcheck disable=SC2086
g++ -std=c++17 -fPIC $flags -o "$tmp/hello-led-pc" "$src/examples/hello-led/main.cpp" $pc_build \
    -Wl,-rpath,"$prefix/lib/$ma" 2>"$tmp/pc.log" ||
    { cat "$tmp/pc.log" >&2; fail "the example does not build with pkg-config"; }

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
for steps in 30 31; do
    "$tmp/build/hello-led" --grab "$tmp/step$steps.png" $steps || fail "hello-led failed"
    leds "$tmp/step$steps.png" >"$tmp/step$steps.txt" ||
        fail "step $steps: $(cat "$tmp/step$steps.txt")"
done
lit=$(tr -cd '#' <"$tmp/step30.txt" | wc -c)
[ "$lit" -ge 20 ] || fail "only $lit LEDs lit after 30 steps:"$'\n'"$(cat "$tmp/step30.txt")"
# Step 30 prints from column 31, so columns 31 to 59 hold the first five cells, and
# the columns left of the text are dark.
cut -c1-31 "$tmp/step30.txt" | grep -q '#' && fail "LEDs lit left of the text:"$'\n'"$(cat "$tmp/step30.txt")"
[ "$(cut -c2-60 "$tmp/step30.txt")" = "$(cut -c1-59 "$tmp/step31.txt")" ] ||
    fail "the text did not move one column left:"$'\n'"$(cat "$tmp/step30.txt")"$'\n'"$(cat "$tmp/step31.txt")"
echo "hello-led built against the prefix alone (CMake and pkg-config) and scrolled:"
cat "$tmp/step31.txt"
