#!/usr/bin/env bash
# Installs the suite into a temporary prefix and checks what a desktop needs and that
# the programs find the widget's library there, then builds the Debian packages,
# checks what each holds, unpacks them, loads the Designer plugin and starts one
# program from the prefix and one from the packages.
# Usage: test_install.sh BUILD_DIR PROGRAM...
set -euo pipefail
build=$1
shift
programs=("$@")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

for p in "${programs[@]}"; do
    id=org.example.glimmra.$p
    [ -x "$prefix/bin/$p" ] || fail "$p is not installed in bin"
    entry=$prefix/share/applications/$id.desktop
    [ -f "$entry" ] || fail "no desktop entry for $p"
    desktop-file-validate "$entry" || fail "desktop entry of $p is not valid"
    grep -qx "Exec=$p" "$entry" || fail "desktop entry of $p does not start it"
    grep -qx "Icon=$id" "$entry" || fail "desktop entry of $p names another icon"
    grep -qx "Terminal=false" "$entry" || fail "desktop entry of $p opens a terminal"
    grep -q "^Comment=Ein Programm, das .*QXGlimmra.ocx-Element realisiert\.$" "$entry" ||
        fail "desktop entry of $p lacks the description"
    appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null ||
        fail "metainfo of $p is not valid"
    for size in 32 48 64 128 256; do
        icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
        [ -f "$icon" ] || fail "no $size px icon for $p"
        got=$(identify -format '%m %wx%h' "$icon")
        [ "$got" = "PNG ${size}x${size}" ] || fail "$icon is $got, not a ${size}x${size} PNG"
    done
done
grep -qx 'Categories=Utility;Clock;' "$prefix/share/applications/org.example.glimmra.dotclock.desktop" 2>/dev/null ||
    [ ! -f "$prefix/bin/dotclock" ] || fail "dotclock is not filed under Utility;Clock"

# The library beside the programs: found through a run path relative to the program,
# with the Designer plugin where Qt looks for it.
ma=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
[ -e "$prefix/lib/$ma/libglimmra.so.1" ] || fail "libglimmra.so.1 is not installed in lib/$ma"
[ -f "$prefix/lib/$ma/qt6/plugins/designer/libglimmra_designer.so" ] ||
    fail "the Designer plugin is not installed in lib/$ma/qt6/plugins/designer"
