#!/usr/bin/env bash
# Installs the suite into a temporary prefix and checks what a desktop needs and that
# the programs find the widget's library there, then builds the Debian packages,
# checks what each holds, unpacks them, loads the Designer plugin and starts one
# program from the prefix and one from the packages.
# Usage: test_install.sh BUILD_DIR PROGRAM...
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
shift
programs=("$@")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

# The project is MIT-licensed, as LICENSE and Debian's copyright file say.
head -n 1 "$src/LICENSE" | grep -qx 'MIT License' || fail "LICENSE is not the MIT licence"
grep -qx 'License: Expat' "$src/desktop/debian/copyright" || fail "the copyright file is not Expat"

value() { sed -n "s/^$2=//p" "$1"; }
comments=()
for p in "${programs[@]}"; do
    id=org.example.glimmra.$p
    [ -x "$prefix/bin/$p" ] || fail "$p is not installed in bin"
    entry=$prefix/share/applications/$id.desktop
    [ -f "$entry" ] || fail "no desktop entry for $p"
    desktop-file-validate "$entry" || fail "desktop entry of $p is not valid"
    grep -qx "Exec=$p" "$entry" || fail "desktop entry of $p does not start it"
    grep -qx "Icon=$id" "$entry" || fail "desktop entry of $p names another icon"
    grep -qx "Terminal=false" "$entry" || fail "desktop entry of $p opens a terminal"
    grep -qx "StartupWMClass=$p" "$entry" || fail "desktop entry of $p matches no X11 window class"
    # A readable name in German and in English, not the command.
    for key in 'Name' 'Name\[en\]' 'Comment' 'Comment\[en\]' 'Keywords' 'Keywords\[en\]'; do
        [ -n "$(value "$entry" "$key")" ] || fail "desktop entry of $p has no $key"
    done
    name=$(value "$entry" Name)
    [ "$name" != "$p" ] && [ "$(value "$entry" 'Name\[en\]')" != "$p" ] ||
        fail "desktop entry of $p is named after its command"
    echo "$name" | grep -q '^[[:upper:]]' || fail "the name '$name' of $p is no German name"
    # The comment says what this program does, not the component it was built on.
    comment=$(value "$entry" Comment)
    ! echo "$comment" | grep -qi 'QXGlimmra\|\.ocx\|Element' || fail "the comment of $p: $comment"
    comments+=("$comment")
    [ "$(value "$entry" Keywords | tr ';' '\n' | grep -c .)" -ge 3 ] ||
        fail "desktop entry of $p has fewer than three keywords"

    meta=$prefix/share/metainfo/$id.metainfo.xml
    grep -qx '  <project_license>MIT</project_license>' "$meta" || fail "project licence of $p"
    grep -qx '  <metadata_license>MIT</metadata_license>' "$meta" || fail "metadata licence of $p"
    grep -qx "  <name>$name</name>" "$meta" || fail "the metadata of $p name it otherwise"
    # Valid with every pedantic hint heeded: not even an informational finding.
    report=$(appstreamcli validate --pedantic --no-net "$meta" 2>&1) ||
        { echo "$report" >&2; fail "metainfo of $p is not valid"; }
    ! echo "$report" | grep -E '^[EWIP]: ' >&2 || fail "appstreamcli finds fault with the metainfo of $p"

    for size in 16 22 24 32 48 64 128 256; do
        icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
        [ -f "$icon" ] || fail "no $size px icon for $p"
        got=$(identify -format '%m %wx%h' "$icon")
        [ "$got" = "PNG ${size}x${size}" ] || fail "$icon is $got, not a ${size}x${size} PNG"
    done
    # The scalable icon is a drawing of the same picture: rendered by another library at
    # 256 pixels, it matches the 256 px icon.
    svg=$prefix/share/icons/hicolor/scalable/apps/$id.svg
    [ -f "$svg" ] || fail "no scalable icon for $p"
    grep -q '<svg' "$svg" && ! grep -q '<image' "$svg" || fail "$svg is no vector drawing"
    rsvg-convert -w 256 -h 256 "$svg" -o "$tmp/$p-svg.png" || fail "$svg does not render"
    # (compare ends with 1 when the pictures differ at all.)
    rmse=$({ compare -metric RMSE "$tmp/$p-svg.png" \
        "$prefix/share/icons/hicolor/256x256/apps/$id.png" null: 2>&1 || true; } |
        sed -n 's/.*(\(.*\))/\1/p')
    awk -v e="$rmse" 'BEGIN { exit !(e != "" && e < 0.05) }' ||
        fail "the scalable icon of $p differs from its 256 px icon (RMSE $rmse)"
