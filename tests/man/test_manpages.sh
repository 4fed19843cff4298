#!/usr/bin/env bash
# Renders each program's manual page as man does, with every warning on, and checks
# that it agrees with the program's own --help and --version and is installed.
# Usage: test_manpages.sh BUILD_DIR PROGRAM...
set -euo pipefail
build=$1
shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export LC_ALL=C.UTF-8 MANWIDTH=80
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export ASAN_OPTIONS=detect_leaks=0

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null

for p in "$@"; do
    section=1
    [ "$p" = pegjump ] && section=6
    page=$build/man/$p.$section.gz
    source=$build/man/src/$p.$section
    [ -f "$page" ] || fail "no manual page $page"

    # gzip -n: no file name and no time stamp in the header, so builds are reproducible.
    header=$(od -A n -t x1 -N 8 "$page" | tr -d ' \n')
    [ "${header:6:10}" = 0000000000 ] || fail "$page carries a name or a time stamp: $header"

    # On an ASCII terminal too, where every character needs a stand-in.
    LC_ALL=C man --warnings -l "$page" >/dev/null 2>"$tmp/err" || fail "man cannot show $page"
    [ ! -s "$tmp/err" ] || fail "man warns on $p in the C locale: $(cat "$tmp/err")"
    man --warnings -E UTF-8 -l "$page" >"$tmp/out" 2>"$tmp/err" || fail "man cannot show $page"
    [ ! -s "$tmp/err" ] || fail "man warns on $p: $(cat "$tmp/err")"
    groff -ww -z -man -k "$source" 2>"$tmp/err" || fail "groff fails on $p"
    [ ! -s "$tmp/err" ] || fail "groff warns on $p: $(cat "$tmp/err")"
    upper=$(echo "$p" | tr a-z A-Z)
    head -1 "$tmp/out" | grep -q "^$upper($section) " || fail "$p: wrong title line: $(head -1 "$tmp/out")"
    for heading in BEZEICHNUNG ÜBERSICHT BESCHREIBUNG OPTIONEN RÜCKGABEWERT 'SIEHE AUCH'; do
        grep -qx "$heading" "$tmp/out" || fail "$p: no section $heading"
    done
    while IFS= read -r line; do
        [ ${#line} -le 80 ] || fail "$p: a line wider than 80 columns: $line"
    done <"$tmp/out"

    # The whatis line that apropos and lintian read.
    whatis=$(lexgrog "$page" | sed -n 's/^[^:]*: "\(.*\)"$/\1/p')
    case $whatis in "$p - "?*) ;; *) fail "$p: no whatis entry, lexgrog says: $(lexgrog "$page")" ;; esac

    # What the program itself says: the same version and the same options.
    version=$("$build/bin/$p" --version) || fail "$p --version failed"
    tail -1 "$tmp/out" | grep -q "glimmra-suite ${version#"$p "} " ||
        fail "$p: the page's version differs from '$version': $(tail -1 "$tmp/out")"
    help=$("$build/bin/$p" --help) || fail "$p --help failed"
    for option in -h --help -v --version $(echo "$help" | grep -o -- '--led-[a-z]*\|--follow' | sort -u); do
        grep -q -- "$option\b" "$tmp/out" || fail "$p: the page lacks $option"
    done
    if echo "$help" | grep -q DATEI; then
        grep -q '\[DATEI\]' "$tmp/out" || fail "$p takes a DATEI, the page does not say so"
    elif grep -q 'DATEI' "$tmp/out"; then
        fail "$p takes no file, the page names one"
    fi

    cmp -s "$page" "$tmp/prefix/share/man/man$section/$p.$section.gz" ||
        fail "$p.$section.gz is not installed in share/man/man$section"
done
echo "rendered and checked the manual pages of $#: $*"
