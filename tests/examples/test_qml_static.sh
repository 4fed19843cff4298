#!/usr/bin/env bash
# Installs only the widget's library and the development files into a temporary prefix
# (no QML module there), builds a program out of tree that links the item statically
# through the CMake package GlimmraQuick, and runs it offscreen: `import Glimmra` finds
# LedMatrix without any plugin or import path.
# Usage: test_qml_static.sh BUILD_DIR [EXTRA_CXX_FLAGS]
set -euo pipefail
build=$1
flags=${2:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$tmp/prefix
for component in libs dev; do
    cmake --install "$build" --prefix "$prefix" --component "$component" >/dev/null
done
ma=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
[ -f "$prefix/lib/$ma/libglimmra-quick.a" ] || fail "libglimmra-quick.a is not installed in lib/$ma"
! find "$prefix" -name qmldir | grep . || fail "a QML module was installed with the development files"

mkdir "$tmp/src"
cat >"$tmp/src/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.21)
project(static_led LANGUAGES CXX)
find_package(GlimmraQuick 1.0 REQUIRED)
add_executable(static-led main.cpp)
target_link_libraries(static-led PRIVATE GlimmraQuick::Static)
CMAKE
cat >"$tmp/src/main.cpp" <<'CPP'
#include <Glimmra/glimmra_quick.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    glimmra::registerQmlTypes();
    glimmra::registerQmlTypes();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Glimmra\nLedMatrix { columns: 12; shape: LedMatrix.Circle;"
                      " Component.onCompleted: printText(0, 0, \"OK\") }", QUrl());
    QObject* matrix = component.create();
    if (!matrix) {
        for (const QQmlError& e : component.errors()) {
            std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
        }
        return 1;
    }
    std::printf("%d %d %s\n", matrix->property("columns").toInt(), matrix->property("shape").toInt(),
                qPrintable(matrix->property("textLines").toStringList().join(QLatin1Char(','))));
    delete matrix;
    return 0;
}
CPP
cmake -S "$tmp/src" -B "$tmp/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_CXX_FLAGS="$flags" >"$tmp/configure.log" 2>&1 ||
    { cat "$tmp/configure.log" >&2; fail "the program does not configure"; }
grep -qx "GlimmraQuick_DIR:PATH=$prefix/lib/$ma/cmake/GlimmraQuick" "$tmp/build/CMakeCache.txt" ||
    fail "find_package found $(grep GlimmraQuick_DIR "$tmp/build/CMakeCache.txt"), not the prefix"
cmake --build "$tmp/build" >"$tmp/build.log" 2>&1 ||
    { cat "$tmp/build.log" >&2; fail "the program does not build"; }

unset QML_IMPORT_PATH QML2_IMPORT_PATH
out=$(LD_LIBRARY_PATH=$prefix/lib/$ma QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
    "$tmp/build/static-led" 2>"$tmp/run.log") || { cat "$tmp/run.log" >&2; fail "the program failed"; }
[ "$out" = "12 3 OK" ] || fail "the statically linked LedMatrix answered '$out'"
echo "a program linked with GlimmraQuick::Static made its LedMatrix: $out"