done

# The character-set tool: a console application with its manual page and its completion,
# found through the same relative run path.
tool_id=org.example.glimmra.glimmra_charset
[ -x "$prefix/bin/glimmra-charset" ] || fail "glimmra-charset is not installed in bin"
[ -x "$prefix/bin/glimmra-led" ] || fail "glimmra-led is not installed in bin"
for tool in glimmra-charset glimmra-led; do
    [ -f "$prefix/share/man/man1/$tool.1.gz" ] || fail "no manual page for $tool"
done
cmp -s "$src/glimmra-charset/glimmra-charset.bash-completion" \
    "$prefix/share/bash-completion/completions/glimmra-charset" ||
    fail "the completion of glimmra-charset is not in share/bash-completion/completions"
meta=$prefix/share/metainfo/$tool_id.metainfo.xml
grep -q '<component type="console-application">' "$meta" ||
    fail "glimmra-charset has no console-application metadata"
grep -qx '    <binary>glimmra-charset</binary>' "$meta" || fail "the metadata do not name glimmra-charset"
report=$(appstreamcli validate --pedantic --no-net "$meta" 2>&1) ||
    { echo "$report" >&2; fail "metainfo of glimmra-charset is not valid"; }
! echo "$report" | grep -E '^[EWIP]: ' >&2 || fail "appstreamcli finds fault with the metainfo of glimmra-charset"
[ ! -e "$prefix/share/applications/$tool_id.desktop" ] || fail "glimmra-charset has a menu entry"

dups=$(printf '%s\n' "${comments[@]}" | sort | uniq -d)
[ -z "$dups" ] || fail "programs share the comment '$dups'"

# No placeholder address anywhere in what is installed, the programs included.
placeholders=$(grep -rlI 'example\.org' "$prefix" || true)
[ -z "$placeholders" ] || fail "placeholder addresses in: $placeholders"
placeholders=$(grep -rl 'example\.org' "$prefix/bin" || true)
[ -z "$placeholders" ] || fail "placeholder addresses in: $placeholders"

# A plain install keeps the licence and the README, and nothing of Debian's.
doc=$prefix/share/doc
cmp -s "$src/LICENSE" "$doc/glimmra/LICENSE" || fail "LICENSE is not installed in share/doc/glimmra"
cmp -s "$src/README.md" "$doc/glimmra/README.md" || fail "README.md is not installed in share/doc/glimmra"
[ "$(ls "$doc" | tr '\n' ' ')" = "glimmra libglimmra-doc " ] ||
    fail "share/doc holds $(ls "$doc" | tr '\n' ' ')"
[ -f "$doc/libglimmra-doc/html/index.html" ] || fail "the API reference is not installed"
# Nothing installed as text names the tree it was built from.
for tree in "$src" "$(cd "$build" && pwd)"; do
    named=$(grep -rlIF -- "$tree" "$prefix" || true)
    [ -z "$named" ] || fail "installed files name $tree: $named"
done
! find "$prefix" -name 'changelog.Debian*' -o -name copyright | grep . ||
    fail "Debian's files in a plain install"
grep -qx 'Categories=Utility;Clock;' "$prefix/share/applications/org.example.glimmra.dotclock.desktop" 2>/dev/null ||
    [ ! -f "$prefix/bin/dotclock" ] || fail "dotclock is not filed under Utility;Clock"

# The library beside the programs: found through a run path relative to the program,
# with the Designer plugin where Qt looks for it.
ma=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
[ -e "$prefix/lib/$ma/libglimmra.so.1" ] || fail "libglimmra.so.1 is not installed in lib/$ma"
[ -f "$prefix/lib/$ma/qt6/plugins/designer/libglimmra_designer.so" ] ||
    fail "the Designer plugin is not installed in lib/$ma/qt6/plugins/designer"
# The QML module where Qt's QML import path has Debian's: its plugin, qmldir and types.
for f in libglimmraplugin.so qmldir plugins.qmltypes; do
    [ -f "$prefix/lib/$ma/qt6/qml/Glimmra/$f" ] || fail "lib/$ma/qt6/qml/Glimmra/$f is not installed"
done
grep -qx 'module Glimmra' "$prefix/lib/$ma/qt6/qml/Glimmra/qmldir" || fail "the qmldir names no module Glimmra"
grep -q '"Glimmra/LedMatrix 1.0"' "$prefix/lib/$ma/qt6/qml/Glimmra/plugins.qmltypes" ||
    fail "the QML types do not describe LedMatrix"
