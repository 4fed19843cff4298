#!/usr/bin/env bash
# Builds every Debian package of the project and runs Debian's package checker on
# each: any error or warning fails. (lintian's own note that it runs as root is no
# finding about a package.)
# Usage: test_lintian.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >/dev/null 2>&1) ||
    fail "cpack could not build the packages"
debs=("$tmp"/pkg/*.deb)
[ -f "${debs[0]}" ] || fail "cpack built no package"

status=0
lintian --tag-display-limit 0 "${debs[@]}" >"$tmp/lintian.log" 2>&1 || status=$?
findings=$(grep -E '^[EW]: ' "$tmp/lintian.log" || true)
if [ -n "$findings" ]; then
    echo "$findings" >&2
    fail "lintian reports $(echo "$findings" | wc -l) errors or warnings"
fi
# Anything else that made lintian fail (it could not read a package, say).
[ "$status" -eq 0 ] || { cat "$tmp/lintian.log" >&2; fail "lintian failed ($status)"; }
echo "lintian accepts all ${#debs[@]} packages: $(cd "$tmp/pkg" && echo *.deb)"
