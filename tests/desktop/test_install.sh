#!/usr/bin/env bash
# Installs the suite into a temporary prefix and checks what a desktop needs, then
# builds the Debian package, unpacks it and starts one program from it.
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

# The package: one .deb, dependencies read off the binaries.
(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >/dev/null)
deb=$(ls "$tmp"/pkg/*.deb)
[ "$(echo "$deb" | wc -l)" -eq 1 ] || fail "expected one package, got: $deb"
[ "$(dpkg-deb -f "$deb" Package)" = glimmra-suite ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = 1.0.0 ] || fail "package version"
dpkg-deb -f "$deb" Maintainer | grep -q '@example.org>' || fail "maintainer"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libqt6widgets6 libqt6gui6 libqt6core6; do
    echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for p in "${programs[@]}"; do
    echo "$files" | grep -qx "./usr/bin/$p" || fail "package lacks /usr/bin/$p"
    echo "$files" | grep -qx "./usr/share/applications/org.example.glimmra.$p.desktop" ||
        fail "package lacks the desktop entry of $p"
    echo "$files" | grep -qx "./usr/share/icons/hicolor/256x256/apps/org.example.glimmra.$p.png" ||
        fail "package lacks the icon of $p"
done
root=$tmp/root
dpkg-deb -x "$deb" "$root"

# One unpacked program starts and shows its window.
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
QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 "$root/usr/bin/$first" &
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
xvfb-run -a -s '-screen 0 1280x1024x24 -nolisten tcp' "$tmp/start.sh" ||
    fail "the unpacked $first showed no window '$caption'"
echo "installed, validated and packaged ${#programs[@]} programs; $first started from the package"