for p in "${programs[@]}" glimmra-charset; do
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
          qml6-module-glimmra libglimmra-doc glimmra-suite glimmra-tools)
# The documentation is the same on every architecture.
arch_of() { if [ "$1" = libglimmra-doc ]; then echo all; else echo "$arch"; fi; }
built=$(cd "$tmp/pkg" && ls -- *.deb | sort)
expected=$(for name in "${packages[@]}"; do echo "${name}_${version}_$(arch_of "$name").deb"; done | sort)
[ "$built" = "$expected" ] || fail "expected the packages $(echo $expected), got $(echo $built)"
deb() { echo "$tmp/pkg/${1}_${version}_$(arch_of "$1").deb"; }
contents() { dpkg-deb -c "$(deb "$1")" | awk '{print $6}'; }
# grep reads the whole list: quitting at the first match would break the pipe.
has() { contents "$1" | grep -x "./usr/$2" >/dev/null || fail "package $1 lacks /usr/$2"; }
lacks() { ! contents "$1" | grep "^./usr/$2" >/dev/null || fail "package $1 holds /usr/$2"; }
for name in "${packages[@]}"; do
    f=$(deb "$name")
    [ "$(dpkg-deb -f "$f" Package)" = "$name" ] || fail "package name of $f"
    [ "$(dpkg-deb -f "$f" Version)" = "$version" ] || fail "version of $name"
    dpkg-deb -f "$f" Maintainer | grep -q '@example.org>' || fail "maintainer of $name"
    has "$name" "share/doc/$name/copyright"
    has "$name" "share/doc/$name/changelog.Debian.gz"
    lacks "$name" "share/doc/glimmra/"
    ! dpkg-deb -f "$f" | grep -i 'example\.org' | grep -v '^Maintainer:' ||
        fail "package $name carries a placeholder address"
done

lib=libglimmra1
has $lib "lib/$ma/libglimmra.so.1.0.0"
has $lib "lib/$ma/libglimmra.so.1"
lacks $lib "lib/$ma/libglimmra.so\$"
lacks $lib include
control=$tmp/control
dpkg-deb -e "$(deb $lib)" "$control"
grep -qx "libglimmra 1 libglimmra1 (>= $version)" "$control/shlibs" || fail "$lib has no shlibs entry"
# The symbols file, which gives a program the version of the newest symbol it uses.
grep -qx 'libglimmra.so.1 libglimmra1 #MINVER#' "$control/symbols" || fail "$lib has no symbols file"
grep -q '^ _ZNK10usrGlimmra4LeftEv@Base 1.0.0$' "$control/symbols" ||
    fail "the symbols file of $lib lacks usrGlimmra::Left()"
grep -qx "activate-noawait ldconfig" "$control/triggers" || fail "$lib activates no ldconfig trigger"
[ ! -e "$control/postinst" ] && [ ! -e "$control/postrm" ] || fail "$lib has maintainer scripts"

dev=libglimmra-dev
for header in usrGlimmra.h usrGlimmra_accessible.h charset.h color.h codepage.h file_access.h \
    file_save.h twips.h input.h glimmra_export.h glimmra_version.h; do
    has $dev "include/Glimmra/$header"
done
# The widget's headers only: nothing of the suite's own layer.
lacks $dev include/platform
! contents $dev | grep -q 'glimmra.pc' || pc=$(dpkg-deb --fsys-tarfile "$(deb $dev)" |
    tar -xO "./usr/lib/$ma/pkgconfig/glimmra.pc")
! grep -q -- '-std=' <<<"$pc" || fail "glimmra.pc forces a C++ standard on its users"

# The API reference as HTML, in a package of its own.
doc=libglimmra-doc
has $doc "share/doc/$doc/html/index.html"
has $doc "share/doc/$doc/html/classusrGlimmra.html"
has $doc "share/qt6/doc/glimmra.qch"
has $doc "share/doc-base/$doc"
lacks $doc "share/doc/$doc/html/index.qhp"
[ "$(dpkg-deb -f "$(deb $doc)" Architecture)" = all ] || fail "$doc is not for all architectures"
has $dev "lib/$ma/libglimmra.so"
for f in GlimmraConfig.cmake GlimmraConfigVersion.cmake GlimmraTargets.cmake; do
    has $dev "lib/$ma/cmake/Glimmra/$f"