for p in "${programs[@]}"; do
    runpath=$(readelf -d "$prefix/bin/$p" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
    [ "$runpath" = "\$ORIGIN/../lib/$ma" ] || fail "$p has the run path '$runpath'"
    found=$(env -u LD_LIBRARY_PATH ldd "$prefix/bin/$p" | awk '$1 == "libglimmra.so.1" {print $3}')
    [ "$(realpath -m "$found")" = "$(realpath "$prefix/lib/$ma/libglimmra.so.1")" ] ||
        fail "$p finds libglimmra.so.1 at '$found', not in the prefix"
done

# The packages, split as Debian splits a library.
(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >/dev/null)
version=1.0.0-0glimmra1
arch=$(dpkg --print-architecture)
packages=(libglimmra1 libglimmra-dev glimmra-designer-plugin libglimmra-stream1 libglimmra-stream-dev
          glimmra-suite)
built=$(cd "$tmp/pkg" && ls -- *.deb | sort)
expected=$(for name in "${packages[@]}"; do echo "${name}_${version}_$arch.deb"; done | sort)
[ "$built" = "$expected" ] || fail "expected the packages $(echo $expected), got $(echo $built)"
deb() { echo "$tmp/pkg/${1}_${version}_$arch.deb"; }
contents() { dpkg-deb -c "$(deb "$1")" | awk '{print $6}'; }
has() { contents "$1" | grep -qx "./usr/$2" || fail "package $1 lacks /usr/$2"; }
lacks() { ! contents "$1" | grep -q "^./usr/$2" || fail "package $1 holds /usr/$2"; }
for name in "${packages[@]}"; do
    f=$(deb "$name")
    [ "$(dpkg-deb -f "$f" Package)" = "$name" ] || fail "package name of $f"
    [ "$(dpkg-deb -f "$f" Version)" = "$version" ] || fail "version of $name"
    dpkg-deb -f "$f" Maintainer | grep -q '@example.org>' || fail "maintainer of $name"
    has "$name" "share/doc/$name/copyright"
    has "$name" "share/doc/$name/changelog.Debian.gz"
done

lib=libglimmra1
has $lib "lib/$ma/libglimmra.so.1.0.0"
has $lib "lib/$ma/libglimmra.so.1"
lacks $lib "lib/$ma/libglimmra.so\$"
lacks $lib include
control=$tmp/control
dpkg-deb -e "$(deb $lib)" "$control"
grep -qx "libglimmra 1 libglimmra1 (>= $version)" "$control/shlibs" || fail "$lib has no shlibs entry"
grep -qx "activate-noawait ldconfig" "$control/triggers" || fail "$lib activates no ldconfig trigger"
[ ! -e "$control/postinst" ] && [ ! -e "$control/postrm" ] || fail "$lib has maintainer scripts"

dev=libglimmra-dev
for header in usrGlimmra.h charset.h color.h glimmra_export.h; do has $dev "include/Glimmra/$header"; done
has $dev "lib/$ma/libglimmra.so"
for f in GlimmraConfig.cmake GlimmraConfigVersion.cmake GlimmraTargets.cmake; do
    has $dev "lib/$ma/cmake/Glimmra/$f"
done
has $dev "lib/$ma/pkgconfig/glimmra.pc"
lacks $dev "lib/$ma/libglimmra.so.1"
dpkg-deb -f "$(deb $dev)" Depends | grep -q "libglimmra1 (= $version)" || fail "$dev does not depend on $lib"

# The stream's library, split the same way, with the widget's as its dependency.
stream=libglimmra-stream1
has $stream "lib/$ma/libglimmra-stream.so.1.0.0"
has $stream "lib/$ma/libglimmra-stream.so.1"
lacks $stream "lib/$ma/libglimmra-stream.so\$"
lacks $stream include
control=$tmp/control-stream
dpkg-deb -e "$(deb $stream)" "$control"
grep -qx "libglimmra-stream 1 libglimmra-stream1 (>= $version)" "$control/shlibs" ||
    fail "$stream has no shlibs entry"
grep -qx "activate-noawait ldconfig" "$control/triggers" || fail "$stream activates no ldconfig trigger"
[ ! -e "$control/postinst" ] && [ ! -e "$control/postrm" ] || fail "$stream has maintainer scripts"
depends=$(dpkg-deb -f "$(deb $stream)" Depends)
echo "$depends" | grep -q "libglimmra1 (>= $version)" || fail "$stream does not depend on $lib: $depends"
echo "$depends" | grep -q "libqt6network6" || fail "Depends of $stream lacks libqt6network6: $depends"
streamdev=libglimmra-stream-dev
for header in LedStream.h LedFrame.h LedPackets.h glimmra_stream_export.h; do
    has $streamdev "include/Glimmra/$header"
done
has $streamdev "lib/$ma/libglimmra-stream.so"
for f in GlimmraStreamConfig.cmake GlimmraStreamConfigVersion.cmake GlimmraStreamTargets.cmake; do
    has $streamdev "lib/$ma/cmake/GlimmraStream/$f"
done
has $streamdev "lib/$ma/pkgconfig/glimmra-stream.pc"
dpkg-deb -f "$(deb $streamdev)" Depends | grep -q "libglimmra-stream1 (= $version)" ||
    fail "$streamdev does not depend on $stream"
# The widget's own library stays free of the network.
! readelf -d "$prefix/lib/$ma/libglimmra.so.1" | grep -q Qt6Network ||
    fail "libglimmra.so.1 needs Qt Network"

designer=glimmra-designer-plugin
has $designer "lib/$ma/qt6/plugins/designer/libglimmra_designer.so"
dpkg-deb -f "$(deb $designer)" Depends | grep -q "libglimmra1 (= $version)" ||
    fail "$designer does not depend on $lib"

suite=glimmra-suite
depends=$(dpkg-deb -f "$(deb $suite)" Depends)
echo "$depends" | grep -q "libglimmra1 (>= $version)" || fail "$suite does not depend on $lib: $depends"
echo "$depends" | grep -q "libglimmra-stream1 (>= $version)" ||
    fail "$suite does not depend on $stream: $depends"
for dep in libc6 libqt6widgets6 libqt6gui6 libqt6core6; do
    echo "$depends" | grep -q "$dep" || fail "Depends of $suite lacks $dep: $depends"
done
for p in "${programs[@]}"; do
    has $suite "bin/$p"
    has $suite "share/applications/org.example.glimmra.$p.desktop"
    has $suite "share/icons/hicolor/256x256/apps/org.example.glimmra.$p.png"
done
has $suite "bin/glimmra-led"
has $suite "share/man/man1/glimmra-led.1.gz"
lacks $suite lib
root=$tmp/root
for name in "${packages[@]}"; do dpkg-deb -x "$(deb "$name")" "$root"; done
for f in "$root/usr/bin/"* "$root/usr/lib/$ma/libglimmra.so.1.0.0" \
         "$root/usr/lib/$ma/libglimmra-stream.so.1.0.0" \
         "$root/usr/lib/$ma/qt6/plugins/designer/libglimmra_designer.so"; do
    file -L "$f" | grep -q ', stripped' || fail "$f is not stripped"
done

# The unpacked plugin loads and builds widgets.
GLIMMRA_DESIGNER_PLUGIN=$root/usr/lib/$ma/qt6/plugins/designer/libglimmra_designer.so \
    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
    "$build/bin/test_designer_plugin" >"$tmp/plugin.log" 2>&1 ||
    { cat "$tmp/plugin.log" >&2; fail "the unpacked Designer plugin does not load"; }

# One program starts and shows its window, installed into the prefix and unpacked
# from the packages, without LD_LIBRARY_PATH.
first=${programs[0]}
case $first in
    dotclock) caption='QX-Glimmra-Uhr' ;;
    clockfx) caption='QX-Glimmra-Uhr 2' ;;
    glyphforge) caption='QX-Glimmra-ZeichenEditor' ;;
    tickertape) caption='QX-Glimmra-Laufschrift' ;;
    pegjump) caption='QX-Glimmra-Nimm' ;;
    dotpaint) caption='QX-Glimmra-Draw' ;;
esac
cat >"$tmp/start.sh" <<SCRIPT
#!/usr/bin/env bash
cd "$tmp"
unset LD_LIBRARY_PATH
QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 "\$1" &
pid=\$!
for i in \$(seq 1 150); do
    if xdotool search --onlyvisible --name '^$caption\$' >/dev/null 2>&1; then
        kill \$pid; wait \$pid 2>/dev/null; exit 0
    fi
    sleep 0.2
done
kill \$pid 2>/dev/null; exit 1
SCRIPT
chmod +x "$tmp/start.sh"
for program in "$prefix/bin/$first" "$root/usr/bin/$first"; do
    xvfb-run -a -s '-screen 0 1280x1024x24 -nolisten tcp' "$tmp/start.sh" "$program" ||
        fail "$program showed no window '$caption'"
done
echo "installed, validated and packaged ${#programs[@]} programs in ${#packages[@]} packages;" \
    "$first started from the prefix and from the packages"
