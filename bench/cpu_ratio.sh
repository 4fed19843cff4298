#!/usr/bin/env bash
# The CPU load of a program at two window sizes, one run each, and their ratio.
# Usage: cpu_ratio.sh PROGRAM "WINDOW CAPTION" SMALL LARGE GOAL [SECONDS]
set -euo pipefail
here=$(dirname "$0")
program=$1
caption=$2
small=$3
large=$4
goal=$5
seconds=${6:-20}
percent() {
    local line
    line=$("$here/cpu_usage.sh" "$program" "$caption" "$seconds" "$1")
    echo "$line" >&2
    echo "$line" | sed -n 's/.* = \([0-9.]*\) % of one core/\1/p'
}
a=$(percent "$small")
b=$(percent "$large")
if [ -z "$a" ] || [ -z "$b" ] || [ "$a" = 0.000 ]; then
    echo "cpu_ratio: not measured (the program did not run at both sizes)" >&2
    exit 1
fi
awk -v a="$a" -v b="$b" -v g="$goal" -v s="$small" -v l="$large" 'BEGIN {
    r = b / a; printf "%s / %s: %.2f (goal at most %.2f) %s\n", l, s, r, g, r <= g ? "met" : "NOT met";
    exit r <= g ? 0 : 2 }'