done
has $dev "lib/$ma/pkgconfig/glimmra.pc"
lacks $dev "lib/$ma/libglimmra.so.1"
dpkg-deb -f "$(deb $dev)" Depends | grep -q "libglimmra1 (= $version)" || fail "$dev does not depend on $lib"
dpkg-deb -f "$(deb $dev)" Suggests | grep -q "^$doc," || fail "$dev does not suggest $doc"
# The QML module to link in, with its CMake package.
has $dev "lib/$ma/libglimmra-quick.a"
has $dev "include/Glimmra/glimmra_quick.h"
for f in GlimmraQuickConfig.cmake GlimmraQuickConfigVersion.cmake GlimmraQuickTargets.cmake; do
    has $dev "lib/$ma/cmake/GlimmraQuick/$f"
done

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
grep -qx 'libglimmra-stream.so.1 libglimmra-stream1 #MINVER#' "$control/symbols" ||
    fail "$stream has no symbols file"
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
dpkg-deb -f "$(deb $designer)" Enhances | grep -q "designer-qt6" ||
    fail "$designer names no relation to Qt Designer"
# The QML module, named as Debian names QML modules, with the widget's library and
# Qt Quick as its dependencies.
qml=qml6-module-glimmra
for f in libglimmraplugin.so qmldir plugins.qmltypes; do
    has $qml "lib/$ma/qt6/qml/Glimmra/$f"
done
depends=$(dpkg-deb -f "$(deb $qml)" Depends)
echo "$depends" | grep -q "libglimmra1 (>= $version)" || fail "$qml does not depend on $lib: $depends"
echo "$depends" | grep -q "qml6-module-qtquick" || fail "$qml does not depend on Qt Quick: $depends"
echo "$depends" | grep -q "libqt6quick6" || fail "Depends of $qml lacks libqt6quick6: $depends"
# The libraries, their development files and the QML module install side by side for
# several architectures.
for name in $lib $dev $stream $streamdev $qml; do
    [ "$(dpkg-deb -f "$(deb $name)" Multi-Arch)" = same ] || fail "$name is not Multi-Arch: same"
done

suite=glimmra-suite
depends=$(dpkg-deb -f "$(deb $suite)" Depends)
echo "$depends" | grep -q "libglimmra1 (>= $version)" || fail "$suite does not depend on $lib: $depends"
echo "$depends" | grep -q "libglimmra-stream1 (>= $version)" ||
    fail "$suite does not depend on $stream: $depends"
for dep in libc6 libqt6widgets6 libqt6gui6 libqt6core6; do
    echo "$depends" | grep -q "$dep" || fail "Depends of $suite lacks $dep: $depends"
done
# Qt's dialogs in German, and Wayland sessions.
recommends=$(dpkg-deb -f "$(deb $suite)" Recommends)
for rec in qt6-translations-l10n qt6-wayland; do
    echo "$recommends" | tr ',' '\n' | grep -qx " *$rec" || fail "$suite does not recommend $rec: $recommends"
done
for p in "${programs[@]}"; do
    has $suite "bin/$p"
    has $suite "share/applications/org.example.glimmra.$p.desktop"
    for size in 16x16 22x22 24x24 256x256; do
        has $suite "share/icons/hicolor/$size/apps/org.example.glimmra.$p.png"
    done
    has $suite "share/icons/hicolor/scalable/apps/org.example.glimmra.$p.svg"
done
lacks $suite lib
# The console tools are a package of their own.
for tool in glimmra-charset glimmra-led; do
    lacks $suite "bin/$tool"
    lacks $suite "share/man/man1/$tool.1.gz"
done
lacks $suite share/bash-completion
lacks $suite "share/metainfo/$tool_id.metainfo.xml"

tools=glimmra-tools
for tool in glimmra-charset glimmra-led; do
    has $tools "bin/$tool"
    has $tools "share/man/man1/$tool.1.gz"
done
has $tools share/bash-completion/completions/glimmra-charset
has $tools "share/metainfo/$tool_id.metainfo.xml"
lacks $tools share/applications
lacks $tools share/icons
lacks $tools lib
[ "$(dpkg-deb -f "$(deb $tools)" Section)" = utils ] || fail "$tools is not filed under utils"
depends=$(dpkg-deb -f "$(deb $tools)" Depends)
for dep in "libglimmra1 (>= $version)" "libglimmra-stream1 (>= $version)" libqt6core6 libfreetype6; do
    echo "$depends" | grep -qF "$dep" || fail "Depends of $tools lacks $dep: $depends"
done
! echo "$depends" | grep -q glimmra-suite || fail "$tools needs the desktop programs: $depends"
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
