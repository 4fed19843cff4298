#!/usr/bin/env bash
# Installs only the widget's library and the QML module into a temporary prefix, builds
# examples/qml-ticker out of tree with CMake, checks its QML with qmllint against the
# installed module's types, and runs it in the X server of the caller: its LEDs light
# in the chosen colour and the text moves.
# Usage: test_qml_ticker.sh BUILD_DIR SOURCE_DIR [EXTRA_CXX_FLAGS]   (with DISPLAY set)
set -euo pipefail
build=$1
src=$2
flags=${3:-}
tmp=$(mktemp -d)
app=""
cleanup() {
    [ -z "$app" ] || kill "$app" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$tmp/prefix
for component in libs qml; do
    cmake --install "$build" --prefix "$prefix" --component "$component" >/dev/null
done
ma=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
qml=$prefix/lib/$ma/qt6/qml
[ -f "$qml/Glimmra/qmldir" ] || fail "the QML module is not installed in lib/$ma/qt6/qml"

cmake -S "$src/examples/qml-ticker" -B "$tmp/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_CXX_FLAGS="$flags" >"$tmp/configure.log" 2>&1 ||
    { cat "$tmp/configure.log" >&2; fail "the example does not configure"; }
cmake --build "$tmp/build" >"$tmp/build.log" 2>&1 ||
    { cat "$tmp/build.log" >&2; fail "the example does not build"; }

# qmllint knows the module's types from its qmldir and plugins.qmltypes, and finds nothing.
lint=$(/usr/lib/qt6/bin/qmllint -I "$qml" "$src/examples/qml-ticker/Main.qml" 2>&1) ||
    fail "qmllint fails on the example: $lint"
[ -z "$lint" ] || fail "qmllint reports: $lint"

export QML_IMPORT_PATH=$qml LD_LIBRARY_PATH=$prefix/lib/$ma ASAN_OPTIONS=detect_leaks=0
export QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software
"$tmp/build/qml-ticker" >"$tmp/run.log" 2>&1 &
app=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^QML-Laufschrift$' 2>/dev/null | head -1) &&
        [ -n "$window" ] && break
    kill -0 "$app" 2>/dev/null || { cat "$tmp/run.log" >&2; fail "the example ended at once"; }
    sleep 0.1
done
[ -n "$window" ] || fail "no window 'QML-Laufschrift'"
# Lit LEDs are amber (#ffb000) in the middle; the text moves a column each 10 ms.
amber() {
    import -window "$window" "$tmp/$1.png"
    convert "$tmp/$1.png" -fill white -opaque '#ffb000' -fill black +opaque white -format '%[fx:int(mean*w*h+0.5)]' info:
}
lit=0
for _ in $(seq 30); do
    lit=$(amber first)
    [ "$lit" -gt 500 ] && break
    sleep 0.2
done
[ "$lit" -gt 500 ] || fail "only $lit amber pixels: the text does not show"
sleep 0.3
amber second >/dev/null
changed=$(compare -metric AE "$tmp/first.png" "$tmp/second.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 100 ] 2>/dev/null || fail "the text does not move ($changed pixels changed)"
kill -0 "$app" 2>/dev/null || fail "the example ended"
echo "qml-ticker built against the prefix, qmllint clean, $lit amber pixels, $changed changed in 0.3 s"
