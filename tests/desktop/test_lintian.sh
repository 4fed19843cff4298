#!/usr/bin/env bash
# Builds every Debian package of the project and runs Debian's package checker on
# each, pedantic and informational tags included: any finding fails but two that the
# packages cannot mend. The manual pages are German, which lintian's English spelling
# check reads as typos; and lintian finds no fortified call where the build has none to
# make (a Debug build is not optimised, and the libraries' calls are of sizes known at
# compile time or not at all). (lintian's own note that it runs as root is no finding
# about a package.)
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
lintian --pedantic -I --tag-display-limit 0 "${debs[@]}" >"$tmp/lintian.log" 2>&1 || status=$?
findings=$(grep -E '^[EWIPX]: ' "$tmp/lintian.log" |
    grep -vE '^[IP]: [^ ]+ (typo-in-manual-page|hardening-no-fortify-functions) ' || true)
if [ -n "$findings" ]; then
    echo "$findings" >&2
    fail "lintian reports $(echo "$findings" | wc -l) findings"
fi
# Anything else that made lintian fail (it could not read a package, say).
[ "$status" -eq 0 ] || { cat "$tmp/lintian.log" >&2; fail "lintian failed ($status)"; }
echo "lintian accepts all ${#debs[@]} packages: $(cd "$tmp/pkg" && echo *.deb)"
