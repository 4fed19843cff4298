# shellcheck shell=bash
# shellcheck disable=SC2154 # build, src, flags and tmp are the caller's
# Sourced by the example tests. build_example EXAMPLE PACKAGE MODULE PC_FLAGS COMPONENT...
# installs only the given components into $tmp/prefix and builds examples/EXAMPLE out of
# tree against that prefix alone: with the CMake package PACKAGE into
# $tmp/build/EXAMPLE, and with the pkg-config module MODULE (compiled with PC_FLAGS
# besides $flags) into $tmp/EXAMPLE-pc. Needs build, src, flags, tmp and fail; sets
# prefix, ma and pc_build.
build_example() {
    local example=$1 package=$2 module=$3 pc_flags=$4
    shift 4
    prefix=$tmp/prefix
    local component
    for component in "$@"; do
        cmake --install "$build" --prefix "$prefix" --component "$component" >/dev/null
    done
    [ ! -e "$prefix/bin" ] || fail "the libraries' components install programs"
    ma=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

    cmake -S "$src/examples/$example" -B "$tmp/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
        -DCMAKE_CXX_FLAGS="$flags" >"$tmp/configure.log" 2>&1 ||
        { cat "$tmp/configure.log" >&2; fail "the example does not configure"; }
    grep -qx "${package}_DIR:PATH=$prefix/lib/$ma/cmake/$package" "$tmp/build/CMakeCache.txt" ||
        fail "find_package found $(grep "${package}_DIR" "$tmp/build/CMakeCache.txt"), not the prefix"
    cmake --build "$tmp/build" >"$tmp/build.log" 2>&1 ||
        { cat "$tmp/build.log" >&2; fail "the example does not build"; }

    # pkg-config gives what a Makefile needs; Qt wants position-independent code.
    export PKG_CONFIG_PATH=$prefix/lib/$ma/pkgconfig
    pc_build=$(pkg-config --cflags --libs "$module") || fail "pkg-config does not know $module"
    # shellcheck disable=SC2086
    g++ $pc_flags -fPIC $flags -o "$tmp/$example-pc" "$src/examples/$example/main.cpp" $pc_build \
        -Wl,-rpath,"$prefix/lib/$ma" 2>"$tmp/pc.log" ||
        { cat "$tmp/pc.log" >&2; fail "the example does not build with pkg-config"; }
}
